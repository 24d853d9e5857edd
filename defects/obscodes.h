#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The observation-code model every code editor and viewer works on: the
// module of a unit, its code table and text column, the three choice lists,
// a unit's codes text, and how a unit's picture rows are found.
namespace ObsCodes {

// Module codes.
extern const char kDetachedModule[]; // "HWX-DET"

// The module whose codes apply to a unit of this hardware id and product
// type; reads nothing.
QString moduleForUnit(const QString &sHwId, const QString &sProductType);
// The editors' module of a unit by UnitID: "HWX-DET" when the unit has
// neither HwID nor ProductType, "PCX" when there is no such unit.
QString moduleOfUnit(quint32 nUnitID);
// The module the code viewers take for a code of a unit: "HWX-DET" for a
// code beginning "GEN" (the unit is not read), "MBX" for a 19-character
// HwID beginning "MA", otherwise moduleForUnit, and "PCX" for a unit
// without HwID and ProductType or without a row.
QString viewerModuleOfUnit(quint32 nUnitID, const QString &sCode);

// The label under which the unit editor lists a module.
QString moduleLabel(const QString &sModule);

// The owner's code table suffix ("" or "_" + owner name) of a unit, or of
// a lot. Only owner names of [A-Z0-9_]+ are used; any other leaves "".
QString codeTableSuffixOfUnit(quint32 nUnitID);
QString codeTableSuffixOfLot(quint32 nLotID);
// The quoted table name for a suffix: `Clients_Errors` + suffix.
QString codeTable(const QString &sSuffix);

// The column that supplies a code's text (Description or Transform1..10).
QString textColumn();

// Distinct (value, name) pairs of a module's codes: areas, types of an
// area, grades of an area and type with their text, ordered by grade.
using Choices = QList<QPair<QString, QString>>;
Choices areaChoices(const QString &sTable, const QString &sModule);
Choices typeChoices(const QString &sTable, const QString &sModule, const QString &sArea);
Choices gradeChoices(const QString &sTable, const QString &sModule, const QString &sArea, const QString &sType,
                     const QString &sTextColumn);

// The text of a code in a module, empty when the table has no such code.
QString codeText(const QString &sTable, const QString &sModule, const QString &sCode, const QString &sTextColumn);

// A codes text split into its codes; empty pieces are skipped.
QStringList splitCodes(const QString &sCodes);
// Codes sorted (case-sensitive) and joined by single spaces.
QString joinCodes(QStringList lCodes);

// The condition on Units_Pictures.Refurbished that picture statements of
// one audit add: empty without double auditing.
QString auditCondition(bool bDoubleAuditing, bool bSecondAudit);
// This unit's picture rows: bound ones (:UnitID) or pending ones of its
// hardware id (:HwID).
QString unitRowsCondition();

// Whether the unit has a picture row bound to it for the code in the audit.
bool unitHasPictureRow(quint32 nUnitID, const QString &sCode, bool bDoubleAuditing, bool bSecondAudit);

} // namespace ObsCodes
