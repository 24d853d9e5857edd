#pragma once

#include <QSqlQueryModel>

// The lots list of the lots pane: the lots query as it stands, with the
// LotID painted in the program's blue and a never-uploaded lot's upload
// date left blank.
class ZlcLotsModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    // Model columns of the lots query, in the order it selects them.
    enum Column { ColLotId = 0, ColNumber, ColOwner, ColCustomer, ColDescription, ColStatus, ColCreated,
                  ColUploaded, ColTotalUnits, ColPendingUnits };

    explicit ZlcLotsModel(QObject *pParent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
