/*
 * Writes stored pictures into the export folder of a run and packs that folder into the ZIP file.
 * Both link methods get their files from writeDefectPictures(), so the xlsx and the XML output
 * name pictures alike; package pictures are written without links. The folder, the ZIP path, the
 * audit choice and the list of finished packages live in the run object. packExportFolder() has to
 * come last, because it removes the folder.
 */
#include "export/zlcexportpictures.h"

#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "export/excelxmlwriter.h"
#include "export/zlcexportrun.h"
#include "xlsx/xlsxdocument.h"
#include "zip/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSqlQuery>

namespace {

// These are the numbers of picture columns per row, counted from P1Data. The package count has to
// match the column list of the SELECT in exportPackagePictures().
constexpr int kDefectPictures = 3;
constexpr int kPackagePictures = 4;

XlsxFormat linkFormat()
{
    XlsxFormat format;
    format.setHorizontalAlignment(XlsxFormat::AlignHCenter);
    format.setFontColor(QColor(QStringLiteral("#0563C1")));
    format.setFontUnderline(true);
    return format;
}

} // namespace

// Only a reference is kept, so the run has to outlive this object.
ZlcExportPictures::ZlcExportPictures(ZlcExportRun &run)
    : m_run(run)
{
}

QByteArray ZlcExportPictures::decodedPicture(const QByteArray &column)
{
    return unpackStoredPicture(column);
}

QString ZlcExportPictures::writePicture(const QByteArray &picture, const QString &sFileName) const
{
    if (picture.isEmpty())
        return QString();
    QFile file(QDir(m_run.exportFolder).filePath(sFileName));
    // A picture that cannot be written is left out; its link still names it.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(picture);
    return sFileName;
}

QString ZlcExportPictures::writeDefectPicture(const QByteArray &picture, uint nUnitId, const QString &sCode,
                                              int nPicture) const
{
    // A code is free text: a separator in it must not lead out of the folder.
    QString sSafeCode = sCode;
    sSafeCode.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    // Unit 12, code "A/B" and picture 1 give "12_A-B_1.jpg".
    return writePicture(picture, QStringLiteral("%2_%3_%4.jpg").arg(nUnitId).arg(sSafeCode).arg(nPicture));
}

QString ZlcExportPictures::writePackagePicture(const QByteArray &picture, uint nPackGroupNumber, int nPicture) const
{
    return writePicture(picture, QStringLiteral("%1_%2.jpg").arg(nPackGroupNumber).arg(nPicture));
}

QList<ZlcExportPictures::Picture> ZlcExportPictures::writeDefectPictures(uint nUnitId) const
{
    QString sStatement = QStringLiteral("SELECT * FROM Units_Pictures WHERE UnitID = %1 ").arg(nUnitId);
    // Without double auditing the unit's pictures are read whatever their Refurbished value.
    if (ZlcGlobal::instance()->doubleAuditing())
        sStatement += m_run.secondAuditOnly ? QStringLiteral(" AND Refurbished = 1") : QStringLiteral(" AND Refurbished = 0");
    QList<Picture> pictures;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(sStatement))
        return pictures;
    while (query.next()) {
        const QString sCode = query.value(QStringLiteral("ObservCode")).toString();
        for (int n = 1; n <= kDefectPictures; ++n) {
            const QByteArray column = query.value(QStringLiteral("P%1Data").arg(n)).toByteArray();
            if (column.isEmpty())
                continue;
            // The file name carries the code with its separators replaced, while the link text
            // below keeps the original: "A/B" is shown as "A/B_1". A picture that unpacks to
            // nothing gets neither file nor link.
            const QString sFileName = writeDefectPicture(decodedPicture(column), nUnitId, sCode, n);
            if (!sFileName.isEmpty())
                pictures.append({sFileName, QStringLiteral("%1_%2").arg(sCode).arg(n)});
        }
    }
    return pictures;
}

void ZlcExportPictures::addDefectPictureLinksXlsx(XlsxDocument &document, uint nUnitId, int nRow,
                                                  int nFirstColumn) const
{
    // Links are placed without gaps: if a unit has only P1 and P3 filled, they take nFirstColumn
    // and the column after it.
    int nColumn = nFirstColumn;
    const XlsxFormat format = linkFormat();
    for (const Picture &picture : writeDefectPictures(nUnitId))
        document.writeFileLink(nRow, nColumn++, picture.sFileName, picture.sText, format);
}

void ZlcExportPictures::addDefectPictureLinksXml(uint nUnitId, ExcelXmlWriter &writer) const
{
    for (const Picture &picture : writeDefectPictures(nUnitId))
        writer.addLinkCell(picture.sFileName, picture.sText, ExcelXmlWriter::kLinkStyleNumber);
}

void ZlcExportPictures::exportPackagePictures(uint nPackGroupNumber)
{
    if (m_run.exportedPackages.contains(nPackGroupNumber))
        return;
    // Noted before the query runs, so repeated calls for a package write its pictures once per
    // run, and a failed query is not tried again.
    m_run.exportedPackages.append(nPackGroupNumber);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT P1Data, P2Data, P3Data, P4Data FROM Units_Packaging WHERE "
                                   "PackGroupNumber = %1 ")
                        .arg(nPackGroupNumber)))
        return;
    while (query.next()) {
        // Result columns count from 0 but pictures from 1: for group 7, P1Data is value(0) and
        // becomes "7_1.jpg". An empty picture leaves its number unused, and the others keep
        // theirs.
        for (int n = 1; n <= kPackagePictures; ++n)
            writePackagePicture(decodedPicture(query.value(n - 1).toByteArray()), nPackGroupNumber, n);
    }
}

bool ZlcExportPictures::packExportFolder()
{
    ZipArchive archive;
    bool bOk = archive.open(m_run.zipFile, ZipArchive::New);
    const QFileInfoList files = QDir(m_run.exportFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    // The first failure ends the loop, skips close() and leads to discard(). Entries are added
    // under their bare file names, so the archive is flat and the links beside the exported file
    // still match.
    for (int i = 0; bOk && i < files.size(); ++i)
        bOk = archive.addFile(files.at(i).fileName(), files.at(i).absoluteFilePath());
    bOk = bOk && archive.close();
    if (!bOk) {
        archive.discard();
        QMessageBox::critical(m_run.dialogParent(), QStringLiteral("Stalwen Manager"),
                              QStringLiteral("Unable to create file: %1 \nPlease check that it is not opened by "
                                             "other application")
                                  .arg(m_run.zipFile));
    }
    // The folder goes whether or not the packing worked, so a new attempt has to write the files
    // again.
    m_run.removeExportFolder();
    return bOk;
}
