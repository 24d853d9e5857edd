// The synchronisation of a leasing-server owner's defect codes. The leasing
// server is the site database of __TEST_SPAIN__ on the test server (its name
// is fixed by the site table, so this binary runs alone), reached through an
// account of its own; a closed loopback port stands for a server that
// cannot be reached.
#include "admin/zlctablesview.h"

#include "core/sqltransaction.h"

#include "admin/tablesfixture.h"
#include "support/modalanswerer.h"
#include "plugins/itad/itadfixture.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QSqlTableModel>
#include <QTcpServer>

namespace {

// kSite is the database that site() writes to, so it holds what the sync is meant to fetch.
// kSyncUser is the account created with it in initTestCase() and put into the settings by init().
const char kSite[] = "test_marquent_s";
const char kSyncUser[] = "orvane_t_sync";
const char kOwnerTable[] = "Clients_Errors_LEASE_S";

// A port nothing listens on.
int closedPort()
{
    // Listening without a port number lets the system pick a free one. It has to be read before
    // close(), because serverPort() returns 0 once the server no longer listens.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const int port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// Each test starts from the same gap: the owner's record holds version 7 while the server offers
// version 8 with three codes. Left alone, a run therefore reaches the import question, and a test
// only changes what it wants to go differently.
class tst_ZlcTablesViewSync : public QObject, private TablesFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void siteWithoutDatabase();
    void unreachableServer();
    void silentServerTimesOut();
    void versions_data();
    void versions();
    void replaced_data();
    void replaced();
    void keptOnFailure_data();
    void keptOnFailure();

private:
    bool site(const QString &sSql) { return ItadFixture::itadExec(sSql, QLatin1String(kSite)); }
    // The 'Other' row is there to catch a lookup that ignores the parameter name: its 99 would
    // count as newer than the stored 7 and start an import where a test expects none.
    void setServerVersion(quint32 nVersion)
    {
        QVERIFY(site(QStringLiteral("DELETE FROM GenParameters; INSERT INTO GenParameters VALUES "
                                    "('DefectCodesVersion', %1), ('Other', 99)")
                         .arg(nVersion)));
    }
    // Codes are told apart by Grade, 1 to nCount, and a single arg() fills all three places of %1.
    // With nCount 0 only the DELETE runs, which leaves the server with an empty table.
    void setServerCodes(int nCount)
    {
        QString sql = QStringLiteral("DELETE FROM ErrorCodes;");
        for (int i = 1; i <= nCount; ++i)
            sql += QStringLiteral("INSERT INTO ErrorCodes (Clients, Area, AreaName, Type, TypeName, Grade, Description, "
                                  "Transform1, Transform10) VALUES ('PCX', 'L', 'Leased', 'K', 'Kind', %1, "
                                  "'From the server %1', 'first %1', NULL);")
                       .arg(i);
        QVERIFY(site(sql));
    }
    // Clicks the button while a script answers the boxes; their texts.
    QStringList runSync(const QList<QMessageBox::StandardButton> &answers)
    {
        // The answers must match the boxes in number and order, since they are lined up before the
        // click. The returned texts come in the order the boxes appeared.
        choose("cmb_TableName", QStringLiteral("Defect codes"));
        choose("cmb_Owners", QStringLiteral("LEASE_S"));
        return clickAnswering("btn_SyncOrvane", answers);
    }
};

void tst_ZlcTablesViewSync::initTestCase()
{
    if (!openSharedDatabase(this))
        QSKIP("no test database server (run the test through ctest)");
    QVERIFY(ItadFixture::createItadDatabase(QLatin1String(kSite), QLatin1String(kSyncUser)));
}

// Tests change host and port after this has opened the view, so they depend on the view taking the
// connection settings when the button is clicked, not when it is built.
void tst_ZlcTablesViewSync::init()
{
    resetData();
    m_pGlobal->setItadHost(TestDb::server().host);
    m_pGlobal->setItadPort(QString::number(TestDb::server().port));
    m_pGlobal->setItadUser(QLatin1String(kSyncUser));
    m_pGlobal->setItadPassword(QLatin1String(ItadFixture::kUploadPassword));
    // One above the stored 7, which makes the server's codes newer.
    setServerVersion(8);
    setServerCodes(3);
    openView();
}

void tst_ZlcTablesViewSync::cleanup()
{
    // The statement hook of the "cancelled" row captures a raw pointer to this view, so it must be
    // cleared here before a later test runs statements through it.
    m_pView.reset();
    SqlTransaction::setStatementHook(SqlTransaction::StatementHook());
    // Checked after every test, the failed connections included: the sync must not leave its named
    // connection registered.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("Orvane")));
}

void tst_ZlcTablesViewSync::siteWithoutDatabase()
{
    QVERIFY(exec(QStringLiteral("UPDATE Lots_Owners SET Data = '%1' WHERE Name = 'LEASE_S'")
                     .arg(leasingRecord(QStringLiteral("17"), QStringLiteral("__TEST_NOWHERE__"), 7))));
    // Were a connection tried, the closed port would answer first.
    m_pGlobal->setItadPort(QString::number(closedPort()));
    const QStringList texts = runSync({QMessageBox::Ok});
    // The single text shows that the run stops at the owner's record, before the import question.
    QCOMPARE(texts, QStringList{"Missing/incorrect database name is configured on the Owner.\nPlease contact Kelvaro."});
    QCOMPARE(storedVersion(QStringLiteral("LEASE_S")), 7u);
}

void tst_ZlcTablesViewSync::unreachableServer()
{
    m_pGlobal->setItadPort(QString::number(closedPort()));
    const QString before = codes(QLatin1String(kOwnerTable));
    QElapsedTimer timer;
    timer.start();
    // Two boxes are expected: one with the connection error itself, then the view's own fixed
    // message.
    const QStringList texts = runSync({QMessageBox::Ok, QMessageBox::Ok});
    // A refused connection has to be reported at once. The limit of 10 seconds separates it from
    // the silent server, whose run is expected to wait at least 9.
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.at(0).contains(QStringLiteral("connect"), Qt::CaseInsensitive), qPrintable(texts.at(0)));
    QCOMPARE(texts.at(1), QStringLiteral("Unable to connect to Kelvaro Orvane server"));
    QCOMPARE(codes(QLatin1String(kOwnerTable)), before);
}

// A peer that takes the connection and never greets: the run gives up after
// the connect time-out instead of holding the window.
void tst_ZlcTablesViewSync::silentServerTimesOut()
{
    // The system completes the TCP handshake for a listening socket, so the client gets connected
    // and then waits for the greeting that a MySQL server would send first.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // The listener is bound to loopback, so the host set in init() has to be replaced along with
    // the port. The numeric address also makes the client use TCP, where the name "localhost" can
    // select a local socket.
    m_pGlobal->setItadHost(QStringLiteral("127.0.0.1"));
    m_pGlobal->setItadPort(QString::number(silent.serverPort()));
    QElapsedTimer timer;
    timer.start();
    const QStringList texts = runSync({QMessageBox::Ok, QMessageBox::Ok});
    const qint64 elapsed = timer.elapsed();
    // value(1) yields an empty text if only one box came up, so the comparison fails cleanly where
    // at(1) would assert.
    QCOMPARE(texts.value(1), QStringLiteral("Unable to connect to Kelvaro Orvane server"));
    // The lower bound shows that the run really waited for the greeting, the upper one that it
    // gave up by itself.
    QVERIFY2(elapsed >= 9000 && elapsed < 25000, qPrintable(QString::number(elapsed)));
    QCOMPARE(storedVersion(QStringLiteral("LEASE_S")), 7u);
}

void tst_ZlcTablesViewSync::versions_data()
{
    QTest::addColumn<int>("server"); // -1: no version row
    QTest::addColumn<QString>("message");
    const QString unreadable =
        QStringLiteral("Unable to retreive DefectCodesVersion from remote server.\nPlease contact Kelvaro");
    // A version of 0 is treated like a missing row, not as a very old version.
    QTest::newRow("zero") << 0 << unreadable;
    QTest::newRow("missing") << -1 << unreadable;
    QTest::newRow("same as stored") << 7 << "Defect codes are already up to date.";
    // Only a higher number counts as newer: 6 against the stored 7 is answered like 7 against 7.
    QTest::newRow("older than stored") << 6 << "Defect codes are already up to date.";
}

void tst_ZlcTablesViewSync::versions()
{
    QFETCH(int, server);
    QFETCH(QString, message);
    // Clearing the whole table also removes the 'Other' row, so there is no parameter left to
    // read.
    if (server < 0)
        QVERIFY(site(QStringLiteral("DELETE FROM GenParameters")));
    else
        setServerVersion(quint32(server));
    const QString before = codes(QLatin1String(kOwnerTable));
    // One answer and one text: none of these cases may reach the import question.
    QCOMPARE(runSync({QMessageBox::Ok}), QStringList{message});
    QCOMPARE(codes(QLatin1String(kOwnerTable)), before);
    QCOMPARE(storedVersion(QStringLiteral("LEASE_S")), 7u);
}

void tst_ZlcTablesViewSync::replaced_data()
{
    QTest::addColumn<int>("serverCodes");
    QTest::newRow("three codes") << 3;
    // An empty server table is a valid import. It empties the owner's table and still raises the
    // stored version.
    QTest::newRow("no codes") << 0;
}

void tst_ZlcTablesViewSync::replaced()
{
    QFETCH(int, serverCodes);
    setServerCodes(serverCodes);
    const QStringList texts = runSync({QMessageBox::Yes, QMessageBox::Ok});
    QCOMPARE(texts, (QStringList{"Import and overwrite existing defect codes for owner LEASE_S, are you sure?",
                                 "Import finished successfully"}));
    // For i = 2 the line is "PCX|L|Leased|K|Kind|2|From the server 2|first 2" followed by the
    // remaining columns. With no server codes the list stays empty and joins to an empty string.
    QStringList expected;
    for (int i = 1; i <= serverCodes; ++i)
        expected << QStringLiteral("PCX|L|Leased|K|Kind|%1|From the server %1|first %1||||||||||0").arg(i);
    QCOMPARE(codes(QLatin1String(kOwnerTable)), expected.join(QLatin1Char('\n')));
    QCOMPARE(storedVersion(QStringLiteral("LEASE_S")), 8u);
    // The rest of the owner's record is kept.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(Common, '/', Itad) FROM Lots_Owners WHERE Name = 'LEASE_S'")),
             QVariant(QStringLiteral("0/1")));
    // The record is compared whole, so the version going from 7 to 8 is the one change allowed in
    // it.
    QCOMPARE(scalar(QStringLiteral("SELECT Data FROM Lots_Owners WHERE Name = 'LEASE_S'")).toString(),
             leasingRecord(QStringLiteral("17"), QStringLiteral("__TEST_SPAIN__"), 8));
    // Another owner's table must still equal the general one, which shows that the import wrote to
    // the chosen owner's table alone.
    QCOMPARE(codes(QStringLiteral("Clients_Errors_ACME_2")), codes(QStringLiteral("Clients_Errors")));

    auto *pModel = qobject_cast<QSqlTableModel *>(view()->model());
    QCOMPARE(pModel->tableName(), QStringLiteral("`Clients_Errors_LEASE_S`"));
    // The grid has to show the imported rows without the owner being chosen again.
    QCOMPARE(view()->rowCount(), serverCodes);
    for (GridTableColumn *pColumn : view()->columns())
        QVERIFY2(!pColumn->isEditable(), qPrintable(pColumn->fieldName()));
    QVERIFY(w<QPushButton>("btn_SyncOrvane")->isVisible());
    QVERIFY(!w<QPushButton>("btn_AddRow")->isEnabled());

    // Once more: now up to date.
    QCOMPARE(runSync({QMessageBox::Ok}), QStringList{"Defect codes are already up to date."});
}

void tst_ZlcTablesViewSync::keptOnFailure_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("answered No") << "no";
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("refused row") << "refused";
}

void tst_ZlcTablesViewSync::keptOnFailure()
{
    QFETCH(QString, failure);
    // The cancelled run gets just the Yes to the question. The other two branches replace or
    // extend this list.
    QList<QMessageBox::StandardButton> answers = {QMessageBox::Yes};
    if (failure == QLatin1String("no")) {
        answers = {QMessageBox::No};
    } else if (failure == QLatin1String("cancel")) {
        ZlcTablesView *pView = m_pView.get();
        // Cancel pressed while the second code is written.
        SqlTransaction::setStatementHook([pView](const QSqlDatabase &, int nStatement) {
            // Statement 3 is the write of the second code, so the cancel arrives with one code
            // already written and the rollback has something to undo.
            if (nStatement != 3)
                return;
            auto *pProgress = pView->findChild<QProgressDialog *>();
            if (auto *pCancel = pProgress ? pProgress->findChild<QPushButton *>() : nullptr)
                pCancel->click();
        });
    } else {
        QVERIFY(exec(QStringLiteral("ALTER TABLE %1 MODIFY Description VARCHAR(16) NULL DEFAULT ''")
                         .arg(QLatin1String(kOwnerTable))));
        QVERIFY(site(QStringLiteral("UPDATE ErrorCodes SET Description = 'A description too long' WHERE Grade = 2")));
        answers << QMessageBox::Ok;
    }
    // Taken after the changes made above, so it is the state the import itself finds.
    const QString before = codes(QLatin1String(kOwnerTable));
    const QStringList texts = runSync(answers);
    QCOMPARE(texts.value(0), QStringLiteral("Import and overwrite existing defect codes for owner LEASE_S, are you sure?"));
    if (failure == QLatin1String("refused")) {
        QCOMPARE(texts.size(), 2);
        // The second box must carry the database's error, which names the column that refused the
        // value.
        QVERIFY2(texts.at(1).contains(QStringLiteral("Description")), qPrintable(texts.at(1)));
    } else {
        QCOMPARE(texts.size(), 1);
    }
    QCOMPARE(codes(QLatin1String(kOwnerTable)), before);
    // Keeping 7 matters as much as keeping the codes: with 8 stored, the next run would report the
    // old codes as up to date.
    QCOMPARE(storedVersion(QStringLiteral("LEASE_S")), 7u);
}

QTEST_MAIN(tst_ZlcTablesViewSync)
#include "tst_zlctablesviewsync.moc"
