/*
 * Takes a report from its definition to a started output. Either loadTemplate() or setDefinition()
 * fills the definition and name first; selectAudit() then sets the audit on the connection,
 * prepare() loads the report object, and one of the run calls starts it. Preview is split in two,
 * so the caller holds the pages between runToPreview() and showPreview().
 */
#include "report/program/zlbreportrunner.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexsource.h"
#include "report/program/zlbreporttemplate.h"

#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kHighResolutionMode = 2;
constexpr int kPrinterDefaultDpi = -1;

} // namespace

ZlbReportRunner::ZlbReportRunner(const ZlbRunContext &context)
    : m_context(context)
{
}

bool ZlbReportRunner::loadTemplate(const QString &name)
{
    StoredReportTemplate stored;
    if (!findRunTemplate(m_context.connectionName, name, &stored))
        return false;
    m_definition = decodeReportDefinition(stored.data);
    // Drops a name left by an earlier setDefinition(), so a stored template does not run under it.
    m_name.clear();
    m_transform = decodeReportParams(stored.params).descriptionTransform;
    return true;
}

bool ZlbReportRunner::selectAudit(quint32 audit, quint32 unitId, QSqlError *error) const
{
    if (!m_context.doubleAuditing)
        return true;
    // A user variable belongs to one database session, so it is set on the connection that
    // prepare() names to the report.
    QSqlQuery query(QSqlDatabase::database(m_context.connectionName, false));
    if (audit == 1 || audit == 2) {
        query.prepare(QStringLiteral("SELECT @pRefurb:= :refurb"));
        // Audit 1 stores 0 and audit 2 stores 1.
        query.bindValue(QStringLiteral(":refurb"), audit - 1);
    } else {
        // A unit whose RAudited holds this date gives 0, any other date gives 1; an unknown unit
        // gives NULL.
        query.prepare(QStringLiteral("SELECT @pRefurb:= (select if(RAudited = '2001-01-01 00:00:00', 0, 1) "
                                     "from Units where UnitID = :unitId)"));
        query.bindValue(QStringLiteral(":unitId"), unitId);
    }
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

void ZlbReportRunner::prepare(Pagrex &report, const Parameters &parameters) const
{
    report.reset(true);
    report.setProgramContext(m_context.serverId, m_context.codecKey, m_context.connectionName);
    PagrexSource source;
    source.setSourceType(PagrexSource::XmlTextSource);
    source.setXmlText(m_definition);
    source.setFileName(m_name);
    report.setReportSource(&source);
    for (const auto &parameter : parameters)
        report.addParameter(parameter.first, parameter.second);
}

std::unique_ptr<PagrexPreviewOutput> ZlbReportRunner::runToPreview(Pagrex &report) const
{
    std::unique_ptr<PagrexPreviewOutput> output(new PagrexPreviewOutput(nullptr));
    // The returned pointer owns the output, so the report must not delete it as well.
    output->setAutoDelete(false);
    report.setOutput(output.get(), true);
    report.runReport();
    return output;
}

void ZlbReportRunner::runToPrinter(Pagrex &report, const QString &printerName) const
{
    report.runReportToPrinter(1, false, nullptr, printerName);
}

void ZlbReportRunner::runToPdf(Pagrex &report, const QString &fileName) const
{
    // Unlike the preview output, this one passes to the report, so the pointer is not used after
    // the run.
    auto *output = new PagrexPdfOutput(kHighResolutionMode, kPrinterDefaultDpi, QPrinter::PdfFormat, nullptr);
    // The report object deletes only outputs marked so.
    output->setAutoDelete(true);
    output->setFileName(fileName);
    report.setOutput(output, true);
    report.runReport();
}

void ZlbReportRunner::showPreview(Pagrex &report, std::unique_ptr<PagrexPreviewOutput> output)
{
    // Created on the heap because WA_DeleteOnClose deletes the window when it closes.
    auto *window = new PagrexPreviewWindow(nullptr, QString(), QString());
    window->setReport(&report);
    window->setOutput(output.release());
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
}
