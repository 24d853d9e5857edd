#include "report/engine/pagrexsqlexaminer.h"

#include <QCoreApplication>

namespace {

using Token = PagrexSqlExaminer::Token;

QString say(const char *text)
{
    return QCoreApplication::translate("PagrexSqlExaminer", text);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The server takes "--" as a comment only before a blank or a control
// character; "1--1" is a subtraction.
bool opensLineComment(const QString &sql, int i)
{
    if (sql.midRef(i, 2) != QLatin1String("--"))
        return false;
    return i + 2 >= sql.size() || sql.at(i + 2).isSpace() || sql.at(i + 2).unicode() < 0x20;
}

int lineEnd(const QString &sql, int from)
{
    const int end = sql.indexOf(QLatin1Char('\n'), from);
    return end < 0 ? sql.size() : end;
}

// Index just past the closing quote, or -1 when the quote stays open. The
// server takes a backslash as an escape in texts, not in back-quoted names;
// a doubled quote stands for itself in both.
int quoteEnd(const QString &sql, int open, QString *content)
{
    const QChar quote = sql.at(open);
    const bool escapes = quote != QLatin1Char('`');
    for (int i = open + 1; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (escapes && c == QLatin1Char('\\') && i + 1 < sql.size()) {
            content->append(sql.at(++i));
        } else if (c == quote && i + 1 < sql.size() && sql.at(i + 1) == quote) {
            content->append(c);
            ++i;
        } else if (c == quote) {
            return i + 1;
        } else {
            content->append(c);
        }
    }
    return -1;
}

// Index of the token after the bracket group that opens at index open.
int pastGroup(const QVector<Token> &tokens, int open)
{
    int depth = 0;
    for (int i = open; i < tokens.size(); ++i) {
        if (tokens.at(i).isSymbol('('))
            ++depth;
        else if (tokens.at(i).isSymbol(')') && --depth == 0)
            return i + 1;
    }
    return tokens.size();
}

int pastOpeningBrackets(const QVector<Token> &tokens, int i)
{
    while (i < tokens.size() && tokens.at(i).isSymbol('('))
        ++i;
    return i;
}

QString startRefusal(const QString &word)
{
    return say("it starts with %1; only SELECT, WITH … SELECT, SHOW, DESCRIBE and EXPLAIN statements are run.")
        .arg(word);
}

} // namespace

bool PagrexSqlExaminer::Token::isWord(const char *upper) const
{
    return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

bool PagrexSqlExaminer::Token::isSymbol(char symbol) const
{
    return kind == Symbol && text.size() == 1 && text.at(0) == QLatin1Char(symbol);
}

PagrexSqlExaminer::Scan PagrexSqlExaminer::scan(const QString &sql)
{
    Scan result;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('#') || opensLineComment(sql, i)) {
            i = lineEnd(sql, i);
        } else if (sql.midRef(i, 2) == QLatin1String("/*")) {
            // "/*! … */" and "/*M! … */" are run by the server as code.
            if (sql.midRef(i, 3) == QLatin1String("/*!") || sql.midRef(i, 4) == QLatin1String("/*M!")) {
                result.fault = say("it holds a comment that the server runs as code (/*! … */).");
                return result;
            }
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                result.fault = say("a comment is not closed.");
                return result;
            }
            i = end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            Token token;
            token.kind = c == QLatin1Char('`') ? Token::QuotedName : Token::Text;
            token.position = i;
            i = quoteEnd(sql, i, &token.text);
            if (i < 0) {
                result.fault = say("a quote is not closed.");
                return result;
            }
            result.tokens.append(token);
        } else if (isWordChar(c)) {
            Token token;
            token.kind = Token::Word;
            token.position = i;
            while (i < sql.size() && isWordChar(sql.at(i)))
                ++i;
            token.text = sql.mid(token.position, i - token.position);
            result.tokens.append(token);
        } else {
            Token token;
            token.position = i;
            token.text = QString(c);
            result.tokens.append(token);
            ++i;
        }
    }
    return result;
}

QString PagrexSqlExaminer::readRefusal(const QString &sql)
{
    const Scan scanned = scan(sql);
    if (!scanned.fault.isEmpty())
        return scanned.fault;
    const QVector<Token> &tokens = scanned.tokens;
    for (int i = 0; i < tokens.size(); ++i) {
        if (!tokens.at(i).isSymbol(';'))
            continue;
        for (int j = i + 1; j < tokens.size(); ++j)
            if (!tokens.at(j).isSymbol(';'))
                return say("it holds more than one statement.");
    }
    const int first = pastOpeningBrackets(tokens, 0);
    if (first >= tokens.size() || tokens.at(first).isSymbol(';'))
        return say("it holds no statement.");
    const Token &word = tokens.at(first);
    if (word.kind != Token::Word)
        return say("it does not start with a keyword; only SELECT, WITH … SELECT, SHOW, DESCRIBE and EXPLAIN "
                   "statements are run.");
    QString refusal;
    if (word.isWord("WITH"))
        refusal = refusalOfWith(tokens.mid(first + 1));
    else if (!word.isWord("SELECT") && !word.isWord("SHOW") && !word.isWord("DESCRIBE") && !word.isWord("DESC")
             && !word.isWord("EXPLAIN"))
        refusal = startRefusal(word.text.toUpper());
    if (!refusal.isEmpty())
        return refusal;
    // SELECT … INTO writes the result to a file or into variables.
    for (const Token &token : tokens)
        if (token.isWord("INTO"))
            return say("it writes its result somewhere (INTO).");
    return QString();
}

// WITH [RECURSIVE] name [(columns)] AS (body) [, …] then the statement the
// names serve, which must be a SELECT as well.
QString PagrexSqlExaminer::refusalOfWith(const QVector<Token> &tokens)
{
    int i = 0;
    if (i < tokens.size() && tokens.at(i).isWord("RECURSIVE"))
        ++i;
    for (;;) {
        if (i < tokens.size() && (tokens.at(i).kind == Token::Word || tokens.at(i).kind == Token::QuotedName))
            ++i;
        if (i < tokens.size() && tokens.at(i).isSymbol('('))
            i = pastGroup(tokens, i);
        if (i >= tokens.size() || !tokens.at(i).isWord("AS"))
            return say("its WITH list is not followed by a SELECT.");
        ++i;
        if (i >= tokens.size() || !tokens.at(i).isSymbol('('))
            return say("its WITH list is not followed by a SELECT.");
        i = pastGroup(tokens, i);
        if (i < tokens.size() && tokens.at(i).isSymbol(',')) {
            ++i;
            continue;
        }
        break;
    }
    i = pastOpeningBrackets(tokens, i);
    if (i >= tokens.size() || !tokens.at(i).isWord("SELECT"))
        return say("its WITH list is not followed by a SELECT.");
    return QString();
}
