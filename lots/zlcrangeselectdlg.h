#pragma once

#include <QDialog>

// Placeholder of the UnitID range selector, which the unit-selection work
// builds: the class, its constructor and what a caller reads after
// acceptance. It lists nothing, so exec() answers "rejected" and neither
// value is ever given.
class ZlcRangeSelectDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcRangeSelectDlg(QWidget *pParent, int nUnitsNeeded) : QDialog(pParent), m_nUnitsNeeded(nUnitsNeeded)
    {
        setObjectName(QStringLiteral("ZlcRangeSelectDlg"));
    }

    int exec() override { return QDialog::Rejected; }

    int unitsNeeded() const { return m_nUnitsNeeded; }
    quint32 rangeStart() const { return 0; }
    quint32 firstFreeUnitId() const { return 0; }

private:
    int m_nUnitsNeeded;
};
