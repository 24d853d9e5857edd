#include "report/engine/pagrexgroup.h"

#include "report/engine/pagrexdatasource.h"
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
    m_scriptExpression = m_groupExp.contains(QLatin1String("<%"));
    m_datePart = -1;
    m_valueReference = m_groupExp;
    if (m_scriptExpression)
        return;
    static const QLatin1String kDateOpeners[] = {QLatin1String("$YEAR{"), QLatin1String("$MONTH{"),
                                                 QLatin1String("$WEEK{"), QLatin1String("$DAY{")};
    for (int i = 0; i < 4; ++i) {
        if (m_groupExp.startsWith(kDateOpeners[i])) {
            m_datePart = i;
            m_valueReference = PagrexExpressionNames::enclosedName(m_groupExp, 0, kDateOpeners[i].size());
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
