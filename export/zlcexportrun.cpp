/*
 * Decides where one export is written and holds the paths and flags of that run.
 * chooseExportDestination derives a base name from the usage, proposes it in the last used folder
 * and lets the user pick a plain file or a ZIP file. For a ZIP the export file goes into a
 * temporary folder beside it, which is created anew once the user agrees to replace an old one.
 * reset clears the paths and stores the open flag, so it has to come before the choice, which
 * saves that flag to the settings.
 */
#include "export/zlcexportrun.h"

#include "core/zlcglobal.h"
#include "core/zlctypes.h"
#include "export/zlxerrorcodes.h"
#include "platform/zlcfiles.h"
#include "platform/zlcsettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

const QString kTitle = QStringLiteral("Stalwen Manager");

QString extensionFor(kExpFileType nFileType)
{
    switch (nFileType) {
    case kExpFileType::ExcelXml: return QStringLiteral(".xml");
    case kExpFileType::Csv: return QStringLiteral(".csv");
    default: return QStringLiteral(".xlsx");
    }
}

QString defaultFolder()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    return locations.isEmpty() ? QDir::homePath() : locations.first();
}

} // namespace

ZlcExportRun::ZlcExportRun(QWidget *pDialogParent)
    : m_pDialogParent(pDialogParent)
{
}

ZlcExportRun::~ZlcExportRun() = default;

// Only forgets the paths and touches nothing on disk. removeExportFolder finds the temporary
// folder through exportFolder, so it has to run before the next reset. The registry in errorCodes
// is left as it is; releaseErrorCodes drops it.
void ZlcExportRun::reset(bool bOpenFile, bool bOnly2ndAudit)
{
    exportFile.clear();
    zipFile.clear();
    zipFolder.clear();
    exportFolder.clear();
    exportBaseName.clear();
    openAfterExport = bOpenFile;
    secondAuditOnly = bOnly2ndAudit;
    maxErasureIndex = 0;
    exportedPackages.clear();
}

// For Lots and Units sParams is already the name, while for Packages it is the ID of a row whose
// group number becomes the name. The result is empty when that row is missing or the query fails.
QString ZlcExportRun::baseNameFor(const QString &sFormatName, kUsageType nUsage, const QString &sParams) const
{
    switch (nUsage) {
    case kUsageType::Lots:
    case kUsageType::Units:
        return sParams;
    case kUsageType::SelectedUnits: return QStringLiteral("SelectedUnits");
    case kUsageType::ErasableDevices: return QStringLiteral("ErasableDevices");
    case kUsageType::NewUnits: return QStringLiteral("NewUnits");
    case kUsageType::OptionsMenu: return sFormatName;
    case kUsageType::Packages: {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("SELECT PackGroupNumber FROM Units_Packaging WHERE ID = :ID"));
        query.bindValue(QStringLiteral(":ID"), sParams);
        if (query.exec() && query.next())
            return QString::number(query.value(0).toUInt());
        return QString();
    }
    }
    return QString();
}

QString ZlcExportRun::proposedPath() const
{
    // Works on a copy, so exportBaseName keeps its slashes. A lot named 12/34 is proposed as
    // 12-34; with the slash, filePath would yield a file 34 in a folder 12.
    QString sFileName = exportBaseName;
    sFileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Paths keep "/" here: a backslash would make a relative folder name.
    const QString sFolder = ZlcSettings::value(QStringLiteral("LastExpDir/Location"), defaultFolder()).toString();
    return QDir(sFolder).filePath(sFileName);
}

bool ZlcExportRun::chooseExportDestination(const QString &sFormatName, kUsageType nUsage,
                                           const QString &sParams, bool bZip, kExpFileType nFileType)
{
    // Has to be set first, because proposedPath reads it.
    exportBaseName = baseNameFor(sFormatName, nUsage, sParams);
    const QString sProposal = proposedPath();
    const bool bChosen = bZip ? chooseZipDestination(sProposal, nFileType)
                              : chooseFileDestination(sProposal, nFileType);
    // After a cancel the remembered format, ZIP and open choices stay as they were.
    if (!bChosen)
        return false;
    ZlcSettings::setValue(QStringLiteral("LastExpDir/OpenFile"), openAfterExport);
    ZlcSettings::setValue(QStringLiteral("LastExpDir/DefectPics"), bZip);
    ZlcSettings::setValue(QStringLiteral("LastExpDir/FileFormat"), int(nFileType));
    return true;
}

bool ZlcExportRun::chooseZipDestination(const QString &sProposal, kExpFileType nFileType)
{
    const QString sChosen = QFileDialog::getSaveFileName(m_pDialogParent, QStringLiteral("Save to compressed zip file"),
                                                         sProposal + QStringLiteral(".zip"),
                                                         QStringLiteral("Zip (*.zip)"));
    if (sChosen.isEmpty())
        return false;
    const QFileInfo zipInfo(sChosen);
    // The paths are set before the folder is prepared, because prepareExportFolder works on
    // exportFolder.
    zipFile = zipInfo.absoluteFilePath();
    zipFolder = zipInfo.absolutePath();
    exportFolder = QDir(zipFolder).filePath(QStringLiteral("TovikOutput"));
    if (!prepareExportFolder())
        return false;
    // The part before the first dot: "report.2024.zip" holds "report.xlsx".
    exportFile = QDir(exportFolder).filePath(zipInfo.fileName().section(QLatin1Char('.'), 0, 0)
                                             + extensionFor(nFileType));
    ZlcSettings::setValue(QStringLiteral("LastExpDir/Location"), zipFolder);
    return true;
}

bool ZlcExportRun::prepareExportFolder()
{
    // Yes deletes the whole old folder, so leftovers of an earlier run cannot mix with the new
    // files. No ends the choice as a cancel does.
    if (QFileInfo::exists(exportFolder)) {
        if (QMessageBox::question(m_pDialogParent, kTitle,
                                  QStringLiteral("A temporary output folder already exists. Overwrite?"),
                                  QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return false;
        if (!removeExportFolder())
            return false;
    }
    if (!QDir().mkpath(exportFolder)) {
        QMessageBox::information(m_pDialogParent, kTitle,
                                 QStringLiteral("Unable to create temporary output folder %1").arg(exportFolder));
        return false;
    }
    return true;
}

bool ZlcExportRun::chooseFileDestination(const QString &sProposal, kExpFileType nFileType)
{
    QString sCaption = QStringLiteral("Save to Excel Workbook");
    QString sFilter = QStringLiteral("Excel Workbook(*.xlsx)");
    if (nFileType == kExpFileType::ExcelXml) {
        sFilter = QStringLiteral("Excel Workbook(*.xml)");
    } else if (nFileType == kExpFileType::Csv) {
        sCaption = QStringLiteral("Save to Comma separated file (CSV)");
        sFilter = QStringLiteral("Comma separated file(*.csv)");
    }
    const QString sChosen = QFileDialog::getSaveFileName(m_pDialogParent, sCaption,
                                                         sProposal + extensionFor(nFileType), sFilter);
    if (sChosen.isEmpty())
        return false;
    exportFile = sChosen;
    ZlcSettings::setValue(QStringLiteral("LastExpDir/Location"), QFileInfo(sChosen).absolutePath());
    return true;
}

bool ZlcExportRun::removeExportFolder()
{
    // Returns false without a message when there is nothing to remove, so false alone does not
    // mean that the folder is still there.
    if (exportFolder.isEmpty() || !QFileInfo::exists(exportFolder))
        return false;
    if (!ZlcFiles::removeFolder(exportFolder)) {
        QMessageBox::information(m_pDialogParent, kTitle, QStringLiteral("Unable to remove output folder."));
        return false;
    }
    return true;
}

ZlxErrorCodes *ZlcExportRun::errorCodesRegistry()
{
    // The run is the QObject parent, so a registry that is never released is deleted together with
    // the run.
    if (!errorCodes)
        errorCodes = new ZlxErrorCodes(this);
    return errorCodes;
}

void ZlcExportRun::releaseErrorCodes()
{
    // deleteLater leaves the object alive until control returns to the event loop. The pointer is
    // cleared at once, so the next errorCodesRegistry call creates a new registry.
    if (errorCodes)
        errorCodes->deleteLater();
    errorCodes = nullptr;
}
