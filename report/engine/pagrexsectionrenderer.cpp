/*
 * Renders one section at the director's current paint position. render() settles whether the
 * section prints at all, then leaves it to an output that draws sections itself or goes through
 * renderPaged(), which paints at a fixed height or by zones. For zones, collectZones() measures
 * everything before renderZones() paints, and both share the zone list, the summed zone height and
 * the mark that a zone has already broken. False from the measuring steps means the section did
 * not fit and was not painted. Page footers take a shorter path of their own.
 */
#include "report/engine/pagrexsectionrenderer.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexaltrowbackground.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"

#include <QPainter>

#include <algorithm>

// Output and evaluator are fetched once here, so the director must have both before a renderer is
// made, and a renderer goes on using them if the director changes its own.
PagrexSectionRenderer::PagrexSectionRenderer(PagrexDirector *director, PagrexSection *section,
                                             PagrexGroup *group)
    : m_director(director)
    , m_section(section)
    , m_group(group)
    , m_output(director->output())
    , m_evaluator(director->evaluator())
{
}

// A section that is disabled, or whose print condition fails, counts as done and returns true.
// Those exits come before sectionBegin(), so the output hears nothing of it.
bool PagrexSectionRenderer::render()
{
    if (!m_section || !m_section->isEnabled())
        return true;
    const int type = m_section->type();
    // Keeps a section from printing twice in a row: a group footer that is already the page's last
    // section returns at once. Page headers and details are exempt, since they repeat by nature.
    if (type != PagrexSection::PageHeader && type != PagrexSection::Detail
        && m_section == m_director->page().lastSection()
        && m_director->reportDef()->options().reportType() == PagrexReportOptions::Report)
        return true;
    m_evaluator->setCurrentSection(m_section);
    if (!m_section->printWhen().isEmpty() && !m_evaluator->evaluateCondition(m_section->printWhen()))
        return true;
    if (m_director->passMode() == PagrexDirector::SecondPass && breakBeforeLonelyHeader())
        m_director->pageBreak(false, true);
    m_output->sectionBegin(m_section, m_evaluator);
    // An output of this kind gets no fit test, contents entry or last-section mark.
    if (m_output->rendersSectionsItself()) {
        const bool result = m_output->renderSection(m_section, m_evaluator);
        m_output->sectionEnd(m_section, m_evaluator);
        return result;
    }
    // On false the section is not recorded as the page's last one, so a later render() of it is
    // not turned away by the test at the top.
    if (!renderPaged())
        return false;
    m_director->addTocEntry(m_section, m_group);
    m_director->page().setLastSection(m_section);
    m_output->sectionEnd(m_section, m_evaluator);
    return true;
}

// The first pass saw this header alone at the bottom of a page: start the
// page with it instead. Asked in the second pass only.
bool PagrexSectionRenderer::breakBeforeLonelyHeader()
{
    const QList<PagrexTocEntry> &entries = m_director->tocEntries();
    const int serial = m_director->tocSerial();
    // Without a first-pass entry at this place there is nothing to go by, and the header stays
    // where it is.
    if (serial < 0 || serial >= entries.size())
        return false;
    const PagrexTocEntry &entry = entries.at(serial);
    return entry.section == m_section && entry.pageBreakAfter
        && m_section->type() == PagrexSection::GroupHeader && m_section->paging().notAlone;
}

bool PagrexSectionRenderer::renderPaged()
{
    switch (m_output->layoutMode()) {
    case PagrexOutput::PagedLayout:
        // A section of automatic height is measured from its items, zone by zone; any other is
        // tested with its set height. Either way the test comes before painting, so false leaves
        // the page as it was.
        if (m_section->autoHeight()) {
            if (!collectZones())
                return false;
            renderZones();
            return true;
        }
        return fits(m_section->height()) && renderPlain();
    // No fit test in this layout: the section is painted wherever the position stands.
    case PagrexOutput::ContinuousLayout:
        return renderPlain();
    default:
        return true;
    }
}

// Tells whether the height, plus what the break role demands below it, fits on the page, and
// records the answer in the director's DoesNotFit flag. With 40 left, a 30 high header fits alone,
// but with BreakWithDetail and a 15 high detail it needs 45 and does not.
bool PagrexSectionRenderer::fits(double needed)
{
    const double available = m_director->page().spaceLeft(-1);
    switch (m_section->paging().breakRole) {
    case PagrexSection::BreakAlone:
        break;
    case PagrexSection::BreakWithDetail:
        if (const PagrexSection *detail = m_director->currentDetail())
            needed += detail->height();
        break;
    case PagrexSection::BreakWithTolerance:
        needed += m_section->paging().orphanedTolerance;
        break;
    default:
        // An unknown role measures nothing and repeats the answer the flag last held.
        return !m_director->stateFlag(PagrexDirector::DoesNotFit);
    }
    // Written for both answers, so a fit clears the mark of an earlier miss.
    m_director->setStateFlag(PagrexDirector::DoesNotFit, needed > available);
    return needed <= available;
}

// Print conditions are settled before anything is painted, so that a blank
// section hidden by hideIfBlank leaves no background behind either.
bool PagrexSectionRenderer::renderPlain()
{
    const double height = m_section->height();
    const double y0 = m_director->page().paintPosition().y();
    const PrintableItems printable = printableItems();
    // A blank section still takes its height unless hideIfBlank is set: an empty band of 10 moves
    // the position down by 10.
    if (!printable.isEmpty() || !m_section->hideIfBlank()) {
        paintAlternateBackground(m_director->page().paintPosition(), nullptr);
        paintItems(printable, height);
        if (m_director->page().paintPosition().y() == y0) // tables move it themselves
            m_director->page().advance(height);
    }
    return true;
}

// The items of this row that print, each evaluated for it.
PagrexSectionRenderer::PrintableItems PagrexSectionRenderer::printableItems()
{
    PrintableItems printable;
    for (PagrexItem *item : m_section->reportItems()) {
        item->updateDynamicProperties(m_output, m_evaluator);
        if (m_evaluator->evaluatePrintWhen(item))
            printable.append(item);
    }
    return printable;
}

void PagrexSectionRenderer::paintItems(const PrintableItems &items, double height)
{
    const QSizeF sectionSize(m_director->page().contentWidth(), height);
    for (PagrexItem *item : items) {
        PagrexItemData *data = item->itemData();
        data->sectionSize = sectionSize;
        // Clears the size an item may still carry from a zone, before it adjusts itself.
        data->zoneSize = QSizeF();
        item->adjustSize(m_output);
        data->director = m_director;
        // The position is read again for each item because a table moves it while painting.
        paintItem(item, m_director->page().paintPosition());
    }
}

void PagrexSectionRenderer::paintItem(PagrexItem *item, const QPointF &origin)
{
    // Every item painted by this class passes through here. On a skipped page the item gets
    // paintContinuation() instead, and the page is not marked as having content.
    if (m_director->pageSkipped()) {
        item->paintContinuation(m_output, origin);
        return;
    }
    item->paintToOutput(m_output, origin);
    m_output->setPageHasContent(true);
}

void PagrexSectionRenderer::paintAlternateBackground(const QPointF &origin, const PagrexZone *zone)
{
    const int mode = m_section->altRowBackground().mode;
    if (mode == PagrexSection::AltBackRowDisabled || m_section->type() != PagrexSection::Detail
        || m_director->pageSkipped())
        return;
    // Row 3 is odd and is shaded in the odd mode; rows 2 and 4 are shaded in the even mode.
    const bool odd = m_director->rowCounter() % 2 != 0;
    if (!(mode == PagrexSection::AltBackRowOdd && odd) && !(mode == PagrexSection::AltBackRowEven && !odd))
        return;
    QPainter *painter = m_output->painter();
    // An output without a painter, or one that does not paint items, gets no background.
    if (!painter || !m_output->paintsItems())
        return;
    const QColor color = m_section->altRowBackground().useDefaultColor
        ? m_director->report()->runSettings().defaultAltBackRowColor : m_section->altRowBackground().color;
    // A zone can be higher or lower than the section's set height, so with a zone its own extent
    // counts.
    const double height = zone ? zoneExtent(*zone) : m_section->height();
    const PagrexUnitConverter &converter = m_output->unitConverter();
    const QRect rect(converter.mmToPixelPoint(origin),
                     converter.mmToPixelSize(QSizeF(m_director->page().contentWidth(), height)));
    // The pen and brush are put back afterwards, so that the items painted next do not inherit
    // them.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->drawRect(rect);
    painter->restore();
}

double PagrexSectionRenderer::zoneSpacing() const
{
    return m_director->reportDef()->options().zoneSpacing();
}

// Zones.

bool PagrexSectionRenderer::collectZones()
{
    // Sorts the printing items into zones by zone id and measures each zone. Items at 2 with
    // height 5 and at 4 with height 10, with a spacing of 1, have bottoms of 8 and 15, so their
    // zone runs from 2 to 15.
    m_zoneBreak = m_director->reportDef()->options().runSwitches().zoneBreak;
    m_zones.clear();
    const double spacing = zoneSpacing();
    for (PagrexItem *item : m_section->reportItems()) {
        item->updateDynamicProperties(m_output, m_evaluator);
        if (!m_evaluator->evaluatePrintWhen(item))
            continue;
        item->adjustSize(m_output);
        const PagrexItemData *data = item->itemData();
        const double top = data->pos.y();
        const double bottom = top + item->printSize().height() + spacing;
        auto found = m_zones.find(data->zoneId);
        if (found == m_zones.end()) {
            // The first item sets both edges; starting from a top of 0 would let std::min() keep 0
            // for items placed lower.
            PagrexZone zone;
            zone.id = data->zoneId;
            zone.top = top;
            zone.bottom = bottom;
            found = m_zones.insert(zone.id, zone);
        } else {
            found->top = std::min(found->top, top);
            found->bottom = std::max(found->bottom, bottom);
        }
        found->items.append(item);
    }
    // With nothing to print this is a success, and renderZones() then finds no zone to paint or
    // advance over.
    if (m_zones.isEmpty())
        return true;
    m_zoneHeight = 0;
    // With breaking allowed, one zone that can be laid out is enough to go on; zones marked as not
    // fitting get a new page in renderZones().
    if (m_zoneBreak) {
        double running = 0;
        bool anyLaidOut = false;
        for (PagrexZone &zone : m_zones) {
            running += zoneExtent(zone);
            // Runs without the spacing and has to be stored before layoutZone(), which tests it.
            zone.cumulativeHeight = running;
            if (layoutZone(zone))
                anyLaidOut = true;
        }
        return anyLaidOut;
    }
    for (PagrexZone &zone : m_zones) {
        for (PagrexItem *item : qAsConst(zone.items))
            item->itemData()->zoneOffset = QPointF(0, zone.top);
        m_zoneHeight += zoneExtent(zone) + spacing;
    }
    // Without breaking, the zones stay together: extents of 20 and 30 with a spacing of 2 make 54,
    // and either all of that fits or nothing is painted.
    return fits(m_zoneHeight);
}

// Finds out whether a zone can start on this page, whole or with a first piece of its breakable
// items. In the second case the zone's edges are cut down to that piece.
bool PagrexSectionRenderer::layoutZone(PagrexZone &zone)
{
    const double spacing = zoneSpacing();
    const double width = m_director->page().contentWidth();
    bool breakable = false;
    for (PagrexItem *item : qAsConst(zone.items)) {
        item->itemData()->zoneOffset = QPointF(0, zone.top);
        item->itemData()->zoneSize = QSizeF(width, zoneExtent(zone));
        breakable = breakable || item->canBreak();
    }
    m_zoneHeight += zoneExtent(zone) + spacing;
    // The second test leaves out the spacing. A lone zone of 40 with a spacing of 2 fails the
    // first on a page with 41 left, as it needs 42, but passes the second with 40.
    if (fits(m_zoneHeight) || fits(zone.cumulativeHeight)) {
        zone.fits = true;
        return true;
    }
    zone.fits = false;
    // The zone's height stays in the sum here; renderZones() takes it out again after it has
    // broken the page.
    if (!breakable)
        return false;
    // The whole zone will not be placed, so its full height leaves the sum before the pieces are
    // measured.
    m_zoneHeight -= zoneExtent(zone) + spacing;
    for (PagrexItem *item : qAsConst(zone.items)) {
        if (!item->canBreak())
            continue;
        const PagrexItemData *data = item->itemData();
        // The piece may use what the zones already laid out leave over: with 50 left on the page
        // and 30 in the sum, it is offered 20. An item that does not print gives -1, which counts
        // as not fitting.
        const double available = data->printable
            ? item->nextPieceHeight(m_director->page().spaceLeft(-1) - m_zoneHeight, m_output) : -1;
        zone.fits = available >= 0;
        if (!zone.fits)
            return false;
        zone.top = std::min(zone.top, data->pos.y());
        // An item at 3 with a piece of 20 puts the zone's bottom at 23.
        zone.bottom = available + data->pos.y();
        m_zoneHeight += zoneExtent(zone) + spacing;
    }
    return true;
}

void PagrexSectionRenderer::renderZones()
{
    const double spacing = zoneSpacing();
    if (!m_zoneBreak) {
        for (PagrexZone &zone : m_zones) {
            renderZone(zone);
            m_director->page().advance(zoneExtent(zone) + spacing);
        }
        return;
    }
    for (PagrexZone &zone : m_zones) {
        // Once a zone has broken, the later ones were measured against a page that is no longer
        // current, so they are taken as fitting.
        if (m_brokeOnce) {
            zone.fits = true;
        } else if (!zone.fits) {
            m_director->pageBreak(false, true);
            m_zoneHeight -= zoneExtent(zone) + spacing;
        }
        // Read beforehand, because renderBreakingZone() sets fits to true after it has continued
        // on new pages.
        const bool broke = !zone.fits;
        renderBreakingZone(zone);
        if (broke)
            m_brokeOnce = true;
    }
    // Cleared so that the next use of this renderer trusts its own measurements again.
    m_brokeOnce = false;
}

bool PagrexSectionRenderer::renderZone(PagrexZone &zone)
{
    paintAlternateBackground(m_director->page().paintPosition(), &zone);
    // One spacing comes off for every zone beyond the first: with 3 zones and a spacing of 2, an
    // extent of 30 reaches the items as 26.
    const double zoneSizeHeight = zoneExtent(zone) - zoneSpacing() * (m_zones.size() - 1);
    for (PagrexItem *item : qAsConst(zone.items)) {
        if (item->itemData()->itemType == PagrexCrossTabItemType) {
            m_director->stop(tr("Cross-Tab item is unsupported in zones."));
            return false;
        }
        paintZoneItem(item, zone, zoneSizeHeight);
    }
    return true;
}

void PagrexSectionRenderer::paintZoneItem(PagrexItem *item, const PagrexZone &, double zoneSizeHeight)
{
    PagrexItemData *data = item->itemData();
    const double width = m_director->page().contentWidth();
    // The sum ends with one spacing too many below the last zone: 54 with a spacing of 2 becomes
    // 52.
    data->sectionSize = QSizeF(width, m_zoneHeight - zoneSpacing());
    data->zoneSize = QSizeF(width, zoneSizeHeight);
    data->director = m_director;
    // Applied just around the painting and taken back at once, so the item's own position holds
    // for the next row.
    item->applyZoneOffset();
    paintItem(item, m_director->page().paintPosition());
    item->removeZoneOffset();
}

bool PagrexSectionRenderer::renderBreakingZone(PagrexZone &zone)
{
    paintAlternateBackground(m_director->page().paintPosition(), &zone);
    bool more = false;
    for (PagrexItem *item : qAsConst(zone.items)) {
        paintZoneItem(item, zone, zoneExtent(zone));
        // Asked after painting, which is when an item knows whether some of it is left over.
        more = more || item->hasContinuation();
    }
    // Moves past the first piece before any page break, so the position is right if nothing
    // continues.
    m_director->page().advance(zoneExtent(zone) + zoneSpacing());
    if (!more)
        return true;
    continueOnNewPages(zone);
    zone.fits = true;
    m_brokeOnce = true;
    return true;
}

// Each page takes the next piece of every item that has more; a page on
// which nothing more could be placed ends the loop rather than breaking
// pages for ever.
void PagrexSectionRenderer::continueOnNewPages(PagrexZone &zone)
{
    bool more = true;
    while (more && !m_director->isFinished()) {
        // render() sets this only when the whole section is done, so it is set here for the page
        // that is about to close.
        m_director->page().setLastSection(m_section);
        m_director->pageBreak(false, true);
        double tallest = 0;
        QRectF tallestPiece;
        more = false;
        for (PagrexItem *item : qAsConst(zone.items)) {
            if (!item->hasContinuation())
                continue;
            const double height = item->nextPieceHeight(m_director->page().spaceLeft(-1), m_output);
            if (height <= 0)
                continue;
            PagrexItemData *data = item->itemData();
            const QPointF saved = data->pos;
            // A later piece starts at the top of the space on its page, not at the item's place in
            // the section. The saved position is restored for the next row.
            data->pos.setY(0);
            paintItem(item, m_director->page().paintPosition());
            data->pos = saved;
            // Compared before tallest is raised. Of pieces 12 and 20 high, the second lends its
            // rectangle to the frames, and the page advances by 20 plus the spacing.
            if (height > tallest)
                tallestPiece = data->lastOutputRect;
            tallest = std::max(tallest, height);
            more = more || item->hasContinuation();
        }
        if (tallestPiece.isValid())
            repaintFramesBeside(zone, tallestPiece);
        m_director->page().advance(zoneSpacing() + tallest);
        if (tallest <= 0)
            break;
    }
}

// A frame drawn around or beside a breaking text would otherwise stay on
// the first page: on every later page the zone's auto-height lines and
// rectangles take the height of the piece just painted.
void PagrexSectionRenderer::repaintFramesBeside(const PagrexZone &zone, const QRectF &piece)
{
    for (PagrexItem *item : zone.items) {
        PagrexItemData *data = item->itemData();
        const bool frame = data->itemType == PagrexLineItemType || data->itemType == PagrexRectItemType;
        if (!frame || !data->printable || !data->autoHeight)
            continue;
        // Lent to the frame for this one painting and cleared afterwards, so the next row does not
        // start with an old piece's rectangle.
        data->lastOutputRect = piece;
        paintItem(item, m_director->page().paintPosition());
        data->lastOutputRect = QRectF();
    }
}

// Unlike render(), this neither tests the fit, nor advances the position, nor marks the last
// section, and hideIfBlank plays no part. The contents entry is added even when the output renders
// the section itself.
bool PagrexSectionRenderer::renderPageFooter()
{
    if (!m_section->isEnabled())
        return true;
    m_evaluator->setCurrentSection(m_section);
    if (!m_section->printWhen().isEmpty() && !m_evaluator->evaluateCondition(m_section->printWhen()))
        return true;
    m_output->sectionBegin(m_section, m_evaluator);
    bool result = true;
    if (m_output->rendersSectionsItself()) {
        result = m_output->renderSection(m_section, m_evaluator);
    } else {
        paintAlternateBackground(m_director->page().paintPosition(), nullptr);
        paintItems(printableItems(), m_section->height());
    }
    m_output->sectionEnd(m_section, m_evaluator);
    m_director->addTocEntry(m_section, m_group);
    return result;
}
