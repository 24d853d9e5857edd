#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QSharedDataPointer>
#include <QSizeF>
#include <QString>

#include "report/engine/pagrexhtmloptions.h"
#include "report/engine/pagrexlabellayout.h"
#include "report/engine/pagrexpagemargins.h"
#include "report/engine/pagrexreportlanguages.h"
#include "report/engine/pagrexrunswitches.h"
#include "report/engine/pagrextocswitches.h"

class QXmlStreamReader;
class QXmlStreamWriter;
class PagrexReportOptionsData;

// Report-wide settings: the paper and its margins, the default font, and the
// groups that belong together (label layout, languages, run, HTML and
// table-of-contents switches), each read and replaced as a whole. A value:
// the definition holds one and every output gets a copy before a run.
// Lengths are millimetres.
class PagrexReportOptions
{
    Q_DECLARE_TR_FUNCTIONS(PagrexReportOptions)

public:
    enum Orientation { Portrait = 0, Landscape = 1 };
    enum ReportType { Report = 0, TextDocument = 1, Label = 2 };

    PagrexReportOptions();
    PagrexReportOptions(const PagrexReportOptions &other);
    PagrexReportOptions &operator=(const PagrexReportOptions &other);
    ~PagrexReportOptions();

    // The page size always matches the orientation (turned for landscape).
    void setOrientation(int orientation);
    void setPageSizeId(int id, int orientation);
    // "CUSTOM" or an unknown name keeps customSize as the paper size.
    void setPageSizeName(const QString &name, const QSizeF &customSize);
    void setPageHeight(double height);
    double pageWidth() const;
    double pageHeight() const;
    QSizeF printableSize() const;

    void setReportTypeName(const QString &name);
    QString reportTypeName() const;

    // Reads the children of the options element the reader stands on, up to
    // and including its end tag; never fails.
    void read(QXmlStreamReader &reader);
    // Writes the whole options element.
    bool write(QXmlStreamWriter &writer) const;

    int pageSizeId() const;
    int orientation() const;
    int reportType() const;
    void setReportType(int value);
    QString name() const;
    void setName(const QString &value);
    QSizeF pageSize() const;
    void setPageSize(const QSizeF &value);
    const PagrexPageMargins &margins() const;
    void setMargins(const PagrexPageMargins &value);
    int columns() const;
    void setColumns(int value);
    double columnSpace() const;
    void setColumnSpace(double value);
    QFont defaultFont() const;
    void setDefaultFont(const QFont &value);
    QString encoding() const;
    void setEncoding(const QString &value);
    QColor backColor() const;
    void setBackColor(const QColor &value);
    double zoneSpacing() const;
    void setZoneSpacing(double value);
    const PagrexReportLanguages &languages() const;
    void setLanguages(const PagrexReportLanguages &value);
    const PagrexRunSwitches &runSwitches() const;
    void setRunSwitches(const PagrexRunSwitches &value);
    const PagrexHtmlOptions &htmlOptions() const;
    void setHtmlOptions(const PagrexHtmlOptions &value);
    QString customData() const;
    void setCustomData(const QString &value);
    const PagrexTocSwitches &tocSwitches() const;
    void setTocSwitches(const PagrexTocSwitches &value);
    const PagrexLabelLayout &labelLayout() const;
    void setLabelLayout(const PagrexLabelLayout &value);
    bool endless() const;
    void setEndless(bool value);

    // The fields of the groups one by one, as the page dialog and the
    // template's readers and writers know them.
    int labelDirection() const;
    void setLabelDirection(int value);
    double topMargin() const;
    void setTopMargin(double value);
    double bottomMargin() const;
    void setBottomMargin(double value);
    double leftMargin() const;
    void setLeftMargin(double value);
    double rightMargin() const;
    void setRightMargin(double value);
    bool doublePass() const;
    void setDoublePass(bool value);
    bool zoneBreak() const;
    void setZoneBreak(bool value);
    bool subReportOnNewPage() const;
    void setSubReportOnNewPage(bool value);
    // "00" when empty; the current language stays one of them.
    void setLanguages(const QString &codes);
    // The first two letters of the languages.
    QString firstLanguage() const;
    QString currentLanguage() const;
    void setCurrentLanguage(const QString &value);
    int languageRole() const;
    void setLanguageRole(int value);
    QString htmlBodyStyle() const;
    void setHtmlBodyStyle(const QString &value);
    QString htmlHead() const;
    void setHtmlHead(const QString &value);
    bool dataTrimming() const;
    void setDataTrimming(bool value);
    bool updateOnlyCurrentDataSourceVariables() const;
    void setUpdateOnlyCurrentDataSourceVariables(bool value);
    bool varErrorAlert() const;
    void setVarErrorAlert(bool value);
    bool tocGen() const;
    void setTocGen(bool value);
    bool tocReset() const;
    void setTocReset(bool value);
    QString tocFile() const;
    void setTocFile(const QString &value);
    QList<int> tocSectionTypes() const;
    void setTocSectionTypes(const QList<int> &value);
    int labelRowCount() const;
    void setLabelRowCount(int value);
    int labelColumnCount() const;
    void setLabelColumnCount(int value);
    double labelHGap() const;
    void setLabelHGap(double value);
    double labelVGap() const;
    void setLabelVGap(double value);
    QSizeF labelSize() const;
    void setLabelSize(const QSizeF &value);

private:
    void readElement(const QString &name, QXmlStreamReader &reader);
    void readPageSizeElement(QXmlStreamReader &reader);
    void readFontStyle(const QString &text);
    void writePaper(QXmlStreamWriter &writer) const;
    void writeFont(QXmlStreamWriter &writer) const;
    void writeOptionalSwitches(QXmlStreamWriter &writer) const;
    void writeLabelLayout(QXmlStreamWriter &writer) const;

    QSharedDataPointer<PagrexReportOptionsData> d;
};
