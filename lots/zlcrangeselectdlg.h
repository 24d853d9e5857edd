#pragma once

#include <QDialog>
#include <QWidget>

// The "Unit ID range selector": the user picks one of the UnitID ranges of
// the UnitIDRanges parameter; after acceptance the caller reads the chosen
// range's start or the first free UnitID of that range.
//
// Placeholder: only the interface is here. The list of ranges, the checks of
// OK and the free-UnitID search arrive with the range editor's work; until
// then the dialog shows nothing to choose and can only be rejected, so no
// caller ever receives a made-up UnitID.
class ZlcRangeSelectDlg : public QDialog
{
public:
    // nUnitCount: UnitIDs the caller needs in a row; 0 = no minimum.
    ZlcRangeSelectDlg(QWidget *pParent, int nUnitCount) : QDialog(pParent), m_nUnitCount(nUnitCount)
    {
        setWindowTitle(QStringLiteral("Unit ID range selector"));
    }

    int unitCount() const { return m_nUnitCount; }
    // Valid after acceptance only.
    quint32 rangeStart() const { return m_nRangeStart; }
    quint32 firstFreeUnitId() const { return m_nFirstFreeUnitId; }

private:
    int m_nUnitCount;
    quint32 m_nRangeStart = 0;
    quint32 m_nFirstFreeUnitId = 0;
};
