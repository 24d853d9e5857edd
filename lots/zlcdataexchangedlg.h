#pragma once

#include <QDialog>

// Placeholder of the lot data-exchange dialog, which the export work builds:
// the class and constructor the lots pane calls and the lot it was given.
// It exchanges nothing, so exec() answers at once without a change.
class ZlcDataExchangeDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcDataExchangeDlg(QWidget *pParent, quint32 nLotID) : QDialog(pParent), m_nLotId(nLotID)
    {
        setObjectName(QStringLiteral("ZlcDataExchangeDlg"));
    }

    int exec() override { return QDialog::Rejected; }

    quint32 lotId() const { return m_nLotId; }

private:
    quint32 m_nLotId;
};
