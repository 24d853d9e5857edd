#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// "Error code description": one observation code of a unit and its text
// from the code table that applies to the unit. Read-only.
class ZlcUnitDefectDlg : public QDialog
{
    Q_OBJECT
public:
    ZlcUnitDefectDlg(QWidget *pParent, quint32 nUnitID, const QString &sCode);

    quint32 unitId() const { return m_nUnitId; }
    QString code() const { return m_sCode; }

private:
    void buildForm();
    void loadDescription();

    quint32 m_nUnitId;
    QString m_sCode;
    QLabel *lbl_ErrCodeValue = nullptr;
    QLabel *lbl_DescriptionValue = nullptr;
};

// The text a code viewer shows for a code of a unit: from the unit's code
// table in its viewer module, else from the detached-device codes.
QString defectCodeText(quint32 nUnitID, const QString &sCode);
