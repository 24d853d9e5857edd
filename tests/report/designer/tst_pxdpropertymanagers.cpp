/*
 * Drives the designer's text and shape property managers through their tool-bar widgets and checks
 * three places: the controls, the manager's current values and the items in the Detail section.
 * Helpers imitate the user's typing, clicking, picking and dialog answers, and the slots open a
 * designer window, place items and apply such steps. Values flow both ways: a change in a control
 * goes to the selected items, while selecting a single item loads its values into the controls.
 * The order therefore matters: an item's data has to be set before the item is selected, and a
 * dialog's answer has to be registered before the click that opens the dialog.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdfillpatterncombo.h"
#include "report/designer/pxditemtools.h"
#include "report/designer/pxdlinestylecombo.h"
#include "report/designer/pxdshapepropertymanager.h"
#include "report/designer/pxdtextpropertymanager.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"
#include "report/items/pagrexshapedata.h"
#include "report/items/pagrexshapeitem.h"
#include "report/items/pagrextextdata.h"
#include "report/items/pagrextextitem.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Looks the manager up by name and casts it with qobject_cast, so a missing manager or one of
// another class gives null; toolBarsAndMenu() checks for that.
PxdTextPropertyManager *textOf(const Designer &d)
{
    return qobject_cast<PxdTextPropertyManager *>(d.window->propertyManager(QStringLiteral("pmtxt")));
}

// Null under the same conditions as in textOf().
PxdShapePropertyManager *shapeOf(const Designer &d)
{
    return qobject_cast<PxdShapePropertyManager *>(d.window->propertyManager(QStringLiteral("pmshape")));
}

// A press on the tool bar's button of the action, as the user gives it.
void clickAction(QToolBar *bar, QAction *action)
{
    // The tool bar creates this widget itself when the action is added; an action that is not on
    // the bar gives null.
    QWidget *button = bar->widgetForAction(action);
    // A failure here returns from this helper alone. The test is marked as failed, but the calling
    // slot goes on with its next line.
    QVERIFY2(button, qPrintable(action->text()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Typed into the size combo and confirmed with Enter.
void typeSize(PxdTextPropertyManager *manager, const QString &size)
{
    QLineEdit *edit = manager->sizeCombo()->lineEdit();
    // Focus and the selection come first so that the typed characters replace the old size instead
    // of being added to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, size);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The user's pick of a combo entry: the combo makes it current and
// reports it activated.
void chooseEntry(QComboBox *combo, const QString &text)
{
    // findText() matches the whole text and its case by default, so callers have to spell the
    // entry exactly as the combo shows it.
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    // setCurrentIndex() from code does not emit the activated signals, which Qt keeps for user
    // interaction. Both are emitted by hand so that slots connected to either one run.
    emit combo->activated(index);
    emit combo->textActivated(text);
}

// Enters the number by keyboard instead of calling setValue(). The box must be enabled, since a
// disabled widget ignores key events; the shape tests therefore call setEnabled(true) first.
void setSpin(QDoubleSpinBox *box, double value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    // Tab moves the focus away, which makes the spin box interpret and commit the typed text.
    QTest::keyClick(box, Qt::Key_Tab);
}

// Answers the next colour dialog with this colour.
void answerColorDialog(const QColor &color)
{
    // Only registers the answer, so it has to be called before the click that opens the dialog.
    // The colour is captured by value because the handler runs after this function has returned.
    onNextModal([color](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        if (!dialog)
            return;
        dialog->setCurrentColor(color);
        dialog->accept();
    });
}

// Maps the names used in the data rows to the manager's actions. A name that is not in the table
// gives null, so a new row may use only these ten names.
QAction *textAction(PxdTextPropertyManager *m, const QString &name)
{
    const QHash<QString, QAction *> actions{
        {"Left", m->leftAction()},     {"Center", m->centerAction()}, {"Right", m->rightAction()},
        {"Justify", m->justifyAction()}, {"Top", m->topAction()},     {"Middle", m->middleAction()},
        {"Bottom", m->bottomAction()}, {"Bold", m->boldAction()},     {"Italic", m->italicAction()},
        {"Underline", m->underlineAction()}};
    return actions.value(name);
}

} // namespace

// The slots open their own designer windows, so items and manager values do not carry over from
// one slot or data row to the next. The slots ending in _data supply the rows for the slot of the
// same name.
class tst_PxdPropertyManagers : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

    // A label, a field and a text item, all selected.
    struct TextItems
    {
        PagrexLabelItem *label;
        PagrexLabelItem *field;
        PagrexTextItem *text;
    };
    // The label and the field are both handled as PagrexLabelItem, the text item as
    // PagrexTextItem. The casts are static, so the type string given to place() has to agree with
    // the class named in the cast.
    static TextItems placeTextItems(const Designer &d)
    {
        TextItems items;
        items.label = static_cast<PagrexLabelItem *>(d.place(PagrexSection::Detail, "label", QPointF(12, 6)));
        items.field = static_cast<PagrexLabelItem *>(d.place(PagrexSection::Detail, "field", QPointF(12, 36)));
        items.text = static_cast<PagrexTextItem *>(d.place(PagrexSection::Detail, "text", QPointF(200, 6)));
        return items;
    }

private slots:
    // Runs once before the other slots, which place items by type names such as "label" and
    // "rectangle".
    void initTestCase() { registerPagrexItems(); }
    // Qt Test calls this before every test function and every data row, so settings stored by one
    // row cannot alter the starting values of the next.
    void init() { clearSettings(); }

    void toolBarsAndMenu()
    {
        Designer d = openDesigner(false);
        PxdTextPropertyManager *text = textOf(d);
        PxdShapePropertyManager *shape = shapeOf(d);
        QVERIFY(text && shape);
        QCOMPARE(text->sizeCombo()->objectName(), QStringLiteral("comboSize"));
        QVERIFY(text->sizeCombo()->isEditable());
        QCOMPARE(text->toolBar()->windowTitle(), QStringLiteral("Text properties"));
        QCOMPARE(shape->toolBar()->windowTitle(), QStringLiteral("Shape properties"));
        QVERIFY(text->menu()->actions().contains(text->boldAction()));
        QCOMPARE(text->boldAction()->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_B));
        QCOMPARE(text->colorAction()->text(), QStringLiteral("Text &color..."));
        QVERIFY(!text->colorAction()->isCheckable());
        // Left is the horizontal alignment in force before anything is clicked; the rows of
        // textManager() that expect 0x41 or list Left as unchecked build on this.
        QVERIFY(text->leftAction()->isChecked());
        // A document enables the text controls; the shape controls wait for a shape.
        QVERIFY(text->boldAction()->isEnabled());
        // This disabled state is the reason why the shape tests enable the manager themselves
        // before they use its controls.
        QVERIFY(!shape->lineWidthBox()->isEnabled());
        QVERIFY(!shape->fillColorAction()->isEnabled());
        QCOMPARE(shape->lineStyleCombo()->currentText(), QStringLiteral("Solid"));
        QCOMPARE(shape->fillPatternCombo()->currentText(), QStringLiteral("No fill"));
    }

    // A step is written "verb:value" and textManager() runs the steps in order. The alignment
    // numbers are Qt::Alignment flags: Left 0x01, Right 0x02, HCenter 0x04, Justify 0x08, Top
    // 0x20, Bottom 0x40, VCenter 0x80.
    void textManager_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("alignment");       // the manager's, -1 not checked
        QTest::addColumn<int>("labelAlignment");  // the selected label's, -1 not checked
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("unchecked");
        QTest::addColumn<int>("labelPoints");     // labels and fields, 0 not checked
        QTest::addColumn<double>("textPoints");   // the text item, 0 not checked
        QTest::addColumn<double>("managerPoints"); // 0 not checked

        // Labels and fields are compared through the whole-number pointSize(), where 10.5 is
        // expected as 11. The text item and the manager are compared through pointSizeF() and keep
        // 10.5.
        QTest::newRow("size 10.5") << QStringList{"size:10.5"} << -1 << -1 << QStringList() << QStringList() << 11
                                   << 10.5 << 10.5;
        // The items are set to 20 behind the manager's back after it took 12. Typing "x" is no
        // size, so the manager stays at 12, yet it applies its font again, which brings the items
        // from 20 back to 12.
        QTest::newRow("size x keeps the font, still applies")
            << QStringList{"size:12", "itemPoints:20", "size:x"} << -1 << -1 << QStringList() << QStringList() << 12
            << 12.0 << 12.0;
        // In the 0 to 99 weight scale used here 63 is QFont::DemiBold and 57 is QFont::Medium, so
        // these two rows enclose the limit from which Bold counts as checked.
        QTest::newRow("weight 63 is bold") << QStringList{"load:63"} << -1 << -1 << QStringList{"Bold"}
                                           << QStringList() << 0 << 0.0 << 0.0;
        // Bold is clicked on first, so that loading the lighter label has to switch it off;
        // without the click the button would be unchecked anyway.
        QTest::newRow("weight 57 is not") << QStringList{"click:Bold", "load:57"} << -1 << -1 << QStringList()
                                          << QStringList{"Bold"} << 0 << 0.0 << 0.0;
        // 0x08 for Justify plus 0x80 for Middle gives 0x88: a vertical choice replaces the
        // vertical flag and leaves the horizontal one alone.
        QTest::newRow("Justify then Middle")
            << QStringList{"click:Justify", "click:Middle"} << 0x88 << 0x88 << QStringList{"Justify", "Middle"}
            << QStringList{"Left"} << 0 << 0.0 << 0.0;
        // After update:0 there is no horizontal flag left, and clicking Middle adds Left to it:
        // 0x80 + 0x01 = 0x81.
        QTest::newRow("Middle without a horizontal flag")
            << QStringList{"update:0", "click:Middle"} << 0x81 << 0x81 << QStringList{"Middle"} << QStringList() << 0
            << 0.0 << 0.0;
        // 0x80 + 0x04, so Middle and Center have to be checked and Left has to go out. The label's
        // own alignment is not compared in this row.
        QTest::newRow("updateAlignment 0x84") << QStringList{"update:0x84"} << 0x84 << -1
                                              << QStringList{"Center", "Middle"} << QStringList{"Left"} << 0 << 0.0
                                              << 0.0;
        // Right and Bottom give 0x02 + 0x40 = 0x42 on the label. update:0 then clears the
        // manager's value only: the label keeps 0x42 and the two buttons stay checked.
        QTest::newRow("updateAlignment 0 keeps the actions")
            << QStringList{"click:Right", "click:Bottom", "update:0"} << 0 << 0x42 << QStringList{"Right", "Bottom"}
            << QStringList() << 0 << 0.0 << 0.0;
        // The dialog step starts the label again at Left and Top, so choosing Bottom must end in
        // 0x01 + 0x40 = 0x41, in the label as well as in the manager.
        QTest::newRow("the label dialog's Bottom")
            << QStringList{"click:Middle", "labelDialog:Bottom"} << 0x41 << 0x41 << QStringList{"Left", "Bottom"}
            << QStringList{"Middle"} << 0 << 0.0 << 0.0;
        // 0x04 + 0x40: Center and Bottom are read from a newly selected label, so Left, checked at
        // the start, has to go out.
        QTest::newRow("a loaded label shows its alignment")
            << QStringList{"loadAlignment:0x44"} << 0x44 << -1 << QStringList{"Center", "Bottom"}
            << QStringList{"Left"} << 0 << 0.0 << 0.0;
    }
    void textManager()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, alignment);
        QFETCH(int, labelAlignment);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, unchecked);
        QFETCH(int, labelPoints);
        QFETCH(double, textPoints);
        QFETCH(double, managerPoints);
        Designer d = openDesigner(false);
        PxdTextPropertyManager *m = textOf(d);
        const TextItems items = placeTextItems(d);
        PxdSectionScene *scene = d.scene(PagrexSection::Detail);
        for (const QString &step : steps) {
            const QString verb = step.section(QLatin1Char(':'), 0, 0);
            // Everything after the first colon, so a value could itself contain one.
            const QString value = step.section(QLatin1Char(':'), 1);
            if (verb == QLatin1String("size")) {
                typeSize(m, value);
            } else if (verb == QLatin1String("click")) {
                clickAction(m->toolBar(), textAction(m, value));
            } else if (verb == QLatin1String("update")) {
                // With base 16 toInt() accepts both "0x84" and a plain "0".
                m->updateAlignment(value.toInt(nullptr, 16));
            } else if (verb == QLatin1String("itemPoints")) {
                // Written straight into the items' fonts, so the manager does not learn of the
                // change and keeps its own size.
                items.label->font().setPointSize(value.toInt());
                items.field->font().setPointSize(value.toInt());
                items.text->textData()->font.setPointSize(value.toInt());
            } else if (verb == QLatin1String("load") || verb == QLatin1String("loadAlignment")) {
                // Loading happens for a single selected item, so the three items from
                // placeTextItems() have to be deselected first.
                scene->clearSelection();
                auto *label = static_cast<PagrexLabelItem *>(
                    d.place(PagrexSection::Detail, "label", QPointF(300, 60), false));
                // The new label was placed unselected, which leaves time to set the weight or
                // alignment before the manager reads it.
                if (verb == QLatin1String("load"))
                    label->font().setWeight(value.toInt());
                else
                    label->labelData()->style.alignment = value.toInt(nullptr, 16);
                // The selection is what makes the manager load the label, so it has to come after
                // the values are set.
                label->setSelected(true);
            } else if (verb == QLatin1String("labelDialog")) {
                scene->clearSelection();
                // Gives the label a known start that differs from the Middle clicked earlier in
                // the row. The check for Top below then proves that the manager has loaded it.
                items.label->labelData()->style.alignment = Qt::AlignLeft | Qt::AlignTop;
                items.label->setSelected(true);
                QVERIFY(m->topAction()->isChecked());
                // Tells whether the dialog came up with both expected widgets. A check inside the
                // handler would leave only the handler, so the result is carried out and verified
                // after the dialog has closed.
                bool seen = false;
                onNextModal([&seen, value](QWidget *modal) {
                    auto *vertical = modal->findChild<QComboBox *>(QStringLiteral("comboVAlign"));
                    auto *box = modal->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                    if (!vertical || !box)
                        return;
                    seen = true;
                    vertical->setCurrentIndex(vertical->findText(value));
                    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
                });
                // The handler above has to be in place before this call, because it is what
                // answers the label's dialog.
                d.doc->itemEdit(items.label);
                QVERIFY(seen);
            } else {
                QFAIL(qPrintable(step));
            }
        }
        // -1 stands for "not checked" because 0 is a real expectation here, as in the row ending
        // with update:0. For the point sizes 0 can do that job, since no font has that size.
        if (alignment >= 0)
            QCOMPARE(m->currentAlignment(), alignment);
        if (labelAlignment >= 0)
            QCOMPARE(items.label->labelData()->style.alignment, labelAlignment);
        for (const QString &name : checked)
            QVERIFY2(textAction(m, name)->isChecked(), qPrintable(name));
        for (const QString &name : unchecked)
            QVERIFY2(!textAction(m, name)->isChecked(), qPrintable(name));
        if (labelPoints > 0) {
            QCOMPARE(items.label->font().pointSize(), labelPoints);
            QCOMPARE(items.field->font().pointSize(), labelPoints);
        }
        if (textPoints > 0)
            QCOMPARE(items.text->textData()->font.pointSizeF(), textPoints);
        if (managerPoints > 0)
            QCOMPARE(m->currentFont().pointSizeF(), managerPoints);
    }

    // A single selected item fills the controls without touching the document.
    void loadingShowsTheItem()
    {
        Designer d = openDesigner(false);
        PxdTextPropertyManager *m = textOf(d);
        auto *label = static_cast<PagrexLabelItem *>(d.place(PagrexSection::Detail, "label", QPointF(12, 6), false));
        QFont font(QStringLiteral("Liberation Serif"), 14);
        font.setItalic(true);
        // The font and colour are set while the label is still unselected, so the manager meets
        // them for the first time at setSelected().
        label->font() = font;
        label->labelData()->style.foreColor = Qt::darkGreen;
        // Clears the flag after the preparation, so that a set flag further down could only come
        // from the loading.
        d.doc->setModified(false);
        label->setSelected(true);
        // Both sides go through QFontInfo, so the comparison also holds where the font is not
        // installed and Qt resolves it to a substitute.
        QCOMPARE(QFontInfo(QFont(m->familyCombo()->currentText())).family(), QFontInfo(font).family());
        QCOMPARE(m->sizeCombo()->currentText(), QStringLiteral("14"));
        QVERIFY(m->italicAction()->isChecked());
        QCOMPARE(m->currentColor(), QColor(Qt::darkGreen));
        QVERIFY(!d.doc->isModified());
        // Several selected: the controls keep what they show.
        auto *other = static_cast<PagrexLabelItem *>(d.place(PagrexSection::Detail, "label", QPointF(12, 60), false));
        other->font().setPointSize(20);
        other->setSelected(true);
        // Still 14 although the second label has 20: with two items selected the manager does not
        // load either of them.
        QCOMPARE(m->sizeCombo()->currentText(), QStringLiteral("14"));
    }

    void textColourAndFamily()
    {
        Designer d = openDesigner(false);
        PxdTextPropertyManager *m = textOf(d);
        const TextItems items = placeTextItems(d);
        // Placing items may have set the flag, so it is cleared to let the later check speak for
        // the colour change alone.
        d.doc->setModified(false);
        answerColorDialog(Qt::red);
        clickAction(m->toolBar(), m->colorAction());
        QCOMPARE(m->currentColor(), QColor(Qt::red));
        QCOMPARE(items.label->labelData()->style.foreColor, QColor(Qt::red));
        QCOMPARE(items.field->labelData()->style.foreColor, QColor(Qt::red));
        QCOMPARE(items.text->textData()->foreColor, QColor(Qt::red));
        QVERIFY(d.doc->isModified());
        // A cancelled dialog changes nothing.
        items.label->labelData()->style.foreColor = Qt::blue;
        // The label was turned blue directly while the manager still holds red. If a cancelled
        // dialog applied the current colour all the same, the label would turn red again.
        onNextModal([](QWidget *modal) {
            if (auto *dialog = qobject_cast<QColorDialog *>(modal))
                dialog->reject();
        });
        clickAction(m->toolBar(), m->colorAction());
        QCOMPARE(items.label->labelData()->style.foreColor, QColor(Qt::blue));
        QCOMPARE(m->currentColor(), QColor(Qt::red));
        // The family goes to the labels alone as its property, and to the text item with the whole font.
        QFontComboBox *family = m->familyCombo();
        // The combo lists installed families, so the wanted name is first resolved by QFontInfo to
        // the family that is really used.
        const int mono = family->findText(QFontInfo(QFont(QStringLiteral("Liberation Mono"))).family());
        QVERIFY(mono >= 0);
        // As in chooseEntry(), the index change alone does not count as the user's pick, so
        // textActivated is emitted as well.
        family->setCurrentIndex(mono);
        emit family->textActivated(family->currentText());
        QCOMPARE(QFontInfo(items.label->font()).family(), family->currentText());
        QCOMPARE(QFontInfo(items.text->textData()->font).family(), family->currentText());
    }

    void newItemsTakeTheCurrentValues()
    {
        Designer d = openDesigner(false);
        PxdTextPropertyManager *text = textOf(d);
        PxdShapePropertyManager *shape = shapeOf(d);
        // No item exists yet, so the size, Bold and Center can only go into the manager's current
        // values; the label placed below has to pick them up from there.
        typeSize(text, QStringLiteral("16"));
        clickAction(text->toolBar(), text->boldAction());
        clickAction(text->toolBar(), text->centerAction());
        d.window->itemTools()->activate(PxdItemTools::LabelTool);
        // Placing the label with the tool can bring up a modal; it is closed at once so that the
        // click can return.
        onNextModal([](QWidget *modal) { modal->close(); });
        click(d.viewport(PagrexSection::Detail), QPoint(40, 20));
        QList<PagrexItem *> items = d.scene(PagrexSection::Detail)->allReportItems();
        QCOMPARE(items.size(), 1);
        auto *label = static_cast<PagrexLabelItem *>(items.first());
        QCOMPARE(label->font().pointSize(), 16);
        QCOMPARE(label->font().weight(), 75);
        // Center replaced Left, while Top is the vertical flag the manager started with: 0x04 +
        // 0x20 = 0x24.
        QCOMPARE(label->labelData()->style.alignment, int(Qt::AlignHCenter | Qt::AlignTop));

        // Deselects the label so that the second half starts without a selection, as the first
        // half did.
        d.scene(PagrexSection::Detail)->clearSelection();
        shape->resetToDefaults();
        // As after an earlier shape: the controls are open.
        shape->setEnabled(true);
        setSpin(shape->lineWidthBox(), 0.5);
        chooseEntry(shape->fillPatternCombo(), QStringLiteral("Cross"));
        d.window->itemTools()->activate(PxdItemTools::RectangleTool);
        drag(d.viewport(PagrexSection::Detail), {{200, 10}, {260, 40}});
        // The scene now holds the label as well, so the rectangle is picked by its item type
        // before the cast.
        PagrexShapeItem *rect = nullptr;
        for (PagrexItem *item : d.scene(PagrexSection::Detail)->allReportItems()) {
            if (item->itemData()->itemType == PagrexRectItemType)
                rect = static_cast<PagrexShapeItem *>(item);
        }
        QVERIFY(rect);
        // The item stores the width in millimetres as typed, not the pixel width of its pen.
        QCOMPARE(rect->shapeData()->lineWidth, 0.5);
        QCOMPARE(rect->brush().style(), Qt::CrossPattern);
        QVERIFY(shape->lineWidthBox()->isEnabled());
    }

    // The column "expected" is a pen width in pixels for "width", a brush style for "pattern" and
    // a pen style for "style". The last three actions do not read it, so their 0 means nothing.
    void shapeManager_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        // Widths at the designer's 120 dpi (the offscreen screen has 96).
        QTest::newRow("0.05 mm") << "width" << "0.05" << 0;
        // 120 dpi is 120 / 25.4 = 4.72 pixels per millimetre, rounded to whole pixels: 0.1 mm is
        // 0.47 and gives 0, while 0.2 mm is 0.94 and gives 1.
        QTest::newRow("0.1 mm") << "width" << "0.1" << 0;
        QTest::newRow("0.2 mm") << "width" << "0.2" << 1;
        QTest::newRow("0.5 mm") << "width" << "0.5" << 2;
        // 1 mm is 4.72, so 5. With 96 dpi it would be 3.78, so 4; this row and the 10 mm one (47
        // against 38) reveal the wrong resolution.
        QTest::newRow("1 mm") << "width" << "1" << 5;
        QTest::newRow("10 mm") << "width" << "10" << 47;
        // Gradients and a texture need more than a style name to be drawn, and picking one of
        // these entries is expected to leave the brush at NoBrush.
        QTest::newRow("Linear gradient") << "pattern" << "Linear gradient" << int(Qt::NoBrush);
        // The spelling has to be the one in the combo, because chooseEntry() looks for the exact
        // text.
        QTest::newRow("Concial gradient") << "pattern" << "Concial gradient" << int(Qt::NoBrush);
        QTest::newRow("Radial gradient") << "pattern" << "Radial gradient" << int(Qt::NoBrush);
        QTest::newRow("Texture") << "pattern" << "Texture" << int(Qt::NoBrush);
        QTest::newRow("Dense3") << "pattern" << "Dense3" << int(Qt::Dense3Pattern);
        QTest::newRow("Dash line") << "style" << "Dash" << int(Qt::DashLine);
        QTest::newRow("Custom dash") << "style" << "Custom dash" << int(Qt::CustomDashLine);
        QTest::newRow("a loaded rectangle") << "loadRect" << "0.75" << 0;
        QTest::newRow("a conical ellipse") << "loadConical" << "" << 0;
        QTest::newRow("defaults") << "reset" << "" << 0;
    }
    void shapeManager()
    {
        QFETCH(QString, action);
        QFETCH(QString, value);
        QFETCH(int, expected);
        Designer d = openDesigner(false);
        PxdShapePropertyManager *m = shapeOf(d);
        auto *rect = static_cast<PagrexShapeItem *>(d.place(PagrexSection::Detail, "rectangle", QPointF(12, 6)));
        m->setEnabled(true);
        d.doc->setModified(false);
        if (action == QLatin1String("width")) {
            setSpin(m->lineWidthBox(), value.toDouble());
            // The manager's pen is in whole pixels, while the item's data below keeps the exact
            // millimetres.
            QCOMPARE(m->pen().width(), expected);
            QCOMPARE(rect->shapeData()->lineWidth, value.toDouble());
            QVERIFY(d.doc->isModified());
        } else if (action == QLatin1String("pattern")) {
            // Starts from a filled brush, so that the rows expecting NoBrush need a real change
            // and do not pass on the initial "No fill".
            chooseEntry(m->fillPatternCombo(), QStringLiteral("Solid"));
            chooseEntry(m->fillPatternCombo(), value);
            QCOMPARE(int(m->brush().style()), expected);
            QCOMPARE(int(rect->brush().style()), expected);
        } else if (action == QLatin1String("style")) {
            chooseEntry(m->lineStyleCombo(), value);
            QCOMPARE(int(m->pen().style()), expected);
            QCOMPARE(int(rect->pen().style()), expected);
        } else if (action == QLatin1String("loadRect")) {
            d.scene(PagrexSection::Detail)->clearSelection();
            rect->shapeData()->lineWidth = value.toDouble();
            // The pen is 3 pixels wide on purpose, which does not match the 0.75 mm stored in the
            // item's data.
            rect->setPen(QPen(Qt::darkBlue, 3, Qt::DotLine));
            d.doc->setModified(false);
            rect->setSelected(true);
            QCOMPARE(m->lineWidthBox()->value(), 0.75);
            // Derived from the data and not from the item's pen: 0.75 * 4.72 = 3.54, rounded to 4.
            QCOMPARE(m->pen().width(), 4);
            QCOMPARE(m->lineStyleCombo()->currentText(), QStringLiteral("Dot"));
            QCOMPARE(m->lineColorValue(), QColor(Qt::darkBlue));
            QVERIFY(!d.doc->isModified());
            // The same holds for a document that was modified.
            d.scene(PagrexSection::Detail)->clearSelection();
            rect->shapeData()->lineWidth = 0.3;
            d.doc->setModified(true);
            rect->setSelected(true);
            QCOMPARE(m->lineWidthBox()->value(), 0.3);
            QVERIFY(d.doc->isModified());
            // Filling the controls must not write anything back, so the item still has exactly the
            // width it was given.
            QCOMPARE(rect->shapeData()->lineWidth, 0.3);
        } else if (action == QLatin1String("loadConical")) {
            d.scene(PagrexSection::Detail)->clearSelection();
            auto *ellipse = static_cast<PagrexShapeItem *>(
                d.place(PagrexSection::Detail, "ellipse", QPointF(200, 6), false));
            // The combo has no way to show this brush as set up here, so it reads "No fill", but
            // the manager must still keep the item's conical brush.
            QConicalGradient gradient(10, 10, 45);
            gradient.setColorAt(0, Qt::yellow);
            gradient.setColorAt(1, Qt::red);
            ellipse->setBrush(QBrush(gradient));
            ellipse->setSelected(true);
            QCOMPARE(m->fillPatternCombo()->currentText(), QStringLiteral("No fill"));
            QCOMPARE(m->brush().style(), Qt::ConicalGradientPattern);
        } else if (action == QLatin1String("reset")) {
            chooseEntry(m->lineStyleCombo(), QStringLiteral("Dash"));
            chooseEntry(m->fillPatternCombo(), QStringLiteral("Cross"));
            // The rectangle is still selected and takes the 2 mm; the reset below is measured
            // against that.
            setSpin(m->lineWidthBox(), 2);
            d.doc->setModified(false);
            m->resetToDefaults();
            QCOMPARE(m->lineStyleCombo()->currentText(), QStringLiteral("Solid"));
            QCOMPARE(m->fillPatternCombo()->currentText(), QStringLiteral("No fill"));
            QCOMPARE(m->lineWidthBox()->value(), 0.1);
            // The default of 0.1 mm is 0.47 pixels, which rounds to 0; Qt draws a pen of width 0
            // as a one-pixel line.
            QCOMPARE(m->pen().width(), 0);
            QCOMPARE(m->pen().style(), Qt::SolidLine);
            QCOMPARE(m->brush().style(), Qt::NoBrush);
            QCOMPARE(m->fillColorValue(), QColor(Qt::white));
            QCOMPARE(m->brush().color(), QColor(Qt::white));
            QCOMPARE(m->lineColorValue(), QColor(Qt::black));
            QCOMPARE(m->pen().color(), QColor(Qt::black));
            // The reset concerns the manager alone: the selected rectangle keeps its 2 mm and the
            // document stays unmodified.
            QCOMPARE(rect->shapeData()->lineWidth, 2.0);
            QVERIFY(!d.doc->isModified());
        } else {
            QFAIL(qPrintable(action));
        }
    }

    void shapeColours()
    {
        Designer d = openDesigner(false);
        PxdShapePropertyManager *m = shapeOf(d);
        auto *line = static_cast<PagrexShapeItem *>(d.place(PagrexSection::Detail, "line", QPointF()));
        m->setEnabled(true);
        // Registered anew for each click, since one answer serves one dialog.
        answerColorDialog(Qt::magenta);
        clickAction(m->toolBar(), m->lineColorAction());
        QCOMPARE(line->pen().color(), QColor(Qt::magenta));
        QCOMPARE(m->pen().color(), QColor(Qt::magenta));
        auto *rect = static_cast<PagrexShapeItem *>(d.place(PagrexSection::Detail, "rectangle", QPointF(60, 6)));
        answerColorDialog(Qt::cyan);
        clickAction(m->toolBar(), m->fillColorAction());
        QCOMPARE(rect->brush().color(), QColor(Qt::cyan));
        QCOMPARE(m->fillColorValue(), QColor(Qt::cyan));
    }

    // A change of one manager reaches only the items of its kind.
    void confinedCodes()
    {
        Designer d = openDesigner(false);
        PxdTextPropertyManager *text = textOf(d);
        PxdShapePropertyManager *shape = shapeOf(d);
        const TextItems items = placeTextItems(d);
        // Given to the items directly, so the manager's current font stays different and any stray
        // application of it would show.
        const QFont own(QStringLiteral("Liberation Mono"), 22);
        items.text->textData()->font = own;
        items.label->font() = own;
        // Kept because a label that was given another font might also be fitted to a new size.
        const QSizeF labelSize = items.label->sceneSize();
        auto *rect = static_cast<PagrexShapeItem *>(d.place(PagrexSection::Detail, "rectangle", QPointF(12, 90)));
        const QPen pen(Qt::darkYellow, 2, Qt::DashDotLine);
        rect->setPen(pen);
        shape->setEnabled(true);
        // Precondition of the whole test: were the two fonts equal, a font leaking into the items
        // could not be noticed.
        QVERIFY(text->currentFont() != own);

        chooseEntry(shape->fillPatternCombo(), QStringLiteral("Horizontal"));
        QCOMPARE(rect->brush().style(), Qt::HorPattern);
        QCOMPARE(items.label->font(), own);
        QCOMPARE(items.label->sceneSize(), labelSize);
        QCOMPARE(items.text->textData()->font, own);

        answerColorDialog(Qt::darkRed);
        clickAction(text->toolBar(), text->colorAction());
        QCOMPARE(items.label->labelData()->style.foreColor, QColor(Qt::darkRed));
        // Compares the whole pen, colour, width and style, after both changes. It shows that
        // neither the text colour nor the earlier pattern choice brought the shape manager's own
        // pen along.
        QCOMPARE(rect->pen(), pen);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_PxdPropertyManagers)
#include "tst_pxdpropertymanagers.moc"
