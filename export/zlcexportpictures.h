#pragma once

#include <QByteArray>
#include <QString>

class ExcelXmlWriter;
class XlsxDocument;
class ZlcExportRun;

// The pictures of a ZIP run: defect pictures of the exported units, written
// beside the exported file with a link cell each in the unit's row, or the
// pictures of the exported packages; and the packing of the run's folder
// into the ZIP file.
class ZlcExportPictures
{
public:
    explicit ZlcExportPictures(ZlcExportRun &run);

    // The file name written, empty when there is nothing to write.
    QString writeDefectPicture(const QByteArray &picture, uint nUnitId, const QString &sCode, int nPicture) const;
    QString writePackagePicture(const QByteArray &picture, uint nPackGroupNumber, int nPicture) const;

    void addDefectPictureLinksXlsx(XlsxDocument &document, uint nUnitId, int nRow, int nFirstColumn) const;
    void addDefectPictureLinksXml(uint nUnitId, ExcelXmlWriter &writer) const;
    void exportPackagePictures(uint nPackGroupNumber);

    // Packs every file of the run's folder into the ZIP file and removes
    // the folder. False, with a message, when the archive cannot be written.
    bool packExportFolder();

private:
    struct Picture
    {
        QString sFileName;
        QString sText;
    };
    QList<Picture> writeDefectPictures(uint nUnitId) const;
    QString writePicture(const QByteArray &picture, const QString &sFileName) const;
    static QByteArray decodedPicture(const QByteArray &column);

    ZlcExportRun &m_run;
};
