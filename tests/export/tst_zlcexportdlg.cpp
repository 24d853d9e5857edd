/*
 * Drives the export dialog through its real widgets against a test database and checks the formats
 * it offers, the rows it shows and the answers it gives after Export or Cancel. The stored formats
 * are written once for the whole run, while the remembered settings and the double auditing flag
 * are put back before each data row. A test sets these two first and only then builds its dialog,
 * because it checks the state in which the dialog opens. After that it acts on widgets found by
 * object name and reads the result from the widgets or from the dialog's getters.
 */
#include "export/zlcexportdlg.h"

#include "support/modalanswerer.h"
#include "core/zlcglobal.h"
#include "net/fieldcodec.h"
#include "support/testdb.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Must stay equal to the name in the INSERT INTO Users statement of initTestCase, which spells it
// out again. If they differ, the dialog's user has no row in Users and so no list of permitted
// formats.
const char kUser[] = "exporter";

// Params: version, usage kind, one more word.
QString params(quint32 nUsage)
{
    // The three numbers are joined as bytes first and turned into hex as one piece. The usage kind
    // is the middle one, so "Pack" with usage 4 is packed as 0, 4, 0.
    return QString::fromLatin1((packUInt32(0) + packUInt32(nUsage) + packUInt32(0)).toHex());
}

QString exportData(const QByteArray &definition)
{
    // The order of the four packed parts is part of the stored form. qCompress puts the
    // uncompressed length in four bytes before the data, so the reader must undo it with the
    // matching Qt call. The empty definition of "Report" becomes just those four bytes, all zero.
    return QString::fromLatin1(
        (packUInt32(1) + packString16(QStringLiteral("COMMON")) + packUInt32(2) + packBytes16(qCompress(definition)))
            .toHex());
}

// One row of Clients_Formats before encoding. insertFormat packs the usage into Params and the
// definition into Data; id, name and type are stored as they stand. The pointers refer to string
// literals, so nothing here is owned or freed.
struct StoredFormat {
    int id;
    const char *name;
    int type;
    int usage;
    const char *definition;
};

// Lots formats (usage 0) unless said otherwise; "Secret" is not the user's.
const StoredFormat kFormats[] = {
    {1, "Alpha", 2, 0, "<Export><Query>SELECT * FROM Units_Reports WHERE LotID = $P{LotID}</Query></Export>"},
    {2, "Beta", 2, 0, "<Export><Query>SELECT SerialNumber FROM Units</Query></Export>"},
    {3, "Proc0", 2, 0, "<Export><Query>call  zlbData($P{LotID},  0, 'x', 0 ,5)</Query></Export>"},
    {4, "Proc1", 2, 0, "<Export><Query>CALL zlbc_db.zlbData($P{LotID},0,'x', 1,5)</Query></Export>"},
    {5, "Proc2", 2, 0, "<Export><Query>CALL zlbData($P{LotID},0,'x',2,5) -- Units_Reports</Query></Export>"},
    {6, "ProcComma", 2, 0,
     "<Export desc=\"a, b\"><Query>CALL zlbData($P{LotID},0,'x',2,5) FROM Units_Reports</Query></Export>"},
    {7, "Param", 2, 0, "<Export><Query>SELECT * FROM v WHERE r = $P{Refurbished}</Query></Export>"},
    {8, "Zeta", 2, 0, "<Export><Query>SELECT 1</Query></Export>"},
    {9, "Pack", 2, 4, "<Export><Query>SELECT * FROM Units_Reports</Query></Export>"},
    {10, "Erased", 2, 3, "<Export><Query>SELECT 1</Query></Export>"},
    {11, "Selected", 2, 2, "<Export><Query>SELECT 1</Query></Export>"},
    {12, "General", 2, 6, "<Export><Query>SELECT 1</Query></Export>"},
    {13, "Report", 1, 0, ""},
    {14, "Secret", 2, 0, "<Export><Query>SELECT 1</Query></Export>"},
};

// Clicks 6 pixels from the left edge instead of in the middle, where QTest would click by default.
// A check box or radio button stretched by its layout reacts only over its indicator and label, so
// a click in the middle can miss both.
void clickBox(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Snapshot of the audit row. The two ticks are held apart from the enabled flag because all three
// can be false together, as for a format without audit data.
struct AuditState {
    bool enabled;
    bool first;
    bool second;
};

} // namespace

class tst_ZlcExportDlg : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase with the test object as parent, so Qt deletes it. All tests
    // share it, which is why init puts the double auditing flag back.
    ZlcGlobal *m_pGlobal = nullptr;

    // The false stops Qt from opening a closed connection on its own, so initTestCase has to open
    // it before the first insert.
    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }

    // Prints the database error itself, because the QVERIFY in initTestCase would show only the
    // failed expression and not the reason.
    bool insertFormat(const StoredFormat &format)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) "
                                 "VALUES (:id, :n, :t, :p, :d)"));
        q.bindValue(QStringLiteral(":id"), format.id);
        q.bindValue(QStringLiteral(":n"), QLatin1String(format.name));
        q.bindValue(QStringLiteral(":t"), format.type);
        q.bindValue(QStringLiteral(":p"), params(format.usage));
        q.bindValue(QStringLiteral(":d"), exportData(format.definition));
        if (!q.exec())
            qWarning() << q.lastError().text();
        return q.lastError().type() == QSqlError::NoError;
    }

    // Lots and the main window's menu offer plug-ins; the views fill.
    static std::unique_ptr<ZlcExportDlg> makeDialog(kUsageType usage, const QStringList &plugins = QStringList())
    {
        // For the other usages the constructor is told to fill the list and the plugins argument
        // is ignored. A test may therefore pass a plug-in name for every usage, as zipRowAndHeight
        // does.
        const bool fill = usage != kUsageType::Lots && usage != kUsageType::OptionsMenu;
        std::unique_ptr<ZlcExportDlg> dialog(new ZlcExportDlg(nullptr, usage, fill));
        if (!fill)
            dialog->setPluginFormats(plugins);
        // The dialog must be shown before it is returned: isVisible is false for the children of a
        // hidden window, and clicks and heights need a finished layout.
        dialog->show();
        return dialog;
    }

    // Finds a widget by its object name and type, so renaming a widget in the form means changing
    // the names here too.
    template<class T>
    static T *child(QWidget *dialog, const char *name)
    {
        // QVERIFY cannot be used in a function that returns a value. qFatal ends the run with the
        // missing name, so no test goes on with a null pointer.
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("missing widget %s", name);
        return widget;
    }

    // Selects by exact, case-sensitive text. A failed check returns from this helper only, but the
    // test is already marked as failed by then.
    static void choose(ZlcExportDlg *dialog, const QString &format)
    {
        auto *combo = child<QComboBox>(dialog, "cmb_format");
        const int index = combo->findText(format);
        QVERIFY2(index >= 0, qPrintable(format));
        combo->setCurrentIndex(index);
    }

    // Also works while the frame is hidden, because enabled and checked states do not depend on
    // visibility. pluginHidesFileTypesAndAudit relies on this.
    static AuditState auditState(ZlcExportDlg *dialog)
    {
        return {child<QFrame>(dialog, "frm_AuditData")->isEnabled(),
                child<QRadioButton>(dialog, "rbt_1stAudit")->isChecked(),
                child<QRadioButton>(dialog, "rbt_2ndAudit")->isChecked()};
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }
    void init();

    void offeredFormats_data();
    void offeredFormats();
    void zipRowAndHeight_data();
    void zipRowAndHeight();
    void auditChoice_data();
    void auditChoice();
    void pluginHidesFileTypesAndAudit();
    void rememberedChoices_data();
    void rememberedChoices();
    void csvClearsAndDisablesZip();
    void acceptedChoices_data();
    void acceptedChoices();
    void exportWithoutFormatStaysOpen();
    void cancelRejects();
};

void tst_ZlcExportDlg::initTestCase()
{
    // Created before the database check, because init and cleanupTestCase use it even when there
    // is no database and this function returns early.
    m_pGlobal = new ZlcGlobal(this);
    m_pGlobal->setUserName(QLatin1String(kUser));
    if (!TestDb::available())
        return;
    const QString name = TestDb::createDatabase();
    QVERIFY(!name.isEmpty());
    QVERIFY(TestDb::open(m_pGlobal->connectionName(), name).isOpen());
    for (const StoredFormat &format : kFormats)
        QVERIFY(insertFormat(format));
    // Leaves out 14 on purpose. "Secret" has the type and usage of a lots format, so only this
    // list keeps it out of the dialog. "Report", number 13, is permitted but has type 1, so it
    // must be missing for another reason.
    QVERIFY(TestDb::exec(QStringLiteral("INSERT INTO Users (UserName, Formats) VALUES "
                                        "('exporter', '1,2,3,4,5,6,7,8,9,10,11,12,13')"),
                         m_pGlobal->connectionName()));
}

void tst_ZlcExportDlg::init()
{
    // Removes the whole group. Tests store keys below it, such as LastExpDir/DefectPics, and a
    // value left over would change how the next dialog opens.
    ZlcSettings::remove(QStringLiteral("LastExpDir"));
    m_pGlobal->setDoubleAuditing(false);
}

void tst_ZlcExportDlg::offeredFormats_data()
{
    QTest::addColumn<kUsageType>("usage");
    QTest::addColumn<QStringList>("plugins");
    QTest::addColumn<QStringList>("offered");
    // "Param" is stored after "ProcComma" as number 7 but expected before "Proc0", so the list has
    // to be sorted by name and not by ID.
    const QStringList lots{"Alpha", "Beta", "Param", "Proc0", "Proc1", "Proc2", "ProcComma", "Zeta"};
    QTest::newRow("lots, no plug-ins") << kUsageType::Lots << QStringList() << lots;
    // Capitals come before small letters in this order: "Twin export" lands between "ProcComma"
    // and "Zeta", while "stock list" follows "Zeta".
    QTest::newRow("lots, lower-case plug-in sorts last")
        << kUsageType::Lots << QStringList{"stock list", "Twin export"}
        << QStringList{"Alpha", "Beta", "Param", "Proc0", "Proc1", "Proc2", "ProcComma", "Twin export", "Zeta",
                       "stock list"};
    QTest::newRow("options menu") << kUsageType::OptionsMenu << QStringList{"Stock list"}
                                  << QStringList{"General", "Stock list"};
    // These rows tie the usages to the numbers stored in kFormats: 2 for selected units, 3 for
    // erasable devices and 4 for packages, beside 0 for lots and 6 for the options menu.
    QTest::newRow("selected units") << kUsageType::SelectedUnits << QStringList() << QStringList{"Selected"};
    QTest::newRow("erasable devices") << kUsageType::ErasableDevices << QStringList() << QStringList{"Erased"};
    QTest::newRow("packages") << kUsageType::Packages << QStringList() << QStringList{"Pack"};
    // exportWithoutFormatStaysOpen depends on this empty list. A stored format for units would
    // break both tests.
    QTest::newRow("units: none of type 2") << kUsageType::Units << QStringList() << QStringList();
}

void tst_ZlcExportDlg::offeredFormats()
{
    TESTDB_REQUIRE();
    QFETCH(kUsageType, usage);
    QFETCH(QStringList, plugins);
    QFETCH(QStringList, offered);
    auto dialog = makeDialog(usage, plugins);
    auto *combo = child<QComboBox>(dialog.get(), "cmb_format");
    QCOMPARE(itemsOf(combo), offered);
    // The plug-ins come back in the order they were given, "stock list" before "Twin export",
    // although the combo box shows them sorted.
    QCOMPARE(dialog->pluginFormats(), plugins);
    // lineEdit returns null unless the combo box is editable, so the box must be editable with a
    // line edit that takes no typing.
    QVERIFY(combo->lineEdit()->isReadOnly());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Export"));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
}

void tst_ZlcExportDlg::zipRowAndHeight_data()
{
    QTest::addColumn<kUsageType>("usage");
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<bool>("zipShown");
    QTest::addColumn<bool>("zipChecked");
    QTest::addColumn<QString>("zipText");
    QTest::addColumn<int>("height");
    const QString defects = QStringLiteral("Create a ZIP file (with defect pictures, if any)");
    const QString packages = QStringLiteral("Create a ZIP file (with package pictures, if any)");
    // Double auditing adds 35 to the height: 195 becomes 230 and 166 becomes 201. Packages,
    // erasable devices and the options menu are 29 lower than lots and selected units.
    QTest::newRow("lots") << kUsageType::Lots << false << true << true << defects << 195;
    QTest::newRow("lots, double auditing") << kUsageType::Lots << true << true << true << defects << 230;
    QTest::newRow("selected units") << kUsageType::SelectedUnits << true << true << true << defects << 230;
    // Unticked although the test stores DefectPics as true, so the remembered choice must not
    // reach packages.
    QTest::newRow("packages") << kUsageType::Packages << false << true << false << packages << 166;
    QTest::newRow("packages, double auditing") << kUsageType::Packages << true << true << false << packages << 201;
    QTest::newRow("erasable devices") << kUsageType::ErasableDevices << false << false << false << defects << 166;
    QTest::newRow("options menu") << kUsageType::OptionsMenu << true << false << false << defects << 201;
}

void tst_ZlcExportDlg::zipRowAndHeight()
{
    TESTDB_REQUIRE();
    QFETCH(kUsageType, usage);
    QFETCH(bool, doubleAuditing);
    QFETCH(bool, zipShown);
    QFETCH(bool, zipChecked);
    QFETCH(QString, zipText);
    QFETCH(int, height);
    m_pGlobal->setDoubleAuditing(doubleAuditing);
    // Stored as true so that an unticked box in the results comes from the usage and not from a
    // missing setting.
    ZlcSettings::setValue(QStringLiteral("LastExpDir/DefectPics"), true);
    // "Plug" sorts after "Alpha" and "General". The expected heights are those of a stored format
    // and not the 136 of a plug-in.
    auto dialog = makeDialog(usage, {QStringLiteral("Plug")});
    auto *zip = child<QCheckBox>(dialog.get(), "chk_DefectPics");
    QCOMPARE(zip->isVisible(), zipShown);
    QCOMPARE(zip->isChecked(), zipChecked);
    QCOMPARE(zip->text(), zipText);
    QCOMPARE(child<QFrame>(dialog.get(), "frm_AuditData")->isVisible(), doubleAuditing);
    // The form's height, unless the rows need more at this platform's fonts.
    const int fitted = qMax(height, dialog->minimumSizeHint().height());
    // Minimum and maximum are equal, so the user cannot change the height. The actual height is
    // polled below because a resize may arrive only with later events.
    QCOMPARE(dialog->minimumHeight(), fitted);
    QCOMPARE(dialog->maximumHeight(), fitted);
    QTRY_COMPARE(dialog->height(), fitted);
    QCOMPARE(dialog->maximumWidth(), qMax(402, dialog->minimumSizeHint().width()));
}

void tst_ZlcExportDlg::auditChoice_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::newRow("report view") << "Alpha" << true << true << false;
    QTest::newRow("audit parameter") << "Param" << true << true << false;
    QTest::newRow("no audit data") << "Beta" << false << false << false;
    // The fourth argument of zlbData decides: 0 ticks the first audit, 1 the second, and 2
    // disables the choice. Spaces, small letters and the zlbc_db prefix in the stored calls must
    // make no difference.
    QTest::newRow("call with 0") << "Proc0" << true << true << false;
    QTest::newRow("call with 1") << "Proc1" << true << false << true;
    QTest::newRow("call with 2 beats the view") << "Proc2" << false << false << false;
    // The comma in desc splits the definition into six parts where "Proc2" has five. The 2 in the
    // call then no longer counts, and Units_Reports gives the first audit.
    QTest::newRow("sixth part: the view decides") << "ProcComma" << true << true << false;
}

void tst_ZlcExportDlg::auditChoice()
{
    TESTDB_REQUIRE();
    QFETCH(QString, format);
    QFETCH(bool, enabled);
    QFETCH(bool, first);
    QFETCH(bool, second);
    m_pGlobal->setDoubleAuditing(true);
    auto dialog = makeDialog(kUsageType::Lots);
    choose(dialog.get(), format);
    const AuditState state = auditState(dialog.get());
    QCOMPARE(state.enabled, enabled);
    QCOMPARE(state.first, first);
    QCOMPARE(state.second, second);
    // The public question has to agree with the frame, since both answer whether the format has
    // audit data to choose from.
    QCOMPARE(dialog->formatPermitsAuditParam(format), enabled);

    // Without double auditing the frame is not there and no audit is chosen.
    m_pGlobal->setDoubleAuditing(false);
    auto single = makeDialog(kUsageType::Lots);
    choose(single.get(), format);
    QVERIFY(!child<QFrame>(single.get(), "frm_AuditData")->isVisible());
    // For "Proc1" the first dialog ticked the second audit. Here both answers must be false after
    // Export, so the call in the definition may not leak through the hidden frame.
    QTest::mouseClick(child<QPushButton>(single.get(), "btn_export"), Qt::LeftButton);
    QCOMPARE(single->result(), int(QDialog::Accepted));
    QVERIFY(!single->isOnly1stAudit());
    QVERIFY(!single->isOnly2ndAudit());
}

void tst_ZlcExportDlg::pluginHidesFileTypesAndAudit()
{
    TESTDB_REQUIRE();
    m_pGlobal->setDoubleAuditing(true);
    ZlcSettings::setValue(QStringLiteral("LastExpDir/DefectPics"), true);
    auto dialog = makeDialog(kUsageType::Lots, {QStringLiteral("Twin export")});
    auto *zip = child<QCheckBox>(dialog.get(), "chk_DefectPics");
    // These two checks give the later ones their meaning: both ticks are on before the plug-in is
    // chosen, so it must be the plug-in that clears them.
    QVERIFY(auditState(dialog.get()).first);
    QVERIFY(zip->isChecked());

    choose(dialog.get(), QStringLiteral("Twin export"));
    QVERIFY(!child<QFrame>(dialog.get(), "frm_Format")->isVisible());
    QVERIFY(!child<QFrame>(dialog.get(), "frm_AuditData")->isVisible());
    QVERIFY(!zip->isVisible());
    // Hiding the box is not enough. A tick left on a hidden box would be a choice the user can no
    // longer see or undo.
    QVERIFY(!zip->isChecked());
    const AuditState plugin = auditState(dialog.get());
    QVERIFY(!plugin.first && !plugin.second);
    QCOMPARE(dialog->maximumHeight(), 136);
    QTRY_COMPARE(dialog->height(), 136);
    QVERIFY(!dialog->formatPermitsAuditParam(QStringLiteral("Twin export")));

    choose(dialog.get(), QStringLiteral("Alpha"));
    QVERIFY(child<QFrame>(dialog.get(), "frm_Format")->isVisible());
    QVERIFY(child<QFrame>(dialog.get(), "frm_AuditData")->isVisible());
    QVERIFY(auditState(dialog.get()).first);
    QVERIFY(zip->isVisible());
    // Going back to a stored format brings the rows and the audit tick back, but not the ZIP tick,
    // even though the setting still says true.
    QVERIFY(!zip->isChecked());
    QTRY_COMPARE(dialog->height(), 230);
}

void tst_ZlcExportDlg::rememberedChoices_data()
{
    QTest::addColumn<QVariant>("fileFormat"); // invalid: not stored
    QTest::addColumn<QVariant>("formatBinary");
    QTest::addColumn<bool>("openFile");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("zipChecked");
    // FileFormat counts first: 1 is the workbook, 2 XML and 3 CSV. If it is absent or 0,
    // FormatBinary decides, and false there means XML. An unknown number such as 7 gives the
    // workbook without asking FormatBinary, which is false in that row.
    QTest::newRow("nothing stored") << QVariant() << QVariant() << false << "rbt_FrmtBin" << true;
    QTest::newRow("older binary form off") << QVariant() << QVariant(false) << true << "rbt_FrmtXml" << true;
    QTest::newRow("0 reads the older form") << QVariant(0) << QVariant(false) << false << "rbt_FrmtXml" << true;
    QTest::newRow("xlsx") << QVariant(1) << QVariant(false) << false << "rbt_FrmtBin" << true;
    QTest::newRow("xml beats the older form") << QVariant(2) << QVariant(true) << true << "rbt_FrmtXml" << true;
    QTest::newRow("csv: no zip") << QVariant(3) << QVariant() << false << "rbt_FrmtCSV" << false;
    QTest::newRow("unknown: the workbook") << QVariant(7) << QVariant(false) << false << "rbt_FrmtBin" << true;
}

void tst_ZlcExportDlg::rememberedChoices()
{
    TESTDB_REQUIRE();
    QFETCH(QVariant, fileFormat);
    QFETCH(QVariant, formatBinary);
    QFETCH(bool, openFile);
    QFETCH(QString, checked);
    QFETCH(bool, zipChecked);
    // An invalid value is not written at all, so the key is really absent in that row.
    if (fileFormat.isValid())
        ZlcSettings::setValue(QStringLiteral("LastExpDir/FileFormat"), fileFormat);
    if (formatBinary.isValid())
        ZlcSettings::setValue(QStringLiteral("LastExpDir/FormatBinary"), formatBinary);
    ZlcSettings::setValue(QStringLiteral("LastExpDir/OpenFile"), openFile);
    ZlcSettings::setValue(QStringLiteral("LastExpDir/DefectPics"), true);
    auto dialog = makeDialog(kUsageType::Lots);
    for (const char *name : {"rbt_FrmtBin", "rbt_FrmtXml", "rbt_FrmtCSV"})
        QCOMPARE(child<QRadioButton>(dialog.get(), name)->isChecked(), checked == QLatin1String(name));
    QCOMPARE(child<QCheckBox>(dialog.get(), "chk_OpenFile")->isChecked(), openFile);
    auto *zip = child<QCheckBox>(dialog.get(), "chk_DefectPics");
    QCOMPARE(zip->isChecked(), zipChecked);
    // One column serves both checks. DefectPics is true in all rows, so the box is unticked only
    // for CSV, and there it must be disabled too.
    QCOMPARE(zip->isEnabled(), zipChecked);
}

void tst_ZlcExportDlg::csvClearsAndDisablesZip()
{
    TESTDB_REQUIRE();
    ZlcSettings::setValue(QStringLiteral("LastExpDir/DefectPics"), true);
    auto dialog = makeDialog(kUsageType::Lots);
    auto *zip = child<QCheckBox>(dialog.get(), "chk_DefectPics");
    QVERIFY(zip->isChecked() && zip->isEnabled());
    clickBox(child<QRadioButton>(dialog.get(), "rbt_FrmtCSV"));
    QVERIFY(!zip->isChecked());
    QVERIFY(!zip->isEnabled());
    clickBox(child<QRadioButton>(dialog.get(), "rbt_FrmtXml"));
    // Leaving CSV enables the box again but does not bring the tick back, so the user has to ask
    // for the ZIP file anew.
    QVERIFY(zip->isEnabled());
    QVERIFY(!zip->isChecked());
}

void tst_ZlcExportDlg::acceptedChoices_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fileButton");
    QTest::addColumn<bool>("clickZip");
    QTest::addColumn<bool>("clickOpen");
    QTest::addColumn<QString>("auditButton"); // empty: leave as it opens
    QTest::addColumn<int>("fileType");
    QTest::addColumn<bool>("zip");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    // init has removed the settings, so the ZIP and open boxes start unticked and one click ticks
    // them.
    QTest::newRow("workbook, zip, 1st audit") << "Alpha" << "rbt_FrmtBin" << true << false << "" << 1 << true << true
                                              << false;
    QTest::newRow("xml, open, 2nd audit") << "Alpha" << "rbt_FrmtXml" << false << true << "rbt_2ndAudit" << 2
                                          << false << false << true;
    // "Proc1" brings the second audit with it, so no audit button is clicked and the last value is
    // still true.
    QTest::newRow("csv drops the zip") << "Proc1" << "rbt_FrmtCSV" << true << true << "" << 3 << false << false
                                       << true;
    QTest::newRow("no audit data") << "Beta" << "rbt_FrmtBin" << false << false << "" << 1 << false << false << false;
    // No file button is named because a plug-in hides the file types. The dialog still reports
    // type 1.
    QTest::newRow("plug-in") << "Twin export" << "" << false << true << "" << 1 << false << false << false;
}

void tst_ZlcExportDlg::acceptedChoices()
{
    TESTDB_REQUIRE();
    QFETCH(QString, format);
    QFETCH(QString, fileButton);
    QFETCH(bool, clickZip);
    QFETCH(bool, clickOpen);
    QFETCH(QString, auditButton);
    QFETCH(int, fileType);
    QFETCH(bool, zip);
    QFETCH(bool, first);
    QFETCH(bool, second);
    m_pGlobal->setDoubleAuditing(true);
    auto dialog = makeDialog(kUsageType::Lots, {QStringLiteral("Twin export")});
    choose(dialog.get(), format);
    // The ZIP box is clicked before the file type, so that CSV must clear it.
    if (clickZip)
        clickBox(child<QCheckBox>(dialog.get(), "chk_DefectPics"));
    if (!fileButton.isEmpty())
        clickBox(child<QRadioButton>(dialog.get(), qPrintable(fileButton)));
    if (clickOpen)
        clickBox(child<QCheckBox>(dialog.get(), "chk_OpenFile"));
    if (!auditButton.isEmpty())
        clickBox(child<QRadioButton>(dialog.get(), qPrintable(auditButton)));
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_export"), Qt::LeftButton);

    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->formatName(), format);
    QCOMPARE(int(dialog->expFileType()), fileType);
    QCOMPARE(dialog->isZip(), zip);
    QCOMPARE(dialog->isOpenFile(), clickOpen);
    QCOMPARE(dialog->isOnly1stAudit(), first);
    QCOMPARE(dialog->isOnly2ndAudit(), second);
    // The export run stores the choices, not the dialog.
    QVERIFY(!ZlcSettings::contains(QStringLiteral("LastExpDir/FileFormat")));
    QVERIFY(!ZlcSettings::contains(QStringLiteral("LastExpDir/OpenFile")));
    QVERIFY(!ZlcSettings::contains(QStringLiteral("LastExpDir/DefectPics")));
}

void tst_ZlcExportDlg::exportWithoutFormatStaysOpen()
{
    TESTDB_REQUIRE();
    // The units have no export formats of their own.
    auto dialog = makeDialog(kUsageType::Units);
    QCOMPARE(child<QComboBox>(dialog.get(), "cmb_format")->count(), 0);
    // Has to exist before the click: the message box runs its own event loop, and mouseClick would
    // not return until something closes the box.
    ModalAnswerer watcher;
    watcher.closeEveryBox();
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_export"), Qt::LeftButton);
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(watcher.boxes.first().text, QStringLiteral("Please select a format"));
    QCOMPARE(watcher.boxes.first().icon, QMessageBox::Information);
    QVERIFY(dialog->isVisible());
    // A new QDialog already has this result, so the check means that the click did not accept the
    // dialog.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(dialog->formatName().isEmpty());
}

void tst_ZlcExportDlg::cancelRejects()
{
    TESTDB_REQUIRE();
    auto dialog = makeDialog(kUsageType::Packages);
    // A new dialog already counts as rejected, so the result is set to accepted first. Otherwise
    // the check below would pass even if Cancel did nothing.
    dialog->setResult(QDialog::Accepted);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btn_cancel"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    // "Pack" is on offer here, so the empty name shows that a format is reported only after
    // Export.
    QVERIFY(dialog->formatName().isEmpty());
}

// The .moc include below is needed because the class with Q_OBJECT is declared in this .cpp file
// and not in a header.
QTEST_MAIN(tst_ZlcExportDlg)
#include "tst_zlcexportdlg.moc"
