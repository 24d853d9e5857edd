/*
 * Supplies the dialogs, folder memory and cursor handling behind the print request templates. The
 * PDF folder starts from the stored setting, falls back to Documents, and is stored again after a
 * single report has been sent.
 */
#include "lots/zlcprintrequests.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include "core/zlcglobal.h"
#include "lots/uniquepdffilename.h"
#include "platform/zlcsettings.h"

namespace {

const char kLastPdfFolderKey[] = "LastIndvPdfFolder";

} // namespace

QString ZlcPrintRequests::documentsFolder()
{
    // value(0) gives an empty string when the system reports no such location.
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

QString ZlcPrintRequests::askPdfFile(QWidget *pParent, const QString &sName)
{
    QString sFolder = ZlcSettings::value(QLatin1String(kLastPdfFolderKey), QString()).toString();
    if (sFolder.isEmpty())
        sFolder = documentsFolder();
    // A cancelled dialog returns an empty name, on which single() stops without a request.
    return QFileDialog::getSaveFileName(pParent, QApplication::translate("ZlcPrintRequests", "Save Pdf file as"),
                                        QStringLiteral("%1/%2.pdf").arg(sFolder, sName),
                                        QApplication::translate("ZlcPrintRequests", "Pdf file (*.pdf)"));
}

void ZlcPrintRequests::rememberPdfFolder(const QString &sFile)
{
    ZlcSettings::setValue(QLatin1String(kLastPdfFolderKey), QFileInfo(sFile).absolutePath());
}

QString ZlcPrintRequests::perUnitPdfFolder(QWidget *pParent, const QString &sFolder)
{
    QString sChosen = sFolder;
    if (sChosen.isEmpty())
        sChosen = QFileDialog::getExistingDirectory(
            pParent, QApplication::translate("ZlcPrintRequests", "PDF destination folder"), documentsFolder());
    // Callers append "/" and the file name, so "C:\Out" becomes "C:/Out" and then "C:/Out/17.pdf".
    // A cancelled choice stays empty.
    sChosen.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return sChosen;
}

bool ZlcPrintRequests::makeRoomForPdf(const QString &sPath)
{
    // A file that cannot be moved aside is not overwritten.
    return uniquePdfFileName(sPath);
}

void ZlcPrintRequests::setWaitCursor(bool bWait)
{
    // Qt stacks override cursors, so every call with true needs a matching one with false.
    if (bWait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ZlcPrintRequests::processCompleted(QWidget *pParent)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"),
                             QApplication::translate("ZlcPrintRequests", "Process completed."));
}
