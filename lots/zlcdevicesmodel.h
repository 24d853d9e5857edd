#pragma once

#include <QSqlQueryModel>

class QAbstractItemDelegate;
class GridTableView;

// The devices of one unit: changed or new devices of a second audit painted
// green, the ten description columns editable and each edit written straight
// back to Units_Devices.
class ZlcDevicesModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    // Columns by position, as every devices query selects them.
    enum Column { ColId = 0, ColCategory, ColDidx, ColManufacturer, ColModel, ColSerial, ColSize, ColSpeed,
                  ColInfo1, ColInfo2, ColInfo3, ColErased, ColTested, ColRefMod, ColRefOrigExists };

    ZlcDevicesModel(QObject *pParent, bool bColouring);

    // The columns every devices grid shows over this model: captions and
    // widths, text editors for the ten description columns, the erasure
    // and test words painted by the two delegates, ID and the two audit
    // counts hidden.
    static void setupGridColumns(GridTableView *pView, QAbstractItemDelegate *pEraseDelegate,
                                 QAbstractItemDelegate *pTestsDelegate);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    bool m_bColouring;
};
