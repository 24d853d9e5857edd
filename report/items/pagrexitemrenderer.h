#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "report/engine/pagrexdatasource.h"

class QPainter;
class PagrexItem;
class PagrexOutput;

// A drawing the engine itself does not know, done for a graph item: a
// chart or any custom picture. Renderers live in the definition's
// item-renderer table under a class id or a type id; the graph item links
// itself and the data source the renderer names before every paint. The
// program registers none of its own.
class PagrexItemRenderer : public QObject
{
    Q_OBJECT

public:
    explicit PagrexItemRenderer(QObject *parent = nullptr);
    ~PagrexItemRenderer() override;

    // Paints the content into rect (output pixels) with the output's painter.
    virtual void paint(QPainter *painter, PagrexOutput *output, const QRectF &rect, const QString &content) = 0;
    // Paints on the designer's canvas; rect is in scene pixels, text the item's.
    virtual void paintInDesigner(QPainter *painter, const QRectF &rect, const QString &text) = 0;
    // Millimetres the drawing needs on that output.
    virtual double heightForOutput(PagrexOutput *output);
    // Millimetres for the designed size and content; invalid when it has no answer.
    virtual QSizeF sizeForContent(PagrexOutput *output, const QSizeF &designedSize, const QString &content);
    // Millimetres for the designed size; invalid when it has no answer.
    virtual QSizeF sizeForOutput(PagrexOutput *output, const QSizeF &designedSize);
    // The definition's data source the drawing reads; empty for none.
    virtual QString dataSourceId() const;
    // Whether a graph may stand in a section of that type.
    virtual bool supportsSection(int sectionType) const;

    PagrexItem *item() const { return m_item; }
    void setItem(PagrexItem *item) { m_item = item; }
    // Null when the definition has no source of the id asked for.
    PagrexDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(PagrexDataSource *source) { m_dataSource = source; }

private:
    PagrexItem *m_item = nullptr;
    QPointer<PagrexDataSource> m_dataSource;
};
