/*
 * Drives the print dialog with real clicks and checks which template, printer, PDF folder and
 * audit it hands back. One set of report formats and two users is stored once for the whole run,
 * and init() puts the user, double auditing and the remembered settings back before each test,
 * because tests change them. A test first sets its globals and settings, then makes the dialog,
 * finds widgets by object name and reads the outcome from the dialog's getters or from
 * ZlcSettings. The marker search is also tested by itself on packed records, without a dialog.
 */
#include "print/zlcprintdlg.h"
#include "report/program/zlbreporttemplate.h"

#include "support/modalanswerer.h"
#include "core/zlcglobal.h"
#include "net/fieldcodec.h"
#include "support/shareddbfixture.h"
#include "support/testenv.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The tag is in upper case while other records use lower case, so finding both shows that case
// does not matter.
const char kMarker[] = "<DATASOURCE id=\"ErasureData\" type=\"custom\">";

// Hex text of a format's parameters. The usage decides which dialog lists the format: those stored
// with 3 appear for ErasableDevices.
QString params(quint32 usage)
{
    return QString::fromLatin1(encodeReportParams(usage, 0).toHex());
}

// Packs the XML in the current layout, which the marker tests call layout 3, and turns it into hex
// text for the format table.
QString currentData(const QByteArray &xml)
{
    return QString::fromLatin1(encodeReportDefinition(QString::fromUtf8(xml)).toHex());
}

// The oldest layout has one number between the name and the XML, where layoutOf() writes two. The
// result is binary, so a caller that stores it adds toHex().
QByteArray layout0(const QByteArray &xml)
{
    return packUInt32(0) + packBytes16("COMMON") + packUInt32(1) + packBytes16(xml);
}

// Writes the same fields for whatever version is asked: layoutOf(2, xml) gives 2, "COMMON", 1, 1
// and the XML. Rows that differ only in version thus show that the version decides.
QByteArray layoutOf(quint32 version, const QByteArray &xml)
{
    return packUInt32(version) + packBytes16("COMMON") + packUInt32(1) + packUInt32(1) + packBytes16(xml);
}

// Check boxes and radio buttons take a click only on their box or text.
void clickBox(QAbstractButton *button)
{
    // Six pixels from the left edge at half height hits the box itself. The default click goes to
    // the centre, which can lie right of a short text in a wide widget.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Keeps the order of the combo box, so comparisons check the sorting as well as the content.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// The private base supplies the database, insertFormat() and the globals. initTestCase() opens the
// shared database and cleanupTestCase() closes it.
class tst_ZlcPrintDlg : public QObject, private SharedDbFixture
{
    Q_OBJECT

private:
    // The dialog has to be shown, as isVisible() is false for children of a hidden window. It has
    // no parent, so the unique_ptr owns it and deletes it even when a failed check leaves the test
    // early.
    std::unique_ptr<ZlcPrintDlg> makeDialog(kUsageType usage)
    {
        std::unique_ptr<ZlcPrintDlg> dialog(new ZlcPrintDlg(nullptr, usage));
        dialog->show();
        return dialog;
    }

    // A missing widget ends the whole run with its name in the message, so callers use the result
    // without a null check.
    template<class T>
    static T *child(QWidget *dialog, const char *name)
    {
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("missing widget %s", name);
        return widget;
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { closeSharedDatabase(); }
    void init();

    void listsOnlyUsersTemplatesOfUsage();
    void heights_data();
    void heights();
    void auditRowFollowsTemplate_data();
    void auditRowFollowsTemplate();
    void definitionMarkers_data();
    void definitionMarkers();
    void printersListedInReverse_data();
    void printersListedInReverse();
    void printWithoutPrinterStoresNothing();
    void pdfPerUnit_data();
    void pdfPerUnit();
    void folderButtonKeepsSlashes();
    void noFormatKeepsDialogOpen();
    void cancelLeavesNothingChosen();
    void previewTakesFirstAuditByDefault();
};

void tst_ZlcPrintDlg::initTestCase()
{
    const bool bDatabase = openSharedDatabase(this);
    m_pGlobal->setUserName(QStringLiteral("printer"));
    // The globals are ready by now, so tests that need no stored formats, such as
    // definitionMarkers(), can still run without a database.
    if (!bDatabase)
        return;

    const QByteArray plain = "<Pagrex><datasources><datasource id=\"Sql\" type=\"sql\"/></datasources></Pagrex>";
    const QByteArray marked = QByteArray("<Pagrex><datasources>") + kMarker + "</datasources></Pagrex>";
    // The marker starts after 8 bytes of tag and 10,000 spaces, so it lies outside the first
    // 10,000 bytes, which are the part that gets searched.
    const QByteArray beyond = QByteArray("<Pagrex>") + QByteArray(10000, ' ') + kMarker + "</Pagrex>";
    QVERIFY(insertFormat(1, QStringLiteral("A marked"), 1, params(3), currentData(marked)));
    QVERIFY(insertFormat(2, QStringLiteral("B plain"), 1, params(3), currentData(plain)));
    QVERIFY(insertFormat(3, QStringLiteral("C beyond"), 1, params(3), currentData(beyond)));
    // Fits the dialog in type and usage, but its ID 4 is missing from the user's list below. Only
    // the user filter can keep it out.
    QVERIFY(insertFormat(4, QStringLiteral("Hidden from user"), 1, params(3), currentData(marked)));
    QVERIFY(insertFormat(5, QStringLiteral("D export"), 2, params(3), currentData(marked)));
    // Stored with usage 1, so it stays out of the normal list and turns up when printing per unit
    // is ticked.
    QVERIFY(insertFormat(6, QStringLiteral("E units"), 1, params(1), currentData(marked)));
    // An export format named like a template must not decide its audit row.
    QVERIFY(insertFormat(7, QStringLiteral("B plain"), 2, params(0), currentData(marked)));
    // Stored in layout 0 and marked by the name of a view instead of a data source tag.
    QVERIFY(insertFormat(8, QStringLiteral("F old layout"), 1, params(3),
                         QString::fromLatin1(layout0("SELECT * FROM units_reports").toHex())));
    QVERIFY(insertFormat(9, QStringLiteral("G lots"), 1, params(0), currentData(plain)));
    // Formats holds the permitted format IDs separated by commas. The empty list of "nobody"
    // serves the test without any format.
    QSqlQuery q(db());
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Users (UserName, Formats) VALUES "
                                  "('printer', '1,2,3,5,6,7,8,9'), ('nobody', '')")));
}

// QtTest runs this before each test and before each data row, so a printer or folder stored by one
// row cannot preselect anything in the next.
void tst_ZlcPrintDlg::init()
{
    m_pGlobal->setUserName(QStringLiteral("printer"));
    m_pGlobal->setDoubleAuditing(true);
    for (const char *key : {"DefaultPrinterName/ErasableDevices", "Printer/Name", "PrintToPDfDestFolder"})
        ZlcSettings::remove(QLatin1String(key));
}

void tst_ZlcPrintDlg::listsOnlyUsersTemplatesOfUsage()
{
    TESTDB_REQUIRE();
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    QCOMPARE(dialog->windowTitle(), QString("Print"));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    auto *formats = child<QComboBox>(dialog.get(), "cmb_format");
    // Of the eight IDs the user may see, 5 and 7 are of type 2, 6 has usage 1 and 9 has usage 0.
    // That leaves 1, 2, 3 and 8, in order of name.
    QCOMPARE(itemsOf(formats), QStringList({"A marked", "B plain", "C beyond", "F old layout"}));
    // lineEdit() is null unless the combo box is editable, so this also relies on an editable box
    // whose text cannot be typed over.
    QVERIFY(formats->lineEdit()->isReadOnly());
    QVERIFY(child<QFrame>(dialog.get(), "frm_Main")->styleSheet().contains(QLatin1String("#3AACEF")));
}

// Builds 14 rows, seven usages with and without double auditing.
void tst_ZlcPrintDlg::heights_data()
{
    QTest::addColumn<int>("usage");
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("perUnit");
    const int perUnitUsages[] = {0, 2, 3};
    for (int usage = 0; usage <= 6; ++usage) {
        const bool perUnit = std::find(std::begin(perUnitUsages), std::end(perUnitUsages), usage)
                             != std::end(perUnitUsages);
        // Usages that offer printing per unit are 20 pixels taller. Without double auditing 35
        // pixels go, so the four possible heights are 255, 235, 220 and 200.
        const int height = perUnit ? 255 : 235;
        QTest::addRow("usage %d, double auditing", usage) << usage << true << height << perUnit;
        QTest::addRow("usage %d, single audit", usage) << usage << false << height - 35 << perUnit;
    }
}

void tst_ZlcPrintDlg::heights()
{
    TESTDB_REQUIRE();
    QFETCH(int, usage);
    QFETCH(bool, doubleAuditing);
    QFETCH(int, height);
    m_pGlobal->setDoubleAuditing(doubleAuditing);
    auto dialog = makeDialog(kUsageType(usage));
    // Equal minimum and maximum mean that the height is fixed and the user cannot drag it.
    QCOMPARE(dialog->minimumHeight(), height);
    QCOMPARE(dialog->maximumHeight(), height);
    QCOMPARE(dialog->minimumWidth(), 504);
    QTEST(child<QCheckBox>(dialog.get(), "cbx_print_per_unit")->isVisible(), "perUnit");
    // Without double auditing not even a marked template shows the audit row.
    auto *formats = child<QComboBox>(dialog.get(), "cmb_format");
    // Only the list for usage 3 holds "A marked". For other usages findText() would give -1 and
    // clear the selection.
    if (usage == 3)
        formats->setCurrentIndex(formats->findText(QStringLiteral("A marked")));
    // The audit row may change a moment after the selection. Without the wait, the check for a
    // hidden row could pass before the dialog has reacted.
    QTest::qWait(20);
    if (!doubleAuditing)
        QVERIFY(!child<QFrame>(dialog.get(), "frm_audit")->isVisible());
}

// Each row names a format stored by initTestCase(), so the texts here must match the names there.
void tst_ZlcPrintDlg::auditRowFollowsTemplate_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("shown");
    QTest::newRow("marker in upper case") << "A marked" << true;
    QTest::newRow("no marker, export of that name has one") << "B plain" << false;
    QTest::newRow("marker beyond 10,000 bytes") << "C beyond" << false;
    QTest::newRow("older layout, view in lower case") << "F old layout" << true;
}

void tst_ZlcPrintDlg::auditRowFollowsTemplate()
{
    TESTDB_REQUIRE();
    QFETCH(QString, format);
    QFETCH(bool, shown);
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    auto *formats = child<QComboBox>(dialog.get(), "cmb_format");
    auto *audit = child<QFrame>(dialog.get(), "frm_audit");
    // Starting from a visible row makes the cases that expect it hidden show a real change.
    QTRY_VERIFY(audit->isVisible()); // the first template is a marked one
    formats->setCurrentIndex(formats->findText(format));
    QTRY_COMPARE(audit->isVisible(), shown);
    // Where the row is expected to stay visible, the check above passes at once. Looking again
    // after 20 ms catches a late change.
    QTest::qWait(20);
    QCOMPARE(audit->isVisible(), shown);
    // The height is the same whether the audit row is shown or not, so switching templates does
    // not resize the dialog.
    QCOMPARE(dialog->height(), 255);
}

// Feeds packed records straight to the marker search. They are binary here, not the hex text that
// the format table holds.
void tst_ZlcPrintDlg::definitionMarkers_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("uses");
    const QByteArray marker(kMarker);
    const auto current = [](const QByteArray &xml) { return encodeReportDefinition(QString::fromLatin1(xml)); };
    QTest::newRow("layout 3, data source") << current(marker) << true;
    QTest::newRow("layout 3, function") << current("SELECT FREFURB() AS a") << true;
    QTest::newRow("layout 3, every source id")
        << current("<datasource id=\"TestDataNew\"><datasource id=\"WDErasureData\"") << true;
    // The quote after the ID belongs to the marker, so a longer ID that merely begins with a known
    // one does not count.
    QTest::newRow("layout 3, id not closed by a quote") << current("<datasource id=\"ErasureDataX\"") << false;
    QTest::newRow("layout 3, nothing") << current("<Pagrex/>") << false;
    // This marker is 28 bytes long. With 9,972 spaces before it, it ends exactly at byte 10,000
    // and is found; with 9,973 it ends at byte 10,001 and is not.
    const QByteArray exact("<datasource id=\"ErasureData\"");
    QTest::newRow("layout 3, marker ends at byte 10,000")
        << current(QByteArray(10000 - exact.size(), ' ') + exact) << true;
    QTest::newRow("layout 3, marker crosses byte 10,000")
        << current(QByteArray(10001 - exact.size(), ' ') + exact) << false;
    QTest::newRow("layout 3, after a zero byte") << current(QByteArray("a\0", 2) + marker) << false;
    // The same text gives true in layouts 0 and 1 and false in 2 and 4, so the view name counts
    // only in the two oldest layouts. The mixed case matches as well.
    QTest::newRow("layout 0") << layout0("x Units_Reports x") << true;
    QTest::newRow("layout 1") << layoutOf(1, "x Units_Reports x") << true;
    QTest::newRow("layout 2") << layoutOf(2, "x Units_Reports x") << false;
    QTest::newRow("layout 4") << layoutOf(4, "x Units_Reports x") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// The function is static and works on the bytes alone, so this test needs neither the database nor
// a dialog.
void tst_ZlcPrintDlg::definitionMarkers()
{
    QFETCH(QByteArray, record);
    QTEST(ZlcPrintDlg::definitionUsesAuditData(record), "uses");
}

// The first and third rows swap the two queues, so a preselection that merely followed the list
// order would fail one of them. The chosen printer differs from the preselected one in each row,
// which makes the stored change visible.
void tst_ZlcPrintDlg::printersListedInReverse_data()
{
    QTest::addColumn<QString>("viewKey");
    QTest::addColumn<QString>("generalKey");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("view's printer wins") << "stalwen-label" << "stalwen-test" << "stalwen-label" << "stalwen-test";
    QTest::newRow("general printer") << "" << "stalwen-label" << "stalwen-label" << "stalwen-test";
    QTest::newRow("view's printer, other way") << "stalwen-test" << "stalwen-label" << "stalwen-test"
                                               << "stalwen-label";
}

void tst_ZlcPrintDlg::printersListedInReverse()
{
    TESTDB_REQUIRE();
    QFETCH(QString, viewKey);
    QFETCH(QString, generalKey);
    QFETCH(QString, preselected);
    QFETCH(QString, chosen);
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // The test is skipped only when no printer is listed and no CUPS server was given. With a
    // server given, an empty list goes on and fails at the check for the two queues.
    if (printers.isEmpty() && !TestEnv::cupsServerGiven())
        QSKIP("QPrinterInfo lists no printer (no CUPS queue in this run): the printer list, "
              "the remembered printer and its storing are not checked");
    QStringList expected{QString()};
    // Inserting at index 1 keeps the empty entry first and reverses the rest: printers A and B
    // give "", B, A.
    for (const QPrinterInfo &printer : printers)
        expected.insert(1, printer.printerName());
    // The test server's two queues, whatever else the host may list.
    QVERIFY2(expected.contains(QStringLiteral("stalwen-test")) && expected.contains(QStringLiteral("stalwen-label")),
             qPrintable(expected.join(QLatin1Char(','))));
    // An empty key is not written at all. init() has removed it, so the dialog meets a missing
    // setting and falls back to the general printer.
    if (!viewKey.isEmpty())
        ZlcSettings::setValue(QStringLiteral("DefaultPrinterName/ErasableDevices"), viewKey);
    ZlcSettings::setValue(QStringLiteral("Printer/Name"), generalKey);
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    auto *combo = child<QComboBox>(dialog.get(), "cmb_printers");
    QCOMPARE(itemsOf(combo), expected);
    QCOMPARE(combo->currentText(), preselected);
    combo->setCurrentIndex(combo->findText(chosen));
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_print"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->printAction(), kPrintAction::Printer);
    QCOMPARE(dialog->destination(), chosen);
    QCOMPARE(ZlcSettings::value(QStringLiteral("DefaultPrinterName/ErasableDevices")).toString(), chosen);
    // Printing stores the choice under the key of this view only, so the general printer keeps its
    // value for other views.
    QCOMPARE(ZlcSettings::value(QStringLiteral("Printer/Name")).toString(), generalKey);
}

void tst_ZlcPrintDlg::printWithoutPrinterStoresNothing()
{
    TESTDB_REQUIRE();
    // A remembered printer that is not installed leaves the empty entry.
    ZlcSettings::setValue(QStringLiteral("DefaultPrinterName/ErasableDevices"),
                               QStringLiteral("no such queue"));
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    auto *combo = child<QComboBox>(dialog.get(), "cmb_printers");
    // One entry more than there are printers, for the empty one at the top. This also holds on a
    // host without printers.
    QCOMPARE(combo->count(), QPrinterInfo::availablePrinters().size() + 1);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), QString());
    QVERIFY(combo->isEnabled());
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_print"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->printAction(), kPrintAction::Printer);
    QCOMPARE(dialog->destination(), QString());
    // The dialog accepts an empty printer but does not store it, so the remembered name survives
    // until its queue is back.
    QCOMPARE(ZlcSettings::value(QStringLiteral("DefaultPrinterName/ErasableDevices")).toString(),
             QString("no such queue"));
}

// An empty stored value means that the setting stays missing, and the dialog then offers the
// user's documents folder.
void tst_ZlcPrintDlg::pdfPerUnit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored folder") << "/tmp/certificates" << "/tmp/certificates";
    QTest::newRow("documents folder")
        << "" << QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

void tst_ZlcPrintDlg::pdfPerUnit()
{
    TESTDB_REQUIRE();
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    if (!stored.isEmpty())
        ZlcSettings::setValue(QStringLiteral("PrintToPDfDestFolder"), stored);
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    auto *formats = child<QComboBox>(dialog.get(), "cmb_format");
    auto *perUnit = child<QCheckBox>(dialog.get(), "cbx_print_per_unit");
    auto *folderRow = child<QFrame>(dialog.get(), "frm_dest_folder");
    auto *folder = child<QLineEdit>(dialog.get(), "lne_dest_folder");
    QVERIFY(!folderRow->isVisible());

    // Ticking the box swaps the whole list for the templates with usage 1, so the earlier
    // selection is gone and "E units" is taken.
    clickBox(perUnit);
    QCOMPARE(itemsOf(formats), QStringList({"E units"}));
    QCOMPARE(formats->currentText(), QString("E units"));
    QVERIFY(folderRow->isVisible());
    QVERIFY(!folderRow->isEnabled()); // the printer is still the destination
    QCOMPARE(folder->text(), shown);

    // The second click takes the choice back and must restore the first list. The third one ticks
    // the box again for the PDF part.
    clickBox(perUnit);
    QCOMPARE(itemsOf(formats), QStringList({"A marked", "B plain", "C beyond", "F old layout"}));
    QVERIFY(!folderRow->isVisible());

    clickBox(perUnit);
    clickBox(child<QRadioButton>(dialog.get(), "rbt_pdf"));
    // The two radio buttons decide which destination can be edited: with PDF chosen the folder row
    // is enabled and the printer list is not.
    QVERIFY(folderRow->isEnabled());
    QVERIFY(!child<QComboBox>(dialog.get(), "cmb_printers")->isEnabled());
    folder->setText(QStringLiteral("/tmp/chosen"));
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_print"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->printAction(), kPrintAction::Pdf);
    QCOMPARE(dialog->formatName(), QString("E units"));
    QCOMPARE(dialog->destination(), QString("/tmp/chosen"));
    QVERIFY(dialog->isPrintPerUnit());
    // The folder typed in the dialog is remembered when the print button is pressed, and it
    // replaces the stored one of the first row.
    QCOMPARE(ZlcSettings::value(QStringLiteral("PrintToPDfDestFolder")).toString(), QString("/tmp/chosen"));
}

// Picks a folder with a space in its name and expects the very same path in the line edit, with
// its slashes unchanged. No format is needed for that, so the test runs without the database.
void tst_ZlcPrintDlg::folderButtonKeepsSlashes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.path() + QStringLiteral("/pdf out");
    QVERIFY(QDir().mkpath(target));
    auto dialog = makeDialog(kUsageType::Lots);
    clickBox(child<QCheckBox>(dialog.get(), "cbx_print_per_unit"));
    clickBox(child<QRadioButton>(dialog.get(), "rbt_pdf"));
    // Has to be set up before the click, since the folder picker opens and is answered while
    // mouseClick() is running.
    ModalAnswerer picker;
    picker.pickEveryFile(target, target);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_dest_folder"), Qt::LeftButton);
    QCOMPARE(picker.pickerCaption, QString("PDF destination folder"));
    QCOMPARE(child<QLineEdit>(dialog.get(), "lne_dest_folder")->text(), target);
}

void tst_ZlcPrintDlg::noFormatKeepsDialogOpen()
{
    TESTDB_REQUIRE();
    // The user must be changed before the dialog is made, as the list is already expected to be
    // empty right after that. init() sets the usual user again for the next test.
    m_pGlobal->setUserName(QStringLiteral("nobody"));
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    QCOMPARE(child<QComboBox>(dialog.get(), "cmb_format")->count(), 0);
    for (const char *button : {"btn_Preview", "btn_print"}) {
        // A new answerer for each button makes the box count start at zero, so exactly one message
        // per click is checked.
        ModalAnswerer watcher;
        watcher.closeEveryBox();
        QTest::mouseClick(child<QPushButton>(dialog.get(), button), Qt::LeftButton);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.at(0).title, QString("Stalwen Manager"));
        QCOMPARE(watcher.boxes.at(0).text, QString("Please select a format"));
        QCOMPARE(watcher.boxes.at(0).icon, QMessageBox::Information);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->printAction(), kPrintAction::None);
        QCOMPARE(dialog->formatName(), QString());
    }
}

// A template is already selected when the dialog opens, yet formatName() stays empty after Cancel.
// The getters report a choice only once Preview or Print has accepted it.
void tst_ZlcPrintDlg::cancelLeavesNothingChosen()
{
    TESTDB_REQUIRE();
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_cancel"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->printAction(), kPrintAction::None);
    QCOMPARE(dialog->formatName(), QString());
    QVERIFY(!dialog->isOnly1stAudit());
}

void tst_ZlcPrintDlg::previewTakesFirstAuditByDefault()
{
    TESTDB_REQUIRE();
    m_pGlobal->setDoubleAuditing(false);
    auto dialog = makeDialog(kUsageType::ErasableDevices);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_Preview"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->printAction(), kPrintAction::Preview);
    QCOMPARE(dialog->formatName(), QString("A marked"));
    // With single auditing the row for choosing an audit is hidden, and the dialog still answers
    // with the first audit.
    QVERIFY(dialog->isOnly1stAudit());
    QVERIFY(!dialog->isOnly2ndAudit());
    QVERIFY(!dialog->isPrintPerUnit());

    m_pGlobal->setDoubleAuditing(true);
    // Uses a new dialog because the first one was made with single auditing and has already been
    // accepted.
    auto second = makeDialog(kUsageType::ErasableDevices);
    // The radio button can take the click only when its row is visible, and the row may appear a
    // moment after the dialog.
    QTRY_VERIFY(child<QFrame>(second.get(), "frm_audit")->isVisible());
    clickBox(child<QRadioButton>(second.get(), "rbt_2ndAudit"));
    QTest::mouseClick(child<QPushButton>(second.get(), "btn_Preview"), Qt::LeftButton);
    QVERIFY(!second->isOnly1stAudit());
    QVERIFY(second->isOnly2ndAudit());
}

// Creates the application object and runs the slots in the order of their declaration. The moc
// output is included below because the class is declared in this .cpp file.
QTEST_MAIN(tst_ZlcPrintDlg)
#include "tst_zlcprintdlg.moc"
