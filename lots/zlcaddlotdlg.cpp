#include "lots/zlcaddlotdlg.h"

ZlcAddLotDlg::ZlcAddLotDlg(QWidget *pParent, quint32 nLotID)
    : QDialog(pParent), m_nLotId(nLotID)
{
}
