/*
 * Exercises the label properties dialog as a user would, by double clicking a placed label and
 * operating the dialog from a callback. The callback must end by closing the dialog, as
 * editByDoubleClick returns after that; the checks that follow read the label's data, its scene
 * size and the definition XML. Texts are kept per language code, with "00" as the entry written
 * without a language, and the language editors are found by that code. Languages and starting
 * values therefore have to be set before the double click.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdfieldexpwidget.h"
#include "report/designer/pxdfieldtextedit.h"
#include "report/designer/pxdlabeloptwidget.h"
#include "report/designer/pxdlabelpropdialog.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/designer/pxdspectextoptwidget.h"
#include "report/designer/qtcolorcombobox.h"

#include "report/engine/pagrexreportoptions.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

// Replaces the label's whole translation map, so a label has exactly the languages passed here.
// The cast is unchecked and relies on the "label" type name.
PagrexLabelItem *placeLabel(const Designer &d, const QMap<QString, QString> &texts)
{
    auto *label = static_cast<PagrexLabelItem *>(d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(10, 4)));
    label->labelData()->translations = texts;
    return label;
}

// Language pages carry the object name "tab_" plus the code, for example "tab_de". The result is
// null if there is no such page, and the callers use it without a check.
PxdFieldExpWidget *page(QDialog *dialog, const char *code)
{
    return dialog->findChild<PxdFieldExpWidget *>(QStringLiteral("tab_") + QLatin1String(code));
}

// The languages the report offers and the one the designer shows.
void setLanguages(const Designer &d, const QString &languages, const QString &current)
{
    PagrexReportLanguages offered;
    offered.setCodes(languages);
    offered.setCurrent(current);
    // Writes into the document's own options, so the setting is there when the dialog is opened
    // later.
    d.doc->definition()->options().setLanguages(offered);
}

} // namespace

class tst_PxdLabelPropDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void initTestCase() { registerPagrexItems(); }
    void init() { clearSettings(); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("germanElement"); // empty: none is written
        QTest::newRow("German typed") << "Hallo" << "<tr lang=\"de\">Hallo</tr>";
        QTest::newRow("German left empty") << "" << "";
    }

    // The report offers "00" and "de", while the label also has an Italian text. The dialog must
    // show a page for that too, and saving must not drop it.
    void roundTrip()
    {
        QFETCH(QString, typed);
        QFETCH(QString, germanElement);
        Designer d = openDesigner(false);
        setLanguages(d, QStringLiteral("00,de"), QStringLiteral("de"));
        PagrexLabelItem *label = placeLabel(d, {{QStringLiteral("00"), QStringLiteral("Hello")},
                                                {QStringLiteral("it"), QStringLiteral("Ciao")}});
        // The dialog changes just the vertical part to bottom; finding right still set afterwards
        // shows that the horizontal part isn't lost on the way.
        label->labelData()->style.alignment = Qt::AlignRight | Qt::AlignTop;

        QStringList titles;
        QString front, title;
        const bool opened = editByDoubleClick(d, PagrexSection::Detail, label, [&](QDialog *dialog) {
            title = dialog->windowTitle();
            auto *tabs = namedChild<QTabWidget>(dialog, "tabLabel");
            titles = pageTitles(tabs);
            front = tabs->currentWidget()->objectName();
            QCOMPARE(page(dialog, "00")->editor()->toPlainText(), QStringLiteral("Hello"));
            // isHidden() tells whether the button itself was hidden. isVisible() would also be
            // false because its page isn't in front, and so would prove nothing.
            QVERIFY(namedChild<QToolButton>(page(dialog, "00"), "btnBuildExpr")->isHidden());
            auto *options = namedChild<QTabWidget>(dialog, "tabOpt");
            // The combo sits on the second options page, which has to be in front before it can be
            // operated.
            clickTab(options, 1);
            pick(namedChild<QComboBox>(dialog, "comboVAlign"), 2);
            clickTab(tabs, 1);
            retype(page(dialog, "de")->editor(), typed);
            press(dialog, QDialogButtonBox::Ok);
        });
        QVERIFY(opened);
        QCOMPARE(title, QStringLiteral("Label properties"));
        QCOMPARE(titles, (QStringList{"Label", "Label [de]", "Label [it]"}));
        // The page of the current language comes up first, although it is the second in the tab
        // order.
        QCOMPARE(front, QStringLiteral("tab_de"));
        QCOMPARE(label->labelData()->style.alignment, int(Qt::AlignRight | Qt::AlignBottom));
        QVERIFY(d.doc->isModified());
        const QString xml = d.doc->definitionXml();
        // The "00" text is written without a lang attribute, other languages with one. A German
        // page left empty must not produce an element at all.
        QVERIFY2(xml.contains(QStringLiteral("<tr>Hello</tr>")), qPrintable(xml));
        QVERIFY(xml.contains(QStringLiteral("<tr lang=\"it\">Ciao</tr>")));
        if (germanElement.isEmpty())
            QVERIFY(!xml.contains(QStringLiteral("lang=\"de\"")));
        else
            QVERIFY(xml.contains(germanElement));
    }

    void frontPageTextIsSelected()
    {
        Designer d = openDesigner(false);
        setLanguages(d, QStringLiteral("00,de"), QStringLiteral("de"));
        PagrexLabelItem *label = placeLabel(d, {{QStringLiteral("00"), QStringLiteral("Hello")},
                                                {QStringLiteral("de"), QStringLiteral("Hallo")}});
        // The selection has to be read before typing. The keys then go in without clearing the
        // editor first, so the result "Servus" also proves that the selected "Hallo" was replaced
        // and not extended.
        QString selected;
        editByDoubleClick(d, PagrexSection::Detail, label, [&](QDialog *dialog) {
            selected = page(dialog, "de")->editor()->textCursor().selectedText();
            // Ctrl+Return in a language editor confirms like OK.
            QTest::keyClicks(page(dialog, "de")->editor(), QStringLiteral("Servus"));
            QTest::keyClick(page(dialog, "de")->editor(), Qt::Key_Return, Qt::ControlModifier);
        });
        QCOMPARE(selected, QStringLiteral("Hallo"));
        QCOMPARE(label->labelData()->translations.value(QStringLiteral("de")), QStringLiteral("Servus"));
        QVERIFY(d.doc->isModified());
    }

    // Changes options on several pages in one go and checks that each arrives in its own field,
    // with the one left alone unchanged.
    void optionsAreStored()
    {
        Designer d = openDesigner(false);
        PagrexLabelItem *label = placeLabel(d, {{QStringLiteral("00"), QStringLiteral("Total")}});
        PagrexLabelData *data = label->labelData();
        // The starting values differ from what is entered later, so that storing has to replace
        // them. The colour is one the combo has no name for, which is why it is listed as "User
        // color 1".
        data->fillChar = QLatin1Char('*');
        data->style.backColor = QColor(1, 2, 3);
        data->style.font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        data->rotation = 90;
        // Not touched in the dialog; it must come back as it was instead of being reset on OK.
        data->cfCode = QStringLiteral("old");
        QString shownColor;
        int shownSpacing = 0;
        editByDoubleClick(d, PagrexSection::Detail, label, [&](QDialog *dialog) {
            auto *general = namedChild<PxdLabelOptWidget>(dialog, "tabGeneral");
            // These widgets exist in the options page but are of no use for a label, so they are
            // expected to be hidden, not missing; namedChild still finds them.
            QVERIFY(namedChild<QLineEdit>(general, "leDescription")->isHidden());
            QVERIFY(namedChild<QLineEdit>(general, "argText")->isHidden());
            QVERIFY(namedChild<QCheckBox>(general, "cbHideRepeated")->isHidden());
            shownColor = namedChild<QtColorComboBox>(general, "comboBackColor")->currentText();
            toggle(namedChild<QCheckBox>(general, "cbWordWrap"));
            toggle(namedChild<QCheckBox>(general, "cbPinLeft"));
            toggle(namedChild<QCheckBox>(general, "cbBGDesign"));
            pick(namedChild<QComboBox>(general, "comboBGMode"), 1);
            pick(namedChild<QtColorComboBox>(general, "comboBackColor"), 2); // Red
            auto *special = namedChild<PxdSpecTextOptWidget>(dialog, "tabSpecial");
            // Brings the page with the spin boxes to the front before anything is typed into them.
            clickTab(namedChild<QTabWidget>(dialog, "tabOpt"), 1);
            shownSpacing = namedChild<QSpinBox>(special, "spSpacing")->value();
            retype(namedChild<QSpinBox>(special, "spRotation"), QStringLiteral("45"));
            retype(namedChild<QSpinBox>(special, "spSpacing"), QStringLiteral("-3"));
            // Row 3 corresponds to QFont::SmallCaps, whose enum value is also 3.
            pick(namedChild<QComboBox>(special, "comboCapitalization"), 3);
            // Emptying the field must remove the fill character: the stored '*' becomes the null
            // character, not a blank.
            retype(namedChild<QLineEdit>(special, "fillChar"), QString());
            auto *panel = namedChild<PxdPrintWhenPanel>(dialog, "printWhenPanel");
            // The print condition is on the second page of the panel's own tab widget, separate
            // from the tabs of the options.
            clickTab(namedChild<QTabWidget>(panel, "tabWidget"), 1);
            retype(namedChild<QLineEdit>(panel, "printWhen"), QStringLiteral("$P{Show}"));
            press(dialog, QDialogButtonBox::Ok);
        });
        QCOMPARE(shownColor, QStringLiteral("User color 1"));
        QCOMPARE(shownSpacing, 2);
        QVERIFY(data->wordbreak);
        // Both sides are checked, so a pin stored on the wrong side or on both is noticed.
        QVERIFY(label->pinToLeft());
        QVERIFY(!label->pinToRight());
        QVERIFY(data->style.bgDesign);
        QCOMPARE(data->style.bgMode, 1);
        QCOMPARE(data->style.backColor, QColor(Qt::red));
        QCOMPARE(data->rotation, 45);
        QCOMPARE(data->style.font.letterSpacing(), -3.0);
        // The spacing type is checked as well, since -3 would mean something else as a percentage.
        QCOMPARE(data->style.font.letterSpacingType(), QFont::AbsoluteSpacing);
        QCOMPARE(data->style.font.capitalization(), QFont::SmallCaps);
        QCOMPARE(data->fillChar, QChar(0));
        QCOMPARE(data->printWhen, QStringLiteral("$P{Show}"));
        QCOMPARE(data->cfCode, QStringLiteral("old"));
    }

    // A label grows on OK just when neither flag is set; either one alone keeps the size it was
    // given.
    void growsToItsText_data()
    {
        QTest::addColumn<bool>("wordBreak");
        QTest::addColumn<bool>("autoHeight");
        QTest::addColumn<bool>("grows");
        QTest::newRow("neither") << false << false << true;
        QTest::newRow("word break") << true << false << false;
        QTest::newRow("automatic height") << false << true << false;
    }

    void growsToItsText()
    {
        QFETCH(bool, wordBreak);
        QFETCH(bool, autoHeight);
        QFETCH(bool, grows);
        Designer d = openDesigner(false);
        PagrexLabelItem *label = placeLabel(d, {{QStringLiteral("00"), QStringLiteral("x")}});
        label->labelData()->wordbreak = wordBreak;
        label->labelData()->autoHeight = autoHeight;
        label->setSceneSize(QSizeF(20, 8));
        // Read back from the label instead of repeating 20 x 8, so the comparison uses the size
        // the item really took.
        const QSizeF placed = label->sceneSize();
        editByDoubleClick(d, PagrexSection::Detail, label, [&](QDialog *dialog) {
            retype(page(dialog, "00")->editor(), QStringLiteral("A text far wider than twenty pixels"));
            press(dialog, QDialogButtonBox::Ok);
        });
        const QSizeF size = label->sceneSize();
        // A longer single line needs more width but not necessarily more height, hence the strict
        // comparison for one and the loose one for the other.
        if (grows) {
            QVERIFY(size.width() > placed.width());
            QVERIFY(size.height() >= placed.height());
        } else {
            QCOMPARE(size, placed);
        }
    }

    // The counterpart to growing: 400 x 60 is far more than "x" needs, and pressing OK must not
    // shrink the label to its text.
    void keepsASizeThatFits()
    {
        Designer d = openDesigner(false);
        PagrexLabelItem *label = placeLabel(d, {{QStringLiteral("00"), QStringLiteral("x")}});
        label->setSceneSize(QSizeF(400, 60));
        editByDoubleClick(d, PagrexSection::Detail, label,
                          [&](QDialog *dialog) { press(dialog, QDialogButtonBox::Ok); });
        QCOMPARE(label->sceneSize(), QSizeF(400, 60));
    }

    void cancelLeavesEverything()
    {
        Designer d = openDesigner(false);
        setLanguages(d, QStringLiteral("00,de"), QStringLiteral("00"));
        PagrexLabelItem *label = placeLabel(d, {{QStringLiteral("00"), QStringLiteral("Hello")}});
        label->labelData()->style.alignment = Qt::AlignRight | Qt::AlignTop;
        // Taken after the setup and before the dialog, so a difference later comes from opening
        // and cancelling it.
        const QString before = d.doc->definitionXml();
        const QSizeF size = label->sceneSize();
        editByDoubleClick(d, PagrexSection::Detail, label, [&](QDialog *dialog) {
            // Long enough that a resize during editing or on Cancel would show in the size check
            // below.
            retype(page(dialog, "00")->editor(), QStringLiteral("Changed, and long enough to grow the label"));
            auto *general = namedChild<PxdLabelOptWidget>(dialog, "tabGeneral");
            toggle(namedChild<QCheckBox>(general, "cbWordWrap"));
            pick(namedChild<QComboBox>(dialog, "comboVAlign"), 2);
            retype(namedChild<QLineEdit>(dialog, "itemID"), QStringLiteral("other"));
            press(dialog, QDialogButtonBox::Cancel);
        });
        // The label's text now sits in a translation element, as the shown
        // German page left an empty entry; nothing else differs.
        QString after = d.doc->definitionXml();
        // Turns the wrapped form, tr="1" with Hello inside a tr element, back into plain Hello,
        // with \s* absorbing the indentation. The pattern is this narrow so that another
        // difference in the XML still fails the comparison.
        after.replace(QRegularExpression(QStringLiteral(" tr=\"1\">\\s*<tr>Hello</tr>\\s*</label>")),
                      QStringLiteral(">Hello</label>"));
        QCOMPARE(after, before);
        QCOMPARE(label->sceneSize(), size);
        QCOMPARE(label->labelData()->translations.value(QStringLiteral("00")), QStringLiteral("Hello"));
        // The only trace: the shown German page left an empty entry.
        QVERIFY(label->labelData()->translations.contains(QStringLiteral("de")));
        // value() gives an empty string for a missing key too, so this check counts only together
        // with the contains() before it.
        QVERIFY(label->labelData()->translations.value(QStringLiteral("de")).isEmpty());
    }
};

// Private slots run in the order of their declaration; a slot ending in _data isn't a test but
// supplies the rows for the one it is named after.
QTEST_MAIN(tst_PxdLabelPropDialog)
#include "tst_pxdlabelpropdialog.moc"
