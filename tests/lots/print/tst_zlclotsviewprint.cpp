// The lots pane's print, export and data-exchange buttons through the real
// print dialog, file dialogs and message boxes offscreen: what the pane
// emits for the main window, the files it moves aside and the settings it
// keeps.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "lots/uniquepdffilename.h"
#include "lots/zlcclientview.h"
#include "lots/zlcdataexchangedlg.h"
#include "export/zlcexportdlg.h"
#include "lots/zlclotsview.h"
#include "report/program/zlbreporttemplate.h"
#include "print/zlcprintdlg.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

#include "support/modalanswerer.h"
#include "pdffiles.h"
#include "lots/lotsfixture.h"
#include "lots/tabfixture.h"
#include "platform/zlcsettings.h"

using PdfFiles::documentsFolder;
using PdfFiles::readFile;
using PdfFiles::writeFile;

namespace {

// Exercises the lots pane through real widgets against a test database and checks the signals,
// message boxes, files and settings that follow. Most tests build a Tab, focus a lot, attach
// signal spies and queue the dialog answers before they trigger the print, export or exchange
// action, because the dialogs open while that action runs. No report is rendered here: the spies
// stand at the point where a report would be handed on. The database session and the temporary
// folder are shared by the tests, while the remembered settings are cleared before each run.
const QString kLotFormat = QStringLiteral("Lot report");
const QString kUnitFormat = QStringLiteral("Unit report");

enum class Output { Printer, Pdf, Preview };

// The defaults describe a whole-lot report of the 1st audit sent to the printer. The folder is
// used only for PDF output, and the printer only for the other two.
struct Choice {
    bool perUnit = false;
    Output output = Output::Printer;
    QString folder;             // PDF folder typed into the dialog
    QString printer;            // printer chosen
    bool secondAudit = false;   // the 2nd-audit choice instead of the 1st
};

// Fills and confirms the print dialog as a user would.
void choose(ModalAnswerer &driver, const Choice &choice)
{
    // The choice is captured by value because the step runs later, when the dialog is up; by then
    // a temporary such as the result of perUnit() may be gone.
    driver.then<ZlcPrintDlg>([choice](ZlcPrintDlg *pDialog) {
        if (choice.perUnit)
            pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_print_per_unit"))->setChecked(true);
        auto *pFormats = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
        // findText() gives -1 for a format the dialog does not offer, which leaves the combo box
        // without a current entry.
        pFormats->setCurrentIndex(pFormats->findText(choice.perUnit ? kUnitFormat : kLotFormat));
        if (choice.secondAudit)
            pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_2ndAudit"))->setChecked(true);
        if (choice.output == Output::Pdf) {
            // click() emits clicked() as well as toggled(), as a user's press would; setChecked()
            // alone emits only toggled().
            pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_pdf"))->click();
            pDialog->findChild<QLineEdit *>(QStringLiteral("lne_dest_folder"))->setText(choice.folder);
        } else if (!choice.printer.isEmpty()) {
            // Reached for a preview too, so a printer may be picked there even though the preview
            // signal carries none.
            auto *pPrinters = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_printers"));
            pPrinters->setCurrentIndex(pPrinters->findText(choice.printer));
        }
        // PDF and printer output are confirmed with the same button; only a preview has its own.
        const char *pButton = choice.output == Output::Preview ? "btn_Preview" : "btn_print";
        pDialog->findChild<QPushButton *>(QLatin1String(pButton))->click();
    }, ModalAnswerer::Match::AnyWindow);
}

// A run of the unit report for each unit of the lot; PDF runs go to the folder.
Choice perUnit(Output output, const QString &sFolder = QString())
{
    Choice choice;
    choice.perUnit = true;
    choice.output = output;
    choice.folder = sFolder;
    return choice;
}

// The members are initialised in the order they are declared: the window must exist before the tab
// is put into it, the pane is taken from the tab and the table view from the pane. Reordering them
// would read pointers that are not set yet.
struct Tab {
    QWidget window;
    ZlcClientView *pTab;
    ZlcLotsView *pLots;
    GridTableView *pView;

    Tab()
        : pTab(TabFixture::showTab<ZlcClientView>(window, QSize(1200, 700), QStringLiteral("Open:1;Closed:1;Pending:1")))
        , pLots(pTab->lotsView())
        , pView(pLots->lotsTableView())
    {
        // The list loads and focuses its first lot a little after the tab
        // shows; a focus set before that would be taken back.
        QTest::qWait(300);
        // Focused lot id 0 means that nothing is focused yet. Running out of the 20 seconds only
        // logs a warning, and the test goes on.
        if (!QTest::qWaitFor([this] { return pLots->focusedLotId() != 0; }, 20000))
            qWarning("the lots list never focused a lot");
    }
    // Reads the ids in the view's row order, so an index into the result is also a row number,
    // which focusLot() relies on.
    QList<uint> lotIds() const
    {
        QList<uint> ids;
        for (int row = 0; row < pView->rowCount(); ++row)
            ids << pView->modelIndex(row, 0).data(Qt::EditRole).toUInt();
        return ids;
    }
    void focusLot(uint nLotId) const
    {
        // The lot must be in the list, otherwise indexOf() yields -1 as the row.
        pView->setFocusedRow(lotIds().indexOf(nLotId));
        // Keeps the event loop running, so that work started by the focus change can be done
        // before the test goes on.
        QTest::qWait(200);
    }
    // The name must be that of a button inside the pane; findChild() returns null otherwise, and
    // the callers click the result without looking at it.
    QPushButton *button(const char *pName) const { return pLots->findChild<QPushButton *>(QLatin1String(pName)); }
};

} // namespace

// Qt Test runs the private slots in the order of declaration, and a slot ending in _data supplies
// the rows for the test of the same name. init() runs again before every row.
class tst_ZlcLotsViewPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void uniqueName_data();
    void uniqueName();
    void perUnitPdfMovesOlderFilesAside();
    void perUnitPdfFolderWithBackslashes();
    void perUnitNothingToDo_data();
    void perUnitNothingToDo();
    void perUnitPrinterAndPreview();
    void wholeLotPrinterAndPreview_data();
    void wholeLotPrinterAndPreview();
    void wholeLotPdf_data();
    void wholeLotPdf();
    void exportOffersPluginFormats();
    void dataExchangeReloadsTheList();

private:
    // Opened once for the whole run, so a test that changes the database has to undo the change
    // for those after it.
    LotsFixture::Session m_session;
    QString m_sDatabase;
    // Holds the home folder and the PDF folders. It lives as long as the test object, so folders
    // made for one row are still there for the next, and mkpath() accepts that.
    QTemporaryDir m_dir;
};

void tst_ZlcLotsViewPrint::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    // QSignalSpy stores arguments as QVariant, so the enum types must be registered before the
    // spies can record them and value<kUsageType>() can read them back.
    qRegisterMetaType<kUsageType>();
    qRegisterMetaType<kExpFileType>();
    QVERIFY(m_dir.isValid());
    // A home of our own, so that the documents folder the panes propose exists.
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    // Has to follow the change of HOME, so that the folder is made under the temporary home.
    QVERIFY(QDir().mkpath(documentsFolder()));
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    m_session.login("manager");
    // The value '0' lets the user choose every format; the print dialog must offer both templates
    // stored below.
    QVERIFY(TestDb::rootExec(QStringLiteral("UPDATE Users SET Formats = '0' WHERE UserName = 'manager'"), m_sDatabase));
    QString sError;
    // An empty report is enough, since the tests look only at the signals and never run the
    // template. The number after the name is 0 for the lot report and 1 for the unit report.
    QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), kLotFormat, 0, 0, QStringLiteral("<Pagrex/>"), &sError),
             qPrintable(sError));
    QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), kUnitFormat, 1, 0, QStringLiteral("<Pagrex/>"), &sError),
             qPrintable(sError));
}

void tst_ZlcLotsViewPrint::init()
{
    // Without this the folder remembered by one row would become the proposal of the next, and the
    // "no last folder" row of wholeLotPdf() would find one.
    for (const char *pKey : {"LastIndvPdfFolder", "PrintToPDfDestFolder", "LotsExpanded"})
        ZlcSettings::remove(QLatin1String(pKey));
}

void tst_ZlcLotsViewPrint::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcLotsViewPrint::uniqueName_data()
{
    // "present" lists the files put into the folder and "after" the sorted content expected once
    // the name 5.pdf has been freed.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("free") << QStringList() << QStringList();
    QTest::newRow("plain name taken") << QStringList{"5.pdf"} << QStringList{"5_1.pdf"};
    // 5_1.pdf stays where it is, so 5.pdf has to become 5_2.pdf.
    QTest::newRow("first number taken") << QStringList{"5.pdf", "5_1.pdf"} << QStringList{"5_1.pdf", "5_2.pdf"};
    // The lowest free number counts, not the highest plus one: 5.pdf becomes 5_1.pdf although
    // 5_2.pdf exists.
    QTest::newRow("gap is used") << QStringList{"5.pdf", "5_2.pdf"} << QStringList{"5_1.pdf", "5_2.pdf"};
}

void tst_ZlcLotsViewPrint::uniqueName()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    // Each file contains its own name, so a file can still be recognised after it was renamed.
    for (const QString &name : present)
        writeFile(dir.filePath(name), name.toUtf8());
    // Success is also expected in the "free" row, where there is nothing to move.
    QVERIFY(uniquePdfFileName(dir.filePath(QStringLiteral("5.pdf"))));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), after);
    // The plain file's content is what moved to the first free number.
    if (!present.isEmpty()) {
        // Picks the name that 5.pdf should have now. If 5_1.pdf was there before, that is entry 1,
        // 5_2.pdf; in the other two rows it is entry 0, 5_1.pdf.
        const QString moved = after.at(present.contains(QStringLiteral("5_1.pdf")) ? 1 : 0);
        QCOMPARE(readFile(dir.filePath(moved)), QByteArray("5.pdf"));
    }
}

void tst_ZlcLotsViewPrint::perUnitPdfMovesOlderFilesAside()
{
    const QString folder = m_dir.filePath(QStringLiteral("units"));
    QVERIFY(QDir().mkpath(folder));
    // With both 11.pdf and 11_1.pdf taken, the older report of unit 11 can only go to 11_2.pdf.
    writeFile(folder + QStringLiteral("/11.pdf"), "old");
    writeFile(folder + QStringLiteral("/11_1.pdf"), "older");

    Tab tab;
    tab.focusLot(1001);
    QSignalSpy pdf(tab.pLots, &ZlcLotsView::OnPrintPdf);
    QSignalSpy print(tab.pLots, &ZlcLotsView::OnPrint);
    ModalAnswerer driver;
    Choice choice = perUnit(Output::Pdf, folder);
    // The 2nd audit is not the default, so the flags checked below show that the choice made in
    // the dialog reaches the signal.
    choice.secondAudit = true;
    choose(driver, choice);
    // A separate answerer for message boxes: the driver handles the expected dialog, while this
    // one presses OK on whatever box appears and keeps its text.
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(tab.button("btn_PrtLots"), Qt::LeftButton);
    QTRY_VERIFY(driver.finished());
    QTest::qWait(50);

    // Lot 1001 has the units 11, 12 and 13, and each gets a signal of its own.
    QCOMPARE(pdf.count(), 3);
    QStringList units;
    for (const QList<QVariant> &args : qAsConst(pdf)) {
        QCOMPARE(args.at(0).toString(), kUnitFormat);
        QCOMPARE(args.at(1).value<kUsageType>(), kUsageType::Units);
        // The path is built from the chosen folder and the unit id, for example units/11.pdf. The
        // two-argument arg() fills both markers in one pass, so a percent sign in the folder
        // cannot be taken for a marker.
        QCOMPARE(args.at(3).toString(), QStringLiteral("%1/%2.pdf").arg(folder, args.at(2).toString()));
        // Arguments 4 and 5 are the flags for the 1st and the 2nd audit.
        QCOMPARE(args.at(4).toBool(), false);
        QCOMPARE(args.at(5).toBool(), true);
        units << args.at(2).toString();
    }
    QCOMPARE(units, (QStringList{"11", "12", "13"}));
    QCOMPARE(print.count(), 0);
    // The file that held the plain name moved to the first free number, and the one already
    // numbered was left alone.
    QCOMPARE(readFile(folder + QStringLiteral("/11_2.pdf")), QByteArray("old"));
    QCOMPARE(readFile(folder + QStringLiteral("/11_1.pdf")), QByteArray("older"));
    // The name is free again and stays so, because only a spy listens to OnPrintPdf here and no
    // new PDF is written.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/11.pdf")));
    // One message closes the whole run, not one for each unit.
    QCOMPARE(boxes.texts(), QStringList{"Process completed."});
}

void tst_ZlcLotsViewPrint::perUnitPdfFolderWithBackslashes()
{
    const QString folder = m_dir.filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(folder));
    Tab tab;
    tab.focusLot(1001);
    QSignalSpy pdf(tab.pLots, &ZlcLotsView::OnPrintPdf);
    ModalAnswerer driver;
    // The folder is typed with backslashes, and the path in the signal must come out with forward
    // slashes: \a\b typed after the temporary folder gives /a/b/11.pdf.
    choose(driver, perUnit(Output::Pdf, m_dir.path() + QStringLiteral("\\a\\b")));
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    tab.pLots->OnPrtLot();
    QTRY_VERIFY(driver.finished());
    QCOMPARE(pdf.count(), 3);
    QCOMPARE(pdf.first().at(3).toString(), folder + QStringLiteral("/11.pdf"));
}

void tst_ZlcLotsViewPrint::perUnitNothingToDo_data()
{
    QTest::addColumn<uint>("lot");
    QTest::addColumn<bool>("cancelFolder");
    QTest::newRow("lot without units") << 1003u << false;
    QTest::newRow("folder question cancelled") << 1001u << true;
}

// Neither case writes, emits or says anything.
void tst_ZlcLotsViewPrint::perUnitNothingToDo()
{
    QFETCH(uint, lot);
    QFETCH(bool, cancelFolder);
    Tab tab;
    tab.focusLot(lot);
    QSignalSpy pdf(tab.pLots, &ZlcLotsView::OnPrintPdf);
    QSignalSpy print(tab.pLots, &ZlcLotsView::OnPrint);
    QSignalSpy preview(tab.pLots, &ZlcLotsView::OnPreview);
    ModalAnswerer driver;
    choose(driver, perUnit(Output::Pdf)); // an empty folder: the pane asks for one
    // Only the cancelling row expects the folder question; an empty file name stands for pressing
    // Cancel. Lot 1003 has no units, so nothing is queued for it.
    if (cancelFolder)
        driver.thenPickFile(QStringLiteral("PDF destination folder"), QString());
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    tab.pLots->OnPrtLot();
    QTRY_VERIFY(driver.finished());
    // Leaves time for a late signal or box, which would otherwise slip past the checks for zero.
    QTest::qWait(100);
    QCOMPARE(pdf.count() + print.count() + preview.count(), 0);
    QCOMPARE(boxes.texts(), QStringList());
    // init() removed the remembered folders, so the question has to start at the documents folder.
    if (cancelFolder)
        QCOMPARE(driver.proposals, QStringList{documentsFolder()});
}

void tst_ZlcLotsViewPrint::perUnitPrinterAndPreview()
{
    Tab tab;
    tab.focusLot(1001);
    QSignalSpy print(tab.pLots, &ZlcLotsView::OnPrint);
    QSignalSpy preview(tab.pLots, &ZlcLotsView::OnPreview);
    {
        // The block limits the life of both answerers, so that they are gone before the preview
        // run below installs its own.
        ModalAnswerer driver;
        Choice choice = perUnit(Output::Printer);
        choice.printer = QStringLiteral("stalwen-label");
        choose(driver, choice);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        tab.pLots->OnPrtLot();
        QTRY_VERIFY(driver.finished());
        QCOMPARE(boxes.texts(), QStringList{"Process completed."});
    }
    QCOMPARE(print.count(), 3);
    for (int i = 0; i < 3; ++i) {
        const QList<QVariant> args = print.at(i);
        QCOMPARE(args.at(1).value<kUsageType>(), kUsageType::Units);
        QCOMPARE(args.at(2).toString(), QStringList({"11", "12", "13"}).at(i));
        QCOMPARE(args.at(3).toString(), QStringLiteral("stalwen-label"));
    }
    {
        ModalAnswerer driver;
        choose(driver, perUnit(Output::Preview));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        tab.pLots->OnPrtLot();
        QTRY_VERIFY(driver.finished());
        QTest::qWait(50);
        // Unlike the printer run, a preview ends without the "Process completed." message.
        QCOMPARE(boxes.texts(), QStringList());
    }
    // A per-unit preview shows only the first unit of the lot, 11, although three would be
    // printed.
    QCOMPARE(preview.count(), 1);
    QCOMPARE(preview.first().at(2).toString(), QStringLiteral("11"));
    QCOMPARE(preview.first().at(1).value<kUsageType>(), kUsageType::Units);
}

void tst_ZlcLotsViewPrint::wholeLotPrinterAndPreview_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("secondAudit");
    QTest::newRow("printer, 1st audit") << false << false;
    QTest::newRow("printer, 2nd audit") << false << true;
    QTest::newRow("preview") << true << false;
}

void tst_ZlcLotsViewPrint::wholeLotPrinterAndPreview()
{
    QFETCH(bool, preview);
    QFETCH(bool, secondAudit);
    Tab tab;
    tab.focusLot(1004);
    QSignalSpy print(tab.pLots, &ZlcLotsView::OnPrint);
    QSignalSpy shown(tab.pLots, &ZlcLotsView::OnPreview);
    // The tab relays what its pane asks.
    QSignalSpy relayedPrint(tab.pTab, &ZlcClientView::OnPrint);
    QSignalSpy relayedPreview(tab.pTab, &ZlcClientView::OnPreview);
    ModalAnswerer driver;
    Choice choice;
    choice.output = preview ? Output::Preview : Output::Printer;
    choice.printer = QStringLiteral("stalwen-label");
    choice.secondAudit = secondAudit;
    choose(driver, choice);
    QTest::mouseClick(tab.button("btn_PrtLots"), Qt::LeftButton);
    QTRY_VERIFY(driver.finished());
    QTest::qWait(50);
    // The relay is compared by number of signals; the arguments are checked on the pane's own
    // signals.
    QCOMPARE(relayedPrint.count(), print.count());
    QCOMPARE(relayedPreview.count(), shown.count());
    if (preview) {
        QCOMPARE(print.count(), 0);
        QCOMPARE(shown.count(), 1);
        // A preview carries the format, the usage, the lot id and the two audit flags, but no
        // printer, although one was chosen in the dialog.
        QCOMPARE(shown.first(), (QList<QVariant>{kLotFormat, QVariant::fromValue(kUsageType::Lots),
                                                 QStringLiteral("1004"), true, false}));
    } else {
        QCOMPARE(shown.count(), 0);
        QCOMPARE(print.count(), 1);
        // Here the printer comes before the audit flags, of which exactly one is set: the
        // 2nd-audit row expects false, true.
        QCOMPARE(print.first(), (QList<QVariant>{kLotFormat, QVariant::fromValue(kUsageType::Lots),
                                                 QStringLiteral("1004"), QStringLiteral("stalwen-label"),
                                                 !secondAudit, secondAudit}));
    }
}

void tst_ZlcLotsViewPrint::wholeLotPdf_data()
{
    QTest::addColumn<QString>("lastFolder");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("last folder, file chosen") << QStringLiteral("last") << false;
    QTest::newRow("last folder, cancelled") << QStringLiteral("last") << true;
    QTest::newRow("no last folder") << QString() << false;
}

void tst_ZlcLotsViewPrint::wholeLotPdf()
{
    QFETCH(QString, lastFolder);
    QFETCH(bool, cancel);
    // The row holds only a folder name; an empty one means that no folder has been remembered.
    const QString last = lastFolder.isEmpty() ? QString() : m_dir.filePath(lastFolder);
    if (!last.isEmpty()) {
        QVERIFY(QDir().mkpath(last));
        ZlcSettings::setValue(QStringLiteral("LastIndvPdfFolder"), last);
    }
    const QString chosenFolder = m_dir.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosenFolder));
    const QString chosen = chosenFolder + QStringLiteral("/lot.pdf");

    Tab tab;
    tab.focusLot(1004);
    QSignalSpy pdf(tab.pLots, &ZlcLotsView::OnPrintPdf);
    ModalAnswerer driver;
    Choice choice;
    choice.output = Output::Pdf;
    // A folder typed for a whole-lot PDF must have no effect. It is never created, and the
    // proposal checked below comes from the remembered or the documents folder.
    choice.folder = m_dir.filePath(QStringLiteral("ignored"));
    choose(driver, choice);
    driver.thenPickFile(QStringLiteral("Save Pdf file as"), cancel ? QString() : chosen);
    tab.pLots->OnPrtLot();
    QTRY_VERIFY(driver.finished());
    QTest::qWait(50);

    const QString folder = last.isEmpty() ? documentsFolder() : last;
    // The file dialog opens with the lot id as the file name, for example last/1004.pdf.
    QCOMPARE(driver.proposals, QStringList{folder + QStringLiteral("/1004.pdf")});
    const QString remembered = ZlcSettings::value(QStringLiteral("LastIndvPdfFolder"), QString()).toString();
    if (cancel) {
        QCOMPARE(pdf.count(), 0);
        // Cancelling must leave the remembered folder as it was.
        QCOMPARE(remembered, last);
    } else {
        QCOMPARE(pdf.count(), 1);
        QCOMPARE(pdf.first(), (QList<QVariant>{kLotFormat, QVariant::fromValue(kUsageType::Lots),
                                               QStringLiteral("1004"), chosen, true, false}));
        // The folder of the chosen file is remembered, not the one proposed, so the next proposal
        // starts there.
        QCOMPARE(remembered, chosenFolder);
    }
}

void tst_ZlcLotsViewPrint::exportOffersPluginFormats()
{
    Tab tab;
    tab.focusLot(1004);
    const QStringList descriptions{"Stock list", "Twin export"};
    tab.pLots->setExportPluginDescs(descriptions);
    // Spying on the tab instead of the pane covers the relay as well.
    QSignalSpy exported(tab.pTab, &ZlcClientView::OnExport);
    QStringList offered;
    ModalAnswerer driver;
    // Capturing by reference is fine here, because the dialog is finished before "offered" goes
    // out of scope.
    driver.then<ZlcExportDlg>([&offered](ZlcExportDlg *pDialog) {
        offered = pDialog->pluginFormats();
        pDialog->accept();
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(tab.button("btn_ExpLots"), Qt::LeftButton);
    QTRY_VERIFY(driver.finished());
    QCOMPARE(offered, descriptions);
    QCOMPARE(exported.count(), 1);
    const QList<QVariant> args = exported.first();
    QCOMPARE(args.at(1).value<kUsageType>(), kUsageType::Lots);
    QCOMPARE(args.at(2).toString(), QStringLiteral("1004"));

    // A rejected dialog asks for nothing.
    ModalAnswerer rejecting;
    rejecting.then<ZlcExportDlg>([](ZlcExportDlg *pDialog) { pDialog->reject(); }, ModalAnswerer::Match::AnyWindow);
    tab.pLots->OnExpLot();
    QTRY_VERIFY(rejecting.finished());
    // Still the one signal of the accepted dialog above.
    QCOMPARE(exported.count(), 1);
}

void tst_ZlcLotsViewPrint::dataExchangeReloadsTheList()
{
    Tab tab;
    tab.focusLot(1004);
    // Makes sure that the lot is not listed yet, so that its appearance later can only come from
    // the reload.
    QVERIFY(!tab.lotIds().contains(1077));
    // Written straight to the database behind the pane's back; the list cannot know of the lot
    // until it reads the table again.
    QVERIFY(TestDb::rootExec(QStringLiteral("INSERT INTO Lots (LotID, Owner, Status, Created, Uploaded) VALUES "
                                            "(1077, 'ALPHA', 0, NOW(), '2001-01-01 00:00:00')"),
                             m_sDatabase));
    // The dialog opens for the focused lot; closing it reloads the list.
    quint32 nDialogLot = 0;
    ModalAnswerer driver;
    driver.then<ZlcDataExchangeDlg>([&nDialogLot](ZlcDataExchangeDlg *pDialog) {
        nDialogLot = pDialog->lotId();
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_close"))->click();
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(tab.button("btn_ExpBSdx"), Qt::LeftButton);
    QTRY_VERIFY(driver.finished());
    QCOMPARE(nDialogLot, 1004u);
    // Polls, since the reloaded rows may arrive only after the dialog has closed.
    QTRY_VERIFY(tab.lotIds().contains(1077));
    // Puts the shared database back as it was.
    QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Lots WHERE LotID = 1077"), m_sDatabase));
}

QTEST_MAIN(tst_ZlcLotsViewPrint)
#include "tst_zlclotsviewprint.moc"
