/*
 * Maps display rows to the rows of a source model and keeps that map current while the source
 * changes. rebuild() is the full pass: it filters, orders and groups, then layOut() writes the
 * token list and its inverse; expanding or collapsing repeats only that last step. Row insertions
 * and removals patch the map in place when there is neither grouping nor a filter, and are
 * otherwise wrapped in a model reset. Two flags carry state between the paired handlers and
 * through a fetch, so that each reset begun is also ended. Cell access goes through mapToSource().
 */
#include "widgets/grid/gridrowmodel_p.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace {

enum class KeyKind { Number, Time, Text };

// Picks one kind for the whole column, since its ranks need a single order. Nulls have no say, and
// a column of nothing but nulls counts as text. Int mixed with Double stays a number column, while
// Int mixed with QDate turns both flags false and falls back to text.
KeyKind keyKindOf(const QVector<QVariant> &keys)
{
    bool bNumbers = true;
    bool bTimes = true;
    bool bAny = false;
    for (const QVariant &key : keys) {
        if (key.isNull())
            continue;
        bAny = true;
        const int type = key.userType();
        const bool bNumber = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                             || type == QMetaType::ULongLong || type == QMetaType::Double
                             || type == QMetaType::Float || type == QMetaType::Short
                             || type == QMetaType::UShort || type == QMetaType::Long || type == QMetaType::ULong;
        const bool bTime = type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
        bNumbers = bNumbers && bNumber;
        bTimes = bTimes && bTime;
        if (!bNumbers && !bTimes)
            break;
    }
    if (!bAny)
        return KeyKind::Text;
    return bNumbers ? KeyKind::Number : (bTimes ? KeyKind::Time : KeyKind::Text);
}

// Gives each value the number of distinct values below it: for {10, 3, 10} the 3 is sorted first
// and gets rank 0, both 10s get rank 1, and the result is {1, 0, 1}. It does not matter how the
// sort orders equal values, as they share a rank.
template <typename T>
QVector<int> ranksOfValues(const QVector<T> &values)
{
    QVector<int> order(values.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
    QVector<int> ranks(values.size());
    int rank = -1;
    for (int i = 0; i < order.size(); ++i) {
        if (i == 0 || values[order[i - 1]] < values[order[i]])
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

// Ranks keys so that rank order is sort order and equal ranks mean equal
// keys: numbers numerically, times in time order, text case-insensitively.
// With bExact, texts that differ only in case get different ranks (groups);
// without it they tie (sorting keeps their model order).
QVector<int> rankKeys(const QVector<QVariant> &keys, bool bExact)
{
    const KeyKind kind = keyKindOf(keys);
    if (kind == KeyKind::Number) {
        // Null becomes minus infinity and so ranks below every finite number.
        QVector<double> numbers(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            numbers[i] = keys[i].isNull() ? -std::numeric_limits<double>::infinity() : keys[i].toDouble();
        return ranksOfValues(numbers);
    }
    if (kind == KeyKind::Time) {
        QVector<qint64> times(keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            const QVariant &key = keys[i];
            // A bare time of day is put on one fixed date, so that such keys differ by their time
            // alone.
            const QDateTime time = key.userType() == QMetaType::QTime ? QDateTime(QDate(2000, 1, 1), key.toTime())
                                                                       : key.toDateTime();
            // Null and invalid times take the smallest value, which puts them first.
            times[i] = key.isNull() || !time.isValid() ? std::numeric_limits<qint64>::min()
                                                       : time.toMSecsSinceEpoch();
        }
        return ranksOfValues(times);
    }
    // Texts repeat a lot in grouped columns: rank the distinct texts only.
    QHash<QString, int> distinct;
    // Each key points to its text's place in the distinct list: "b", "A", "b" give slots 0, 1, 0.
    // Sorting the two texts gives "b" rank 1 and "A" rank 0, so with bExact the keys rank 1, 0, 1.
    QVector<int> textSlots(keys.size());
    QVector<QString> texts;
    for (int i = 0; i < keys.size(); ++i) {
        QString sText = keys[i].toString();
        if (!bExact)
            sText = sText.toCaseFolded();
        auto it = distinct.find(sText);
        if (it == distinct.end()) {
            it = distinct.insert(sText, texts.size());
            texts.append(sText);
        }
        textSlots[i] = it.value();
    }
    QVector<int> order(texts.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Folding once per text spares the comparator from doing it at every comparison; without
    // bExact the texts are folded already.
    QVector<QString> folded(texts.size());
    for (int i = 0; i < texts.size(); ++i)
        folded[i] = bExact ? texts[i].toCaseFolded() : texts[i];
    // The exact text decides only between equal folded texts, so "Apple" and "apple" end up next
    // to each other with ranks of their own. Each spelling then forms one unbroken run of rows.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = folded[a].compare(folded[b]);
        return c != 0 ? c < 0 : texts[a] < texts[b];
    });
    QVector<int> textRank(texts.size());
    for (int i = 0; i < order.size(); ++i)
        textRank[order[i]] = i;
    QVector<int> ranks(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        ranks[i] = textRank[textSlots[i]];
    return ranks;
}

} // namespace

GridRowModel::GridRowModel(QObject *pParent)
    : QAbstractTableModel(pParent)
{
}

void GridRowModel::setSourceModel(QAbstractItemModel *pSource)
{
    beginResetModel();
    // Without this the old source would go on driving a map that no longer describes it.
    if (m_pSource)
        disconnect(m_pSource, nullptr, this, nullptr);
    m_pSource = pSource;
    // The sort, group and filter columns are numbers in the old source, so none of them carries
    // over.
    m_sortColumn = -1;
    m_groupColumns.clear();
    m_filters.clear();
    m_groups.forgetCollapsed();
    // For a null source this leaves zero rows and columns.
    rebuild();
    connectSource();
    endResetModel();
}

void GridRowModel::connectSource()
{
    if (!m_pSource)
        return;
    QAbstractItemModel *p = m_pSource;
    connect(p, &QAbstractItemModel::modelAboutToBeReset, this, &GridRowModel::onAboutToBeReset);
    connect(p, &QAbstractItemModel::modelReset, this, &GridRowModel::onReset);
    connect(p, &QAbstractItemModel::rowsAboutToBeInserted, this, &GridRowModel::onRowsAboutToBeInserted);
    connect(p, &QAbstractItemModel::rowsInserted, this, &GridRowModel::onRowsInserted);
    connect(p, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GridRowModel::onRowsAboutToBeRemoved);
    connect(p, &QAbstractItemModel::rowsRemoved, this, &GridRowModel::onRowsRemoved);
    connect(p, &QAbstractItemModel::dataChanged, this, &GridRowModel::onDataChanged);
    connect(p, &QAbstractItemModel::layoutChanged, this, &GridRowModel::onLayoutChanged);
    // A move renumbers source rows, and tokens are source rows, so the whole map is built anew as
    // for a layout change.
    connect(p, &QAbstractItemModel::rowsMoved, this, &GridRowModel::onLayoutChanged);
    connect(p, &QAbstractItemModel::columnsInserted, this, &GridRowModel::onColumnsChanged);
    connect(p, &QAbstractItemModel::columnsRemoved, this, &GridRowModel::onColumnsChanged);
    connect(p, &QAbstractItemModel::columnsMoved, this, &GridRowModel::onColumnsChanged);
    // Columns keep their source numbers in this model, so the signal can be passed on with its
    // arguments unchanged.
    connect(p, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

// ---- mapping ----------------------------------------------------------------

int GridRowModel::sourceRow(int displayRow) const
{
    // Group tokens lie below -1, so they and the -1 for a row out of range both come out as -1.
    const int token = rowToken(displayRow);
    return token >= 0 ? token : -1;
}

int GridRowModel::rowToken(int displayRow) const
{
    return displayRow >= 0 && displayRow < m_rows.size() ? m_rows[displayRow] : -1;
}

int GridRowModel::displayRow(int token) const
{
    // Group tokens are negative and cannot index m_inverse, so they have a hash of their own.
    if (isGroupToken(token))
        return m_groupRows.value(token, -1);
    return token >= 0 && token < m_inverse.size() ? m_inverse[token] : -1;
}

QModelIndex GridRowModel::mapToSource(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return QModelIndex();
    return sourceIndex(index.row(), index.column());
}

QModelIndex GridRowModel::sourceIndex(int displayRow, int sourceColumn) const
{
    const int row = sourceRow(displayRow);
    if (!m_pSource || row < 0)
        return QModelIndex();
    return m_pSource->index(row, sourceColumn);
}

// ---- groups -------------------------------------------------------------------

const GridRowGroups::Group *GridRowModel::groupAt(int displayRow) const
{
    const int token = rowToken(displayRow);
    return isGroupToken(token) ? m_groups.find(token) : nullptr;
}

void GridRowModel::setExpanded(int displayRow, bool bExpanded)
{
    const GridRowGroups::Group *pGroup = groupAt(displayRow);
    if (!pGroup || pGroup->bExpanded == bExpanded)
        return;
    // The pointer stays valid through this call, which only changes the flag inside the existing
    // group list.
    m_groups.setExpanded(pGroup->token, bExpanded);
    // Order and groups are unchanged, so laying out again is enough and no source cell is read.
    resetLayout();
}

void GridRowModel::setAllExpanded(bool bExpanded)
{
    if (m_groups.isEmpty())
        return;
    m_groups.setAllExpanded(bExpanded);
    resetLayout();
}

int GridRowModel::visibleGroupOf(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= m_groups.rowCount() || displayRow(sourceRow) >= 0)
        return -1;
    return m_groups.collapsedGroupOf(sourceRow);
}

// ---- rebuilding ---------------------------------------------------------------

void GridRowModel::rebuild()
{
    m_columnCount = m_pSource ? m_pSource->columnCount() : 0;
    const int n = m_pSource ? m_pSource->rowCount() : 0;
    // Must come before the groups are built, which writes into this table by source row; rows that
    // the filters drop keep -1.
    m_groups.resetRows(n);
    // Filters, group columns and the sort column are cut to the present column count before any of
    // them is used to read cells.
    m_filters.dropColumnsFrom(m_columnCount);
    m_groupColumns.erase(std::remove_if(m_groupColumns.begin(), m_groupColumns.end(),
                                        [this](int column) { return column >= m_columnCount; }),
                         m_groupColumns.end());
    if (m_sortColumn >= m_columnCount)
        m_sortColumn = -1;
    QVector<int> rows = m_pSource ? m_filters.passingRows(*m_pSource, -1, m_textProvider) : QVector<int>();
    // Counted before the layout, so rows inside collapsed groups are included.
    m_dataRows = rows.size();
    orderRows(&rows);
    m_ordered = rows;
    // Needs the rows in their final order, since a group is a run of neighbouring rows with equal
    // values.
    m_groups.build(rows, m_groupColumns, m_groupKeys, m_textProvider);
    // The keys are copies of cell values that only the build needs, so they are released here.
    m_groupKeys.clear();
    layOut();
}

void GridRowModel::orderRows(QVector<int> *pRows)
{
    // The filters deliver rows in ascending source order, which is already model order.
    if (m_sortColumn < 0 && m_groupColumns.isEmpty())
        return;
    QVector<int> &rows = *pRows;
    // Ranks by source row; every key column is read once per row.
    auto ranksOf = [&](int column, bool bExact) {
        QVector<QVariant> keys(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            keys[i] = m_pSource->index(rows[i], column).data(Qt::DisplayRole);
        if (bExact) {
            // Kept for the groups' build, so grouping reads each key only once.
            QVector<QVariant> bySource(m_pSource->rowCount());
            for (int i = 0; i < rows.size(); ++i)
                bySource[rows[i]] = keys[i];
            m_groupKeys.append(bySource);
        }
        const QVector<int> ranks = rankKeys(keys, bExact);
        // Scattering the ranks by source row lets the comparator look them up directly with the
        // row numbers it is given. Entries of filtered-out rows keep their default and are not
        // looked at.
        QVector<int> bySource(m_pSource->rowCount());
        for (int i = 0; i < rows.size(); ++i)
            bySource[rows[i]] = ranks[i];
        return bySource;
    };
    m_groupKeys.clear();
    QVector<QVector<int>> groupRanks;
    QVector<bool> groupDescending;
    // The key lists are appended in this order, so their index is the group level that build()
    // expects.
    for (int column : qAsConst(m_groupColumns)) {
        groupRanks.append(ranksOf(column, true));
        // A grouped column that is also the sort column orders its groups.
        groupDescending.append(column == m_sortColumn && m_bDescending);
    }
    // Ranked without regard to case, so texts that differ only in case tie and keep model order.
    const QVector<int> sortRanks = m_sortColumn >= 0 ? ranksOf(m_sortColumn, false) : QVector<int>();
    const bool bDescending = m_bDescending;
    // Nulls rank first; equal keys keep model order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        // The outermost level that differs decides; the sort column matters only within one
        // innermost group.
        for (int level = 0; level < groupRanks.size(); ++level) {
            const int ra = groupRanks[level][a];
            const int rb = groupRanks[level][b];
            if (ra != rb)
                return groupDescending[level] ? rb < ra : ra < rb;
        }
        if (sortRanks.isEmpty())
            return false;
        // Descending swaps the operands instead of negating the result. Equal ranks still compare
        // as false both ways, which the sort requires and which keeps ties in model order.
        return bDescending ? sortRanks[b] < sortRanks[a] : sortRanks[a] < sortRanks[b];
    });
}

void GridRowModel::layOut()
{
    // Covers every source row, not just the ordered ones, so a filtered-out row can be looked up
    // and yields -1.
    const int n = m_groups.rowCount();
    const QVector<GridRowGroups::Group> &groups = m_groups.groups();
    m_inverse.fill(-1, n);
    m_groupRows.clear();
    m_rows.clear();
    m_rows.reserve(m_ordered.size() + groups.size());
    // A group row is shown when every outer group is expanded; its rows
    // when it is expanded as well. Outer groups come first.
    QVector<bool> shown(groups.size());
    QVector<bool> open(groups.size());
    // One pass is enough because a parent has a smaller index than its children, so open[parent]
    // is already settled.
    for (int at = 0; at < groups.size(); ++at) {
        const int parent = groups[at].parent;
        shown[at] = parent < 0 || open[parent];
        open[at] = shown[at] && groups[at].bExpanded;
    }
    int nextGroup = 0;
    for (int pos = 0; pos < m_ordered.size(); ++pos) {
        // Nested groups can start at the same row, outer before inner, so all groups due at this
        // position are placed before it. Take ordered rows 4, 1, 7 with a collapsed group -2 at
        // position 0 and an open group -3 at position 2: the display becomes -2, -3, 7,
        // m_inverse[7] is 2, and rows 4 and 1 stay at -1.
        for (; nextGroup < groups.size() && groups[nextGroup].firstPos == pos; ++nextGroup) {
            if (!shown[nextGroup])
                continue;
            // The size before the append is the display row the token is about to get.
            m_groupRows.insert(groups[nextGroup].token, m_rows.size());
            m_rows.append(groups[nextGroup].token);
        }
        const int row = m_ordered[pos];
        const int group = m_groups.groupOfRow(row);
        if (group >= 0 && !open[group])
            continue;
        m_inverse[row] = m_rows.size();
        m_rows.append(row);
    }
}

void GridRowModel::resetLayout()
{
    beginResetModel();
    layOut();
    endResetModel();
}

void GridRowModel::fetchAll()
{
    if (!m_pSource || !m_pSource->canFetchMore(QModelIndex()))
        return;
    // Without structure each batch arrives through the ordinary insert handlers. Inside a reset
    // those handlers ignore it, and the caller rebuilds afterwards.
    if (!isStructured() || m_bFetchingInReset) {
        while (m_pSource->canFetchMore(QModelIndex()))
            m_pSource->fetchMore(QModelIndex());
        return;
    }
    // Grouped or filtered rows are laid out once for the whole fetch.
    const int before = m_pSource->rowCount();
    beginResetModel();
    // Makes the insert handlers stand back, so that no second reset is begun inside this one and
    // the rows are not announced batch by batch.
    m_bFetchingInReset = true;
    while (m_pSource->canFetchMore(QModelIndex()))
        m_pSource->fetchMore(QModelIndex());
    m_bFetchingInReset = false;
    rebuild();
    endResetModel();
    const int after = m_pSource->rowCount();
    // Stands in for the signals held back above, with one range for all batches.
    if (after > before)
        emit sourceRowsInserted(before, after - before);
}

void GridRowModel::sortBy(int sourceColumn, bool bDescending)
{
    if (!m_pSource)
        return;
    // Sorting is announced as a layout change, not a reset, so persistent indexes such as a view's
    // selection can be carried over.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList oldPersistent = persistentIndexList();
    QVector<int> oldTokens;
    oldTokens.reserve(oldPersistent.size());
    // Tokens are noted before the rebuild, because display rows mean something else after it.
    for (const QModelIndex &index : oldPersistent)
        oldTokens.append(rowToken(index.row()));

    m_sortColumn = sourceColumn >= 0 && sourceColumn < m_pSource->columnCount() ? sourceColumn : -1;
    m_bDescending = bDescending;
    rebuild();

    QModelIndexList newPersistent;
    newPersistent.reserve(oldPersistent.size());
    // A token that has no display row any more gives -1, for which index() returns an invalid
    // index.
    for (int i = 0; i < oldPersistent.size(); ++i)
        newPersistent.append(index(displayRow(oldTokens[i]), oldPersistent[i].column()));
    changePersistentIndexList(oldPersistent, newPersistent);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridRowModel::setGrouping(const QVector<int> &columns)
{
    if (columns == m_groupColumns)
        return;
    // Grouping needs every row. The fetch comes before the reset below because it may announce
    // inserts or run a reset of its own.
    fetchAll();
    beginResetModel();
    m_groupColumns = columns;
    rebuild();
    endResetModel();
}

void GridRowModel::setFilter(int sourceColumn, const QSet<QString> &texts)
{
    if (sourceColumn < 0 || sourceColumn >= m_columnCount)
        return;
    if (!m_filters.changes(sourceColumn, texts))
        return;
    // Fetched first for the same reason as in setGrouping(); the filter is set only once the reset
    // is open.
    fetchAll();
    beginResetModel();
    m_filters.set(sourceColumn, texts);
    rebuild();
    endResetModel();
}

void GridRowModel::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    beginResetModel();
    m_filters.clear();
    rebuild();
    endResetModel();
}

QStringList GridRowModel::distinctTexts(int sourceColumn)
{
    if (!m_pSource || sourceColumn < 0 || sourceColumn >= m_columnCount)
        return {};
    // Rows not yet fetched could hold further texts.
    fetchAll();
    return m_filters.distinctTexts(*m_pSource, sourceColumn, m_textProvider);
}

// ---- model interface ----------------------------------------------------------

int GridRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int GridRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant GridRowModel::data(const QModelIndex &index, int role) const
{
    // Group rows map to an invalid source index, so they return no data for any role.
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? source.data(role) : QVariant();
}

bool GridRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() && m_pSource->setData(source, value, role);
}

QVariant GridRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the caption text is replaced; other horizontal roles still come from the source.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_captionProvider)
        return m_captionProvider(section);
    if (orientation == Qt::Vertical)
        return QVariant();
    return m_pSource ? m_pSource->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GridRowModel::flags(const QModelIndex &index) const
{
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags; // group rows
    Qt::ItemFlags flags = m_pSource->flags(source);
    // The check can only take editing away, not grant it where the source refuses it.
    if (m_editableCheck && !m_editableCheck(index.column()))
        flags &= ~Qt::ItemIsEditable;
    return flags;
}

// ---- source events ------------------------------------------------------------

void GridRowModel::onAboutToBeReset()
{
    // Sent before the reset begins, while the display map still stands.
    emit sourceAboutToBeReset();
    beginResetModel();
}

void GridRowModel::onReset()
{
    // The view sorts again after the reset; grouping and filters stay.
    m_sortColumn = -1;
    if (isStructured()) {
        // The reset is open already, so this steers fetchAll() to its plain loop and silences the
        // insert handlers; the rebuild below takes in all rows at once.
        m_bFetchingInReset = true;
        fetchAll();
        m_bFetchingInReset = false;
    }
    rebuild();
    endResetModel();
    emit sourceReset();
}

void GridRowModel::onRowsAboutToBeInserted(const QModelIndex &parent, int, int)
{
    if (parent.isValid() || m_bFetchingInReset || !isStructured())
        return;
    // The reset has to begin before the source changes; the flag tells onRowsInserted() to end it.
    beginResetModel();
    m_bStructuralChange = true;
}

void GridRowModel::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || m_bFetchingInReset)
        return;
    const int count = last - first + 1;
    if (m_bStructuralChange) {
        m_bStructuralChange = false;
        rebuild();
        endResetModel();
        emit sourceRowsInserted(first, count);
        return;
    }
    // Source rows from `first` on move down; the new ones go to the end of
    // the display (in model order when unsorted) until the next sort.
    for (int &row : m_rows)
        if (row >= first)
            row += count;
    for (int &row : m_ordered)
        if (row >= first)
            row += count;
    // Without grouping or filters m_ordered equals m_rows, so one position serves both. With 5
    // sorted rows and 2 inserted at source row 1, the old rows from 1 up rise by 2, and display
    // rows 5 and 6 take source rows 1 and 2.
    const int at = m_sortColumn >= 0 ? m_rows.size() : first;
    beginInsertRows(QModelIndex(), at, at + count - 1);
    m_rows.insert(at, count, 0);
    m_ordered.insert(at, count, 0);
    for (int i = 0; i < count; ++i) {
        m_rows[at + i] = first + i;
        m_ordered[at + i] = first + i;
    }
    m_groups.insertRows(first, count);
    // Every source row is on display here, so the loop below fills each entry and none needs a
    // default.
    m_inverse.resize(m_groups.rowCount());
    for (int i = 0; i < m_rows.size(); ++i)
        m_inverse[m_rows[i]] = i;
    m_dataRows += count;
    endInsertRows();
    emit sourceRowsInserted(first, count);
}

void GridRowModel::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || m_bFetchingInReset)
        return;
    if (isStructured()) {
        beginResetModel();
        m_bStructuralChange = true;
        return;
    }
    // The display rows of the leaving source rows, removed from the bottom up
    // so that earlier display positions stay valid.
    QVector<int> display;
    for (int row = first; row <= last; ++row)
        display.append(displayRow(row));
    std::sort(display.begin(), display.end(), std::greater<int>());
    for (int at : display) {
        if (at < 0)
            continue;
        // Each row leaves in a begin/end pair of its own, since neighbouring source rows may be
        // scattered over a sorted display.
        beginRemoveRows(QModelIndex(), at, at);
        m_rows.remove(at);
        m_ordered.remove(at);
        endRemoveRows();
    }
    const int count = last - first + 1;
    // Tokens close the gap only after the last display row has gone: when rows 2 to 3 leave, row 5
    // becomes 3.
    for (int &row : m_rows)
        if (row > last)
            row -= count;
    m_ordered = m_rows;
    m_groups.removeRows(first, count);
    m_inverse.fill(-1, m_groups.rowCount());
    for (int i = 0; i < m_rows.size(); ++i)
        m_inverse[m_rows[i]] = i;
    m_dataRows = m_rows.size();
}

void GridRowModel::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || m_bFetchingInReset)
        return;
    // An unstructured removal was already worked into the map beforehand, so only the signal is
    // left to send.
    if (m_bStructuralChange) {
        m_bStructuralChange = false;
        rebuild();
        endResetModel();
    }
    emit sourceRowsRemoved(first, last - first + 1);
}

void GridRowModel::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (topLeft.parent().isValid() || m_rows.isEmpty())
        return;
    // A changed value in a grouped or filtered column can move its row.
    bool bMoves = false;
    // Stops at the first column that matters, as one is enough to require a rebuild.
    for (int column = topLeft.column(); column <= bottomRight.column() && !bMoves; ++column)
        bMoves = m_groupColumns.contains(column) || m_filters.isFiltered(column);
    if (bMoves) {
        beginResetModel();
        rebuild();
        endResetModel();
        emit sourceDataChanged();
        emit rowsRearranged();
        return;
    }
    int top = displayRow(topLeft.row());
    int bottom = displayRow(bottomRight.row());
    // Only an unsorted, unstructured display keeps a source range in one piece. Otherwise the
    // changed rows may lie anywhere, so the whole height is reported.
    if (m_sortColumn >= 0 || isStructured() || top < 0 || bottom < 0) {
        top = 0;
        bottom = m_rows.size() - 1;
    }
    emit dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()));
    emit sourceDataChanged();
}

void GridRowModel::onLayoutChanged()
{
    // The source reordered itself: treat it as a reset of our map.
    onAboutToBeReset();
    onReset();
}

void GridRowModel::onColumnsChanged()
{
    beginResetModel();
    // Columns may have shifted, so a stored number could now mean another column; sorting,
    // grouping and filters are dropped instead of renumbered.
    m_sortColumn = -1;
    m_groupColumns.clear();
    m_filters.clear();
    rebuild();
    endResetModel();
    emit sourceColumnsChanged();
}
