#pragma once

#include <QDialog>
#include <QString>

// Placeholder of "Error code description", which the defects work builds:
// the class and constructor the units pane calls, and the arguments it was
// given. It shows nothing.
class ZlcUnitDefectDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcUnitDefectDlg(QWidget *pParent, quint32 nUnitID, const QString &sCode)
        : QDialog(pParent), m_nUnitId(nUnitID), m_sCode(sCode)
    {
        setObjectName(QStringLiteral("ZlcUnitDefectDlg"));
    }

    int exec() override { return QDialog::Rejected; }

    quint32 unitId() const { return m_nUnitId; }
    QString code() const { return m_sCode; }

private:
    quint32 m_nUnitId;
    QString m_sCode;
};
