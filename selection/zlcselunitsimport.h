#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QWidget;

// Where a "Selected units" tab imports units from: a unit list of the
// handheld app, one column of a spreadsheet, and, on some sites, an audit
// sheet whose UnitID column is found by its header. Each asks the user
// over pParent and says what went wrong there; the tab takes the UnitIDs.
class ZlcSelUnitsImport
{
    Q_DECLARE_TR_FUNCTIONS(ZlcSelUnitsImport)

public:
    // The units of the stored list the user picks; none when cancelled.
    static QStringList fromUnitList(QWidget *pParent);
    // The units of the spreadsheet column the user picks; none when cancelled.
    static QStringList fromWorkbook(QWidget *pParent);
    // The audit sheet the user opens, from the folder of the last one
    // ("LastExpDir/Location", else Documents), which it then becomes;
    // empty when cancelled.
    static QString chooseAuditSheet(QWidget *pParent);
    // The UnitID column of an audit sheet: the first column of row 1 headed
    // "Aud. UnitID", "External partner ID" or "Unique ID", read from row 2
    // to its first empty cell (row 65535 at most). False, and said, when the
    // workbook is refused or has no such header; cells that name no unit
    // are counted in pSkipped.
    static bool readAuditSheet(QWidget *pParent, const QString &sFileName, QStringList *pUnitIds, int *pSkipped);
};
