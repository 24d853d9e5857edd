// The demo's main road as ./run sets it up: the demo database (schema and
// db/demo.sql), the stand-in server as a process of its own on loopback and
// the program's window offscreen with the demo's settings. A user logs in,
// prints a lot's erasure certificate to PDF, exports a lot's units to a
// workbook and prints a unit label to the label queue, and the outputs are
// read back with outside readers.
#include "net/internetprobe.h"
#include "support/mainwindowfixture.h"
#include "support/modalanswerer.h"

#include "app/zlcreportruns.h"
#include "export/zlcexportdlg.h"
#include "demo/demodefaults.h"
#include "export/exportfixture.h"
#include "support/modalanswerer.h"
#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "net/cnsvclient.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "print/zlcprintdlg.h"
#include "report/engine/run/runsupport.h"
#include "support/testenv.h"
#include "widgets/grid/gridtableview.h"
#include "platform/zlcsettings.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

namespace {

constexpr uint kCertificateLot = 1004;
// What ./run writes into the demo's settings.
const char kDemoLabelFormat[] = "Unit label";

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QStringList column(const QString &sql, const QString &connection)
{
    QStringList values;
    QSqlQuery query(QSqlDatabase::database(connection));
    if (!query.exec(sql))
        qWarning() << sql << query.lastError().text();
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// The visible dialogs and boxes, by class name.
QStringList openDialogs()
{
    QStringList open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QDialog *>(widget))
            open << QLatin1String(widget->metaObject()->className());
    }
    return open;
}

} // namespace

class tst_DemoRoad : public QObject
{
    Q_OBJECT

private:
    QString m_sDatabase;
    QString m_sJobs;
    QProcess m_standin;
    std::unique_ptr<QMenuBar> m_menuBar;
    std::unique_ptr<ZlcMainWindow> m_window;
    std::unique_ptr<ModalAnswerer> m_boxes;

    void openWindowAs(const QString &sUser)
    {
        m_window.reset();
        m_menuBar = std::make_unique<QMenuBar>();
        m_window = std::make_unique<ZlcMainWindow>(m_menuBar.get());
        m_window->resize(1400, 900);
        m_window->show();
        ZlcGlobal::instance()->setServerAddress(QStringLiteral("127.0.0.1"));
        QVERIFY(login(*m_window, m_sDatabase, sUser));
        QLabel *status = statusLabel();
        QVERIFY(status);
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QLatin1String("Main Server ID: ")), 10000);
    }

    // The status text names the stand-in's server ID (the logged-in user follows it).
    bool showsDemoServer() const
    {
        static const QRegularExpression kDemoServer(QStringLiteral("^Main Server ID: %1(\\s|$)")
                                                        .arg(QRegularExpression::escape(QLatin1String(ZlcDemo::kServerId))));
        return kDemoServer.match(statusLabel()->text()).hasMatch();
    }

    // The status bar's own labels: the login view has one of that name too.
    QLabel *statusLabel(const char *pName = "lbl_Status") const
    {
        auto *strip = m_window->findChild<QFrame *>(QStringLiteral("frm_Status"));
        return strip ? strip->findChild<QLabel *>(QLatin1String(pName)) : nullptr;
    }

    ZlcClientView *lotsTab() const { return m_window->findChild<ZlcClientView *>(); }

    bool focusLot(uint nLotId)
    {
        GridTableView *lots = lotsTab()->lotsView()->lotsTableView();
        if (!QTest::qWaitFor([&]() { return TabFixture::rowOf(lots, nLotId) >= 0; }))
            return false;
        lots->setFocusedRow(TabFixture::rowOf(lots, nLotId));
        return true;
    }

    QString outputFile(const QString &sName) const
    {
        const QString file = TestEnv::outputPath(sName);
        QFile::remove(file);
        return file;
    }

    // What a user does with a lots-pane command: the lot focused, in the
    // command's dialog a format and a radio button chosen and a button
    // clicked, then a file of this test's output named in the save dialog.
    struct Choice {
        uint lot;
        QString format;
        const char *radio;
        const char *button;
        QString saveTitle;
        QString fileName;
    };

    // The written file, or empty when it did not come.
    template <typename Dialog>
    QString throughDialogs(const Choice &choice, void (ZlcLotsView::*command)())
    {
        if (!focusLot(choice.lot))
            return QString();
        const QString file = outputFile(choice.fileName);
        ModalAnswerer driver;
        driver.then<Dialog>([choice](Dialog *dialog) {
            auto *formats = dialog->template findChild<QComboBox *>(QStringLiteral("cmb_format"));
            formats->setCurrentIndex(formats->findText(choice.format));
            dialog->template findChild<QRadioButton *>(QLatin1String(choice.radio))->click();
            dialog->template findChild<QPushButton *>(QLatin1String(choice.button))->click();
        }, ModalAnswerer::Match::AnyWindow);
        driver.thenPickFile(choice.saveTitle, file);
        (lotsTab()->lotsView()->*command)();
        const bool written = QTest::qWaitFor([&]() { return driver.finished() && QFileInfo(file).size() > 0; });
        return written ? file : QString();
    }

    void verifyNoErrorShown()
    {
        QVERIFY2(m_boxes->boxes.isEmpty(), qPrintable(m_boxes->boxes.value(0).title + QLatin1String(": ")
                                                      + m_boxes->boxes.value(0).text));
        QVERIFY2(openDialogs().isEmpty(), qPrintable(openDialogs().join(QLatin1String(", "))));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void adminMeetsTheDemoServer();
    void lotCertificateListsEveryErasedDrive();
    void lotUnitsExportToWorkbook();
    void unitLabelReachesTheLabelQueue();
    void everyDemoTemplatePrints_data();
    void everyDemoTemplatePrints();
    void designerParametersNameDemoRows();
    void kindTwoUserHasNoBinLink();
};

void tst_DemoRoad::initTestCase()
{
    TESTDB_REQUIRE();
    registerPagrexItems();
    registerProgramDataSources();
    m_sDatabase = createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")});
    QVERIFY(!m_sDatabase.isEmpty());

    // The stand-in as ./run starts it, on a port of this run's own.
    const quint16 port = freePort();
    m_standin.setProcessChannelMode(QProcess::MergedChannels);
    m_standin.start(QStringLiteral(NSVSTANDIN), {QStringLiteral("--port"), QString::number(port)});
    QVERIFY(m_standin.waitForStarted());
    QByteArray output;
    QTRY_VERIFY((output += m_standin.readAll()).contains("listening") || m_standin.state() != QProcess::Running);
    QCOMPARE(m_standin.state(), QProcess::Running);
    CNSVClient::setServerPortOverride(port);

    // The demo's settings, and the choices a user makes in the options.
    restoreLotsTab();
    ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey), QStringLiteral("127.0.0.1:1"));
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), QLatin1String(kDemoLabelFormat));
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), QStringLiteral("stalwen-label"));
    closeLinkDialogs() = false;

    m_sJobs = TestEnv::cupsJobsFolder();

    m_boxes = std::make_unique<ModalAnswerer>();
    m_boxes->closeEveryBox();
    openWindowAs(QStringLiteral("admin"));
}

void tst_DemoRoad::cleanupTestCase()
{
    m_window.reset();
    m_menuBar.reset();
    m_boxes.reset();
    CNSVClient::setServerPortOverride(0);
    if (m_standin.state() == QProcess::Running) {
        m_standin.terminate();
        m_standin.waitForFinished();
    }
}

// The link to the stand-in comes up, nothing reports an error, and the bin
// link shows for an administrator.
void tst_DemoRoad::adminMeetsTheDemoServer()
{
    QTRY_VERIFY2(showsDemoServer(), qPrintable(statusLabel()->text()));
    QCOMPARE(ZlcGlobal::instance()->cipherKey(), QByteArray(ZlcDemo::kCipherKey));
    QVERIFY(lotsTab());
    QTRY_VERIFY(statusLabel("lbl_RecycleBin")->isVisible());
    verifyNoErrorShown();
}

// Printed to PDF through the print dialog: one line for each storage drive
// of the lot's units that was erased, removed, degaussed, destroyed or wiped
// by an outside tool, its record deciphered with the stand-in's key; drives
// whose erasure failed are not listed.
void tst_DemoRoad::lotCertificateListsEveryErasedDrive()
{
    const QString drives = QStringLiteral(
                               "SELECT d.Serial FROM Units_Devices d JOIN Units u ON u.UnitID = d.UnitID "
                               "WHERE u.LotID = %1 AND d.Category = 'STORAGE' AND d.Refurbished = 0 AND d.Erased %2")
                               .arg(kCertificateLot);
    const QStringList erased = column(drives.arg(QStringLiteral("IN (3,4,5,6,8)")), TestDb::sharedConnection());
    const QStringList failed = column(drives.arg(QStringLiteral("= 2")), TestDb::sharedConnection());
    QVERIFY(erased.size() > 1);

    const QString file = throughDialogs<ZlcPrintDlg>({kCertificateLot, QStringLiteral("Erasure certificate"), "rbt_pdf",
                                                      "btn_print", QStringLiteral("Save Pdf file as"),
                                                      QStringLiteral("certificate-1004.pdf")},
                                                     &ZlcLotsView::OnPrtLot);
    QVERIFY(!file.isEmpty());
    verifyNoErrorShown();

    const QStringList lines = RunSupport::pdfText(file).split(QLatin1Char('\n'));
    QVERIFY2(lines.join(QLatin1Char('\n')).contains(QLatin1String("Certificate of data erasure")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    for (const QString &serial : erased) {
        const QStringList rows = lines.filter(serial);
        QVERIFY2(rows.size() == 1, qPrintable(serial + QLatin1String(" on ") + QString::number(rows.size())
                                              + QLatin1String(" lines")));
        // The record's result and the operator's full name from Users.
        QVERIFY2(rows.first().contains(QRegularExpression(QStringLiteral("\\b(Erased|Degaussed|Destroyed|Removed)\\b"))),
                 qPrintable(rows.first()));
        QVERIFY2(rows.first().contains(QRegularExpression(QStringLiteral("Laura Ortega|Diego Marin"))),
                 qPrintable(rows.first()));
    }
    for (const QString &serial : failed)
        QVERIFY2(lines.filter(serial).isEmpty(), qPrintable(serial));
}

// The lot's units through the export dialog and the save dialog, read back
// by openpyxl: a header row, then one row per audited unit.
void tst_DemoRoad::lotUnitsExportToWorkbook()
{
    constexpr uint kLot = 1001;
    const QString file = throughDialogs<ZlcExportDlg>({kLot, QStringLiteral("Lot units"), "rbt_FrmtBin", "btn_export",
                                                       QStringLiteral("Save to Excel Workbook"),
                                                       QStringLiteral("lot-1001.xlsx")},
                                                      &ZlcLotsView::OnExpLot);
    QVERIFY(!file.isEmpty());
    // The run's own word that it is done, and nothing else.
    QTRY_VERIFY(!m_boxes->boxes.isEmpty());
    QCOMPARE(m_boxes->boxes.first().text, QStringLiteral("Export completed successfully"));
    m_boxes->boxes.removeFirst();
    verifyNoErrorShown();

    const QJsonObject book = ExportFixture::readWorkbook(file);
    QVERIFY2(!book.contains(QLatin1String("error")), qPrintable(book.value(QLatin1String("error")).toString()));
    const QJsonObject cells = book.value(QLatin1String("cells")).toObject();
    QCOMPARE(cells.value(QLatin1String("A1")).toArray().at(0).toString(), QStringLiteral("Unit ID"));
    QCOMPARE(cells.value(QLatin1String("E1")).toArray().at(0).toString(), QStringLiteral("Serial number"));
    const QStringList serials = column(
        QStringLiteral("SELECT SerialNumber FROM Units WHERE LotID = %1 AND Audited <> '2001-01-01 00:00:00'").arg(kLot),
        TestDb::sharedConnection());
    QVERIFY(!serials.isEmpty());
    QStringList exported;
    for (int row = 2; row <= book.value(QLatin1String("maxRow")).toInt(); ++row)
        exported << cells.value(QStringLiteral("E%1").arg(row)).toArray().at(0).toString();
    std::sort(exported.begin(), exported.end());
    QStringList expected = serials;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(exported, expected);
}

// The units pane's label command with the demo's label format: one job on
// the label queue, a page that names the unit.
void tst_DemoRoad::unitLabelReachesTheLabelQueue()
{
    if (m_sJobs.isEmpty())
        QSKIP("no test CUPS server (run the test through ctest)");
    QVERIFY(focusLot(kCertificateLot));
    ZlcUnitsView *units = lotsTab()->unitsView();
    GridTableView *grid = units->unitsTableView();
    QTRY_VERIFY(grid->rowCount() > 0);
    const uint unit = grid->modelIndex(0, 0).data(Qt::EditRole).toUInt();
    QTRY_VERIFY(unit > 0);
    const QString serial = column(QStringLiteral("SELECT SerialNumber FROM Units WHERE UnitID = %1").arg(unit),
                                  TestDb::sharedConnection())
                               .value(0);
    grid->clearSelection();
    grid->selectRow(0, GridSelectMode::Add);
    QTRY_COMPARE(units->selectedUnitIds(), QStringList{QString::number(unit)});

    const int before = RunSupport::jobFiles(m_sJobs, QStringLiteral("stalwen-label")).size();
    units->OnPrtLabel();
    const QString job = RunSupport::waitForJob(m_sJobs, QStringLiteral("stalwen-label"), before);
    QVERIFY(!job.isEmpty());
    verifyNoErrorShown();
    const QString text = RunSupport::pdfText(job);
    QVERIFY2(text.contains(QStringLiteral("Unit %1").arg(unit)), qPrintable(text));
    QVERIFY2(serial.isEmpty() || text.contains(serial), qPrintable(text));
}

// Each report template of the demo runs to a PDF for the view it is offered
// in, with the parameter that view passes, and shows its data.
void tst_DemoRoad::everyDemoTemplatePrints_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<kUsageType>("usage");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("sql"); // a value the output must show
    QTest::newRow("lot report") << "Lot report" << kUsageType::Lots << "1003"
                                << "SELECT SerialNumber FROM Units WHERE LotID = 1003 ORDER BY UnitID LIMIT 1";
    QTest::newRow("unit report") << "Unit report" << kUsageType::Units << "1005"
                                 << "SELECT Serial FROM Units_Devices WHERE UnitID = 1005 AND Serial <> '' LIMIT 1";
    QTest::newRow("unit label") << "Unit label" << kUsageType::Units << "1005"
                                << "SELECT SerialNumber FROM Units WHERE UnitID = 1005";
    QTest::newRow("new unit labels") << "New unit labels" << kUsageType::NewUnits << "1005,1006"
                                     << "SELECT SerialNumber FROM Units WHERE UnitID = 1006";
}

void tst_DemoRoad::everyDemoTemplatePrints()
{
    QFETCH(QString, format);
    QFETCH(kUsageType, usage);
    QFETCH(QString, params);
    QFETCH(QString, sql);
    const QString shown = column(sql, TestDb::sharedConnection()).value(0);
    QVERIFY(!shown.isEmpty());
    const QString file = outputFile(QStringLiteral("%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                      .replace(QLatin1Char(' '), QLatin1Char('-'))));
    m_window->reportRuns()->OnPrintPdf(format, usage, params, file, true, false);
    verifyNoErrorShown();
    const QString text = RunSupport::pdfText(file);
    QVERIFY2(text.contains(shown), qPrintable(shown + QLatin1String(" not in:\n") + text));
    // The lot report's header also carries the shop's logo and a rich-text legend.
    if (format == QLatin1String("Lot report"))
        QVERIFY2(text.contains(QLatin1String("Grades: A as new")), qPrintable(text));
}

// An ordinary user (kind 2) logs in to the same demo: no bin link.
void tst_DemoRoad::kindTwoUserHasNoBinLink()
{
    openWindowAs(QStringLiteral("user"));
    QTRY_VERIFY(lotsTab() && lotsTab()->isVisible());
    QTRY_VERIFY2(showsDemoServer(), qPrintable(statusLabel()->text()));
    QVERIFY(!statusLabel("lbl_RecycleBin")->isVisible());
    verifyNoErrorShown();
}

// The report designer's test parameters ./run writes into the demo's
// settings name a lot, units and a package the demo holds, so that the
// templates preview with data.
void tst_DemoRoad::designerParametersNameDemoRows()
{
    const QSettings written(TestEnv::sourcePath(QStringLiteral("demo/designer.conf")), QSettings::IniFormat);
    const struct {
        const char *key;
        const char *sql;
    } rows[] = {{"parameters/LotID", "SELECT COUNT(*) FROM Lots WHERE LotID = %1"},
                {"parameters/UnitID", "SELECT COUNT(*) FROM Units WHERE UnitID = %1"},
                {"parameters/PackageID", "SELECT COUNT(*) FROM Units_Packaging WHERE ID = %1"}};
    for (const auto &row : rows) {
        const QString id = written.value(QLatin1String(row.key)).toString();
        QVERIFY2(id.toUInt() > 0, row.key);
        QCOMPARE(column(QString::fromLatin1(row.sql).arg(id.toUInt()), TestDb::sharedConnection()), QStringList{QStringLiteral("1")});
    }
    const QStringList list = written.value(QStringLiteral("parameters/UnitIDList")).toString().split(QLatin1Char(','));
    QVERIFY(list.size() > 1);
    for (const QString &unit : list) {
        QVERIFY2(unit.trimmed().toUInt() > 0, qPrintable(unit));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID = %1").arg(unit.trimmed().toUInt()),
                        TestDb::sharedConnection()),
                 QStringList{QStringLiteral("1")});
    }
    // The unit label shows that unit's serial number.
    const QString unit = written.value(QStringLiteral("parameters/UnitID")).toString();
    const QString serial = column(QStringLiteral("SELECT SerialNumber FROM Units WHERE UnitID = %1").arg(unit.toUInt()),
                                  TestDb::sharedConnection()).value(0);
    QVERIFY(!serial.isEmpty());
    const QString file = outputFile(QStringLiteral("designer-unit-label.pdf"));
    m_window->reportRuns()->OnPrintPdf(QLatin1String(kDemoLabelFormat), kUsageType::Units, unit, file, true, false);
    QVERIFY2(RunSupport::pdfText(file).contains(serial), qPrintable(serial));
}

QTEST_MAIN(tst_DemoRoad)
#include "tst_demoroad.moc"
