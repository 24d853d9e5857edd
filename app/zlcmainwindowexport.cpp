// The export run: a view's export request handed to an export plug-in of the
// format's name or written by the built-in writers from the stored format.
#include "app/zlcmainwindow.h"
#include "app/zlcmainwindow_p.h"

#include "core/zlcglobal.h"
#include "app/zlcpluginpart.h"
#include "export/zlcexportauditselection.h"
#include "export/zlcexportformatquery.h"
#include "export/zlcexportpictures.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlxerrorcodes.h"
#include "platform/zlcplatform.h"

#include <QMessageBox>
#include <QSqlDatabase>

using namespace ZlcMainWindowNames;

namespace {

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
    if (m_pPlugins->runExportPlugin(sFormatName, pUsageType, sParams, bOpenFile))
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
