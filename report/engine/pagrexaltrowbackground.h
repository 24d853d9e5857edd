#pragma once

#include <QColor>

// The background a detail paints behind every other row.
struct PagrexAltRowBackground
{
    // A PagrexSection::AltBackRowMode: off, or on odd or on even rows.
    int mode = 0;
    QColor color = QColor(220, 220, 220);
    // The report object's colour instead of color.
    bool useDefaultColor = true;
};
