/*
 * Judges the text of a condition before it goes into a larger statement, without running it.
 * isSingleTerm walks the characters and tracks quotes and bracket depth; holdsNoneOf is a plain
 * substring search; otherRowsRefusal works on the tokens of PagrexSqlExaminer and returns a
 * message, where an empty one means the condition is accepted. The three keep no state between
 * calls and do not call each other, so a caller has to combine those it needs.
 */
#include "selection/zlcconditioncheck.h"

#include <QCoreApplication>
#include <QSet>

#include "report/engine/pagrexsqlexaminer.h"

QString ZlcConditionCheck::shapeMessage()
{
    return QCoreApplication::translate("ZlcConditionCheck",
                                       "The condition may not contain ';', comments or unbalanced brackets.");
}

// A balanced count is not enough: "a) OR (b" has one bracket of each kind, but in parentheses it
// becomes "(a) OR (b)", two terms. The depth falls to -1 at its first bracket, and the condition
// is refused there. An empty condition passes.
bool ZlcConditionCheck::isSingleTerm(const QString &sCondition)
{
    int depth = 0;
    QChar quote; // the open quote: ', " or `; null outside
    const int length = sCondition.size();
    for (int i = 0; i < length; ++i) {
        const QChar c = sCondition.at(i);
        // A null character stands in after the last one, so the tests for pairs fail at the end of
        // the text.
        const QChar next = i + 1 < length ? sCondition.at(i + 1) : QChar();
        // Inside quotes nothing but the closing quote counts, so ';' or a bracket in a value does
        // no harm. In 'it''s' the doubled quote is skipped as a pair and the string stays open
        // until the last quote. The skip after a backslash does the same for \'.
        if (!quote.isNull()) {
            // The server takes a backslash as an escape inside strings (not
            // inside back-quoted names); a doubled quote stands for itself.
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`'))
                ++i;
            else if (c == quote && next == quote)
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            quote = c;
        else if (c == QLatin1Char(';') || c == QLatin1Char('#'))
            return false;
        else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
            return false;
        else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
            return false;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth < 0)
            return false;
    }
    // A quote still open here would swallow the closing parenthesis and whatever follows the
    // condition in the statement.
    return quote.isNull() && depth == 0;
}

// The words must be given in lower case, as only the condition is lowered. The match is by
// substring: "update" also refuses a column named LastUpdated. An empty list refuses nothing.
bool ZlcConditionCheck::holdsNoneOf(const QString &sCondition, const QStringList &lWords)
{
    const QString sLower = sCondition.trimmed().toLower();
    for (const QString &sWord : lWords)
        if (sLower.contains(sWord))
            return false;
    return true;
}

namespace {

// The server's own functions that compute on the values they are given and
// read no table: what a search condition needs. A stored function, a
// qualified name or anything else followed by "(" may read other lots, and
// SLEEP and BENCHMARK would tell by their time whether the server looked at
// one. Keywords that brackets may follow are listed too.
const QSet<QString> &callableWords()
{
    // Built on the first call and shared from then on. Entries have to be in lower case, because
    // otherRowsRefusal lowers a name before it looks it up.
    static const QSet<QString> kWords = [] {
        QSet<QString> words;
        const char *const kList[] = {
            // keywords and type names before brackets
            "and", "or", "xor", "not", "in", "is", "like", "between", "regexp", "rlike", "when", "then", "else",
            "case", "exists", "as", "interval", "escape", "div", "mod", "binary", "char", "varchar", "decimal", "dec",
            "numeric", "signed", "unsigned", "integer", "int", "double", "float", "date", "datetime", "time",
            "timestamp", "year", "nchar", "national", "using", "from", "for", "both", "leading", "trailing", "row",
            // control flow and comparison
            "if", "ifnull", "nullif", "coalesce", "isnull", "greatest", "least", "strcmp", "field",
            "elt", "find_in_set",
            // strings
            "concat", "concat_ws", "length", "char_length", "character_length", "octet_length", "bit_length",
            "lower", "upper", "lcase", "ucase", "left", "right", "substring", "substr", "mid", "substring_index",
            "trim", "ltrim", "rtrim", "lpad", "rpad", "replace", "reverse", "repeat", "space", "instr", "locate",
            "position", "ascii", "ord", "hex", "unhex", "format", "soundex", "quote", "regexp_replace",
            "regexp_instr", "regexp_substr", "collate", "convert", "cast", "md5", "sha1", "sha2", "crc32",
            "json_extract", "json_value", "json_unquote", "json_contains", "json_length", "json_valid",
            // numbers
            "abs", "ceil", "ceiling", "floor", "round", "sign", "sqrt", "pow", "power", "exp", "ln",
            "log", "log2", "log10", "pi", "conv", "bin", "oct", "rand",
            // dates
            "now", "curdate", "curtime", "current_date", "current_time", "current_timestamp", "sysdate",
            "utc_date", "utc_timestamp", "date_add", "date_sub", "adddate", "subdate", "addtime", "subtime",
            "datediff", "timediff", "timestampdiff", "timestampadd", "date_format", "time_format", "str_to_date",
            "from_unixtime", "unix_timestamp", "extract", "month", "monthname", "day", "dayofmonth", "dayofweek",
            "dayofyear", "dayname", "week", "weekday", "weekofyear", "yearweek", "quarter", "hour", "minute",
            "second", "microsecond", "last_day", "makedate", "maketime", "to_days", "from_days", "to_seconds",
            "sec_to_time", "time_to_sec", "period_add", "period_diff"};
        for (const char *pWord : kList)
            words.insert(QLatin1String(pWord));
        return words;
    }();
    return kWords;
}

QString otherRowsMessage(const QString &sWhat)
{
    return QCoreApplication::translate("ZlcConditionCheck",
                                       "For a user limited to owners a condition may not read other rows: %1 is "
                                       "not allowed.")
        .arg(sWhat);
}

} // namespace

// Two passes over the tokens: the first refuses the words that begin a subquery, the second
// refuses calls that are not on the list. LOWER(Name) = 'x' passes, since lower is listed;
// SLEEP(5) is refused with a message that names SLEEP. A text the scanner finds fault with gets
// the shape message.
QString ZlcConditionCheck::otherRowsRefusal(const QString &sCondition)
{
    using Token = PagrexSqlExaminer::Token;
    const PagrexSqlExaminer::Scan scan = PagrexSqlExaminer::scan(sCondition);
    if (!scan.fault.isEmpty())
        return shapeMessage();
    const QVector<Token> &tokens = scan.tokens;
    for (const Token &token : tokens)
        if (token.isWord("SELECT") || token.isWord("TABLE") || token.isWord("VALUES"))
            return otherRowsMessage(QCoreApplication::translate("ZlcConditionCheck", "a subquery (%1)")
                                        .arg(token.text.toUpper()));
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        const bool bCall = i + 1 < tokens.size() && tokens.at(i + 1).isSymbol('(');
        // A bracket after a symbol, as in "= (" or "((", only groups, so it is not a call.
        // Keywords such as AND do reach the test below and pass because they are listed.
        if (!bCall || token.kind == Token::Text || token.kind == Token::Symbol)
            continue;
        const bool bQualified = i > 0 && tokens.at(i - 1).isSymbol('.');
        // A listed name does not help when it is qualified or back-quoted: other.lower(x) and
        // `lower`(x) are both refused, as either form can name a stored function.
        if (bQualified || token.kind == Token::QuotedName || !callableWords().contains(token.text.toLower()))
            return otherRowsMessage(QCoreApplication::translate("ZlcConditionCheck", "the function %1")
                                        .arg(token.text));
    }
    return QString();
}
