/*
 * Checks the program's global object: its identity, small conversions, the internet probe, the
 * server's clock and the schema features found at a login. Each test builds its own ZlcGlobal on
 * the stack, so nothing set on one object reaches the next test; what does outlast an object, the
 * stored settings and the database name override, is put back at the end of the test. The database
 * tests keep one order: set the name override, open, read, close, and clear the override last.
 */
#include "core/serverdatetime.h"
#include "core/zlcglobal.h"

#include "net/internetprobe.h"
#include "support/usersdb.h"
#include "platform/zlcsettings.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

namespace {
// A loopback port that nothing listens on.
quint16 closedPort()
{
    // No port is given, so the system picks a free one. The server is destroyed on return, which
    // closes the port and leaves a number that has just been seen to be free.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class tst_ZlcGlobal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Starts from empty settings, so values left by an earlier run can't steer the tests.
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
        // QDir::tempPath() comes without a closing slash; tempPath() adds it, so that file names
        // can be appended directly.
        QCOMPARE(g.tempPath(), QDir::tempPath() + QLatin1Char('/'));
        QVERIFY(!g.appPath().contains(QLatin1Char('\\')));
    }

    void smallServices()
    {
        ZlcGlobal g;
        g.setHardwareAddress(QStringLiteral("00:1A:2B:3C:4D:5E"));
        QCOMPARE(g.hardwareAddress(), QStringLiteral("001A2B3C4D5E"));
        g.setItadPort(QStringLiteral("3307"));
        QCOMPARE(g.itadPort(), 3307);
        g.setItadPort(QStringLiteral("33x"));
        // A text that is no number as a whole gives 0; the leading 33 is not used.
        QCOMPARE(g.itadPort(), 0);
        QCOMPARE(reversedBytes("abc"), QByteArray("cba"));
    }

    void checkInternetAccess()
    {
        QTcpServer resolver;
        QVERIFY(resolver.listen(QHostAddress::LocalHost));
        // The first address refuses and the second accepts, so the check passes if the probe goes
        // on after a failure and one answer is enough.
        ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey),
                                   QStringList({QStringLiteral("127.0.0.1:%1").arg(closedPort()),
                                                QStringLiteral("127.0.0.1:%1").arg(resolver.serverPort())}));
        {
            ZlcGlobal g;
            QVERIFY(g.checkInternetAccess());
        }
        ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey),
                                   QStringList({QStringLiteral("127.0.0.1:%1").arg(closedPort()),
                                                QStringLiteral("127.0.0.1:%1").arg(closedPort())}));
        {
            // A new object for the second half, made after the setting has changed.
            ZlcGlobal g;
            g.setLocalAddress(QStringLiteral("10.1.2.3"));
            QVERIFY(!g.checkInternetAccess());
            // A probe without an answer leaves the local address as it was set.
            QCOMPARE(g.localAddress(), QStringLiteral("10.1.2.3"));
        }
        ZlcSettings::remove(QLatin1String(InternetProbe::kResolversKey));
    }

    void serverDateTime()
    {
        TESTDB_REQUIRE();
        const QString name = createUsersDatabase();
        QVERIFY(!name.isEmpty());
        // openDatabase takes no database name, so the override has to be in place before the
        // login.
        ZlcGlobal::setDatabaseNameOverrideForTests(name);
        ZlcGlobal g;
        const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

        // No connection: the local time stands in.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // The leading colons are needed: inside this slot the plain name would find the slot
        // itself.
        const QString local = ::serverDateTime();
        QVERIFY(form.match(local).hasMatch());
        // The text holds whole seconds, hence the second of slack on both sides: a time of
        // 12:00:05.900 comes back as 12:00:05.000, which would lie before a start taken at
        // 12:00:05.800.
        const QDateTime localTime = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY(localTime >= before && localTime <= QDateTime::currentDateTime().addSecs(1));

        QString user = QStringLiteral("admin"), error;
        QVERIFY2(g.openDatabase(user, QStringLiteral("secret"), QStringLiteral("127.0.0.1"),
                                TestDb::server().port, error), qPrintable(error));
        QString expected;
        {
            // The block ends the query and its connection handle before closeDatabase, as Qt wants
            // no handle in use when a connection is removed.
            QSqlQuery q(QSqlDatabase::database(g.connectionName()));
            // An odd session zone, so that only the server's clock can give the answer.
            QVERIFY(q.exec(QStringLiteral("SET @@session.time_zone = '+05:17'")));
            QVERIFY(q.exec(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')")) && q.next());
            expected = q.value(0).toString();
        }
        const QString server = ::serverDateTime();
        QVERIFY(form.match(server).hasMatch());
        // The two readings are separate statements and may fall on either side of a full second.
        QVERIFY(qAbs(QDateTime::fromString(server, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         .secsTo(QDateTime::fromString(expected, QStringLiteral("yyyy-MM-dd hh:mm:ss")))) <= 1);
        // More than a minute away from the local clock shows that the server answered. A machine
        // whose own offset is +05:17, that is 18000 + 1020 = 19020 seconds, can't show the
        // difference and is let through.
        QVERIFY(qAbs(QDateTime::fromString(server, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         .secsTo(QDateTime::currentDateTime())) > 60
                || QDateTime::currentDateTime().offsetFromUtc() == 5 * 3600 + 17 * 60);
        QVERIFY(g.closeDatabase(g.connectionName()));
        QVERIFY(!QSqlDatabase::contains(g.connectionName()));
        // The connection is gone by now, and closing it once more reports false.
        QVERIFY(!g.closeDatabase(g.connectionName()));
        ZlcGlobal::setDatabaseNameOverrideForTests(QString());
    }

    // What of db/upgrade's counts, copies and keys a login's database has
    // is found at the login and kept until the connection closes: changes
    // made meanwhile show at the next login, and a database made before
    // db/upgrade has none of them.
    void schemaFeaturesOfTheLogin()
    {
        TESTDB_REQUIRE();
        const QString today = createUsersDatabase();
        const QString before = TestDb::createDatabaseBeforeUpgrade({}, QStringLiteral("_before"));
        QVERIFY(!today.isEmpty() && !before.isEmpty());
        QVERIFY(TestDb::rootExec(
            QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('Admin', PASSWORD('secret'));"), before));
        ZlcGlobal g;
        // Sets the override before each login, so one ZlcGlobal can visit the two databases in
        // turn. The name is typed as "admin" although the older database is given the row 'Admin'.
        const auto logIn = [&g](const QString &sDatabase) {
            ZlcGlobal::setDatabaseNameOverrideForTests(sDatabase);
            QString user = QStringLiteral("admin"), error;
            const bool ok = g.openDatabase(user, QStringLiteral("secret"), QStringLiteral("127.0.0.1"),
                                           TestDb::server().port, error);
            if (!ok)
                qWarning("%s", qPrintable(error));
            return ok;
        };
        // Fixes the order of the four flags in the lists below: lot counts, exact units, product
        // key, maker key.
        const auto features = [&g] {
            const SchemaFeatures f = g.schemaFeatures();
            return QList<bool>{f.bLotsCounts, f.bUnitsExact, f.bProductKey, f.bMakerKey};
        };
        QVERIFY(logIn(today));
        // Changed behind the open connection: the features read next must still be the four found
        // at the login.
        QVERIFY(TestDb::rootExec(
            QStringLiteral("DROP TABLE Units_Exact; ALTER TABLE Units DROP KEY ix_units_maker;"), today));
        QCOMPARE(features(), (QList<bool>{true, true, true, true}));
        QCOMPARE(ZlcGlobal::sharedSchemaFeatures(), g.schemaFeatures());
        QVERIFY(g.closeDatabase(g.connectionName()));
        QVERIFY(logIn(today));
        // After a new login the dropped table clears the second flag and the dropped key the
        // fourth, while the other two stay.
        QCOMPARE(features(), (QList<bool>{true, false, true, false}));
        QVERIFY(g.closeDatabase(g.connectionName()));
        QVERIFY(logIn(before));
        QCOMPARE(features(), (QList<bool>{false, false, false, false}));
        QVERIFY(g.closeDatabase(g.connectionName()));
        // No connection, nothing to read from.
        QCOMPARE(features(), (QList<bool>{false, false, false, false}));
        ZlcGlobal::setDatabaseNameOverrideForTests(QString());
    }
};

QTEST_MAIN(tst_ZlcGlobal)
#include "tst_zlcglobal.moc"
