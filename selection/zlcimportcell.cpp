#include "selection/zlcimportcell.h"

#include <QLocale>
#include <QString>
#include <QVariant>

#include <cmath>

#include "xlsx/xlsxreader.h"

namespace {

// Above this a double no longer holds every whole number exactly.
constexpr double kLargestExactWhole = 9007199254740992.0;

QString numberText(double value)
{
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

} // namespace ZlcImportCell
