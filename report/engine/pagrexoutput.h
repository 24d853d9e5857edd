#pragma once

#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexunitconverter.h"

#include <QFont>
#include <QPen>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

class QColor;
class QPaintDevice;
class QPainter;
class QWidget;
class PagrexEvaluator;
class PagrexItem;
class PagrexSection;

// The base of every output back-end. The report object configures it and
// brackets a run with setup() and cleanup(); the director draws through it
// page by page (begin, newPage, end) and section by section; items paint
// with its painter and then hand themselves to renderItem().
class PagrexOutput : public QObject
{
    Q_OBJECT

public:
    // Output type ids; items paint with the painter for 0 to 6 and 16.
    enum OutputType {
        PreviewOutput = 0, QtPreviewOutput = 1, PrinterOutput = 2, PdfOutput = 3,
        SvgOutput = 5, ImageOutput = 6, TextOutput = 7, HtmlOutput = 9,
        ExcelHtmlOutput = 11, NullOutput = 14, PdfWriterOutput = 16
    };
    enum LayoutMode { PagedLayout = 0, ContinuousLayout = 1 };

    explicit PagrexOutput(QObject *parent = nullptr);
    ~PagrexOutput() override;

    virtual void setCopies(int copies);
    virtual void setFileName(const QString &fileName);
    // False stops the run before anything is rendered.
    virtual bool setup() = 0;
    // Called after every run, also when setup() failed.
    virtual void cleanup() = 0;
    virtual void begin() = 0;
    virtual void end() = 0;
    virtual void newPage() = 0;
    // The rectangle is the item's paint rectangle in device units.
    virtual void renderItem(PagrexItem *item, const QRectF &rect);
    virtual int resolution() const;
    virtual void setResolution(int dpi);
    // Null means the screen.
    virtual QPaintDevice *device() const;
    virtual bool renderSection(PagrexSection *section, PagrexEvaluator *evaluator);
    virtual void sectionBegin(PagrexSection *section, PagrexEvaluator *evaluator);
    virtual void sectionEnd(PagrexSection *section, PagrexEvaluator *evaluator);
    // Millimetres measured by the first pass of an endless report.
    virtual void setContentHeight(double mm);
    virtual void setOutputType(int type);
    virtual void setPainter(QPainter *painter);
    // Items that draw text hand their font and colour over through these: the
    // painter keeps them from one item to the next and gets a font only when
    // it differs, since every font set anew is looked up again in the font
    // database on the next drawText. A given item scales the font for this
    // output first.
    void useItemFont(const QFont &font, const PagrexItem *scalingItem = nullptr);
    void useTextColor(const QColor &color);
    virtual void deletePainter();
    virtual void applyRotation(QPainter *painter);
    virtual void customizePainter(QPainter *painter);
    // Only 90, 180, 270 and -90 degrees turn the page.
    virtual bool isRotated() const;

    int outputType() const { return m_outputType; }
    // Items draw through the painter on these outputs (types 0 to 6 and 16);
    // the markup outputs only record them.
    bool paintsItems() const
    {
        return (m_outputType >= PreviewOutput && m_outputType <= ImageOutput) || m_outputType == PdfWriterOutput;
    }
    int layoutMode() const { return m_layoutMode; }
    void setLayoutMode(int mode) { m_layoutMode = mode; }
    QPainter *painter() const { return m_painter; }
    QWidget *parentWidget() const { return m_parentWidget; }
    void setParentWidget(QWidget *widget) { m_parentWidget = widget; }
    int copies() const { return m_copies; }
    void setPageRange(int first, int last);
    int firstPage() const { return m_firstPage; }
    void setLastPage(int last) { m_lastPage = last; }
    int lastPage() const { return m_lastPage; }
    // "1,3,5-7": single pages and ranges; an empty text clears the list.
    void setPageList(const QString &text);
    QList<int> pageList() const { return m_pageList; }
    // Page 0 answers as page 1.
    bool pageInRange(int page) const;
    int reportNumber() const { return m_reportNumber; }
    void setReportNumber(int number) { m_reportNumber = number; }
    int rotation() const { return m_rotation; }
    void setRotation(int degrees) { m_rotation = degrees; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    bool autoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool on) { m_autoDelete = on; }
    bool rendersSectionsItself() const { return m_rendersSectionsItself; }
    void setRendersSectionsItself(bool on) { m_rendersSectionsItself = on; }
    bool endless() const { return m_endless; }
    void setEndless(bool on) { m_endless = on; }
    bool batchMode() const { return m_batchMode; }
    void setBatchMode(bool on) { m_batchMode = on; }
    bool firstInBatch() const { return m_firstInBatch; }
    void setFirstInBatch(bool on) { m_firstInBatch = on; }
    bool lastInBatch() const { return m_lastInBatch; }
    void setLastInBatch(bool on) { m_lastInBatch = on; }
    bool pageHasContent() const { return m_pageHasContent; }
    void setPageHasContent(bool on) { m_pageHasContent = on; }
    QPointF lastPosition() const { return m_lastPosition; }
    void setLastPosition(const QPointF &mm) { m_lastPosition = mm; }
    QString fileName() const { return m_fileName; }
    PagrexReportOptions &reportOptions() { return m_reportOptions; }
    const PagrexReportOptions &reportOptions() const { return m_reportOptions; }
    PagrexUnitConverter &unitConverter() { return m_unitConverter; }
    const PagrexUnitConverter &unitConverter() const { return m_unitConverter; }
    // Copies the record; an endless report switches endless on (never off).
    void setReportOptions(const PagrexReportOptions &options);
    // Preview fonts follow the output resolution rather than the screen's.
    void scaleFontToResolution(QFont &font) const;

    // What went wrong while the output wrote its files; the report object
    // fails the run with it. Only the first failure of a run is kept.
    QString failure() const { return m_failure; }
    void clearFailure() { m_failure.clear(); }
    void recordFailure(const QString &message);
    // Records "File is not writable: <file>".
    void recordUnwritable(const QString &file);
    // "<folder>/<base name>_p<page>.<suffix>" of the output file; the base
    // name ends at its first dot.
    QString numberedFileName(int page, const QString &suffix) const;
    // Writes the whole file; one that cannot be written is recorded.
    bool writeOutputFile(const QString &name, const QByteArray &bytes);

private:
    void appendPageListPart(const QString &part);

    int m_outputType = 0;
    int m_layoutMode = PagedLayout;
    QPainter *m_painter = nullptr;
    QWidget *m_parentWidget = nullptr;
    int m_copies = 1;
    int m_firstPage = 1;
    int m_lastPage = 99999;
    int m_reportNumber = 0;
    int m_rotation = 0;
    bool m_showPrintDialog = false;
    bool m_autoDelete = true;
    bool m_rendersSectionsItself = false;
    bool m_endless = false;
    bool m_batchMode = false;
    bool m_firstInBatch = false;
    bool m_lastInBatch = false;
    bool m_pageHasContent = false;
    QString m_fileName;
    QPointF m_lastPosition;
    PagrexReportOptions m_reportOptions;
    PagrexUnitConverter m_unitConverter;
    QList<int> m_pageList;
    QString m_failure;
    // The item font last handed over and what the painter made of it.
    QFont m_itemFont;
    QFont m_painterFont;
    QPen m_textPen;
};
