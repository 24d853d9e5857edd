/*
 * Fills a text template with report data and writes the result to one file. setup() parses the
 * template into a hash from block name to text, begin() opens the file and writes the opening
 * block, renderSection() evaluates the block that matches each section, and end() writes the
 * closing block and reports write errors. The blocks stay in memory until the next setup(), while
 * file and stream live only from begin() to end(). If the file cannot be opened, the stream stays
 * null and later writes do nothing.
 */
#include "report/engine/pagrextextoutput.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsection.h"

#include <QFile>
#include <QTextCodec>
#include <QTextStream>

namespace {
// The report's encoding, for the template as for the file written.
QTextCodec *codecOf(const PagrexReportOptions &options)
{
    // An unknown encoding name gives a null codec, hence the fallback to UTF-8.
    QTextCodec *codec = QTextCodec::codecForName(options.encoding().toLatin1());
    return codec ? codec : QTextCodec::codecForName("UTF-8");
}

// Both markers are matched at the very start of a line, so an indented marker counts as ordinary
// text.
const QString kBeginMarker = QStringLiteral("<!-- BEGIN {");
const QString kEndMarker = QStringLiteral("<!-- END -->");
// "<!-- BEGIN {" before the name, "} -->" after it.
constexpr int kBeginPrefix = 12;
constexpr int kBeginSuffix = 5;
}

PagrexTextOutput::PagrexTextOutput(QObject *parent)
    : PagrexOutput(parent)
{
    setOutputType(TextOutput);
    setRendersSectionsItself(true);
}

PagrexTextOutput::~PagrexTextOutput() = default;

QString PagrexTextOutput::blockName(PagrexSection *section)
{
    switch (section->type()) {
    case PagrexSection::ReportHeader:
        return QStringLiteral("RH");
    case PagrexSection::ReportFooter:
        return QStringLiteral("RF");
    case PagrexSection::PageHeader:
        return QStringLiteral("PH");
    case PagrexSection::PageFooter:
        return QStringLiteral("PF");
    case PagrexSection::Detail:
        return QStringLiteral("D.") + section->id();
    case PagrexSection::GroupHeader:
    case PagrexSection::GroupFooter: {
        const PagrexGroup *group = section->group();
        // The detail's id is part of the name, so a group without a detail has no block;
        // renderSection then writes nothing for it.
        if (!group || !group->detail())
            return QString();
        const QString kind = section->type() == PagrexSection::GroupHeader ? QStringLiteral("GH.")
                                                                            : QStringLiteral("GF.");
        return kind + group->detail()->id() + QLatin1Char('.') + group->id();
    }
    default:
        return QString();
    }
}

bool PagrexTextOutput::setup()
{
    // Parser state is reset as well, since an earlier setup() may have stopped inside an open
    // block.
    m_blocks.clear();
    m_blockOpen = false;
    m_blockName.clear();
    m_blockText.clear();
    if (m_templateFileName.isEmpty())
        return false;
    QFile file(m_templateFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() == 0)
        return false;
    QTextStream in(&file);
    // Set before the first readLine, or the first lines would be decoded with the default codec.
    in.setCodec(codecOf(reportOptions()));
    while (!in.atEnd()) {
        if (!readTemplateLine(in.readLine()))
            return false;
    }
    // A block still open at the end is dropped.
    return true;
}

// Returns false for a block opened inside another and for an end marker without a block. Text
// outside blocks is ignored, and a repeated name replaces the earlier block.
bool PagrexTextOutput::readTemplateLine(const QString &line)
{
    if (line.startsWith(kBeginMarker)) {
        if (m_blockOpen)
            return false;
        // Trimming makes the suffix the last five characters. A marker line for D.Detail1 has 26
        // characters: 21 remain after the chop, and skipping 12 leaves the 9 of the name.
        QString name = line.trimmed();
        name.chop(kBeginSuffix);
        m_blockName = name.mid(kBeginPrefix);
        m_blockText.clear();
        m_blockOpen = true;
        return true;
    }
    if (line.startsWith(kEndMarker)) {
        if (!m_blockOpen)
            return false;
        m_blocks.insert(m_blockName, m_blockText);
        m_blockName.clear();
        m_blockText.clear();
        m_blockOpen = false;
        return true;
    }
    if (m_blockOpen)
        m_blockText += line + QLatin1Char('\n');
    return true;
}

void PagrexTextOutput::cleanup()
{
}

void PagrexTextOutput::begin()
{
    // The stream points at the file, so it has to go before the old file is replaced.
    m_stream.reset();
    m_file = std::make_unique<QFile>(files().fileName());
    // Opened without the Text flag because write() produces "\r\n" itself; on Windows the flag
    // would add a second carriage return.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        files().recordUnwritable(files().fileName());
        m_file.reset();
        return;
    }
    m_stream = std::make_unique<QTextStream>(m_file.get());
    m_stream->setCodec(codecOf(reportOptions()));
    // A missing block gives an empty string, which write() skips. This block and the closing one
    // go out as read, without the evaluator.
    write(m_blocks.value(QStringLiteral("DH")));
}

void PagrexTextOutput::newPage()
{
}

void PagrexTextOutput::end()
{
    write(m_blocks.value(QStringLiteral("DF")));
    if (m_stream) {
        // The flush pushes buffered text to the file, so that a failed write shows in the status
        // tested next.
        m_stream->flush();
        if (m_stream->status() != QTextStream::Ok)
            files().recordUnwritable(files().fileName());
    }
    m_stream.reset();
    m_file.reset();
}

// A section whose block is missing or empty counts as success. False means that the evaluation
// failed, and then nothing is written.
bool PagrexTextOutput::renderSection(PagrexSection *section, PagrexEvaluator *evaluator)
{
    const QString name = blockName(section);
    QString text = name.isEmpty() ? QString() : m_blocks.value(name);
    if (text.isEmpty())
        return true;
    // Field items are brought up to date before the evaluation, and only when the block refers to
    // a field.
    if (text.contains(QLatin1String("$F{"))) {
        for (PagrexItem *item : section->reportItems()) {
            if (item->itemData()->itemType == PagrexFieldItemType)
                item->updateDynamicProperties(this, evaluator);
        }
    }
    evaluator->setCurrentSection(section);
    // Works on a copy of the block, so the stored template is ready for the next row.
    const bool ok = evaluator->evaluate(text);
    if (ok)
        write(text);
    return ok;
}

// Windows text mode: every line feed goes out as "\r\n".
void PagrexTextOutput::write(const QString &text)
{
    if (!m_stream || text.isEmpty())
        return;
    QString lines = text;
    // Existing pairs are reduced first; otherwise "a\r\n" would turn into "a\r\r\n".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    *m_stream << lines;
}
