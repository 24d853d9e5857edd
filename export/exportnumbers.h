#pragma once

#include <QString>

// Numbers that the exports write as readable text (CSV cells, values
// totals, defect-code values) use one fixed form, "1,234.50", whatever the
// user's locale, so that a file reads the same at every site and the
// values totals can parse back what the code registry wrote.
QString exportNumberText(double value, int nDecimals);
// Reads that form back; text that is no number gives 0.
double exportNumberValue(const QString &sText);
