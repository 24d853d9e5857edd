#include "export/exportnumbers.h"

#include <QLocale>

namespace {

QLocale numberLocale()
{
    // The C locale groups with "," and uses "."; only the grouping is
    // switched on, which it leaves out by default.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

} // namespace

QString exportNumberText(double value, int nDecimals)
{
    return numberLocale().toString(value, 'f', nDecimals);
}

double exportNumberValue(const QString &sText)
{
    bool bOk = false;
    const double value = numberLocale().toDouble(sText.trimmed(), &bOk);
    return bOk ? value : 0.0;
}
