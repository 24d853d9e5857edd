// The main window's report runs: a stored template found by name, run with
// the fixed parameters to the preview window, a printer or a PDF file, and
// the audit the report views read chosen around each run.

#include "app/zlcmainwindow.h"

#include "app/zlcmainwindow_p.h"

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexprinteroutput.h"
#include "report/program/zlbreporttemplate.h"
#include "platform/zlcsettings.h"

#include <QMessageBox>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

using namespace ZlcMainWindowNames;

namespace {

constexpr char kPrinterNameKey[] = "Printer/Name";
constexpr char kCompanyNameKey[] = "parameters/CompanyName";
constexpr char kCompanyLogoKey[] = "parameters/CompanyLogo";
constexpr int kReportFormatType = 1;
constexpr int kHighResolutionMode = 2;
constexpr int kPrinterDefaultDpi = -1;

// The report parameter that carries the view's sParams; empty for a usage
// that passes none.
QString usageParameterName(kUsageType pUsageType)
{
    switch (pUsageType) {
    case kUsageType::Lots:
    case kUsageType::ErasableDevices:
        return QStringLiteral("LotID");
    case kUsageType::Units:
        return QStringLiteral("UnitID");
    case kUsageType::SelectedUnits:
    case kUsageType::NewUnits:
        return QStringLiteral("UnitIDList");
    case kUsageType::Packages:
        return QStringLiteral("PackageID");
    default:
        return QString();
    }
}

// The parameters every run gets, in the order the templates were designed
// against, and the program context of the program's own sources.
void addRunParameters(Pagrex &report, kUsageType pUsageType, const QString &sParams, quint32 nTransform)
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    const QString sServerId = pGlobal->mainServerId();
    report.setProgramContext(sServerId, pGlobal->cipherKey(), pGlobal->connectionName());
    const QString sUsageParameter = usageParameterName(pUsageType);
    if (!sUsageParameter.isEmpty())
        report.addParameter(sUsageParameter, sParams);
    report.addParameter(QStringLiteral("TransformID"), uint(nTransform));
    report.addParameter(QStringLiteral("CompanyName"),
                        ZlcSettings::value(QLatin1String(kCompanyNameKey), QString()).toString());
    report.addParameter(QStringLiteral("CompanyLogo"),
                        ZlcSettings::value(QLatin1String(kCompanyLogoKey), QString()).toString());
    report.addParameter(QStringLiteral("ServerID"), sServerId);
    report.addParameter(QStringLiteral("UserName"), pGlobal->userName());
}

} // namespace

void ZlcMainWindow::OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                            bool bOnly1stAudit, bool)
{
    if (sPrinterName.isEmpty())
        sPrinterName = ZlcSettings::value(QLatin1String(kPrinterNameKey), QString()).toString();
    if (sPrinterName.isEmpty()) {
        QMessageBox::critical(this, QLatin1String(kBoxTitle), QStringLiteral("No default printer specified"));
        return;
    }
    runReportTemplate({sFormatName, pUsageType, sParams, ReportDestination::Printer, sPrinterName, bOnly1stAudit});
}

void ZlcMainWindow::OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams,
                               QString sDestinationFile, bool bOnly1stAudit, bool)
{
    if (sDestinationFile.isEmpty()) {
        QMessageBox::critical(this, QLatin1String(kBoxTitle), QStringLiteral("No destination file name specified"));
        return;
    }
    runReportTemplate({sFormatName, pUsageType, sParams, ReportDestination::Pdf, sDestinationFile, bOnly1stAudit});
}

void ZlcMainWindow::OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                              bool)
{
    runReportTemplate({sFormatName, pUsageType, sParams, ReportDestination::Preview, QString(), bOnly1stAudit});
}

void ZlcMainWindow::OnReportEnds()
{
    selectReportAudit(true);
}

void ZlcMainWindow::runReportTemplate(const ReportRequest &request)
{
    quint32 nTransform = 0;
    const QString sXml = loadReportTemplate(request.sFormatName, nTransform);
    if (sXml.isEmpty()) {
        QMessageBox::critical(this, QLatin1String(kBoxTitle), QStringLiteral("The report datasource is missing"));
        return;
    }
    selectReportAudit(request.bOnly1stAudit);

    Pagrex report;
    report.setReportXml(sXml);
    addRunParameters(report, request.pUsageType, request.sParams, nTransform);
    connect(&report, &Pagrex::reportEnds, this, &ZlcMainWindow::OnReportEnds);

    // The printer and preview outputs stay with this run (the preview one
    // until a window takes it); the PDF output goes with the report object.
    std::unique_ptr<PagrexOutput> pOwnOutput;
    switch (request.destination) {
    case ReportDestination::Preview:
        pOwnOutput.reset(new PagrexPreviewOutput(nullptr));
        pOwnOutput->setAutoDelete(false);
        report.setOutput(pOwnOutput.get(), true);
        break;
    case ReportDestination::Printer: {
        auto *pPrinterOutput = new PagrexPrinterOutput(nullptr);
        pOwnOutput.reset(pPrinterOutput);
        pPrinterOutput->setAutoDelete(false);
        pPrinterOutput->setShowPrintDialog(false);
        pPrinterOutput->printer()->setPrinterName(request.sTarget);
        report.setOutput(pPrinterOutput, true);
        break;
    }
    case ReportDestination::Pdf: {
        auto *pPdfOutput = new PagrexPdfOutput(kHighResolutionMode, kPrinterDefaultDpi, QPrinter::PdfFormat, nullptr);
        // The report object deletes only outputs marked so.
        pPdfOutput->setAutoDelete(true);
        pPdfOutput->setFileName(request.sTarget);
        report.setOutput(pPdfOutput, true);
        break;
    }
    }

    report.runReport();
    if (report.hasError()) {
        // An error without words has nothing to tell the user.
        if (!report.lastErrorMessage().isEmpty())
            showReportError(request.destination, report.lastErrorMessage());
        return;
    }
    if (request.destination == ReportDestination::Preview)
        showReportPreview(report, static_cast<PagrexPreviewOutput *>(pOwnOutput.release()), request.bOnly1stAudit);
}

void ZlcMainWindow::showReportError(ReportDestination destination, const QString &sMessage)
{
    const QString sText = destination == ReportDestination::Preview
        ? sMessage
        : QStringLiteral("Error on report generation: %1").arg(sMessage);
    QMessageBox::critical(this, QLatin1String(kBoxTitle), sText);
}

void ZlcMainWindow::showReportPreview(Pagrex &report, PagrexPreviewOutput *pOutput, bool bOnly1stAudit)
{
    // The window's print and export run the report again after the first
    // run's end has set the first audit back; each re-run has to read the
    // audit this preview was asked for.
    connect(&report, &Pagrex::reportStarts, this, [this, bOnly1stAudit]() { selectReportAudit(bOnly1stAudit); });
    auto *pWindow = new PagrexPreviewWindow(nullptr, QString(), QString());
    pWindow->setReport(&report);
    pWindow->setOutput(pOutput);
    pWindow->setWindowModality(Qt::ApplicationModal);
    pWindow->setAttribute(Qt::WA_DeleteOnClose);
    pWindow->exec();
}

QString ZlcMainWindow::loadReportTemplate(const QString &sFormatName, quint32 &nTransform) const
{
    nTransform = 0;
    QSqlQuery query(QSqlDatabase::database(m_pGlobal->connectionName(), false));
    query.prepare(QStringLiteral("SELECT Params, Data FROM Clients_Formats WHERE Type = :Type AND Name = :Name"));
    query.bindValue(QStringLiteral(":Type"), kReportFormatType);
    query.bindValue(QStringLiteral(":Name"), sFormatName);
    QString sXml;
    if (!query.exec())
        return sXml;
    // Two templates may share a name; the last row read is the one run.
    while (query.next()) {
        sXml = readReportTemplate(QByteArray::fromHex(query.value(1).toString().toLatin1()),
                                  QByteArray::fromHex(query.value(0).toString().toLatin1()), nTransform);
    }
    return sXml;
}

QString ZlcMainWindow::readReportTemplate(const QByteArray &baData, const QByteArray &baParams, quint32 &nTransform)
{
    nTransform = decodeReportParams(baParams).descriptionTransform;
    return decodeReportDefinition(baData);
}

void ZlcMainWindow::selectReportAudit(bool bFirstAudit)
{
    if (!m_pGlobal->doubleAuditing())
        return;
    QSqlQuery query(QSqlDatabase::database(m_pGlobal->connectionName(), false));
    if (!query.exec(QStringLiteral("SELECT @pRefurb:= %1").arg(bFirstAudit ? 0 : 1)))
        QMessageBox::information(this, QLatin1String(kBoxTitle), sqlErrorText(query.lastError()));
}
