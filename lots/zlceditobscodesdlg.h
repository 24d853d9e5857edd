#pragma once

#include <QDialog>
#include <QString>

// Placeholder of the observation-code editor of one unit, which the defects
// work builds: the class and constructor the units pane calls, and the
// arguments it was given. It shows nothing and saves nothing, so exec()
// answers "not saved".
class ZlcEditObsCodesDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcEditObsCodesDlg(QWidget *pParent, quint32 nUnitID, const QString &sCodes, bool bSecondAudit, bool bFlag)
        : QDialog(pParent), m_nUnitId(nUnitID), m_sCodes(sCodes), m_bSecondAudit(bSecondAudit), m_bFlag(bFlag)
    {
        setObjectName(QStringLiteral("ZlcEditObsCodesDlg"));
    }

    int exec() override { return QDialog::Rejected; }

    quint32 unitId() const { return m_nUnitId; }
    bool isSecondAudit() const { return m_bSecondAudit; }

private:
    quint32 m_nUnitId;
    QString m_sCodes;
    bool m_bSecondAudit;
    bool m_bFlag;
};
