/*
 * Shortens strings to a bound counted in UTF-16 units.
 */
#include "bounded/servertext.h"

QString cutServerText(const QString &sText, int nBound)
{
    if (sText.size() <= nBound)
        return sText;
    if (nBound <= 0)
        return QString();
    // One unit is reserved for the ellipsis: a bound of 256 keeps 255.
    int nKeep = nBound - 1;
    if (nKeep > 0 && sText.at(nKeep - 1).isHighSurrogate())
        --nKeep;
    return sText.left(nKeep) + QChar(0x2026);
}
