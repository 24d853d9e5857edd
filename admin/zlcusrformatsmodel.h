#pragma once

#include "admin/zlcusrcheckmodel.h"

// The stored report and export formats a user may use, ticked in the users
// dialog: the rows of "SELECT 0 AS Chk, ID, Name, Type FROM Clients_Formats",
// the type shown as "Report", "Export", "Binary plugin" or "Unknown".
class ZlcUsrFormatsModel : public ZlcUsrCheckModel
{
    Q_OBJECT
public:
    explicit ZlcUsrFormatsModel(QObject *pParent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
