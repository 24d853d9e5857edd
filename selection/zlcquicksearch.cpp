/*
 * Turns one line of search text into a condition with its bound values, or into a refusal. The
 * constructor does all the work: a refused text returns early, with the statement and the values
 * still empty, so outcome() has to be read first. The search statement and the grid's statement
 * are built from the same condition and table text, and therefore take the same values in the same
 * order.
 */
#include "selection/zlcquicksearch.h"

#include <QRegularExpression>

#include "lots/unitsgridsql.h"
#include "selection/zlcconditioncheck.h"
#include "selection/zlcsearchtimelimit.h"

ZlcQuickSearch::ZlcQuickSearch(const QString &sText, bool bDeviceSerials, const ZlcOwnerLimit &limit)
{
    QString sCondition;
    if (sText.toLower().contains(QLatin1String("sql:"))) {
        QString sUser = sText;
        sUser.remove(QRegularExpression(QStringLiteral("sql:"), QRegularExpression::CaseInsensitiveOption));
        if (!ZlcConditionCheck::holdsNoneOf(sUser, {QStringLiteral("insert into"), QStringLiteral("update "),
                                                    QStringLiteral("delete from"), QStringLiteral("alter table")})) {
            m_outcome = RefusedWords;
            return;
        }
        if (!ZlcConditionCheck::isSingleTerm(sUser)) {
            m_outcome = RefusedShape;
            return;
        }
        // Only a limited user's condition is tested here; for others m_sRefusal stays empty and
        // the next test lets the text through.
        if (!limit.isUnlimited())
            m_sRefusal = ZlcConditionCheck::otherRowsRefusal(sUser);
        if (!m_sRefusal.isEmpty()) {
            m_outcome = RefusedOtherRows;
            return;
        }
        // The parentheses keep an OR in the user's text apart from the device alternative appended
        // below.
        sCondition = QStringLiteral("(%1)").arg(sUser);
    } else if (!sText.contains(QLatin1Char(','))) {
        sCondition = valueCondition({sText.toUpper().trimmed()});
    } else {
        QStringList terms;
        for (const QString &sPart : sText.toUpper().split(QLatin1Char(',')))
            terms << sPart.trimmed();
        sCondition = valueCondition(terms);
    }
    if (bDeviceSerials) {
        // These two values follow the four of each term, as their placeholders do: "A,B" with
        // devices binds 4 + 4 + 2 = 10 values.
        const QString sPattern = QStringLiteral("%%1%").arg(sText.trimmed().toUpper());
        sCondition += QStringLiteral(" OR UnitID IN (SELECT UnitID FROM Units_Devices WHERE upper(Serial) LIKE ? "
                                     "OR (Category = 'BOARD' AND Info2 LIKE ?))");
        m_lValues << sPattern << sPattern;
    }
    m_sCondition = QStringLiteral("(%1)").arg(sCondition);
    m_sUnits = limit.unitsTable(sCondition);
    m_sSettings = limit.unitsTableSettings();
    // One arg() call fills both places at once, so a "%2" inside either text, as in LIKE '%2%', is
    // left alone.
    m_sStatement = ZlcSearchTimeLimit::limited(
        QStringLiteral("SELECT UnitID FROM %1 WHERE %2").arg(m_sUnits, m_sCondition), m_sSettings);
}

// Needs outcome() to be Ready, since a refusal returns before the table and the condition are set.
// A kept list "12,15" gives "UnitID IN (12,15) OR (...)" and adds no placeholder.
QString ZlcQuickSearch::gridStatement(const QString &sKeptList) const
{
    // The kept units are read from the same units as the search, so that a
    // limited user's grid never shows a unit outside the limit.
    const QString sWhere = sKeptList.isEmpty()
        ? m_sCondition
        : QStringLiteral("UnitID IN (%1) OR (%2)").arg(sKeptList, m_sCondition);
    const QString sFound = QStringLiteral("SELECT UnitID AS FoundID FROM %1 WHERE %2").arg(m_sUnits, sWhere);
    return ZlcSearchTimeLimit::limited(UnitsGridSql::foundUnitsStatement(sFound), m_sSettings);
}

// Appends to m_lValues while it writes the placeholders, so it may run only once per search and
// before other values are added. The term "AB" becomes the pattern "%AB%", bound four times.
QString ZlcQuickSearch::valueCondition(const QStringList &lTerms)
{
    QStringList alternatives;
    for (const QString &sTerm : lTerms) {
        const QString sPattern = QStringLiteral("%%1%").arg(sTerm);
        alternatives << QStringLiteral("CAST(UnitID AS CHAR) LIKE ? OR upper(SerialNumber) LIKE ? "
                                       "OR upper(AssetTag) LIKE ? OR upper(Model) LIKE ?");
        m_lValues << sPattern << sPattern << sPattern << sPattern;
    }
    return QStringLiteral("(%1)").arg(alternatives.join(QStringLiteral(" OR ")));
}
