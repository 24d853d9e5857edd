#pragma once

#include "report/engine/pagrexoutput.h"

#include <QHash>
#include <QString>

#include <memory>

class QFile;
class QTextStream;

// Writes a report as text from a template of named blocks, one per kind of
// section, each holding the evaluator's tokens:
//
//   <!-- BEGIN {D.Detail1} -->
//   $D{units.Serial};$F{price}
//   <!-- END -->
//
// Blocks: "DH" and "DF" open and close the file; "RH", "RF", "PH", "PF" the
// report and page headers and footers; "D.<detail>" a detail row;
// "GH.<detail>.<group>" and "GF.<detail>.<group>" a group's header and
// footer. The director hands every section over instead of painting it.
// Lines end in "\r\n", as text files written at existing sites do.
class PagrexTextOutput : public PagrexOutput
{
    Q_OBJECT

public:
    explicit PagrexTextOutput(QObject *parent = nullptr);
    ~PagrexTextOutput() override;

    void setTemplateFileName(const QString &fileName) { m_templateFileName = fileName; }
    QString templateFileName() const { return m_templateFileName; }
    // Block name to text, as the last setup() read them.
    const QHash<QString, QString> &blocks() const { return m_blocks; }
    // The block a section fills; empty for custom sections.
    static QString blockName(PagrexSection *section);

    // Reads the template; false when it is missing, empty or malformed.
    bool setup() override;
    void cleanup() override;
    void begin() override;
    void newPage() override;
    void end() override;
    bool renderSection(PagrexSection *section, PagrexEvaluator *evaluator) override;

private:
    bool readTemplateLine(const QString &line);
    void write(const QString &text);

    QString m_templateFileName;
    QHash<QString, QString> m_blocks;
    bool m_blockOpen = false;
    QString m_blockName;
    QString m_blockText;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTextStream> m_stream;
};
