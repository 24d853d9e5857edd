/*
 * Fixes the tick model's width at three columns for owners.
 */
#include "admin/zlcusrownersmodel.h"

ZlcUsrOwnersModel::ZlcUsrOwnersModel(QObject *pParent)
    : ZlcUsrCheckModel(pParent)
{
}

int ZlcUsrOwnersModel::columnCount(const QModelIndex &) const
{
    return 3; // Chk, ID, Name
}
