/*
 * Drives an ITAD upload plug-in end to end: the built library is loaded through a real main
 * window, and uploads run in the plug-in's own progress dialog against a test database server. A
 * test prepares rows, or a trigger that fails or slows an insert, then runs the upload while
 * timers and an answerer act on the windows that open. The outcome is read back from three places:
 * the message boxes, the dialog's widgets, and the rows in the main and ITAD databases. One window
 * and one plug-in instance serve all the tests, while the databases are reset before each of them.
 */
#include "itadfixture.h"

#include "support/mainwindowfixture.h"

#include "net/fieldcodec.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

using namespace ItadFixture;
using namespace MainWindowFixture;

namespace {

// Name of a separate connection for reading results. It has no part in the upload's transaction,
// so it shows what other clients of the server would see.
const char kCheck[] = "check";
const quint32 kLot = 500;
const quint32 kEmptyLot = 600;

// The library is copied here by initTestCase() and the folder is removed again by
// cleanupTestCase(), so the path is only valid between the two.
QString pluginPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/kelvaro/libzlbtoitad.so");
}

// Every Qt answer-less wait of these tests is bounded by this.
const int kTimeoutMs = 20000;

// The reads of one unit at a time that the upload made before it read the
// lot in sets: the reference of what it must still upload, and in which order.
const char kFormerUnits[] = "SELECT UnitID FROM Units WHERE LotID = %1 AND Audited <> '2001-01-01 00:00:00'";
// Didx 0 may match several rows, and there is no ORDER BY. The comparison takes the first row the
// server returns.
const char kFormerDeviceText[] = "SELECT %1 FROM Units_Devices WHERE UnitID = %2 AND Category = '%3' AND Didx = 0";
const char kFormerWebCams[] =
    "SELECT COUNT(*) FROM Units_Devices WHERE UnitID = %1 AND Category = 'WEBCAM' AND Model IS NOT NULL";
// Several rows may share one Didx. The comparison loop reads them all and keeps the last, unlike
// the device texts, where the first row counts.
const char kFormerStorage[] =
    "SELECT Size, Info1 FROM Units_Devices WHERE UnitID = %1 AND Category = 'STORAGE' AND Didx = %2";
// May return several rows; the comparison uses the first one whose size is not blank.
const char kFormerBattery[] = "SELECT Size FROM Units_Devices WHERE UnitID = %1 AND Category = 'BATTERY' AND Didx = 0";
// ORDER BY ID fixes the sequence in which the devices must arrive in the ITAD database, whatever
// order the server stores them in.
const char kFormerDevices[] = "SELECT Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, Didx, "
                              "Refurbished, Erased, Tested, Type FROM Units_Devices WHERE UnitID = %1 ORDER BY ID";
// Without an ORDER BY the sequence depends on how the server reads the table. The filler rows and
// the ANALYZE TABLE at the end of kSetLot are there to settle that choice.
const char kFormerPictures[] =
    "SELECT HwID, ObservCode, P1Data, P2Data, P3Data FROM Units_Pictures WHERE UnitID = %1";

// A lot whose upload order is not the UnitIDs' (audit times out of order,
// a tie, a time before the "not yet" date, a NULL time left out), with
// categories in other cases and with a trailing space, several devices of
// one kind and index told apart by Refurbished and ID, a gap in the
// drives, empty and NULL values, and pictures whose codes differ in case.
const char kSetLot[] =
    "INSERT INTO Lots (LotID, Number, Owner, Status, Created) VALUES (700, 'L-700', 'NORTHWIND_LEASING', 1, "
    "'2024-04-01 08:00:00');"
    "INSERT INTO Units (UnitID, LotID, Manufacturer, Model, Grade, Created, Audited) VALUES"
    " (201, 700, 'dell', 'A', 'A', '2024-04-01 09:00:00', '2024-04-05 12:00:00'),"
    " (202, 700, 'hp', 'B', 'B', '2024-04-01 09:00:00', '2024-04-05 10:00:00'),"
    " (203, 700, 'hp', 'C', 'b', '2024-04-01 09:00:00', '2024-04-05 10:00:00'),"
    " (204, 700, 'hp', 'D', '', '2024-04-01 09:00:00', '2001-01-01 00:00:00'),"
    " (205, 700, 'hp', 'E', '', '2024-04-01 09:00:00', NULL),"
    " (206, 700, 'acer', 'F', 'C', '2024-04-01 09:00:00', '1999-12-31 23:00:00');"
    "INSERT INTO Units_Devices (ID, UnitID, Category, Model, Size, Info1, Didx, Refurbished) VALUES"
    " (9001, 201, 'lcd', 'p1', '15\"', '1366x768', 0, 1), (9005, 201, 'LCD', 'p2', '14\"', '1920x1080', 0, 0),"
    " (9003, 201, 'LCD ', 'p3', '13\"', '1280x800', 0, 0), (9002, 201, 'STORAGE', 'd1', '2TB', 'SATA HDD', 0, 1),"
    " (9004, 201, 'storage', 'd2', '1TB', 'NVMe SSD', 0, 0), (9006, 201, 'STORAGE', 'd3', '4TB', 'x y', 2, 0),"
    " (9007, 201, 'BATTERY', 'b1', '', '', 0, 0), (9008, 201, 'Battery', 'b2', '77 %', '', 0, 1),"
    " (9009, 201, 'WEBCAM', NULL, '', '', 0, 0), (9010, 201, 'webcam', 'cam', '', '', 1, 0),"
    " (9011, 202, 'Cpu', 'i7-8650U', '', '', 0, 0), (9012, 202, 'BOARD', 'mb', '8GB', '', 0, 0),"
    " (9013, 202, 'KEYBOARD', 'kb', '', 'US', 0, 0), (9014, 202, 'COA', 'Win 10', '', '', 0, 0),"
    " (9015, 202, 'OPTICAL', 'dvd', '', NULL, 0, 0), (9016, 202, 'CPU', 'i5', '', '', 1, 0),"
    " (9017, 206, 'STORAGE', 'd4', '', 'SATA HDD', 0, 0), (9018, 204, 'CPU', 'pending', '', '', 0, 0),"
    " (9019, 205, 'CPU', 'no date', '', '', 0, 0);"
    "INSERT INTO Units_Pictures (ID, UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) VALUES"
    " (8001, 201, 'H1', 'b010', 'aa', '', NULL), (8002, 201, 'H2', 'A010', 'bb', '', ''),"
    " (8003, 201, 'H3', 'B010', 'cc', '', ''), (8004, 201, 'H4', NULL, 'dd', '', ''),"
    " (8005, 201, 'H5', 'a010 ', 'ee', '', ''), (8006, 202, 'H6', 'C020', 'ff', 'ab', 'cd'),"
    " (8007, 204, 'H7', 'A010', '01', '', '');"
    "UPDATE Units_Devices SET Erased = 4;"
    // Pictures of other units, as a shop has them: a unit's pictures are
    // then read by its key, in the key's order, not by a scan of the table.
    "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode) SELECT 300000 + seq, 'H', 'A010' FROM seq_1_to_400;"
    "INSERT INTO Units_Devices (UnitID, Category) SELECT 300000 + seq, 'CPU' FROM seq_1_to_400;"
    "ANALYZE TABLE Units_Pictures, Units_Devices;";

// What one upload left behind. The values of -1 stay when no dialog was opened, which tells that
// case from a bar standing at 0, as it does for an empty lot.
struct Outcome {
    QStringList boxes;
    QString description;
    int maximum = -1;
    int value = -1;
    // True only for a dialog that is hidden and ended as Accepted. Failed and canceled uploads
    // also end that way, so this says the dialog closed by itself, not that the upload succeeded.
    bool closed = false;
    // Number of times the plug-in asked the host for an answer through OnGetBAData.
    int requests = 0;
};

} // namespace

// The window and the plug-in live from initTestCase() to cleanupTestCase(). Connections made
// directly on them, and parameters set on the plug-in, therefore outlast a test unless it undoes
// them; only the databases are renewed by init().
class tst_ZlbToITAD : public QObject
{
    Q_OBJECT
private:
    QString m_sMain;
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;
    ZqmPluginInterface *m_pPlugin = nullptr;

    bool resetDatabases() { return resetLotFixture(m_sMain); }

    // Runs as root on the main database and takes several statements in one text, including
    // DELIMITER blocks for triggers.
    bool mainExec(const QString &sSql) { return TestDb::rootExec(sSql, m_sMain); }

    // Runs one upload through the pane and reads what the dialog showed.
    Outcome upload(quint32 nLotId, ModalAnswerer &answerer, const UploadPane::Hook &beforeExec = UploadPane::Hook(),
                   const ZqmPluginInterface::ParamList &extra = ZqmPluginInterface::ParamList())
    {
        Outcome outcome;
        UploadPane pane;
        pane.beforeExec = beforeExec;
        // The pane sits between the plug-in and the window: a request reaches the window's slot,
        // and the answer goes back through the pane's signal of the same name. Without these two
        // connections a request is never answered, which cancelDuringDecipherWait() uses on
        // purpose.
        connect(&pane, SIGNAL(OnGetBAData(QString, QByteArray)), m_pWindow, SLOT(OnGetBAData(QString, QByteArray)));
        connect(m_pWindow, SIGNAL(OnSetBAData(QString, QByteArray)), &pane, SIGNAL(OnSetBAData(QString, QByteArray)));
        // Watches the plug-in itself, so requests are counted where they start, whether or not
        // they are answered.
        QSignalSpy requests(m_pPlugin, SIGNAL(OnGetBAData(QString, QByteArray)));
        QTimer guard;
        guard.setSingleShot(true);
        // pane.upload() returns only when the dialog has ended, so an upload that hangs would
        // block the whole run. The guard ends the dialog as Rejected, which leaves outcome.closed
        // false and makes the test fail instead.
        connect(&guard, &QTimer::timeout, &pane, [&pane]() {
            if (pane.lastDialog)
                pane.lastDialog->done(QDialog::Rejected);
        });
        guard.start(kTimeoutMs);
        // The extra parameters come after the standard ones, so an entry with the same name and an
        // accepted type replaces the standard value. The tests for wrong passwords, ports and
        // entities depend on this order.
        pane.upload(m_pPlugin, UploadPane::itadParams(nLotId, itadDatabaseName()) + extra);
        // The dialog has ended but still exists here, so its widgets keep the last text and
        // progress they showed.
        if (QDialog *dialog = pane.lastDialog) {
            outcome.description = dialog->findChild<QLabel *>(QStringLiteral("lbl_Desc"))->text();
            auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("prb_Progress"));
            outcome.maximum = bar->maximum();
            outcome.value = bar->value();
            outcome.closed = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        }
        // The answerer collects boxes for as long as it lives. A test that uploads twice with the
        // same answerer has to clear its list in between, or the second outcome also holds the
        // first one's texts.
        for (const ModalAnswerer::Box &box : qAsConst(answerer.boxes))
            outcome.boxes << box.text;
        outcome.requests = requests.count();
        // Objects given to deleteLater() are normally destroyed when control returns to an event
        // loop. Sending these events now destroys them while the pane still exists and before the
        // next upload starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return outcome;
    }

    int itadCount(const char *pTable) { return ItadFixture::itadCount(QLatin1String(kCheck), pTable); }
    int itadRowCount() { return ItadFixture::itadRowCount(QLatin1String(kCheck)); }

    // Gives the main lot's upload time as ISO text. A lot not yet uploaded reads
    // 2001-01-01T00:00:00, and a lot that does not exist gives an empty text.
    QString uploaded(quint32 nLotId)
    {
        return column(QLatin1String(kCheck),
                      QStringLiteral("SELECT Uploaded FROM `%1`.Lots WHERE LotID = %2").arg(m_sMain).arg(nLotId))
            .value(0)
            .toDateTime()
            .toString(Qt::ISODate);
    }

    // Returns the first cell of the first row, or an invalid value when there is no row. The query
    // names the ITAD database as %1, which may occur more than once, since arg() replaces each
    // occurrence.
    QVariant itad(const QString &sSql) { return column(QLatin1String(kCheck), sSql.arg(itadDatabaseName())).value(0); }

    // The rows of a query on the check connection as texts, NULL apart
    // from an empty text; an empty or NULL picture becomes '' upstream.
    QStringList rowsOf(const QString &sSql)
    {
        QStringList rows;
        QSqlQuery query(QSqlDatabase::database(QLatin1String(kCheck)));
        // A failed query only warns and yields an empty list, so the message in the log tells it
        // from a query without rows.
        if (!query.exec(sSql))
            qWarning("%s failed", qPrintable(sSql));
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i) {
                // Columns are recognised by the ending of their name: P1Data, P2Data and P3Data
                // show NULL as an empty text, while in other columns NULL must stay visible.
                const bool bPicture = query.record().fieldName(i).endsWith(QLatin1String("Data"));
                const QVariant value = query.value(i);
                cells << (value.isNull() && !bPicture ? QStringLiteral("<NULL>") : value.toString());
            }
            // One row becomes one text. The values H4, NULL, dd, '' and NULL for HwID, ObservCode
            // and the three pictures give "H4|<NULL>|dd||".
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // A widget of the progress dialog, found once it has opened.
    static QPushButton *cancelButton(QDialog *pDialog)
    {
        return pDialog->findChild<QPushButton *>(QStringLiteral("btn_Cancel"));
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sMain = createDatabase();
        QVERIFY(!m_sMain.isEmpty());
        QVERIFY(createItadDatabase());
        // Leaves "boss" as the only account, so the login below does not depend on the users a new
        // database comes with.
        QVERIFY(exec(m_sMain, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sMain, QStringLiteral("boss"), 0, QStringLiteral("0")));
        QVERIFY(TestDb::open(QLatin1String(kCheck), m_sMain).isOpen());

        const QString folder = QFileInfo(pluginPath()).absolutePath();
        // QFile::copy() refuses to overwrite, so a library left over from an earlier run would
        // make the copy below fail.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(ZLBTOITAD_LIBRARY), pluginPath()));

        // The library has to be in its folder before the window is asked for the plug-in by name.
        m_pMenuBar = new QMenuBar;
        m_pWindow = new ZlcMainWindow(m_pMenuBar);
        QVERIFY(login(*m_pWindow, m_sMain, QStringLiteral("boss")));
        m_pPlugin = m_pWindow->pluginByName(QStringLiteral("ZLBtoITAD"));
        QVERIFY(m_pPlugin);

        // The globals as the host's fetch of the ITAD target leaves them.
        ZlcGlobal *global = ZlcGlobal::instance();
        global->setCipherKey(kCipherKey);
        global->setMainServerId(QLatin1String(kServerId));
        // The ITAD database lies on the same test server as the main one, so only the user, the
        // password and the database name tell the two targets apart.
        global->setItadHost(TestDb::server().host);
        global->setItadPort(QString::number(TestDb::server().port));
        global->setItadUser(QLatin1String(kUploadUser));
        global->setItadPassword(QLatin1String(kUploadPassword));
    }

    void cleanupTestCase()
    {
        // The window goes first, while the menu bar it was given and the shared connection still
        // exist.
        delete m_pWindow;
        delete m_pMenuBar;
        TestDb::close(QLatin1String(kCheck));
        TestDb::close(TestDb::sharedConnection());
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins")).removeRecursively();
    }

    // Qt Test calls this before each test function and before each data row. Tests do not drop the
    // triggers they create, and t_units_slow is created anew for every row of
    // cancelBetweenUnits(), so the reset has to get rid of them.
    void init()
    {
        QVERIFY(resetDatabases());
    }

    void pluginIdentity()
    {
        QCOMPARE(m_pPlugin->type(), 3);
        QCOMPARE(m_pPlugin->name(), QStringLiteral("ZLBtoITAD"));
        QCOMPARE(m_pPlugin->version(), QStringLiteral("2.1.10"));
        QCOMPARE(m_pPlugin->description(), QStringLiteral("ZQM -> ITAD Lots upload"));
        QVERIFY(m_pPlugin->queryFlag());
        QCOMPARE(m_pWindow->pluginsOfType(3), QList<ZqmPluginInterface *>{m_pPlugin});
        // The interface is found by its identifier string, and the cast must return the very same
        // address as the plug-in pointer.
        QCOMPARE(m_pPlugin->qt_metacast(ZqmPluginInterface_iid), static_cast<void *>(m_pPlugin));
        QCOMPARE(m_pPlugin->metaObject()->className(), "ZLBtoITAD");

        // Reads the metadata embedded in the library file, without going through the instance the
        // window holds.
        QPluginLoader loader(pluginPath());
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.kelvaro.zlbtoitad"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("ZLBtoITAD"));
        QCOMPARE(meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray(),
                 QJsonArray{QStringLiteral("zlbtoitad")});

        // Resolves the exported factory function directly. Two calls must return the same object,
        // and that object must be the window's plug-in: there is one instance per process, not one
        // per caller.
        QLibrary library(pluginPath());
        using Instance = QObject *(*)();
        auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
        QVERIFY(instance);
        QObject *first = instance();
        QCOMPARE(instance(), first);
        QCOMPARE(static_cast<QObject *>(m_pPlugin), first);
    }

    // The first row is the only combination that starts an upload. Each other row changes a single
    // condition: the widget is missing, the command or the name differs in case, or the kind is
    // not 3.
    void slotParamsStartOnlyOnExecute_data()
    {
        QTest::addColumn<bool>("createFirst");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("starts");
        QTest::newRow("execute") << true << 3 << "ZLBtoITAD" << "Execute" << true;
        QTest::newRow("before createWidget") << false << 3 << "ZLBtoITAD" << "Execute" << false;
        QTest::newRow("other case") << true << 3 << "ZLBtoITAD" << "execute" << false;
        QTest::newRow("kind 1") << true << 1 << "ZLBtoITAD" << "Execute" << false;
        QTest::newRow("other name") << true << 3 << "zlbtoitad" << "Execute" << false;
    }

    void slotParamsStartOnlyOnExecute()
    {
        QFETCH(bool, createFirst);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, command);
        QFETCH(bool, starts);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QWidget pane;
        // This test works without an UploadPane, so the plug-in and the window are connected
        // directly, requests one way and answers the other.
        const QMetaObject::Connection request = connect(m_pPlugin, SIGNAL(OnGetBAData(QString, QByteArray)), m_pWindow,
                                                        SLOT(OnGetBAData(QString, QByteArray)));
        const QMetaObject::Connection answer = connect(m_pWindow, SIGNAL(OnSetBAData(QString, QByteArray)), m_pPlugin,
                                                       SLOT(OnSetBAData(QString, QByteArray)));
        // The database and the parameters are set by hand, followed by the widget and then the
        // command. The row "before createWidget" leaves out the widget and must start nothing.
        m_pPlugin->setDatabase(QSqlDatabase::database(TestDb::sharedConnection()));
        m_pPlugin->setParams(UploadPane::itadParams(kLot, itadDatabaseName()));
        // A dialog made and gone leaves the plug-in without one.
        delete m_pPlugin->createWidget(&pane);
        QDialog *dialog = createFirst ? qobject_cast<QDialog *>(m_pPlugin->createWidget(&pane)) : nullptr;
        m_pPlugin->OnSlotParams(kind, name, command);
        // The search goes through all descendants of the pane, so it also finds a worker thread
        // that belongs to the dialog. Its presence is the sign that an upload was started.
        QList<QThread *> workers = pane.findChildren<QThread *>();
        QCOMPARE(workers.size(), starts ? 1 : 0);
        if (starts) {
            QVERIFY(dialog);
            // Both conditions are needed before the dialog is deleted below: destroying a QThread
            // that is still running aborts the program.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible() && workers.first()->isFinished(), kTimeoutMs);
            // The closing message box may open only after the dialog is hidden, so it is waited
            // for separately.
            QTRY_VERIFY(!answerer.boxes.isEmpty());
            QCOMPARE(answerer.boxes.last().text, QStringLiteral("Upload complete."));
        }
        delete dialog;
        // Both ends of these connections outlive the test. If they stayed, later uploads would
        // have each request answered twice, once directly and once through the pane.
        disconnect(request);
        disconnect(answer);
    }

    void setParamsKeepsOnlyTheExpectedTypes()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        // Wrong types after the right ones change nothing; "pDb" is not taken.
        const ZqmPluginInterface::ParamList wrong = {{QStringLiteral("pEntityID"), QVariant(int(99))},
                                                     {QStringLiteral("pLotID"), QVariant(int(kEmptyLot))},
                                                     {QStringLiteral("pDbPort"), QVariant(uint(1))},
                                                     {QStringLiteral("pDbUser"), QVariant(42)},
                                                     {QStringLiteral("pDb"), QVariant(QStringLiteral("other"))}};
        // The wrong entries follow the right ones, so any that were accepted would win. The entity
        // must stay 17 and not become 99, and the lot must stay 500 and not become 600. The IDs
        // are expected as uint and the port as int, the reverse of what is passed here.
        const Outcome outcome = upload(kLot, answerer, UploadPane::Hook(), wrong);
        QCOMPARE(outcome.boxes, QStringList{QStringLiteral("Upload complete.")});
        QCOMPARE(itad(QStringLiteral("SELECT CONCAT(AudEntityID, '/', AudLotID) FROM `%1`.Lots")).toString(),
                 QStringLiteral("17/500"));
    }

    // Each row gives the stored bytes, the bytes expected in the ITAD database and the number of
    // requests to the host. An empty field costs no request, while a field the host fails to
    // decipher still costs one.
    void convertDeviceData_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("foreignAnswerFirst");

        const QByteArray p1 = "first erasure record", p2 = "second record";
        QTest::newRow("type 5") << 5 << hiddenCipher(p1) << packed(p1) << 1 << false;
        QTest::newRow("type 6") << 6 << hiddenCipher(p2) << packed(p2) << 1 << false;
        QTest::newRow("type 5, foreign answer ignored") << 5 << hiddenCipher(p1) << packed(p1) << 1 << true;
        QTest::newRow("type 5 empty") << 5 << QByteArray() << QByteArray() << 0 << false;
        QTest::newRow("type 5, host cannot decipher")
            << 5 << packed("not cipher text") << QByteArray() << 1 << false;
        // Type 7 holds two fields behind a leading tag, each deciphered by a request of its own,
        // hence 2. With tag 3 the fields carry 32-bit lengths, with tag 1 16-bit lengths.
        QTest::newRow("type 7, tag 3")
            << 7 << type7Record(3, hiddenCipher(p1), hiddenCipher(p2)).toHex()
            << QByteArray(packUInt32(3) + packBytes32(packed(p1)) + packBytes32(packed(p2))).toHex() << 2 << false;
        QTest::newRow("type 7, tag 1")
            << 7 << type7Record(1, hiddenCipher(p1), hiddenCipher(p2)).toHex()
            << QByteArray(packUInt32(1) + packBytes16(packed(p1)) + packBytes16(packed(p2))).toHex() << 2 << false;
        // The empty field is written as a length of zero and nothing else: four zero bytes under
        // tag 3, two under tag 1 in the next row. Only the first field needs the host.
        QTest::newRow("type 7, tag 3, empty second")
            << 7 << type7Record(3, hiddenCipher(p1), QByteArray()).toHex()
            << QByteArray(packUInt32(3) + packBytes32(packed(p1)) + QByteArray(4, '\0')).toHex() << 1 << false;
        QTest::newRow("type 7, tag 1, empty second")
            << 7 << type7Record(1, hiddenCipher(p1), QByteArray()).toHex()
            << QByteArray(packUInt32(1) + packBytes16(packed(p1)) + QByteArray(2, '\0')).toHex() << 1 << false;
        // A field that cannot be unpacked becomes an empty one without asking the host. The second
        // field is still converted, which is the single request counted.
        QTest::newRow("type 7, first field does not unpack")
            << 7 << type7Record(1, QByteArray("0badf00d"), hiddenCipher(p2)).toHex()
            << QByteArray(packUInt32(1) + QByteArray(2, '\0') + packBytes16(packed(p2))).toHex() << 1 << false;
        QTest::newRow("type 9") << 9 << encipher(p1).toBase64() << p1.toBase64() << 1 << false;
        QTest::newRow("type 9, host cannot decipher")
            << 9 << QByteArray("bm90IGNpcGhlcg==") << QByteArray() << 1 << false;
        // A type that is not converted arrives empty, and the host is not asked.
        QTest::newRow("type 8") << 8 << hiddenCipher(p1) << QByteArray() << 0 << false;
    }

    void convertDeviceData()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, expected);
        QFETCH(int, requests);
        QFETCH(bool, foreignAnswerFirst);
        // Removing the other devices leaves one row to convert, so the request count belongs to it
        // alone. Erased = 4 keeps the drive off the list of unerased ones (0, 1 and 2), so no
        // confirmation window opens. The stored bytes go into the statement unescaped and must not
        // contain quotes.
        QVERIFY(mainExec(QStringLiteral("DELETE FROM Units_Devices; INSERT INTO Units_Devices (UnitID, Category, "
                                        "Didx, Erased, Type, Data) VALUES (101, 'STORAGE', 0, 4, %1, '%2');")
                             .arg(type)
                             .arg(QString::fromLatin1(stored))));
        QMetaObject::Connection foreign;
        if (foreignAnswerFirst) {
            ZqmPluginInterface *plugin = m_pPlugin;
            // Connected before upload() builds its pane, and Qt serves connections in the order
            // they were made. The answer with the foreign identifier therefore comes ahead of the
            // real one and must not end the wait.
            foreign = connect(m_pPlugin, &ZqmPluginInterface::OnGetBAData, this, [plugin]() {
                plugin->OnSetBAData(QStringLiteral("00000000-0000-0000-0000-000000000000"), "wrong answer");
            });
        }
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        const Outcome outcome = upload(kLot, answerer);
        // For rows without a foreign answer the handle is empty, and disconnecting it does
        // nothing.
        disconnect(foreign);
        QCOMPARE(outcome.boxes, QStringList{QStringLiteral("Upload complete.")});
        QCOMPARE(outcome.requests, requests);
        const QVariant data = itad(QStringLiteral("SELECT d.Data FROM `%1`.UnitsDevices d JOIN `%1`.Units u ON "
                                                  "u.UnitID = d.UnitID WHERE u.AudUnitID = 101"));
        // Data that cannot be converted must arrive as an empty value, not as NULL. The check also
        // catches a missing row, which would give an invalid value that compares as empty below.
        QVERIFY(!data.isNull());
        QCOMPARE(data.toByteArray(), expected);
    }

    // The tuples hold Category, Didx, Size, Info1 and Model; summaries() puts the unit in front.
    void summaries_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        const QString hdd = QStringLiteral("HDD");
        const QString battery = QStringLiteral("BatteryDuration");
        // A drive contributes its size and the second word of its description, so '256GB' with
        // 'NVMe SSD' gives "256GB SSD". The drives are joined by " + ".
        QTest::newRow("two drives") << "('STORAGE',0,'256GB','NVMe SSD',NULL),('STORAGE',1,'1TB','SATA HDD',NULL)"
                                    << hdd << "256GB SSD + 1TB HDD";
        // There is no second word here, so the size stands alone.
        QTest::newRow("one-word description") << "('STORAGE',0,'500GB','HDD',NULL)" << hdd << "500GB";
        // Collecting stops at the first missing index, so the drive at Didx 2 does not appear.
        QTest::newRow("gap at Didx 1") << "('STORAGE',0,'128GB','M.2 SSD',NULL),('STORAGE',2,'2TB','SATA HDD',NULL)"
                                       << hdd << "128GB SSD";
        // Only Didx 0 to 3 are taken; the fifth and sixth drives are left out.
        QTest::newRow("six drives") << "('STORAGE',0,'1G','a b',NULL),('STORAGE',1,'2G','a b',NULL),"
                                       "('STORAGE',2,'3G','a b',NULL),('STORAGE',3,'4G','a b',NULL),"
                                       "('STORAGE',4,'5G','a b',NULL),('STORAGE',5,'6G','a b',NULL)"
                                    << hdd << "1G b + 2G b + 3G b + 4G b";
        // The blanks around the number and the percent sign are removed: ' 87 % ' becomes '87 %',
        // then '87 ', then 87.
        QTest::newRow("battery with blanks") << "('BATTERY',0,' 87 % ','',NULL)" << battery << "87";
        // An empty size does not count as the unit's value; the next battery row at the same index
        // supplies it.
        QTest::newRow("battery after an empty value")
            << "('BATTERY',0,'','',NULL),('BATTERY',0,'90%','',NULL)" << battery << "90";
        // Text that is not a number gives 0.
        QTest::newRow("battery N/A") << "('BATTERY',0,'N/A','',NULL)" << battery << "0";
        // Cameras are counted by a Model that is not NULL, so the third row does not count.
        QTest::newRow("web cams") << "('WEBCAM',0,'','','cam'),('WEBCAM',1,'','','ir'),('WEBCAM',2,'','',NULL)"
                                  << "WebCam" << "2";
        // Only the display at Didx 0 is used; the 24" one is ignored.
        QTest::newRow("display and cpu")
            << "('LCD',0,'15.6\"','1920x1080',NULL),('LCD',1,'24\"','2560x1440',NULL),('CPU',0,'','','i7-8650U')"
            << "CONCAT_WS('|', DisplaySize, Resolution, Processor)" << "15.6\"|1920x1080|i7-8650U";
    }

    void summaries()
    {
        QFETCH(QString, devices);
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QString rows = devices;
        // Puts the unit's ID into each tuple, so "('STORAGE',0,..." becomes
        // "(101,'STORAGE',0,...". This needs each tuple to begin with a quoted text.
        rows.replace(QStringLiteral("('"), QStringLiteral("(101,'"));
        QVERIFY(mainExec(QStringLiteral("DELETE FROM Units_Devices; INSERT INTO Units_Devices (UnitID, Category, "
                                        "Didx, Size, Info1, Model) VALUES %1; UPDATE Units_Devices SET Erased = 4;")
                             .arg(rows)));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QCOMPARE(upload(kLot, answerer).boxes, QStringList{QStringLiteral("Upload complete.")});
        // The expression fills %1, and a literal "%1" takes the place of %2. The text handed on
        // therefore still has the marker that itad() replaces with the database name.
        QCOMPARE(itad(QStringLiteral("SELECT %1 FROM `%2`.Units WHERE AudUnitID = 101")
                          .arg(expression, QStringLiteral("%1")))
                     .toString(),
                 expected);
    }

    void modelPictures()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QCOMPARE(upload(kLot, answerer).boxes, QStringList{QStringLiteral("Upload complete.")});
        // Units 101 and 102 share picture 7: one copy; 103 has none.
        QCOMPARE(itadCount("ModelPictures"), 1);
        QCOMPARE(itad(QStringLiteral("SELECT CONCAT_WS('|', Manufacturer, Model, Chassis, Status, P1Data, P2Data, "
                                     "P3Data IS NULL, LENGTH(P3Data), P4Data IS NULL, AudEntityID, AudPictureID) "
                                     "FROM `%1`.ModelPictures"))
                     .toString(),
                 QStringLiteral("DELL|Latitude 5490|Notebook|1|aabb|ccdd|0|0|0|17|7"));
        // The ITAD database gives the picture an ID of its own; the main database's ID, 7, is kept
        // in AudPictureID.
        const quint32 picture = itad(QStringLiteral("SELECT PictureID FROM `%1`.ModelPictures")).toUInt();
        QCOMPARE(column(QLatin1String(kCheck),
                        QStringLiteral("SELECT PictureID FROM `%1`.Units ORDER BY AudUnitID").arg(itadDatabaseName())),
                 (QVariantList{picture, picture, 0u}));

        // The entity's picture is reused by its next lot; another entity gets its own copy.
        QVERIFY(mainExec(QStringLiteral("UPDATE Lots SET Number = 'L-500-B' WHERE LotID = 500")));
        answerer.boxes.clear();
        QCOMPARE(upload(kLot, answerer).boxes, QStringList{QStringLiteral("Upload complete.")});
        QCOMPARE(itadCount("ModelPictures"), 1);
        // Two units of each of the two uploads refer to the one copy, hence 4.
        QCOMPARE(itad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Units WHERE PictureID = ") + QString::number(picture))
                     .toInt(),
                 4);

        QVERIFY(itadExec(QStringLiteral("INSERT INTO Entities (EntityID, ShortName) VALUES (18, 'OTH')")));
        answerer.boxes.clear();
        // The entity is passed as uint after the standard parameters and so replaces entity 17 for
        // this upload.
        const Outcome other = upload(kLot, answerer, UploadPane::Hook(),
                                     {{QStringLiteral("pEntityID"), QVariant(18u)}});
        // Removed before the comparisons, because a failed comparison leaves the test at once and
        // the row would stay.
        QVERIFY(itadExec(QStringLiteral("DELETE FROM Entities WHERE EntityID = 18")));
        QCOMPARE(other.boxes, QStringList{QStringLiteral("Upload complete.")});
        QCOMPARE(itad(QStringLiteral("SELECT COUNT(*) FROM `%1`.ModelPictures WHERE AudEntityID = 18")).toInt(), 1);
        QVERIFY(itad(QStringLiteral("SELECT MIN(PictureID) FROM `%1`.Units WHERE WarehEntityID = 18 AND "
                                    "PictureID > 0"))
                    .toUInt() != picture);
        // The plug-in is shared with the tests that follow, so it must not be left with entity 18.
        m_pPlugin->setParams({{QStringLiteral("pEntityID"), QVariant(kEntityId)}});
    }

    // The trigger refuses one unit in the middle of the lot. Nothing of the upload may remain,
    // neither the lot nor units written before the error, and the main lot must not be marked as
    // uploaded.
    void rollbackOnFailedInsert()
    {
        QVERIFY(itadExec(QStringLiteral(
            "DELIMITER //\nCREATE TRIGGER t_units_fail BEFORE INSERT ON Units FOR EACH ROW BEGIN "
            "IF NEW.AudUnitID = 102 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'unit 102 refused'; END IF; "
            "END//\nDELIMITER ;\n")));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        const Outcome outcome = upload(kLot, answerer);
        // The user sees the server's message, then the statement that failed, then the final
        // result, in this order.
        QCOMPARE(outcome.boxes.size(), 3);
        QCOMPARE(outcome.boxes.at(0), QStringLiteral("unit 102 refused"));
        QVERIFY2(outcome.boxes.at(1).startsWith(QStringLiteral("INSERT INTO Units (LotID, AudUnitID")),
                 qPrintable(outcome.boxes.at(1)));
        QCOMPARE(outcome.boxes.at(2), QStringLiteral("Upload failed."));
        QVERIFY(outcome.closed);
        QCOMPARE(itadRowCount(), 0);
        QCOMPARE(uploaded(kLot), QStringLiteral("2001-01-01T00:00:00"));
    }

    void rollbackOnKilledConnection()
    {
        QVERIFY(itadExec(QStringLiteral(
            "DELIMITER //\nCREATE TRIGGER t_units_slow BEFORE INSERT ON Units FOR EACH ROW BEGIN "
            "IF NEW.AudUnitID = 102 THEN DO SLEEP(1.5); END IF; END//\nDELIMITER ;\n")));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        bool killed = false;
        QTimer killer;
        const Outcome outcome = upload(kLot, answerer, [&](QDialog *pDialog) {
            auto *bar = pDialog->findChild<QProgressBar *>(QStringLiteral("prb_Progress"));
            connect(&killer, &QTimer::timeout, this, [&, bar]() {
                // From the first finished unit on, each tick looks for the sleeping statement.
                // killed is set only once the KILL has succeeded, so a tick that comes before the
                // trigger sleeps just leads to another try. The sleep of 1.5 seconds leaves room
                // for dozens of ticks 20 ms apart.
                if (!killed && bar->value() >= 1) {
                    // The run's connection, parked in the trigger's sleep; while a
                    // trigger runs, the server lists it under the trigger's definer.
                    const QVariant id = column(QLatin1String(kCheck),
                                               QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST "
                                                              "WHERE INFO LIKE 'DO SLEEP%' ORDER BY ID DESC"))
                                            .value(0);
                    killed = id.isValid() && TestDb::rootExec(QStringLiteral("KILL %1").arg(id.toUInt()));
                }
            });
            killer.start(20);
        });
        QVERIFY(killed);
        QVERIFY(!outcome.boxes.isEmpty());
        // Only the last box is compared, since the error texts ahead of it depend on how the lost
        // connection is reported.
        QCOMPARE(outcome.boxes.last(), QStringLiteral("Upload failed."));
        QVERIFY(outcome.closed);
        QCOMPARE(itadRowCount(), 0);
        QCOMPARE(uploaded(kLot), QStringLiteral("2001-01-01T00:00:00"));
    }

    // The names starting with btn_ are clicked as buttons, the others are sent as keys. Enter must
    // act like Yes and Escape like No.
    void unerasedStorage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("uploads");
        QTest::newRow("Yes") << "btn_Yes" << true;
        QTest::newRow("No") << "btn_No" << false;
        QTest::newRow("Enter") << "Return" << true;
        QTest::newRow("Escape") << "Escape" << false;
    }

    void unerasedStorage()
    {
        QFETCH(QString, answer);
        QFETCH(bool, uploads);
        // Marks drives of units 101, 103 and 104 as unerased, using two of the three values that
        // count, 2 and 0. Unit 102 is left as it is and must not be listed.
        QVERIFY(mainExec(QStringLiteral(
            "UPDATE Units_Devices SET Erased = 2 WHERE UnitID = 101 AND Category = 'STORAGE';"
            "INSERT INTO Units_Devices (UnitID, Category, Didx, Erased) VALUES (103, 'STORAGE', 0, 2),"
            " (104, 'STORAGE', 0, 0);")));
        // In the units' order, which the server's plan alone does not keep.
        const QString expectedList = column(QLatin1String(kCheck),
                                            QStringLiteral("SELECT GROUP_CONCAT(DISTINCT u.UnitID ORDER BY u.UnitID "
                                                           "SEPARATOR ', ') FROM "
                                                           "`%1`.Units u JOIN `%1`.Units_Devices d ON u.UnitID = "
                                                           "d.UnitID WHERE d.Category = 'STORAGE' AND d.Erased IN "
                                                           "(0, 1, 2) AND u.LotID = 500")
                                                .arg(m_sMain))
                                         .value(0)
                                         .toString();
        // Makes sure the reference list names three units, so the comparison with the window
        // cannot pass on two empty texts.
        QCOMPARE(expectedList.split(QStringLiteral(", ")).size(), 3);

        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QString shown, title;
        answerer.onEvery<QWidget>(
            [&](QWidget *widget) {
                // The title and the list are copied before the answer is given, because the answer
                // closes the window.
                title = widget->windowTitle();
                shown = widget->findChild<QPlainTextEdit *>(QStringLiteral("ted_Units"))->toPlainText();
                if (answer.startsWith(QLatin1String("btn_")))
                    widget->findChild<QPushButton *>(answer)->click();
                else
                    QTest::keyClick(widget, answer == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
            },
            ModalAnswerer::Match::AnyWindow,
            [](QWidget *widget) { return widget->objectName() == QLatin1String("ZlbToITADWarnDlg"); });
        const Outcome outcome = upload(kLot, answerer);
        QCOMPARE(title, QStringLiteral("Confirmation"));
        QCOMPARE(shown, expectedList);
        QVERIFY(!shown.contains(QStringLiteral("102")));
        QVERIFY(outcome.closed);
        if (uploads) {
            QCOMPARE(outcome.boxes, QStringList{QStringLiteral("Upload complete.")});
            // The list covers the lot's units whether or not they are uploaded: 104 is named in
            // it, yet only 101 to 103 arrive.
            QCOMPARE(itadCount("Units"), 3);
        } else {
            // Declining ends the upload without any message box, and the dialog still closes by
            // itself.
            QCOMPARE(outcome.boxes, QStringList());
            QCOMPARE(itadRowCount(), 0);
            QCOMPARE(uploaded(kLot), QStringLiteral("2001-01-01T00:00:00"));
        }
    }

    void cancelBetweenUnits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("window closed") << "close";
    }

    // The trigger holds unit 102 for half a second, which gives the 5 ms timer time to cancel
    // while the bar stands at 1. The cancel is a request: the dialog has to stay open until the
    // run has stopped and rolled back, even when its window is closed.
    void cancelBetweenUnits()
    {
        QFETCH(QString, how);
        QVERIFY(itadExec(QStringLiteral(
            "DELIMITER //\nCREATE TRIGGER t_units_slow BEFORE INSERT ON Units FOR EACH ROW BEGIN "
            "IF NEW.AudUnitID = 102 THEN DO SLEEP(0.5); END IF; END//\nDELIMITER ;\n")));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        bool canceled = false, visibleAfterCancel = false;
        QTimer canceler;
        const Outcome outcome = upload(kLot, answerer, [&](QDialog *pDialog) {
            auto *bar = pDialog->findChild<QProgressBar *>(QStringLiteral("prb_Progress"));
            connect(&canceler, &QTimer::timeout, this, [&, pDialog, bar]() {
                if (canceled) {
                    // Checked on each later tick until the first message box appears. One tick
                    // that finds the dialog hidden makes the flag false for good.
                    if (answerer.boxes.isEmpty())
                        visibleAfterCancel = visibleAfterCancel && pDialog->isVisible();
                    return;
                }
                // Exactly one finished unit is the point to cancel at; before that, nothing would
                // have been written for the rollback to remove.
                if (bar->value() != 1 || !pDialog->isVisible())
                    return;
                // Set before the action, so that a tick arriving while it is being handled cannot
                // cancel a second time.
                canceled = true;
                if (how == QLatin1String("button"))
                    cancelButton(pDialog)->click();
                else if (how == QLatin1String("escape"))
                    QTest::keyClick(pDialog, Qt::Key_Escape);
                else
                    pDialog->close();
                visibleAfterCancel = pDialog->isVisible();
            });
            canceler.start(5);
        });
        QVERIFY(canceled);
        QVERIFY(visibleAfterCancel);
        QCOMPARE(outcome.boxes, QStringList{QStringLiteral("Upload canceled.")});
        QVERIFY(outcome.closed);
        QCOMPARE(itadRowCount(), 0);
        QCOMPARE(uploaded(kLot), QStringLiteral("2001-01-01T00:00:00"));
    }

    void cancelDuringDecipherWait()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        UploadPane pane;
        // No host answers: the wait ends only through the cancel.
        connect(&pane, &UploadPane::OnGetBAData, this, [&pane]() {
            // The delay lets the plug-in get from sending the request to waiting for the answer,
            // so the click meets the wait itself.
            QTimer::singleShot(50, &pane, [&pane]() { cancelButton(pane.lastDialog)->click(); });
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &pane, [&pane]() { pane.lastDialog->done(QDialog::Rejected); });
        guard.start(kTimeoutMs);
        pane.upload(m_pPlugin, UploadPane::itadParams(kLot, itadDatabaseName()));
        // A single-shot timer is inactive once it has fired. That it still runs proves the cancel
        // ended the dialog, not the guard.
        QVERIFY(guard.isActive());
        QCOMPARE(pane.lastDialog->result(), int(QDialog::Accepted));
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.first().text, QStringLiteral("Upload canceled."));
        QCOMPARE(itadRowCount(), 0);
    }

    void cancelAfterCommitIsIgnored()
    {
        // Marking the main lot waits, so the cancel comes after the commit.
        QVERIFY(mainExec(QStringLiteral("DELIMITER //\nCREATE TRIGGER t_lots_slow BEFORE UPDATE ON Lots FOR EACH ROW "
                                        "BEGIN DO SLEEP(1); END//\nDELIMITER ;\n")));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        bool canceled = false;
        QTimer canceler;
        const Outcome outcome = upload(kLot, answerer, [&](QDialog *pDialog) {
            connect(&canceler, &QTimer::timeout, this, [&, pDialog]() {
                // The check connection sees the ITAD lot only once the upload has committed it.
                // The trigger then holds the update of the main lot for a second, so the click
                // falls between the commit and the end of the run.
                if (!canceled && itadCount("Lots") == 1) {
                    canceled = true;
                    cancelButton(pDialog)->click();
                }
            });
            canceler.start(20);
        });
        QVERIFY(canceled);
        // With the ITAD data committed there is nothing left to cancel: the run finishes, marks
        // the main lot and reports success.
        QCOMPARE(outcome.boxes, QStringList{QStringLiteral("Upload complete.")});
        QVERIFY(uploaded(kLot) != QStringLiteral("2001-01-01T00:00:00"));
        QCOMPARE(itadCount("Units"), 3);
    }

    // An empty password means that the right one is kept, so each row breaks one thing only.
    void connectionErrors_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "wrong" << false
                                        << "ITAD Connect: ERROR: 1000\nPlease contact Kelvaro support";
        QTest::newRow("closed port") << QString() << true
                                     << "ITAD Connect: Incorrect MySQL Server IP Address and/or Port";
    }

    void connectionErrors()
    {
        QFETCH(QString, password);
        QFETCH(bool, closedPort);
        QFETCH(QString, message);
        ZqmPluginInterface::ParamList extra;
        if (!password.isEmpty())
            extra << qMakePair(QStringLiteral("pDbPw"), QVariant(password));
        // The port is passed as int, the type the plug-in takes;
        // setParamsKeepsOnlyTheExpectedTypes() shows that the same number as uint is ignored.
        if (closedPort)
            extra << qMakePair(QStringLiteral("pDbPort"), QVariant(1));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        const Outcome outcome = upload(kLot, answerer, UploadPane::Hook(), extra);
        // A failed connection shows its own message only, without the "Upload failed." box that
        // follows an error during the run.
        QCOMPARE(outcome.boxes, QStringList{message});
        QVERIFY(outcome.closed);
        // The description still has its first text, since the run ends before any later step could
        // change it.
        QCOMPARE(outcome.description, QStringLiteral("Preparing..."));
        QCOMPARE(itadRowCount(), 0);
        QCOMPARE(uploaded(kLot), QStringLiteral("2001-01-01T00:00:00"));
    }

    // Each unit, its summaries, its devices and its pictures are uploaded as
    // the reads of one unit at a time gave them, in the same order.
    void uploadMatchesThePerUnitReads()
    {
        QVERIFY(mainExec(QLatin1String(kSetLot)));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        const Outcome outcome = upload(700, answerer);
        QCOMPARE(outcome.boxes, QStringList{QStringLiteral("Upload complete.")});
        // Four of the six units count: 204 carries the "not yet" date, and 205 has a NULL time,
        // for which the <> comparison is not true.
        QCOMPARE(outcome.value, 4);

        const QString check = QLatin1String(kCheck);
        const QVariantList expectedUnits = column(check, QString::fromLatin1(kFormerUnits).arg(700));
        QCOMPARE(expectedUnits.size(), 4);
        // Sorting by the ITAD database's own UnitID gives the order of insertion, which is
        // compared with the order of the former read.
        QCOMPARE(column(check, QStringLiteral("SELECT AudUnitID FROM `%1`.Units ORDER BY UnitID").arg(itadDatabaseName())),
                 expectedUnits);
        for (const QVariant &unit : expectedUnits) {
            const QString id = unit.toString();
            const QString itadUnit = QStringLiteral("`%1`.Units WHERE AudUnitID = %2").arg(itadDatabaseName(), id);
            const struct {
                // Each entry pairs a column of the ITAD unit with the device column and the
                // category it is filled from.
                const char *pItad, *pColumn, *pCategory;
            } texts[] = {{"DisplaySize", "Size", "LCD"}, {"Resolution", "Info1", "LCD"}, {"Processor", "Model", "CPU"},
                         {"RAM", "Size", "BOARD"},       {"Optical", "Info1", "OPTICAL"}, {"KEYB", "Info1", "KEYBOARD"},
                         {"Coa", "Model", "COA"}};
            for (const auto &text : texts) {
                // If the unit has no such device, value(0) is invalid and counts as NULL, so the
                // ITAD column must then be NULL too.
                const QVariant former = column(check, QLatin1String(kFormerDeviceText)
                                                          .arg(QLatin1String(text.pColumn), id,
                                                               QLatin1String(text.pCategory)))
                                            .value(0);
                const QVariant uploadedText =
                    column(check, QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(text.pItad), itadUnit)).value(0);
                // NULL and an empty text both turn into an empty string, so the NULL state needs
                // its own comparison.
                QCOMPARE(uploadedText.isNull(), former.isNull());
                QCOMPARE(uploadedText.toString(), former.toString());
            }
            QCOMPARE(column(check, QStringLiteral("SELECT WebCam FROM ") + itadUnit).value(0).toUInt(),
                     column(check, QLatin1String(kFormerWebCams).arg(id)).value(0).toUInt());
            QStringList words;
            // Rebuilds the drive summary from single reads. For unit 201 there is nothing at Didx
            // 1, so the loop ends there and the 4TB drive at Didx 2 stays out.
            for (int didx = 0; didx < 4; ++didx) {
                QSqlQuery drive(QSqlDatabase::database(check));
                QVERIFY(drive.exec(QLatin1String(kFormerStorage).arg(id).arg(didx)));
                QString size, info;
                // Rows with the same Didx overwrite each other, so the last one read decides.
                while (drive.next()) {
                    size = drive.value(0).toString();
                    info = drive.value(1).toString();
                }
                if (size.isEmpty())
                    break;
                // From the second drive on, the plus sign is a word of its own; joining the words
                // with blanks then gives " + " between drives.
                words << (didx > 0 ? QStringList{QStringLiteral("+"), size} : QStringList{size});
                if (info.split(QLatin1Char(' ')).size() > 1)
                    words << info.split(QLatin1Char(' ')).at(1);
            }
            QCOMPARE(column(check, QStringLiteral("SELECT HDD FROM ") + itadUnit).value(0).toString(),
                     words.join(QLatin1Char(' ')));
            uint battery = 0;
            // Blank sizes are skipped and the first other one is converted: '77 %' loses the sign
            // and the blank and becomes 77. The value stays 0 if there is none.
            for (const QVariant &size : column(check, QLatin1String(kFormerBattery).arg(id))) {
                QString value = size.toString().trimmed();
                if (value.endsWith(QLatin1Char('%')))
                    value = value.chopped(1).trimmed();
                if (!value.isEmpty()) {
                    battery = value.toUInt();
                    break;
                }
            }
            QCOMPARE(column(check, QStringLiteral("SELECT BatteryDuration FROM ") + itadUnit).value(0).toUInt(), battery);

            // Devices and pictures hang on the ITAD database's own key for the unit, not on the
            // main database's ID.
            const QString itadId = column(check, QStringLiteral("SELECT UnitID FROM ") + itadUnit).value(0).toString();
            // Sorted by the ITAD row ID, so both the content of the devices and the order in which
            // they were written must match.
            QCOMPARE(rowsOf(QStringLiteral("SELECT Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, "
                                           "Info3, Didx, Refurbished, Erased, Tested, Type FROM `%1`.UnitsDevices WHERE "
                                           "UnitID = %2 ORDER BY ID")
                                .arg(itadDatabaseName(), itadId)),
                     rowsOf(QLatin1String(kFormerDevices).arg(id)));
            QCOMPARE(rowsOf(QStringLiteral("SELECT HwID, ObservCode, P1Data, P2Data, P3Data FROM `%1`.DefectPictures "
                                           "WHERE UnitID = %2 ORDER BY ID")
                                .arg(itadDatabaseName(), itadId)),
                     rowsOf(QLatin1String(kFormerPictures).arg(id)));
        }
    }

    // A lot without units is not an error: it is committed with its lot row and two process lines,
    // and the bar ends at 0 of 0.
    void emptyLot()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        const Outcome outcome = upload(kEmptyLot, answerer);
        QCOMPARE(outcome.boxes, QStringList{QStringLiteral("Upload complete.")});
        QCOMPARE(outcome.maximum, 0);
        QCOMPARE(outcome.value, 0);
        QVERIFY(outcome.closed);
        QCOMPARE(itadCount("Lots"), 1);
        QCOMPARE(itadCount("LotProcessesLines"), 2);
        QCOMPARE(itadCount("Units"), 0);
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the moc output must be included after it. The
// macro creates the application object that the widgets need.
QTEST_MAIN(tst_ZlbToITAD)
#include "tst_zlbtoitad.moc"
