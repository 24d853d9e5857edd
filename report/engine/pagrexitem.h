#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPointF>
#include <QSizeF>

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
    virtual QSizeF sectionSize() const;
    virtual QSizeF zoneSize() const;
    virtual void setReportDef(PagrexDef *definition);
    virtual QSizeF sceneSize() const;
    virtual QSizeF minimumSize() const;
    // Designer geometry: scene pixels of the screen converter against the
    // millimetres of the data.
    virtual void setSnappedPos(const QPointF &scenePoint);
    virtual void setSceneSize(const QSizeF &size);
    virtual void setSizeMM(const QSizeF &mm);
    virtual void shiftByGridStep();
    virtual void updateSceneGeometry();
    virtual void updateSceneSize();
    virtual void updateScenePos();
    // The geometry before an edit, for the designer's undo commands.
    virtual void storeGeometry();
    virtual void setupHandlePainter(QPainter *painter);
    virtual void paintSelection(QPainter *painter);
    // Handles 0 to 7 clockwise from the top-left corner; 8 and 9 are a line's ends.
    virtual QRectF handleRect(int handle, const QSizeF &sceneSize) const;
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
    virtual void runAssignments(PagrexEvaluator *evaluator);
    // False for an empty expression (result untouched) or a failed evaluation.
    virtual bool evaluateText(PagrexEvaluator *evaluator, const QString &expression, QString &result);
    virtual bool isSupportedInSection(int sectionType) const;
    virtual void afterSnap(const QPointF &snapped);
    // Only the preview output scales fonts to its resolution.
    virtual void scaleFontToOutput(QFont &font, PagrexOutput *output) const;
    // What the markup outputs write for the item, read after it was
    // rendered (its paint rectangle is set); false for kinds that write an
    // empty cell.
    virtual bool markupContent(PagrexMarkupContent &content) const;

    // Resource kinds as the definition names them; -1 for an unknown name,
    // which also reports whether the name makes the item a template.
    static QString resourceName(int resource);
    static int resourceFromName(const QString &name, bool *isTemplate = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    QRectF paintRect() const;
    void setPaintRect(const QRectF &rect);
    QHash<QString, QVariant> parameters() const;
    bool hasParameters() const;
    QPointF storedPos() const { return m_storedPos; }
    QSizeF storedSize() const { return m_storedSize; }
    int activeHandle() const { return m_activeHandle; }

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    Q_DISABLE_COPY(PagrexItem)

    void resizeByHandle(const QPointF &position);
    void notifySection();

    PagrexItemData *m_data;
    int m_activeHandle = 10; // the resize handle under the mouse, 10 for none
    QPointF m_storedPos;
    QSizeF m_storedSize;
};
