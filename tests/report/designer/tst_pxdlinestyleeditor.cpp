/*
 * Drives a colour picker and the line style row that contains it as a user would, and checks
 * everything they show or report. The picker test is table driven: a row names one step, its input
 * and the expected outcome. The test performs the step in an active window and then compares entry
 * text, colour, property, swatch and emitted signals, so a mismatch between two of them shows up.
 * The editor tests cover the order of the row's widgets and the limits of the width box. Focus
 * matters throughout, because key events and selection depend on an active window.
 */
#include "designertestsupport.h"

#include "report/designer/pxdlinestylecombo.h"
#include "report/designer/pxdlinestyleeditor.h"
#include "report/designer/vemkocolorpicker.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;

namespace {

// Each value is one way for a colour to reach the picker, or to fail to. Choose and CancelChooser
// share one branch in the test and differ in how the dialog is closed.
enum Step { Fresh, Type, SetText, SetColor, Choose, CancelChooser };

// The colour the swatch button shows.
QColor swatchColor(const VemkoColorPicker &picker)
{
    // Pixel (7, 7) lies in the middle of the 14 by 14 image, so a frame drawn along the edge would
    // not be read as the colour.
    const QImage image = picker.swatchButton()->icon().pixmap(14, 14).toImage();
    return image.pixelColor(7, 7);
}

} // namespace

// Lets Step travel through the test table as a QVariant. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class tst_PxdLineStyleEditor : public QObject
{
    Q_OBJECT

private slots:
    void colourPicker_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QColor>("given");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QList<QColor>>("emitted");
        QTest::addColumn<bool>("chosen");

        const QColor black(Qt::black);
        QTest::newRow("new picker") << Fresh << "" << QColor() << "#000000" << black << QList<QColor>() << false;
        // Unfinished input stays visible in the entry, but the colour remains black and no signal
        // goes out.
        QTest::newRow("#12 is too short") << Type << "12" << QColor() << "#12" << black << QList<QColor>() << false;
        QTest::newRow("#123 applies") << Type << "123" << QColor() << "#123" << QColor(0x11, 0x22, 0x33)
                                      << QList<QColor>{QColor(0x11, 0x22, 0x33)} << false;
        // The entry is evaluated after each key. "12a" is already a complete short form and gives
        // 11 22 aa, four and five digits give nothing, and the sixth digit gives 12 ab ef. Hence
        // two signals, and the text ends up in upper case.
        QTest::newRow("long form, short one on the way")
            << Type << "12abef" << QColor() << "#12ABEF" << QColor(0x12, 0xab, 0xef)
            << QList<QColor>{QColor(0x11, 0x22, 0xaa), QColor(0x12, 0xab, 0xef)} << false;
        QTest::newRow("model text in lower case") << SetText << "#ff8000" << QColor() << "#FF8000"
                                                  << QColor(0xff, 0x80, 0x00)
                                                  << QList<QColor>{QColor(0xff, 0x80, 0x00)} << false;
        // A default-constructed QColor is invalid. Setting it must leave text and colour alone and
        // emit nothing.
        QTest::newRow("invalid colour") << SetColor << "" << QColor() << "#000000" << black << QList<QColor>()
                                        << false;
        // Setting the colour that is already there still emits once, so a receiver cannot take the
        // signal as proof of a change.
        QTest::newRow("current colour again") << SetColor << "" << black << "#000000" << black
                                              << QList<QColor>{black} << false;
        QTest::newRow("set colour") << SetColor << "" << QColor(0x33, 0x66, 0x99) << "#336699"
                                    << QColor(0x33, 0x66, 0x99) << QList<QColor>{QColor(0x33, 0x66, 0x99)} << false;
        QTest::newRow("chosen") << Choose << "" << QColor(0x40, 0x80, 0xc0) << "#4080C0" << QColor(0x40, 0x80, 0xc0)
                                << QList<QColor>{QColor(0x40, 0x80, 0xc0)} << true;
        QTest::newRow("chooser cancelled") << CancelChooser << "" << QColor(0x40, 0x80, 0xc0) << "#000000" << black
                                           << QList<QColor>() << false;
    }

    void colourPicker()
    {
        QFETCH(Step, step);
        QFETCH(QString, input);
        QFETCH(QColor, given);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(QList<QColor>, emitted);
        QFETCH(bool, chosen);

        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        // Holds the focus at the start. Without it the picker's entry could have the focus from
        // the beginning, and the focus checks at the end would prove nothing.
        auto *other = new QLineEdit(&window);
        auto *picker = new VemkoColorPicker(&window);
        layout->addWidget(other);
        layout->addWidget(picker);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QLineEdit *entry = picker->textEntry();
        // Attached after the setup, so that it records the signals of the step alone.
        QSignalSpy changed(picker, &VemkoColorPicker::colorChanged);

        QColor offered;
        switch (step) {
        case Fresh: break;
        case Type:
            // The mask overwrites; the user clears the entry first.
            entry->setFocus();
            entry->selectAll();
            QTest::keyClick(entry, Qt::Key_Backspace);
            // The "#" belongs to the mask and survives the deletion. The cursor is then put behind
            // it, so that the first typed digit lands in the first free place.
            QCOMPARE(entry->text(), QStringLiteral("#"));
            entry->setCursorPosition(1);
            QTest::keyClicks(entry, input);
            break;
        case SetText: entry->setText(input); break;
        case SetColor: picker->setColor(given); break;
        case Choose:
        case CancelChooser:
            // Registered before the click, because the dialog is modal and has to be answered
            // while it is open. A QVERIFY that fails in here leaves the lambda, not the test
            // function.
            onNextModal([&offered, given, step](QWidget *modal) {
                auto *dialog = qobject_cast<QColorDialog *>(modal);
                QVERIFY(dialog);
                offered = dialog->currentColor();
                dialog->setCurrentColor(given);
                if (step == Choose)
                    dialog->accept();
                else
                    dialog->reject();
            });
            QTest::mouseClick(picker->swatchButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([]() { return !QApplication::activeModalWidget(); }));
            // The chooser has to open with the picker's present colour, which is still black, and
            // not with the colour about to be chosen.
            QCOMPARE(offered, QColor(Qt::black));
            // The offscreen platform does not hand activation back by itself.
            QApplication::setActiveWindow(&window);
            break;
        }

        QCOMPARE(entry->text(), text);
        QCOMPARE(picker->color(), color);
        QCOMPARE(picker->property("color").value<QColor>(), color);
        QCOMPARE(swatchColor(*picker), color);
        QList<QColor> seen;
        for (const QList<QVariant> &args : changed)
            seen << args.at(0).value<QColor>();
        QCOMPARE(seen, emitted);
        // A choice in the dialog leaves the entry as if the user had edited it: focused, modified
        // and fully selected. Steps made by code must leave no such trace. Type is left out of the
        // second branch, since real typing sets focus and the modified flag itself.
        if (chosen) {
            QTRY_VERIFY(entry->hasFocus());
            QVERIFY(entry->isModified());
            QCOMPARE(entry->selectedText(), text);
        } else if (step != Type) {
            QVERIFY(!entry->isModified());
            QVERIFY(!entry->hasSelectedText());
            QVERIFY(!entry->hasFocus());
        }
    }

    void editorRowInMemberOrder()
    {
        PxdLineStyleEditor editor;
        auto *layout = qobject_cast<QHBoxLayout *>(editor.layout());
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 3);
        QCOMPARE(layout->count(), 4);
        QCOMPARE(layout->itemAt(0)->widget(), editor.enabledBox());
        QCOMPARE(layout->itemAt(1)->widget(), editor.styleCombo());
        QCOMPARE(layout->itemAt(2)->widget(), editor.widthBox());
        QCOMPARE(layout->itemAt(3)->widget(), editor.colorPicker());
        QCOMPARE(editor.enabledBox()->text(), QStringLiteral("Enabled"));
        QCOMPARE(editor.styleCombo()->count(), 7);
        QCOMPARE(editor.widthBox()->suffix(), QStringLiteral(" mm"));
    }

    void widthBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");

        // The box accepts 0 to 10 with two decimals and refuses a key that would break this. For
        // "12" the 1 is taken and the 2 refused, as 12 is above ten, so 1.0 remains. For "0.125"
        // the 5 is refused, which leaves 0.12 without rounding.
        QTest::newRow("inside") << "2.35" << 2.35;
        QTest::newRow("above ten") << "12" << 1.0;
        QTest::newRow("ten") << "10" << 10.0;
        QTest::newRow("third decimal") << "0.125" << 0.12;
    }

    // What the user can type, and what a bound value outside the range shows.
    void widthBox()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);

        PxdLineStyleEditor editor;
        editor.show();
        QApplication::setActiveWindow(&editor);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QDoubleSpinBox *box = editor.widthBox();
        box->setFocus();
        // In a spin box this selects the number without the " mm" suffix, so the typed keys
        // replace the old value.
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(box->value(), value);

        // Values set by code are clamped instead of refused: 25 becomes 10 and -3 becomes 0. One
        // step up from there gives 0.1, which fixes the step size.
        box->setValue(25.0);
        QCOMPARE(box->value(), 10.0);
        QCOMPARE(box->text(), QStringLiteral("10.00 mm"));
        box->setValue(-3.0);
        QCOMPARE(box->value(), 0.0);
        box->stepBy(1);
        QCOMPARE(box->value(), 0.1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it.
QTEST_MAIN(tst_PxdLineStyleEditor)
#include "tst_pxdlinestyleeditor.moc"
