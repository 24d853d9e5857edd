/*
 * Matches the whole text against one case-insensitive pattern, built once and kept; empty text is
 * refused before the match.
 */
#include "admin/zlcemailcheck.h"

#include <QRegularExpression>
#include <QString>

bool isValidEmail(const QString &sText)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("\\b[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,63}\\b")),
        QRegularExpression::CaseInsensitiveOption);
    return !sText.isEmpty() && pattern.match(sText).hasMatch();
}
