/*
 * Drives the small option widgets of the report designer as a user would and checks what they
 * show, emit and write back. The widgets are a colour combo, the text alignment panel, the
 * print-when panel and the per-language text pages. Many tests pair a _data function, which lists
 * rows, with a body that fetches them, so the columns and the QFETCH names have to match. Where an
 * action opens a modal dialog, its answer is registered through onNextModal first, because the
 * click or key press that opens the dialog comes afterwards. The print-when tests also open a
 * designer and use its document, while the others work on the bare widget.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdfieldexpwidget.h"
#include "report/designer/pxdfieldtextedit.h"
#include "report/designer/pxdlanguage.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/designer/pxdspectextoptwidget.h"
#include "report/designer/qtcolorcombobox.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemfunction.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlabelitem.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

class KindFunction : public PagrexItemFunction
{
public:
    explicit KindFunction(int functionKind) { kind = functionKind; }
    void call(PagrexItem *, PagrexOutput *, PagrexEvaluator *) override {}
};

// Answers the colour dialog that "More..." opens: a colour, or Cancel for
// an invalid one.
void answerColorDialog(const QColor &color)
{
    // The colour is captured by value because the lambda runs later, when the dialog opens and
    // this helper has already returned. A failing QVERIFY inside it leaves the lambda only, not
    // the calling test.
    onNextModal([color](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog);
        if (color.isValid()) {
            dialog->setCurrentColor(color);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

// A shown combo with the standard colours and "More...".
std::unique_ptr<QtColorComboBox> colorCombo()
{
    // With the dialog entry on, the list has 18 rows: the 17 standard colours at 0 to 16 and
    // "More..." at 17. The index and count checks in the tests below build on these numbers.
    auto combo = std::make_unique<QtColorComboBox>();
    combo->addStandardColors();
    combo->setColorDialogEnabled(true);
    combo->show();
    return combo;
}

// Picks "More..." as a user does, from the keyboard.
void pickMore(QtColorComboBox *combo)
{
    // End jumps to the last row, so this reaches "More..." only while that entry is enabled and
    // stays last. An answer has to be registered with answerColorDialog beforehand, as the key
    // press opens the dialog.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_End);
}

// Returns object names instead of tab titles, in tab order, so expected lists have to follow the
// order of the pages in the widget.
QStringList enabledTabs(QTabWidget *tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabEnabled(i))
            names << tabs->widget(i)->objectName();
    }
    return names;
}

} // namespace

// Qt Test runs the private slots as tests, except for initTestCase, init and the slots ending in
// _data, which it calls at their own fixed points.
class tst_PxdOptionPanels : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    // Runs once before the first test, so the item types are registered by the time printWhenPanel
    // places a "label" item.
    void initTestCase() { registerPagrexItems(); }
    // Runs before each test and again before each data row, so settings stored by one row do not
    // reach the next.
    void init() { clearSettings(); }

    // --- colour combo ---------------------------------------------------------------

    void standardColors()
    {
        QtColorComboBox combo;
        combo.addStandardColors();
        // The order matters as much as the content: other tests address these colours by row, such
        // as 6 for blue, 9 for dark cyan and 16 for light gray.
        const QList<QColor> expected{Qt::black, Qt::white,   Qt::red,        Qt::darkRed,     Qt::green, Qt::darkGreen,
                                     Qt::blue,  Qt::darkBlue, Qt::cyan,      Qt::darkCyan,    Qt::magenta,
                                     Qt::darkMagenta,         Qt::yellow,    Qt::darkYellow,  Qt::gray,  Qt::darkGray,
                                     Qt::lightGray};
        QCOMPARE(combo.count(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(combo.colorAt(i), expected.at(i));
        QCOMPARE(combo.itemText(3), QStringLiteral("Dark red"));
        QCOMPARE(combo.itemText(16), QStringLiteral("Light gray"));
        QVERIFY(!combo.itemIcon(0).isNull());
        combo.setColorDialogEnabled(true);
        QCOMPARE(combo.itemText(combo.count() - 1), QStringLiteral("More..."));
        // "More..." carries an invalid colour, which is how it can be told apart from a real
        // entry.
        QVERIFY(!combo.colorAt(combo.count() - 1).isValid());
        // Turning the dialog off has to take the extra row away again, bringing the count from 18
        // back to 17.
        combo.setColorDialogEnabled(false);
        QCOMPARE(combo.count(), expected.size());
    }

    void moreAddsUserColors()
    {
        auto combo = colorCombo();
        combo->setCurrentColor(Qt::red);
        // The spy is created after red is set, so it records just what the dialog leads to.
        QSignalSpy activated(combo.get(), &QtColorComboBox::activated);
        const QColor first(10, 20, 30);
        answerColorDialog(first);
        pickMore(combo.get());
        // User colours go in before "More...", which stays last. After the first pick there are 19
        // rows, with the new colour at 17 and "More..." at 18.
        QCOMPARE(combo->itemText(combo->count() - 2), QStringLiteral("User color 1"));
        QCOMPARE(combo->itemText(combo->count() - 1), QStringLiteral("More..."));
        QCOMPARE(combo->currentIndex(), combo->count() - 2);
        QCOMPARE(combo->currentColor(), first);
        // One signal for the whole action: choosing "More..." itself is not reported, just the
        // colour that came out of the dialog.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).value<QColor>(), first);

        const QColor second(200, 100, 50);
        answerColorDialog(second);
        pickMore(combo.get());
        // 17 standard colours, 2 user colours and "More..." make 20. Later user colours follow
        // earlier ones, so number 1 sits at row 17 and number 2 at row 18.
        QCOMPARE(combo->count(), 17 + 2 + 1);
        QCOMPARE(combo->itemText(combo->count() - 2), QStringLiteral("User color 2"));
        QCOMPARE(combo->itemText(combo->count() - 3), QStringLiteral("User color 1"));
        QCOMPARE(combo->currentColor(), second);
        QCOMPARE(activated.last().at(0).value<QColor>(), second);
    }

    void moreCancelledGoesBack_data()
    {
        QTest::addColumn<bool>("picked"); // the colour was picked by the user, else only set
        QTest::newRow("set by the dialog") << false;
        QTest::newRow("picked before") << true;
    }

    void moreCancelledGoesBack()
    {
        QFETCH(bool, picked);
        auto combo = colorCombo();
        // Black comes first so that there is an older colour to fall back to by mistake. Cancel
        // has to return to blue, the latest one, whether it was picked by hand or set by code.
        combo->setCurrentColor(Qt::black);
        if (picked) {
            pick(combo.get(), 6); // "Blue"
        } else {
            combo->setCurrentColor(Qt::blue);
        }
        QCOMPARE(combo->currentColor(), QColor(Qt::blue));
        // Created after blue is in place, so the signal from picking it in the "picked before" row
        // is not counted.
        QSignalSpy activated(combo.get(), &QtColorComboBox::activated);
        answerColorDialog(QColor());
        pickMore(combo.get());
        QCOMPARE(combo->currentIndex(), 6);
        QCOMPARE(combo->currentColor(), QColor(Qt::blue));
        QCOMPARE(combo->count(), 18);
        // Cancelling still emits activated once, with the restored colour, so a listener hears
        // blue again and not an invalid colour. No row is added either, hence the count of 18
        // above.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).value<QColor>(), QColor(Qt::blue));
    }

    void highlightingMoreEmitsNothing()
    {
        auto combo = colorCombo();
        QSignalSpy highlighted(combo.get(), &QtColorComboBox::highlighted);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible());
        // Opening the popup may already highlight the current row, so earlier signals are dropped
        // before the counting starts.
        highlighted.clear();
        view->setCurrentIndex(view->model()->index(16, 0));
        QCOMPARE(highlighted.size(), 1);
        QCOMPARE(highlighted.at(0).at(0).value<QColor>(), QColor(Qt::lightGray));
        // Moves from light gray at row 16 to "More..." at row 17. The count has to stay at 1,
        // because that row has no colour to report.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 17);
        QCOMPARE(highlighted.size(), 1);
        combo->hidePopup();
        // Selecting the row by index opens no dialog; the combo then simply has an invalid current
        // colour.
        combo->setCurrentIndex(17);
        QVERIFY(!combo->currentColor().isValid());
    }

    void setCurrentColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("addIfMissing");
        QTest::addColumn<int>("index"); // current after both calls, -2 for the new user colour
        QTest::addColumn<int>("count");
        QTest::newRow("present") << QColor(Qt::darkCyan) << true << 9 << 18;
        QTest::newRow("missing, added once") << QColor(1, 2, 3) << true << -2 << 19;
        // With adding turned off, an unknown colour leaves both the list and the current row 0 as
        // they were.
        QTest::newRow("missing, not added") << QColor(1, 2, 3) << false << 0 << 18;
    }

    void setCurrentColor()
    {
        QFETCH(QColor, color);
        QFETCH(bool, addIfMissing);
        QFETCH(int, index);
        QFETCH(int, count);
        auto combo = colorCombo();
        combo->setCurrentIndex(0);
        combo->setCurrentColor(color, addIfMissing);
        // The second, identical call shows that a colour is added just once: the count goes from
        // 18 to 19 and not to 20.
        combo->setCurrentColor(color, addIfMissing);
        QCOMPARE(combo->count(), count);
        // -2 is a marker for the row before "More...". With 19 rows it stands for 19 - 2 = 17.
        QCOMPARE(combo->currentIndex(), index == -2 ? combo->count() - 2 : index);
        if (index == -2) {
            QCOMPARE(combo->currentText(), QStringLiteral("User color 1"));
            QCOMPARE(combo->currentColor(), color);
        }
        // Setting a colour by code also records it as the last activated one. The row that finds
        // no match expects none, which shows that setCurrentIndex(0) alone does not record black.
        QCOMPARE(combo->lastActivatedColor().isValid(), index != 0);
    }

    // --- text options ---------------------------------------------------------------

    void verticalAlignment_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("chosen"); // Top, Center, Bottom
        QTest::addColumn<int>("expected");
        // The panel replaces the vertical part of the flags it is given and keeps a single
        // horizontal one. When left and right are both set, left wins.
        QTest::newRow("left|right to bottom") << int(Qt::AlignLeft | Qt::AlignRight) << 2
                                              << int(Qt::AlignBottom | Qt::AlignLeft);
        // Justify is not carried over, so the result holds the vertical flag alone.
        QTest::newRow("justify drops") << int(Qt::AlignJustify | Qt::AlignTop) << 2 << int(Qt::AlignBottom);
        QTest::newRow("right top to centre") << int(Qt::AlignRight | Qt::AlignTop) << 1
                                             << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("hcenter bottom to top") << int(Qt::AlignHCenter | Qt::AlignBottom) << 0
                                               << int(Qt::AlignHCenter | Qt::AlignTop);
    }

    void verticalAlignment()
    {
        QFETCH(int, current);
        QFETCH(int, chosen);
        QFETCH(int, expected);
        PxdSpecTextOptWidget panel;
        panel.show();
        auto *vAlign = namedChild<QComboBox>(&panel, "comboVAlign");
        pick(vAlign, chosen);
        QCOMPARE(vAlign->currentIndex(), chosen);
        // The current flags are passed in and the merged ones returned; the panel supplies the
        // vertical choice from its combo.
        QCOMPARE(int(panel.alignment(Qt::Alignment(current))), expected);
    }

    void shownVerticalAlignment_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("shown");
        QTest::newRow("top wins") << int(Qt::AlignTop | Qt::AlignBottom) << "Top";
        QTest::newRow("centre") << int(Qt::AlignVCenter | Qt::AlignRight) << "Center";
        QTest::newRow("bottom") << int(Qt::AlignBottom) << "Bottom";
        // Flags without a vertical part show as "Top", the same as an explicit top.
        QTest::newRow("none") << int(Qt::AlignLeft) << "Top";
    }

    void shownVerticalAlignment()
    {
        QFETCH(int, flags);
        QFETCH(QString, shown);
        PxdSpecTextOptWidget panel;
        auto *vAlign = namedChild<QComboBox>(&panel, "comboVAlign");
        // Starts from Center so that the rows expecting "Top", above all the one with no vertical
        // flag, prove that the call moved the combo.
        vAlign->setCurrentIndex(1);
        panel.setVerticalAlignment(Qt::Alignment(flags));
        QCOMPARE(vAlign->currentText(), shown);
        QCOMPARE(namedChild<QSpinBox>(&panel, "spCharLength")->text(), QStringLiteral("Auto"));
    }

    // --- print-when panel ------------------------------------------------------------

    void printWhenPanel_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("functionKind"); // -1: the function id names no function
        QTest::addColumn<QString>("typedId");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("functionShown");
        QTest::addColumn<bool>("functionReadOnly");
        QTest::addColumn<QString>("idPattern");
        QTest::addColumn<QString>("zoneAttribute"); // empty: none written

        const QStringList item{"tabId", "tabPrintWhen", "tabHtml", "tabDynPos"};
        // For a typed "%" the stored id has to be a generated one of five capitals or digits. Zone
        // 0 means no zone, so the XML carries no zoneID attribute.
        QTest::newRow("generated id, zone 0") << 0 << -1 << "%" << 0 << item << "tabId" << true << false
                                              << "^[A-Z0-9]{5}$" << "";
        QTest::newRow("typed id, zone 12") << 0 << -1 << "Total" << 12 << item << "tabId" << true << false
                                           << "^Total$" << "zoneID=\"12\"";
        QTest::newRow("function kind 0 hidden") << 0 << 0 << "A" << 0 << item << "tabId" << false << false << "^A$"
                                                << "";
        QTest::newRow("function kind 1 read-only") << 0 << 1 << "A" << 0 << item << "tabId" << true << true << "^A$"
                                                   << "";
        QTest::newRow("function kind 2 editable") << 0 << 2 << "A" << 0 << item << "tabId" << true << false << "^A$"
                                                  << "";
        QTest::newRow("shape") << 1 << -1 << "A" << 0 << (QStringList(item) << "tabShape") << "tabId" << true
                               << false << "^A$" << "";
        // The identity page is disabled for a section, so this row ends after the loading checks
        // and its typed id, zone and id pattern are not used.
        QTest::newRow("section") << 2 << -1 << "A" << 0 << QStringList{"tabPrintWhen", "tabHtml", "tabTOC"}
                                 << "tabPrintWhen" << true << false << "^A$" << "";
        // A mode other than 0, 1 and 2 leaves the same tabs enabled as mode 0.
        QTest::newRow("other mode keeps") << 7 << -1 << "A" << 0 << item << "tabId" << true << false << "^A$" << "";
    }

    void printWhenPanel()
    {
        QFETCH(int, mode);
        QFETCH(int, functionKind);
        QFETCH(QString, typedId);
        QFETCH(int, zone);
        QFETCH(QStringList, enabled);
        QFETCH(QString, current);
        QFETCH(bool, functionShown);
        QFETCH(bool, functionReadOnly);
        QFETCH(QString, idPattern);
        QFETCH(QString, zoneAttribute);

        Designer d = openDesigner(false);
        // For -1 the kind is a filler: the function never enters the lookup table, so the id "fn"
        // finds nothing. The panel then shows the id and leaves it editable, as it does for kind
        // 2.
        KindFunction function(qMax(functionKind, 0));
        // Has to be in place before loadItem below, since whether the function field is shown or
        // read-only depends on the kind found under the item's id.
        if (functionKind >= 0)
            d.window->reportDef()->lookups().setObjectTable({{QStringLiteral("fn"), &function}});
        PagrexItem *item = d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(0, 0));
        PagrexItemData *data = item->itemData();
        data->funcId = QStringLiteral("fn");
        data->printWhen = QStringLiteral("$P{Show}");
        data->dynPosX = QStringLiteral("10");

        PxdPrintWhenPanel panel;
        panel.setPanelMode(mode);
        panel.loadItem(item, d.doc);
        panel.show();
        auto *tabs = namedChild<QTabWidget>(&panel, "tabWidget");
        auto *functionId = namedChild<QLineEdit>(&panel, "functionID");
        auto *zoneId = namedChild<QSpinBox>(&panel, "zoneID");
        QCOMPARE(enabledTabs(tabs), enabled);
        QCOMPARE(tabs->currentWidget()->objectName(), current);
        QCOMPARE(namedChild<QLineEdit>(&panel, "printWhen")->text(), QStringLiteral("$P{Show}"));
        QCOMPARE(namedChild<QLineEdit>(&panel, "dynX")->text(), QStringLiteral("10"));
        // isHidden reports an explicit hide of the widget itself. isVisible would also be false
        // for a field that merely sits on a tab not in front.
        QCOMPARE(!functionId->isHidden(), functionShown);
        QCOMPARE(!namedChild<QLabel>(&panel, "labelFunctionId")->isHidden(), functionShown);
        QCOMPARE(functionId->isReadOnly(), functionReadOnly);

        // A section has no identity to type.
        QWidget *identity = namedChild<QWidget>(&panel, "tabId");
        if (!identity->isEnabled())
            return;
        tabs->setCurrentWidget(identity);
        retype(namedChild<QLineEdit>(&panel, "itemID"), typedId);
        retype(zoneId, QString::number(zone));
        // The spin box takes no zone above 99.
        QTest::keyClick(zoneId, Qt::Key_9);
        // Typing 9 after "0" gives "09", which is 9. After "12" it would give 129, so the key is
        // refused and 12 stays.
        QCOMPARE(zoneId->value(), zone == 0 ? 9 : zone);
        // Puts the row's own zone back, since the extra 9 changed it when the zone was 0.
        // interpretText then commits the typed text, so applyToItem reads the right value.
        retype(zoneId, QString::number(zone));
        zoneId->interpretText();
        QCOMPARE(zoneId->value(), zone);
        panel.applyToItem(item);
        QVERIFY2(QRegularExpression(idPattern).match(data->id()).hasMatch(), qPrintable(data->id()));
        QCOMPARE(data->zoneId, zone);
        // The function id has to survive the round trip even when its field was hidden or the id
        // named no function.
        QCOMPARE(data->funcId, QStringLiteral("fn"));
        // The definition is read after applyToItem, so it shows both the untouched print-when text
        // and the newly applied zone.
        const QString xml = d.doc->definitionXml();
        QVERIFY(xml.contains(QStringLiteral("printWhen=\"$P{Show}\"")));
        if (zoneAttribute.isEmpty())
            QVERIFY(!xml.contains(QStringLiteral("zoneID")));
        else
            QVERIFY(xml.contains(zoneAttribute));
    }

    void printWhenBuilderOffersScriptOnly()
    {
        Designer d = openDesigner(false);
        QWidget owner;
        auto *panel = new PxdPrintWhenPanel(&owner);
        // No item is loaded, just the document, so the builder button has to work from the text in
        // the field alone.
        panel->loadItem(nullptr, d.doc);
        owner.show();
        auto *printWhen = namedChild<QLineEdit>(panel, "printWhen");
        namedChild<QTabWidget>(panel, "tabWidget")->setCurrentWidget(namedChild<QWidget>(panel, "tabPrintWhen"));
        printWhen->setText(QStringLiteral("1 == 1"));
        // These are filled by reference from the lambda and compared after the click. They have to
        // outlive the dialog, and a failed comparison out here ends the test itself.
        QList<int> offered;
        QString seen;
        QWidget *parent = nullptr;
        onNextModal([&](QWidget *modal) {
            auto *builder = qobject_cast<PxdExpressionBuilderDialog *>(modal);
            QVERIFY(builder);
            offered = offeredSourceTypes(builder);
            seen = builder->expression();
            parent = builder->parentWidget();
            builder->setExpression(QStringLiteral("$V{PageNo} > 1"));
            builder->accept();
        });
        QTest::mouseClick(namedChild<QToolButton>(panel, "btnEditPrintWhen"), Qt::LeftButton);
        QCOMPARE(offered, QList<int>{PagrexExpressionResource});
        QCOMPARE(seen, QStringLiteral("1 == 1"));
        // The builder is parented to the window that holds the panel, not to the panel.
        QCOMPARE(parent, &owner);
        // The accepted expression replaces the old text in the line edit; here "1 == 1" gives way
        // to the page number test.
        QCOMPARE(printWhen->text(), QStringLiteral("$V{PageNo} > 1"));
    }

    void htmlOptionsOpenTheCodeEditor_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void htmlOptionsOpenTheCodeEditor()
    {
        QFETCH(bool, accepted);
        PxdPrintWhenPanel panel;
        panel.show();
        auto *htmlOptions = namedChild<QLineEdit>(&panel, "htmlOptions");
        namedChild<QTabWidget>(&panel, "tabWidget")->setCurrentWidget(namedChild<QWidget>(&panel, "tabHtml"));
        htmlOptions->setText(QStringLiteral("class=\"a\""));
        QString title, code;
        onNextModal([&](QWidget *modal) {
            title = modal->windowTitle();
            auto *editor = modal->findChild<QPlainTextEdit *>(QStringLiteral("codeEdit"));
            QVERIFY(editor);
            code = editor->toPlainText();
            // The text is changed in both rows, so Cancel has something to throw away: the field
            // goes back to showing class="a", while OK brings in style="b".
            editor->setPlainText(QStringLiteral("style=\"b\""));
            press(qobject_cast<QDialog *>(modal), accepted ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        QTest::mouseClick(namedChild<QToolButton>(&panel, "btnEditHtmlOpt"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Code editor"));
        QCOMPARE(code, QStringLiteral("class=\"a\""));
        QCOMPARE(htmlOptions->text(), accepted ? QStringLiteral("style=\"b\"") : QStringLiteral("class=\"a\""));
    }

    // --- languages --------------------------------------------------------------------

    void languageCombo()
    {
        PxdLanguage language;
        QComboBox combo;
        // An entry put in beforehand shows that filling appends and does not clear: it stays at
        // row 0 and the languages start at row 1.
        combo.addItem(QStringLiteral("kept"));
        language.fillLanguageCombo(&combo);
        QCOMPARE(combo.count(), 1 + 185);
        QCOMPARE(combo.itemText(1), QStringLiteral("Default"));
        QCOMPARE(combo.itemData(1).toString(), QStringLiteral("00"));
        QCOMPARE(combo.itemText(0), QStringLiteral("kept"));
        const int hebrew = combo.findText(QStringLiteral("Hebrew"));
        const int modern = combo.findText(QStringLiteral("Modern Hebrew"));
        // Both names map to "he", so a lookup by that code finds the first one. The order check
        // keeps plain "Hebrew" in that place.
        QVERIFY(hebrew > 0 && modern > hebrew);
        QCOMPARE(combo.itemData(hebrew).toString(), QStringLiteral("he"));
        QCOMPARE(combo.itemData(modern).toString(), QStringLiteral("he"));
        QCOMPARE(combo.findData(QStringLiteral("hz")), -1);
        // If the name were missing, findText would give -1 and itemData an empty value, so the
        // comparison would fail; no separate check for presence is needed.
        QCOMPARE(combo.itemData(combo.findText(QStringLiteral("Bihari"))).toString(), QStringLiteral("bh"));
        QCOMPARE(combo.itemData(combo.findText(QString::fromUtf8("Norwegian Bokmål"))).toString(),
                 QStringLiteral("nb"));
        QCOMPARE(combo.itemText(combo.count() - 1), QStringLiteral("Zulu"));
        // By English name: Māori sorts among the plain M names.
        QVERIFY(combo.findText(QString::fromUtf8("Māori")) > combo.findText(QStringLiteral("Manx")));
        // A plain comparison by code point would put the accented letter after every ASCII one,
        // and so the name behind "Marathi". It has to fall between "Manx" and "Marathi".
        QVERIFY(combo.findText(QString::fromUtf8("Māori")) < combo.findText(QStringLiteral("Marathi")));
    }

    void languagePages_data()
    {
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("texts"); // code=text pairs of the item
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("front"); // empty: the first page stays in front
        QTest::addColumn<QString>("selected");

        // The default language "00" has a page titled with the bare label; other pages add their
        // code in brackets.
        QTest::newRow("default only") << "00" << "00" << QStringList{"00=Hello"} << QStringList{"Label"} << "tab_00"
                                      << "Hello";
        // Pages follow the order of the report's languages, not that of the texts. French has no
        // text yet and still gets a page.
        QTest::newRow("report order") << "00,de,fr" << "de" << QStringList{"de=Hallo", "00=Hello"}
                                      << QStringList{"Label", "Label [de]", "Label [fr]"} << "tab_de" << "Hallo";
        // A language that has a text but is not in the report's list gets its page after the
        // listed ones, so the text stays reachable.
        QTest::newRow("held texts follow") << "00,de" << "it" << QStringList{"it=Ciao", "00=Hello"}
                                           << QStringList{"Label", "Label [de]", "Label [it]"} << "tab_it" << "Ciao";
        // French is neither listed nor held, so it gets no page; the first page stays in front and
        // no text is selected.
        QTest::newRow("current without a page") << "00,de" << "fr" << QStringList{"00=Hello", "de=Hallo"}
                                                << QStringList{"Label", "Label [de]"} << "" << "";
        QTest::newRow("nothing") << "" << "00" << QStringList{} << QStringList{} << "" << "";
    }

    void languagePages()
    {
        QFETCH(QString, languages);
        QFETCH(QString, current);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, titles);
        QFETCH(QString, front);
        QFETCH(QString, selected);

        QMap<QString, QString> table;
        for (const QString &pair : texts)
            table.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        const QMap<QString, QString> original = table;
        QDialog dialog;
        auto *tabs = new QTabWidget(&dialog);
        // This page has to be gone once the language pages are built; it appears in no list of
        // expected titles, not even the empty one.
        tabs->addTab(new QWidget, QStringLiteral("placeholder"));
        auto *language = new PxdLanguage(&dialog);
        language->currentLanguage = current;
        language->languages = languages;
        language->tabWidget = tabs;
        // The three members above have to be set first, as the pages are built from them and from
        // the table. The false argument leaves the expression button hidden on the pages; the
        // completer test below passes true and sees it.
        language->createLanguageTabs(nullptr, nullptr, nullptr, QStringLiteral("Label"), false, table, nullptr,
                                     &dialog);
        // Direction 0 copies the table into the editors, 1 copies the editors back into the table.
        language->transferTexts(0, table);
        dialog.show();
        QCOMPARE(pageTitles(tabs), titles);
        if (titles.isEmpty()) {
            QVERIFY(table.isEmpty());
            // With no pages, neither direction may invent an entry.
            language->transferTexts(1, table);
            QVERIFY(table.isEmpty());
            return;
        }
        auto *shown = qobject_cast<PxdFieldExpWidget *>(tabs->currentWidget());
        QVERIFY(shown);
        QCOMPARE(shown->objectName(), front.isEmpty() ? QStringLiteral("tab_") + language->languageList.first() : front);
        // The page of the current language opens with its whole text selected, so typing replaces
        // it.
        QCOMPARE(shown->editor()->textCursor().selectedText(), selected);
        QVERIFY(namedChild<QToolButton>(shown, "btnBuildExpr")->isHidden());
        // Every page language now has an entry; the held texts are unchanged.
        for (const QString &code : language->languageList)
            QCOMPARE(table.value(code, QStringLiteral("<none>")), original.value(code));

        // Typed texts go back into the table.
        auto *first = tabs->findChild<PxdFieldExpWidget *>(QStringLiteral("tab_") + language->languageList.first());
        first->editor()->setPlainText(QStringLiteral("typed"));
        language->transferTexts(1, table);
        QCOMPARE(table.value(language->languageList.first()), QStringLiteral("typed"));
    }

    void languageEditorsShareTheCompleterAndAccept()
    {
        QDialog dialog;
        auto *tabs = new QTabWidget(&dialog);
        // Lives on the stack with the dialog as parent, so it has to be declared after the dialog:
        // it is then destroyed first and leaves its parent, which would otherwise try to delete
        // it.
        PxdLanguage language(&dialog);
        language.languages = QStringLiteral("00,de");
        language.tabWidget = tabs;
        QMap<QString, QString> table;
        QCompleter first(QStringList{QStringLiteral("alpha")});
        language.createLanguageTabs(nullptr, nullptr, nullptr, QStringLiteral("Field"), true, table, &first,
                                    &dialog);
        language.transferTexts(0, table);
        auto page = [tabs](const char *code) {
            return tabs->findChild<PxdFieldExpWidget *>(QStringLiteral("tab_") + QLatin1String(code));
        };
        QCOMPARE(page("00")->editor()->completer(), &first);
        QVERIFY(!namedChild<QToolButton>(page("de"), "btnBuildExpr")->isHidden());
        QCompleter second(QStringList{QStringLiteral("beta")});
        // A later completer has to reach pages that already exist, not just ones created
        // afterwards.
        language.setCompleter(&second);
        QCOMPARE(page("00")->editor()->completer(), &second);
        QCOMPARE(page("de")->editor()->completer(), &second);

        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        tabs->setCurrentWidget(page("de"));
        page("de")->editor()->setFocus();
        // Ctrl+Return typed in a page's editor accepts the surrounding dialog once. The editor has
        // to stay empty, which shows that the key was not also taken as a line break.
        QTest::keyClick(page("de")->editor(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(accepted.size(), 1);
        QVERIFY(page("de")->editor()->toPlainText().isEmpty());
    }
};

// Provides main with an application object, which the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PxdOptionPanels)
#include "tst_pxdoptionpanels.moc"
