#pragma once

#include "report/engine/pagrexhtmloutput.h"

// Writes the HTML that a spreadsheet program opens as a workbook with one
// sheet, "Sheet1": Office namespaces and the workbook island in the head,
// alignment, colours and number formats on each cell instead of style
// rules, numeric fields as numbers, pictures in files beside the document.
class PagrexExcelHtmlOutput : public PagrexHtmlOutput
{
    Q_OBJECT

public:
    explicit PagrexExcelHtmlOutput(QObject *parent = nullptr);
    ~PagrexExcelHtmlOutput() override;

    // The shortest text that reads back as the same number, in the C locale.
    static QString numberText(double value);

protected:
    void writeDocumentBegin() override;
    void writeSectionBlockBegin(PagrexSection *section) override;
    void writeSectionBlockEnd(PagrexSection *section) override;
    void writeRowBegin(PagrexSection *section) override;
    void writeItemBegin(PagrexItem *item, const PagrexMarkupContent &content, PagrexStyleStream &style) override;
    void writeItemEnd(PagrexItem *item) override;
    void writeLabel(PagrexItem *item, const PagrexMarkupContent &content, PagrexStyleStream &style) override;
    void writeSpacer(PagrexSection *section, int row, int widthPixels) override;
    void writeText(PagrexItem *item, const PagrexMarkupContent &content) override;

private:
    static QString inlineStyle(const PagrexMarkupContent &content);
};
