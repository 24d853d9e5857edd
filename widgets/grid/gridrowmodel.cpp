#include "widgets/grid/gridrowmodel_p.h"

#include <QDateTime>
#include <algorithm>

namespace {

enum class KeyKind { Number, Time, Text };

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

} // namespace

GridRowModel::GridRowModel(QObject *pParent)
    : QAbstractTableModel(pParent)
{
}

void GridRowModel::setSourceModel(QAbstractItemModel *pSource)
{
    beginResetModel();
    if (m_pSource)
        disconnect(m_pSource, nullptr, this, nullptr);
    m_pSource = pSource;
    m_bSorted = false;
    rebuildIdentity();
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
    connect(p, &QAbstractItemModel::rowsInserted, this, &GridRowModel::onRowsInserted);
    connect(p, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GridRowModel::onRowsAboutToBeRemoved);
    connect(p, &QAbstractItemModel::rowsRemoved, this, &GridRowModel::onRowsRemoved);
    connect(p, &QAbstractItemModel::dataChanged, this, &GridRowModel::onDataChanged);
    connect(p, &QAbstractItemModel::layoutChanged, this, &GridRowModel::onLayoutChanged);
    connect(p, &QAbstractItemModel::rowsMoved, this, &GridRowModel::onLayoutChanged);
    connect(p, &QAbstractItemModel::columnsInserted, this, &GridRowModel::onColumnsChanged);
    connect(p, &QAbstractItemModel::columnsRemoved, this, &GridRowModel::onColumnsChanged);
    connect(p, &QAbstractItemModel::columnsMoved, this, &GridRowModel::onColumnsChanged);
    connect(p, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void GridRowModel::rebuildIdentity()
{
    const int n = m_pSource ? m_pSource->rowCount() : 0;
    m_columnCount = m_pSource ? m_pSource->columnCount() : 0;
    m_rows.resize(n);
    for (int i = 0; i < n; ++i)
        m_rows[i] = i;
    m_inverse = m_rows;
}

void GridRowModel::rebuildInverse()
{
    m_inverse.resize(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_inverse[m_rows[i]] = i;
}

int GridRowModel::sourceRow(int displayRow) const
{
    return displayRow >= 0 && displayRow < m_rows.size() ? m_rows[displayRow] : -1;
}

int GridRowModel::displayRow(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < m_inverse.size() ? m_inverse[sourceRow] : -1;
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

void GridRowModel::fetchAll()
{
    if (!m_pSource)
        return;
    while (m_pSource->canFetchMore(QModelIndex()))
        m_pSource->fetchMore(QModelIndex());
}

void GridRowModel::sortBy(int sourceColumn, bool bDescending)
{
    if (!m_pSource)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList oldPersistent = persistentIndexList();
    QVector<int> oldSource;
    oldSource.reserve(oldPersistent.size());
    for (const QModelIndex &index : oldPersistent)
        oldSource.append(sourceRow(index.row()));

    rebuildIdentity();
    m_bSorted = sourceColumn >= 0 && sourceColumn < m_columnCount;
    if (m_bSorted) {
        QVector<QVariant> keys(m_rows.size());
        for (int row = 0; row < m_rows.size(); ++row)
            keys[row] = m_pSource->index(row, sourceColumn).data(Qt::DisplayRole);
        const KeyKind kind = keyKindOf(keys);
        auto before = [bDescending](auto a, auto b) { return bDescending ? b < a : a < b; };
        // Nulls sort before every value; equal keys keep model order.
        if (kind == KeyKind::Number) {
            QVector<double> numbers(keys.size());
            for (int i = 0; i < keys.size(); ++i)
                numbers[i] = keys[i].isNull() ? -std::numeric_limits<double>::infinity() : keys[i].toDouble();
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [&](int a, int b) { return before(numbers[a], numbers[b]); });
        } else if (kind == KeyKind::Time) {
            QVector<qint64> times(keys.size());
            for (int i = 0; i < keys.size(); ++i) {
                const QVariant &key = keys[i];
                const QDateTime time = key.userType() == QMetaType::QTime
                                           ? QDateTime(QDate(2000, 1, 1), key.toTime())
                                           : key.toDateTime();
                times[i] = key.isNull() || !time.isValid() ? std::numeric_limits<qint64>::min()
                                                           : time.toMSecsSinceEpoch();
            }
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [&](int a, int b) { return before(times[a], times[b]); });
        } else {
            QVector<QString> texts(keys.size());
            for (int i = 0; i < keys.size(); ++i)
                texts[i] = keys[i].toString().toCaseFolded();
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [&](int a, int b) { return before(texts[a], texts[b]); });
        }
        rebuildInverse();
    }

    QModelIndexList newPersistent;
    newPersistent.reserve(oldPersistent.size());
    for (int i = 0; i < oldPersistent.size(); ++i)
        newPersistent.append(index(displayRow(oldSource[i]), oldPersistent[i].column()));
    changePersistentIndexList(oldPersistent, newPersistent);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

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
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_captionProvider)
        return m_captionProvider(section);
    return m_pSource ? m_pSource->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GridRowModel::flags(const QModelIndex &index) const
{
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = m_pSource->flags(source);
    if (m_editableCheck && !m_editableCheck(index.column()))
        flags &= ~Qt::ItemIsEditable;
    return flags;
}

void GridRowModel::onAboutToBeReset()
{
    emit sourceAboutToBeReset();
    beginResetModel();
}

void GridRowModel::onReset()
{
    m_bSorted = false;
    rebuildIdentity();
    endResetModel();
    emit sourceReset();
}

void GridRowModel::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    // Source rows from `first` on move down; the new ones go to the end of
    // the display (in model order when unsorted) until the next sort.
    for (int &row : m_rows)
        if (row >= first)
            row += count;
    const int at = m_bSorted ? m_rows.size() : first;
    beginInsertRows(QModelIndex(), at, at + count - 1);
    m_rows.insert(at, count, 0);
    for (int i = 0; i < count; ++i)
        m_rows[at + i] = first + i;
    rebuildInverse();
    endInsertRows();
    emit sourceRowsInserted(first, count);
}

void GridRowModel::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The display rows of the leaving source rows, removed from the bottom up
    // so that earlier display positions stay valid.
    QVector<int> display;
    for (int row = first; row <= last; ++row)
        display.append(displayRow(row));
    std::sort(display.begin(), display.end(), std::greater<int>());
    for (int at : display) {
        if (at < 0)
            continue;
        beginRemoveRows(QModelIndex(), at, at);
        m_rows.remove(at);
        endRemoveRows();
    }
    const int count = last - first + 1;
    for (int &row : m_rows)
        if (row > last)
            row -= count;
    rebuildInverse();
}

void GridRowModel::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (!parent.isValid())
        emit sourceRowsRemoved(first, last - first + 1);
}

void GridRowModel::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (topLeft.parent().isValid() || m_rows.isEmpty())
        return;
    int top = displayRow(topLeft.row());
    int bottom = displayRow(bottomRight.row());
    if (m_bSorted || top < 0 || bottom < 0) {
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
    m_bSorted = false;
    rebuildIdentity();
    endResetModel();
    emit sourceColumnsChanged();
}
