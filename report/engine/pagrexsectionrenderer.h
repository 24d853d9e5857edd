#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QVarLengthArray>

class PagrexDirector;
class PagrexEvaluator;
class PagrexGroup;
class PagrexItem;
class PagrexOutput;
class PagrexSection;

// The items of one zone of an auto-height section.
struct PagrexZone
{
    int id = 0;
    double top = 0;
    // Lowest item bottom plus the zone spacing.
    double bottom = 0;
    bool fits = false;
    // This zone's height plus those of the zones above it (zone-break layout).
    double cumulativeHeight = 0;
    QList<PagrexItem *> items;
};

// Places one section's items at the director's paint position: print
// condition, fit test by break rule, plain or zone layout with items that
// continue on later pages, alternate-row background. Made on the stack for
// one attempt and dropped afterwards. Lengths are millimetres.
class PagrexSectionRenderer
{
    Q_DECLARE_TR_FUNCTIONS(PagrexSectionRenderer)

public:
    PagrexSectionRenderer(PagrexDirector *director, PagrexSection *section, PagrexGroup *group);

    // False when the section did not fit; the director then breaks the page.
    bool render();
    // At the paint position, without fit test and without moving it.
    bool renderPageFooter();

private:
    bool breakBeforeLonelyHeader();
    bool renderPaged();
    bool fits(double needed);
    bool renderPlain();
    // On the stack: a section's items are few, and a list of them was
    // allocated again for every row.
    using PrintableItems = QVarLengthArray<PagrexItem *, 32>;
    PrintableItems printableItems();
    void paintItems(const PrintableItems &items, double height);
    bool collectZones();
    bool layoutZone(PagrexZone &zone);
    void renderZones();
    bool renderZone(PagrexZone &zone);
    bool renderBreakingZone(PagrexZone &zone);
    void continueOnNewPages(PagrexZone &zone);
    void repaintFramesBeside(const PagrexZone &zone, const QRectF &piece);
    void paintZoneItem(PagrexItem *item, const PagrexZone &zone, double zoneSizeHeight);
    void paintAlternateBackground(const QPointF &origin, const PagrexZone *zone);
    void paintItem(PagrexItem *item, const QPointF &origin);
    double zoneSpacing() const;
    double zoneExtent(const PagrexZone &zone) const { return zone.bottom - zone.top; }

    PagrexDirector *m_director;
    PagrexSection *m_section;
    PagrexGroup *m_group;
    PagrexOutput *m_output;
    PagrexEvaluator *m_evaluator;
    double m_zoneHeight = 0;
    // Read when the zones are collected: only auto-height sections have any.
    bool m_zoneBreak = false;
    bool m_brokeOnce = false;
    QMap<int, PagrexZone> m_zones;
};
