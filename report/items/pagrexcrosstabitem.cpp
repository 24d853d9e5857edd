/*
 * Holds a cross table's settings, loads and saves them as XML, and starts its printing. The
 * general settings live in the item data, while the nine cell records, the six section sizes and
 * the hidden column names are members of the item. print() picks the source, either the
 * definition's own or a pivot built from it by buildPivot(), and passes it with those members to a
 * PagrexCrossTabPrint that does the layout. The pivot source and model exist for one print and are
 * freed by releasePivot(). Both read() and write() handle the item's attributes first and its cell
 * elements after them.
 */
#include "report/items/pagrexcrosstabitem.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexattributereading.h"
#include "report/items/pagrexcrosstabdata.h"
#include "report/items/pagrexcrosstabprint.h"
#include "report/items/pagrexpivottablemodel.h"
#include "report/items/pagrextablelayout.h"

#include <QPainter>
#include <QSet>

#include <algorithm>

using PagrexAttributeReading::readIfPresent;

const QString PagrexCrossTabItem::kTag = QStringLiteral("crosstab");

namespace {
constexpr double kDefaultColWidth = 24;
constexpr double kDefaultRowHeight = 7;
constexpr double kEditorWidth = 220;
constexpr double kEditorHeight = 100;

// Indexed by SectionSize, so the order has to follow that enum: index 2, TotalColumnWidth, is
// "totalColumnWidth".
const char *const kSizeNames[PagrexCrossTabItem::SectionSizeCount] = {
    "headerColumnWidth", "dataColumnWidth", "totalColumnWidth",
    "headerRowHeight", "dataRowHeight", "totalRowHeight",
};

// Pairs an XML attribute with the field it belongs to. read() and write() run over the same table,
// so one new entry is both loaded and saved.
struct DoubleAttribute {
    const char *name;
    double PagrexCrossTabItemData::*field;
};
const DoubleAttribute kSpacings[] = {
    {"tableSpacing", &PagrexCrossTabItemData::tableSpacing},
    {"cellPadding", &PagrexCrossTabItemData::cellPadding},
    {"cellSpacing", &PagrexCrossTabItemData::cellSpacing},
    {"leftMargin", &PagrexCrossTabItemData::leftMargin},
    {"rightMargin", &PagrexCrossTabItemData::rightMargin},
    {"topMargin", &PagrexCrossTabItemData::topMargin},
    {"bottomMargin", &PagrexCrossTabItemData::bottomMargin},
};

struct BoolAttribute {
    const char *name;
    bool PagrexCrossTabItemData::*field;
};
const BoolAttribute kSwitches[] = {
    {"showColHeader", &PagrexCrossTabItemData::showColHeader},
    {"showRowHeader", &PagrexCrossTabItemData::showRowHeader},
    {"showBottomSummary", &PagrexCrossTabItemData::showBottomSummary},
    {"showSideSummary", &PagrexCrossTabItemData::showSideSummary},
    {"breakTable", &PagrexCrossTabItemData::breakTable},
};
} // namespace

// A new record has the kind CornerHeader, so each one gets the number of its slot here; write()
// saves that number and read() finds the slot by it. The sizes start at -1, which counts as unset.
PagrexCrossTabItem::PagrexCrossTabItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexItem(new PagrexCrossTabItemData(definition), parent)
{
    itemData()->tagName = kTag;
    for (int kind = 0; kind < PagrexCrossTabCell::KindCount; ++kind)
        m_cells[kind].kind = kind;
    std::fill(std::begin(m_sizes), std::end(m_sizes), -1.0);
}

// Frees a pivot that is still there; the base part of the item, which gives access to the data, is
// destroyed after this body.
PagrexCrossTabItem::~PagrexCrossTabItem()
{
    releasePivot();
}

// The cast holds because the constructor hands the base a PagrexCrossTabItemData.
PagrexCrossTabItemData *PagrexCrossTabItem::crossTabData() const
{
    return static_cast<PagrexCrossTabItemData *>(itemData());
}

// A kind out of range is clamped, not refused: -3 gives the corner record and 12 the cross total,
// so the reference is valid for any number.
PagrexCrossTabCell &PagrexCrossTabItem::cellStyle(int kind)
{
    return m_cells[qBound(0, kind, PagrexCrossTabCell::KindCount - 1)];
}

const PagrexCrossTabCell &PagrexCrossTabItem::cellStyle(int kind) const
{
    return m_cells[qBound(0, kind, PagrexCrossTabCell::KindCount - 1)];
}

// A record taken from another slot would otherwise carry that slot's kind,
// be written under it and come back into the wrong slot.
void PagrexCrossTabItem::setCellStyle(const PagrexCrossTabCell &cell, int kind)
{
    // Unlike cellStyle(), which clamps, an unknown kind is ignored here, so that no neighbouring
    // slot is overwritten.
    if (kind < 0 || kind >= PagrexCrossTabCell::KindCount)
        return;
    m_cells[kind] = cell;
    m_cells[kind].kind = kind;
}

double PagrexCrossTabItem::sectionSize(int index) const
{
    return index >= 0 && index < SectionSizeCount ? m_sizes[index] : -1;
}

void PagrexCrossTabItem::setSectionSize(double value, int index)
{
    if (index >= 0 && index < SectionSizeCount)
        m_sizes[index] = value;
}

PagrexDataSource *PagrexCrossTabItem::dataSource() const
{
    return crossTabData()->dataSource;
}

void PagrexCrossTabItem::setDataSource(const QString &id)
{
    PagrexCrossTabItemData *data = crossTabData();
    // The item stores a plain pointer to a source that belongs to the definition. Without a
    // definition there is nothing to look in and the source becomes null.
    data->dataSource = data->reportDef ? data->reportDef->sources().dataSource(id) : nullptr;
}

QString PagrexCrossTabItem::hiddenColumns() const
{
    return m_hiddenColumns.join(QLatin1Char(','));
}

void PagrexCrossTabItem::setHiddenColumns(const QString &text)
{
    // The parts are not trimmed: "a, b" gives "a" and " b", and the second one matches just a
    // column whose name starts with that space.
    m_hiddenColumns = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void PagrexCrossTabItem::setDefaultForEditor()
{
    setSceneSize(QSizeF(kEditorWidth, kEditorHeight));
}

// Pivot tables.

bool PagrexCrossTabItem::buildPivot(PagrexDataSource *source)
{
    PagrexCrossTabItemData *data = crossTabData();
    if (!data->isPivot || data->ptRow.isEmpty() || data->ptColumn.isEmpty() || data->ptValue.isEmpty() || !source)
        return false;
    // Frees what an earlier build left before its pointers are overwritten.
    releasePivot();
    // Source and model are made without a parent, so nothing but releasePivot() frees them.
    data->pivotSource = new PagrexItemModelDataSource(nullptr);
    data->pivotModel = new PagrexPivotTableModel(nullptr);
    data->pivotModel->setAggregation(data->ptAgg);
    if (!data->ptSort) {
        // first() fails on a source without records. The pivot is then empty, but it is still
        // built and the method returns true.
        if (source->first()) {
            do {
                const double x = source->value(data->ptValue).toDouble();
                const QVariant column = source->value(data->ptColumn);
                data->pivotModel->addValue(source->value(data->ptRow), column, x);
            } while (source->next());
        }
    } else {
        // Headers in text order first, then every record into its cell, so
        // that the cells aggregate exactly as without sorting.
        struct Record {
            QString row;
            QString column;
            double x;
        };
        // One pass collects everything: the records stay in source order for aggregation, while
        // the sets keep each row and column name once for sorting.
        QList<Record> records;
        QSet<QString> rows;
        QSet<QString> columns;
        if (source->first()) {
            do {
                Record record{source->value(data->ptRow).toString(), source->value(data->ptColumn).toString(),
                              source->value(data->ptValue).toDouble()};
                rows.insert(record.row);
                columns.insert(record.column);
                records.append(record);
            } while (source->next());
        }
        QStringList sortedRows(rows.begin(), rows.end());
        QStringList sortedColumns(columns.begin(), columns.end());
        // Names are compared as text, not as numbers: 2, 9 and 10 come out as 10, 2, 9.
        std::sort(sortedRows.begin(), sortedRows.end());
        std::sort(sortedColumns.begin(), sortedColumns.end());
        for (const QString &row : qAsConst(sortedRows))
            data->pivotModel->setHeaderData(0, Qt::Vertical, row);
        for (const QString &column : qAsConst(sortedColumns))
            data->pivotModel->setHeaderData(0, Qt::Horizontal, column);
        for (const Record &record : qAsConst(records))
            data->pivotModel->addValue(record.row, record.column, record.x);
    }
    // The model has all its values before the source is opened on it.
    data->pivotSource->setModel(data->pivotModel);
    data->pivotSource->open();
    return true;
}

// The source is deleted before the model it was set on. Clearing the pointers makes a repeated
// call do nothing, which matters because print(), buildPivot() and the destructor can each call it
// for the same item.
void PagrexCrossTabItem::releasePivot()
{
    PagrexCrossTabItemData *data = crossTabData();
    delete data->pivotSource;
    data->pivotSource = nullptr;
    delete data->pivotModel;
    data->pivotModel = nullptr;
}

// The designer's canvas.

void PagrexCrossTabItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QSizeF size = sceneSize();
    const QRectF rect(QPointF(0, 0), size);
    painter->save();
    // A width of 0 makes a cosmetic pen, one pixel wide at any zoom.
    painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    PagrexTableLayout::paintDesignerGrid(painter, size);
    painter->drawText(rect.adjusted(1, 0, 0, 0), Qt::AlignCenter, tr("CROSS TABLE"));
    // Brings back the caller's pen and brush before the selection is painted with the same
    // painter.
    painter->restore();
    paintSelection(painter);
}

// Definition XML.

bool PagrexCrossTabItem::read(PagrexXMLReader *reader)
{
    PagrexItem::read(reader);
    PagrexCrossTabItemData *data = crossTabData();
    // The id is resolved at once, so the definition must already hold its data sources when the
    // item is read.
    if (reader->hasAttribute(QStringLiteral("datasource")))
        setDataSource(reader->attributeString(QStringLiteral("datasource")));
    for (const DoubleAttribute &attribute : kSpacings)
        readIfPresent(reader, QString::fromLatin1(attribute.name), data->*attribute.field);
    readIfPresent(reader, QStringLiteral("colWidth"), data->colWidth);
    // Covers an attribute that says 0. A missing attribute leaves the width the data had, which is
    // 24 in a new item.
    if (data->colWidth == 0)
        data->colWidth = kDefaultColWidth;
    readIfPresent(reader, QStringLiteral("rowHeight"), data->rowHeight);
    if (data->rowHeight == 0)
        data->rowHeight = kDefaultRowHeight;
    for (const BoolAttribute &attribute : kSwitches)
        readIfPresent(reader, QString::fromLatin1(attribute.name), data->*attribute.field);
    readIfPresent(reader, QStringLiteral("columnTitleSource"), data->columnTitleSource);
    if (reader->hasAttribute(QStringLiteral("hiddenColumns")))
        setHiddenColumns(reader->attributeString(QStringLiteral("hiddenColumns")));
    readIfPresent(reader, QStringLiteral("isPivot"), data->isPivot);
    readIfPresent(reader, QStringLiteral("ptSort"), data->ptSort);
    if (reader->hasAttribute(QStringLiteral("ptAgg")))
        data->ptAgg = qint16(reader->attributeInt(QStringLiteral("ptAgg")));
    readIfPresent(reader, QStringLiteral("ptRow"), data->ptRow);
    readIfPresent(reader, QStringLiteral("ptColumn"), data->ptColumn);
    readIfPresent(reader, QStringLiteral("ptValue"), data->ptValue);
    for (int index = 0; index < SectionSizeCount; ++index)
        readIfPresent(reader, QString::fromLatin1(kSizeNames[index]), m_sizes[index]);
    while (PagrexAttributeReading::nextChildElement(reader)) {
        // Has to be read while the reader stands on the start tag, since reading the cell moves on
        // to its end. An element with another name or an unknown number is skipped whole, so that
        // the loop goes on with its next sibling.
        const int kind = reader->attributeInt(QStringLiteral("ct"));
        if (reader->name() == QLatin1String("cell") && kind >= 0 && kind < PagrexCrossTabCell::KindCount) {
            m_cells[kind].read(reader);
            m_cells[kind].kind = kind;
        } else {
            skipUnknownElement(reader);
        }
    }
    return true;
}

// The table reads its source from the first row to the last, once for each
// band and page it prints on.
bool PagrexCrossTabItem::ownDataSourceIds(QStringList &ids) const
{
    if (const PagrexDataSource *source = crossTabData()->dataSource)
        ids << source->id();
    // The answer is true without a source as well; the list is then left as it was.
    return true;
}

bool PagrexCrossTabItem::write(PagrexXMLWriter *writer)
{
    const PagrexCrossTabItemData *data = crossTabData();
    writer->writeStartElement(data->tagName);
    // The base writes into the element just started, so this call stays after writeStartElement()
    // and before the cells.
    PagrexItem::write(writer);
    if (data->dataSource)
        writer->writeAttribute(QStringLiteral("datasource"), data->dataSource->id());
    for (const DoubleAttribute &attribute : kSpacings)
        writer->writeDoubleAttribute(QString::fromLatin1(attribute.name), data->*attribute.field);
    writer->writeDoubleAttribute(QStringLiteral("colWidth"), data->colWidth);
    writer->writeDoubleAttribute(QStringLiteral("rowHeight"), data->rowHeight);
    for (const BoolAttribute &attribute : kSwitches)
        writer->writeBoolAttribute(QString::fromLatin1(attribute.name), data->*attribute.field);
    if (!data->columnTitleSource.isEmpty())
        writer->writeAttribute(QStringLiteral("columnTitleSource"), data->columnTitleSource);
    if (!m_hiddenColumns.isEmpty())
        writer->writeAttribute(QStringLiteral("hiddenColumns"), hiddenColumns());
    writer->writeBoolAttribute(QStringLiteral("isPivot"), data->isPivot);
    writer->writeIntAttribute(QStringLiteral("ptAgg"), data->ptAgg);
    if (data->ptSort)
        writer->writeAttribute(QStringLiteral("ptSort"), QStringLiteral("1"));
    if (!data->ptRow.isEmpty())
        writer->writeAttribute(QStringLiteral("ptRow"), data->ptRow);
    if (!data->ptColumn.isEmpty())
        writer->writeAttribute(QStringLiteral("ptColumn"), data->ptColumn);
    if (!data->ptValue.isEmpty())
        writer->writeAttribute(QStringLiteral("ptValue"), data->ptValue);
    for (int index = 0; index < SectionSizeCount; ++index) {
        // An unset size is left out, so it is still -1 in a newly loaded item and falls back to
        // colWidth or rowHeight again.
        if (m_sizes[index] > 0)
            writer->writeDoubleAttribute(QString::fromLatin1(kSizeNames[index]), m_sizes[index]);
    }
    // Cells are child elements, so they follow the item's last attribute. All nine are written,
    // each with its own kind number.
    for (const PagrexCrossTabCell &cell : m_cells)
        cell.write(writer);
    writer->writeEndElement();
    return true;
}

void PagrexCrossTabItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    print(output, origin);
}

// Starts the table from its first column again, as paintToOutput() does; the item keeps no
// position from an earlier print.
void PagrexCrossTabItem::paintContinuation(PagrexOutput *output, const QPointF &origin)
{
    print(output, origin);
}

void PagrexCrossTabItem::print(PagrexOutput *output, const QPointF &origin)
{
    if (!PagrexTableLayout::laysOutRows(output))
        return;
    PagrexCrossTabItemData *data = crossTabData();
    PagrexDataSource *designed = data->dataSource;
    // size() is asked of an opened source alone. One with no rows prints nothing, not even
    // headers, while one not yet opened passes this test.
    if (!designed || (designed->cursor().opened && designed->size() == 0))
        return;
    // buildPivot() reads the designed source to its end. When it returns false, as for a pivot
    // with a column name missing, the designed source is printed directly.
    PagrexDataSource *source = buildPivot(designed) ? data->pivotSource : designed;
    // The cell records are handed over themselves, and the print stores each value in them before
    // painting it.
    PagrexCrossTabPrint(this, m_cells, m_sizes, m_hiddenColumns, output, source).run(origin);
    // The next print aggregates afresh, so changed source data is picked up.
    if (data->isPivot)
        releasePivot();
}
