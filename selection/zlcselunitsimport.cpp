/*
 * Gathers UnitIDs as text from a stored list, a spreadsheet column or an audit sheet, leaving it
 * to the caller to merge them and drop duplicates. The two list functions return an empty list for
 * a cancelled dialog, so callers need no separate flag. The audit sheet takes two calls:
 * chooseAuditSheet gives the path, then readAuditSheet finds the column and reads it.
 */
#include "selection/zlcselunitsimport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardPaths>

#include "core/zlcglobal.h"
#include "platform/zlcsettings.h"
#include "selection/zlcimpselunitsdlg.h"
#include "selection/zlcimportcell.h"
#include "selection/zlcunitslistdlg.h"
#include "xlsx/xlsxreader.h"

namespace {

const char kExpDirKey[] = "LastExpDir/Location";
// The last row an audit sheet is read to.
const int kLastAuditRow = 65535;

// The comparison is exact and case-sensitive, so "Unique id" does not match; the caller trims the
// header beforehand.
bool isUnitIdHeader(const QString &sHeader)
{
    return sHeader == QLatin1String("Aud. UnitID") || sHeader == QLatin1String("External partner ID")
           || sHeader == QLatin1String("Unique ID");
}

} // namespace

QStringList ZlcSelUnitsImport::fromUnitList(QWidget *pParent)
{
    auto *pDialog = new ZlcUnitsListDlg(pParent);
    pDialog->setModal(true);
    QStringList units;
    // A list id of 0 means that no list was picked, even if the dialog was accepted.
    if (pDialog->exec() == QDialog::Accepted && pDialog->listId() != 0) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT UnitID FROM Units_ListsData WHERE ListID = :ListID"));
        query.bindValue(QStringLiteral(":ListID"), pDialog->listId());
        if (query.exec())
            while (query.next())
                units << QString::number(query.value(0).toUInt());
    }
    pDialog->deleteLater();
    return units;
}

QStringList ZlcSelUnitsImport::fromWorkbook(QWidget *pParent)
{
    auto *pDialog = new ZlcImpSelUnitsDlg(pParent);
    pDialog->setModal(true);
    QStringList units;
    if (pDialog->exec() == QDialog::Accepted)
        units = pDialog->unitIds();
    pDialog->deleteLater();
    return units;
}

QString ZlcSelUnitsImport::chooseAuditSheet(QWidget *pParent)
{
    QString sFolder = ZlcSettings::value(QLatin1String(kExpDirKey),
                                         QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0))
                          .toString();
    if (!sFolder.endsWith(QLatin1Char('/')))
        sFolder += QLatin1Char('/');
    const QString sFile =
        QFileDialog::getOpenFileName(pParent, tr("Open Excel Workbook"), sFolder, tr("Excel Workbook(*.xlsx)"));
    // Only a picked file moves the remembered folder: "/data/in/a.xlsx" stores "/data/in", while
    // cancelling keeps the old one.
    if (!sFile.isEmpty())
        ZlcSettings::setValue(QLatin1String(kExpDirKey), QFileInfo(sFile).absolutePath());
    return sFile;
}

bool ZlcSelUnitsImport::readAuditSheet(QWidget *pParent, const QString &sFileName, QStringList *pUnitIds,
                                       int *pSkipped)
{
    // A workbook that does not open reads as empty cells: no header is found.
    // One refused for its size is named instead.
    XlsxReader reader;
    if (!reader.open(sFileName) && reader.wasRefused()) {
        QMessageBox::critical(pParent, QStringLiteral("Stalwen Manager"), reader.errorString());
        return false;
    }
    int nUnitColumn = 0;
    // The first empty header ends the scan, so with "Model", an empty cell and "Unique ID" in row
    // 1 it stops at column 2 and finds nothing.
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
        QMessageBox::critical(pParent, QStringLiteral("Stalwen Manager"),
                              tr("Invalid format. Did not find 'Aud. UnitID', 'External partner ID' or 'Unique ID' "
                                 "in any column."));
        return false;
    }
    // The outputs are touched only from here on; after a false return they hold what the caller
    // put in.
    pUnitIds->clear();
    *pSkipped = 0;
    for (int row = 2; row <= kLastAuditRow; ++row) {
        const QString sText = ZlcImportCell::text(reader, row, nUnitColumn);
        if (sText.isEmpty())
            break;
        // Four filled cells of which one names no unit give three ids and a skip count of 1.
        const QString sUnitId = ZlcImportCell::unitId(sText);
        if (sUnitId.isEmpty())
            ++*pSkipped;
        else
            *pUnitIds << sUnitId;
    }
    return true;
}
