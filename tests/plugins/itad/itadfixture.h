#pragma once

// What the ITAD upload tests share: the main database with a closed lot of
// an ITAD owner, an ITAD site database of this binary loaded from the site
// part of db/itad.sql and reached through an upload account with a real
// password, device payloads made with the program's own cipher and blob
// packing, and a stand-in for the lots pane for the cases that drive the
// plug-in directly (the pane itself is driven in tst_zlbtoitadpane).

#include "core/zlcglobal.h"
#include "plugin/zqmplugininterface.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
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

inline bool createItadDatabase(const QString &name = itadDatabaseName(),
                               const QString &sUser = QLatin1String(kUploadUser))
{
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
            .arg(name, sUser, QLatin1String(kUploadPassword));
    QString error;
    if (!TestDb::rootExec(sql, QString(), &error)) {
        qWarning("cannot create the ITAD database: %s", qPrintable(error));
        return false;
    }
    return true;
}

inline bool itadExec(const QString &sSql, const QString &sDatabase = itadDatabaseName())
{
    QString error;
    if (!TestDb::rootExec(sSql, sDatabase, &error)) {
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

inline int itadCount(const QString &sConnection, const char *pTable, const QString &sItad = itadDatabaseName())
{
    return column(sConnection, QStringLiteral("SELECT COUNT(*) FROM `%1`.%2").arg(sItad, QLatin1String(pTable)))
        .value(0)
        .toInt();
}

// All rows of the tables an upload writes to, whatever lot they belong to.
inline int itadRowCount(const QString &sConnection, const QString &sItad = itadDatabaseName())
{
    int rows = 0;
    for (const char *table : {"Lots", "LotProcessesLines", "ModelPictures", "Units", "UnitsDevices", "DefectPictures"})
        rows += itadCount(sConnection, table, sItad);
    return rows;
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

inline QByteArray packed(const QByteArray &plain)
{
    return packHiddenBlob(plain, kDeviceBlobCount);
}

inline QByteArray type7Record(quint32 nTag, const QByteArray &first, const QByteArray &second)
{
    const bool wide = nTag == 3;
    return packUInt32(nTag) + (wide ? packBytes32(first) : packBytes16(first)) +
           (wide ? packBytes32(second) : packBytes16(second));
}

// The lot of every test: three audited units and one that is not, two
// process lines on the ITAD side, one model picture shared by two units.
inline bool resetLotFixture(const QString &sMain, const QString &sItad = itadDatabaseName())
{
    const QString main = QStringLiteral(
        "DELETE FROM Lots; DELETE FROM Units; DELETE FROM Units_Devices; DELETE FROM Units_Pictures;"
        "DELETE FROM Clients_Pictures; DROP TRIGGER IF EXISTS t_lots_slow;"
        "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Created) VALUES"
        " (500, 'L-500', 'NORTHWIND_LEASING', 'Acme', 'spring lot', 1, '2024-03-01 08:00:00'),"
        " (600, 'L-600', 'NORTHWIND_LEASING', 'Acme', 'empty lot', 1, '2024-03-02 08:00:00');"
        "INSERT INTO Units (UnitID, LotID, Manufacturer, Model, SerialNumber, PictureID, Grade, PackGroupNumber,"
        " Created, Audited) VALUES"
        " (101, 500, 'dell inc.', 'Latitude 5490', 'S101', 7, 'A', 3, '2024-03-01 09:00:00', '2024-03-05 10:00:00'),"
        " (102, 500, 'hp', 'EliteBook 840', 'S102', 7, 'B', 0, '2024-03-01 09:00:00', '2024-03-05 11:00:00'),"
        " (103, 500, 'Lenovo', 'T480', 'S103', 0, 'C', 0, '2024-03-01 09:00:00', '2024-03-05 12:00:00'),"
        " (104, 500, 'acer', 'Swift', 'S104', 7, '', 0, '2024-03-01 09:00:00', '2001-01-01 00:00:00'),"
        " (601, 600, 'acer', 'Swift', 'S601', 0, '', 0, '2024-03-01 09:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Model, Size, Info1, Didx, Erased, Type, Data) VALUES"
        " (101, 'STORAGE', 'PM981', '256GB', 'NVMe SSD', 0, 4, 5, '%1'),"
        " (101, 'STORAGE', 'WD10', '1TB', 'SATA HDD', 1, 4, 9, '%2'),"
        " (101, 'CPU', 'i5-8350U', '', '', 0, 0, 7, '%3'),"
        " (101, 'BATTERY', 'DELL 42W', ' 87 % ', '', 0, 0, 6, '%4'),"
        " (101, 'WEBCAM', 'HD cam', '', '', 0, 0, 0, ''),"
        " (102, 'STORAGE', 'SSD', '512GB', 'SATA', 0, 4, 8, 'abcdef'),"
        " (103, 'LCD', 'panel', '14\"', '1920x1080', 0, 0, 0, '');"
        "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) VALUES"
        " (101, 'HW101', 'A010', 'ffd8ff', '', NULL);"
        "INSERT INTO Clients_Pictures (ID, Manufacturer, Model, Chassis, Status, P1Data, P2Data, P3Data, P4Data)"
        " VALUES (7, 'DELL', 'Latitude 5490', 'Notebook', 1, 'aabb', 'ccdd', '', NULL);");
    const QString itad = QStringLiteral(
        "DELETE FROM Lots; DELETE FROM LotProcessesLines; DELETE FROM ModelPictures; DELETE FROM Units;"
        "DELETE FROM UnitsDevices; DELETE FROM DefectPictures; DELETE FROM LotProcesses;"
        "DROP TRIGGER IF EXISTS t_units_fail; DROP TRIGGER IF EXISTS t_units_slow;"
        "INSERT INTO LotProcesses (ProcessID, Name) VALUES (2, 'Audit'), (4, 'Refurbishing');");
    return TestDb::rootExec(main.arg(QString::fromLatin1(hiddenCipher("storage zero erasure")),
                                     QString::fromLatin1(encipher("storage one erasure").toBase64()),
                                     QString::fromLatin1(type7Record(3, hiddenCipher("cpu first"),
                                                                     hiddenCipher("cpu second"))
                                                             .toHex()),
                                     QString::fromLatin1(hiddenCipher("battery report"))),
                            sMain) &&
           itadExec(itad, sItad);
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
