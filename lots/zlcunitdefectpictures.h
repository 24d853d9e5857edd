#pragma once

#include <QDialog>
#include <QString>

// Placeholder of the pictures dialog of one observation code, which the
// defects work builds: the class and constructor the units pane calls, and
// the arguments it was given. It shows nothing.
class ZlcUnitDefectPictures : public QDialog
{
    Q_OBJECT

public:
    // nAudit: 0 first audit, 1 second audit.
    ZlcUnitDefectPictures(QWidget *pParent, quint32 nUnitID, const QString &sCode, int nAudit)
        : QDialog(pParent), m_nUnitId(nUnitID), m_sCode(sCode), m_nAudit(nAudit)
    {
        setObjectName(QStringLiteral("ZlcUnitDefectPictures"));
    }

    int exec() override { return QDialog::Rejected; }

    quint32 unitId() const { return m_nUnitId; }
    QString code() const { return m_sCode; }
    int audit() const { return m_nAudit; }

private:
    quint32 m_nUnitId;
    QString m_sCode;
    int m_nAudit;
};
