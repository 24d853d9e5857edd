#pragma once

#include "report/engine/pagrexitemhandles.h"

#include <QGraphicsItem>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

class QFont;
class QPainter;
class QPainterPath;
class PagrexDef;
class PagrexEvaluator;
class PagrexFieldItemInterface;
class PagrexItemData;
struct PagrexMarkupContent;
class PagrexOutput;
class PagrexXMLReader;
class PagrexXMLWriter;

// A printable thing placed in a section. The engine reaches every kind only
// through this interface; all attributes live in the item's data.
class PagrexItem : public QGraphicsItem
{
public:
    // Takes ownership of data (a base record is made when it is null).
    explicit PagrexItem(PagrexItemData *data, QGraphicsItem *parent = nullptr);
    ~PagrexItem() override;

    PagrexItemData *itemData() const { return m_data; }
    // The field kind's side of the item, or null; asked on every row, where
    // a cast across the two bases would cost more than the value's lookup.
    virtual PagrexFieldItemInterface *fieldInterface() { return nullptr; }

    virtual QString text() const;
    virtual void setText(const QString &text, const QString &language = QString());
    virtual void setReportDef(PagrexDef *definition);
    virtual QSizeF sceneSize() const;
    // Designer geometry: scene pixels of the screen converter against the
    // millimetres of the data.
    virtual void setSceneSize(const QSizeF &size);
    // Snaps the scene point to the section's grid and moves the item there.
    virtual void setSnappedPos(const QPointF &scenePoint);
    // The scene size of a millimetre size; no minimum applies.
    virtual void setSizeMM(const QSizeF &mm);
    // One grid step of its section to the right and down; nothing outside a section.
    virtual void shiftByGridStep();
    virtual void updateSceneGeometry();
    virtual void updateSceneSize();
    virtual void updateScenePos();
    // The geometry before an edit, for the designer's undo commands.
    virtual void storeGeometry();
    // The pen, brush and opacity of the handle squares.
    virtual void setupHandlePainter(QPainter *painter);
    virtual void paintSelection(QPainter *painter);
    // Numbered as PagrexItemHandles numbers them.
    virtual QRectF handleRect(int handle, const QSizeF &sceneSize) const;
    // The cursor over the handle; numbers above the body's change nothing.
    virtual void updateCursor(int handle);
    virtual void adjustSize(PagrexOutput *output);
    virtual void adjustSizeInDesigner();
    // Where the item prints, in output pixels, for the paint position origin (mm).
    virtual QRectF outputRect(PagrexOutput *output, const QPointF &origin) const;
    // The size to print in millimetres.
    virtual QSizeF printSize() const;
    virtual void paintToOutput(PagrexOutput *output, const QPointF &origin) = 0;
    // The attributes every item element carries; kinds call these first.
    virtual bool read(PagrexXMLReader *reader);
    virtual bool write(PagrexXMLWriter *writer);
    virtual void setDefaultForEditor() = 0;
    // Millimetre position and size from the scene geometry.
    virtual void updateMetricGeometry();
    // Brings the item up to date for the current row.
    virtual void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator);
    virtual void loadContent();
    // Called instead of paintToOutput on pages that are rendered but not output.
    virtual void paintContinuation(PagrexOutput *output, const QPointF &origin);
    virtual bool hasDynamicContent() const;
    virtual bool isEmpty() const;
    virtual void applyZoneOffset();
    virtual void removeZoneOffset();
    virtual bool canBreak() const;
    virtual void setCanBreak(bool on);
    // Height taken on the current page, below 0 when nothing fits.
    virtual double nextPieceHeight(double available, PagrexOutput *output);
    virtual bool hasContinuation() const;
    virtual bool hasRectGeometry() const;
    virtual bool pinToRight() const;
    virtual void setPinToRight(bool on);
    virtual bool pinToLeft() const;
    virtual void setPinToLeft(bool on);
    virtual QList<int> availableResources() const;
    // The data sources the item reads by itself, besides the values its
    // texts take from the current rows (a table over a source of its own),
    // put into ids. False when the item cannot tell, as a kind whose drawing
    // is someone else's code: such an item may read any source in any order.
    virtual bool ownDataSourceIds(QStringList &ids) const;
    virtual void runAssignments(PagrexEvaluator *evaluator);
    virtual bool isSupportedInSection(int sectionType) const;
    virtual void afterSnap(const QPointF &snapped);
    // Only the preview output scales fonts, to its resolution.
    virtual void scaleFontToOutput(QFont &font, PagrexOutput *output) const;
    // What the markup outputs write for the item, read after it was
    // rendered (its paint rectangle is set); false for kinds that write an
    // empty cell.
    virtual bool markupContent(PagrexMarkupContent &content) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    QRectF paintRect() const;
    void setPaintRect(const QRectF &rect);
    QHash<QString, QVariant> parameters() const;
    bool hasParameters() const;
    // The handle under the mouse and the geometry before the current edit.
    const PagrexItemHandles &handles() const { return m_handles; }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    Q_DISABLE_COPY(PagrexItem)

    PagrexItemData *m_data;
    PagrexItemHandles m_handles;
};
