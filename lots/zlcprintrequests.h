#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

#include "core/zlctypes.h"
#include "print/zlcprintdlg.h"

class QWidget;

// How a pane turns an accepted print dialog into requests for the main
// window, through the pane's own OnPrint, OnPrintPdf and OnPreview signals:
// one report for the pane's lot, unit or package, or one unit report for
// each unit of a list.
class ZlcPrintRequests
{
public:
    // One report for sParams (a LotID, UnitID or PackageID) of the usage.
    // A PDF goes to the file the user picks in "Save Pdf file as", offered
    // as "<sParams>.pdf" in the folder of the last such file ("LastIndvPdfFolder",
    // else Documents); the folder of the chosen file is remembered. A
    // non-empty sPdfName is offered in place of sParams.
    template <class Pane>
    static void single(Pane *pPane, const ZlcPrintDlg &dialog, kUsageType usage, const QString &sParams,
                       QWidget *pFileDialogParent, const QString &sPdfName = QString())
    {
        const QString sFormat = dialog.formatName();
        const bool b1st = dialog.isOnly1stAudit();
        const bool b2nd = dialog.isOnly2ndAudit();
        switch (dialog.printAction()) {
        case kPrintAction::Printer:
            emit pPane->OnPrint(sFormat, usage, sParams, dialog.destination(), b1st, b2nd);
            break;
        case kPrintAction::Pdf: {
            const QString sFile = askPdfFile(pFileDialogParent, sPdfName.isEmpty() ? sParams : sPdfName);
            if (sFile.isEmpty())
                return;
            emit pPane->OnPrintPdf(sFormat, usage, sParams, sFile, b1st, b2nd);
            rememberPdfFolder(sFile);
            break;
        }
        case kPrintAction::Preview:
            emit pPane->OnPreview(sFormat, usage, sParams, b1st, b2nd);
            break;
        case kPrintAction::None:
            break;
        }
    }

    // One unit report per UnitID, in list order. Printer and PDF runs end
    // with "Process completed."; PDFs are "<folder>/<UnitID>.pdf" in the
    // dialog's folder (asked for when it names none; nothing happens without
    // one), an older file of that name moved aside first and the unit
    // skipped when it cannot be. A preview shows the first unit only.
    template <class Pane>
    static void perUnit(Pane *pPane, const ZlcPrintDlg &dialog, const QStringList &unitIds)
    {
        if (unitIds.isEmpty())
            return;
        const QString sFormat = dialog.formatName();
        const bool b1st = dialog.isOnly1stAudit();
        const bool b2nd = dialog.isOnly2ndAudit();
        switch (dialog.printAction()) {
        case kPrintAction::Printer:
            runJobs(pPane, unitIds, [&](const QString &sUnit) {
                emit pPane->OnPrint(sFormat, kUsageType::Units, sUnit, dialog.destination(), b1st, b2nd);
                return true;
            });
            break;
        case kPrintAction::Pdf: {
            const QString sFolder = perUnitPdfFolder(pPane, dialog.destination());
            if (sFolder.isEmpty())
                return;
            runJobs(pPane, unitIds, [&](const QString &sUnit) {
                const QString sPath = QStringLiteral("%1/%2.pdf").arg(sFolder, sUnit);
                if (!makeRoomForPdf(sPath))
                    return false;
                emit pPane->OnPrintPdf(sFormat, kUsageType::Units, sUnit, sPath, b1st, b2nd);
                return true;
            });
            break;
        }
        case kPrintAction::Preview:
            emit pPane->OnPreview(sFormat, kUsageType::Units, unitIds.first(), b1st, b2nd);
            break;
        case kPrintAction::None:
            break;
        }
    }

    static QString documentsFolder();

private:
    static QString askPdfFile(QWidget *pParent, const QString &sName);
    static void rememberPdfFolder(const QString &sFile);
    // The dialog's folder with "/" separators, or the one the user picks;
    // empty when there is none.
    static QString perUnitPdfFolder(QWidget *pParent, const QString &sFolder);
    static bool makeRoomForPdf(const QString &sPath);
    static void setWaitCursor(bool bWait);
    static void processCompleted(QWidget *pParent);

    // Runs one job per unit under the wait cursor, letting pending events
    // run after each job that was sent, then says the run is over.
    template <class Job>
    static void runJobs(QWidget *pParent, const QStringList &unitIds, Job job)
    {
        setWaitCursor(true);
        for (const QString &sUnit : unitIds) {
            if (job(sUnit))
                QApplication::processEvents();
        }
        setWaitCursor(false);
        processCompleted(pParent);
    }
};
