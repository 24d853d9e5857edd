#pragma once

#include <memory>

#include <QDialog>
#include <QList>

#include "lots/zlcunitidrange.h"

class QStandardItemModel;
class Grid;
class GridTableView;

// "Unit ID range selector": the user picks a UnitID range with room for the
// number of UnitIDs the caller needs (0 or less: no check); the master
// administrator also adds, edits and deletes ranges here. Hidden ranges
// are listed for the master administrator only.
class ZlcRangeSelectDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcRangeSelectDlg(QWidget *pParent, int nUnitsNeeded);
    ~ZlcRangeSelectDlg() override;

    // Both 0 until OK went through.
    quint32 rangeStart() const { return m_nRangeStart; }
    quint32 nextUnitId() const { return m_nNextUnitId; }

public slots:
    void OnAddRange();
    void OnEditRange();
    void OnDelRange();
    void OnOKClicked();
    void OnCancelClicked();

private:
    struct Form;

    void buildForm();
    void readMasterAdminFlag();
    void setupGrid();
    void applyRights();
    // With bMayDetect a missing list is detected and stored first; a failed
    // first store is not retried, so the dialog then lists nothing.
    void loadRanges(bool bMayDetect);
    void showRanges();
    // The selected row's start and end; false when no row is selected.
    bool selectedBounds(quint32 &nStart, quint32 &nEnd) const;
    bool holdsAuditedUnits(quint32 nStart, quint32 nEnd) const;
    bool runEditor(bool bNewRange, quint32 nStart);

    std::unique_ptr<Form> m_form;
    int m_nUnitsNeeded;
    QList<ZlcUnitIdRange> m_lRanges;
    QStandardItemModel *m_pModel = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    bool m_bMasterAdmin = false;
    int m_nDefaultRow = 0;
    quint32 m_nRangeStart = 0;
    quint32 m_nNextUnitId = 0;

};
