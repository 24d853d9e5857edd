#pragma once

#include "admin/zlcusrcheckmodel.h"

// The lot owners a user may see, ticked in the users dialog: the rows of
// "SELECT 0 AS Chk, ID, Name FROM Lots_Owners".
class ZlcUsrOwnersModel : public ZlcUsrCheckModel
{
    Q_OBJECT
public:
    explicit ZlcUsrOwnersModel(QObject *pParent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
};
