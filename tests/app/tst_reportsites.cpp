// Every report template of the demo, run from every place the program runs
// one, the way a user gets there: the lots pane's and the units pane's print
// dialogs (PDF file, printer, preview), the label command (Ctrl+L), the
// labels of the add-unit dialog and the preview of the designer's report
// library. What comes out is compared with the outputs kept in
// tests/app/data/reportsites: PDF files and printer jobs as pdftotext
// reads them, previews by their page sizes and the bytes of each page's
// recorded paint commands. With STALWEN_RECORD_OUTPUTS=1 in the environment
// the cases write those files instead of comparing.

#include "support/mainwindowfixture.h"
#include "support/modalanswerer.h"

#include "demo/demodefaults.h"
#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/run/runsupport.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "report/program/zlbreporttemplate.h"
#include "support/testenv.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxmainwindow.h"
#include "platform/zlcsettings.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

namespace {

// The lot whose reports, units and labels the pane and label cases print; it is also the LotID
// test parameter of the designer. The recorded files hold what its reports print, so another
// number here calls for recording them again.
constexpr uint kLot = 1004;
// An announced lot no other case reads: the add-unit dialog adds to it.
constexpr uint kNewUnitsLot = 1011;
// The print dialog sends to the first queue and the label command to the second. Each case finds
// its own jobs by counting the files of one queue before and after, so the two stay apart.
const char kQueue[] = "stalwen-test";
const char kLabelQueue[] = "stalwen-label";

// The order is shared: outputNames() is indexed with these values, addOutputRows() counts them
// from 0 to 2, and the cases turn the number of the row back into an Output.
enum class Output { Pdf, Printer, Preview };
// The places that run a template found by its name.
enum class NamedSite { LotsPane, UnitsPane, LabelCommand, AddUnits };

// Gives the first column of each row as text, read over the shared test connection. A failing
// statement is only warned about and gives an empty list, so callers that take a value out of it
// check the size first.
QStringList column(const QString &sql)
{
    QStringList values;
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    if (!query.exec(sql))
        qWarning() << sql << query.lastError().text();
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Page sizes and the bytes of every page the preview recorded.
QString previewFingerprint(const PagrexPreviewOutput *output)
{
    // A preview window without an output becomes a line of text, so the case ends in a readable
    // difference from the recorded pages and not in a crash.
    if (!output)
        return QStringLiteral("no output\n");
    QString text = QStringLiteral("pages %1\n").arg(output->pageCount());
    // pageSize() counts pages from 1, while the list from pages() starts at 0, hence the page - 1
    // below.
    for (int page = 1; page <= output->pageCount(); ++page) {
        const QSizeF size = output->pageSize(page);
        // One line per page: number, size with two fixed decimals, hash of the paint commands. A
        // page of 80 by 40 mm starts "1 80.00x40.00 ", which lastTemplateOfAName() looks for. The
        // hash tells that a page changed, but not where.
        text += QStringLiteral("%1 %2x%3 %4\n")
                    .arg(page)
                    .arg(size.width(), 0, 'f', 2)
                    .arg(size.height(), 0, 'f', 2)
                    .arg(QString::fromLatin1(
                        QCryptographicHash::hash(output->pages().at(page - 1), QCryptographicHash::Sha1).toHex()));
    }
    return text;
}

// Waits until the file has stopped growing.
bool settled(const QString &file)
{
    // Starts at a size no file can have, so the first look can't count as a repeat.
    qint64 last = -1;
    // Up to 200 looks 50 ms apart, about ten seconds in all. Two looks in a row must give the same
    // size above zero; a missing or still empty file has size 0 and never counts as settled.
    for (int i = 0; i < 200; ++i) {
        // A new QFileInfo for each look, because one object keeps the size it read first.
        const qint64 size = QFileInfo(file).size();
        if (size > 0 && size == last)
            return true;
        last = size;
        QTest::qWait(50);
    }
    return false;
}

// Text of a saved PDF or of a printer job. A file that never settles gives "no file", which then
// fails as a difference in the comparison.
QString pdfOutput(const QString &file)
{
    if (!settled(file))
        return QStringLiteral("no file\n");
    return RunSupport::pdfText(file);
}

// A one-row template that prints its word on a page of its own size; a
// marked one also reads a report view's name, which makes the print dialog
// offer the audit choice.
QString wordTemplate(const QString &word, int width, int height, bool marked)
{
    // The marked template selects one more column beside Word. The field prints Word alone, so
    // marked and unmarked pages look the same.
    const QString marker = marked ? QStringLiteral(", 'Units_Reports' AS Marker") : QString();
    // Each arg() call fills the lowest number still open, not the next one in the text. The calls
    // must therefore keep the order word, width, height, marker, although the word stands after
    // the page size in the XML.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"word\" type=\"report\">"
               "<options><orientation>portrait</orientation><pagesize width=\"%2\" height=\"%3\">CUSTOM</pagesize>"
               "<topmargin>2</topmargin><bottommargin>2</bottommargin><leftmargin>2</leftmargin>"
               "<rightmargin>2</rightmargin></options>"
               "<datasources><datasource id=\"ds\" type=\"sql\" connection=\"internal\">"
               "SELECT '%1' AS Word%4</datasource></datasources>"
               "<details><detail datasource=\"ds\" height=\"10\"><items>"
               "<field id=\"f\" posX=\"0\" posY=\"0\" width=\"50\" height=\"8\" resource=\"tpl\" "
               "fontName=\"Liberation Sans\" fontSize=\"10\" type=\"txt\" ftype=\"tpl\">$D{ds.Word}</field>"
               "</items></detail></details></Pagrex>")
        .arg(word)
        .arg(width)
        .arg(height)
        .arg(marker);
}

// Stores a template under Type 1, the type that reportLibrary_data() lists, with both encoded
// parts written as hex text. The cases pass kind 0 for the lots pane, 1 for the units pane and the
// label command, and 5 for the add-unit dialog. True means that exactly one row was added.
bool insertTemplate(const QString &name, quint32 showInKind, const QString &xml)
{
    QSqlQuery insert(QSqlDatabase::database(TestDb::sharedConnection()));
    insert.prepare(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data) VALUES (:Name, 1, :Params, :Data)"));
    insert.bindValue(QStringLiteral(":Name"), name);
    insert.bindValue(QStringLiteral(":Params"), QString::fromLatin1(encodeReportParams(showInKind, 0).toHex()));
    insert.bindValue(QStringLiteral(":Data"), QString::fromLatin1(encodeReportDefinition(xml).toHex()));
    if (!insert.exec())
        qWarning() << insert.lastError().text();
    return insert.numRowsAffected() == 1;
}

// Two templates that one name reaches, stored in this order: "Earlier" on
// a 60 x 30 mm page, then "Later" on 80 x 40 mm. The name key ignores
// letter case, so first and last may differ in case only.
bool storePair(const QString &first, const QString &last, quint32 showInKind, bool lastMarked)
{
    // Exactly one of the two carries the marker: with lastMarked true it is "Later", otherwise
    // "Earlier". If the first insert fails the second is not tried, so the order of storing holds
    // whenever this returns true.
    return insertTemplate(first, showInKind, wordTemplate(QStringLiteral("Earlier"), 60, 30, !lastMarked))
           && insertTemplate(last, showInKind, wordTemplate(QStringLiteral("Later"), 80, 40, lastMarked));
}

// Name of the recorded file: "lots", "Erasure certificate" and "pdf" give
// "lots-erasure-certificate-pdf.txt". Without an output the last part drops out, as in
// "labels-unit-label.txt".
QString caseName(const QString &site, const QString &format, const QString &output = QString())
{
    QString name = site + QLatin1Char('-') + format;
    if (!output.isEmpty())
        name += QLatin1Char('-') + output;
    return name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".txt");
}

} // namespace

// The cases share one database, one logged-in window and one box watcher, all made in
// initTestCase(). Units and templates that a case adds stay there for the cases after it. A
// typical case focuses a lot or units, queues its answers to the coming dialogs, clicks, turns the
// result into text and compares that with the recorded file.
class tst_ReportSites : public QObject
{
    Q_OBJECT

private:
    QString m_sDatabase;
    // Folder in which the test print server keeps its job files; when it is empty the whole test
    // is skipped.
    QString m_sJobs;
    // The program's frame: it owns the window and, in its title bar, the menu bar.
    std::unique_ptr<ZlxMainWindow> m_frame;
    // This and the menu bar are borrowed from m_frame and must be cleared when the frame goes.
    ZlcMainWindow *m_window = nullptr;
    QMenuBar *m_menuBar = nullptr;
    // Closes message boxes as they appear and remembers them, so that an unexpected box fails a
    // case through verifyNoBoxShown() and doesn't block the run.
    std::unique_ptr<ModalAnswerer> m_boxes;

    // Looked up anew on each call and null as long as the window has no such view; initTestCase()
    // waits for it before the cases rely on it.
    ZlcClientView *lotsTab() const { return m_window->findChild<ZlcClientView *>(); }

    // Makes the lot the focused one and waits until the pane reports it. False means that the row
    // did not appear or the focus did not arrive in time.
    bool focusLot(uint nLotId)
    {
        GridTableView *lots = lotsTab()->lotsView()->lotsTableView();
        if (!QTest::qWaitFor([&]() { return TabFixture::rowOf(lots, nLotId) >= 0; }))
            return false;
        // The list may still be filled again after its first rows show;
        // the lot is focused once the pane says so.
        return QTest::qWaitFor([&]() {
            // Runs on each poll. The row number is asked for again because a refill can move the
            // row or take it away for a moment; once the pane reports the lot, its focus is left
            // alone.
            if (lotsTab()->focusedLotId() != nLotId && TabFixture::rowOf(lots, nLotId) >= 0)
                lots->setFocusedRow(TabFixture::rowOf(lots, nLotId));
            return lotsTab()->focusedLotId() == nLotId;
        });
    }

    // The units pane showing the lot's units, the given ones selected and
    // the first of them focused.
    bool focusUnits(uint nLotId, const QList<uint> &units)
    {
        // The list of units must not be empty, as its first entry gets the focus. The lot comes
        // first, because the units grid shows the units of the focused lot.
        if (!focusLot(nLotId))
            return false;
        GridTableView *grid = lotsTab()->unitsView()->unitsTableView();
        // Waits for each unit before touching the selection, so that every row number used below
        // belongs to a row that has been seen.
        for (uint unit : units) {
            if (!QTest::qWaitFor([&]() { return TabFixture::rowOf(grid, unit) >= 0; }))
                return false;
        }
        // Drops what an earlier case left selected; otherwise the label command would print more
        // labels than the case counts.
        grid->clearSelection();
        grid->setFocusedRow(TabFixture::rowOf(grid, units.first()));
        // Add keeps the rows already selected, so the selection grows to the whole list.
        for (uint unit : units)
            grid->selectRow(TabFixture::rowOf(grid, unit), GridSelectMode::Add);
        return true;
    }

    QPushButton *button(QWidget *pane, const char *name) const
    {
        return pane->findChild<QPushButton *>(QLatin1String(name));
    }

    // Path for a new output. A file left from an earlier run is removed first, since settled()
    // would accept it at once and the old text would be compared.
    QString outputFile(const QString &name) const
    {
        const QString file = TestEnv::outputPath(name);
        QFile::remove(file);
        return file;
    }

    // The print dialog of a pane: the format chosen, then its output.
    QString throughPrintDialog(QWidget *pane, const char *printButton, const QString &format, Output output)
    {
        // "Lot report" becomes "Lot-report.pdf". The path is prepared for all three outputs, but
        // only the PDF output uses it.
        const QString file = outputFile(QStringLiteral("%1.pdf").arg(format).replace(QLatin1Char(' '), QLatin1Char('-')));
        // Counted before the dialog opens, so that waitForJob() can tell the new job from those of
        // earlier rows.
        const int jobsBefore = RunSupport::jobFiles(m_sJobs, QLatin1String(kQueue)).size();
        // Declared before the driver, whose handler writes to it by reference, so it outlives the
        // driver on every way out of this method.
        QString preview;
        ModalAnswerer driver;
        // The answers are queued in the order in which the windows appear, and before the click
        // further down that opens the first one.
        driver.thenWindow("ZlcPrintDlg", [format, output](QWidget *dialog) {
            auto *formats = dialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
            // findText() matches the exact letters and takes the first hit: "Lots Cert" is not
            // mixed up with "Lots cert", and of two equal names the upper entry is chosen.
            formats->setCurrentIndex(formats->findText(format));
            if (output == Output::Preview) {
                // The preview button ends this step; the radio buttons and the printer list matter
                // only for the other two outputs.
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn_Preview")), Qt::LeftButton);
                return;
            }
            if (output == Output::Pdf) {
                dialog->findChild<QRadioButton *>(QStringLiteral("rbt_pdf"))->click();
            } else {
                dialog->findChild<QRadioButton *>(QStringLiteral("rbt_printer"))->click();
                auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("cmb_printers"));
                printers->setCurrentIndex(printers->findText(QLatin1String(kQueue)));
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn_print")), Qt::LeftButton);
        }, ModalAnswerer::Match::AnyWindow);
        // Queued for PDF alone, as the preview step is for previews alone. An answer to a window
        // that never comes would keep the driver from finishing.
        if (output == Output::Pdf)
            driver.thenPickFile(QStringLiteral("Save Pdf file as"), file);
        if (output == Output::Preview)
            driver.thenWindow("PagrexPreviewWindow", [&preview](QWidget *window) {
                // The pages are read here, while the preview window and its output still exist;
                // after close() the pointer may no longer be good.
                preview = previewFingerprint(static_cast<PagrexPreviewWindow *>(window)->output());
                window->close();
            }, ModalAnswerer::Match::AnyWindow);
        QTest::mouseClick(button(pane, printButton), Qt::LeftButton);
        // Up to a minute for building the report. A dialog that never came is returned as text and
        // shows up as a difference from the recorded file.
        if (!QTest::qWaitFor([&]() { return driver.finished(); }, 60000))
            return QStringLiteral("dialogs not answered\n");
        switch (output) {
        case Output::Pdf:
            return pdfOutput(file);
        case Output::Printer: {
            // An empty name means that no new job arrived; otherwise the job file is read in the
            // same way as a saved PDF.
            const QString job = RunSupport::waitForJob(m_sJobs, QLatin1String(kQueue), jobsBefore);
            return job.isEmpty() ? QStringLiteral("no job\n") : pdfOutput(job);
        }
        case Output::Preview:
            return preview;
        }
        // Not reached with the three outputs above; it gives the function a value on every path.
        return QString();
    }

    // "Add blank units" for two units from the proposed start with the labels
    // of format: what the preview of the new units' labels shows.
    QString addUnitsPreview(const QString &format, QString *start)
    {
        // The units go to a lot of their own, because two new units are really created and would
        // otherwise change what the reports of kLot print.
        if (!focusLot(kNewUnitsLot))
            return QStringLiteral("lot not shown\n");
        QString preview;
        ModalAnswerer driver;
        // Fills start as soon as the dialog proposes a number. If start is still empty afterwards,
        // the dialog never got that far.
        driver.thenWindow("ZlcAddUnitDlg", [format, start](QWidget *dialog) {
            auto *formats = dialog->findChild<QComboBox *>(QStringLiteral("cmb_Formats"));
            formats->setCurrentIndex(formats->findText(format));
            // The dialog proposes the first free UnitID of the demo's default range.
            auto *first = dialog->findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"));
            // Leaving the handler early means that OK is not clicked and no preview follows, so
            // the wait at the end reports the dialogs as not answered.
            if (!QTest::qWaitFor([first] { return !first->text().isEmpty(); }))
                return;
            *start = first->text();
            auto *count = dialog->findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"));
            count->setFocus();
            // Selects the number already in the field, so that the typed 2 replaces it; without
            // this a proposed 1 could turn into 12.
            count->selectAll();
            QTest::keyClicks(count, QStringLiteral("2"));
            // Tab leaves the field as a user would, so that the dialog takes in the count before
            // OK is looked at.
            QTest::keyClick(count, Qt::Key_Tab);
            QPushButton *ok = dialog->findChild<QPushButton *>(QStringLiteral("btn_Ok"));
            if (!QTest::qWaitFor([ok] { return ok->isEnabled(); }))
                return;
            QTest::mouseClick(ok, Qt::LeftButton);
        }, ModalAnswerer::Match::AnyWindow);
        driver.thenWindow("PagrexPreviewWindow", [&preview](QWidget *window) {
            preview = previewFingerprint(static_cast<PagrexPreviewWindow *>(window)->output());
            window->close();
        }, ModalAnswerer::Match::AnyWindow);
        QTest::mouseClick(button(lotsTab()->unitsView(), "btn_AddBlankUnits"), Qt::LeftButton);
        if (!QTest::qWaitFor([&]() { return driver.finished(); }, 60000))
            return QStringLiteral("dialogs not answered\n");
        return preview;
    }

    // Checks text against tests/app/data/reportsites, or writes it there. A failing check returns
    // only from this helper: the case is marked as failed, but its next lines still run. That is
    // why the cases call it last.
    void compareWithRecorded(const QString &name, const QString &actual)
    {
        const QString path = TestEnv::sourcePath(QStringLiteral("tests/app/data/reportsites/") + name);
        // In this mode nothing is compared and the case passes whatever the text says, even "no
        // job", so new files need a look before they are kept.
        if (qEnvironmentVariableIntValue("STALWEN_RECORD_OUTPUTS") == 1) {
            QFile out(path);
            QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
            out.write(actual.toUtf8());
            return;
        }
        QFile in(path);
        // A case without a recorded file fails here; a new template or row must be recorded first.
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
        const QString expected = QString::fromUtf8(in.readAll());
        // On a difference the new text is kept in the output folder, so that the two files can be
        // compared side by side.
        if (actual != expected) {
            QFile written(TestEnv::outputPath(name));
            if (written.open(QIODevice::WriteOnly | QIODevice::Truncate))
                written.write(actual.toUtf8());
        }
        QVERIFY2(actual == expected, qPrintable(name + QLatin1String(" differs; written to ") + TestEnv::outputPath(name)));
    }

    void verifyNoBoxShown()
    {
        // value(0) gives an empty entry for an empty list. first() would not do, because the
        // message may be built even when no box was shown.
        QVERIFY2(m_boxes->boxes.isEmpty(), qPrintable(m_boxes->boxes.value(0).title + QLatin1String(": ")
                                                      + m_boxes->boxes.value(0).text));
    }

    // In the order of Output; the names end up in row tags and in the names of the recorded files.
    static QStringList outputNames() { return {QStringLiteral("pdf"), QStringLiteral("printer"), QStringLiteral("preview")}; }

    // One row for each pair of format and output: the three formats of the lots pane give nine
    // rows, from "Erasure certificate pdf" to "Lot report preview".
    static void addOutputRows(const QStringList &formats)
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("output");
        for (const QString &format : formats) {
            for (int output = 0; output < 3; ++output)
                QTest::newRow(qPrintable(format + QLatin1Char(' ') + outputNames().at(output))) << format << output;
        }
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Qt Test runs the slots in the order declared here, and the order matters: the last two cases
    // store more templates, and reportLibrary() makes a row of each stored template. Placed after
    // them it would ask for recorded files that don't exist.
    void lotsPane_data();
    void lotsPane();
    void unitsPane_data();
    void unitsPane();
    void labelCommand_data();
    void labelCommand();
    void reportLibrary_data();
    void reportLibrary();
    void addUnitLabels();
    void lastTemplateOfAName_data();
    void lastTemplateOfAName();
    void auditCheckOfAName_data();
    void auditCheckOfAName();
};

void tst_ReportSites::initTestCase()
{
    TESTDB_REQUIRE();
    // A skip in initTestCase() skips all cases, not just this step.
    m_sJobs = TestEnv::cupsJobsFolder();
    if (m_sJobs.isEmpty())
        QSKIP("no test CUPS server (run the test through ctest)");
    // Report items and the program's data sources are registered before the window exists, and so
    // before a template can run.
    registerPagrexItems();
    registerProgramDataSources();
    m_sDatabase = createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")});
    QVERIFY(!m_sDatabase.isEmpty());

    restoreLotsTab();
    // A loopback address, which keeps the internet probe on this machine.
    ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey), QStringLiteral("127.0.0.1:1"));
    // Shared by the whole process, not held by the window; cleanupTestCase() sets it back to 0.
    CNSVClient::setServerPortOverride(1);
    // Sends the labels to their own queue, the one labelCommand() counts.
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), QLatin1String(kLabelQueue));
    ZlcSettings::setValue(QStringLiteral("parameters/CompanyName"), QStringLiteral("Kelvaro Demo Recycling"));
    ZlcSettings::setValue(QStringLiteral("parameters/CompanyLogo"), QString());
    // The designer's test parameters, as ./run writes them.
    ZlcSettings::setValue(QStringLiteral("parameters/LotID"), QString::number(kLot));
    // The unit and package numbers feed the library previews. A change here can change the
    // recorded pages of reportLibrary().
    ZlcSettings::setValue(QStringLiteral("parameters/UnitID"), QStringLiteral("1005"));
    ZlcSettings::setValue(QStringLiteral("parameters/UnitIDList"), QStringLiteral("1005, 1006, 1007"));
    ZlcSettings::setValue(QStringLiteral("parameters/PackageID"), QStringLiteral("1"));
    ZlcSettings::setValue(QStringLiteral("parameters/TransformID"), QStringLiteral("0"));
    ZlcSettings::setValue(QStringLiteral("parameters/ServerID"), QLatin1String(ZlcDemo::kServerId));
    ZlcSettings::setValue(QStringLiteral("parameters/CompanyName"), QStringLiteral("Kelvaro Demo Recycling"));
    ZlcSettings::setValue(QStringLiteral("parameters/CompanyLogo"), QString());

    // Made before the window, so that boxes shown while it is built or during login are closed as
    // well.
    m_boxes = std::make_unique<ModalAnswerer>();
    m_boxes->closeEveryBox();
    // The frame makes its menu bar first and hands it to this function, which builds the window
    // inside the frame.
    m_frame = std::make_unique<ZlxMainWindow>([](QMenuBar *pMenuBar, QWidget *pParent) -> QWidget * {
        return new ZlcMainWindow(pMenuBar, pParent);
    });
    m_window = qobject_cast<ZlcMainWindow *>(m_frame->content());
    m_menuBar = m_frame->findChild<QMenuBar *>();
    // Both were looked up by type and may be null; login and the cases use them without a further
    // check.
    QVERIFY(m_window && m_menuBar);
    m_frame->resize(1400, 900);
    m_frame->show();
    QVERIFY(login(*m_window, m_sDatabase, QStringLiteral("admin")));
    // What the demo's stand-in server would hand over.
    ZlcGlobal::instance()->setMainServerId(QLatin1String(ZlcDemo::kServerId));
    ZlcGlobal::instance()->setCipherKey(QByteArray(ZlcDemo::kCipherKey));
    // The lots view may not exist right after login, so the pointer is tested before it is used.
    QTRY_VERIFY(lotsTab() && lotsTab()->isVisible());
    // The first lot of the list takes the focus once the list is filled;
    // only then do the cases choose theirs.
    QTRY_VERIFY_WITH_TIMEOUT(lotsTab()->focusedLotId() != 0, 30000);
}

void tst_ReportSites::cleanupTestCase()
{
    // The frame goes first and takes the window and menu bar along, hence the cleared pointers.
    // The box watcher goes after it, so that a box shown while closing still gets an answer. After
    // a skip all of these are null, which is harmless here.
    m_frame.reset();
    m_window = nullptr;
    m_menuBar = nullptr;
    m_boxes.reset();
    CNSVClient::setServerPortOverride(0);
}

// Runs before each data row, so a box shown in one row is not counted against the next. Boxes from
// initTestCase() are dropped as well.
void tst_ReportSites::init()
{
    if (m_boxes)
        m_boxes->boxes.clear();
}

void tst_ReportSites::lotsPane_data()
{
    addOutputRows({QStringLiteral("Erasure certificate"), QStringLiteral("Test certificate"),
                   QStringLiteral("Lot report")});
}

// The lot's reports through the lots pane's print dialog.
void tst_ReportSites::lotsPane()
{
    QFETCH(QString, format);
    QFETCH(int, output);
    QVERIFY(focusLot(kLot));
    const QString text = throughPrintDialog(lotsTab()->lotsView(), "btn_PrtLots", format, Output(output));
    verifyNoBoxShown();
    compareWithRecorded(caseName(QStringLiteral("lots"), format, outputNames().at(output)), text);
}

void tst_ReportSites::unitsPane_data()
{
    addOutputRows({QStringLiteral("Unit report"), QStringLiteral("Unit label")});
}

// The focused unit's reports through the units pane's print dialog.
void tst_ReportSites::unitsPane()
{
    QFETCH(QString, format);
    QFETCH(int, output);
    // The lowest UnitID of the lot, so that each run prints the same unit and the recorded text
    // stays valid.
    const QStringList units = column(QStringLiteral("SELECT UnitID FROM Units WHERE LotID = %1 ORDER BY UnitID LIMIT 1").arg(kLot));
    QCOMPARE(units.size(), 1);
    QVERIFY(focusUnits(kLot, {units.first().toUInt()}));
    const QString text = throughPrintDialog(lotsTab()->unitsView(), "btn_PrtUnits", format, Output(output));
    verifyNoBoxShown();
    compareWithRecorded(caseName(QStringLiteral("units"), format, outputNames().at(output)), text);
}

void tst_ReportSites::labelCommand_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("unit label") << "Unit label";
    QTest::newRow("unit report") << "Unit report";
}

// Ctrl+L with two units selected: one label job per unit on the label queue.
void tst_ReportSites::labelCommand()
{
    QFETCH(QString, format);
    // The label command shows no dialog to choose in; it takes its template from this setting,
    // which must be in place before the key is sent.
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), format);
    const QStringList units = column(QStringLiteral("SELECT UnitID FROM Units WHERE LotID = %1 ORDER BY UnitID LIMIT 2").arg(kLot));
    QCOMPARE(units.size(), 2);
    QVERIFY(focusUnits(kLot, {units.at(0).toUInt(), units.at(1).toUInt()}));
    // Jobs of earlier rows stay in the folder, so the case counts from here.
    const int before = RunSupport::jobFiles(m_sJobs, QLatin1String(kLabelQueue)).size();
    // The key reaches the shortcut only in the active window.
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    QTest::keyClick(m_window, Qt::Key_L, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(RunSupport::jobFiles(m_sJobs, QLatin1String(kLabelQueue)).size(), before + 2, 30000);
    verifyNoBoxShown();
    // Skips the jobs that were there before. This relies on jobFiles() listing the newest jobs
    // last.
    const QStringList jobs = RunSupport::jobFiles(m_sJobs, QLatin1String(kLabelQueue)).mid(before);
    QString text;
    // jobFiles() gives bare names, so the folder is put in front. The separator keeps the border
    // between two labels visible in the recorded text.
    for (const QString &job : jobs)
        text += pdfOutput(QDir(m_sJobs).filePath(job)) + QStringLiteral("\n----\n");
    compareWithRecorded(caseName(QStringLiteral("labels"), format), text);
}

void tst_ReportSites::reportLibrary_data()
{
    // The rows come from the database. That works because Qt Test calls this just before its case,
    // when initTestCase() has already filled the database.
    QTest::addColumn<QString>("format");
    for (const QString &format : column(QStringLiteral("SELECT Name FROM Clients_Formats WHERE Type = 1 ORDER BY ID")))
        QTest::newRow(qPrintable(format)) << format;
}

// The designer's "Report database...": the template's row clicked, then
// Preview, with the designer's test parameters.
void tst_ReportSites::reportLibrary()
{
    QFETCH(QString, format);
    QVERIFY(clickEntry(action(*m_menuBar, "act_Report")));
    QWidget *designer = nullptr;
    // The designer is a window of its own, so it is searched for among the top-level widgets,
    // again on each try until it is visible.
    QTRY_VERIFY([&]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("PxdMainWindow"))
                designer = widget;
        }
        return designer != nullptr;
    }());
    QAction *open = nullptr;
    // Found by its visible text, ampersand included; a changed menu text makes the check below
    // fail.
    for (QAction *candidate : designer->findChildren<QAction *>()) {
        if (candidate->text() == QLatin1String("&Report database..."))
            open = candidate;
    }
    QVERIFY(open);

    QString preview;
    ModalAnswerer driver;
    driver.thenWindow("ZlbReportDbDlg", [&](QWidget *dialog) {
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tbl_Reports"));
        // The dialog can appear before its list is filled. If no rows come, nothing is clicked and
        // the wait for the driver fails the case.
        if (!QTest::qWaitFor([table] { return table->rowCount() > 0; }))
            return;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0) && table->item(row, 0)->text() == format) {
                // The click goes to the second column of the row whose first column holds the
                // name. The cell's rectangle is in viewport coordinates, which is why the viewport
                // gets the click and not the table.
                const QRect cell = table->visualItemRect(table->item(row, 1));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            }
        }
        // Preview leaves the dialog open, so Close follows at once; the preview window is then
        // handled by the next queued step.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn_Preview")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn_Close")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    driver.thenWindow("PagrexPreviewWindow", [&preview](QWidget *window) {
        preview = previewFingerprint(static_cast<PagrexPreviewWindow *>(window)->output());
        window->close();
    }, ModalAnswerer::Match::AnyWindow);
    QVERIFY(clickEntry(open));
    QTRY_VERIFY_WITH_TIMEOUT(driver.finished(), 60000);
    // Closed in each row, so that the search of the next row finds the designer it opened and not
    // this one.
    designer->close();
    verifyNoBoxShown();
    compareWithRecorded(caseName(QStringLiteral("library"), format), preview);
}

// "Add blank units" with the labels of the new units: created, then
// previewed with the template offered for new units.
void tst_ReportSites::addUnitLabels()
{
    QString start;
    const QString preview = addUnitsPreview(QStringLiteral("New unit labels"), &start);
    verifyNoBoxShown();
    // An empty start would turn into 0 in the query below and count every unit of the lot.
    QVERIFY(!start.isEmpty());
    // Checks the database as well as the picture: exactly two units of the lot lie at or above the
    // proposed start.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1 AND UnitID >= %2").arg(kNewUnitsLot).arg(start.toUInt())),
             QStringList{QStringLiteral("2")});
    compareWithRecorded(caseName(QStringLiteral("add-units"), QStringLiteral("New unit labels")), preview);
}

void tst_ReportSites::lastTemplateOfAName_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The prefix gives each place its own names, such as "Units Cert" and "Units cert". All pairs
    // stay in one database, and with a shared name the rows would reach each other's templates.
    const struct { const char *tag; NamedSite site; const char *prefix; } sites[] = {
        {"lots pane", NamedSite::LotsPane, "Lots"},
        {"units pane", NamedSite::UnitsPane, "Units"},
        {"label command", NamedSite::LabelCommand, "Label"},
        {"new units", NamedSite::AddUnits, "New"},
    };
    for (const auto &site : sites) {
        const QString prefix = QLatin1String(site.prefix);
        // Each place gets two rows: names that differ in letter case only, and names that are
        // fully equal.
        QTest::newRow(qPrintable(QLatin1String(site.tag) + QLatin1String(", Cert and cert")))
            << int(site.site) << prefix + QStringLiteral(" Cert") << prefix + QStringLiteral(" cert");
        QTest::newRow(qPrintable(QLatin1String(site.tag) + QLatin1String(", two of one name")))
            << int(site.site) << prefix + QStringLiteral(" Twin") << prefix + QStringLiteral(" Twin");
    }
}

// A name that reaches two templates runs the one stored last, wherever the
// run starts, asked for by the name of the first.
void tst_ReportSites::lastTemplateOfAName()
{
    QFETCH(int, site);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // Indexed by NamedSite, so the order must match the enum: lots pane 0, units pane 1, label
    // command 1, add-unit dialog 5.
    const quint32 kinds[] = {0, 1, 1, 5};
    QVERIFY(storePair(first, last, kinds[site], true));
    const QStringList units = column(QStringLiteral("SELECT UnitID FROM Units WHERE LotID = %1 ORDER BY UnitID LIMIT 1").arg(kLot));
    QCOMPARE(units.size(), 1);
    QString text;
    switch (NamedSite(site)) {
    case NamedSite::LotsPane:
        QVERIFY(focusLot(kLot));
        // The first name is asked for, yet the text must come from the template stored last; the
        // checks at the end decide that.
        text = throughPrintDialog(lotsTab()->lotsView(), "btn_PrtLots", first, Output::Pdf);
        break;
    case NamedSite::UnitsPane:
        QVERIFY(focusUnits(kLot, {units.first().toUInt()}));
        text = throughPrintDialog(lotsTab()->unitsView(), "btn_PrtUnits", first, Output::Pdf);
        break;
    case NamedSite::LabelCommand: {
        ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), first);
        QVERIFY(focusUnits(kLot, {units.first().toUInt()}));
        const int before = RunSupport::jobFiles(m_sJobs, QLatin1String(kLabelQueue)).size();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(m_window, Qt::Key_L, Qt::ControlModifier);
        // One unit is selected, so one new job is expected, unlike the two in labelCommand().
        QTRY_COMPARE_WITH_TIMEOUT(RunSupport::jobFiles(m_sJobs, QLatin1String(kLabelQueue)).size(), before + 1, 30000);
        text = pdfOutput(QDir(m_sJobs).filePath(RunSupport::jobFiles(m_sJobs, QLatin1String(kLabelQueue)).last()));
        break;
    }
    case NamedSite::AddUnits: {
        QString start;
        // The start number is not needed here; the page size alone tells which template ran.
        text = addUnitsPreview(first, &start);
        break;
    }
    }
    verifyNoBoxShown();
    // A preview is known only by page sizes and hashes, so its words can't be read. "Later" shows
    // as 80.00x40.00, where "Earlier" would give 60.00x30.00. The other places yield PDF text, in
    // which the word itself is looked for.
    if (NamedSite(site) == NamedSite::AddUnits) {
        QVERIFY2(text.startsWith(QLatin1String("pages 1\n1 80.00x40.00 ")), qPrintable(text));
    } else {
        QVERIFY2(text.contains(QLatin1String("Later")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Earlier")), qPrintable(text));
    }
}

void tst_ReportSites::auditCheckOfAName_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("lastMarked");
    // The flag is also the expected answer: the audit choice must show exactly when the last
    // template is the marked one. "Audit" and "Check" keep the names of the rows apart.
    QTest::newRow("Cert and cert, the last reads an audit") << "Audit Cert" << "Audit cert" << true;
    QTest::newRow("Cert and cert, the first reads an audit") << "Check Cert" << "Check cert" << false;
    QTest::newRow("two of one name, the last reads an audit") << "Audit Twin" << "Audit Twin" << true;
    QTest::newRow("two of one name, the first reads an audit") << "Check Twin" << "Check Twin" << false;
}

// With double auditing the print dialog offers the audit choice for the
// template that a print of the chosen name runs: the one stored last.
void tst_ReportSites::auditCheckOfAName()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, lastMarked);
    QVERIFY(storePair(first, last, 0, lastMarked));
    // A template the audit check answers the other way, chosen first, so
    // that the answer for the name is seen to change.
    const QString probe = lastMarked ? QStringLiteral("Probe plain") : QStringLiteral("Probe marked");
    // Two rows share each probe, so it is stored only when a query doesn't find it yet.
    QVERIFY(column(QStringLiteral("SELECT ID FROM Clients_Formats WHERE Name = '%1'").arg(probe)).size() == 1
            || insertTemplate(probe, 0, wordTemplate(QStringLiteral("Probe"), 60, 30, !lastMarked)));
    ZlcGlobal::instance()->setDoubleAuditing(true);
    QVERIFY(focusLot(kLot));
    bool probeSeen = false;
    bool nameSeen = false;
    ModalAnswerer driver;
    driver.thenWindow("ZlcPrintDlg", [&](QWidget *dialog) {
        auto *formats = dialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
        auto *audit = dialog->findChild<QFrame *>(QStringLiteral("frm_audit"));
        formats->setCurrentIndex(formats->findText(probe));
        // The result is kept in a flag and checked after the dialog has closed, so that Cancel is
        // clicked whatever the answer was.
        probeSeen = QTest::qWaitFor([&] { return audit->isVisible() == !lastMarked; });
        formats->setCurrentIndex(formats->findText(first));
        nameSeen = QTest::qWaitFor([&] { return audit->isVisible() == lastMarked; });
        // Cancel ends the dialog without a print, so no file dialog or job has to be handled.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn_cancel")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(button(lotsTab()->lotsView(), "btn_PrtLots"), Qt::LeftButton);
    const bool answered = QTest::qWaitFor([&]() { return driver.finished(); }, 60000);
    // Switched off before the three checks below, because a failing QVERIFY leaves the case at
    // once and the setting would stay on for the next row.
    ZlcGlobal::instance()->setDoubleAuditing(false);
    QVERIFY(answered);
    QVERIFY(probeSeen);
    QVERIFY(nameSeen);
}

QTEST_MAIN(tst_ReportSites)
#include "tst_reportsites.moc"
