/*
 * Saves a table view's layout as a small XML document and restores it later. write() streams the
 * requested parts straight from the view. Restoring takes two steps: read() parses the XML into
 * this object's members and rejects unknown elements, then apply() pushes those members to a view.
 * The readers share one cursor: nextChild() enters a child, and that child's reader must consume
 * everything through its end tag, so that the next end tag met is the parent's. The m_bHas flags
 * record which sections were present, and apply() leaves the view's other settings alone.
 */
#include "widgets/grid/gridlayoutdocument_p.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#include "widgets/grid/gridtableview.h"
#include "widgets/grid/gridzoom_p.h"

namespace {

// Compared as text when reading, so "1.0" is refused just like any other version.
const char *const kVersion = "1";

QString boolText(bool bValue)
{
    return bValue ? QStringLiteral("true") : QStringLiteral("false");
}

// Accepts just the two spellings boolText() writes. A missing attribute arrives here as empty text
// and fails as well; on failure *pValue keeps its old value.
bool parseBool(const QStringRef &text, bool *pValue)
{
    if (text == QLatin1String("true"))
        *pValue = true;
    else if (text == QLatin1String("false"))
        *pValue = false;
    else
        return false;
    return true;
}

QString pinText(GridPinSide side)
{
    switch (side) {
    case GridPinSide::Left:
        return QStringLiteral("left");
    case GridPinSide::Right:
        return QStringLiteral("right");
    case GridPinSide::None:
        break;
    }
    return QStringLiteral("none");
}

// Reads back what pinText() writes. "none" is a real stored value that unpins the column, whereas
// a column without the attribute keeps the pin it has.
bool parsePin(const QStringRef &text, GridPinSide *pSide)
{
    if (text == QLatin1String("left"))
        *pSide = GridPinSide::Left;
    else if (text == QLatin1String("right"))
        *pSide = GridPinSide::Right;
    else if (text == QLatin1String("none"))
        *pSide = GridPinSide::None;
    else
        return false;
    return true;
}

// Skips to the end of an element that must be empty; false if it is not.
bool expectEmpty(QXmlStreamReader &xml)
{
    // Comments inside the element are passed over. Truncated input never delivers the end tag, so
    // the error check below is what ends the loop then.
    while (xml.readNext() != QXmlStreamReader::EndElement) {
        if (xml.hasError() || xml.isStartElement())
            return false;
        if (xml.isCharacters() && !xml.isWhitespace())
            return false;
    }
    return true;
}

// Advances to the next child's start tag. False means either the parent's end tag or a failure
// (stray text, broken or truncated XML); only a failure sets *pError, and nothing here resets it,
// so callers start with false and check it after their loop.
bool nextChild(QXmlStreamReader &xml, bool *pError)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            return true;
        if (xml.isEndElement())
            return false;
        if (xml.isCharacters() && !xml.isWhitespace()) {
            *pError = true;
            return false;
        }
    }
    *pError = true;
    return false;
}

} // namespace

// Opens the device if it is not open yet and leaves it open. The result also covers errors the
// writer met while streaming, so a false return can leave partial output behind.
bool GridLayoutDocument::write(GridTableView *pView, QIODevice *pDevice, GridLayoutParts parts)
{
    if (!pDevice || (!pDevice->isOpen() && !pDevice->open(QIODevice::WriteOnly)) || !pDevice->isWritable())
        return false;
    QXmlStreamWriter xml(pDevice);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("gridLayout"));
    xml.writeAttribute(QStringLiteral("version"), QLatin1String(kVersion));
    xml.writeAttribute(QStringLiteral("view"), QStringLiteral("table"));
    if (parts & GridLayoutPart::Zoom) {
        xml.writeStartElement(QStringLiteral("zoom"));
        xml.writeAttribute(QStringLiteral("factor"), QString::number(pView->m_pZoom->storedFactor(), 'g', 6));
        xml.writeAttribute(QStringLiteral("enabled"), boolText(pView->isZoomEnabled()));
        xml.writeEndElement();
    }
    if (parts & GridLayoutPart::Pinning) {
        xml.writeStartElement(QStringLiteral("pinning"));
        xml.writeAttribute(QStringLiteral("left"), boolText(pView->isColumnPinningEnabled(GridPinSide::Left)));
        xml.writeAttribute(QStringLiteral("right"), boolText(pView->isColumnPinningEnabled(GridPinSide::Right)));
        xml.writeEndElement();
    }
    if (parts & GridLayoutPart::Sorting) {
        // Written even when no column is sorted: an empty sort element makes apply() clear the
        // sorting, while a missing one leaves it as it is.
        xml.writeStartElement(QStringLiteral("sort"));
        if (GridTableColumn *pSort = pView->sortColumn()) {
            xml.writeStartElement(QStringLiteral("key"));
            xml.writeAttribute(QStringLiteral("field"), pSort->fieldName());
            xml.writeAttribute(QStringLiteral("order"), pSort->sortOrder() == GridSortOrder::Descending
                                                            ? QStringLiteral("descending")
                                                            : QStringLiteral("ascending"));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    if (parts & GridLayoutPart::Grouping) {
        xml.writeStartElement(QStringLiteral("grouping"));
        for (GridTableColumn *pColumn : pView->groupedColumns()) {
            // The attribute still belongs to this element, which the writer closes by itself at
            // the next write, so there is no matching writeEndElement(). With no grouped columns
            // the section stays empty, and applying it ungroups everything.
            xml.writeEmptyElement(QStringLiteral("group"));
            xml.writeAttribute(QStringLiteral("field"), pColumn->fieldName());
        }
        xml.writeEndElement();
    }
    // The pin side is stored per column, so Pinning alone also needs this section. Its columns
    // then carry just field and pin, and applying them touches neither order, width nor
    // visibility.
    if (parts & (GridLayoutPart::Columns | GridLayoutPart::Widths | GridLayoutPart::Pinning)) {
        xml.writeStartElement(QStringLiteral("columns"));
        for (GridTableColumn *pColumn : pView->columns()) {
            xml.writeStartElement(QStringLiteral("column"));
            xml.writeAttribute(QStringLiteral("field"), pColumn->fieldName());
            if (parts & GridLayoutPart::Columns) {
                xml.writeAttribute(QStringLiteral("position"), QString::number(pView->columnPosition(pColumn)));
                xml.writeAttribute(QStringLiteral("visible"), boolText(pColumn->isVisible()));
            }
            if (parts & GridLayoutPart::Widths)
                xml.writeAttribute(QStringLiteral("width"), QString::number(pColumn->width()));
            if (parts & GridLayoutPart::Pinning)
                xml.writeAttribute(QStringLiteral("pin"), pinText(pColumn->pinned()));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

bool GridLayoutDocument::read(QIODevice *pDevice)
{
    *this = GridLayoutDocument();
    if (!pDevice || (!pDevice->isOpen() && !pDevice->open(QIODevice::ReadOnly)) || !pDevice->isReadable())
        return false;
    QXmlStreamReader xml(pDevice);
    // Starts from a freshly reset object, so nothing of an earlier read() mixes with this one.
    bool bOk = readRoot(xml);
    // Nothing but whitespace and comments may follow the root.
    while (bOk && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            bOk = false;
    }
    // A premature end is tolerated only after a complete root; inside the root it has already made
    // readRoot() fail. Any failure resets the members again, so that a later apply() finds no
    // section to apply.
    if (!bOk || (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)) {
        *this = GridLayoutDocument();
        return false;
    }
    return true;
}

// Checks the root's name and version, then hands each child to its reader. Sections may come in
// any order.
bool GridLayoutDocument::readRoot(QXmlStreamReader &xml)
{
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("gridLayout"))
        return false;
    if (xml.attributes().value(QLatin1String("version")) != QLatin1String(kVersion))
        return false;
    const QStringRef view = xml.attributes().value(QLatin1String("view"));
    // A missing view attribute is accepted; a different kind of view is not.
    if (!view.isEmpty() && view != QLatin1String("table"))
        return false;
    bool bError = false;
    while (nextChild(xml, &bError)) {
        const QStringRef name = xml.name();
        // Stays false for an unknown element and for a section seen before, since its m_bHas flag
        // blocks the branch. Either one rejects the whole document.
        bool bOk = false;
        if (name == QLatin1String("zoom") && !m_bHasZoom)
            bOk = readZoom(xml);
        else if (name == QLatin1String("pinning") && !m_bHasPinning)
            bOk = readPinning(xml);
        else if (name == QLatin1String("sort") && !m_bHasSort)
            bOk = readSort(xml);
        else if (name == QLatin1String("grouping") && !m_bHasGrouping)
            bOk = readGrouping(xml);
        else if (name == QLatin1String("columns") && !m_bHasColumns)
            bOk = readColumns(xml);
        if (!bOk)
            return false;
    }
    return !bError && !xml.hasError();
}

bool GridLayoutDocument::readZoom(QXmlStreamReader &xml)
{
    bool bOk = false;
    m_zoom = xml.attributes().value(QLatin1String("factor")).toDouble(&bOk);
    // Both limits are themselves valid: 0.5 and 2.0 pass, 2.5 rejects the document.
    if (!bOk || m_zoom < 0.5 || m_zoom > 2.0)
        return false;
    if (!parseBool(xml.attributes().value(QLatin1String("enabled")), &m_bZoomEnabled))
        return false;
    m_bHasZoom = true;
    return expectEmpty(xml);
}

bool GridLayoutDocument::readPinning(QXmlStreamReader &xml)
{
    if (!parseBool(xml.attributes().value(QLatin1String("left")), &m_bPinLeft)
        || !parseBool(xml.attributes().value(QLatin1String("right")), &m_bPinRight))
        return false;
    m_bHasPinning = true;
    return expectEmpty(xml);
}

bool GridLayoutDocument::readSort(QXmlStreamReader &xml)
{
    // Set before any key is read, so a sort element without keys counts as present, with
    // m_sSortField left empty. applySorting() takes that as "no sorting".
    m_bHasSort = true;
    bool bError = false;
    while (nextChild(xml, &bError)) {
        if (xml.name() != QLatin1String("key"))
            return false;
        // Copied to a QString because it is to outlive this position of the reader; order is a
        // reference into the reader's data and must be used before expectEmpty() moves on.
        const QString sField = xml.attributes().value(QLatin1String("field")).toString();
        const QStringRef order = xml.attributes().value(QLatin1String("order"));
        if (sField.isEmpty() || (order != QLatin1String("ascending") && order != QLatin1String("descending")))
            return false;
        // One sort column for now; further keys are read but not used.
        if (m_sSortField.isEmpty()) {
            m_sSortField = sField;
            m_sortOrder = order == QLatin1String("descending") ? GridSortOrder::Descending : GridSortOrder::Ascending;
        }
        if (!expectEmpty(xml))
            return false;
    }
    return !bError;
}

bool GridLayoutDocument::readGrouping(QXmlStreamReader &xml)
{
    m_bHasGrouping = true;
    bool bError = false;
    while (nextChild(xml, &bError)) {
        const QString sField = xml.attributes().value(QLatin1String("field")).toString();
        // The order of the tests matters: expectEmpty() advances the reader, so the name has to be
        // compared first.
        if (xml.name() != QLatin1String("group") || sField.isEmpty() || !expectEmpty(xml))
            return false;
        m_groupFields.append(sField);
    }
    return !bError;
}

// Collects one entry per column element. Attributes are optional except field, and an absent one
// keeps its "not stored" default in the entry; one that is present but malformed fails the
// document.
bool GridLayoutDocument::readColumns(QXmlStreamReader &xml)
{
    m_bHasColumns = true;
    bool bError = false;
    while (nextChild(xml, &bError)) {
        if (xml.name() != QLatin1String("column"))
            return false;
        const QXmlStreamAttributes attributes = xml.attributes();
        ColumnEntry entry;
        entry.sField = attributes.value(QLatin1String("field")).toString();
        if (entry.sField.isEmpty())
            return false;
        bool bOk = true;
        if (attributes.hasAttribute(QLatin1String("position"))) {
            entry.position = attributes.value(QLatin1String("position")).toInt(&bOk);
            // Negative numbers are refused, which keeps -1 free to mean "not stored".
            if (!bOk || entry.position < 0)
                return false;
        }
        if (attributes.hasAttribute(QLatin1String("width"))) {
            entry.width = attributes.value(QLatin1String("width")).toInt(&bOk);
            // Text that is no integer, or overflows one, clears bOk. Of the numbers, 1 to 100000
            // pass.
            if (!bOk || entry.width <= 0 || entry.width > 100000)
                return false;
        }
        if (attributes.hasAttribute(QLatin1String("visible"))) {
            bool bVisible = true;
            if (!parseBool(attributes.value(QLatin1String("visible")), &bVisible))
                return false;
            entry.visible = bVisible ? 1 : 0;
        }
        if (attributes.hasAttribute(QLatin1String("pin"))) {
            if (!parsePin(attributes.value(QLatin1String("pin")), &entry.pin))
                return false;
            entry.bHasPin = true;
        }
        if (!expectEmpty(xml))
            return false;
        m_columns.append(entry);
    }
    return !bError;
}

void GridLayoutDocument::apply(GridTableView *pView) const
{
    // The stored order already has the frozen columns at their edges; they
    // are arranged once, after every column has its place.
    pView->m_bLoadingLayout = true;
    // Columns go first, while the loading flag is set; arrangePinnedColumns() must wait until the
    // flag is down and both the pins and the enabled sides are in place.
    applyColumns(pView);
    if (m_bHasPinning) {
        pView->setColumnPinningEnabled(GridPinSide::Left, m_bPinLeft);
        pView->setColumnPinningEnabled(GridPinSide::Right, m_bPinRight);
    }
    pView->m_bLoadingLayout = false;
    pView->arrangePinnedColumns();
    if (m_bHasZoom) {
        // Stored silently: the factor must not flash the zoom overlay.
        pView->m_pZoom->setStoredFactor(m_zoom);
        pView->setZoomEnabled(m_bZoomEnabled);
    }
    if (m_bHasGrouping)
        applyGrouping(pView);
    // With sorting disabled in the view, a stored sort is ignored.
    if (m_bHasSort && pView->isSortingEnabled())
        applySorting(pView);
}

void GridLayoutDocument::applyColumns(GridTableView *pView) const
{
    if (!m_bHasColumns)
        return;
    // Only columns with a stored position are collected here. If a field is listed twice, its last
    // stored width, visibility and pin win, but its lowest position does.
    QVector<QPair<int, GridTableColumn *>> placed;
    for (const ColumnEntry &entry : m_columns) {
        GridTableColumn *pColumn = pView->columnByName(entry.sField);
        if (!pColumn)
            continue; // a field the model no longer has
        if (entry.width > 0)
            pColumn->setUserWidth(entry.width);
        if (entry.visible >= 0)
            pColumn->setVisible(entry.visible == 1);
        if (entry.bHasPin)
            pColumn->setPinned(entry.pin);
        if (entry.position >= 0)
            placed.append(qMakePair(entry.position, pColumn));
    }
    if (placed.isEmpty())
        return;
    // Stable, so columns with equal positions keep their order in the document. With A at 2, B at
    // 0 and C not stored, the result is B, A, C; gaps between positions do not matter.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Named columns first in the stored order, the others after them in model order.
    QList<GridTableColumn *> order;
    for (const auto &entry : qAsConst(placed))
        if (!order.contains(entry.second))
            order.append(entry.second);
    for (GridTableColumn *pColumn : pView->columns())
        if (!order.contains(pColumn))
            order.append(pColumn);
    // Filled from the left, so each move takes a column from further right and the places already
    // settled stay as they are.
    for (int position = 0; position < order.size(); ++position)
        pView->moveColumnTo(order.at(position), position);
}

void GridLayoutDocument::applyGrouping(GridTableView *pView) const
{
    // Fields the model no longer has are skipped; startGrouping is emitted
    // for each column that leaves or joins the grouping.
    QList<GridTableColumn *> wanted;
    for (const QString &sField : m_groupFields) {
        GridTableColumn *pColumn = pView->columnByName(sField);
        if (pColumn && !wanted.contains(pColumn))
            wanted.append(pColumn);
    }
    // Compares order as well as members, so an unchanged grouping causes no regrouping and no
    // signals.
    if (wanted == pView->groupedColumns())
        return;
    // Leaving columns go first, so the new indices are given out among the wanted ones only. From
    // A, B to a stored B, C: A gets -1, then B gets 0 and C gets 1.
    for (GridTableColumn *pColumn : pView->groupedColumns())
        if (!wanted.contains(pColumn))
            pColumn->setGroupIndex(-1);
    for (int index = 0; index < wanted.size(); ++index)
        wanted.at(index)->setGroupIndex(index);
}

void GridLayoutDocument::applySorting(GridTableView *pView) const
{
    // Three outcomes: a known field is sorted by, an empty field clears the sorting, and a field
    // the view does not have leaves the current sorting untouched.
    GridTableColumn *pColumn = m_sSortField.isEmpty() ? nullptr : pView->columnByName(m_sSortField);
    if (pColumn)
        pColumn->setSortOrder(m_sortOrder);
    else if (m_sSortField.isEmpty())
        pView->clearSorting();
}
