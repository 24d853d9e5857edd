/*
 * Drives the options dialog through its own widgets and checks both what it shows and what lands
 * in the settings. Before each test and data row, init() clears the listed keys, the per-user CUPS
 * default and the double-audit switch, so a row starts from the defaults. A test then stores the
 * values it needs, opens the dialog with shown(), works the controls and reads the result back
 * with stored(). Values are put in place before the dialog is built, never after. The label
 * formats come from a database filled once in initTestCase(), and the printer tests skip
 * themselves when needsPrinters() returns false.
 */
#include "defects/zlcoptionsdlg.h"

#include "core/zlcglobal.h"
#include "support/modalanswerer.h"
#include "support/shareddbfixture.h"
#include "support/namedchild.h"
#include "support/testenv.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The settings keys these tests touch. init() removes them all and okWithoutEditorStoresNothing()
// checks that none was written, so a new key left out here would leak from one test into the next
// and escape that check.
const char *const kKeys[] = {"parameters/CompanyName", "parameters/CompanyLogo", "PictureEditor/Name",
                             "PictureExpFolder/Path", "Printer/Name", "LabelPrinter/Name", "LabelFormat/Name",
                             "Display/HighDpiScaling", "TabsRestore/Enabled", "Translations/UseTransformParam",
                             "LabelPrinter/Audit"};

QVariant stored(const char *key)
{
    return ZlcSettings::value(QLatin1String(key));
}

// The entries in list order, with the leading empty one kept, so a comparison covers order as well
// as content.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The user's default destination as the CUPS tools tell it.
QString cupsDefault()
{
    QProcess lpstat;
    // With a default set, lpstat -d prints a line such as "system default destination:
    // stalwen-test". The part after the first colon, trimmed, gives "stalwen-test"; output without
    // a colon gives an empty string.
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    lpstat.waitForFinished(10000);
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).section(QLatin1Char(':'), 1).trimmed();
}

// Check boxes and radio buttons take a click only on their box or text.
void clickBox(QAbstractButton *button)
{
    // Six pixels in at half height lands on the box itself. The middle of a wide button could lie
    // beyond its text, where a click changes nothing.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

} // namespace

// QtTest runs the private slots in declaration order and pairs a test with its _data slot by name.
// The database helpers and m_pGlobal are inherited from the fixture.
class tst_ZlcOptionsDlg : public QObject, private SharedDbFixture
{
    Q_OBJECT

private:
    // Stands in for the home folder during the whole run. It is a member because the folder is
    // deleted when this object is destroyed.
    QTemporaryDir m_home;


    // Shows the dialog without exec(), so control returns to the test at once. The caller owns the
    // dialog and can still read result() after OK or Cancel has closed it.
    static std::unique_ptr<ZlcOptionsDlg> shown()
    {
        std::unique_ptr<ZlcOptionsDlg> dialog(new ZlcOptionsDlg(nullptr));
        dialog->show();
        return dialog;
    }

    static bool needsPrinters()
    {
        // True means the printer tests can go ahead; callers skip on false. When a CUPS server was
        // given for the run, an empty printer list does not lead to a skip, so the tests fail
        // instead of passing unnoticed.
        return !QPrinterInfo::availablePrinterNames().isEmpty() || TestEnv::cupsServerGiven();
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { closeSharedDatabase(); }
    void init();

    void freshDefaults();
    void okWithoutEditorStoresNothing();
    void okStoresEveryControl();
    void storedChoicesShown_data();
    void storedChoicesShown();
    void printersInReverse();
    void setPrinter_data();
    void setPrinter();
    void pickersStoreAtOnce_data();
    void pickersStoreAtOnce();
    void labelAudit_data();
    void labelAudit();
};

void tst_ZlcOptionsDlg::initTestCase()
{
    // lpoptions -d writes the user's ~/.cups/lpoptions: this test's own folder.
    QVERIFY(m_home.isValid());
    // Set before the first CUPS tool is started, because child processes take over the environment
    // as it is when they start.
    qputenv("HOME", m_home.path().toLocal8Bit());
    if (!openSharedDatabase(this))
        return;
    // The names go in against alphabetical order, Beta before Alpha. freshDefaults() expects Alpha
    // first, which shows that the dialog sorts by name and not by ID.
    QVERIFY(insertFormat(1, QStringLiteral("Beta label"), 1, QStringLiteral("000000000000000100000000")));
    QVERIFY(insertFormat(2, QStringLiteral("Alpha export"), 2, QStringLiteral("000000000000000000000000")));
}

void tst_ZlcOptionsDlg::init()
{
    for (const char *key : kKeys)
        ZlcSettings::remove(QLatin1String(key));
    // setPrinter() leaves a per-user default behind. Without this file CUPS falls back to the
    // server's default, which the next row expects to find.
    QFile::remove(m_home.filePath(QStringLiteral(".cups/lpoptions")));
    // labelAudit() switches double auditing on, and okStoresEveryControl() relies on it being off.
    // The pointer is tested first because the fixture may not have set it.
    if (m_pGlobal)
        m_pGlobal->setDoubleAuditing(false);
}

void tst_ZlcOptionsDlg::freshDefaults()
{
    auto dialog = shown();
    QCOMPARE(dialog->windowTitle(), QString("Configuration"));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(namedChild<QFrame>(dialog.get(), "frm_Main")->styleSheet().contains(QLatin1String("#3AACEF")));
    QCOMPARE(namedChild<QLineEdit>(dialog.get(), "lne_CompanyName")->text(), QString("Your Company Name"));
    QCOMPARE(namedChild<QLineEdit>(dialog.get(), "lne_CompanyLogo")->text(), QString());
    QCOMPARE(namedChild<QLineEdit>(dialog.get(), "lne_DefaultPictureEditor")->text(), QString("xdg-open"));
    QCOMPARE(namedChild<QLineEdit>(dialog.get(), "lne_DefaultPicExpFolder")->text(), QString());
    QVERIFY(namedChild<QCheckBox>(dialog.get(), "cbx_EnableHighDpiScaling")->isChecked());
    QVERIFY(!namedChild<QCheckBox>(dialog.get(), "cbx_RestoreTabs")->isChecked());
    QVERIFY(namedChild<QRadioButton>(dialog.get(), "rbt_TranslDesc")->isChecked());
    QVERIFY(!namedChild<QRadioButton>(dialog.get(), "rbt_TranslParam")->isChecked());
    for (const char *name : {"cmb_PrintersNames", "cmb_PrintersNamesLbl", "cmb_FormatsLbl"}) {
        auto *combo = namedChild<QComboBox>(dialog.get(), name);
        // A combo box has a line edit only when it is editable. Here it is editable but read-only:
        // the user cannot type, yet the dialog can show a text that is not in the list, as
        // storedChoicesShown() checks for a deleted format.
        QVERIFY(combo->lineEdit()->isReadOnly());
        QCOMPARE(combo->currentText(), QString());
    }
    // Placed this late because only the list of formats below depends on the inserted rows.
    TESTDB_REQUIRE();
    QCOMPARE(itemsOf(namedChild<QComboBox>(dialog.get(), "cmb_FormatsLbl")),
             QStringList({"", "Alpha export", "Beta label"}));
}

void tst_ZlcOptionsDlg::okWithoutEditorStoresNothing()
{
    auto dialog = shown();
    auto *editor = namedChild<QLineEdit>(dialog.get(), "lne_DefaultPictureEditor");
    editor->clear();
    // A changed value that OK would normally store. Its key must still be missing at the end,
    // which shows that the check on the editor comes before the first write.
    namedChild<QLineEdit>(dialog.get(), "lne_CompanyName")->setText(QStringLiteral("Kept back"));
    // Focus starts on the button, so finding it on the editor field later proves that the dialog
    // moved it there.
    namedChild<QPushButton>(dialog.get(), "btn_Ok")->setFocus();
    ModalAnswerer script;
    // The answer is queued before the click that brings up the box.
    script.thenAnswer(QMessageBox::Ok);
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Ok"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.at(0).title, QString("Stalwen Manager"));
    QCOMPARE(script.boxes.at(0).text, QString("Default Picture Editor is not set !"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(editor));
    for (const char *key : kKeys)
        QVERIFY2(!ZlcSettings::contains(QLatin1String(key)), key);
}

void tst_ZlcOptionsDlg::okStoresEveryControl()
{
    auto dialog = shown();
    // The keys go in at the cursor, behind the default text, which gives "Your Company Name Ltd".
    QTest::keyClicks(namedChild<QLineEdit>(dialog.get(), "lne_CompanyName"), QStringLiteral(" Ltd"));
    namedChild<QLineEdit>(dialog.get(), "lne_CompanyLogo")->setText(QStringLiteral("/srv/logo.png"));
    namedChild<QLineEdit>(dialog.get(), "lne_DefaultPicExpFolder")->setText(QStringLiteral("/srv/pictures"));
    // Each of these clicks turns a default round: scaling goes from on to off, tab restoring from
    // off to on, and the translation choice from description to parameter. A control that was not
    // stored would therefore show up below.
    clickBox(namedChild<QCheckBox>(dialog.get(), "cbx_EnableHighDpiScaling"));
    clickBox(namedChild<QCheckBox>(dialog.get(), "cbx_RestoreTabs"));
    clickBox(namedChild<QRadioButton>(dialog.get(), "rbt_TranslParam"));
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Ok"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(stored("parameters/CompanyName").toString(), QString("Your Company Name Ltd"));
    QCOMPARE(stored("parameters/CompanyLogo").toString(), QString("/srv/logo.png"));
    QCOMPARE(stored("PictureEditor/Name").toString(), QString("xdg-open"));
    QCOMPARE(stored("PictureExpFolder/Path").toString(), QString("/srv/pictures"));
    QCOMPARE(stored("Printer/Name").toString(), QString());
    QCOMPARE(stored("LabelPrinter/Name").toString(), QString());
    QCOMPARE(stored("LabelFormat/Name").toString(), QString());
    QCOMPARE(stored("Display/HighDpiScaling").toBool(), false);
    QCOMPARE(stored("TabsRestore/Enabled").toBool(), true);
    QCOMPARE(stored("Translations/UseTransformParam").toBool(), true);
    // With double auditing off, OK must not create the audit key.
    QVERIFY(!ZlcSettings::contains(QStringLiteral("LabelPrinter/Audit")));

    // Shown again as stored.
    auto again = shown();
    QCOMPARE(namedChild<QLineEdit>(again.get(), "lne_CompanyName")->text(), QString("Your Company Name Ltd"));
    QVERIFY(!namedChild<QCheckBox>(again.get(), "cbx_EnableHighDpiScaling")->isChecked());
    QVERIFY(namedChild<QRadioButton>(again.get(), "rbt_TranslParam")->isChecked());
    QVERIFY(!namedChild<QRadioButton>(again.get(), "rbt_TranslDesc")->isChecked());
}

void tst_ZlcOptionsDlg::storedChoicesShown_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shownFormat");
    QTest::addColumn<int>("formatIndex");
    QTest::addColumn<QString>("labelPrinter");
    QTest::addColumn<QString>("shownPrinter");
    // The list is "", "Alpha export", "Beta label", so the stored format sits at index 2. A stored
    // format missing from the list keeps its text but has index 0, while a missing printer is
    // shown as empty.
    QTest::newRow("existing format and printer") << "Beta label" << "Beta label" << 2 << "stalwen-label" << "stalwen-label";
    QTest::newRow("format deleted since, printer gone")
        << "Gone format" << "Gone format" << 0 << "gone-printer" << "";
    QTest::newRow("case differs: not the same") << "beta LABEL" << "beta LABEL" << 0 << "STALWEN-LABEL" << "";
}

void tst_ZlcOptionsDlg::storedChoicesShown()
{
    TESTDB_REQUIRE();
    QFETCH(QString, format);
    QFETCH(QString, shownFormat);
    QFETCH(int, formatIndex);
    QFETCH(QString, labelPrinter);
    QFETCH(QString, shownPrinter);
    if (!needsPrinters())
        QSKIP("no printers listed (no CUPS queue in this run)");
    ZlcSettings::setValue(QStringLiteral("LabelFormat/Name"), format);
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Name"), labelPrinter);
    auto dialog = shown();
    auto *formats = namedChild<QComboBox>(dialog.get(), "cmb_FormatsLbl");
    // Text and index are checked separately because they can disagree: "Gone format" is shown
    // while the index is 0.
    QCOMPARE(formats->currentText(), shownFormat);
    QCOMPARE(formats->currentIndex(), formatIndex);
    QCOMPARE(namedChild<QComboBox>(dialog.get(), "cmb_PrintersNamesLbl")->currentText(), shownPrinter);
    // OK writes back what is shown. A deleted format therefore keeps its name in the settings, but
    // a printer that is gone is replaced by an empty name.
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Ok"), Qt::LeftButton);
    QCOMPARE(stored("LabelFormat/Name").toString(), shownFormat);
    QCOMPARE(stored("LabelPrinter/Name").toString(), shownPrinter);
}

void tst_ZlcOptionsDlg::printersInReverse()
{
    if (!needsPrinters())
        QSKIP("no printers listed (no CUPS queue in this run)");
    QStringList expected{QString()};
    // Inserting at 1 keeps the empty entry first and turns the rest round: printers A, B become
    // "", B, A.
    for (const QString &printer : QPrinterInfo::availablePrinterNames())
        expected.insert(1, printer);
    // The printer tests count on queues with these two names.
    QVERIFY(expected.contains(QStringLiteral("stalwen-test")) && expected.contains(QStringLiteral("stalwen-label")));
    ZlcSettings::setValue(QStringLiteral("Printer/Name"), QStringLiteral("stalwen-test"));
    auto dialog = shown();
    QCOMPARE(itemsOf(namedChild<QComboBox>(dialog.get(), "cmb_PrintersNames")), expected);
    QCOMPARE(itemsOf(namedChild<QComboBox>(dialog.get(), "cmb_PrintersNamesLbl")), expected);
    QCOMPARE(namedChild<QComboBox>(dialog.get(), "cmb_PrintersNames")->currentText(), QString("stalwen-test"));
}

void tst_ZlcOptionsDlg::setPrinter_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("cupsAfter");
    QTest::newRow("label queue becomes the default") << "stalwen-label" << "stalwen-label";
    QTest::newRow("empty entry leaves the default alone") << "" << "stalwen-test";
}

void tst_ZlcOptionsDlg::setPrinter()
{
    QFETCH(QString, printer);
    QFETCH(QString, cupsAfter);
    if (!needsPrinters())
        QSKIP("no printers listed (no CUPS queue in this run)");
    // The starting point for both rows: init() has removed the per-user default, so the server's
    // own one applies.
    QCOMPARE(cupsDefault(), QString("stalwen-test"));
    ZlcSettings::setValue(QStringLiteral("Printer/Name"), QStringLiteral("stalwen-test"));
    auto dialog = shown();
    auto *combo = namedChild<QComboBox>(dialog.get(), "cmb_PrintersNames");
    // For the empty row findText() finds the empty entry at the top of the list.
    combo->setCurrentIndex(combo->findText(printer));
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_SetPrinterName"), Qt::LeftButton);
    QCOMPARE(cupsDefault(), cupsAfter);
    QCOMPARE(stored("Printer/Name").toString(), printer);
    // An empty string would also be read from a missing key, so this makes sure that the empty
    // choice was really stored.
    QVERIFY(ZlcSettings::contains(QStringLiteral("Printer/Name")));
    // Set stores at once: Cancel keeps it.
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Cancel"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(stored("Printer/Name").toString(), printer);
}

void tst_ZlcOptionsDlg::pickersStoreAtOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::newRow("logo") << "btn_SelectCompanyLogo" << "lne_CompanyLogo" << "parameters/CompanyLogo" << "Company Logo"
                          << "Images (*.jpg *.png)" << "logo.png";
    QTest::newRow("editor") << "btn_SelectPictureEditor" << "lne_DefaultPictureEditor" << "PictureEditor/Name"
                            << "Picture Editor" << "Applications (*)" << "painter";
    // An empty file name makes the folder itself the target, and an empty filter means that no
    // filter is checked.
    QTest::newRow("export folder") << "btn_DefaultPicExpFolder" << "lne_DefaultPicExpFolder" << "PictureExpFolder/Path"
                                   << "Default export folder" << "" << "";
}

void tst_ZlcOptionsDlg::pickersStoreAtOnce()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The space in the name checks that the path reaches the field and the settings in one piece.
    const QString folder = dir.path() + QStringLiteral("/picked here");
    QVERIFY(QDir().mkpath(folder));
    const QString target = file.isEmpty() ? folder : folder + QLatin1Char('/') + file;
    if (!file.isEmpty()) {
        // An empty file is enough, since only its path matters. It is closed at the end of this
        // block, before the picker runs.
        QFile out(target);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    auto dialog = shown();
    ModalAnswerer picker;
    picker.pickEveryFile(folder, target);
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(picker.pickerCaption, caption);
    if (!filter.isEmpty())
        QCOMPARE(picker.pickerFilters.value(0), filter);
    QCOMPARE(namedChild<QLineEdit>(dialog.get(), edit.toLatin1().constData())->text(), target);
    // OK has not been clicked yet, so the value can only come from the picker button.
    QCOMPARE(ZlcSettings::value(key).toString(), target);
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Cancel"), Qt::LeftButton);
    // Cancel does not take the picked path back.
    QCOMPARE(ZlcSettings::value(key).toString(), target);
    // Picking stores just its own key; the company name shown in the dialog stays unsaved.
    QVERIFY(!ZlcSettings::contains(QStringLiteral("parameters/CompanyName")));
}

void tst_ZlcOptionsDlg::labelAudit_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QVariant>("audit");
    // 7 matches none of the three choices, which store 1, 2 and 3. Finding it unchanged shows that
    // OK leaves the key alone while the row is hidden.
    QTest::newRow("single audit: row hidden, value left alone") << false << "" << QVariant(7);
    QTest::newRow("1st audit") << true << "rbt_label_1stAudit" << QVariant(1);
    QTest::newRow("2nd audit") << true << "rbt_label_2ndAudit" << QVariant(2);
    QTest::newRow("latest audit") << true << "rbt_label_latestAudit" << QVariant(3);
}

void tst_ZlcOptionsDlg::labelAudit()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(QString, chosen);
    QFETCH(QVariant, audit);
    QVERIFY(m_pGlobal);
    m_pGlobal->setDoubleAuditing(doubleAuditing);
    // With double auditing on, 2 must come up as the 2nd audit button. The rows then click to 1,
    // stay at 2 or go to 3.
    ZlcSettings::setValue(QStringLiteral("LabelPrinter/Audit"), doubleAuditing ? 2 : 7);
    auto dialog = shown();
    auto *row = namedChild<QFrame>(dialog.get(), "frm_labels_audit");
    // isVisible() is also false while the window itself is hidden, so the dialog has to be shown
    // first.
    QCOMPARE(row->isVisible(), doubleAuditing);
    if (doubleAuditing) {
        QVERIFY(namedChild<QRadioButton>(dialog.get(), "rbt_label_2ndAudit")->isChecked());
        clickBox(namedChild<QRadioButton>(dialog.get(), chosen.toLatin1().constData()));
    }
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Ok"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(stored("LabelPrinter/Audit").toUInt(), audit.toUInt());
}

QTEST_MAIN(tst_ZlcOptionsDlg)
#include "tst_zlcoptionsdlg.moc"
