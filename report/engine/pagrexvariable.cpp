/*
 * Keeps the running result of a report variable while rows are added, taken out and put back. The
 * function type decides which state counts: an integer counter, a double accumulator, or the list
 * of samples for the deviation, and update() derives the shown value from it. reset() loads the
 * start value, so the function type and the initial value have to be set before it. hold() replays
 * the value last added without replacing it, so a take-out can be followed by a put-back.
 */
#include "report/engine/pagrexvariable.h"

#include "report/engine/pagrexutils.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// The order must match FunctionType, because the index found here is stored as the type and used
// to get the name back: AVERAGE is at index 2, as is Average.
const QStringList &functionNames()
{
    static const QStringList kNames = {
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("AVERAGE"),
        QStringLiteral("STD"), QStringLiteral("MIN"), QStringLiteral("MAX"),
        QStringLiteral("SYSTEM")};
    return kNames;
}

const QStringList &scopeNames()
{
    static const QStringList kNames = {
        QStringLiteral("Report"), QStringLiteral("Page"), QStringLiteral("Group")};
    return kNames;
}

// Truncates toward zero; values outside the int range (the MIN start value)
// would be undefined to convert, and the counter is not used for them.
int truncatedInt(double x)
{
    // The negated comparison lets NaN fail as well, which gives 0. 2.9 becomes 2, -2.9 becomes -2
    // and 3e9 becomes 0.
    if (!(std::fabs(x) < double(std::numeric_limits<int>::max())))
        return 0;
    return int(x);
}

} // namespace

PagrexVariable::PagrexVariable()
    : PagrexData(Num)
{
}

void PagrexVariable::setFunctionType(const QString &name)
{
    const int index = functionNames().indexOf(name.toUpper());
    m_funcType = index >= 0 ? index : Count;
}

QString PagrexVariable::functionTypeName() const
{
    return functionNames().value(m_funcType);
}

void PagrexVariable::setScope(const QString &name)
{
    const QString upper = name.toUpper();
    m_scope = ReportScope;
    for (int i = 0; i < scopeNames().size(); ++i) {
        if (scopeNames().at(i).toUpper() == upper)
            m_scope = i;
    }
}

QString PagrexVariable::scopeName() const
{
    return scopeNames().value(m_scope);
}

double PagrexVariable::initialValue() const
{
    switch (m_funcType) {
    case Count: return m_initialInt;
    // MIN ignores the stored start and begins above ordinary values, so that the first row
    // replaces it.
    case Min: return kMinStartValue;
    default: return m_initialDouble;
    }
}

void PagrexVariable::setInitialValue(double x)
{
    if (m_funcType == Count) {
        m_initialInt = truncatedInt(x);
        m_initialDouble = 0;
    } else {
        m_initialDouble = x;
        m_initialInt = 0;
    }
}

void PagrexVariable::setCurrentValue(double x)
{
    if (m_funcType == Count) {
        m_counter = truncatedInt(x);
        m_value = m_counter;
    } else {
        m_accumulator = x;
        m_value = x;
    }
    m_dataType = Num;
}

void PagrexVariable::reset()
{
    if (m_funcType == Count)
        m_accumulator = m_initialInt;
    else if (m_funcType == Min)
        m_accumulator = kMinStartValue;
    else
        m_accumulator = m_initialDouble;
    m_counter = truncatedInt(m_accumulator);
    m_samples.clear();
    m_value = m_accumulator;
}

void PagrexVariable::update(const QVariant &value, int mode)
{
    const int sign = mode == TakeOut ? -1 : 1;
    const double v = value.toDouble();
    switch (m_funcType) {
    case Count:
        m_counter += sign;
        m_value = m_counter;
        break;
    case Sum:
        m_accumulator += sign * v;
        m_value = m_accumulator;
        break;
    case Average:
        m_counter += sign;
        m_accumulator += sign * v;
        // A hold can take the only row out again; show 0 rather than inf/NaN.
        m_value = m_counter != 0 ? m_accumulator / m_counter : 0.0;
        break;
    case Std:
        m_counter += sign;
        m_accumulator += sign * v;
        // The samples work as a stack: taking out drops the newest one. Samples 2, 4, 9 become 2,
        // 4 and the deviation goes from about 2.94 to 1.
        if (mode == TakeOut) {
            if (!m_samples.isEmpty())
                m_samples.removeLast();
        } else {
            m_samples.append(v);
        }
        m_value = PagrexUtils::standardDeviation(m_samples);
        break;
    case Min:
        if (v < m_accumulator)
            m_accumulator = v;
        m_value = m_accumulator;
        break;
    case Max:
        if (v > m_accumulator)
            m_accumulator = v;
        m_value = m_accumulator;
        break;
    default:
        break;
    }
    if (m_funcType >= Count && m_funcType <= Max)
        m_dataType = Num;
    // hold() passes this value in again with another mode, so only a plain Add may change it.
    if (mode == Add)
        m_lastAdded = value;
}

void PagrexVariable::hold(int mode)
{
    update(m_lastAdded, mode);
}
