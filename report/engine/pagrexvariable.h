#pragma once

#include "report/engine/pagrexdata.h"

#include <QList>

class PagrexDataSource;

// A report variable: counts, sums, averages, deviations, minima or maxima of
// an expression over the rows, or holds a value set by the program (SYSTEM).
class PagrexVariable : public PagrexData
{
public:
    enum FunctionType { Count = 0, Sum, Average, Std, Min, Max, System };
    enum Scope { ReportScope = 0, PageScope, GroupScope };
    // update() modes: add the current row, take it out again, put it back.
    enum UpdateMode { Add = 0, TakeOut = 1, PutBack = 2 };

    // The start of a MIN variable: just below the largest double.
    static constexpr double kMinStartValue = 1.79769e+308;

    PagrexVariable();

    int functionType() const { return m_funcType; }
    void setFunctionType(int type) { m_funcType = type; }
    // Case-insensitive; anything unknown gives COUNT.
    void setFunctionType(const QString &name);
    QString functionTypeName() const;

    int scope() const { return m_scope; }
    void setScope(int scope) { m_scope = scope; }
    void setScope(const QString &name);
    QString scopeName() const;

    PagrexDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(PagrexDataSource *source) { m_dataSource = source; }
    QString expression() const { return m_expression; }
    void setExpression(const QString &expression) { m_expression = expression; }

    double initialValue() const;
    // Call after the function type is set: COUNT keeps an integer start.
    void setInitialValue(double x);
    void setCurrentValue(double x);

    double accumulator() const { return m_accumulator; }
    int counter() const { return m_counter; }
    QList<double> samples() const { return m_samples; }
    QVariant lastAdded() const { return m_lastAdded; }

    void reset();
    void update(const QVariant &value, int mode = Add);
    // Takes the last added value out (TakeOut) or puts it back (PutBack).
    void hold(int mode);

private:
    int m_funcType = Count;
    int m_scope = ReportScope;
    PagrexDataSource *m_dataSource = nullptr;
    QString m_expression;
    double m_accumulator = 0;
    int m_counter = 0;
    QList<double> m_samples;
    double m_initialDouble = 0;
    int m_initialInt = 0;
    QVariant m_lastAdded;
};
