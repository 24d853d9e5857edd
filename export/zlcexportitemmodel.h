#pragma once

#include <QAbstractTableModel>
#include <QList>

class ZlcExportItem;

// The columns of an export format as a table, one row per item: Name, Desc,
// Type, Width, Alignment, HasDecimals, Transform. The model owns its items.
// In an editable model every column but the Name can be edited.
class ZlcExportItemModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ZlcExportItemModel(bool bEditable, QObject *parent = nullptr);
    ~ZlcExportItemModel() override;

    QList<ZlcExportItem *> items() const { return m_items; }
    // Replaces every row; the old items are deleted later, the new ones are
    // taken over and must not be among the old ones.
    void setItems(const QList<ZlcExportItem *> &items);
    bool appendItem(const QString &sName, const QString &sDesc, const QString &sType, const QString &sWidth,
                    const QString &sAlignment, const QString &sHasDecimals, const QString &sTransform,
                    bool bIsTest, bool bIsErasure);
    void moveItemUp(int nRow);
    void moveItemDown(int nRow);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int nRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int nRole = Qt::EditRole) override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole = Qt::DisplayRole) const override;
    bool removeRows(int nRow, int nCount, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void swapRows(int nUpper);

    const bool m_bEditable;
    QList<ZlcExportItem *> m_items;
};
