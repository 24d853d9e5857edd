/*
 * Builds the style sheet for one named frame: the kind picks a template and a default background,
 * which a given colour replaces.
 */
#include "widgets/zlxframestyle.h"

namespace ZlxFrameStyle {

QString sheet(const QString &sObjectName, int nKind, const QString &sColour)
{
    if (sObjectName.isEmpty())
        return QString();
    QString sheet, defaultColour;
    switch (nKind) {
    case 0:
        sheet = QStringLiteral("QFrame#%1 { background-color: %2; }");
        defaultColour = QStringLiteral("white");
        break;
    case 1:
        sheet = QStringLiteral("QFrame#%1 { background-color: %2; border-top: 1px solid white; "
                               "margin-left:1px; margin-right: 1px; margin-bottom: 1px; }");
        defaultColour = QStringLiteral("#F1F3F5");
        break;
    case 2:
    case 3:
        sheet = QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid #3AACEF;}");
        defaultColour = QStringLiteral("white");
        break;
    default:
        return QString();
    }
    // Both places are filled in one pass, so a "%2" inside the name stays as it is. Name "head"
    // with kind 0 gives "QFrame#head { background-color: white; }".
    return sheet.arg(sObjectName, sColour.isEmpty() ? defaultColour : sColour);
}

} // namespace ZlxFrameStyle
