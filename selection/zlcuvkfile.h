#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The unit-list file that feeds the stations' agents by hand: one line
// "user,LotID,UnitID,audit" per unit, in Windows text. With double
// auditing the user first chooses which audit the lines name.
class ZlcUVKFile
{
    Q_DECLARE_TR_FUNCTIONS(ZlcUVKFile)

public:
    // Asks for the audit and the file over pParent ("UnitList.txt" in the
    // folder of the last one, else Documents) and writes the lines of the
    // units in sUnitIdList (whole numbers joined with ","). A failed read
    // or write leaves a file that was there as it was; the outcome is said.
    static void save(QWidget *pParent, const QString &sUnitIdList);
};
