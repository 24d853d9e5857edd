/*
 * Holds a saved grid layout between parsing and use: read() fills the members, apply() transfers
 * them to a view and can be repeated, as it changes nothing here. write() is static and goes from
 * the view to the device without using them.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "widgets/grid/gridenums.h"

class QIODevice;
class QXmlStreamReader;
class GridTableView;

// Internal: the grid's own layout file. read() parses and checks the whole
// document before anything is applied, so a damaged file changes nothing.
class GridLayoutDocument
{
public:
    static bool write(GridTableView *pView, QIODevice *pDevice, GridLayoutParts parts);
    bool read(QIODevice *pDevice);
    void apply(GridTableView *pView) const;

private:
    // One column element. The defaults mean "not stored", and applyColumns() skips such values.
    struct ColumnEntry {
        QString sField;
        int position = -1;
        int width = -1;
        int visible = -1; // -1 not stored, 0 hidden, 1 shown
        // Needed because None is itself a storable pin side.
        bool bHasPin = false;
        GridPinSide pin = GridPinSide::None;
    };

    bool readRoot(QXmlStreamReader &xml);
    bool readZoom(QXmlStreamReader &xml);
    bool readPinning(QXmlStreamReader &xml);
    bool readSort(QXmlStreamReader &xml);
    bool readGrouping(QXmlStreamReader &xml);
    bool readColumns(QXmlStreamReader &xml);
    void applyColumns(GridTableView *pView) const;
    void applyGrouping(GridTableView *pView) const;
    void applySorting(GridTableView *pView) const;

    // Each m_bHas flag tells whether the values after it came from the document; without it they
    // are mere defaults and are not applied.
    bool m_bHasZoom = false;
    double m_zoom = 1.0;
    bool m_bZoomEnabled = true;
    bool m_bHasPinning = false;
    bool m_bPinLeft = false;
    bool m_bPinRight = false;
    bool m_bHasSort = false;
    QString m_sSortField;
    GridSortOrder m_sortOrder = GridSortOrder::None;
    bool m_bHasGrouping = false;
    QStringList m_groupFields;
    bool m_bHasColumns = false;
    QVector<ColumnEntry> m_columns;
};
