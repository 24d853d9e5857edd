// The tab's imports: a unit list of the handheld app, one column of a
// spreadsheet, and, on some sites, an audit sheet whose UnitID column is
// found by its header.
#include "selection/zlcselunitsview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardPaths>

#include "core/zlcglobal.h"
#include "selection/zlcimpselunitsdlg.h"
#include "selection/zlcimportcell.h"
#include "selection/zlcunitslistdlg.h"
#include "xlsx/xlsxreader.h"
#include "platform/zlcsettings.h"

namespace {

const char kExpDirKey[] = "LastExpDir/Location";
// The last row an audit sheet is read to.
const int kLastAuditRow = 65535;

// The match is exact and case-sensitive: "unique id" is not accepted. The caller trims the header
// before it asks.
bool isUnitIdHeader(const QString &sHeader)
{
    return sHeader == QLatin1String("Aud. UnitID") || sHeader == QLatin1String("External partner ID")
           || sHeader == QLatin1String("Unique ID");
}

} // namespace

void ZlcSelUnitsView::OnImportFromList()
{
    auto *pDialog = new ZlcUnitsListDlg(this);
    pDialog->setModal(true);
    // The dialog is read after exec() has returned, which works because it is only hidden by then;
    // deleteLater() at the end frees it on either outcome. A list number of 0 stands for no list
    // and skips the query.
    if (pDialog->exec() == QDialog::Accepted && pDialog->listId() != 0) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT UnitID FROM Units_ListsData WHERE ListID = :ListID"));
        query.bindValue(QStringLiteral(":ListID"), pDialog->listId());
        QStringList units;
        if (query.exec())
            while (query.next())
                units << QString::number(query.value(0).toUInt());
        // If the query fails, the list handed on here is simply empty.
        appendUnits(units);
    }
    pDialog->deleteLater();
}

void ZlcSelUnitsView::OnImportExcel()
{
    auto *pDialog = new ZlcImpSelUnitsDlg(this);
    pDialog->setModal(true);
    if (pDialog->exec() == QDialog::Accepted)
        appendUnits(pDialog->unitIds());
    pDialog->deleteLater();
}

void ZlcSelUnitsView::OnImportPCVett()
{
    // The default applies only while no folder has been stored; it is the first Documents folder
    // the platform reports.
    QString sFolder = ZlcSettings::value(QLatin1String(kExpDirKey),
                                              QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0))
                          .toString();
    if (!sFolder.endsWith(QLatin1Char('/')))
        sFolder += QLatin1Char('/');
    const QString sFile =
        QFileDialog::getOpenFileName(this, tr("Open Excel Workbook"), sFolder, tr("Excel Workbook(*.xlsx)"));
    if (sFile.isEmpty())
        return;
    // The folder is stored before the sheet is read, so it is remembered even if the workbook is
    // then turned down.
    ZlcSettings::setValue(QLatin1String(kExpDirKey), QFileInfo(sFile).absolutePath());
    importAuditSheet(sFile);
}

void ZlcSelUnitsView::importAuditSheet(const QString &sFileName)
{
    // A workbook that does not open reads as empty cells: no header is found.
    // One refused for its size is named instead.
    XlsxReader reader;
    if (!reader.open(sFileName) && reader.wasRefused()) {
        QMessageBox::critical(this, QStringLiteral("Stalwen Manager"), reader.errorString());
        return;
    }
    // Columns count from 1, which leaves 0 free to mean that no header matched. The scan stops at
    // the first empty header cell: "Name", "Unique ID" gives 2, while "Name", "", "Unique ID"
    // stops at column 2 and leaves 0. If several headers match, the leftmost one is used.
    int nUnitColumn = 0;
    for (int column = 1;; ++column) {
        const QString sHeader = ZlcImportCell::text(reader, 1, column, ZlcImportCell::Spacing::Trimmed);
        if (sHeader.isEmpty())
            break;
        if (isUnitIdHeader(sHeader)) {
            nUnitColumn = column;
            break;
        }
    }
    if (nUnitColumn == 0) {
        QMessageBox::critical(this, QStringLiteral("Stalwen Manager"),
                              tr("Invalid format. Did not find 'Aud. UnitID', 'External partner ID' or 'Unique ID' "
                                 "in any column."));
        return;
    }
    // The sheet replaces the tab's units instead of adding to them. Clearing waits until the
    // UnitID column is known, so a sheet of the wrong format leaves the present list untouched.
    lUnitIds.clear();
    int nSkipped = 0;
    // Row 1 holds the headers, so the data starts at row 2. The first empty cell ends the read,
    // even if more rows follow. For example, with cells A, B, A, empty, C, where B yields no
    // UnitID, the list becomes A, A, nSkipped is 1 and C is never reached.
    for (int row = 2; row <= kLastAuditRow; ++row) {
        const QString sText = ZlcImportCell::text(reader, row, nUnitColumn);
        if (sText.isEmpty())
            break;
        const QString sUnitId = ZlcImportCell::unitId(sText);
        if (sUnitId.isEmpty())
            ++nSkipped;
        else
            lUnitIds << sUnitId;
    }
    // Of equal UnitIDs the first one stays, which keeps the order of the sheet. In the example
    // above one A remains, and the dropped repeat is not counted as skipped. The grid is reloaded
    // only after this, from the finished list.
    lUnitIds.removeDuplicates();
    reloadUnits();
    retitle();
    if (nSkipped > 0)
        QMessageBox::information(this, QStringLiteral("Stalwen Manager"),
                                 ZlcImportCell::skippedCellsText(lUnitIds.size(), nSkipped));
}
