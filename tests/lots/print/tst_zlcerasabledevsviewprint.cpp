// The erasable devices tab's printing through the real print dialog, file
// dialogs and message boxes offscreen: one report for the lot or one per
// unit, what is emitted for the main window, the files moved aside and the
// folder remembered.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "core/zlcglobal.h"
#include "lots/zlcerasabledevsview.h"
#include "report/program/zlbreporttemplate.h"
#include "print/zlcprintdlg.h"
#include "widgets/grid/grid.h"

#include "support/modalanswerer.h"
#include "pdffiles.h"
#include "lots/erasablefixture.h"
#include "lots/lotsfixture.h"
#include "platform/zlcsettings.h"

using PdfFiles::documentsFolder;
using PdfFiles::readFile;
using PdfFiles::writeFile;

namespace {

// The two template names are stored in initTestCase, picked by choose() and expected back as the
// first argument of the tab's signals, so all three places rely on the same text.
const QString kLotFormat = QStringLiteral("Erasure report");
const QString kUnitFormat = QStringLiteral("Unit report");

enum class Output { Printer, Pdf, Preview };

// Queues the answer to the next print dialog and returns at once; it has to be called before
// printing starts. The lambda copies its arguments because it runs later, when the dialog is open
// and choose() has long returned. The folder matters only for Output::Pdf.
void choose(ModalAnswerer &driver, bool bPerUnit, Output output, const QString &sFolder = QString())
{
    driver.then<ZlcPrintDlg>([=](ZlcPrintDlg *pDialog) {
        // Per-unit mode is switched on before the format is looked up, so the search for
        // kUnitFormat runs on the list as it stands in that mode.
        if (bPerUnit)
            pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_print_per_unit"))->setChecked(true);
        auto *pFormats = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
        pFormats->setCurrentIndex(pFormats->findText(bPerUnit ? kUnitFormat : kLotFormat));
        if (output == Output::Pdf) {
            // click() emits clicked() as a user's press does, which setChecked() would not.
            pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_pdf"))->click();
            pDialog->findChild<QLineEdit *>(QStringLiteral("lne_dest_folder"))->setText(sFolder);
        } else {
            // A preview selects the printer too; only the button pressed at the end differs. Pdf
            // and Printer share btn_print.
            auto *pPrinters = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_printers"));
            pPrinters->setCurrentIndex(pPrinters->findText(QStringLiteral("stalwen-label")));
        }
        const char *pButton = output == Output::Preview ? "btn_Preview" : "btn_print";
        pDialog->findChild<QPushButton *>(QLatin1String(pButton))->click();
    }, ModalAnswerer::Match::AnyWindow);
}

// The window is the tab's parent and deletes it, so pTab is valid only as long as the Tab object
// lives. Signal spies on it belong after it in the same scope.
struct Tab {
    QWidget window;
    ZlcErasableDevsView *pTab;

    explicit Tab(quint32 nLotId)
    {
        window.resize(1300, 600);
        pTab = new ZlcErasableDevsView(&window, nLotId, QString());
        window.show();
        // Only a warning, because a QVERIFY in a constructor would return from the constructor and
        // let the calling test carry on.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the tab was not exposed");
    }
};

// Collects one argument from every recorded emission, in order of emission, as text. For the
// per-unit signals position 2 is the unit number.
QStringList argsAt(const QSignalSpy &spy, int position)
{
    QStringList values;
    for (const QList<QVariant> &args : spy)
        values << args.at(position).toString();
    return values;
}

} // namespace

class tst_ZlcErasableDevsViewPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void perUnitPdf();
    void perUnitPrinterAndPreview();
    void lotPrinterAndPreview_data();
    void lotPrinterAndPreview();
    void lotPdf_data();
    void lotPdf();
    void blankLot();

private:
    ErasableFixture::Session m_session;
    // Holds the home folder and all PDF folders of these tests, and is deleted with its contents
    // when the test object goes.
    QTemporaryDir m_dir;
};

void tst_ZlcErasableDevsViewPrint::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    // QSignalSpy can only record an argument whose type is known to the meta-type system.
    qRegisterMetaType<kUsageType>();
    QVERIFY(m_dir.isValid());
    // HOME is redirected before documentsFolder() is first asked, so paths built from the home
    // folder fall inside the temporary directory.
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    QVERIFY(QDir().mkpath(documentsFolder()));
    QVERIFY(m_session.open());
    QString sError;
    const QString sConnection = TestDb::sharedConnection();
    // An empty report is enough: the tests look at the signals the tab emits, and nothing here is
    // connected to them that would render a page.
    QVERIFY2(storeReportTemplate(sConnection, kLotFormat, 3, 0, QStringLiteral("<Pagrex/>"), &sError),
             qPrintable(sError));
    QVERIFY2(storeReportTemplate(sConnection, kUnitFormat, 1, 0, QStringLiteral("<Pagrex/>"), &sError),
             qPrintable(sError));
}

// QtTest calls this before every data row too, so a destination folder saved by one run is not
// offered in the next.
void tst_ZlcErasableDevsViewPrint::init()
{
    m_session.startTest();
    ZlcSettings::remove(QStringLiteral("PrintToPDfDestFolder"));
}

void tst_ZlcErasableDevsViewPrint::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcErasableDevsViewPrint::perUnitPdf()
{
    const QString folder = m_dir.filePath(QStringLiteral("units"));
    QVERIFY(QDir().mkpath(folder));
    // Occupies the path that unit 1207 will be given, so the tab has to move a file aside.
    writeFile(folder + QStringLiteral("/1207.pdf"), "old");
    Tab tab(17);
    QSignalSpy pdf(tab.pTab, &ZlcErasableDevsView::OnPrintPdf);
    QSignalSpy print(tab.pTab, &ZlcErasableDevsView::OnPrint);
    ModalAnswerer driver;
    choose(driver, true, Output::Pdf, folder);
    // Two answerers share the work: driver fills in the print dialog, boxes confirms the closing
    // message.
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(tab.pTab->findChild<QPushButton *>(QStringLiteral("btn_PrtDevs")), Qt::LeftButton);
    QTRY_VERIFY(driver.finished());
    QTRY_COMPARE(boxes.texts(), QStringList{"Process completed."});

    // Every unit of the lot, the one without storage too.
    QStringList units = argsAt(pdf, 2);
    // The order of emission is not part of the check, so the numbers are sorted first.
    std::sort(units.begin(), units.end());
    QCOMPARE(units, (QStringList{"1207", "1208", "1209"}));
    for (const QList<QVariant> &args : qAsConst(pdf)) {
        QCOMPARE(args.at(0).toString(), kUnitFormat);
        QCOMPARE(args.at(1).value<kUsageType>(), kUsageType::Units);
        // Each unit gets its own file in the chosen folder, for example units/1208.pdf for unit
        // 1208.
        QCOMPARE(args.at(3).toString(), QStringLiteral("%1/%2.pdf").arg(folder, args.at(2).toString()));
    }
    QCOMPARE(print.count(), 0);
    // The old content now sits under the name with _1 added. 1207.pdf itself is absent because the
    // tab only emits the request, and no receiver in this test writes the new file.
    QCOMPARE(readFile(folder + QStringLiteral("/1207_1.pdf")), QByteArray("old"));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/1207.pdf")));
}

void tst_ZlcErasableDevsViewPrint::perUnitPrinterAndPreview()
{
    Tab tab(17);
    QSignalSpy print(tab.pTab, &ZlcErasableDevsView::OnPrint);
    QSignalSpy preview(tab.pTab, &ZlcErasableDevsView::OnPreview);
    {
        ModalAnswerer driver;
        choose(driver, true, Output::Printer);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        tab.pTab->OnPrtDevice();
        QTRY_VERIFY(driver.finished());
        QCOMPARE(boxes.texts(), QStringList{"Process completed."});
    }
    QStringList units = argsAt(print, 2);
    std::sort(units.begin(), units.end());
    QCOMPARE(units, (QStringList{"1207", "1208", "1209"}));
    QCOMPARE(argsAt(print, 3), (QStringList{"stalwen-label", "stalwen-label", "stalwen-label"}));
    {
        ModalAnswerer driver;
        choose(driver, true, Output::Preview);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        tab.pTab->OnPrtDevice();
        QTRY_VERIFY(driver.finished());
        // Unlike printing, a preview ends without the "Process completed." message.
        QCOMPARE(boxes.texts(), QStringList());
    }
    // Only the first unit is previewed.
    QCOMPARE(preview.count(), 1);
    QCOMPARE(preview.first().at(1).value<kUsageType>(), kUsageType::Units);
    // Compared with the first unit printed and not with a fixed number, as the order of the units
    // is left open here.
    QCOMPARE(preview.first().at(2).toString(), print.first().at(2).toString());
}

void tst_ZlcErasableDevsViewPrint::lotPrinterAndPreview_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("printer") << false;
    QTest::newRow("preview") << true;
}

void tst_ZlcErasableDevsViewPrint::lotPrinterAndPreview()
{
    QFETCH(bool, preview);
    Tab tab(17);
    QSignalSpy print(tab.pTab, &ZlcErasableDevsView::OnPrint);
    QSignalSpy shown(tab.pTab, &ZlcErasableDevsView::OnPreview);
    ModalAnswerer driver;
    choose(driver, false, preview ? Output::Preview : Output::Printer);
    tab.pTab->OnPrtDevice();
    QTRY_VERIFY(driver.finished());
    const QVariant usage = QVariant::fromValue(kUsageType::ErasableDevices);
    if (preview) {
        QCOMPARE(print.count(), 0);
        QCOMPARE(shown.count(), 1);
        // A lot report puts the lot number where per-unit printing puts the unit number, and is
        // marked ErasableDevices instead of Units. The whole argument list is compared, so a
        // change to either flag at the end fails as well.
        QCOMPARE(shown.first(), (QList<QVariant>{kLotFormat, usage, QStringLiteral("17"), true, false}));
    } else {
        QCOMPARE(shown.count(), 0);
        QCOMPARE(print.count(), 1);
        QCOMPARE(print.first(), (QList<QVariant>{kLotFormat, usage, QStringLiteral("17"),
                                                 QStringLiteral("stalwen-label"), true, false}));
    }
}

void tst_ZlcErasableDevsViewPrint::lotPdf_data()
{
    QTest::addColumn<QString>("lastFolder");
    QTest::newRow("last folder") << QStringLiteral("last");
    QTest::newRow("no last folder") << QString();
}

void tst_ZlcErasableDevsViewPrint::lotPdf()
{
    QFETCH(QString, lastFolder);
    const QString last = lastFolder.isEmpty() ? QString() : m_dir.filePath(lastFolder);
    if (!last.isEmpty()) {
        QVERIFY(QDir().mkpath(last));
        // Stored before the tab is built, so the value is in place whenever the tab reads it.
        ZlcSettings::setValue(QStringLiteral("LastIndvPdfFolder"), last);
    }
    const QString chosenFolder = m_dir.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosenFolder));
    const QString chosen = chosenFolder + QStringLiteral("/lot17.pdf");
    Tab tab(17);
    QSignalSpy pdf(tab.pTab, &ZlcErasableDevsView::OnPrintPdf);
    ModalAnswerer driver;
    // The folder typed into the print dialog has no effect on a lot report, which asks for a file
    // name instead. The same driver answers both dialogs in turn: first the print dialog, then the
    // one titled "Save Pdf file as".
    choose(driver, false, Output::Pdf, m_dir.filePath(QStringLiteral("ignored")));
    driver.thenPickFile(QStringLiteral("Save Pdf file as"), chosen);
    tab.pTab->OnPrtDevice();
    QTRY_VERIFY(driver.finished());
    // The proposed name is the lot number in the remembered folder, last/17.pdf, or in the
    // documents folder if none is remembered.
    QCOMPARE(driver.proposals, QStringList{(last.isEmpty() ? documentsFolder() : last) + QStringLiteral("/17.pdf")});
    QTRY_COMPARE(pdf.count(), 1);
    QCOMPARE(pdf.first(), (QList<QVariant>{kLotFormat, QVariant::fromValue(kUsageType::ErasableDevices),
                                           QStringLiteral("17"), chosen, true, false}));
    // The folder of the file actually picked replaces the remembered one: after last/17.pdf was
    // proposed and chosen/lot17.pdf taken, "chosen" is stored.
    QCOMPARE(ZlcSettings::value(QStringLiteral("LastIndvPdfFolder")).toString(), chosenFolder);
}

// The print shortcut reaches the tab even while its button is off: a lot
// report for lot 0, and nothing per unit.
void tst_ZlcErasableDevsViewPrint::blankLot()
{
    Tab tab(0);
    QVERIFY(!tab.pTab->findChild<QPushButton *>(QStringLiteral("btn_PrtDevs"))->isEnabled());
    QSignalSpy print(tab.pTab, &ZlcErasableDevsView::OnPrint);
    QSignalSpy pdf(tab.pTab, &ZlcErasableDevsView::OnPrintPdf);
    {
        ModalAnswerer driver;
        choose(driver, false, Output::Printer);
        // Called directly, since a click on the disabled button would do nothing.
        tab.pTab->OnPrtDevice();
        QTRY_VERIFY(driver.finished());
    }
    QCOMPARE(print.count(), 1);
    QCOMPARE(print.first().at(2).toString(), QStringLiteral("0"));
    {
        ModalAnswerer driver;
        choose(driver, true, Output::Pdf, m_dir.filePath(QStringLiteral("blank")));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        tab.pTab->OnPrtDevice();
        QTRY_VERIFY(driver.finished());
        // Gives a late message box time to appear, so that the empty list below means something.
        QTest::qWait(100);
        QCOMPARE(boxes.texts(), QStringList());
    }
    // Still the one lot report from the first block: the spy covers both blocks, and the per-unit
    // run added nothing.
    QCOMPARE(print.count(), 1);
    QCOMPARE(pdf.count(), 0);
}

QTEST_MAIN(tst_ZlcErasableDevsViewPrint)
#include "tst_zlcerasabledevsviewprint.moc"
