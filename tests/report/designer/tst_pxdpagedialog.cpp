/*
 * Drives the report and page settings dialog with simulated clicks and keystrokes, then compares
 * the widgets and the report options behind them. A test opens a designer, may prepare its
 * options, and opens the dialog on that document through a small wrapper that finds widgets by
 * object name. An accepted OK is followed by applyChanges() in the wrapper, after which the test
 * reads the document again. The last test instead lets the main window open the dialog modally and
 * answers it from a callback. The designer is declared before the dialog, so the dialog is
 * destroyed while the document and window still exist.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdpagedialog.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/designer/pxdruler.h"
#include "report/engine/pagrexpagesize.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Owns one open dialog and offers user-like actions on its widgets. The unique_ptr makes it
// move-only, which is enough for open() to return it by value.
struct Dialog
{
    std::unique_ptr<PxdPageDialog> dialog;

    // T may be a base class of the real widget. tick() asks for QAbstractButton and so serves
    // check boxes and radio buttons alike, and setValue() asks for QAbstractSpinBox to cover whole
    // and decimal fields.
    template <class T>
    T *w(const char *name) const
    {
        return namedChild<T>(dialog.get(), name);
    }
    // Clicks only when the state differs, so asking for a state that is already set does nothing.
    // A checked radio button in an exclusive group cannot be cleared by clicking it; tick its
    // counterpart on instead. A failed check here marks the test as failed but returns only from
    // this helper, so the caller runs on.
    void tick(const char *name, bool on)
    {
        auto *box = w<QAbstractButton>(name);
        // The click lands near the left edge, on the indicator. The centre of a wide button can
        // lie beyond its label, where a check box does not react.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        QCOMPARE(box->isChecked(), on);
    }
    // Replaces the whole text by typing and leaves the field with Tab, so the value is committed
    // as it would be for a user. The number is typed with a dot as decimal sign whatever the
    // locale; the callers here pass whole numbers.
    void setValue(const char *name, double value)
    {
        auto *box = w<QAbstractSpinBox>(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Chosen from the keyboard, as a user picks an entry of a closed combo.
    void choose(const char *name, const QString &entry)
    {
        auto *combo = w<QComboBox>(name);
        combo->setFocus();
        // The typed characters are searched as one growing prefix, "A" and then "A4", as long as
        // they follow each other quickly. The comparison below catches a search that stopped at
        // another entry.
        QTest::keyClicks(combo, entry);
        QCOMPARE(combo->currentText(), entry);
    }
    // Blocks while the dialog shows a modal message in answer to the click, so a test that expects
    // one must set up its answerer first.
    void press(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(w<QDialogButtonBox>("buttonBox")->button(which), Qt::LeftButton);
    }
    // OK with the apply the main window runs after it; false when refused.
    bool ok()
    {
        press(QDialogButtonBox::Ok);
        // Both conditions are needed: a refused OK leaves the dialog visible, and a dialog that
        // has closed counts only if it closed as accepted. Changes are applied in that case alone.
        if (dialog->isVisible() || dialog->result() != QDialog::Accepted)
            return false;
        dialog->applyChanges();
        return true;
    }
    // Reads the language codes stored with the entries, not the names displayed, in list order
    // from the top.
    QStringList languages() const
    {
        QStringList names;
        auto *list = w<QListWidget>("listLang");
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->data(Qt::UserRole).toString();
        return names;
    }
};

// Returns a reference into the live definition, so a call made after ok() sees the applied values.
// It is const; tests that prepare options go through the definition itself.
const PagrexReportOptions &options(const Designer &d)
{
    return d.doc->definition()->options();
}

} // namespace

class tst_PxdPageDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

    // Activates the window because Qt moves keyboard focus only within an active one. Without
    // that, the Tab in setValue() would not make a spin box lose focus.
    static Dialog open(const Designer &d)
    {
        Dialog g;
        g.dialog = std::make_unique<PxdPageDialog>(d.doc, d.window.get());
        g.dialog->show();
        QApplication::setActiveWindow(g.dialog.get());
        return g;
    }

private slots:
    void initTestCase() { registerPagrexItems(); }
    // Runs before each test function and each data row, so settings left by one do not reach the
    // next.
    void init() { clearSettings(); }

    // Checks the dialog as it opens on an untouched report: fixed texts, the contents of the
    // combos and the defaults.
    void form()
    {
        Designer d = openDesigner(false);
        Dialog g = open(d);
        QCOMPARE(g.dialog->windowTitle(), QStringLiteral("Report and page settings"));
        QCOMPARE(g.dialog->objectName(), QStringLiteral("PxdPageDialogUI"));
        QVERIFY(g.w<QLineEdit>("reportName")->isReadOnly());
        QCOMPARE(g.w<QLineEdit>("reportName")->text(), QStringLiteral("Test"));
        QVERIFY(!g.w<QWidget>("comboColor")->isEnabled());
        auto *encodings = g.w<QComboBox>("comboEncoding");
        QStringList names;
        for (int i = 0; i < encodings->count(); ++i)
            names << encodings->itemText(i);
        const QStringList expected{
            "Latin1",     "Big5",       "Big5-HKSCS", "eucJP",      "eucKR",      "GB2312",      "GBK",
            "GB18030",    "JIS7",       "Shift-JIS",  "TSCII",      "utf8",       "UTF-8",       "KOI8-R",
            "KOI8-U",     "ISO8859-1",  "ISO8859-2",  "ISO8859-3",  "ISO8859-4",  "ISO8859-5",   "ISO8859-6",
            "ISO8859-7",  "ISO8859-8",  "ISO8859-9",  "ISO8859-10", "ISO8859-13", "ISO8859-14",  "ISO8859-15",
            "IBM 850",    "IBM 866",    "CP874",      "CP1250",     "CP1251",     "CP1252",      "CP1253",
            "CP1254",     "CP1255",     "CP1256",     "CP1257",     "CP1258",     "Apple Roman", "TIS-620"};
        // Compares order as well as spelling, so moving an entry fails too. "utf8" and "UTF-8" are
        // two separate entries.
        QCOMPARE(names, expected);
        auto *papers = g.w<QComboBox>("comboPageSize");
        // The combo has one entry for each row of the size table, so a paper added there must
        // appear here as well, and CUSTOM has to stay last.
        QCOMPARE(papers->count(), pageSizeTable().size());
        QCOMPARE(papers->itemText(papers->count() - 1), QStringLiteral("CUSTOM"));
        auto *languages = g.w<QComboBox>("comboLang");
        // The code sits in the item data, apart from the text. "00" comes first, yet "en" is what
        // is selected at the start.
        QCOMPARE(languages->itemData(0).toString(), QStringLiteral("00"));
        QCOMPARE(languages->currentData().toString(), QStringLiteral("en"));
        // A new report has its page header and footer.
        QVERIFY(g.w<QCheckBox>("cbPageHeader")->isChecked());
        QVERIFY(g.w<QCheckBox>("cbPageFooter")->isChecked());
        QVERIFY(!g.w<QCheckBox>("cbReportHeader")->isChecked());
    }

    // Rows break several rules at once to fix the order of the checks: label size, then row and
    // column counts, then sections. The first row has width 0, no rows, no columns and a footer,
    // and still expects only the size message. An empty message means that OK is accepted.
    void labelMode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("headers");
        QTest::addColumn<QString>("message");
        const QString size = QStringLiteral("Label size must be valid, please set label settings correctly.");
        const QString count = QStringLiteral("Please set the number of label rows and columns.");
        const QString sections = QStringLiteral("In label mode the headers and footers are not allowed sections.");
        QTest::newRow("the size before all") << 2 << 0.0 << 0 << 0 << true << size;
        QTest::newRow("rows before sections") << 2 << 50.0 << 0 << 3 << true << count;
        QTest::newRow("columns") << 2 << 50.0 << 4 << 0 << false << count;
        QTest::newRow("a section") << 2 << 50.0 << 4 << 3 << true << sections;
        QTest::newRow("a valid layout") << 2 << 50.0 << 4 << 3 << false << QString();
        QTest::newRow("not a label report") << 0 << 0.0 << 0 << 0 << true << QString();
    }
    void labelMode()
    {
        QFETCH(int, type);
        QFETCH(double, width);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, headers);
        QFETCH(QString, message);
        Designer d = openDesigner(false);
        Dialog g = open(d);
        // The combo index doubles as the report type: the accepted rows expect reportType() to
        // equal the index set here.
        g.w<QComboBox>("comboReportType")->setCurrentIndex(type);
        g.setValue("wLabelWidth", width);
        g.setValue("wLabelHeight", 30);
        g.setValue("wLabelRows", rows);
        g.setValue("wLabelColumns", columns);
        g.tick("cbPageHeader", false);
        // The header is always off, so in the refused section row the footer alone is enough to
        // break the rule. Both boxes start checked in a new report, which is why they are set
        // explicitly.
        g.tick("cbPageFooter", headers);
        // Has to exist before ok(), since the error box is modal and would otherwise hold up the
        // click.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        const bool accepted = g.ok();
        if (message.isEmpty()) {
            QVERIFY(accepted);
            QVERIFY(answerer.texts().isEmpty());
            QCOMPARE(options(d).reportType(), type);
            // Label values are stored for an ordinary report too: the last row has type 0 and
            // expects a size of 0 by 30 and 0 rows.
            QCOMPARE(options(d).labelLayout().size, QSizeF(width, 30));
            QCOMPARE(options(d).labelLayout().rowCount, rows);
            return;
        }
        // A refusal shows exactly one box, keeps the dialog open with its input, and leaves the
        // options alone: type 2 was chosen, but the report still has its old type.
        QVERIFY(!accepted);
        QVERIFY(g.dialog->isVisible());
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Settings error")});
        QCOMPARE(answerer.texts(), QStringList{message});
        // Every value is kept.
        QCOMPARE(g.w<QDoubleSpinBox>("wLabelWidth")->value(), width);
        QCOMPARE(g.w<QSpinBox>("wLabelRows")->value(), rows);
        QCOMPARE(options(d).reportType(), int(PagrexReportOptions::Report));
    }

    // "shown" is what the size fields display, or what is typed into them when they are editable;
    // "stored" is what the options hold after OK. A4 swaps its sides with the orientation, while a
    // custom size is kept as typed: 100 by 50 stays so even in portrait.
    void paper_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QSizeF>("stored");
        QTest::newRow("A4 landscape") << "A4" << true << QSizeF(297, 210) << false << QSizeF(297, 210);
        QTest::newRow("A4 portrait") << "A4" << false << QSizeF(210, 297) << false << QSizeF(210, 297);
        QTest::newRow("custom landscape") << "CUSTOM" << true << QSizeF(100, 50) << true << QSizeF(100, 50);
        QTest::newRow("custom portrait") << "CUSTOM" << false << QSizeF(100, 50) << true << QSizeF(100, 50);
    }
    void paper()
    {
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, shown);
        QFETCH(bool, editable);
        QFETCH(QSizeF, stored);
        Designer d = openDesigner(false);
        Dialog g = open(d);
        // The orientation is set before the paper because turning the page later does not change
        // the sizes on display, as opensALandscapeA4() checks.
        g.tick(landscape ? "radioL" : "radioP", true);
        g.choose("comboPageSize", paper);
        auto *width = g.w<QDoubleSpinBox>("spWidth");
        auto *height = g.w<QDoubleSpinBox>("spHeight");
        QCOMPARE(width->isEnabled(), editable);
        QCOMPARE(height->isEnabled(), editable);
        if (editable) {
            g.setValue("spWidth", shown.width());
            g.setValue("spHeight", shown.height());
        }
        QCOMPARE(QSizeF(width->value(), height->value()), shown);
        QVERIFY(g.ok());
        QCOMPARE(options(d).pageSize(), stored);
        QCOMPARE(options(d).orientation(), landscape ? 1 : 0);
        QCOMPARE(pageSizeName(options(d).pageSizeId()), paper);
        // The design sections follow the new width.
        const double printable = stored.width() - options(d).margins().left - options(d).margins().right;
        QCOMPARE(d.section(PagrexSection::Detail)->sectionScene()->title().isEmpty(), false);
        // The section is as wide as the printable area in pixels plus its ruler. With margins of
        // 10 mm on both sides, for example, A4 landscape gives 297 - 10 - 10 = 277 mm to convert.
        QCOMPARE(d.section(PagrexSection::Detail)->width(),
                 PagrexUnitConverter().mmToPixel(printable) + PxdRuler::kThickness);
    }

    void opensALandscapeA4()
    {
        Designer d = openDesigner(false);
        d.doc->definition()->options().setOrientation(PagrexReportOptions::Landscape);
        // The size passed is an invalid QSizeF, so the 297 by 210 expected below has to come from
        // the paper name and the orientation.
        d.doc->definition()->options().setPageSizeName(QStringLiteral("A4"), QSizeF());
        Dialog g = open(d);
        QVERIFY(g.w<QRadioButton>("radioL")->isChecked());
        QCOMPARE(g.w<QComboBox>("comboPageSize")->currentText(), QStringLiteral("A4"));
        QCOMPARE(g.w<QDoubleSpinBox>("spWidth")->value(), 297.0);
        QCOMPARE(g.w<QDoubleSpinBox>("spHeight")->value(), 210.0);
        QVERIFY(!g.w<QDoubleSpinBox>("spWidth")->isEnabled());
        // Turning to portrait afterwards does not change what is shown.
        g.tick("radioP", true);
        QCOMPARE(g.w<QDoubleSpinBox>("spWidth")->value(), 297.0);
    }

    // The page header goes with its design section and items, and comes back empty.
    void pageHeaderOffAndOn()
    {
        // Makes the header current and puts a label in it, so that the property editor is showing
        // an item which the dialog is about to destroy.
        Designer d = openDesigner(false);
        PxdPropertyEditor *editor = d.window->propertyEditor();
        editor->show();
        PagrexSection *header = d.doc->definition()->pageHeader();
        d.doc->setCurrentDesignSection(d.doc->designSectionOf(header));
        d.place(PagrexSection::PageHeader, QStringLiteral("label"), QPointF(60, 12));
        QCOMPARE(editor->model()->index(PxdPropertyEditor::ObjectNameRow, 1).data().toString(),
                 QStringLiteral("label"));
        // The guarded pointer turns null when the section is deleted, so the test can tell
        // deletion from mere removal. The raw header pointer must not be used after that.
        QPointer<PagrexSection> gone(header);
        {
            Dialog g = open(d);
            g.tick("cbPageHeader", false);
            QVERIFY(g.ok());
        }
        QVERIFY(!gone);
        QVERIFY(!d.doc->definition()->pageHeader());
        QVERIFY(!d.section(PagrexSection::PageHeader));
        // The geometry editor lets go of the item and of the section.
        QCOMPARE(editor->model()->index(PxdPropertyEditor::ObjectNameRow, 1).data().toString(), QStringLiteral("-"));
        QVERIFY(!editor->model()->item(PxdPropertyEditor::XRow, 1)->isEnabled());
        // Another section has to take the place of the deleted one, so the editor is neither empty
        // nor still on the page header.
        QVERIFY(editor->section() != nullptr);
        QVERIFY(editor->model()->index(PxdPropertyEditor::SectionTypeRow, 1).data().toString()
                != QStringLiteral("Page header"));
        QVERIFY(!d.doc->definitionXml().contains(QStringLiteral("pageheader"), Qt::CaseInsensitive));
        {
            Dialog g = open(d);
            QVERIFY(!g.w<QCheckBox>("cbPageHeader")->isChecked());
            g.tick("cbPageHeader", true);
            g.setValue("sbPH", 12);
            QVERIFY(g.ok());
        }
        // This is a new object: it takes its height from the field, holds none of the old items,
        // and its design section is back at the front of the stack.
        PagrexSection *fresh = d.doc->definition()->pageHeader();
        QVERIFY(fresh);
        QCOMPARE(fresh->height(), 12.0);
        QVERIFY(fresh->reportItems().isEmpty());
        QVERIFY(d.section(PagrexSection::PageHeader));
        QCOMPARE(d.scene(PagrexSection::PageHeader)->allReportItems().size(), 0);
        QCOMPARE(d.stacked().first(), d.section(PagrexSection::PageHeader));
    }

    void languages()
    {
        Designer d = openDesigner(false);
        PagrexReportLanguages languages;
        languages.setCodes(QStringLiteral("en,de"));
        d.doc->definition()->options().setLanguages(languages);
        {
            Dialog g = open(d);
            QCOMPARE(g.languages(), (QStringList{"en", "de"}));
            auto *list = g.w<QListWidget>("listLang");
            QCOMPARE(list->item(1)->text(), g.w<QComboBox>("comboLang")->itemText(
                                                g.w<QComboBox>("comboLang")->findData(QStringLiteral("de"))));
            // "en" is listed already.
            QTest::mouseClick(g.w<QPushButton>("btnAdd"), Qt::LeftButton);
            QCOMPARE(g.languages(), (QStringList{"en", "de"}));
            // The first click moves "de" up to row 0 and the second finds it at the top and does
            // nothing. This works only if the selection follows the moved entry; if it stayed on
            // row 1, the second click would lift "en" back up.
            list->setCurrentRow(1);
            QTest::mouseClick(g.w<QPushButton>("btnUp"), Qt::LeftButton);
            QTest::mouseClick(g.w<QPushButton>("btnUp"), Qt::LeftButton);
            QCOMPARE(g.languages(), (QStringList{"de", "en"}));
            QCOMPARE(list->currentRow(), 0);
            QVERIFY(g.ok());
        }
        QCOMPARE(options(d).languages().codes(), QStringLiteral("de,en"));
        {
            Dialog g = open(d);
            auto *list = g.w<QListWidget>("listLang");
            while (list->count() > 0) {
                list->setCurrentRow(0);
                QTest::mouseClick(g.w<QPushButton>("btnRemove"), Qt::LeftButton);
            }
            QVERIFY(g.ok());
        }
        // An emptied list is stored as the code "00", not as an empty string.
        QCOMPARE(options(d).languages().codes(), QStringLiteral("00"));
    }

    void defaultFont()
    {
        Designer d = openDesigner(false);
        QFont font(QStringLiteral("Liberation Serif"), 13);
        // On the Qt 5 scale 63 is demi-bold, which already counts as bold. The dialog knows only
        // bold or not, so OK turns 63 into 75, and clearing the box later gives 50.
        font.setWeight(63);
        d.doc->definition()->options().setDefaultFont(font);
        {
            Dialog g = open(d);
            auto *family = g.w<QFontComboBox>("comboFont");
            // Compares the families that the font system resolves to, so the check also holds
            // where the named font is not installed.
            QCOMPARE(QFontInfo(QFont(family->currentText())).family(), QFontInfo(font).family());
            QVERIFY(g.w<QCheckBox>("cbBold")->isChecked());
            // 13 is no standard size: nothing is selected, and the size is kept.
            QCOMPARE(g.w<QComboBox>("comboFontSize")->currentIndex(), -1);
            g.tick("cbItalic", true);
            QVERIFY(g.ok());
        }
        const QFont stored = options(d).defaultFont();
        QCOMPARE(stored.pointSize(), 13);
        QCOMPARE(stored.weight(), 75);
        QCOMPARE(stored.style(), QFont::StyleItalic);
        QCOMPARE(QFontInfo(stored).family(), QFontInfo(font).family());
        {
            Dialog g = open(d);
            g.choose("comboFontSize", QStringLiteral("14"));
            g.tick("cbBold", false);
            QVERIFY(g.ok());
        }
        QCOMPARE(options(d).defaultFont().pointSize(), 14);
        QCOMPARE(options(d).defaultFont().weight(), 50);
    }

    // Through the main window: OK without a change still marks the
    // document, Cancel leaves the report as it was.
    void okAndCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void okAndCancel()
    {
        QFETCH(bool, ok);
        Designer d = openDesigner(false);
        d.doc->setModified(false);
        const QString before = d.doc->definitionXml();
        // Registered before the dialog is opened, because pageSettingsDialog() returns only after
        // the dialog has been closed.
        onNextModal([ok](QWidget *modal) {
            auto *dialog = qobject_cast<PxdPageDialog *>(modal);
            if (!dialog)
                return;
            // Only the Cancel case edits anything. Unchanged XML then shows that the edits were
            // dropped, while the OK case shows that the modified mark does not depend on a
            // difference.
            if (!ok) {
                namedChild<QCheckBox>(dialog, "cbPageHeader")->setChecked(false);
                namedChild<QRadioButton>(dialog, "radioL")->setChecked(true);
            }
            auto *box = namedChild<QDialogButtonBox>(dialog, "buttonBox");
            QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        d.window->reportDialogs()->pageSettingsDialog();
        QCOMPARE(d.doc->isModified(), ok);
        QCOMPARE(d.doc->definitionXml(), before);
        QVERIFY(d.doc->definition()->pageHeader());
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(tst_PxdPageDialog)
#include "tst_pxdpagedialog.moc"
