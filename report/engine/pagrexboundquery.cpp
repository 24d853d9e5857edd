/*
 * Splits a query into statement text and values to bind in one pass from left to right. bind()
 * copies plain characters, looks up each token through the evaluator and passes the result to
 * appendValue(), which adds one marker per value, so markers and values keep the same number and
 * order. placeholderStatement() then turns the markers into question marks.
 */
#include "report/engine/pagrexboundquery.h"

#include "report/engine/pagrexevaluator.h"

namespace {

bool isTokenStart(const QString &text, int at, PagrexBoundQuery::Tokens tokens)
{
    return text.midRef(at, 3) == QLatin1String("$P{")
        || (tokens == PagrexBoundQuery::AllTokens && text.midRef(at, 3) == QLatin1String("$D{"));
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

} // namespace

PagrexBoundQuery PagrexBoundQuery::bind(const QString &query, PagrexEvaluator *evaluator, Tokens tokens)
{
    PagrexBoundQuery bound;
    QString &statement = bound.statement;
    int at = 0;
    while (at < query.size()) {
        if (!isTokenStart(query, at, tokens)) {
            statement += query.at(at++);
            continue;
        }
        const int close = query.indexOf(QLatin1Char('}'), at + 3);
        if (close < 0) {
            statement += query.midRef(at);
            break;
        }
        const bool parameter = query.at(at + 1) == QLatin1Char('P');
        // In "$P{ID}" at 0 the brace closes at 5, so the name is the 2 characters from 3.
        const QString name = query.mid(at + 3, close - at - 3);
        QVariant value;
        const bool resolved = evaluator
            && (parameter ? evaluator->parameterValue(name, value) : evaluator->dataSourceValue(name, value));
        if (!resolved)
            value = QStringLiteral("N/A");
        // A token with the same quote on both sides is one value; the quotes go.
        const bool quoted = !statement.isEmpty() && close + 1 < query.size() && isQuote(statement.back())
            && query.at(close + 1) == statement.back();
        // The opening quote has already been copied and is taken back here; the closing one is
        // skipped when at moves on. So name = '$P{N}' becomes name = and one marker.
        if (quoted)
            statement.chop(1);
        bound.appendValue(value, quoted);
        at = close + 1 + (quoted ? 1 : 0);
    }
    return bound;
}

void PagrexBoundQuery::appendValue(const QVariant &value, bool quoted)
{
    const QString text = value.toString();
    if (quoted || value.type() != QVariant::String || !text.contains(QLatin1Char(','))) {
        statement += QChar(kValueMarker);
        values << value;
        return;
    }
    // A list such as "1001,1002,1003" outside quotes: one value per item.
    const QStringList items = text.split(QLatin1Char(','));
    // "1001, 1002" gives two markers with a comma between them and the values "1001" and "1002";
    // an empty item still gets a marker and an empty value.
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            statement += QStringLiteral(", ");
        statement += QChar(kValueMarker);
        values << items.at(i).trimmed();
    }
}

QString PagrexBoundQuery::placeholderStatement() const
{
    QString text = statement;
    text.replace(QChar(kValueMarker), QLatin1Char('?'));
    return text;
}
