#pragma once

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrextextiteminterface.h"

#include <QCoreApplication>

class PagrexTextData;
class QTextDocument;

// A block of rich text laid out by a QTextDocument: HTML, or plain text
// made into one paragraph. The text comes from the definition, a file, a
// file named by a column, a column, a parameter or a URL. Unlike a label it
// can be split across pages line by line: the director asks how much fits
// (nextPieceHeight) and paints it piece by piece; pages left out of the
// page range advance the piece cursor all the same.
class PagrexTextItem : public PagrexItem, public PagrexTextItemInterface
{
    Q_DECLARE_TR_FUNCTIONS(PagrexTextItem)

public:
    static const QString kTag; // "text"

    explicit PagrexTextItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);
    ~PagrexTextItem() override;

    PagrexTextData *textData() const;
    QTextDocument *document() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void setSceneSize(const QSizeF &size) override;
    void adjustSize(PagrexOutput *output) override;
    void adjustSizeInDesigner() override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void setDefaultForEditor() override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;
    void paintContinuation(PagrexOutput *output, const QPointF &origin) override;
    bool isEmpty() const override;
    // Height in millimetres of the lines from the cursor on that fit into
    // available, plus one document margin; -1 (and no continuation) when
    // not even one line fits.
    double nextPieceHeight(double available, PagrexOutput *output) override;
    bool hasContinuation() const override;
    QList<int> availableResources() const override;
    bool markupContent(PagrexMarkupContent &content) const override;

    // On the preview (and in the designer, for output null) sizes written
    // with two decimals are scaled to the resolution. Always from the text
    // as it was given, so repeated paints give the same sizes.
    virtual void scaleHtmlFontSizes(PagrexOutput *output);

    void setDocumentContent(const QString &text) override;
    QString sourceText() const override;
    void setSourceText(const QString &text) override;
    bool readSourceFile(const QString &fileName, QString &text) const override;
    bool isPlainText() const override;
    bool keepsPosAndSize() const override;
    // What the markup outputs write: the value of a template, else sourceText.
    QString markupText() const;
    // Paints (or with skip only walks) the measured piece at topLeft, in
    // output pixels, and moves the cursor past it.
    void paintLines(PagrexOutput *output, const QPointF &topLeft, bool skip);

    // The first line of the next piece (block, line in the block); -1, -1 without continuation.
    int startBlock() const { return m_startBlock; }
    int startLine() const { return m_startLine; }

private:
    void layOut(PagrexOutput *output);
    void readContent(const QString &content);
    void moveCursorPast(int block, int line, bool endedBlock);

    int m_startBlock = -1;
    int m_startLine = -1;
    int m_endBlock = -1;
    int m_endLine = -1;
    // The HTML as given, before any font scaling, and what the document shows.
    QString m_contentHtml;
    QString m_shownHtml;
};
