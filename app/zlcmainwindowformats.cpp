// "Export Formats" and "Import Formats": one stored format moved to another
// installation through a format exchange file.
#include "app/zlcmainwindow.h"

#include "core/exportformatdata.h"
#include "export/zlcexpseldlg.h"
#include "export/zlcformatexchange.h"
#include "export/exportformatxml.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportxmlreader.h"

#include <QXmlStreamWriter>

namespace {

// The definition as read, written again under another name.
QString renamedDefinition(const ZlcExportXMLReader &reader, const QString &sName)
{
    QString sText;
    QXmlStreamWriter writer(&sText);
    writeExportFormatXml(writer, QStringLiteral("1.0"), sName, reader.query(), reader.headerVisible(),
                         reader.headerColor(), reader.showCompanyLogo(), reader.items());
    return sText;
}

} // namespace

void ZlcMainWindow::OnViewExport()
{
    exportFormatFile();
}

void ZlcMainWindow::OnViewImport()
{
    importFormatFile();
}

bool ZlcMainWindow::exportFormatFile()
{
    auto *pDialog = new ZlcExpSelDlg(this);
    QString sName;
    quint32 nType = 0;
    if (pDialog->exec() == QDialog::Accepted) {
        sName = pDialog->formatName();
        nType = pDialog->formatType();
    }
    delete pDialog;
    if (sName.isEmpty())
        return false;
    return ZlcFormatExchange(this).exportFormat(sName, nType);
}

bool ZlcMainWindow::importFormatFile()
{
    ZlcFormatExchange exchange(this);
    exchange.setExportDataRenamer(
        [this](const QByteArray &data, const QString &sName) { return renameExportFormatData(data, sName); });
    return exchange.importFormat();
}

bool ZlcMainWindow::formatExists(const QString &sName, quint32 nType) const
{
    return ZlcFormatExchange(nullptr).formatExists(sName, nType);
}

QByteArray ZlcMainWindow::renameExportFormatData(const QByteArray &data, const QString &sName)
{
    QString sText = unpackExportFormatData(data);
    ZlcExportXMLReader reader;
    // A definition that does not read completely would be written back with
    // defaults in place of what could not be read, so it keeps the data its
    // file holds.
    const bool bRead = reader.read(nullptr, sText);
    if (bRead && !sName.isEmpty())
        sText = renamedDefinition(reader, sName);
    qDeleteAll(reader.items());
    return bRead ? repackExportFormatData(data, sText) : data;
}

QByteArray ZlcMainWindow::repackExportFormatData(const QByteArray &oldData, const QString &sText)
{
    return ZlcFormatExchange::repackExportFormatData(oldData, sText);
}
