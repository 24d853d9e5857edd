// What every report item does per rendered row: dynamic geometry, the item
// function, and where on the output it lands.

#include "report/engine/pagrexitem.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemfunction.h"
#include "report/engine/pagrexitemprint.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexunitconverter.h"


namespace PagrexItemPrint {
bool evaluateText(PagrexEvaluator *evaluator, const QString &expression, QString &result)
{
    if (expression.isEmpty() || !evaluator)
        return false;
    // The evaluator works in place, so the expression is copied first and the item's own text
    // survives for the next row. After a failed evaluation the result may no longer hold its
    // earlier value.
    result = expression;
    return evaluator->evaluate(result);
}
}

// Works in millimetres up to the conversion and in output pixels after it. For the current row's
// values, updateDynamicProperties() has to run first.
QRectF PagrexItem::outputRect(PagrexOutput *output, const QPointF &origin) const
{
    const PagrexItemData *data = m_data;
    const PagrexUnitConverter &converter = output->unitConverter();
    QPointF topLeft = data->pos;
    // With pos (10, 20) and dynPos (5, 0), the item lands at (15, 20) as an offset and at (5, 0)
    // otherwise.
    if (data->hasDynPos)
        topLeft = data->dynOffset ? data->pos + data->dynPos : data->dynPos;
    topLeft += origin;
    QRectF rect(converter.mmToPixelPoint(topLeft), converter.mmToPixelSize(printSize()));
    // A measurement that found nothing must not make the item vanish.
    if (rect.width() <= 0)
        rect.setWidth(converter.mmToPixelF(data->size.width()));
    if (rect.height() <= 0)
        rect.setHeight(converter.mmToPixelF(data->size.height()));
    if (!data->reportDef)
        return rect;
    const PagrexReportOptions &options = data->reportDef->options();
    // Pinning moves one edge and leaves the other, so the item is stretched, not shifted. It comes
    // after the width fallback, which would otherwise move the right edge.
    if (data->pinToLeft)
        rect.setLeft(converter.mmToPixelF(origin.x()));
    if (data->pinToRight)
        rect.setRight(converter.mmToPixelF(options.pageWidth() - options.margins().right));
    return rect;
}

QSizeF PagrexItem::printSize() const
{
    const PagrexItemData *data = m_data;
    // Items that grow or are pinned use the measured size, so the measurement must precede this
    // call.
    QSizeF size = data->autoHeight || data->pinToLeft || data->pinToRight ? data->measuredSize : data->size;
    if (!data->hasDynSize)
        return size;
    // A 50 x 10 item with a dynamic size of 80 x 0 becomes 130 x 10 as an offset. Otherwise it
    // becomes 80 x 10, since a zero or negative extent is ignored.
    if (data->dynOffset)
        return size + data->dynSize;
    if (data->dynSize.width() > 0)
        size.setWidth(data->dynSize.width());
    if (data->dynSize.height() > 0)
        size.setHeight(data->dynSize.height());
    return size;
}

void PagrexItem::updateMetricGeometry()
{
    const PagrexUnitConverter converter;
    m_data->pos = converter.pixelToMmPoint(scenePos());
    m_data->size = converter.pixelToMmSize(m_data->sceneSize);
}

void PagrexItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    PagrexItemData *data = m_data;
    // An empty or failed expression keeps the earlier number, so an axis without one holds its
    // value from row to row. Text that is not a number becomes 0.
    auto evaluateNumber = [evaluator](const QString &expression, double &target) {
        QString result;
        if (PagrexItemPrint::evaluateText(evaluator, expression, result))
            target = result.toDouble();
    };
    if (data->hasDynPos) {
        double x = data->dynPos.x();
        double y = data->dynPos.y();
        evaluateNumber(data->dynPosX, x);
        evaluateNumber(data->dynPosY, y);
        data->dynPos = QPointF(x, y);
    }
    if (data->hasDynSize) {
        double width = data->dynSize.width();
        double height = data->dynSize.height();
        evaluateNumber(data->dynWidth, width);
        evaluateNumber(data->dynHeight, height);
        data->dynSize = QSizeF(width, height);
    }
    // Runs last, so the function sees this row's position and size and may still change the item.
    // An id with no registered function is passed over.
    if (data->reportDef && !data->funcId.isEmpty()) {
        auto *function = qobject_cast<PagrexItemFunction *>(data->reportDef->lookups().itemFunction(data->funcId));
        if (function)
            function->call(this, output, evaluator);
    }
}

bool PagrexItem::markupContent(PagrexMarkupContent &) const
{
    // The default for kinds without markup; the argument is left untouched.
    return false;
}
