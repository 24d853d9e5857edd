#pragma once

class QString;
class QVariant;
class XlsxReader;

// How the tab's imports turn a spreadsheet cell into the text they work
// with. A whole number reads as its digits, without the ".0" a number cell
// always carries ("1234", not "1234.0"), so that a UnitID column typed as
// numbers gives UnitIDs; other numbers read in their shortest exact form
// with a "." ("12.5"); texts read as they stand, or trimmed where the
// import asks for it; an empty or missing cell reads as "".
namespace ZlcImportCell {

enum class Spacing { AsItStands, Trimmed };

QString text(const QVariant &value);
// The cell of the reader's current sheet, rows and columns from 1.
QString text(const XlsxReader &reader, int row, int column, Spacing spacing = Spacing::AsItStands);

// A cell text as a UnitID: its digits alone (blanks around them allowed)
// that fit an unsigned 32-bit number, written without leading zeros; empty
// for any other text ("false", "1 OR 1=1", "502;DROP", "-5", "12.5").
QString unitId(const QString &sText);
// The message that ends a UnitID import that skipped cells.
QString skippedCellsText(int nImported, int nSkipped);

} // namespace ZlcImportCell
