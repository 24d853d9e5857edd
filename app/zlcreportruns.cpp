/*
 * Runs stored report templates to a preview, a printer or a PDF file, and writes data exports. The
 * three report slots check their target where they need one, pack a ReportRequest and meet in
 * runReportTemplate(), which loads the template, selects the audit, builds the parameters and then
 * runs the engine. The selected audit outlives a single run, so a report's end signal sets it back
 * to the first one, and the preview selects it again before a re-run. Exports take a separate path
 * through OnExport(): a plug-in is tried first, then the stored format is prepared, written,
 * optionally packed and opened.
 */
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
#include "lots/sessionruncontext.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/program/zlbreportrunner.h"
#include "report/program/zlbreporttemplate.h"
#include "platform/zlcsettings.h"

#include <QDialog>
#include <QMessageBox>
#include <QSqlError>
#include <QWidget>

#include <memory>

using ZlcBoxTitle::kBoxTitle;

namespace {

constexpr char kPrinterNameKey[] = "Printer/Name";
constexpr char kCompanyNameKey[] = "parameters/CompanyName";
constexpr char kCompanyLogoKey[] = "parameters/CompanyLogo";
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
    // Usages such as OptionsMenu end here. addRunParameters() takes the empty name as a sign to
    // leave sParams out altogether, rather than pass a parameter without a name.
    default:
        return QString();
    }
}

// The writers work on run, and OnExport() reads the export's file and folder names from it
// afterwards. False means that no file was written. exportCsv() is the one writer not told about
// bZip.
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

// A printer named by the caller wins over the one in the settings; with neither, nothing runs. The
// unnamed last flag is ignored because bOnly1stAudit alone decides: true reads audit 1, false
// reads audit 2.
void ZlcReportRuns::OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                            bool bOnly1stAudit, bool)
{
    if (sPrinterName.isEmpty())
        sPrinterName = ZlcSettings::value(QLatin1String(kPrinterNameKey), QString()).toString();
    if (sPrinterName.isEmpty()) {
        QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), QStringLiteral("No default printer specified"));
        return;
    }
    // The fields are filled by position. Format name, parameters and target are all strings, so
    // two swapped ones would still compile.
    runReportTemplate({sFormatName, pUsageType, sParams, ReportDestination::Printer, sPrinterName, bOnly1stAudit});
}

// Unlike OnPrint() this has no default in the settings to fall back on, so the caller must name
// the file.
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

// Connected to each report that runReportTemplate() runs. Setting audit 1 back here keeps a run
// for the second audit from changing what is read afterwards.
void ZlcReportRuns::OnReportEnds()
{
    selectReportAudit(true);
}

void ZlcReportRuns::runReportTemplate(const ReportRequest &request)
{
    quint32 nTransform = 0;
    ZlbReportRunner runner(sessionRunContext(m_pGlobal));
    // Fills nTransform as well as the definition, so it has to come before addRunParameters(),
    // which passes the transform on.
    runner.setDefinition(loadReportTemplate(request.sFormatName, nTransform));
    if (runner.definition().isEmpty()) {
        QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), QStringLiteral("The report datasource is missing"));
        return;
    }
    selectReportAudit(request.bOnly1stAudit);

    // Lives on this stack frame, so the preview has to be done with it before this method returns.
    // Its signal connections end with it.
    Pagrex report;
    ZlbReportRunner::Parameters parameters;
    addRunParameters(parameters, request.pUsageType, request.sParams, nTransform);
    runner.prepare(report, parameters);
    connect(&report, &Pagrex::reportEnds, this, &ZlcReportRuns::OnReportEnds);

    std::unique_ptr<PagrexPreviewOutput> pPreview;
    switch (request.destination) {
    case ReportDestination::Preview:
        pPreview = runner.runToPreview(report);
        break;
    case ReportDestination::Printer:
        runner.runToPrinter(report, request.sTarget);
        break;
    case ReportDestination::Pdf:
        runner.runToPdf(report, request.sTarget);
        break;
    }
    // Tested before the preview is shown: a failed run opens no window, and pPreview frees its
    // output on the way out.
    if (report.hasError()) {
        // An error without words has nothing to tell the user.
        if (!report.lastErrorMessage().isEmpty())
            showReportError(request.destination, report.lastErrorMessage());
        return;
    }
    if (request.destination == ReportDestination::Preview)
        showReportPreview(report, std::move(pPreview), request.bOnly1stAudit);
}

// The parameters every run gets, in the order the templates were designed
// against.
void ZlcReportRuns::addRunParameters(ZlbReportRunner::Parameters &parameters, kUsageType pUsageType,
                                     const QString &sParams, quint32 nTransform) const
{
    const QString sUsageParameter = usageParameterName(pUsageType);
    if (!sUsageParameter.isEmpty())
        parameters.append({sUsageParameter, sParams});
    parameters.append({QStringLiteral("TransformID"), uint(nTransform)});
    parameters.append({QStringLiteral("CompanyName"),
                       ZlcSettings::value(QLatin1String(kCompanyNameKey), QString()).toString()});
    parameters.append({QStringLiteral("CompanyLogo"),
                       ZlcSettings::value(QLatin1String(kCompanyLogoKey), QString()).toString()});
    parameters.append({QStringLiteral("ServerID"), m_pGlobal->mainServerId()});
    parameters.append({QStringLiteral("UserName"), m_pGlobal->userName()});
}

void ZlcReportRuns::showReportError(ReportDestination destination, const QString &sMessage)
{
    const QString sText = destination == ReportDestination::Preview
        ? sMessage
        : QStringLiteral("Error on report generation: %1").arg(sMessage);
    QMessageBox::critical(m_pWindow, QLatin1String(kBoxTitle), sText);
}

// Called after the first run, whose audit was already selected. For a preview of the second audit
// the order is 2 for the first run, 1 at its end, then 2 and 1 again around each run started from
// the window.
void ZlcReportRuns::showReportPreview(Pagrex &report, std::unique_ptr<PagrexPreviewOutput> pOutput,
                                      bool bOnly1stAudit)
{
    // The window's print and export run the report again after the first
    // run's end has set the first audit back; each re-run has to read the
    // audit this preview was asked for.
    connect(&report, &Pagrex::reportStarts, this, [this, bOnly1stAudit]() { selectReportAudit(bOnly1stAudit); });
    ZlbReportRunner::showPreview(report, std::move(pOutput));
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

// True selects 1 and false selects 2. A failure is shown but not returned, so the callers carry on
// with whatever selection is in force.
void ZlcReportRuns::selectReportAudit(bool bFirstAudit)
{
    QSqlError error;
    if (!ZlbReportRunner(sessionRunContext(m_pGlobal)).selectAudit(bFirstAudit ? 1 : 2, 0, &error))
        QMessageBox::information(m_pWindow, QLatin1String(kBoxTitle), sqlErrorText(error));
}

void ZlcReportRuns::OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                             bool bOpenFile, kExpFileType expFileType, bool /*bOnly1stAudit*/, bool bOnly2ndAudit)
{
    ZlcExportRun run(m_pWindow);
    run.reset(bOpenFile, bOnly2ndAudit);
    // True means that the plug-in took the export over, so the built-in writers and the closing
    // message are skipped.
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
    // From here on each way out has to call releaseErrorCodes(); the earlier returns come before
    // the codes are loaded.
    ZlxErrorCodes *pErrorCodes = run.errorCodesRegistry();
    if (!format.owner().isEmpty())
        pErrorCodes->load(format.owner());

    bool bWritten = false;
    {
        // Selected right before the writer runs the query, and set back as
        // soon as it is done, whether it wrote, failed or was cancelled.
        ZlcExportAuditSelection audit;
        // A format that does not depend on the audit skips select() through the short circuit. A
        // failed selection is reported and the writer still runs.
        QString sError;
        if (format.selectsAudit() && !audit.select(bOnly2ndAudit, sError))
            QMessageBox::information(m_pWindow, QLatin1String(kBoxTitle), sError);
        bWritten = writeExportFile(run, format, sFormatName, pUsageType, sParams, bZip, expFileType);
    }
    // Packing needs both the wish for a ZIP and a folder to pack. With bZip true and an empty
    // exportFolder this is false, and the single exportFile is what gets opened.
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

// The dialog's answers are read after exec() has closed it, which works because it is deleted only
// at the end. OnExport() gets empty sParams, as no view's selection stands behind the menu.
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
