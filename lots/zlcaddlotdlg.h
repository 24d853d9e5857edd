#pragma once

#include <QDialog>

// Placeholder of the lot dialog: the class, the constructor and the notice
// the lots pane connects. It edits nothing: exec() returns Rejected without
// opening, so the pane's add and edit paths run to their end unchanged.
// The real dialog replaces this file pair.
class ZlcAddLotDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcAddLotDlg(QWidget *pParent, quint32 nLotID);

    quint32 lotId() const { return m_nLotId; }
    int exec() override { return QDialog::Rejected; }

signals:
    void OnNotifyAddLot(quint32 nLotID);

private:
    quint32 m_nLotId;
};
