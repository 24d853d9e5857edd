/*
 * Gathers the HTML of a report's sections into one string, lays it out as a single text document
 * and draws that document slice by slice on the output's painter. Gathering has to finish before
 * layout, because the first text item that fixes the document's place also sets the page width.
 * Conditions and texts go through the director's evaluator, while the director's counters and
 * progress object are updated along the way. The director's beginPage and endPage frame each
 * slice, which fills the height left between page header and footer.
 */
#include "report/engine/pagrextextdocumentrenderer.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagreximageiteminterface.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexrelationnode.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexrunprogress.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrextextiteminterface.h"

#include "bounded/boundedtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <memory>

// Returns false without drawing when the report has no details or the output gives no painter;
// only the missing painter records an error.
bool PagrexTextDocumentRenderer::render()
{
    PagrexDirector &d = *m_director;
    PagrexDef *definition = d.m_definition;
    const QList<PagrexSection *> &details = definition->details();
    if (details.isEmpty())
        return false;
    const PagrexReportOptions &options = definition->options();
    d.m_page.setPaintPosition(QPointF(options.margins().left, options.margins().top));
    const double headerHeight = definition->pageHeader() ? definition->pageHeader()->height() : 0;
    const double footerHeight = d.m_page.pageFooterHeight();
    PagrexOutput *out = d.output();
    QPainter *painter = out->painter();
    if (!painter) {
        definition->error().setError(PagrexDirector::tr("The current report does not support this output type."));
        return false;
    }
    // Only a starting value: appendTextItem may replace it while the sections are gathered, so the
    // page size is computed after the loop.
    m_width = d.m_page.contentWidth();
    // A 297 mm page with 10 mm margins, a 20 mm header and a 15 mm footer leaves 297 - 10 - 15 -
    // (10 + 20) = 242 mm.
    const double contentHeight =
        options.pageHeight() - options.margins().bottom - footerHeight - (options.margins().top + headerHeight);
    if (definition->reportHeader())
        appendSectionHtml(definition->reportHeader(), nullptr);
    if (definition->reportFooter())
        appendSectionHtml(definition->reportFooter(), nullptr);
    for (int i = 0; i < details.size() && !d.isFinished(); ++i) {
        d.setCurrentDetailIndex(i);
        PagrexDataSource *source = d.m_currentSource;
        if (source)
            emit d.m_progress->dataRowCount(d.m_progress->rowCount(source));
        d.m_progress->reportSection(d.m_currentDetail->id());
        d.m_progress->letEventsRun();
        // Without a data source the detail is written once, and the null source leaves the row
        // counter alone.
        if (!source) {
            appendSectionHtml(d.m_currentDetail, nullptr);
            continue;
        }
        PagrexRelationNode *relations = d.m_sources.relations();
        if (!relations || !relations->first(source))
            continue;
        do {
            appendSectionHtml(d.m_currentDetail, source);
            // appendSectionHtml raises the counter, so the guard is tested after each row. The
            // break leaves only this detail's rows; the text gathered so far is still laid out and
            // drawn below.
            if (d.m_counters.rowCounter > PagrexDirector::kRecordGuard) {
                d.stop(PagrexDirector::tr("Too much processed data records. Endless loop is probably happening."));
                break;
            }
        } while (relations->next(source));
    }
    // A child of the director while the pages are drawn.
    std::unique_ptr<QTextDocument> document(new BoundedTextDocument(m_director));
    document->setHtml(m_html);
    const PagrexUnitConverter &converter = out->unitConverter();
    const QSizeF pageSize = converter.mmToPixelSize(QSizeF(m_width, contentHeight));
    // The layout has to measure with the painter's device before the pages are cut, or line
    // heights and page breaks would follow another resolution.
    document->documentLayout()->setPaintDevice(painter->device());
    document->setPageSize(pageSize);
    // Stored before the first beginPage, so the total is already known while page 1 is drawn.
    d.m_counters.pageCount = document->pageCount();
    QPointF origin = converter.mmToPixelPoint(
        QPointF(options.margins().left + m_offset, options.margins().top + headerHeight));
    QRectF clip(QPointF(0, 0), pageSize);
    for (int page = 1; page <= d.m_counters.pageCount; ++page) {
        emit d.m_progress->pageProgress(page);
        d.m_progress->letEventsRun();
        d.beginPage();
        // The saved state keeps the shift and the clip away from what endPage paints.
        painter->save();
        painter->translate(origin);
        document->drawContents(painter, clip);
        painter->restore();
        d.endPage();
        clip.translate(0, pageSize.height());
        origin.ry() -= pageSize.height();
    }
    return true;
}

// A row is reported and counted before the print condition is tested, so hidden rows count towards
// the record guard too. The evaluator gets its current section before any condition is evaluated.
void PagrexTextDocumentRenderer::appendSectionHtml(PagrexSection *section, PagrexDataSource *source)
{
    PagrexEvaluator *evaluator = m_director->evaluator();
    if (source) {
        m_director->m_progress->reportRow(source);
        ++m_director->m_counters.rowCounter;
    }
    evaluator->setCurrentSection(section);
    if (!section->printWhen().isEmpty() && !evaluator->evaluateCondition(section->printWhen()))
        return;
    for (PagrexItem *item : section->reportItems()) {
        const PagrexItemData *data = item->itemData();
        if (!data->printWhen.isEmpty() && !evaluator->evaluateCondition(data->printWhen))
            continue;
        if (data->itemType == PagrexTextItemType) {
            appendTextItem(item);
        } else if (data->itemType == PagrexImageItemType) {
            auto *image = dynamic_cast<PagrexImageItemInterface *>(item);
            if (!image)
                continue;
            // Evaluated first, because toHtml is asked for the picture right after.
            if (item->hasDynamicContent())
                evaluator->evaluateImageItem(item);
            m_html += QString::fromLatin1(image->toHtml());
        }
    }
}

void PagrexTextDocumentRenderer::appendTextItem(PagrexItem *item)
{
    auto *text = dynamic_cast<PagrexTextItemInterface *>(item);
    if (!text)
        return;
    const PagrexItemData *data = item->itemData();
    // The first printed item that does not keep its own place fixes offset and width for the whole
    // run; later ones cannot move the document.
    if (!m_placed && !text->keepsPosAndSize()) {
        m_offset = data->pos.x();
        m_width = data->size.width();
        m_placed = true;
    }
    QString html;
    m_director->evaluator()->evaluateTextItem(item, &html);
    // Thick table borders are drawn thin on the screen.
    if (m_director->output()->outputType() == PagrexOutput::PreviewOutput) {
        // Case-sensitive and for one digit only: BORDER="3" becomes "0.6", while "1" and "12" stay
        // as they are.
        static const QRegularExpression kThickBorder(QStringLiteral("BORDER=\"[2-9]\""));
        html.replace(kThickBorder, QStringLiteral("BORDER=\"0.6\""));
    }
    if (html.isEmpty())
        html = text->sourceText();
    // Wrapped after evaluation, so line feeds that came in with evaluated values become line
    // breaks as well.
    if (text->isPlainText())
        html = PagrexTextItemInterface::plainTextToHtml(html);
    m_html += html + QLatin1Char('\n');
}
