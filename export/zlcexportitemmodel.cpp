/*
 * Presents a list of export items to Qt views as a table. fieldOf() and setFieldOf() map a column
 * number to a property of the item, and data() and setData() go through them, so both have to keep
 * the same column order. Methods that change the list tell attached views about it, either with
 * the begin and end calls around the change or with dataChanged after it. The test and erasure
 * flags of an item have no column.
 */
#include "export/zlcexportitemmodel.h"

#include "export/zlcexportitem.h"

namespace {

// Has to agree with the cases of fieldOf() and setFieldOf() and with the captions in headerData():
// the columns run from 0 to 6.
constexpr int kColumnCount = 7;

QString fieldOf(const ZlcExportItem &item, int nColumn)
{
    switch (nColumn) {
    case 0: return item.name();
    case 1: return item.desc();
    case 2: return item.type();
    case 3: return item.width();
    case 4: return item.alignment();
    case 5: return item.hasDecimals();
    case 6: return item.transform();
    default: return QString();
    }
}

bool setFieldOf(ZlcExportItem &item, int nColumn, const QString &sValue)
{
    switch (nColumn) {
    case 0: item.setName(sValue); return true;
    case 1: item.setDesc(sValue); return true;
    case 2: item.setType(sValue); return true;
    case 3: item.setWidth(sValue); return true;
    case 4: item.setAlignment(sValue); return true;
    case 5: item.setHasDecimals(sValue); return true;
    case 6: item.setTransform(sValue); return true;
    default: return false;
    }
}

} // namespace

ZlcExportItemModel::ZlcExportItemModel(bool bEditable, QObject *parent)
    : QAbstractTableModel(parent)
    , m_bEditable(bEditable)
{
}

// Items made by appendItem() are also QObject children of the model; deleteLater() covers those
// that setItems() took over, whatever their parent.
ZlcExportItemModel::~ZlcExportItemModel()
{
    for (ZlcExportItem *pItem : qAsConst(m_items))
        pItem->deleteLater();
}

void ZlcExportItemModel::setItems(const QList<ZlcExportItem *> &items)
{
    // Removal and insertion are announced separately, and each only when it has rows: for an empty
    // list the last row would come out as -1.
    if (!m_items.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_items.size() - 1);
        for (ZlcExportItem *pItem : qAsConst(m_items))
            pItem->deleteLater();
        m_items.clear();
        endRemoveRows();
    }
    if (!items.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, items.size() - 1);
        m_items = items;
        endInsertRows();
    }
}

bool ZlcExportItemModel::appendItem(const QString &sName, const QString &sDesc, const QString &sType,
                                    const QString &sWidth, const QString &sAlignment,
                                    const QString &sHasDecimals, const QString &sTransform, bool bIsTest,
                                    bool bIsErasure)
{
    // The new row's number is the size before the append: with three rows present, the new one is
    // row 3.
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    auto *pItem = new ZlcExportItem(this);
    pItem->setName(sName);
    pItem->setDesc(sDesc);
    pItem->setType(sType);
    pItem->setWidth(sWidth);
    pItem->setAlignment(sAlignment);
    pItem->setHasDecimals(sHasDecimals);
    pItem->setTransform(sTransform);
    pItem->setIsTest(bIsTest);
    pItem->setIsErasure(bIsErasure);
    m_items.append(pItem);
    endInsertRows();
    return true;
}

void ZlcExportItemModel::moveItemUp(int nRow)
{
    if (m_items.isEmpty() || nRow <= 0 || nRow >= m_items.size())
        return;
    swapRows(nRow - 1);
}

void ZlcExportItemModel::moveItemDown(int nRow)
{
    // The last row has nothing below it: of three rows, 0 and 1 can move down and 2 is ignored.
    if (m_items.isEmpty() || nRow < 0 || nRow >= m_items.size() - 1)
        return;
    swapRows(nRow);
}

void ZlcExportItemModel::swapRows(int nUpper)
{
    // To the views this is a change of contents, not a move of rows, so a selection stays on its
    // row number instead of following the item.
    m_items.swapItemsAt(nUpper, nUpper + 1);
    emit dataChanged(index(nUpper, 0), index(nUpper + 1, kColumnCount - 1));
}

int ZlcExportItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int ZlcExportItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ZlcExportItemModel::data(const QModelIndex &index, int nRole) const
{
    if (!index.isValid() || index.row() >= m_items.size() || index.column() >= kColumnCount)
        return QVariant();
    if (nRole != Qt::DisplayRole && nRole != Qt::EditRole)
        return QVariant();
    return fieldOf(*m_items.at(index.row()), index.column());
}

bool ZlcExportItemModel::setData(const QModelIndex &index, const QVariant &value, int nRole)
{
    // The editable flag is not consulted here; it acts through flags(), which views ask before
    // they open an editor.
    if (!index.isValid() || nRole != Qt::EditRole || index.row() >= m_items.size())
        return false;
    if (!setFieldOf(*m_items.at(index.row()), index.column(), value.toString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

QVariant ZlcExportItemModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    static const char *const kCaptions[kColumnCount] = {"Name",      "Desc",        "Type",     "Width",
                                                        "Alignment", "HasDecimals", "Transform"};
    if (orientation != Qt::Horizontal || nRole != Qt::DisplayRole || nSection < 0 || nSection >= kColumnCount)
        return QVariant();
    return QString::fromLatin1(kCaptions[nSection]);
}

bool ZlcExportItemModel::removeRows(int nRow, int nCount, const QModelIndex &parent)
{
    if (parent.isValid() || nCount <= 0 || nRow < 0 || nRow + nCount > m_items.size())
        return false;
    beginRemoveRows(QModelIndex(), nRow, nRow + nCount - 1);
    // takeAt() moves the later items up, so the same index is taken each time: removing two rows
    // from row 1 takes row 1 and then the former row 2. The items are deleted at once, so pointers
    // to them obtained from items() become invalid.
    for (int i = 0; i < nCount; ++i)
        delete m_items.takeAt(nRow);
    endRemoveRows();
    return true;
}

Qt::ItemFlags ZlcExportItemModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags itemFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_bEditable && index.column() != 0)
        itemFlags |= Qt::ItemIsEditable;
    return itemFlags;
}
