#pragma once

#include "report/engine/pagrexoutput.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// A painting output for engine tests: logs the page protocol, the sections
// and every item it is handed (with its rectangle and printed text), and
// paints each output page into an image of its own.
class PagrexRecordingOutput : public PagrexOutput
{
    Q_OBJECT

public:
    enum EventKind { Begin, NewPage, End, SectionBegin, SectionEnd, Item };
    struct Event
    {
        EventKind kind;
        int page;     // output page from 0; -1 before begin()
        QString id;   // section or item id
        QString text; // what a test item printed
        QRectF rect;  // device pixels
    };

    explicit PagrexRecordingOutput(int dpi = 72, QObject *parent = nullptr);

    bool setup() override;
    void cleanup() override;
    void begin() override;
    void end() override;
    void newPage() override;
    void renderItem(PagrexItem *item, const QRectF &rect) override;
    void sectionBegin(PagrexSection *section, PagrexEvaluator *evaluator) override;
    void sectionEnd(PagrexSection *section, PagrexEvaluator *evaluator) override;
    void setContentHeight(double mm) override;

    const QList<Event> &events() const { return m_events; }
    int count(EventKind kind) const;
    QList<Event> items(const QString &id = QString()) const;
    // Printed texts of the items with this id, in order.
    QStringList texts(const QString &id) const;
    // "page:text" of each item with this id.
    QStringList pagedTexts(const QString &id) const;
    const QList<QImage> &pages() const { return m_pages; }
    double contentHeight() const { return m_contentHeight; }
    // Millimetres to this output's pixels.
    double toPixels(double mm) const;
    double toMm(double pixels) const;

private:
    void startPageImage();
    void finishPageImage();
    void record(EventKind kind, const QString &id = QString(), const QString &text = QString(),
                const QRectF &rect = QRectF());

    QList<Event> m_events;
    QList<QImage> m_pages;
    QImage m_current;
    int m_page = -1;
    double m_contentHeight = -1;
};
