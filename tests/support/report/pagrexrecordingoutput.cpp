/*
 * Turns the engine's output calls into an event log and a list of page images that tests query
 * afterwards. begin(), newPage() and end() each log themselves and open or finish the current
 * image, while sections and items only add log entries. Every event is stamped with the page
 * number current at that moment, so begin() has to come first for numbering to start at 0.
 */
#include "support/report/pagrexrecordingoutput.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsection.h"
#include "support/report/pagrextesttextitem.h"

#include <QPainter>

PagrexRecordingOutput::PagrexRecordingOutput(int dpi, QObject *parent)
    : PagrexOutput(parent)
{
    setOutputType(ImageOutput);
    unitConverter().setDpi(dpi);
}

bool PagrexRecordingOutput::setup()
{
    return true;
}

void PagrexRecordingOutput::cleanup()
{
}

void PagrexRecordingOutput::begin()
{
    m_page = 0;
    record(Begin);
    startPageImage();
}

void PagrexRecordingOutput::end()
{
    record(End);
    finishPageImage();
}

void PagrexRecordingOutput::newPage()
{
    // The old image is finished first, because its painter still draws on m_current, which
    // startPageImage() replaces. The number goes up before recording, so the first NewPage event
    // carries page 1.
    finishPageImage();
    ++m_page;
    record(NewPage);
    startPageImage();
}

void PagrexRecordingOutput::renderItem(PagrexItem *item, const QRectF &rect)
{
    // Test items report what they painted; other items fall back to text().
    const auto *testItem = dynamic_cast<const PagrexTestTextItem *>(item);
    record(Item, item->itemData()->id(), testItem ? testItem->paintedText() : item->text(), rect);
}

void PagrexRecordingOutput::sectionBegin(PagrexSection *section, PagrexEvaluator *)
{
    record(SectionBegin, section->id());
}

void PagrexRecordingOutput::sectionEnd(PagrexSection *section, PagrexEvaluator *)
{
    record(SectionEnd, section->id());
}

void PagrexRecordingOutput::setContentHeight(double mm)
{
    m_contentHeight = mm;
}

int PagrexRecordingOutput::count(EventKind kind) const
{
    int n = 0;
    for (const Event &event : m_events)
        n += event.kind == kind ? 1 : 0;
    return n;
}

QList<PagrexRecordingOutput::Event> PagrexRecordingOutput::items(const QString &id) const
{
    QList<Event> found;
    for (const Event &event : m_events) {
        // An empty id matches every item, for texts() and pagedTexts() too.
        if (event.kind == Item && (id.isEmpty() || event.id == id))
            found.append(event);
    }
    return found;
}

QStringList PagrexRecordingOutput::texts(const QString &id) const
{
    QStringList found;
    for (const Event &event : items(id))
        found.append(event.text);
    return found;
}

QStringList PagrexRecordingOutput::pagedTexts(const QString &id) const
{
    QStringList found;
    // An item that printed abc on the second page gives 1:abc.
    for (const Event &event : items(id))
        found.append(QStringLiteral("%1:%2").arg(event.page).arg(event.text));
    return found;
}

double PagrexRecordingOutput::toPixels(double mm) const
{
    return unitConverter().mmToPixelF(mm);
}

double PagrexRecordingOutput::toMm(double pixels) const
{
    return unitConverter().pixelToMm(pixels);
}

void PagrexRecordingOutput::startPageImage()
{
    const PagrexReportOptions &options = reportOptions();
    const QSize size = unitConverter().mmToPixelSize(QSizeF(options.pageWidth(), options.pageHeight()));
    // At least one pixel each way, since a painter cannot start on a null image.
    m_current = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_current.fill(Qt::white);
    setPainter(new QPainter(&m_current));
}

void PagrexRecordingOutput::finishPageImage()
{
    // Without a painter no page is open, so no image is stored.
    if (!painter())
        return;
    painter()->end();
    deletePainter();
    m_pages.append(m_current);
}

void PagrexRecordingOutput::record(EventKind kind, const QString &id, const QString &text,
                                   const QRectF &rect)
{
    m_events.append(Event{kind, m_page, id, text, rect});
}
