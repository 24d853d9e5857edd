/*
 * Turns cell values into text and texts into UnitIDs. The overload for a reader fetches the cell
 * and passes its value to the other one, which sends doubles through numberText; unitId then works
 * on any text.
 */
#include "selection/zlcimportcell.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <cmath>

#include "xlsx/xlsxreader.h"

namespace {

// Above this a double no longer holds every whole number exactly.
constexpr double kLargestExactWhole = 9007199254740992.0;
// UnitIDs are unsigned 32-bit numbers.
constexpr int kMaxUnitIdDigits = 10;
constexpr quint64 kLargestUnitId = 4294967295u;

QString numberText(double value)
{
    // 1234.0 gives "1234", while 12.5 goes on to the shortest form. Infinity and NaN must not
    // reach the cast, which is undefined for them.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= kLargestExactWhole)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

namespace ZlcImportCell {

QString text(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.type() == QVariant::Double)
        return numberText(value.toDouble());
    return value.toString();
}

QString text(const XlsxReader &reader, int row, int column, Spacing spacing)
{
    const QString sText = text(reader.read(row, column));
    return spacing == Spacing::Trimmed ? sText.trimmed() : sText;
}

// The length limit keeps the sum far below the range of 64 bits, so the value can be compared
// after the loop. "0042" gives "42"; "4294967296" is one too large and gives an empty text.
QString unitId(const QString &sText)
{
    const QString sTrimmed = sText.trimmed();
    if (sTrimmed.isEmpty() || sTrimmed.size() > kMaxUnitIdDigits)
        return QString();
    quint64 nValue = 0;
    for (const QChar c : sTrimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
        nValue = nValue * 10 + quint64(c.unicode() - '0');
    }
    return nValue <= kLargestUnitId ? QString::number(nValue) : QString();
}

QString skippedCellsText(int nImported, int nSkipped)
{
    return QCoreApplication::translate("ZlcImportCell", "UnitIDs imported: %1. Cells skipped, holding no UnitID: %2.")
        .arg(nImported)
        .arg(nSkipped);
}

} // namespace ZlcImportCell
