#pragma once

// A tab as the main window opens it, no lot status shown, with the units
// pane on one lot: what the units pane's tests, printing included, work on.

#include <QList>
#include <QtTest>

#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlcunitsview.h"
#include "widgets/grid/gridtableview.h"

struct UnitsPane {
    QWidget window;
    ZlcClientView *pTab;
    ZlcUnitsView *pUnits;
    GridTableView *pView;

    // settleMs is the time given to the reload the lot starts.
    UnitsPane(quint32 nLotId, int settleMs)
        : pTab(TabFixture::showTab<ZlcClientView>(window, QSize(1400, 800), QStringLiteral("Open:0;Closed:0;Pending:0")))
        , pUnits(pTab->unitsView())
        , pView(pUnits->unitsTableView())
    {
        QTest::qWait(200);
        pUnits->setLot(nLotId);
        QTest::qWait(settleMs);
    }
    int rowOf(uint nUnitId) const { return TabFixture::rowOf(pView, nUnitId); }
    void select(const QList<uint> &units) const
    {
        pView->clearSelection();
        for (uint unit : units)
            pView->selectRow(rowOf(unit), GridSelectMode::Add);
        QTest::qWait(30);
    }
};
