// The lots pane's hand-over to printing and export: the print dialog's
// choice becomes one request for the lot or one per unit, the export
// dialog's choice an export request, and the lot data exchange its dialog.
#include "lots/zlclotsview.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <algorithm>

#include "app/zlcglobal.h"
#include "lots/uniquepdffilename.h"
#include "lots/zlcdataexchangedlg.h"
#include "lots/zlcrecyclebin.h"
#include "app/zlcexportdlg.h"
#include "report/program/zlcprintdlg.h"

namespace {

const char kLastPdfFolderKey[] = "LastIndvPdfFolder";

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

QString documentsFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

// The live units of the lot, lowest first so that the jobs and the preview
// follow the lot's order, without the list's leading "0" entry. The bin's
// list comes in the server's order, which its renumbering relies on.
QStringList lotUnitIds(QWidget *pParent, quint32 nLotID)
{
    QString sList;
    if (!ZlcRecycleBin(pParent, nLotID).lotUnitIdList(sList, false))
        return QStringList();
    QList<quint32> numbers;
    for (const QString &id : sList.split(QLatin1Char(','))) {
        if (id.toUInt() != 0)
            numbers << id.toUInt();
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList ids;
    for (const quint32 nId : qAsConst(numbers))
        ids << QString::number(nId);
    return ids;
}

// Restores the cursor on every way out of a per-unit loop.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void ZlcLotsView::OnPrtLot()
{
    if (m_nFocusedLotId == 0)
        return;
    ZlcPrintDlg dialog(this, kUsageType::Lots);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.isPrintPerUnit())
        printPerUnit(dialog);
    else
        printWholeLot(dialog);
}

void ZlcLotsView::printPerUnit(const ZlcPrintDlg &dialog)
{
    const QStringList ids = lotUnitIds(this, m_nFocusedLotId);
    if (ids.isEmpty())
        return;
    const QString sFormat = dialog.formatName();
    const bool b1st = dialog.isOnly1stAudit();
    const bool b2nd = dialog.isOnly2ndAudit();
    switch (dialog.printAction()) {
    case kPrintAction::Printer: {
        {
            WaitCursor wait;
            for (const QString &id : ids) {
                emit OnPrint(sFormat, kUsageType::Units, id, dialog.destination(), b1st, b2nd);
                QApplication::processEvents();
            }
        }
        QMessageBox::information(this, boxTitle(), tr("Process completed."));
        break;
    }
    case kPrintAction::Pdf: {
        QString sFolder = dialog.destination();
        if (sFolder.isEmpty())
            sFolder = QFileDialog::getExistingDirectory(this, tr("PDF destination folder"), documentsFolder());
        if (sFolder.isEmpty())
            return;
        sFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        {
            WaitCursor wait;
            for (const QString &id : ids) {
                const QString sPath = QStringLiteral("%1/%2.pdf").arg(sFolder, id);
                // A file that cannot be moved aside is not overwritten.
                if (!uniquePdfFileName(sPath))
                    continue;
                emit OnPrintPdf(sFormat, kUsageType::Units, id, sPath, b1st, b2nd);
                QApplication::processEvents();
            }
        }
        QMessageBox::information(this, boxTitle(), tr("Process completed."));
        break;
    }
    case kPrintAction::Preview:
        emit OnPreview(sFormat, kUsageType::Units, ids.first(), b1st, b2nd);
        break;
    case kPrintAction::None:
        break;
    }
}

void ZlcLotsView::printWholeLot(const ZlcPrintDlg &dialog)
{
    const QString sFormat = dialog.formatName();
    const QString sLot = QString::number(m_nFocusedLotId);
    const bool b1st = dialog.isOnly1stAudit();
    const bool b2nd = dialog.isOnly2ndAudit();
    switch (dialog.printAction()) {
    case kPrintAction::Printer:
        emit OnPrint(sFormat, kUsageType::Lots, sLot, dialog.destination(), b1st, b2nd);
        break;
    case kPrintAction::Pdf: {
        QString sFolder = ZlcGlobal::settingValue(QLatin1String(kLastPdfFolderKey), QString()).toString();
        if (sFolder.isEmpty())
            sFolder = documentsFolder();
        const QString sFile = QFileDialog::getSaveFileName(this, tr("Save Pdf file as"),
                                                           QStringLiteral("%1/%2.pdf").arg(sFolder, sLot),
                                                           tr("Pdf file (*.pdf)"));
        if (sFile.isEmpty())
            return;
        emit OnPrintPdf(sFormat, kUsageType::Lots, sLot, sFile, b1st, b2nd);
        ZlcGlobal::setSettingValue(QLatin1String(kLastPdfFolderKey), QFileInfo(sFile).absolutePath());
        break;
    }
    case kPrintAction::Preview:
        emit OnPreview(sFormat, kUsageType::Lots, sLot, b1st, b2nd);
        break;
    case kPrintAction::None:
        break;
    }
}

void ZlcLotsView::OnExpLot()
{
    ZlcExportDlg dialog(this, kUsageType::Lots, false);
    dialog.setModal(true);
    dialog.setPluginFormats(m_lExportPluginDescs);
    if (dialog.exec() != QDialog::Accepted)
        return;
    emit OnExport(dialog.formatName(), kUsageType::Lots, QString::number(m_nFocusedLotId), dialog.isZip(),
                  dialog.isOpenFile(), dialog.expFileType(), dialog.isOnly1stAudit(), dialog.isOnly2ndAudit());
}

void ZlcLotsView::OnBSDX()
{
    {
        ZlcDataExchangeDlg dialog(this, m_nFocusedLotId);
        dialog.setModal(true);
        dialog.exec();
    }
    // Whatever the dialog did, an import may have added a lot.
    OnFilterLots();
    updateButtons();
}
