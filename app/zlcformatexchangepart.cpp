#include "app/zlcformatexchangepart.h"

#include "core/exportformatdata.h"
#include "export/exportformatxml.h"
#include "export/zlcexpseldlg.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportxmlreader.h"
#include "export/zlcformatexchange.h"

#include <QWidget>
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

QByteArray renameExportFormatData(const QByteArray &data, const QString &sName)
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
    return bRead ? ZlcFormatExchange::repackExportFormatData(data, sText) : data;
}

} // namespace

ZlcFormatExchangePart::ZlcFormatExchangePart(QWidget *pWindow)
    : QObject(pWindow), m_pWindow(pWindow)
{
}

void ZlcFormatExchangePart::OnViewExport()
{
    exportFormatFile();
}

void ZlcFormatExchangePart::OnViewImport()
{
    importFormatFile();
}

bool ZlcFormatExchangePart::exportFormatFile()
{
    auto *pDialog = new ZlcExpSelDlg(m_pWindow);
    QString sName;
    quint32 nType = 0;
    if (pDialog->exec() == QDialog::Accepted) {
        sName = pDialog->formatName();
        nType = pDialog->formatType();
    }
    delete pDialog;
    if (sName.isEmpty())
        return false;
    return ZlcFormatExchange(m_pWindow).exportFormat(sName, nType);
}

bool ZlcFormatExchangePart::importFormatFile()
{
    ZlcFormatExchange exchange(m_pWindow);
    exchange.setExportDataRenamer(renameExportFormatData);
    return exchange.importFormat();
}
