/*
 * Holds the settings of one grid column and tells the owning view what kind of change happened, so
 * that the view can resize, sort, pin or repaint. Most setters store the value first and notify
 * afterwards, because the view reads the new value back from the column while it handles the
 * change. Grouping and filters are not stored here: those calls go to the view and its row model.
 * Widths come from several sources and pass through applyWidth(), which enforces the limits.
 */
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridcolumnsizer_p.h"
#include "widgets/grid/gridlookupmap_p.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "widgets/grid/gridrowmodel_p.h"
#include "widgets/grid/gridtableview.h"

// The numeric range starts at lowest() because min() of a double is the smallest positive value
// and would shut out zero and negative numbers.
GridTableColumn::GridTableColumn(GridTableView *pView, int modelColumn, const QString &sFieldName)
    : QObject(pView), m_pView(pView), m_modelColumn(modelColumn), m_sFieldName(sFieldName),
      m_sCaption(sFieldName), m_numericMin(std::numeric_limits<double>::lowest()),
      m_numericMax(std::numeric_limits<double>::max()), m_pLookup(new GridLookupMap(this))
{
    connect(m_pLookup, &GridLookupMap::changed, this, [this] { notify(LookChange); });
}

GridTableView *GridTableColumn::view() const
{
    return m_pView;
}

void GridTableColumn::notify(Change change)
{
    m_pView->columnChanged(this, change);
}

void GridTableColumn::setCaption(const QString &sCaption)
{
    store(m_sCaption, sCaption, CaptionChange);
}

void GridTableColumn::setWidth(int width)
{
    // The requested width is kept apart from the applied one, so that a later fit starts again
    // from what was asked for and not from an already widened or limited value.
    m_widthSource = WidthSource::Form;
    m_formWidth = width;
    applyWidth(qMax(width, m_pView->m_pSizer->captionWidth(this)));
}

void GridTableColumn::setUserWidth(int width)
{
    // Marking the source as User makes fitDefaultWidth() return early from now on, until
    // setWidth() is called again.
    m_widthSource = WidthSource::User;
    applyWidth(width);
}

void GridTableColumn::fitDefaultWidth(int needed)
{
    int width = 0;
    switch (m_widthSource) {
    case WidthSource::User:
        return;
    case WidthSource::Form:
        // A form's width is a minimum, as its sizes are on this platform's
        // wider fonts: lot numbers, names and dates are not cut while the
        // grid has room.
        width = std::max({m_formWidth, needed, m_contentWidth});
        break;
    case WidthSource::Default:
        width = std::max({int(kDefaultWidth), needed, m_contentWidth});
        break;
    }
    if (width != m_width)
        applyWidth(width);
}

void GridTableColumn::fitContentWidth(int needed, int captionNeeded)
{
    // A later list that holds narrower values leaves the column as it was:
    // widths do not jump from one lot to the next.
    m_contentWidth = qMax(m_contentWidth, needed);
    fitDefaultWidth(captionNeeded);
}

void GridTableColumn::applyWidth(int width)
{
    // The maximum is applied after the minimum and therefore wins when they conflict: minimum 120
    // and maximum 80 give 80. The last step keeps the width at 1 or more.
    if (m_minWidth > 0)
        width = qMax(width, m_minWidth);
    if (m_maxWidth > 0)
        width = qMin(width, m_maxWidth);
    m_width = qMax(1, width);
    notify(WidthChange);
}

void GridTableColumn::setMinWidth(int width)
{
    m_minWidth = qMax(0, width);
    applyWidth(m_width);
}

void GridTableColumn::setMaxWidth(int width)
{
    m_maxWidth = qMax(0, width);
    // The limit works on the current width, not on the one asked for earlier: a width of 200 cut
    // to 120 by a maximum stays at 120 here when the maximum is raised to 300.
    applyWidth(m_width);
}

void GridTableColumn::setVisible(bool bVisible)
{
    store(m_bVisible, bVisible, VisibilityChange);
}

Qt::Alignment GridTableColumn::alignment() const
{
    if (m_bAlignmentSet)
        return m_alignment;
    switch (m_kind) {
    case GridEditorKind::Numeric:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridEditorKind::CheckBox:
    case GridEditorKind::Date:
    case GridEditorKind::DateTime:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void GridTableColumn::setAlignment(Qt::Alignment alignment)
{
    // The flag has to be set before store() notifies, since alignment() ignores m_alignment while
    // it is false.
    m_bAlignmentSet = true;
    store(m_alignment, alignment, LookChange);
}

void GridTableColumn::setDecorationColor(const QColor &color)
{
    store(m_decorationColor, color, CaptionChange);
}

void GridTableColumn::setEditorKind(GridEditorKind kind)
{
    store(m_kind, kind, LookChange);
}

void GridTableColumn::setEditable(bool bEditable)
{
    // No notification is needed: the view's edit check reads the flag whenever the row model asks
    // whether a column is editable.
    m_bEditable = bEditable;
}

void GridTableColumn::setEditTriggers(GridEditTriggers triggers)
{
    m_triggers = triggers;
}

void GridTableColumn::setCellButton(GridCellButton button)
{
    store(m_button, button, LookChange);
}

void GridTableColumn::setSortOrder(GridSortOrder order)
{
    // The value stored here is provisional. The view sorts on the notification and then writes the
    // order that really applies back into its columns, so a cancelled sort also undoes this
    // assignment.
    store(m_sortOrder, order, SortChange);
}

void GridTableColumn::setFooterSummary(GridSummary summary)
{
    store(m_footerSummary, summary, FooterChange);
}

void GridTableColumn::setPinned(GridPinSide side)
{
    store(m_pin, side, PinChange);
}

void GridTableColumn::setHtml(bool bHtml)
{
    store(m_bHtml, bHtml, LookChange);
}

void GridTableColumn::setNumericRange(double minimum, double maximum, int decimals)
{
    m_numericMin = minimum;
    m_numericMax = maximum;
    if (decimals >= 0)
        m_decimals = decimals;
    notify(LookChange);
}

void GridTableColumn::setComboList(QAbstractItemModel *pList, const QString &sListColumn, const QModelIndex &root)
{
    m_pComboList = pList;
    m_sComboListColumn = sListColumn;
    m_comboRoot = root;
}

int GridTableColumn::comboListColumn() const
{
    if (!m_pComboList)
        return -1;
    // The header is searched again on each call, so a swapped or renamed list column is picked up.
    // The first matching header wins.
    for (int column = 0; column < m_pComboList->columnCount(m_comboRoot); ++column)
        if (m_pComboList->headerData(column, Qt::Horizontal).toString() == m_sComboListColumn)
            return column;
    // A plain list model has no header: its one column is the list.
    return m_pComboList->columnCount(m_comboRoot) == 1 ? 0 : -1;
}

void GridTableColumn::setComboTyping(bool bTyping, QValidator *pValidator)
{
    m_bComboTyping = bTyping;
    m_pComboValidator = pValidator;
}

void GridTableColumn::setComboPopupOnShow(bool bPopup)
{
    m_bComboPopup = bPopup;
}

void GridTableColumn::setDisplayFormat(const QString &sFormat)
{
    store(m_sDisplayFormat, sFormat, LookChange);
}

void GridTableColumn::setItemDelegate(QAbstractItemDelegate *pDelegate)
{
    store(m_pDelegate, pDelegate, LookChange);
}

void GridTableColumn::setGroupSummary(GridSummary summary)
{
    store(m_groupSummary, summary, GroupChange);
}

int GridTableColumn::groupIndex() const
{
    return m_pView->groupIndexOf(this);
}

void GridTableColumn::setGroupIndex(int index)
{
    m_pView->setColumnGroupIndex(this, index);
}

void GridTableColumn::setFilterValues(const QVariantList &values)
{
    // Values are compared as the column shows them, as the filter list offers them.
    QSet<QString> texts;
    // Values that read the same collapse into one entry, because the filter works on texts and not
    // on the values themselves.
    for (const QVariant &value : values)
        texts.insert(m_pView->keyText(m_modelColumn, value));
    m_pView->setColumnFilter(this, texts);
}

void GridTableColumn::clearFilter()
{
    m_pView->setColumnFilter(this, {});
}

bool GridTableColumn::isFiltered() const
{
    return m_pView->m_pRows->filters().isFiltered(m_modelColumn);
}

void GridTableColumn::setLookupList(QAbstractItemModel *pList, const QString &sKeyColumn, const QString &sDisplayColumn)
{
    m_pLookup->setList(pList, sKeyColumn, sDisplayColumn);
    notify(LookChange);
}

QAbstractItemModel *GridTableColumn::lookupList() const
{
    return m_pLookup->list();
}

int GridTableColumn::lookupKeyColumn() const
{
    return m_pLookup->keyColumn();
}

int GridTableColumn::lookupDisplayColumn() const
{
    return m_pLookup->displayColumn();
}

QString GridTableColumn::lookupText(const QVariant &key) const
{
    return m_pLookup->text(key);
}
