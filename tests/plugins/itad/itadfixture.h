#pragma once

// What the ITAD upload tests share: the main database with a closed lot of
// an ITAD owner, an ITAD site database of this binary loaded from the site
// part of db/itad.sql and reached through an upload account with a real
// password, device payloads made with the program's own cipher and blob
// packing, and the lots pane's hand-over of one upload to the plug-in.

#include "app/zlcglobal.h"
#include "app/zqmplugininterface.h"
#include "net/blowfishcipher.h"
#include "net/hiddenblob.h"

#include "support/testdb.h"
#include "support/testenv.h"

#include <QDialog>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace ItadFixture {

const QByteArray kCipherKey = QByteArrayLiteral("itad-test-key-7");
const int kDeviceBlobCount = 3;
const char kUploadUser[] = "itad_t_upload";
const char kUploadPassword[] = "Itd.T-Upload-31";
const quint32 kEntityId = 17;
const char kServerId[] = "SRV-ITAD-1";

inline QString itadDatabaseName()
{
    return TestDb::databaseName(QStringLiteral("_itad"));
}

// The site tables and their reference rows of db/itad.sql, in a database of
// this binary instead of the site's (the rest of the file is server-wide).
inline QString siteSchema(const QString &sDatabase)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("db/itad.sql")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    const int from = text.indexOf(QStringLiteral("CREATE TABLE test_marquent_s.Entities"));
    const int to = text.indexOf(QStringLiteral("-- Accounts."));
    if (from < 0 || to < from)
        return QString();
    text = text.mid(from, to - from);
    text.replace(QStringLiteral("test_marquent_s."), QStringLiteral("`%1`.").arg(sDatabase));
    return text;
}

inline bool createItadDatabase()
{
    const QString name = itadDatabaseName();
    const QString schema = siteSchema(name);
    if (schema.isEmpty())
        return false;
    const QString sql =
        QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                       "COLLATE utf8mb4_general_ci;")
            .arg(name) +
        schema +
        QStringLiteral("DROP USER IF EXISTS '%2'@'%'; CREATE USER '%2'@'%' IDENTIFIED BY '%3';"
                       "GRANT SELECT, INSERT ON `%1`.* TO '%2'@'%'; FLUSH PRIVILEGES;")
            .arg(name, QLatin1String(kUploadUser), QLatin1String(kUploadPassword));
    QString error;
    if (!TestDb::rootExec(sql, QString(), &error)) {
        qWarning("cannot create the ITAD database: %s", qPrintable(error));
        return false;
    }
    return true;
}

inline bool itadExec(const QString &sSql)
{
    QString error;
    if (!TestDb::rootExec(sSql, itadDatabaseName(), &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

// One value per row of a root query on a connection of the test thread.
inline QVariantList column(const QString &sConnection, const QString &sSql)
{
    QVariantList values;
    QSqlQuery query(QSqlDatabase::database(sConnection));
    if (!query.exec(sSql))
        qWarning("%s failed", qPrintable(sSql));
    while (query.next())
        values << query.value(0);
    return values;
}

// Device payloads the way the stations store them.
inline QByteArray encipher(const QByteArray &plain)
{
    return BlowfishCipher(kCipherKey).encrypt(plain);
}

inline QByteArray hiddenCipher(const QByteArray &plain)
{
    return packHiddenBlob(encipher(plain), kDeviceBlobCount);
}

// The lots pane's side of one upload: the parameter list of an ITAD owner
// from the globals, the three connections, "Execute", the modal run and
// the deferred deletion. The main window relays the pane's deciphering
// requests as the tab does.
class UploadPane : public QWidget
{
    Q_OBJECT
public:
    using Hook = std::function<void(QDialog *)>;

    // Called after "Execute", before the modal run.
    Hook beforeExec;
    QDialog *lastDialog = nullptr;

    static ZqmPluginInterface::ParamList itadParams(quint32 nLotId, const QString &sItadDatabase)
    {
        ZlcGlobal *global = ZlcGlobal::instance();
        return {{QStringLiteral("pEntityID"), QVariant(kEntityId)},
                {QStringLiteral("pMainServerID"), QVariant(global->mainServerId())},
                {QStringLiteral("pDbIP"), QVariant(global->itadHost())},
                {QStringLiteral("pDbPort"), QVariant(global->itadPort())},
                {QStringLiteral("pDbUser"), QVariant(global->itadUser())},
                {QStringLiteral("pDbPw"), QVariant(global->itadPassword())},
                {QStringLiteral("pDbDbName"), QVariant(sItadDatabase)},
                {QStringLiteral("pLotID"), QVariant(nLotId)},
                {QStringLiteral("pDb"), QVariant(global->connectionName())}};
    }

    void upload(ZqmPluginInterface *pPlugin, const ZqmPluginInterface::ParamList &params)
    {
        pPlugin->setDatabase(QSqlDatabase::database(ZlcGlobal::instance()->connectionName()));
        pPlugin->setParams(params);
        run(pPlugin);
    }

    void run(ZqmPluginInterface *pPlugin)
    {
        const QMetaObject::Connection c1 = connect(this, SIGNAL(OnSendToPlugin(int, QString, QString)), pPlugin,
                                                   SLOT(OnSlotParams(int, QString, QString)));
        const QMetaObject::Connection c2 = connect(pPlugin, SIGNAL(OnGetBAData(QString, QByteArray)), this,
                                                   SIGNAL(OnGetBAData(QString, QByteArray)));
        const QMetaObject::Connection c3 = connect(this, SIGNAL(OnSetBAData(QString, QByteArray)), pPlugin,
                                                   SLOT(OnSetBAData(QString, QByteArray)));
        lastDialog = qobject_cast<QDialog *>(pPlugin->createWidget(this));
        if (lastDialog) {
            emit OnSendToPlugin(3, pPlugin->name(), QStringLiteral("Execute"));
            if (beforeExec)
                beforeExec(lastDialog);
            lastDialog->exec();
            lastDialog->deleteLater();
        }
        disconnect(c1);
        disconnect(c2);
        disconnect(c3);
    }

signals:
    void OnSendToPlugin(int nType, QString param1, QString param2);
    void OnGetBAData(QString sIdentifier, QByteArray baData);
    void OnSetBAData(QString sIdentifier, QByteArray baData);
};

} // namespace ItadFixture
