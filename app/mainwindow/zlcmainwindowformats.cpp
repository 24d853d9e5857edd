// "Export Formats" and "Import Formats": one stored format moved to another
// installation through a format exchange file.
#include "app/mainwindow/zlcmainwindow.h"

#include "app/mainwindow/zlcexpseldlg.h"
#include "app/zlcformatexchange.h"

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
    if (pDialog->exec() == QDialog::Accepted)
        sName = pDialog->formatName();
    delete pDialog;
    if (sName.isEmpty())
        return false;
    return ZlcFormatExchange(this).exportFormat(sName);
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

// Reading the definition out of the data, parsing it and writing it again
// under the new name are the export-format helpers' work; until they are
// here the data is stored as the file holds it.
QByteArray ZlcMainWindow::renameExportFormatData(const QByteArray &data, const QString &sName)
{
    Q_UNUSED(sName)
    return data;
}

QByteArray ZlcMainWindow::repackExportFormatData(const QByteArray &oldData, const QString &sText)
{
    return ZlcFormatExchange::repackExportFormatData(oldData, sText);
}
