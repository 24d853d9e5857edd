/*
 * Checks the designer's geometry table, whose rows show the selected item and its section in
 * millimetres while the scene works in pixels at 120 dpi. Tests place items with known millimetre
 * values, then read the cells or type into them through the view's real cell editors, and compare
 * the result with the scene, the undo stack and the document's modified flag. The editor depends
 * on two separate inputs, the current section and the selection, so most tests first set the
 * section with focusDetail and then select an item. The later tests take a section or document
 * away and check that the editor drops its pointers in time.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdpropertyeditoritemdelegate.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlineitem.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

using Row = PxdPropertyEditor::Row;

// 6 px are 1.27 mm at the designer's 120 dpi, so these sit on whole pixels.
constexpr double kX = 12.7;
// With 25.4 mm to the inch, 12.7 mm make 60 px and 2.54 mm make 12 px. Whole pixels let the tests
// compare exact numbers after a conversion in either direction.
constexpr double kY = 2.54;

// The editor is made visible because typeInto opens and drives real cell widgets in its table.
PxdPropertyEditor *shownEditor(const Designer &d)
{
    PxdPropertyEditor *editor = d.window->propertyEditor();
    editor->show();
    return editor;
}

// Values are in column 1. The text is the stored cell data, not what the delegate draws, which
// drawnText checks separately.
QString cellText(PxdPropertyEditor *editor, int row)
{
    return editor->model()->index(row, 1).data().toString();
}

// Both cells of the row must be enabled, so a row with only one enabled cell counts as disabled
// here.
bool rowEnabled(PxdPropertyEditor *editor, int row)
{
    return editor->model()->item(row, 0)->isEnabled() && editor->model()->item(row, 1)->isEnabled();
}

// The cell's editor as the view opens it, with the text typed over its
// contents and committed with Enter.
void typeInto(PxdPropertyEditor *editor, int row, const QString &text)
{
    QTableView *view = editor->tableView();
    const QModelIndex index = editor->model()->index(row, 1);
    view->setCurrentIndex(index);
    view->edit(index);
    auto *box = qobject_cast<QAbstractSpinBox *>(view->indexWidget(index));
    // A failed check in this helper leaves only the helper. The calling test goes on until one of
    // its own checks fails or it ends.
    QVERIFY2(box, "the cell opens no spin box");
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
    // The view removes the cell widget through the event loop, so the helper waits for that and
    // the caller meets a closed cell.
    QTRY_VERIFY(!view->indexWidget(index));
}

// Position and size are written to the item data in millimetres, and updateSceneGeometry then
// carries them into the scene: 25.4 by 5.08 mm become 120 by 24 px. Changing the data without that
// call would leave the scene at the old place. Tests rely on the item being selected afterwards.
PagrexItem *placeMm(const Designer &d, const QString &tag, const QPointF &mm, const QSizeF &size)
{
    PagrexItem *item = d.place(PagrexSection::Detail, tag, QPointF());
    item->itemData()->pos = mm;
    item->itemData()->size = size;
    item->updateSceneGeometry();
    item->storeGeometry();
    return item;
}

PagrexLineItem *placeLine(const Designer &d)
{
    // The cast relies on the tag "line" creating a PagrexLineItem.
    auto *line = static_cast<PagrexLineItem *>(d.place(PagrexSection::Detail, QStringLiteral("line"), QPointF(), false));
    line->itemData()->pos = QPointF(kX, kY);
    // Both ends share one height, so the line runs level from 12.7 to 38.1 mm, which is from 60 to
    // 180 px.
    line->setToX(38.1);
    line->setToY(kY);
    line->updateSceneGeometry();
    // Selected only after both end points are in place, so the editor reads the finished line.
    line->setSelected(true);
    line->storeGeometry();
    return line;
}

} // namespace

class tst_PxdPropertyEditor : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

    // The editor on the detail's section, as the focus gives it.
    static PxdPropertyEditor *focusDetail(const Designer &d)
    {
        PxdPropertyEditor *editor = shownEditor(d);
        PxdDesignSection *ds = d.section(PagrexSection::Detail);
        ds->designArea()->setFocus();
        // Setting the focus may have no effect when the window is not active, so the section is
        // then made current directly. Either way the editor shows the detail on return.
        if (editor->section() != ds)
            d.doc->setCurrentDesignSection(ds);
        return editor;
    }

private slots:
    void initTestCase() { registerPagrexItems(); }
    void init() { clearSettings(); }

    void showsTheSelection()
    {
        Designer d = openDesigner(false);
        PxdPropertyEditor *editor = focusDetail(d);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Geometry editor"));
        // With a section but no selected item, the item rows are locked while the section rows
        // already work.
        QVERIFY(!rowEnabled(editor, Row::XRow));
        QCOMPARE(cellText(editor, Row::ObjectNameRow), QString());
        PxdSectionScene *scene = d.scene(PagrexSection::Detail);
        QCOMPARE(cellText(editor, Row::SectionTypeRow), scene->title());
        QVERIFY(rowEnabled(editor, Row::SectionHeightRow));

        PagrexItem *label = placeMm(d, QStringLiteral("label"), QPointF(kX, kY), QSizeF(25.4, 5.08));
        label->setZValue(3);
        // The label was selected before its z-value changed. Clearing and selecting again makes
        // the editor read the item anew.
        scene->clearSelection();
        label->setSelected(true);
        QCOMPARE(cellText(editor, Row::ObjectNameRow), QStringLiteral("label"));
        QCOMPARE(cellText(editor, Row::XRow), QStringLiteral("12.7000"));
        QCOMPARE(cellText(editor, Row::YRow), QStringLiteral("2.5400"));
        QCOMPARE(cellText(editor, Row::WidthRow), QStringLiteral("25.4000"));
        QCOMPARE(cellText(editor, Row::HeightRow), QStringLiteral("5.0800"));
        // A label has no end point, so this row shows zero, yet it is enabled like the others in
        // the loop below.
        QCOMPARE(cellText(editor, Row::X2Row), QStringLiteral("0.0000"));
        QCOMPARE(editor->model()->index(Row::ZRow, 1).data().toInt(), 3);
        for (int row = Row::ObjectNameRow; row <= Row::ZRow; ++row)
            QVERIFY(rowEnabled(editor, row));

        // A line shows its end point; nothing selected empties the rows.
        PagrexLineItem *line = placeLine(d);
        // placeLine adds the line to a selection that still holds the label. Taking the label out
        // leaves the line as the single selected item.
        label->setSelected(false);
        QCOMPARE(scene->selectedReportItems(), QList<PagrexItem *>{line});
        QCOMPARE(cellText(editor, Row::X2Row), QStringLiteral("38.1000"));
        QCOMPARE(cellText(editor, Row::XRow), QStringLiteral("12.7000"));
        scene->clearSelection();
        QCOMPARE(cellText(editor, Row::ObjectNameRow), QStringLiteral("-"));
        // Cleared number rows hold zero, while the name row gets a dash.
        QCOMPARE(editor->model()->index(Row::XRow, 1).data().toDouble(), 0.0);
        QVERIFY(!rowEnabled(editor, Row::ObjectNameRow));
        QVERIFY(!rowEnabled(editor, Row::ZRow));
    }

    void drawnText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("millimetres") << "12.5000" << "C" << "12.5000";
        QTest::newRow("a z-value") << "3" << "C" << "3.0000";
        // The input is read with a decimal point and written in the given locale, so 12.5 comes
        // out with a comma. Numbers always get four decimals in these rows, and text that is no
        // number passes through unchanged.
        QTest::newRow("German separators") << "12.5" << "de_DE" << "12,5000";
        QTest::newRow("a dash") << "-" << "C" << "-";
        QTest::newRow("a title") << "Detail [Detail1]" << "C" << "Detail [Detail1]";
    }
    void drawnText()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QCOMPARE(PxdPropertyEditorItemDelegate::shownText(text, QLocale(locale)), shown);
    }

    // One typed value per row; the probe reads what the edit must change.
    void edits_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("undoable");
        // Typed values are millimetres and expected ones are pixels: 25.4 gives 120, 6.35 gives
        // 30, 50.8 gives 240 and 12.7 gives 60. The section height and the z-value are the
        // exceptions and are expected as typed.
        QTest::newRow("X moves the item") << "label" << int(Row::XRow) << "25.4" << "x" << 120.0 << true;
        QTest::newRow("Y moves the item") << "field" << int(Row::YRow) << "6.35" << "y" << 30.0 << true;
        QTest::newRow("width resizes") << "rectangle" << int(Row::WidthRow) << "50.8" << "width" << 240.0 << true;
        QTest::newRow("height resizes") << "ellipse" << int(Row::HeightRow) << "12.7" << "height" << 60.0 << true;
        QTest::newRow("section height at once") << "label" << int(Row::SectionHeightRow) << "30" << "section"
                                                << 30.0 << false;
        // The x of 60 px is the place where the rectangle was put. The edit must still mark the
        // document as modified and stay in the cell, as for the other rows.
        QTest::newRow("X2 of a rectangle changes nothing") << "rectangle" << int(Row::X2Row) << "40" << "x" << 60.0
                                                           << false;
        // Line edits change the end points and not the position of the scene item, so they are
        // probed on the line itself, and the position is checked to be unchanged.
        QTest::newRow("line X moves its start only") << "line" << int(Row::XRow) << "6.35" << "lineStart" << 30.0
                                                     << false;
        QTest::newRow("line X2 moves its end") << "line" << int(Row::X2Row) << "50.8" << "lineEnd" << 240.0
                                               << false;
        QTest::newRow("z-value") << "label" << int(Row::ZRow) << "7" << "z" << 7.0 << false;
    }
    void edits()
    {
        QFETCH(QString, tag);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, probe);
        QFETCH(double, expected);
        QFETCH(bool, undoable);
        Designer d = openDesigner(false);
        PxdPropertyEditor *editor = focusDetail(d);
        PxdDesignSection *ds = d.section(PagrexSection::Detail);
        PagrexItem *item = tag == QLatin1String("line")
                               ? placeLine(d)
                               : placeMm(d, tag, QPointF(kX, kY), QSizeF(25.4, 5.08));
        // Confirms that the selection has reached the editor. Otherwise the typed value would go
        // nowhere and the failure would be harder to place.
        QCOMPARE(editor->item(), item);
        // Reads the live scene at each call, so the same probe serves before the edit, after it
        // and after undo. A probe that matches none of the names reads the z-value.
        const auto read = [&]() -> double {
            if (probe == QLatin1String("x"))
                return item->pos().x();
            if (probe == QLatin1String("y"))
                return item->pos().y();
            if (probe == QLatin1String("width"))
                return item->sceneSize().width();
            if (probe == QLatin1String("height"))
                return item->sceneSize().height();
            if (probe == QLatin1String("section"))
                return ds->sectionScene()->height();
            if (probe == QLatin1String("lineStart"))
                return static_cast<PagrexLineItem *>(item)->line().p1().x();
            if (probe == QLatin1String("lineEnd"))
                return static_cast<PagrexLineItem *>(item)->line().p2().x();
            return item->zValue();
        };
        const double before = read();
        const QPointF posBefore = item->pos();
        const QSizeF sizeBefore = item->sceneSize();
        // Reset after the item is placed, so that the flag checked later can come only from the
        // typed edit.
        d.doc->setModified(false);
        QUndoStack *undo = d.doc->undoStack();
        const int steps = undo->count();

        typeInto(editor, row, typed);
        QCOMPARE(read(), expected);
        QVERIFY(d.doc->isModified());
        // Only moving or resizing through X, Y, width or height adds a step, and exactly one. The
        // other rows must leave the stack as it was.
        QCOMPARE(undo->count(), steps + (undoable ? 1 : 0));
        // The cell keeps what was typed.
        QCOMPARE(editor->model()->index(row, 1).data(Qt::EditRole).toDouble(), typed.toDouble());
        if (probe == QLatin1String("section")) {
            // The scene keeps the section height in millimetres, but the widget is sized in
            // pixels: 30 mm are about 141.7 px, held here as a whole number, plus the title and
            // the bar.
            const int px = PagrexUnitConverter().mmToPixel(30);
            QCOMPARE(ds->height(), px + PxdDesignSection::kTitleHeight + PxdDesignSection::kBarHeight);
        }
        // These edits must not move or resize the item as a side effect.
        if (tag == QLatin1String("line") || probe == QLatin1String("z") || row == Row::X2Row) {
            QCOMPARE(item->pos(), posBefore);
            QCOMPARE(item->sceneSize(), sizeBefore);
        }
        if (undoable) {
            undo->undo();
            QCOMPARE(read(), before);
            // Undo must refresh the cell as well as the item. For the X row the old 60 px are
            // shown as "12.7000" again.
            QCOMPARE(cellText(editor, row), QString::number(PagrexUnitConverter().pixelToMm(before), 'f', 4));
        }
    }

    void outOfRangeCannotBeEntered_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("above 5000") << "6000";
        QTest::newRow("below 0") << "-3";
    }
    void outOfRangeCannotBeEntered()
    {
        QFETCH(QString, typed);
        Designer d = openDesigner(false);
        PxdPropertyEditor *editor = focusDetail(d);
        placeMm(d, QStringLiteral("label"), QPointF(kX, kY), QSizeF(25.4, 5.08));
        typeInto(editor, Row::WidthRow, typed);
        const double stored = editor->model()->index(Row::WidthRow, 1).data(Qt::EditRole).toDouble();
        // The test leaves open which number remains after the refused keys. It asks only that the
        // stored width lies from 0 to 5000 and is not the typed one.
        QVERIFY2(stored >= 0 && stored <= 5000, qPrintable(QString::number(stored)));
        QVERIFY(QString::number(stored) != typed);
    }

    void editsWithoutASectionReachNothing()
    {
        Designer d = openDesigner(false);
        PxdPropertyEditor *editor = shownEditor(d);
        // The section is dropped before the item is placed. The selection still fills and enables
        // the rows, which shows that the two inputs are independent, but an edit needs the section
        // to reach the item.
        editor->setSection(nullptr);
        PagrexItem *item = placeMm(d, QStringLiteral("label"), QPointF(kX, kY), QSizeF(25.4, 5.08));
        QVERIFY(rowEnabled(editor, Row::XRow));
        const QPointF pos = item->pos();
        // Counted after placing the item, so that only a step caused by the edit would show.
        const int steps = d.doc->undoStack()->count();
        typeInto(editor, Row::XRow, QStringLiteral("40"));
        QCOMPARE(item->pos(), pos);
        QCOMPARE(d.doc->undoStack()->count(), steps);
    }

    void closingTheDocumentEmptiesTheTable()
    {
        Designer d = openDesigner(false);
        PxdPropertyEditor *editor = focusDetail(d);
        placeMm(d, QStringLiteral("label"), QPointF(kX, kY), QSizeF(25.4, 5.08));
        QCOMPARE(cellText(editor, Row::ObjectNameRow), QStringLiteral("label"));
        // Marked as unmodified so that closing meets no unsaved change.
        d.doc->setModified(false);
        d.doc->subWindow()->close();
        // Closing may finish only in the event loop, so the first check waits. Once the section
        // row is empty, the rest is checked directly.
        QTRY_COMPARE(cellText(editor, Row::SectionTypeRow), QStringLiteral("-"));
        QCOMPARE(cellText(editor, Row::ObjectNameRow), QStringLiteral("-"));
        for (int row : {int(Row::SectionHeightRow), int(Row::XRow), int(Row::WidthRow), int(Row::ZRow)})
            QCOMPARE(editor->model()->index(row, 1).data().toDouble(), 0.0);
        // Unlike a cleared selection, a closed document also locks the section rows.
        for (int row = 0; row < Row::RowCount; ++row)
            QVERIFY(!rowEnabled(editor, row));
        QVERIFY(!editor->item());
        QVERIFY(!editor->document());
    }

    // A section that goes takes its items along: the editor lets go of both
    // before, and never reads the item again.
    void deletedSectionIsForgotten()
    {
        Designer d = openDesigner(false);
        PxdPropertyEditor *editor = shownEditor(d);
        PxdDesignSection *header = d.section(PagrexSection::PageHeader);
        d.doc->setCurrentDesignSection(header);
        // The item belongs to the page header, so removing the page footer must not touch it and
        // removing the header must.
        PagrexItem *item = d.place(PagrexSection::PageHeader, QStringLiteral("label"), QPointF(60, 12));
        QCOMPARE(editor->item(), item);
        // The detail's item stays while another section goes.
        d.doc->removeDesignSection(d.doc->definition()->pageFooter());
        QCOMPARE(editor->item(), item);
        // Removes the section from the design view while the definition still owns it. The editor
        // must let go at this point, because deletePageHeader() below destroys the section.
        d.doc->removeDesignSection(d.doc->definition()->pageHeader());
        QCOMPARE(cellText(editor, Row::SectionTypeRow), QStringLiteral("-"));
        QCOMPARE(cellText(editor, Row::ObjectNameRow), QStringLiteral("-"));
        QVERIFY(!rowEnabled(editor, Row::XRow));
        QVERIFY(!rowEnabled(editor, Row::SectionHeightRow));
        d.doc->definition()->deletePageHeader();
        QVERIFY(!editor->item());
        // A later edit reaches nothing and does not crash.
        d.doc->setCurrentDesignSection(d.section(PagrexSection::Detail));
        // Written straight into the model, since the row is disabled and the view would open no
        // editor for it. The change still reaches whatever listens to the model.
        editor->model()->item(Row::XRow, 1)->setData(20.0, Qt::EditRole);
        QVERIFY(!editor->item());
    }
};

QTEST_MAIN(tst_PxdPropertyEditor)
#include "tst_pxdpropertyeditor.moc"
