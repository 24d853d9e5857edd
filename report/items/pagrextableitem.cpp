/*
 * Prints a Qt item model as a table, taking column widths, row heights, hidden state and tree
 * expansion from the QTableView or QTreeView registered with it. paintToOutput() first works out
 * one scale from view pixels to output pixels, then walks the rows; paintRow() places the cells
 * and asks the director for page breaks, and paintCell() draws them. One position, passed by
 * reference, runs through all of these and moves down with each painted row. Scale, icon size,
 * cell spacing and tree indentation are members set before the cells that use them are painted.
 * Model and view may disappear at any time, so they are held through guarded pointers.
 */
#include "report/items/pagrextableitem.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexutils.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexattributereading.h"
#include "report/items/pagrextabledata.h"
#include "report/items/pagrextablelayout.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QTextLayout>
#include <QTreeView>

using PagrexAttributeReading::readIfPresent;

const QString PagrexTableItem::kTag = QStringLiteral("table");

namespace {
constexpr double kEditorWidth = 220;
constexpr double kEditorHeight = 100;
constexpr double kIconPixels = 16;
constexpr double kIconGap = 1.1;
// Share of a font's line height taken as its pixel size when a cell's text is set up.
constexpr double kFontHeightShare = 0.88;
constexpr int kLevelIndentPixels = 10;
// The role under which a model may give, in its first column, the nesting level of a row for the
// vertical header.
constexpr int kLevelRole = Qt::UserRole + 1;
const QColor kHeaderFill(224, 224, 224);

// Pairs an attribute name with the field it belongs to through a pointer to member, so that one
// loop in read() serves the whole list.
struct DoubleAttribute {
    const char *name;
    double PagrexTableItemData::*field;
};
const DoubleAttribute kReadDoubles[] = {
    {"tableSpacing", &PagrexTableItemData::tableSpacing},
    {"cellPadding", &PagrexTableItemData::cellPadding},
    {"cellSpacing", &PagrexTableItemData::cellSpacing},
    {"leftMargin", &PagrexTableItemData::leftMargin},
    {"rightMargin", &PagrexTableItemData::rightMargin},
    {"topMargin", &PagrexTableItemData::topMargin},
    {"bottomMargin", &PagrexTableItemData::bottomMargin},
};

struct BoolAttribute {
    const char *name;
    bool PagrexTableItemData::*field;
};
// Both read() and write() walk this list, so a switch added here is loaded and stored without
// further code.
const BoolAttribute kSwitches[] = {
    {"elidedMode", &PagrexTableItemData::elidedMode},
    {"showBorder", &PagrexTableItemData::showBorder},
    {"showHeaderH", &PagrexTableItemData::showHeaderH},
    {"showHeaderV", &PagrexTableItemData::showHeaderV},
};

// Only these kinds of value print a text.
bool isPrintable(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}
} // namespace

PagrexTableItem::PagrexTableItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexItem(new PagrexTableItemData(definition), parent)
{
    itemData()->tagName = kTag;
}

PagrexTableItem::~PagrexTableItem() = default;

PagrexTableItemData *PagrexTableItem::tableData() const
{
    // The cast holds because the constructor hands the base class a PagrexTableItemData.
    return static_cast<PagrexTableItemData *>(itemData());
}

// Accessors.

QString PagrexTableItem::modelID() const { return tableData()->modelId; }
void PagrexTableItem::setModelID(const QString &id) { tableData()->modelId = id; }
QString PagrexTableItem::tableViewID() const { return tableData()->tableViewId; }
void PagrexTableItem::setTableViewID(const QString &id) { tableData()->tableViewId = id; }
QAbstractItemModel *PagrexTableItem::model() const { return tableData()->model; }
double PagrexTableItem::cellSpacing() const { return tableData()->cellSpacing; }
void PagrexTableItem::setCellSpacing(double spacing) { tableData()->cellSpacing = spacing; }
bool PagrexTableItem::showHeaderH() const { return tableData()->showHeaderH; }
void PagrexTableItem::setShowHeaderH(bool on) { tableData()->showHeaderH = on; }
bool PagrexTableItem::showHeaderV() const { return tableData()->showHeaderV; }
void PagrexTableItem::setShowHeaderV(bool on) { tableData()->showHeaderV = on; }
bool PagrexTableItem::elidedMode() const { return tableData()->elidedMode; }
void PagrexTableItem::setElidedMode(bool on) { tableData()->elidedMode = on; }
bool PagrexTableItem::showBorder() const { return tableData()->showBorder; }
void PagrexTableItem::setShowBorder(bool on) { tableData()->showBorder = on; }
bool PagrexTableItem::forcedAspectRatio() const { return tableData()->forcedAspectRatio; }
void PagrexTableItem::setForcedAspectRatio(bool on) { tableData()->forcedAspectRatio = on; }

QString PagrexTableItem::hiddenRows() const
{
    return PagrexUtils::joinIntList(tableData()->hiddenRows);
}

void PagrexTableItem::setHiddenRows(const QString &text)
{
    // The list is filled in place from the text form that joinIntList() produces for the getter.
    PagrexUtils::splitIntList(text, tableData()->hiddenRows);
}

QString PagrexTableItem::hiddenColumns() const
{
    return PagrexUtils::joinIntList(tableData()->hiddenColumns);
}

void PagrexTableItem::setHiddenColumns(const QString &text)
{
    PagrexUtils::splitIntList(text, tableData()->hiddenColumns);
}

void PagrexTableItem::setDefaultForEditor()
{
    setSceneSize(QSizeF(kEditorWidth, kEditorHeight));
}

bool PagrexTableItem::markupContent(PagrexMarkupContent &content) const
{
    const PagrexTableItemData *data = tableData();
    // Hands over the model itself rather than painted cells. The hidden lists are the item's own;
    // what the view hides is not part of them.
    content.kind = PagrexMarkupContent::TableContent;
    content.model = data->model;
    content.showHeader = data->showHeaderH;
    content.hiddenRows = data->hiddenRows;
    content.hiddenColumns = data->hiddenColumns;
    return true;
}

// View geometry.

QTableView *PagrexTableItem::tableView() const
{
    // Yields null when the view is gone or is of another kind. The geometry helpers below rely on
    // this: they try the table view, then the tree view, and fall back to 0 or false.
    return qobject_cast<QTableView *>(tableData()->view.data());
}

QTreeView *PagrexTableItem::treeView() const
{
    return qobject_cast<QTreeView *>(tableData()->view.data());
}

double PagrexTableItem::columnWidth(int column) const
{
    // This width is in view pixels, like the other view measures; outputColumnWidth() applies the
    // scale.
    if (QTableView *table = tableView())
        return table->columnWidth(column);
    if (QTreeView *tree = treeView())
        return tree->columnWidth(column);
    return 0;
}

double PagrexTableItem::headerHeight() const
{
    if (QTableView *table = tableView())
        return table->horizontalHeader()->height();
    if (QTreeView *tree = treeView())
        return tree->header()->height();
    return 0;
}

bool PagrexTableItem::isColumnHidden(int column) const
{
    if (QTableView *table = tableView())
        return table->isColumnHidden(column);
    if (QTreeView *tree = treeView())
        return tree->isColumnHidden(column);
    return false;
}

double PagrexTableItem::rowHeight(const QModelIndex &index) const
{
    if (QTableView *table = tableView())
        return table->rowHeight(index.row());
    // A tree view gets one height for all its rows, taken from the item data, whereas a table view
    // is asked row by row.
    if (treeView())
        return tableData()->defaultPixelRowHeight;
    return 0;
}

double PagrexTableItem::outputColumnWidth(int column) const
{
    // A negative column stands for the vertical header, which only a table view has; with a tree
    // view the width is 0.
    if (column < 0) {
        QTableView *table = tableView();
        return table ? table->verticalHeader()->width() * m_scale : 0;
    }
    return columnWidth(column) * m_scale;
}

bool PagrexTableItem::directorFinished() const
{
    // Without a director nothing can end the run early, so the answer is false and the row loops
    // go on to the last row.
    const PagrexDirector *director = tableData()->director;
    return director && director->stateFlag(PagrexDirector::Finished);
}

// Printing.

void PagrexTableItem::paintContinuation(PagrexOutput *output, const QPointF &origin)
{
    // No row position is kept between calls, since page breaks are taken inside paintRow(); a
    // continuation is simply a full paint at the given origin.
    paintToOutput(output, origin);
}

void PagrexTableItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    PagrexTableItemData *data = tableData();
    QAbstractItemModel *model = data->model;
    // The guarded view pointer is null once the view has been destroyed. In all these cases the
    // method leaves before renderItem(), so the output hears nothing of the table.
    if (!model || !data->view || model->rowCount() == 0 || model->columnCount() == 0)
        return;
    m_outputRect = outputRect(output, origin);
    m_tableWidth = m_outputRect.width();
    if (PagrexTableLayout::laysOutRows(output)) {
        // Sums what the view shows on screen, in view pixels, as the measure against which the
        // output width is compared.
        double naturalWidth = 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!isColumnHidden(column))
                naturalWidth += columnWidth(column);
        }
        QTableView *table = tableView();
        if (data->showHeaderV && table && table->verticalHeader()->isVisible())
            naturalWidth += table->verticalHeader()->width();
        // Keeps the division below defined when every column is hidden or has no width.
        if (naturalWidth == 0)
            naturalWidth = 1;
        const PagrexUnitConverter &converter = output->unitConverter();
        m_dpiRatio = converter.dpiToScreenRatio();
        // A table with room to spare keeps its screen size at the output's resolution; otherwise
        // the scale follows from the item width. With a ratio of 4 and an item 1200 pixels wide,
        // 300 view pixels fit: a natural width of 200 gets scale 4 and takes 800, a natural width
        // of 400 gets scale 3 and takes 1200. forcedAspectRatio always picks the second way, so
        // the first table would get scale 6.
        if (!data->forcedAspectRatio && m_tableWidth / m_dpiRatio > naturalWidth)
            m_scale = m_dpiRatio;
        else
            m_scale = m_tableWidth / naturalWidth;
        // These depend on m_scale and must be set before the first row is painted, because
        // paintCell() and paintDecoration() read them.
        m_cellSpacingPx = m_scale * data->cellSpacing;
        m_iconSize = QSizeF(kIconPixels * m_scale, kIconPixels * m_scale);
        QPointF position = m_outputRect.topLeft();
        if (data->showHeaderH)
            paintHeaderRow(output, position, true);
        if (table)
            paintTableRows(output, position);
        else if (treeView())
            paintTreeRows(output, position, QModelIndex(), 0);
        if (PagrexDirector *director = data->director) {
            PagrexPageSpace &page = director->page();
            // The row loops left position just below the last painted row. Only y goes back to the
            // page, in millimetres; its x is kept.
            page.setPaintPosition(QPointF(page.paintPosition().x(), converter.pixelToMm(position.y())));
        }
    }
    output->renderItem(this, m_outputRect);
}

void PagrexTableItem::paintHeaderRow(PagrexOutput *output, QPointF &position, bool allowBreak)
{
    QModelIndexList header;
    const int columns = model()->columnCount();
    // A header has no model indexes, but paintRow() takes its column count from this list, so it
    // is filled with one invalid index per column.
    for (int column = 0; column < columns; ++column)
        header.append(QModelIndex());
    paintRow(output, position, true, header, 0, allowBreak);
}

void PagrexTableItem::paintTableRows(PagrexOutput *output, QPointF &position)
{
    QAbstractItemModel *model = this->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QModelIndexList indexes;
        for (int column = 0; column < model->columnCount(); ++column)
            indexes.append(model->index(row, column));
        paintRow(output, position, false, indexes, 0);
        // A page break inside paintRow() can end the run, after which no further row may be
        // painted.
        if (directorFinished())
            return;
    }
}

bool PagrexTableItem::paintTreeRows(PagrexOutput *output, QPointF &position, const QModelIndex &parent, int depth)
{
    QAbstractItemModel *model = this->model();
    QTreeView *tree = treeView();
    if (!model || !tree)
        return false;
    // paintCell() multiplies this by depth and scale: an indentation of 20 at depth 2 and scale 4
    // moves the text 160 pixels to the right.
    m_indentation = tree->indentation();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        QModelIndexList indexes;
        for (int column = 0; column < model->columnCount(parent); ++column)
            indexes.append(model->index(row, column, parent));
        if (indexes.isEmpty())
            continue;
        const QModelIndex first = indexes.first();
        if (first.isValid()) {
            // Checked before the row, since a page break in an earlier row or in a nested call may
            // have ended the run.
            if (directorFinished())
                return false;
            paintRow(output, position, false, indexes, depth);
        }
        // Children are printed only where the view shows them expanded, directly below their
        // parent and one level deeper. A false result travels up through all levels, so the whole
        // walk stops at once.
        if (tree->isExpanded(first) && !paintTreeRows(output, position, first, depth + 1))
            return false;
    }
    return true;
}

void PagrexTableItem::paintRow(PagrexOutput *output, QPointF &position, bool header, const QModelIndexList &indexes,
                               int depth, bool allowBreak)
{
    PagrexTableItemData *data = tableData();
    const QModelIndex first = indexes.value(0);
    double height = 0;
    if (!header && first.isValid()) {
        // A row may be hidden by the item's own list or by the view. Returning here leaves
        // position untouched, so the row takes no space and the next one closes up.
        bool hidden = data->hiddenRows.contains(first.row());
        if (QTableView *table = tableView())
            hidden = hidden || table->isRowHidden(first.row());
        else if (QTreeView *tree = treeView())
            hidden = hidden || tree->isRowHidden(first.row(), first.parent());
        if (hidden)
            return;
    }
    height = header ? headerHeight() : rowHeight(first);
    // From here on, heights and widths are in output pixels.
    const double rowPixels = height * m_scale;

    const PagrexUnitConverter &converter = output->unitConverter();
    // Breaking needs both the definition, for the lower limit of the page, and the director, to
    // start a new one; without them rows run on downwards.
    if (allowBreak && data->reportDef && data->director) {
        const double limit = converter.mmToPixel(PagrexTableLayout::roomBottomMm(data->reportDef));
        // Tested before anything is drawn, so a row is never split: with the limit at 1000 and y
        // at 980 a row of 25 does not fit the remaining 20 and moves to the next page. A row that
        // ends exactly on the limit stays.
        if (rowPixels > limit - position.y()) {
            data->director->pageBreak(false, false);
            if (directorFinished())
                return;
            // The old position belongs to the page just left, so the new one is read from the
            // director, in millimetres. Its x is then put back to the table's left edge.
            position = converter.mmToPixelPoint(data->director->page().paintPosition());
            position.setX(m_outputRect.x());
            // A header taller than a page is painted as it is, never broken again.
            if (data->showHeaderH)
                paintHeaderRow(output, position, false);
        }
    }

    double x = position.x();
    if (data->showHeaderV) {
        QTableView *table = tableView();
        // A tree view has no vertical header, so the width is 0 and the columns start at the
        // table's left edge.
        const double width = (table ? table->verticalHeader()->width() : 0) * m_scale;
        paintCell(output, QRectF(x, position.y(), width, rowPixels), header ? CornerCell : VerticalHeaderCell,
                  QModelIndex(), header ? 0 : first.row(), 0);
        x += width;
    }
    for (int column = 0; column < indexes.size(); ++column) {
        // Either source can hide a column. x does not advance for it, so the columns to its right
        // move up without a gap.
        if (isColumnHidden(column) || data->hiddenColumns.contains(column))
            continue;
        const double width = outputColumnWidth(column);
        const QRectF cell(x, position.y(), width, rowPixels);
        if (header)
            paintCell(output, cell, HorizontalHeaderCell, QModelIndex(), column, 0);
        else
            paintCell(output, cell, DataCell, indexes.at(column), column, depth);
        x += width;
    }
    // The caller's position moves too, which is how the next row, and finally paintToOutput(),
    // learn where this one ended.
    position.setY(position.y() + rowPixels);
}

void PagrexTableItem::paintCell(PagrexOutput *output, const QRectF &rect, int kind, const QModelIndex &index,
                                int section, int depth)
{
    const PagrexTableItemData *data = tableData();
    QPainter *painter = output->painter();
    // Skipping happens only here, at the drawing of a cell; paintRow() has its geometry and page
    // breaks done regardless, so rows fall in the same places with or without a painter.
    if (!painter || !output->paintsItems() || (data->director && data->director->pageSkipped()))
        return;
    QAbstractItemModel *model = this->model();
    QVariant display;
    QVariant decoration;
    QVariant alignment = 0;
    QVariant fontValue;
    switch (kind) {
    case HorizontalHeaderCell:
    case VerticalHeaderCell: {
        const Qt::Orientation orientation = kind == HorizontalHeaderCell ? Qt::Horizontal : Qt::Vertical;
        display = model->headerData(section, orientation, Qt::DisplayRole);
        decoration = model->headerData(section, orientation, Qt::DecorationRole);
        alignment = model->headerData(section, orientation, Qt::TextAlignmentRole);
        fontValue = model->headerData(section, orientation, Qt::FontRole);
        break;
    }
    case DataCell:
        display = index.data(Qt::DisplayRole);
        decoration = index.data(Qt::DecorationRole);
        alignment = index.data(Qt::TextAlignmentRole);
        fontValue = index.data(Qt::FontRole);
        break;
    // The corner cell lands here and keeps empty values: it gets a fill and border but no text or
    // icon.
    default:
        break;
    }

    painter->save();
    // This switch governs the fill as well as the outline: without it neither the model's
    // background brush nor the grey of the headers is painted.
    if (data->showBorder) {
        QPen pen(Qt::SolidLine);
        pen.setWidth(1);
        if (kind == DataCell) {
            pen.setColor(Qt::gray);
            const QVariant background = index.data(Qt::BackgroundRole);
            painter->setBrush(background.isValid() ? qvariant_cast<QBrush>(background) : QBrush());
        } else {
            pen.setColor(Qt::darkGray);
            painter->setBrush(QBrush(kHeaderFill, Qt::SolidPattern));
        }
        painter->setPen(pen);
        painter->drawRect(rect);
    }

    QRectF textRect = rect.adjusted(m_cellSpacingPx, m_cellSpacingPx, -m_cellSpacingPx, -m_cellSpacingPx);
    // Only the first column carries the tree indentation; the others stay aligned across all
    // depths.
    if (kind == DataCell && index.column() == 0 && depth > 0)
        textRect.setLeft(textRect.left() + depth * m_indentation * m_scale);
    if (kind == VerticalHeaderCell) {
        // Only the low byte counts as the level, so 0x103 means level 3 and shifts the text by 30
        // pixels. A model that returns nothing for the role converts to 0 and gets no shift.
        const int level = model->data(model->index(section, 0), kLevelRole).toInt() & 0xff;
        if (level > 0)
            textRect.setLeft(textRect.left() + level * kLevelIndentPixels);
    }
    // Only an icon, reported as 2, pushes the text aside, by 1.1 icon widths: 70.4 pixels for an
    // icon 64 wide. A pixmap reports 1 and the text is drawn over the same area.
    if (paintDecoration(painter, textRect, decoration) == 2)
        textRect.setLeft(textRect.left() + m_iconSize.width() * kIconGap);

    QString text;
    // Values of other kinds leave the text empty. A double in a data cell is cut to six
    // significant digits, so 3.14159265 prints as 3.14159 and 1234567 as 1.23457e+06; header
    // values use the plain conversion.
    if (isPrintable(display)) {
        text = kind == DataCell && display.userType() == QMetaType::Double
            ? QString::number(display.toDouble(), 'g', 6) : display.toString();
    }
    QFont font = fontValue.isValid() ? qvariant_cast<QFont>(fontValue) : QApplication::font();
    // The font is sized in output pixels to follow the scale: a line height of 15 at scale 4 gives
    // int(52.8), so 52. A text area only 40 high then limits it to 40. The lower bound of 1 is
    // needed because Qt accepts only sizes above 0.
    int pixels = int(QFontMetricsF(font).height() * kFontHeightShare * m_scale);
    pixels = qMin(pixels, int(textRect.height()));
    font.setPixelSize(qMax(1, pixels));
    painter->setFont(font);

    QPen textPen(Qt::black);
    // Header cells pass an invalid index, which has no data, so their text stays black.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid()) {
        if (foreground.canConvert<QBrush>())
            textPen.setBrush(qvariant_cast<QBrush>(foreground));
        else
            textPen.setColor(qvariant_cast<QColor>(foreground));
    }
    painter->setPen(textPen);
    painter->setBrush(Qt::NoBrush);
    const int flags = alignment.toInt();
    if (!text.isEmpty()) {
        if (data->elidedMode) {
            drawElidedText(painter, text, textRect, flags);
        } else {
            const QRectF measured = painter->boundingRect(textRect, Qt::TextWordWrap, text);
            int drawFlags = flags | Qt::TextWordWrap;
            // Text taller than the cell is aligned to the top, whatever the model asks for, so
            // that its beginning is what remains readable. Centred or bottom-aligned text would
            // lose its first lines instead.
            if (measured.height() > textRect.height())
                drawFlags = (drawFlags & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
            painter->drawText(textRect, drawFlags, text);
        }
    }
    painter->restore();
}

int PagrexTableItem::paintDecoration(QPainter *painter, const QRectF &rect, const QVariant &value)
{
    // The return value tells paintCell() what was drawn: 2 for an icon, 1 for a pixmap, 0 for
    // nothing.
    if (value.userType() == QMetaType::QIcon) {
        const QIcon icon = qvariant_cast<QIcon>(value);
        const QPixmap pixmap = icon.pixmap(m_iconSize.toSize(), QIcon::Normal, QIcon::Off);
        painter->drawPixmap(QRectF(rect.topLeft(), m_iconSize), pixmap, QRectF(pixmap.rect()));
        return 2;
    }
    if (value.userType() == QMetaType::QPixmap) {
        const QPixmap pixmap = qvariant_cast<QPixmap>(value);
        const QRectF target = rect.adjusted(1, 1, -1, -1);
        // Fits the pixmap into the cell, less one pixel on each side, with its proportions kept:
        // 100 by 50 in a 40 by 40 area becomes 40 by 20. A result smaller than an icon in both
        // directions takes the icon size instead.
        QSizeF size = QSizeF(pixmap.size()).scaled(target.size(), Qt::KeepAspectRatio);
        if (size.width() < m_iconSize.width() && size.height() < m_iconSize.height())
            size = m_iconSize;
        painter->drawPixmap(QRectF(target.topLeft(), size), pixmap, QRectF(pixmap.rect()));
        return 1;
    }
    return 0;
}

void PagrexTableItem::drawElidedText(QPainter *painter, const QString &text, const QRectF &rect, int alignment)
{
    // Metrics and layout both use the painter's device, so the line breaks match the resolution
    // the text is drawn at.
    const QFontMetricsF metrics(painter->font(), painter->device());
    const int spacing = int(metrics.lineSpacing());
    QTextLayout layout(text, painter->font(), painter->device());
    QTextOption option{Qt::Alignment(alignment)};
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int y = int(rect.y());
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line is drawn, as it decides how much text the line
        // takes and where the next one starts.
        line.setLineWidth(rect.width());
        // A line is drawn whole only if another fits below it. With a height of 50 and a spacing
        // of 20, the first line passes (50 >= 40) and the second does not (50 >= 60 fails), so the
        // second becomes the last.
        if (rect.bottom() >= y + 2 * spacing) {
            line.draw(painter, QPointF(int(rect.x()), y));
            y += spacing;
            continue;
        }
        // Everything not yet drawn goes into this last line, where it is shortened with an
        // ellipsis if it is too wide.
        const QString rest = text.mid(line.textStart());
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, rect.width());
        // Drawing text at a point places its baseline there, unlike QTextLine::draw(), which takes
        // the top; hence the added ascent.
        painter->drawText(QPointF(int(rect.x()), int(y + metrics.ascent())), elided);
        break;
    }
    layout.endLayout();
}

// The designer's canvas.

void PagrexTableItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The canvas shows a placeholder with the two ids and reads no model, so a table can be laid
    // out without any data registered.
    const QSizeF size = sceneSize();
    const QRectF rect(QPointF(0, 0), size);
    painter->save();
    painter->setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    PagrexTableLayout::paintDesignerGrid(painter, size);
    painter->drawText(rect.adjusted(1, 0, 0, 0), Qt::AlignCenter,
                      tr("TABLE\nModel: %1 View: %2").arg(modelID(), tableViewID()));
    painter->restore();
    paintSelection(painter);
}

// Definition XML.

bool PagrexTableItem::read(PagrexXMLReader *reader)
{
    // All attributes have to be read before the loop over child elements, which moves the reader
    // past the start tag that holds them.
    PagrexItem::read(reader);
    PagrexTableItemData *data = tableData();
    PagrexDef *definition = data->reportDef;
    if (reader->hasAttribute(QStringLiteral("datasource")))
        data->dataSource = definition ? definition->sources().dataSource(reader->attributeString(QStringLiteral("datasource")))
                                      : nullptr;
    for (const DoubleAttribute &attribute : kReadDoubles)
        readIfPresent(reader, QString::fromLatin1(attribute.name), data->*attribute.field);
    if (reader->hasAttribute(QStringLiteral("model"))) {
        // The id is kept even when the definition has no model under it, so write() can still
        // store it. The pointer is then null and paintToOutput() prints nothing. The view below is
        // handled the same way.
        data->modelId = reader->attributeString(QStringLiteral("model"));
        data->model = definition ? definition->lookups().itemModels().value(data->modelId, nullptr) : nullptr;
    }
    if (reader->hasAttribute(QStringLiteral("tableView"))) {
        data->tableViewId = reader->attributeString(QStringLiteral("tableView"));
        data->view = definition ? definition->lookups().tableViews().value(data->tableViewId, nullptr) : nullptr;
    }
    for (const BoolAttribute &attribute : kSwitches)
        readIfPresent(reader, QString::fromLatin1(attribute.name), data->*attribute.field);
    if (reader->hasAttribute(QStringLiteral("hiddenRows")))
        setHiddenRows(reader->attributeString(QStringLiteral("hiddenRows")));
    if (reader->hasAttribute(QStringLiteral("hiddenCols")))
        setHiddenColumns(reader->attributeString(QStringLiteral("hiddenCols")));
    readIfPresent(reader, QStringLiteral("defaultPixelRowHeight"), data->defaultPixelRowHeight);
    readIfPresent(reader, QStringLiteral("forcedAspectRatio"), data->forcedAspectRatio);
    // Whatever else the element holds is passed over, with its contents.
    while (PagrexAttributeReading::nextChildElement(reader))
        skipUnknownElement(reader);
    return true;
}

// The table prints the model it is given; the source it names still counts
// as read by it, since what stands behind that model is the caller's.
bool PagrexTableItem::ownDataSourceIds(QStringList &ids) const
{
    // A table that names no source adds nothing to the list, and the result is still true.
    if (const PagrexDataSource *source = tableData()->dataSource)
        ids << source->id();
    return true;
}

bool PagrexTableItem::write(PagrexXMLWriter *writer)
{
    const PagrexTableItemData *data = tableData();
    writer->writeStartElement(data->tagName);
    // The base class adds its attributes to the element just opened, so it must run after the
    // start tag and before the end tag.
    PagrexItem::write(writer);
    if (data->dataSource)
        writer->writeAttribute(QStringLiteral("datasource"), data->dataSource->id());
    writer->writeAttribute(QStringLiteral("model"), data->modelId);
    writer->writeAttribute(QStringLiteral("tableView"), data->tableViewId);
    writer->writeDoubleAttribute(QStringLiteral("tableSpacing"), data->tableSpacing);
    writer->writeDoubleAttribute(QStringLiteral("cellSpacing"), data->cellSpacing);
    for (const BoolAttribute &attribute : kSwitches)
        writer->writeBoolAttribute(QString::fromLatin1(attribute.name), data->*attribute.field);
    if (!data->hiddenRows.isEmpty())
        writer->writeAttribute(QStringLiteral("hiddenRows"), hiddenRows());
    if (!data->hiddenColumns.isEmpty())
        writer->writeAttribute(QStringLiteral("hiddenCols"), hiddenColumns());
    // Stored only when set, since a new item starts with false.
    if (data->forcedAspectRatio)
        writer->writeAttribute(QStringLiteral("forcedAspectRatio"), QStringLiteral("true"));
    writer->writeEndElement();
    return true;
}
