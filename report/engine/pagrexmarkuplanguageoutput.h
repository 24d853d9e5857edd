#pragma once

#include "report/engine/pagrexoutput.h"

#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QTextStream>

#include <map>

struct PagrexMarkupContent;

// The declarations one writer adds to a style rule. Only the first item
// that uses a selector styles it: for every later one the stream stays
// detached and takes nothing.
class PagrexStyleStream
{
public:
    bool isAttached() const { return m_target != nullptr; }
    PagrexStyleStream &operator<<(const QString &text)
    {
        if (m_target)
            *m_target += text;
        return *this;
    }

private:
    friend class PagrexMarkupLanguageOutput;
    QString *m_target = nullptr;
};

// The base of the outputs that turn a report into one markup document
// instead of pages: sections flow on without page breaks; the items of each
// rendered section are ordered top to bottom, then left to right, grouped
// into rows by their vertical position and handed to the writers; style
// rules are collected on the way and written at the end, inline or into a
// style-sheet file.
class PagrexMarkupLanguageOutput : public PagrexOutput
{
    Q_OBJECT

public:
    // Rows and columns of an item in hundredths of a millimetre.
    using PositionKey = QPair<qint32, qint32>;

    explicit PagrexMarkupLanguageOutput(QObject *parent = nullptr);
    ~PagrexMarkupLanguageOutput() override;

    // 0: one table per run of renderings of a section; any other value: one per row.
    void setTableStrategy(int strategy) { m_tableStrategy = strategy != 0 ? 1 : 0; }
    int tableStrategy() const { return m_tableStrategy; }
    // Empty: the rules stand in the document; "@": a file beside the output
    // named after it; otherwise that file, relative to the output's folder.
    void setStyleSheetFile(const QString &file) { m_styleSheetFile = file; }
    QString styleSheetFile() const { return m_styleSheetFile; }
    // 0 embeds pictures in the document, 1 writes them to files beside it.
    void setImagesToFiles(int on) { m_imagesToFiles = on; }
    int imagesToFiles() const { return m_imagesToFiles; }
    // Inserts or replaces a rule.
    void setCssRule(const QString &selector, const QString &declarations);
    // Attaches the stream to a new, empty rule; an existing rule leaves it detached.
    void attachStyleStream(PagrexStyleStream &stream, const QString &selector);
    QString cssRule(const QString &selector) const;

    static PositionKey positionKey(const PagrexItem *item);
    // Spaces become underscores.
    virtual QString cssName(const QString &text) const;
    // "<section>_item_<item>", with "_row<n>" for items styled row by row.
    virtual QString itemId(PagrexItem *item, const PagrexMarkupContent &content) const;
    virtual QString cssLink(const QString &href) const;

    bool setup() override;
    void cleanup() override;
    void begin() override;
    void newPage() override;
    void end() override;
    void renderItem(PagrexItem *item, const QRectF &rect) override;
    void sectionBegin(PagrexSection *section, PagrexEvaluator *evaluator) override;
    void sectionEnd(PagrexSection *section, PagrexEvaluator *evaluator) override;

protected:
    virtual void writeLabel(PagrexItem *item, const PagrexMarkupContent &content, PagrexStyleStream &style);
    virtual void writeImage(PagrexItem *item, const PagrexMarkupContent &content);
    virtual void writeText(PagrexItem *item, const PagrexMarkupContent &content);
    virtual void writeBarcode(PagrexItem *item, const PagrexMarkupContent &content);
    virtual void writeTable(PagrexItem *item, const PagrexMarkupContent &content);
    virtual void writeDocumentBegin() = 0;
    virtual void writeDocumentEnd() = 0;
    virtual void writeSectionBlockBegin(PagrexSection *section) = 0;
    virtual void writeSectionBlockEnd(PagrexSection *section) = 0;
    virtual void writeRowBegin(PagrexSection *section) = 0;
    virtual void writeRowEnd(PagrexSection *section) = 0;
    virtual void writeItemBegin(PagrexItem *item, const PagrexMarkupContent &content, PagrexStyleStream &style) = 0;
    virtual void writeItemEnd(PagrexItem *item) = 0;
    virtual void writeSpacer(PagrexSection *section, int row, int widthPixels) = 0;

    QTextStream &document() { return m_documentStream; }
    QTextStream &css() { return m_cssStream; }
    // How many times in a row the current section was rendered before.
    int repeatCount() const { return m_repeatCount; }
    // The next picture number of a run, from 1.
    int nextImageNumber() { return ++m_imageCounter; }
    static const QString kLineEnd;
    static const QString kCssPlaceholder;

private:
    void writeItem(PagrexItem *item);
    void writeFiles();
    QString styleSheetPath() const;

    QString m_lastSectionName = QStringLiteral("#####");
    PagrexSection *m_openSection = nullptr;
    bool m_blockClosed = true;
    int m_repeatCount = 0;
    int m_imageCounter = 0;
    int m_tableStrategy = 0;
    int m_imagesToFiles = 0;
    QString m_styleSheetFile;
    QMultiMap<PositionKey, PagrexItem *> m_items;
    // Sorted by selector: the order of rules does not matter to a browser,
    // and a stable one keeps documents comparable.
    std::map<QString, QString> m_cssRules;
    QString m_documentText;
    QString m_cssText;
    QTextStream m_documentStream;
    QTextStream m_cssStream;
};
