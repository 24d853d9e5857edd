/*
 * Keeps one group's parsed expression and the bookkeeping of its current and previous instance.
 * setGroupExp() takes the expression apart once, and from then on setValue() compares each value
 * it is given with the one before. The outcome is changed(), by which PagrexGroupPrinter decides
 * on footers and headers. reset() puts the marker value back, so that the next row opens a new
 * instance.
 */
#include "report/engine/pagrexgroup.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexsection.h"

const QString PagrexGroup::kNotEvaluated = QStringLiteral("**CC**");
const QString PagrexGroup::kConstantExpression = QStringLiteral("%CONST");

PagrexGroup::PagrexGroup(PagrexSection *detail)
    : m_detail(detail)
    , m_currentValue(kNotEvaluated)
{
}

void PagrexGroup::setGroupExp(const QString &expression)
{
    m_groupExp = expression == QLatin1String("0") ? kConstantExpression : expression;
    m_scriptExpression = PagrexEvaluator::hasScript(m_groupExp);
    m_datePart = NoDatePart;
    m_valueReference = m_groupExp;
    // A script is kept whole: it gets no date part, even if it starts with one of the openers
    // below.
    if (m_scriptExpression)
        return;
    static const struct {
        QLatin1String opener;
        DatePart part;
    } kDateOpeners[] = {{QLatin1String("$YEAR{"), YearPart}, {QLatin1String("$MONTH{"), MonthPart},
                        {QLatin1String("$WEEK{"), WeekPart}, {QLatin1String("$DAY{"), DayPart}};
    for (const auto &date : kDateOpeners) {
        if (m_groupExp.startsWith(date.opener)) {
            m_datePart = date.part;
            m_valueReference = PagrexExpressionNames::enclosedName(m_groupExp, 0, date.opener.size());
            return;
        }
    }
}

void PagrexGroup::reset()
{
    m_currentValue = kNotEvaluated;
    m_changed = true;
    m_firstValue.clear();
    m_lastValue.clear();
    m_rowCount = 0;
}

void PagrexGroup::setValue(const QString &value)
{
    // With the values A, A, B the second row raises the count to 2; the third is a change, moves
    // the first row and value of A to the previous fields and starts the count at 1.
    m_changed = value != m_currentValue;
    if (!m_changed) {
        m_lastValue = value;
        ++m_rowCount;
        m_lastRow = currentDetailRow();
    } else {
        m_previousFirstRow = m_firstRow;
        m_previousLastRow = m_lastRow;
        m_previousFirstValue = m_firstValue;
        m_previousLastValue = m_lastValue;
        m_firstValue = value;
        m_firstRow = currentDetailRow();
        m_rowCount = 1;
    }
    m_currentValue = value;
}

int PagrexGroup::currentDetailRow() const
{
    const PagrexDataSource *source = m_detail ? m_detail->dataSource() : nullptr;
    return source ? source->cursor().row : -1;
}
