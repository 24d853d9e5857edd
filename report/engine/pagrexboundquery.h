#pragma once

// A data source's query text with its $P{} and $D{} tokens taken out of
// the SQL text and held as values to bind, so that no value can change what
// the statement does. A token with the same quote on both sides is one
// value (the quotes go); a comma list outside quotes ("1001,1002") becomes
// one value per item, so that IN ($P{UnitIDList}) still lists them all;
// any other token is one value. A token that does not resolve is "N/A".

#include <QChar>
#include <QString>
#include <QVariantList>

class PagrexEvaluator;

struct PagrexBoundQuery
{
    // Where a value goes in the statement. Private-use characters never
    // occur in SQL text.
    static constexpr char16_t kValueMarker = 0xE000;

    // The statement with a marker for each value, in order.
    QString statement;
    QVariantList values;

    // Which tokens become values; with ParameterTokens a $D{} token stays
    // in the statement as written.
    enum Tokens { AllTokens, ParameterTokens };

    static PagrexBoundQuery bind(const QString &query, PagrexEvaluator *evaluator, Tokens tokens = AllTokens);
    // The statement with "?" for each marker, as prepare() takes it.
    QString placeholderStatement() const;

private:
    void appendValue(const QVariant &value, bool quoted);
};
