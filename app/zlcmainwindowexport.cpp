// The export run: a view's export request handed to an export plug-in of the
// format's name or written by the built-in writers from the stored format;
// and the tool plug-ins of the options menu.
#include "app/zlcmainwindow.h"
#include "app/zlcmainwindow_p.h"

#include "core/zlcglobal.h"
#include "core/zlcpluginrun.h"
#include "plugin/zqmplugininterface.h"
#include "export/zlcexportauditselection.h"
#include "export/zlcexportformatquery.h"
#include "export/zlcexportpictures.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlxerrorcodes.h"
#include "platform/zlcplatform.h"

#include <QDialog>
#include <QMessageBox>
#include <QSqlDatabase>

using namespace ZlcMainWindowNames;

namespace {

// The last loaded plug-in that matches: a later one replaces an earlier one.
template <class Match> ZqmPluginInterface *lastPlugin(const QList<ZqmPluginInterface *> &plugins, Match match)
{
    ZqmPluginInterface *pFound = nullptr;
    for (ZqmPluginInterface *pPlugin : plugins) {
        if (match(pPlugin))
            pFound = pPlugin;
    }
    return pFound;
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

void ZlcMainWindow::OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                             bool bOpenFile, kExpFileType expFileType, bool /*bOnly1stAudit*/, bool bOnly2ndAudit)
{
    ZlcExportRun run(this);
    run.reset(bOpenFile, bOnly2ndAudit);
    if (runExportPlugin(sFormatName, pUsageType, sParams, bOpenFile))
        return;

    ZlcExportFormatQuery format;
    const ZlcExportFormatQuery::Status status =
        format.prepare(sFormatName, pUsageType, sParams, m_pGlobal->doubleAuditing(), bOnly2ndAudit);
    if (status != ZlcExportFormatQuery::Status::Ready) {
        QWidget *pParent = status == ZlcExportFormatQuery::Status::NoQuery ? nullptr : this;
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
            QMessageBox::information(this, QLatin1String(kBoxTitle), sError);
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
        QMessageBox::information(this, QLatin1String(kBoxTitle), tr("Export completed successfully"));
    run.releaseErrorCodes();
}

bool ZlcMainWindow::runExportPlugin(const QString &sFormatName, kUsageType usage, const QString &sParams,
                                    bool bOpenFile)
{
    ZqmPluginInterface *pPlugin =
        lastPlugin(m_lPlugins, [&sFormatName](ZqmPluginInterface *p) { return p->description() == sFormatName; });
    if (!pPlugin)
        return false;
    pPlugin->setDatabase(QSqlDatabase::database(m_pGlobal->connectionName()));
    ZqmPluginInterface::ParamList params = {
        {QStringLiteral("pMainServerID"), QVariant(m_pGlobal->mainServerId())},
        {QStringLiteral("pOpenDocAfterExport"), QVariant(bOpenFile)},
        {QStringLiteral("pDb"), QVariant(m_pGlobal->connectionName())},
        {QStringLiteral("pUser"), QVariant(m_pGlobal->userName())},
    };
    if (usage == kUsageType::Lots)
        params.append({QStringLiteral("pLotID"), QVariant(sParams.toUInt())});
    pPlugin->setParams(params);
    runPluginWidget(this, this, pPlugin, pPlugin->type(), pPlugin->name());
    return true;
}

bool ZlcMainWindow::runToolPlugin(const QString &sDescription)
{
    ZqmPluginInterface *pTool = lastPlugin(m_lPlugins, [&sDescription](ZqmPluginInterface *p) {
        return p->type() == kToolPluginKind && p->description() == sDescription;
    });
    if (!pTool)
        return false;
    pTool->setDatabase(QSqlDatabase::database(m_pGlobal->connectionName()));
    if (auto *pDialog = qobject_cast<QDialog *>(pTool->createWidget(this))) {
        pDialog->exec();
        pDialog->deleteLater();
    }
    return true;
}
