#include "core/zlcglobal.h"

#include "support/usersdb.h"
#include "platform/zlcsettings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// A loopback port that nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Makes sFile impossible to delete: a read-only folder for a normal user,
// the immutable flag for root (who ignores permissions).
bool lockFile(const QString &sFile, bool bLock)
{
    if (geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"),
                                 {bLock ? QStringLiteral("+i") : QStringLiteral("-i"), sFile}) == 0;
    const QString folder = QFileInfo(sFile).absolutePath();
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    return QFile::setPermissions(folder, bLock ? readOnly : readOnly | QFileDevice::WriteOwner);
}
} // namespace

class tst_ZlcGlobal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings ini = programIni();
        ini.clear();
        ini.sync();
    }

    void identity()
    {
        ZlcGlobal g;
        QCOMPARE(ZlcGlobal::instance(), &g);
        QCOMPARE(g.versionText(), QStringLiteral("2.2.8.2"));
        QCOMPARE(g.connectionName(), TestDb::sharedConnection());
        QCOMPARE(g.databaseName(), QStringLiteral("zlbc_db"));
        QCOMPARE(g.blobCount(), 6);
        QVERIFY(g.appPath().endsWith(QLatin1Char('/')));
        QCOMPARE(g.tempPath(), QDir::tempPath() + QLatin1Char('/'));
        QVERIFY(!g.appPath().contains(QLatin1Char('\\')));
    }

    void frameStyleSheet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kind 3, default colour")
            << "frm_Main" << 3 << ""
            << "QFrame#frm_Main { background-color: white; border: 1px solid #3AACEF;}";
        QTest::newRow("kind 2, own colour")
            << "frm_A" << 2 << "#123456" << "QFrame#frm_A { background-color: #123456; border: 1px solid #3AACEF;}";
        QTest::newRow("kind 1 keeps red")
            << "frm_Main" << 1 << "red"
            << "QFrame#frm_Main { background-color: red; border-top: 1px solid white; margin-left:1px; "
               "margin-right: 1px; margin-bottom: 1px; }";
        QTest::newRow("kind 0") << "f" << 0 << "" << "QFrame#f { background-color: white; }";
        QTest::newRow("kind 5") << "frm_Main" << 5 << "" << "";
        QTest::newRow("no name") << "" << 3 << "red" << "";
    }
    void frameStyleSheet()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, colour);
        QFETCH(QString, expected);
        ZlcGlobal g;
        QCOMPARE(g.frameStyleSheet(name, kind, colour), expected);
    }

    void siteDatabaseName_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spain") << "spain" << "marquent_s";
        QTest::newRow("poland") << "Poland" << "marquent_pl";
        QTest::newRow("test spain") << "__TEST_SPAIN__" << "test_marquent_s";
        QTest::newRow("NETHERLANDS") << "NETHERLANDS" << "";
        QTest::newRow("NETHELANDS") << "NETHELANDS" << "";
        QTest::newRow("IRELAND") << "IRELAND" << "";
        QTest::newRow("unknown") << "Narnia" << "";
    }
    void siteDatabaseName()
    {
        QFETCH(QString, site);
        QFETCH(QString, expected);
        ZlcGlobal g;
        QCOMPARE(g.siteDatabaseName(site), expected);
    }

    void isValidEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one-letter ending") << "anna@example.c" << false;
        QTest::newRow("two-letter ending") << "anna@example.it" << true;
        QTest::newRow("dotted name") << "anna.b+x@mail.example.com" << true;
        QTest::newRow("no at sign") << "anna.example.com" << false;
        QTest::newRow("trailing text") << "anna@example.it is mine" << false;
    }
    void isValidEmail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        ZlcGlobal g;
        QCOMPARE(g.isValidEmail(text), valid);
    }

    void smallServices()
    {
        ZlcGlobal g;
        g.setHardwareAddress(QStringLiteral("00:1A:2B:3C:4D:5E"));
        QCOMPARE(g.hardwareAddress(), QStringLiteral("001A2B3C4D5E"));
        g.setItadPort(QStringLiteral("3307"));
        QCOMPARE(g.itadPort(), 3307);
        g.setItadPort(QStringLiteral("33x"));
        QCOMPARE(g.itadPort(), 0);
        QCOMPARE(reversedBytes("abc"), QByteArray("cba"));

        const QRegularExpression tenChars(QStringLiteral("^[A-Z0-9]{10}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString id = g.randomIdentifier();
            QVERIFY2(tenChars.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        QVERIFY(seen.size() > 190);
    }

    void settingsAndProfileNames()
    {
        ZlcSettings::setValue(QStringLiteral("Profiles/List"), QStringLiteral("A,,B,"));
        QCOMPARE(ZlcGlobal::profileNames(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        // Written through at once: the file already holds it.
        QCOMPARE(programIni().value(QStringLiteral("Profiles/List")).toString(), QStringLiteral("A,,B,"));
        QVERIFY(ZlcSettings::contains(QStringLiteral("Profiles/List")));
        ZlcSettings::remove(QStringLiteral("Profiles"));
        QVERIFY(!ZlcSettings::contains(QStringLiteral("Profiles/List")));
        QVERIFY(ZlcGlobal::profileNames().isEmpty());
        QCOMPARE(ZlcSettings::value(QStringLiteral("Missing/Key"), 7).toInt(), 7);
    }

    void removeFolder()
    {
        ZlcGlobal g;
        QTemporaryDir tmp;
        QVERIFY(g.removeFolder(tmp.filePath(QStringLiteral("missing"))));

        const QString top = tmp.filePath(QStringLiteral("top"));
        QVERIFY(QDir().mkpath(top + QStringLiteral("/sub/.hidden")));
        QFile(top + QStringLiteral("/sub/a.txt")).open(QIODevice::WriteOnly);
        QFile(top + QStringLiteral("/.b")).open(QIODevice::WriteOnly);
        QVERIFY(g.removeFolder(top));
        QVERIFY(!QDir(top).exists());

        const QString locked = tmp.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked + QStringLiteral("/inner")));
        const QString file = locked + QStringLiteral("/inner/keep.txt");
        QFile(file).open(QIODevice::WriteOnly);
        if (!lockFile(file, true))
            QSKIP("cannot make a file undeletable here");
        const bool removed = g.removeFolder(locked);
        lockFile(file, false);
        QVERIFY(!removed);
        QVERIFY(QDir(locked).exists());
        QVERIFY(QFile::exists(file));
    }

    void removeFolderLeavesLinkedFoldersAlone()
    {
        ZlcGlobal g;
        QTemporaryDir tmp;
        const QString outside = tmp.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside);
        QFile(outside + QStringLiteral("/precious.txt")).open(QIODevice::WriteOnly);
        const QString top = tmp.filePath(QStringLiteral("top"));
        QDir().mkpath(top);
        QVERIFY(QFile::link(outside, top + QStringLiteral("/link")));
        QVERIFY(g.removeFolder(top));
        QVERIFY(!QDir(top).exists());
        QVERIFY(QFile::exists(outside + QStringLiteral("/precious.txt")));
    }

    void fileDigestHex()
    {
        ZlcGlobal g;
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("f.bin"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
        f.close();
        QCOMPARE(g.fileDigestHex(path),
                 QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QVERIFY(g.fileDigestHex(tmp.filePath(QStringLiteral("none"))).isEmpty());
    }

    void checkInternetAccess()
    {
        QTcpServer resolver;
        QVERIFY(resolver.listen(QHostAddress::LocalHost));
        ZlcSettings::setValue(QLatin1String(ZlcGlobal::kResolversKey),
                                   QStringList({QStringLiteral("127.0.0.1:%1").arg(closedPort()),
                                                QStringLiteral("127.0.0.1:%1").arg(resolver.serverPort())}));
        {
            ZlcGlobal g;
            QVERIFY(g.checkInternetAccess());
        }
        ZlcSettings::setValue(QLatin1String(ZlcGlobal::kResolversKey),
                                   QStringList({QStringLiteral("127.0.0.1:%1").arg(closedPort()),
                                                QStringLiteral("127.0.0.1:%1").arg(closedPort())}));
        {
            ZlcGlobal g;
            g.setLocalAddress(QStringLiteral("10.1.2.3"));
            QVERIFY(!g.checkInternetAccess());
            QCOMPARE(g.localAddress(), QStringLiteral("10.1.2.3"));
        }
        ZlcSettings::remove(QLatin1String(ZlcGlobal::kResolversKey));
    }

    void passwordHashMatchesMariaDb_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sameAs"); // what MariaDB is given (Latin-1)
        QTest::newRow("empty") << "" << "";
        QTest::newRow("secret") << "secret" << "secret";
        QTest::newRow("latin-1") << QString::fromUtf8("caf\u00e9!") << QString::fromUtf8("caf\u00e9!");
        QTest::newRow("outside latin-1") << QString::fromUtf8("a\u20acb") << "a?b";
    }
    void passwordHashMatchesMariaDb()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, password);
        QFETCH(QString, sameAs);
        QString native, formula;
        {
            QSqlDatabase db = TestDb::open(QStringLiteral("hash"), QString());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT PASSWORD(CONVERT(:p USING latin1)), "
                                     "CONCAT('*', UPPER(SHA1(UNHEX(SHA1(CONVERT(:q USING latin1))))))"));
            q.bindValue(QStringLiteral(":p"), sameAs);
            q.bindValue(QStringLiteral(":q"), sameAs);
            QVERIFY(q.exec() && q.next());
            native = q.value(0).toString();
            formula = q.value(1).toString();
        }
        TestDb::close(QStringLiteral("hash"));
        const QString hash = ZlcGlobal::passwordHash(password);
        QCOMPARE(hash.size(), 41);
        QCOMPARE(hash, formula);
        // PASSWORD('') is '' on the server; every other password hashes alike.
        if (!sameAs.isEmpty())
            QCOMPARE(hash, native);
    }

    void serverDateTime()
    {
        TESTDB_REQUIRE();
        const QString name = createUsersDatabase();
        QVERIFY(!name.isEmpty());
        ZlcGlobal::setDatabaseNameOverrideForTests(name);
        ZlcGlobal g;
        const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

        // No connection: the local time stands in.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QString local = g.serverDateTime();
        QVERIFY(form.match(local).hasMatch());
        const QDateTime localTime = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY(localTime >= before && localTime <= QDateTime::currentDateTime().addSecs(1));

        QString user = QStringLiteral("admin"), error;
        QVERIFY2(g.openDatabase(user, QStringLiteral("secret"), QStringLiteral("127.0.0.1"),
                                TestDb::server().port, error), qPrintable(error));
        QString expected;
        {
            QSqlQuery q(QSqlDatabase::database(g.connectionName()));
            // An odd session zone, so that only the server's clock can give the answer.
            QVERIFY(q.exec(QStringLiteral("SET @@session.time_zone = '+05:17'")));
            QVERIFY(q.exec(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')")) && q.next());
            expected = q.value(0).toString();
        }
        const QString server = g.serverDateTime();
        QVERIFY(form.match(server).hasMatch());
        QVERIFY(qAbs(QDateTime::fromString(server, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         .secsTo(QDateTime::fromString(expected, QStringLiteral("yyyy-MM-dd hh:mm:ss")))) <= 1);
        QVERIFY(qAbs(QDateTime::fromString(server, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         .secsTo(QDateTime::currentDateTime())) > 60
                || QDateTime::currentDateTime().offsetFromUtc() == 5 * 3600 + 17 * 60);
        QVERIFY(g.closeDatabase(g.connectionName()));
        QVERIFY(!QSqlDatabase::contains(g.connectionName()));
        QVERIFY(!g.closeDatabase(g.connectionName()));
        ZlcGlobal::setDatabaseNameOverrideForTests(QString());
    }
};

QTEST_MAIN(tst_ZlcGlobal)
#include "tst_zlcglobal.moc"
