#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPointF>
#include <QSizeF>

class PagrexDef;
class PagrexEvaluator;
class PagrexItemData;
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

    virtual QString text() const;
    virtual void setText(const QString &text, const QString &language = QString());
    virtual QSizeF sectionSize() const;
    virtual QSizeF zoneSize() const;
    virtual void setReportDef(PagrexDef *definition);
    virtual QSizeF sceneSize() const;
    virtual QSizeF minimumSize() const;
    virtual void adjustSize(PagrexOutput *output);
    virtual void adjustSizeInDesigner();
    // The size to print in millimetres.
    virtual QSizeF printSize() const = 0;
    virtual void paintToOutput(PagrexOutput *output, const QPointF &origin) = 0;
    virtual bool read(PagrexXMLReader *reader) = 0;
    virtual bool write(PagrexXMLWriter *writer) = 0;
    virtual void setDefaultForEditor() = 0;
    // Millimetre position and size from the scene geometry.
    virtual void updateMetricGeometry() = 0;
    // Brings the item up to date for the current row.
    virtual void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) = 0;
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
    virtual bool isSupportedInSection(int sectionType) const;
    virtual void afterSnap(const QPointF &snapped);

    QRectF paintRect() const;
    void setPaintRect(const QRectF &rect);
    QHash<QString, QVariant> parameters() const;
    bool hasParameters() const;
    QPointF storedPos() const { return m_storedPos; }
    QSizeF storedSize() const { return m_storedSize; }
    int activeHandle() const { return m_activeHandle; }

private:
    Q_DISABLE_COPY(PagrexItem)

    PagrexItemData *m_data;
    int m_activeHandle = 10; // the resize handle under the mouse, 10 for none
    QPointF m_storedPos;
    QSizeF m_storedSize;
};
