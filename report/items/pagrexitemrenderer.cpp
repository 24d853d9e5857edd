/*
 * Gives the default answers for a renderer that implements only the two paint methods: zero
 * height, no preferred size, no data source and every section allowed.
 */
#include "report/items/pagrexitemrenderer.h"

#include "report/engine/pagrexdatasource.h"

PagrexItemRenderer::PagrexItemRenderer(QObject *parent)
    : QObject(parent)
{
}

PagrexItemRenderer::~PagrexItemRenderer() = default;

double PagrexItemRenderer::heightForOutput(PagrexOutput *)
{
    return 0;
}

QSizeF PagrexItemRenderer::sizeForContent(PagrexOutput *, const QSizeF &, const QString &)
{
    // A default QSizeF is -1 by -1 and therefore invalid, unlike 0 by 0.
    return QSizeF();
}

QSizeF PagrexItemRenderer::sizeForOutput(PagrexOutput *, const QSizeF &)
{
    return QSizeF();
}

QString PagrexItemRenderer::dataSourceId() const
{
    return QString();
}

bool PagrexItemRenderer::supportsSection(int) const
{
    return true;
}
