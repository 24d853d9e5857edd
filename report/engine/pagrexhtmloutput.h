#pragma once

#include "report/engine/pagrexmarkuplanguageoutput.h"

#include <QSize>

class QPixmap;

// Writes a report as one XHTML document: every run of renderings of a
// section is a division with a table (or a table per row), every item a
// cell styled by a rule of its own, rows ordered by position with spacer
// cells for a left indent. Texts are escaped; the template's own head,
// body style and HTML options go in as written.
class PagrexHtmlOutput : public PagrexMarkupLanguageOutput
{
    Q_OBJECT

public:
    explicit PagrexHtmlOutput(QObject *parent = nullptr);
    ~PagrexHtmlOutput() override;

    QString cssLink(const QString &href) const override;
    // An image tag for the picture, embedded or written to a file beside
    // the output (imagesToFiles()); with a valid size it names width and height.
    QString imageTag(const QPixmap &picture, const QSize &size = QSize());

protected:
    void writeLabel(PagrexItem *item, const PagrexMarkupContent &content, PagrexStyleStream &style) override;
    void writeImage(PagrexItem *item, const PagrexMarkupContent &content) override;
    void writeBarcode(PagrexItem *item, const PagrexMarkupContent &content) override;
    // A rich-text item's own HTML, in a division styled by a rule of its own.
    void writeText(PagrexItem *item, const PagrexMarkupContent &content) override;
    // The model's header row and cells, as a table of their own.
    void writeTable(PagrexItem *item, const PagrexMarkupContent &content) override;
    void writeDocumentBegin() override;
    void writeDocumentEnd() override;
    void writeSectionBlockBegin(PagrexSection *section) override;
    void writeSectionBlockEnd(PagrexSection *section) override;
    void writeRowBegin(PagrexSection *section) override;
    void writeRowEnd(PagrexSection *section) override;
    void writeItemBegin(PagrexItem *item, const PagrexMarkupContent &content, PagrexStyleStream &style) override;
    void writeItemEnd(PagrexItem *item) override;
    void writeSpacer(PagrexSection *section, int row, int widthPixels) override;

    // The section's name in class names.
    QString sectionName(PagrexSection *section) const;
    QString tableTag(PagrexSection *section) const;
    static QString escaped(const QString &text);
    // A rich text's document type, html and head tags go; its body becomes a division.
    static void stripDocumentWrapper(QString &html);

private:
    void writeBodyRule();
    QString pictureSource(const QPixmap &picture);
};
