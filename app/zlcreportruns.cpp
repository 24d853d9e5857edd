#include "app/zlcreportruns.h"

#include "app/zlcboxtitle.h"
#include "app/zlcpluginpart.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "export/zlcexportauditselection.h"
#include "export/zlcexportdlg.h"
#include "export/zlcexportformatquery.h"
#include "export/zlcexportpictures.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlxerrorcodes.h"
#include "platform/zlcplatform.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexprinteroutput.h"
#include "report/program/zlbreporttemplate.h"
#include "platform/zlcsettings.h"

#include <QDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

#include <memory>

using ZlcBoxTitle::kBoxTitle;

namespace {

constexpr char kPrinterNameKey[] = "Printer/Name";
constexpr char kCompanyNameKey[] = "parameters/CompanyName";
constexpr char kCompanyLogoKey[] = "parameters/CompanyLogo";
constexpr int kHighResolutionMode = 2;
constexpr int kPrinterDefaultDpi = -1;
// The plug-ins that "Run export" offers among its formats.
constexpr int kGeneralExportPluginKind = 5;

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

bool writeExportFile(ZlcExportRun &run, const ZlcExportFormatQuery &format, const QString &sFormatName,
                     kUsageType usage, const QString &sParams, bool bZip, kExpFileType fileType)
{
    ZlcExportWriters writers(run);
    switch (fileType) {
    case kExpFileType::ExcelWorkbook:
        return writers.exportXlsx(format.reader(), sFormatName, format.query(), usage, sParams, format.owner(), bZip);
    case kExpFileType::ExcelXml:
        return writers.exportExcelXml(format.reader(), sFormatName, format.query(), usage, sParams, format.owner(),
                                      bZip);
    case kExpFileType::Csv:
        return writers.exportCsv(format.reader(), sFormatName, format.query(), usage, sParams, format.owner());
    }
    return false;
}

} // namespace

ZlcReportRuns::ZlcReportRuns(ZlcGlobal *pGlobal, ZlcPluginPart *pPlugins, QWidget *pWindow)
    : QObject(pWindow), m_pGlobal(pGlobal), m_pPlugins(pPlugins), m_pWindow(pWindow)
{
}

void ZlcReportRuns::OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                            bool bOnly1stAudit, bool)
{
    if (sPrinterName.isEmpty())
        sPrinterName = ZlcSettings::value(QLatin1String(kPrinterNameKey), QString()).toString();
    if (sPrinterName.isEmpty()) {
        QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), QStringLiteral("No default printer specified"));
        return;
    }
    runReportTemplate({sFormatName, pUsageType, sParams, ReportDestination::Printer, sPrinterName, bOnly1stAudit});
}

void ZlcReportRuns::OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams,
                               QString sDestinationFile, bool bOnly1stAudit, bool)
{
    if (sDestinationFile.isEmpty()) {
        QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), QStringLiteral("No destination file name specified"));
        return;
    }
    runReportTemplate({sFormatName, pUsageType, sParams, ReportDestination::Pdf, sDestinationFile, bOnly1stAudit});
}

void ZlcReportRuns::OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                              bool)
{
    runReportTemplate({sFormatName, pUsageType, sParams, ReportDestination::Preview, QString(), bOnly1stAudit});
}

void ZlcReportRuns::OnReportEnds()
{
    selectReportAudit(true);
}

void ZlcReportRuns::runReportTemplate(const ReportRequest &request)
{
    quint32 nTransform = 0;
    const QString sXml = loadReportTemplate(request.sFormatName, nTransform);
    if (sXml.isEmpty()) {
        QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), QStringLiteral("The report datasource is missing"));
        return;
    }
    selectReportAudit(request.bOnly1stAudit);

    Pagrex report;
    report.setReportXml(sXml);
    addRunParameters(report, request.pUsageType, request.sParams, nTransform);
    connect(&report, &Pagrex::reportEnds, this, &ZlcReportRuns::OnReportEnds);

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

void ZlcReportRuns::showReportError(ReportDestination destination, const QString &sMessage)
{
    const QString sText = destination == ReportDestination::Preview
        ? sMessage
        : QStringLiteral("Error on report generation: %1").arg(sMessage);
    QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), sText);
}

void ZlcReportRuns::showReportPreview(Pagrex &report, PagrexPreviewOutput *pOutput, bool bOnly1stAudit)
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

QString ZlcReportRuns::loadReportTemplate(const QString &sFormatName, quint32 &nTransform) const
{
    nTransform = 0;
    StoredReportTemplate stored;
    if (!findRunTemplate(m_pGlobal->connectionName(), sFormatName, &stored))
        return QString();
    return readReportTemplate(stored.data, stored.params, nTransform);
}

QString ZlcReportRuns::readReportTemplate(const QByteArray &baData, const QByteArray &baParams, quint32 &nTransform)
{
    nTransform = decodeReportParams(baParams).descriptionTransform;
    return decodeReportDefinition(baData);
}

void ZlcReportRuns::selectReportAudit(bool bFirstAudit)
{
    if (!m_pGlobal->doubleAuditing())
        return;
    QSqlQuery query(QSqlDatabase::database(m_pGlobal->connectionName(), false));
    if (!query.exec(QStringLiteral("SELECT @pRefurb:= %1").arg(bFirstAudit ? 0 : 1)))
        QMessageBox::information(m_pWindow, QLatin1String(kBoxTitle), sqlErrorText(query.lastError()));
}

void ZlcReportRuns::OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                             bool bOpenFile, kExpFileType expFileType, bool /*bOnly1stAudit*/, bool bOnly2ndAudit)
{
    ZlcExportRun run(m_pWindow);
    run.reset(bOpenFile, bOnly2ndAudit);
    if (m_pPlugins->runExportPlugin(sFormatName, pUsageType, sParams, bOpenFile))
        return;

    ZlcExportFormatQuery format;
    const ZlcExportFormatQuery::Status status =
        format.prepare(sFormatName, pUsageType, sParams, m_pGlobal->doubleAuditing(), bOnly2ndAudit);
    if (status != ZlcExportFormatQuery::Status::Ready) {
        QWidget *pParent = status == ZlcExportFormatQuery::Status::NoQuery ? nullptr : m_pWindow;
        QMessageBox::information(pParent, QLatin1String(kBoxTitle), ZlcExportFormatQuery::message(status, sParams));
        return;
    }
    ZlxErrorCodes *pErrorCodes = run.errorCodesRegistry();
    if (!format.owner().isEmpty())
        pErrorCodes->load(format.owner());

    bool bWritten = false;
    {
        // Selected right before the writer runs the query, and set back as
        // soon as it is done, whether it wrote, failed or was cancelled.
        ZlcExportAuditSelection audit;
        QString sError;
        if (format.selectsAudit() && !audit.select(bOnly2ndAudit, sError))
            QMessageBox::information(m_pWindow, QLatin1String(kBoxTitle), sError);
        bWritten = writeExportFile(run, format, sFormatName, pUsageType, sParams, bZip, expFileType);
    }
    const bool bPacked = bZip && !run.exportFolder.isEmpty();
    if (!bWritten) {
        if (bPacked)
            run.removeExportFolder();
        run.releaseErrorCodes();
        return;
    }
    // A ZIP that could not be written has been said; no success follows it.
    if (bPacked && !ZlcExportPictures(run).packExportFolder()) {
        run.releaseErrorCodes();
        return;
    }
    if (run.openAfterExport)
        ZlcPlatform::openFile(bPacked ? run.zipFile : run.exportFile);
    else
        QMessageBox::information(m_pWindow, QLatin1String(kBoxTitle), tr("Export completed successfully"));
    run.releaseErrorCodes();
}

void ZlcReportRuns::OnRunExport()
{
    auto *dialog = new ZlcExportDlg(m_pWindow, kUsageType::OptionsMenu, false);
    dialog->setModal(true);
    dialog->setPluginFormats(m_pPlugins->pluginDescriptions(kGeneralExportPluginKind));
    if (dialog->exec() == QDialog::Accepted)
        OnExport(dialog->formatName(), kUsageType::OptionsMenu, QString(), dialog->isZip(),
                 dialog->isOpenFile(), dialog->expFileType(), dialog->isOnly1stAudit(), dialog->isOnly2ndAudit());
    dialog->deleteLater();
}
