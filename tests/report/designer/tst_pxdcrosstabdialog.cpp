/*
 * Tests the cross-tab item's property dialog and the table model that presents its cell styles to
 * the editors. The dialog tests open a Fixture document, prepare the item directly, and hand
 * editByDoubleClick() a lambda that works the open dialog; afterwards they compare the item and
 * the document's XML. The model tests use PxdCrossTabCellModel alone, with no window. A cell style
 * is addressed by its kind, 0 to 8, and the same number is the row in the dialog's list, the row
 * in the model and the index for cellStyle().
 */
#include "shapetabletestsupport.h"

#include "report/designer/pxdcrosstabcellmodel.h"
#include "report/designer/pxdfillpatterncombo.h"
#include "report/designer/pxdlinestylecombo.h"
#include "report/designer/pxdlinestyleeditor.h"
#include "report/designer/vemkocolorpicker.h"
#include "report/engine/pagrexdatasource.h"
#include "report/items/pagrexcrosstabdata.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace ShapeTableTest;

namespace {

// Picks the branch in the three switches of otherFields(): preparing the item, working the dialog
// and checking the result. The first two have a default branch for cases that need nothing there.
enum Case {
    UnsetSectionSize,
    HiddenColumns,
    UnlistedSource,
    NoSource,
    CenterKeepsTop,
    FillPattern,
    WideColumns,
    AutoNumber,
};

// Chooses the entry with the keyboard, as a user tabbing through would.
void choose(QComboBox *combo, int index)
{
    // Focus has to be in the combo so that moving it elsewhere later counts as leaving the editor.
    // Home gives a known start at row 0 whatever was selected, and index presses of Down follow,
    // so 2 ends on the third entry.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

void selectKind(QDialog *dialog, int kind)
{
    auto *list = child<QListView>(dialog, "listViewCells");
    // visualRect() is in viewport coordinates and item views take mouse events on the viewport, so
    // the click goes there. The page holding the list must be current first, as both callers see
    // to.
    const QRect rect = list->visualRect(list->model()->index(kind, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// addColumn<Case>() and QFETCH need the enum to be a known meta-type, and this macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Case)

class tst_PxdCrossTabDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void initTestCase()
    {
        ZlcCredentialStore::setCurrent(&m_store);
    }

    void cleanupTestCase()
    {
        ZlcCredentialStore::setCurrent(nullptr);
    }

    void cellStyles_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    // The "Data" style edited through the mapper; the other eight come back
    // byte for byte, fields the dialog does not show included.
    void cellStyles()
    {
        QFETCH(bool, accept);

        Fixture fx;
        QVERIFY(fx.open());
        auto *cross = static_cast<PagrexCrossTabItem *>(fx.item(PagrexCrossTabItemType));
        QVERIFY(cross);
        // Gives the kinds different values so that a mix-up of rows would show. Kind 4, the one
        // edited below, gets 8 + 4 = 12 points, word break on (4 is even), precision 4 and the
        // text "kind 4".
        for (int kind = 0; kind < PagrexCrossTabCell::KindCount; ++kind) {
            PagrexCrossTabCell cell = cross->cellStyle(kind);
            cell.font.setPointSize(8 + kind);
            cell.wordbreak = kind % 2 == 0;
            cell.dataType = kind == 4 ? PagrexData::Num : PagrexData::Txt;
            cell.formatting = true;
            cell.precision = kind;
            cell.text = QStringLiteral("kind %1").arg(kind);
            cell.background = QBrush(QColor(10 * kind, 0, 0), Qt::Dense3Pattern);
            cell.borders[PagrexCrossTabBorder::Left].enabled = true;
            cross->setCellStyle(cell, kind);
        }
        // Comparing the XML covers everything a cell writes, not just the fields this test knows.
        // The elements come in the order of the kinds, so before.at(4) is the "Data" style.
        const QStringList before = elements(fx.d.doc->definitionXml(), QStringLiteral("cell"));
        QCOMPARE(before.size(), 9);

        int openRow = -1;
        QString openTab;
        QColor offered;
        // The lambda runs while the dialog is open, and a failed check inside it returns only from
        // the lambda. Values wanted afterwards are therefore carried out in captured locals.
        const QString opened = editByDoubleClick(fx.d, cross, [&](QDialog *dialog) {
            // Focus changes only take effect in an active window, and the edits below rely on
            // focus moving from one editor to the next.
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *list = child<QListView>(dialog, "listViewCells");
            auto *styleTabs = child<QTabWidget>(dialog, "tabWidget_2");
            child<QTabWidget>(dialog, "tabWidget")->setCurrentWidget(child<QWidget>(dialog, "tabCells"));
            // Read before a row or a style tab is chosen, so these hold the state the dialog opens
            // with.
            openRow = list->currentIndex().row();
            openTab = styleTabs->currentWidget()->objectName();

            selectKind(dialog, 4);
            QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Data"));
            styleTabs->setCurrentWidget(child<QWidget>(dialog, "tabForeground"));
            auto *size = child<QSpinBox>(dialog, "spFontSize");
            // 12 is the size prepared for kind 4, so the editors have followed the click to that
            // row.
            QCOMPARE(size->value(), 12);
            typeInto(size, QStringLiteral("17"));
            auto *bold = child<QCheckBox>(dialog, "cbBold");
            clickOn(bold);
            QVERIFY(bold->isChecked());

            styleTabs->setCurrentWidget(child<QWidget>(dialog, "tabBorders"));
            auto *top = child<PxdLineStyleEditor>(dialog, "lseTop");
            typeInto(top->widthBox(), QStringLiteral("0.5"));
            // Queued before the swatch is clicked, because the chooser is modal and the click does
            // not return until it is closed. The colour it opens with is kept, to check that it
            // starts from the border's own black.
            onNextDialog<QColorDialog>([&offered](QColorDialog *chooser) {
                offered = chooser->currentColor();
                chooser->setCurrentColor(Qt::red);
                chooser->accept();
            });
            QTest::mouseClick(top->colorPicker()->swatchButton(), Qt::LeftButton);
            // The chooser was a window of its own, so the dialog is made active again, and the
            // test waits until focus is in the picker's text entry. The next click then moves on
            // from there.
            QApplication::setActiveWindow(dialog);
            QTRY_VERIFY(top->colorPicker()->textEntry()->hasFocus());
            clickOn(top->enabledBox());
            QVERIFY(top->enabledBox()->isChecked());
            QTest::mouseClick(button(dialog, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        QCOMPARE(opened, QStringLiteral("PxdCrossTabDialog"));
        QCOMPARE(openRow, 0);
        QCOMPARE(openTab, QStringLiteral("tabBorders"));
        QCOMPARE(offered, QColor(Qt::black));

        const QStringList after = elements(fx.d.doc->definitionXml(), QStringLiteral("cell"));
        QCOMPARE(after.size(), 9);
        for (int kind = 0; kind < PagrexCrossTabCell::KindCount; ++kind) {
            // After OK only kind 4 may differ; after Cancel all nine have to match.
            if (kind != 4 || !accept)
                QCOMPARE(after.at(kind), before.at(kind));
        }
        const PagrexCrossTabCell &data = cross->cellStyle(4);
        if (accept) {
            QVERIFY(after.at(4) != before.at(4));
            QCOMPARE(data.font.pointSize(), 17);
            QVERIFY(data.font.bold());
            const PagrexCrossTabBorder &border = data.borders[PagrexCrossTabBorder::Top];
            QCOMPARE(border.width, 0.5);
            QCOMPARE(border.pen.color(), QColor(Qt::red));
            QVERIFY(border.enabled);
            // What the dialog does not show is kept.
            QVERIFY(data.wordbreak);
            QCOMPARE(data.text, QStringLiteral("kind 4"));
            QCOMPARE(data.precision, 4);
            QCOMPARE(data.background.style(), Qt::Dense3Pattern);
            QVERIFY(data.borders[PagrexCrossTabBorder::Left].enabled);
            QVERIFY(!data.borders[PagrexCrossTabBorder::Right].enabled);
        } else {
            QCOMPARE(data.font.pointSize(), 12);
            QVERIFY(!data.borders[PagrexCrossTabBorder::Top].enabled);
        }
        // The Cancel run also shows that the setCellStyle() calls made above, directly on the
        // item, do not mark the document as modified.
        QCOMPARE(fx.d.doc->isModified(), accept);
    }

    // Return in a style box accepts the dialog at once; what was typed there
    // still reaches the item.
    void returnKeepsTheLastEdit()
    {
        Fixture fx;
        QVERIFY(fx.open());
        auto *cross = static_cast<PagrexCrossTabItem *>(fx.item(PagrexCrossTabItemType));
        // QDialog's own codes are 0 and 1, so -1 shows that the lambda ended before it read a
        // result.
        int result = -1;
        editByDoubleClick(fx.d, cross, [&](QDialog *dialog) {
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            child<QTabWidget>(dialog, "tabWidget")->setCurrentWidget(child<QWidget>(dialog, "tabCells"));
            selectKind(dialog, 5);
            child<QTabWidget>(dialog, "tabWidget_2")->setCurrentWidget(child<QWidget>(dialog, "tabForeground"));
            auto *size = child<QSpinBox>(dialog, "spFontSize");
            typeInto(size, QStringLiteral("23"));
            // No other widget gets focus between the typing and Return, so the new size cannot
            // have been committed by leaving the box.
            QTest::keyClick(size, Qt::Key_Return);
            result = dialog->result();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(cross->cellStyle(5).font.pointSize(), 23);
        // The neighbouring kind is checked too, as the size must go to the selected row only.
        QVERIFY(cross->cellStyle(4).font.pointSize() != 23);
    }

    void otherFields_data()
    {
        QTest::addColumn<Case>("which");
        // Used only by the FillPattern rows, as the combo row to choose; the other cases pass 0
        // and ignore it.
        QTest::addColumn<int>("value");

        QTest::newRow("unset section size shows Auto, written 0") << UnsetSectionSize << 0;
        QTest::newRow("hidden columns a,,b") << HiddenColumns << 0;
        QTest::newRow("unlisted source stays unselected") << UnlistedSource << 0;
        QTest::newRow("no source takes the first listed") << NoSource << 0;
        QTest::newRow("Center keeps top") << CenterKeepsTop << 0;
        QTest::newRow("horizontal lines") << FillPattern << 9;
        QTest::newRow("linear gradient") << FillPattern << 15;
        QTest::newRow("conical gradient") << FillPattern << 16;
        QTest::newRow("radial gradient") << FillPattern << 17;
        QTest::newRow("texture") << FillPattern << 18;
        QTest::newRow("column width 150 mm") << WideColumns << 0;
        QTest::newRow("automatic precision and width") << AutoNumber << 0;
    }

    void otherFields()
    {
        QFETCH(Case, which);
        QFETCH(int, value);

        Fixture fx;
        QVERIFY(fx.open());
        auto *cross = static_cast<PagrexCrossTabItem *>(fx.item(PagrexCrossTabItemType));
        // Points into the item and is read again after the dialog has closed, to see what was
        // written there.
        PagrexCrossTabItemData *data = cross->crossTabData();
        PagrexCrossTabCell corner = cross->cellStyle(0);
        switch (which) {
        case UnlistedSource: cross->setDataSource(QLatin1String(kHiddenSource)); break;
        case NoSource: cross->setDataSource(QStringLiteral("nowhere")); break;
        case CenterKeepsTop: corner.alignment = Qt::AlignLeft | Qt::AlignTop; break;
        case FillPattern: corner.background = QBrush(Qt::red, Qt::SolidPattern); break;
        case WideColumns:
            // 150, 120.5 and 250 all lie above 99.99, the default maximum of QDoubleSpinBox. A box
            // left at that range would clamp them, and OK would then write the smaller numbers
            // back.
            data->colWidth = 150;
            data->rowHeight = 120.5;
            cross->setSectionSize(250, PagrexCrossTabItem::DataColumnWidth);
            break;
        default: break;
        }
        cross->setCellStyle(corner, 0);
        // Confirms that the item really had a source before the dialog opened. Otherwise this case
        // would be the same as NoSource, and the null source found afterwards would prove nothing.
        QVERIFY(which != UnlistedSource || cross->dataSource());

        QMap<QString, QString> shown;
        editByDoubleClick(fx.d, cross, [&](QDialog *dialog) {
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *sources = child<QComboBox>(dialog, "comboDS");
            shown["sources"] = QString::number(sources->count());
            shown["source"] = sources->currentText();
            shown["headColWidth"] = child<QDoubleSpinBox>(dialog, "spHeadColWidth")->text();
            // cleanText() leaves out any prefix or suffix, so the bare number can be compared. The
            // boxes that may show "Auto" are read with text().
            shown["colWidths"] = child<QDoubleSpinBox>(dialog, "spColWidths")->cleanText();
            shown["precision"] = child<QSpinBox>(dialog, "spPrec")->text();
            shown["fieldWidth"] = child<QSpinBox>(dialog, "spFieldWidth")->text();
            child<QTabWidget>(dialog, "tabWidget")->setCurrentWidget(child<QWidget>(dialog, "tabCells"));
            auto *styleTabs = child<QTabWidget>(dialog, "tabWidget_2");
            switch (which) {
            case HiddenColumns:
                child<QTabWidget>(dialog, "tabWidget")->setCurrentWidget(child<QWidget>(dialog, "tabTable"));
                typeInto(child<QLineEdit>(dialog, "lineEditHiddenCols"), QStringLiteral("a,,b"));
                break;
            case CenterKeepsTop:
                styleTabs->setCurrentWidget(child<QWidget>(dialog, "tabForeground"));
                choose(child<QComboBox>(dialog, "comboAlignH"), 2);
                QCOMPARE(child<QComboBox>(dialog, "comboAlignH")->currentText(), QStringLiteral("Center"));
                // Moves focus off the combo so that the choice is committed before OK is clicked.
                child<QLineEdit>(dialog, "lineEditFont")->setFocus();
                break;
            case FillPattern:
                styleTabs->setCurrentWidget(child<QWidget>(dialog, "tabBackground"));
                shown["pattern"] = child<PxdFillPatternCombo>(dialog, "comboFillPattern")->currentText();
                choose(child<PxdFillPatternCombo>(dialog, "comboFillPattern"), value);
                child<VemkoColorPicker>(dialog, "backColor")->textEntry()->setFocus();
                break;
            default: break;
            }
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // OK marks the document as modified even in cases such as AutoNumber, where the lambda
        // edits nothing.
        QVERIFY(fx.d.doc->isModified());
        QCOMPARE(shown["sources"], QStringLiteral("2"));

        switch (which) {
        case UnsetSectionSize:
            QCOMPARE(shown["headColWidth"], QStringLiteral("Auto"));
            // "Auto" is only how the box shows an unset size; OK has to write 0 for every section
            // and not some measured width.
            for (int i = 0; i < PagrexCrossTabItem::SectionSizeCount; ++i)
                QCOMPARE(cross->sectionSize(i), 0.0);
            break;
        // The empty name between the two commas of "a,,b" is dropped.
        case HiddenColumns: QCOMPARE(cross->hiddenColumns(), QStringLiteral("a,b")); break;
        case UnlistedSource:
            // An item whose source is not in the list shows no selection, and OK then clears the
            // source. In NoSource, where the name matches nothing, the first listed entry is shown
            // and OK assigns it.
            QCOMPARE(shown["source"], QString());
            QVERIFY(!cross->dataSource());
            break;
        case NoSource:
            QCOMPARE(shown["source"], QLatin1String(kCarsSource));
            QVERIFY(cross->dataSource());
            QCOMPARE(cross->dataSource()->id(), QLatin1String(kCarsSource));
            break;
        case CenterKeepsTop:
            // Both directions share one integer of flags, so choosing Center must replace the
            // horizontal part and leave the AlignTop set during preparation.
            QCOMPARE(cross->cellStyle(0).alignment, int(Qt::AlignHCenter | Qt::AlignTop));
            break;
        case FillPattern: {
            QCOMPARE(shown["pattern"], QStringLiteral("Solid"));
            const QBrush brush = cross->cellStyle(0).background;
            // Up to Qt::DiagCrossPattern, 14, the combo row equals the Qt::BrushStyle value, so
            // row 9 gives HorPattern. The gradient and texture rows, 15 to 18, give NoBrush. The
            // colour stays red in either case.
            QCOMPARE(int(brush.style()), value <= Qt::DiagCrossPattern ? value : int(Qt::NoBrush));
            QCOMPARE(brush.color(), QColor(Qt::red));
            break;
        }
        case WideColumns:
            QCOMPARE(shown["colWidths"], QStringLiteral("150.00"));
            QCOMPARE(data->colWidth, 150.0);
            QCOMPARE(data->rowHeight, 120.5);
            QCOMPARE(cross->sectionSize(PagrexCrossTabItem::DataColumnWidth), 250.0);
            break;
        case AutoNumber:
            QCOMPARE(shown["precision"], QStringLiteral("Auto"));
            QCOMPARE(shown["fieldWidth"], QStringLiteral("Auto"));
            // The two fields store "Auto" differently: -1 for the precision, because 0 decimals is
            // a real choice, and 0 for the field width.
            QCOMPARE(cross->cellStyle(0).precision, -1);
            QCOMPARE(cross->cellStyle(0).fieldWidth, 0);
            break;
        }
        if (which != UnlistedSource && which != NoSource)
            QCOMPARE(cross->dataSource()->id(), QLatin1String(kPartsSource));
    }

    // The model's columns as the editors see them, written and read back.
    void cellModel_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");

        using M = PxdCrossTabCellModel;
        // Alignment columns carry combo rows and not Qt flags: horizontally 1 is right, 2 is
        // centre and 3 is justify. A combo without a selection has index -1, which falls back to
        // row 0, left or top.
        QTest::newRow("justify") << int(M::AlignH) << QVariant(3) << QVariant(3);
        QTest::newRow("right") << int(M::AlignH) << QVariant(1) << QVariant(1);
        QTest::newRow("no horizontal choice is left") << int(M::AlignH) << QVariant(-1) << QVariant(0);
        QTest::newRow("bottom") << int(M::AlignV) << QVariant(1) << QVariant(1);
        QTest::newRow("no vertical choice is top") << int(M::AlignV) << QVariant(-1) << QVariant(0);
        QTest::newRow("bold") << int(M::Bold) << QVariant(true) << QVariant(true);
        QTest::newRow("italic") << int(M::Italic) << QVariant(true) << QVariant(true);
        QTest::newRow("text colour") << int(M::ForeColor) << QVariant("#FF8000") << QVariant("#ff8000");
        // "#12" is no complete colour, so an invalid QColor results, and its name reads back as
        // "#000000".
        QTest::newRow("incomplete colour is invalid") << int(M::ForeColor) << QVariant("#12") << QVariant("#000000");
        QTest::newRow("dense pattern") << int(M::FillPattern) << QVariant(7) << QVariant(7);
        // 24 is Qt::TexturePattern, a real brush style but not a row the model maps, so it reads
        // back as 0.
        QTest::newRow("pattern outside the list") << int(M::FillPattern) << QVariant(24) << QVariant(0);
        // The format code and the fill character are single characters. Empty text is read back as
        // a string holding one null character, not as an empty string, and of "eX" only the "e" is
        // kept.
        QTest::newRow("empty format code") << int(M::FormatCode) << QVariant("") << QVariant(QString(QChar(0)));
        QTest::newRow("format code") << int(M::FormatCode) << QVariant("eX") << QVariant("e");
        QTest::newRow("empty fill character") << int(M::FillChar) << QVariant("") << QVariant(QString(QChar(0)));
        QTest::newRow("boolean") << int(M::DataType) << QVariant(4) << QVariant(4);
        QTest::newRow("no type choice keeps the type") << int(M::DataType) << QVariant(-1) << QVariant(0);
        // Each border has a block of BorderColumns columns, so a field sits at FirstBorder +
        // border * BorderColumns + field. The right border is block 1 and the left one block 3.
        // Styles are Qt::PenStyle values: 3 is DotLine, and the 1 kept below is SolidLine.
        QTest::newRow("right border dotted") << int(M::FirstBorder + M::BorderColumns + M::BorderStyle)
                                             << QVariant(3) << QVariant(3);
        QTest::newRow("no border style keeps it") << int(M::FirstBorder + M::BorderStyle) << QVariant(-1)
                                                  << QVariant(1);
        QTest::newRow("left border width") << int(M::FirstBorder + 3 * M::BorderColumns + M::BorderWidth)
                                           << QVariant(2.25) << QVariant(2.25);
        QTest::newRow("rotation") << int(M::Rotation) << QVariant(-90.5) << QVariant(-90.5);
        // The name comes from the row and cannot be changed: the write is accepted, but row 2
        // still reads "Side summary header".
        QTest::newRow("name") << int(M::Name) << QVariant("renamed") << QVariant("Side summary header");
        QTest::newRow("unused column") << int(M::Unused) << QVariant(5) << QVariant();
    }

    void cellModel()
    {
        QFETCH(int, column);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);

        PxdCrossTabCellModel model;
        const QModelIndex index = model.index(2, column);
        QVERIFY(index.isValid());
        // setData() has to return true for every data row, including those whose value is then
        // ignored, such as the name and the unused column.
        QVERIFY(model.setData(index, written, Qt::EditRole));
        QCOMPARE(model.data(index, Qt::EditRole), read);
        QCOMPARE(model.data(index, Qt::DisplayRole), read);
        QVERIFY(!model.data(index, Qt::DecorationRole).isValid());
        // Only row 2 changed.
        QCOMPARE(model.cellStyle(1).alignment, model.cellStyle(3).alignment);
        QCOMPARE(model.cellStyle(2).kind, 2);
    }

    // What the record holds after the writes that the columns map.
    void cellModelRecord()
    {
        using M = PxdCrossTabCellModel;
        PxdCrossTabCellModel model;
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.columnCount(), 40);
        QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
        // The model is a flat table: an index has no children, so asking for one gives an invalid
        // index and the row count below it is 0.
        QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        // Only the roles the editors use are written; a check state is refused and leaves the font
        // alone.
        QVERIFY(!model.setData(model.index(4, M::Bold), true, Qt::CheckStateRole));
        QVERIFY(!model.cellStyle(4).font.bold());

        PagrexCrossTabCell cell;
        cell.alignment = Qt::AlignJustify | Qt::AlignBottom;
        cell.background = QBrush(Qt::blue, Qt::Dense1Pattern);
        cell.dataType = PagrexData::Bool;
        // Set to differ from the target row on purpose: setCellStyle() must replace it with the
        // row number, 4, or the row and its record would disagree.
        cell.kind = 7;
        model.setCellStyle(4, cell);
        QCOMPARE(model.cellStyle(4).kind, 4);
        QCOMPARE(model.data(model.index(4, M::AlignH)).toInt(), 3);
        QCOMPARE(model.data(model.index(4, M::DataType)).toInt(), 4);
        QVERIFY(model.setData(model.index(4, M::AlignH), 2));
        QCOMPARE(model.cellStyle(4).alignment, int(Qt::AlignHCenter | Qt::AlignBottom));
        // Row 16 has no plain pattern, so the style becomes NoBrush, but the blue is kept. The
        // colour can still be changed afterwards while no pattern is set.
        QVERIFY(model.setData(model.index(4, M::FillPattern), 16));
        QCOMPARE(model.cellStyle(4).background.style(), Qt::NoBrush);
        QCOMPARE(model.cellStyle(4).background.color(), QColor(Qt::blue));
        QVERIFY(model.setData(model.index(4, M::BackColor), QStringLiteral("#00ff00")));
        QCOMPARE(model.cellStyle(4).background.color(), QColor(Qt::green));
        QVERIFY(model.setData(model.index(4, M::DataType), 2));
        QCOMPARE(model.cellStyle(4).dataType, int(PagrexData::Date));
        QVERIFY(model.setData(model.index(4, M::Bold), false));
        QCOMPARE(model.cellStyle(4).font.weight(), int(QFont::Normal));
        // QFont takes no point size of 0 or less, so the write reports success while the font
        // keeps a positive size.
        QVERIFY(model.setData(model.index(4, M::FontSize), 0));
        QVERIFY(model.cellStyle(4).font.pointSize() > 0);
    }
};

QTEST_MAIN(tst_PxdCrossTabDialog)
#include "tst_pxdcrosstabdialog.moc"
