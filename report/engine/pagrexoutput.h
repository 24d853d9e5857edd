#pragma once

#include "report/engine/pagrexoutputfiles.h"
#include "report/engine/pagrexpageselection.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexrunflags.h"
#include "report/engine/pagrexunitconverter.h"

#include <QFont>
#include <QPen>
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
    // database on the next drawText. With scaleToOutput the font is scaled to
    // this output's resolution first.
    void useItemFont(const QFont &font, bool scaleToOutput = false);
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
    PagrexPageSelection &pageSelection() { return m_pageSelection; }
    const PagrexPageSelection &pageSelection() const { return m_pageSelection; }
    PagrexRunFlags &runFlags() { return m_runFlags; }
    const PagrexRunFlags &runFlags() const { return m_runFlags; }
    // The page selection and the run flags one by one.
    void setPageRange(int first, int last) { m_pageSelection.setPageRange(first, last); }
    int firstPage() const { return m_pageSelection.firstPage(); }
    void setLastPage(int last) { m_pageSelection.setLastPage(last); }
    int lastPage() const { return m_pageSelection.lastPage(); }
    // "1,3,5-7": single pages and ranges; an empty text clears the list.
    void setPageList(const QString &text) { m_pageSelection.setPageList(text); }
    QList<int> pageList() const { return m_pageSelection.pageList(); }
    // Page 0 answers as page 1.
    bool pageInRange(int page) const { return m_pageSelection.pageInRange(page); }
    int reportNumber() const { return m_runFlags.reportNumber; }
    void setReportNumber(int number) { m_runFlags.reportNumber = number; }
    bool showPrintDialog() const { return m_runFlags.showPrintDialog; }
    void setShowPrintDialog(bool on) { m_runFlags.showPrintDialog = on; }
    bool endless() const { return m_runFlags.endless; }
    void setEndless(bool on) { m_runFlags.endless = on; }
    bool batchMode() const { return m_runFlags.batchMode; }
    void setBatchMode(bool on) { m_runFlags.batchMode = on; }
    bool firstInBatch() const { return m_runFlags.firstInBatch; }
    void setFirstInBatch(bool on) { m_runFlags.firstInBatch = on; }
    bool lastInBatch() const { return m_runFlags.lastInBatch; }
    void setLastInBatch(bool on) { m_runFlags.lastInBatch = on; }
    int rotation() const { return m_rotation; }
    void setRotation(int degrees) { m_rotation = degrees; }
    bool autoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool on) { m_autoDelete = on; }
    bool rendersSectionsItself() const { return m_rendersSectionsItself; }
    void setRendersSectionsItself(bool on) { m_rendersSectionsItself = on; }
    bool pageHasContent() const { return m_pageHasContent; }
    void setPageHasContent(bool on) { m_pageHasContent = on; }
    QPointF lastPosition() const { return m_lastPosition; }
    void setLastPosition(const QPointF &mm) { m_lastPosition = mm; }
    // The file name is set through setFileName() above.
    PagrexOutputFiles &files() { return m_files; }
    const PagrexOutputFiles &files() const { return m_files; }
    QString fileName() const { return m_files.fileName(); }
    PagrexReportOptions &reportOptions() { return m_reportOptions; }
    const PagrexReportOptions &reportOptions() const { return m_reportOptions; }
    PagrexUnitConverter &unitConverter() { return m_unitConverter; }
    const PagrexUnitConverter &unitConverter() const { return m_unitConverter; }
    // Copies the record; an endless report switches endless on (never off).
    void setReportOptions(const PagrexReportOptions &options);
    // Preview fonts follow the output resolution rather than the screen's.
    void scaleFontToResolution(QFont &font) const;

private:
    int m_outputType = 0;
    int m_layoutMode = PagedLayout;
    QPainter *m_painter = nullptr;
    QWidget *m_parentWidget = nullptr;
    int m_copies = 1;
    int m_rotation = 0;
    bool m_autoDelete = true;
    bool m_rendersSectionsItself = false;
    bool m_pageHasContent = false;
    PagrexRunFlags m_runFlags;
    PagrexPageSelection m_pageSelection;
    PagrexOutputFiles m_files;
    QPointF m_lastPosition;
    PagrexReportOptions m_reportOptions;
    PagrexUnitConverter m_unitConverter;
    // The item font last handed over and what the painter made of it.
    QFont m_itemFont;
    QFont m_painterFont;
    QPen m_textPen;
};
