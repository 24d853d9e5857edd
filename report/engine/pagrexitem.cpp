/*
 * Holds the defaults an item kind inherits until it overrides them. Getters and setters work
 * straight on the data record the item owns, so code that holds the record sees a change at once.
 * The hooks for sizing, content loading, page breaks and assignments do nothing here or answer as
 * an item without a continuation.
 */
#include "report/engine/pagrexitem.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexoutput.h"

PagrexItem::PagrexItem(PagrexItemData *data, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_data(data ? data : new PagrexItemData)
{
    setAcceptHoverEvents(true);
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange().
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
}

PagrexItem::~PagrexItem()
{
    // The record's destructor is virtual, so a kind's own data class is destroyed in full.
    delete m_data;
}

QString PagrexItem::text() const
{
    return m_data->text;
}

void PagrexItem::setText(const QString &text, const QString &)
{
    m_data->text = text;
}

void PagrexItem::setReportDef(PagrexDef *definition)
{
    m_data->reportDef = definition;
}

QSizeF PagrexItem::sceneSize() const
{
    return m_data->sceneSize;
}

void PagrexItem::adjustSize(PagrexOutput *)
{
}

void PagrexItem::adjustSizeInDesigner()
{
}

void PagrexItem::loadContent()
{
}

void PagrexItem::paintContinuation(PagrexOutput *, const QPointF &)
{
}

bool PagrexItem::hasDynamicContent() const
{
    // These four kinds depend on data or parameters; any other, an expression included, counts as
    // dynamic only when the item is a template.
    switch (m_data->resource) {
    case PagrexDataSourceResource:
    case PagrexFileFromDataSourceResource:
    case PagrexParameterResource:
    case PagrexUrlFromDataSourceResource:
        return true;
    default:
        return m_data->isTemplate;
    }
}

bool PagrexItem::isEmpty() const
{
    return false;
}

void PagrexItem::applyZoneOffset()
{
    // Moves pos back by the offset: 50 with an offset of 20 becomes 30, and removeZoneOffset()
    // gives 50 again. The calls must pair up with zoneOffset unchanged between them, or the
    // position drifts.
    m_data->pos -= m_data->zoneOffset;
}

void PagrexItem::removeZoneOffset()
{
    m_data->pos += m_data->zoneOffset;
}

bool PagrexItem::canBreak() const
{
    return m_data->canBreak;
}

void PagrexItem::setCanBreak(bool on)
{
    m_data->canBreak = on;
}

double PagrexItem::nextPieceHeight(double, PagrexOutput *)
{
    return 0;
}

bool PagrexItem::hasContinuation() const
{
    return false;
}

bool PagrexItem::hasRectGeometry() const
{
    return true;
}

bool PagrexItem::pinToRight() const
{
    return m_data->pinToRight;
}

void PagrexItem::setPinToRight(bool on)
{
    m_data->pinToRight = on;
}

bool PagrexItem::pinToLeft() const
{
    return m_data->pinToLeft;
}

void PagrexItem::setPinToLeft(bool on)
{
    m_data->pinToLeft = on;
}

QList<int> PagrexItem::availableResources() const
{
    return {PagrexStaticResource};
}

// A kind the engine does not know might read anything.
bool PagrexItem::ownDataSourceIds(QStringList &) const
{
    return false;
}

void PagrexItem::runAssignments(PagrexEvaluator *)
{
}

bool PagrexItem::isSupportedInSection(int) const
{
    return true;
}

void PagrexItem::afterSnap(const QPointF &)
{
}

void PagrexItem::scaleFontToOutput(QFont &font, PagrexOutput *output) const
{
    // Without an output the font keeps its size.
    if (output)
        output->scaleFontToResolution(font);
}

QRectF PagrexItem::paintRect() const
{
    return m_data->paintRect;
}

void PagrexItem::setPaintRect(const QRectF &rect)
{
    m_data->paintRect = rect;
}

QHash<QString, QVariant> PagrexItem::parameters() const
{
    return m_data->parameters;
}

bool PagrexItem::hasParameters() const
{
    return !m_data->parameters.isEmpty();
}
