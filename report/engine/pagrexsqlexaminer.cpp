#include "report/engine/pagrexsqlexaminer.h"

#include <QCoreApplication>

namespace {

using Token = PagrexSqlExaminer::Token;

QString say(const char *text)
{
    return QCoreApplication::translate("PagrexSqlExaminer", text);
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode() | 0x20;
    return isDigit(c) || (u >= 'a' && u <= 'f');
}

// The server's identifier characters in utf8mb4: ASCII letters, digits, "_"
// and "$", and every character beyond ASCII (each byte of a multi-byte
// character counts as a letter to it, so U+00A0 and the other Unicode
// spaces are parts of a name, never blanks).
bool isNameChar(QChar c)
{
    const ushort u = c.unicode();
    return u >= 0x80 || isDigit(c) || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u == '_' || u == '$';
}

// Only the ASCII blanks separate tokens for the server.
bool isBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// "--" is a comment for the server only when the byte after it is a space
// or a control character in its ctype: any byte up to 0x20, 0x7f, or the
// end of the text. A character beyond ASCII is none of them, so "--" before
// a no-break space is two minus signs.
bool commentAfterDashes(const QString &sql, int i)
{
    if (i + 2 >= sql.size())
        return true;
    const ushort u = sql.at(i + 2).unicode();
    return u <= 0x20 || u == 0x7f;
}

// One text per ASCII character, shared by every symbol token that holds
// it: a text of a million semicolons costs no million allocations. Every
// character beyond ASCII belongs to a name, so a symbol is always ASCII.
const QString &symbolText(QChar c)
{
    static const QVector<QString> kTexts = [] {
        QVector<QString> texts(0x80);
        for (int i = 0; i < texts.size(); ++i)
            texts[i] = QString(QChar(i));
        return texts;
    }();
    Q_ASSERT(c.unicode() < 0x80);
    return kTexts.at(c.unicode() & 0x7f);
}

// Splits the text token by token as the server's lexer does in its default
// mode (backslash escapes on, double quotes around texts).
class Lexer
{
public:
    explicit Lexer(const QString &sql) : m_sql(sql), m_size(sql.size()) {}

    PagrexSqlExaminer::Scan run();

private:
    QChar at(int i) const { return i < m_size ? m_sql.at(i) : QChar(); }
    void add(Token::Kind kind, int start, int end);
    void addSymbol(int start, int length);
    bool skipComment();
    bool readQuoted();
    void readName(int start);
    void readNumberOrName();
    int realEnd(int from) const;
    int numberEnd(int start) const;

    const QString &m_sql;
    const int m_size;
    int m_i = 0;
    PagrexSqlExaminer::Scan m_scan;
};

void Lexer::add(Token::Kind kind, int start, int end)
{
    Token token;
    token.kind = kind;
    token.position = start;
    token.text = m_sql.mid(start, end - start);
    m_scan.tokens.append(token);
}

void Lexer::addSymbol(int start, int length)
{
    Token token;
    token.position = start;
    token.text = length == 1 ? symbolText(m_sql.at(start)) : m_sql.mid(start, length);
    m_scan.tokens.append(token);
    m_i = start + length;
}

// A comment at the current position is skipped (true); a fault ends the
// scan. A line comment ends at a line feed or a zero character, where the
// server's own loop stops.
bool Lexer::skipComment()
{
    const QChar c = m_sql.at(m_i);
    const QChar next = at(m_i + 1);
    const bool dashes = c == QLatin1Char('-') && next == QLatin1Char('-') && commentAfterDashes(m_sql, m_i);
    if (c == QLatin1Char('#') || dashes) {
        while (m_i < m_size && m_sql.at(m_i) != QLatin1Char('\n') && !m_sql.at(m_i).isNull())
            ++m_i;
        return true;
    }
    if (c != QLatin1Char('/') || next != QLatin1Char('*'))
        return false;
    // "/*! … */" and "/*M! … */" are run by the server as code.
    if (at(m_i + 2) == QLatin1Char('!') || (at(m_i + 2) == QLatin1Char('M') && at(m_i + 3) == QLatin1Char('!'))) {
        m_scan.fault = say("it holds a comment that the server runs as code (/*! … */).");
        return true;
    }
    const int end = m_sql.indexOf(QLatin1String("*/"), m_i + 2);
    if (end < 0) {
        m_scan.fault = say("a comment is not closed.");
        return true;
    }
    m_i = end + 2;
    return true;
}

// A text or a back-quoted name at the current position (true when one is
// there). The server takes a backslash as an escape in texts, not in names;
// a doubled quote stands for itself in both.
bool Lexer::readQuoted()
{
    const QChar quote = m_sql.at(m_i);
    if (quote != QLatin1Char('\'') && quote != QLatin1Char('"') && quote != QLatin1Char('`'))
        return false;
    Token token;
    token.kind = quote == QLatin1Char('`') ? Token::QuotedName : Token::Text;
    token.position = m_i;
    const bool escapes = quote != QLatin1Char('`');
    for (int i = m_i + 1; i < m_size; ++i) {
        const QChar c = m_sql.at(i);
        if (escapes && c == QLatin1Char('\\') && i + 1 < m_size) {
            token.text.append(m_sql.at(++i));
        } else if (c == quote && i + 1 < m_size && m_sql.at(i + 1) == quote) {
            token.text.append(c);
            ++i;
        } else if (c == quote) {
            m_scan.tokens.append(token);
            m_i = i + 1;
            return true;
        } else {
            token.text.append(c);
        }
    }
    m_scan.fault = say("a quote is not closed.");
    return true;
}

// A name runs over every name character. Right after it, "." before a name
// character is the separator of a qualified name, and what follows is read
// as a name even when it starts with a digit ("t.1e5x" is the column
// "1e5x" of t), as the server does.
void Lexer::readName(int start)
{
    int end = start;
    while (end < m_size && isNameChar(m_sql.at(end)))
        ++end;
    add(Token::Word, start, end);
    m_i = end;
    while (at(m_i) == QLatin1Char('.') && isNameChar(at(m_i + 1))) {
        addSymbol(m_i, 1);
        start = m_i;
        while (m_i < m_size && isNameChar(m_sql.at(m_i)))
            ++m_i;
        add(Token::Word, start, m_i);
    }
}

// The end of a number's fraction and exponent, from just after its point.
// An exponent without digits is a syntax error for the server; the token
// ends there all the same.
int Lexer::realEnd(int from) const
{
    int i = from;
    while (isDigit(at(i)))
        ++i;
    if (at(i) != QLatin1Char('e') && at(i) != QLatin1Char('E'))
        return i;
    ++i;
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
        ++i;
    while (isDigit(at(i)))
        ++i;
    return i;
}

// Where the number that starts with a digit at start ends, or -1 when the
// server reads a name there instead: 0x1A, 0b101, 12, 1.5, 1e5 and 1e+5 end
// before the word glued to them ("1.5INTO" is 1.5 and INTO), while 12ab,
// 0x1g and 1ex are names.
int Lexer::numberEnd(int start) const
{
    const QChar radix = at(start + 1);
    if (m_sql.at(start) == QLatin1Char('0') && (radix == QLatin1Char('x') || radix == QLatin1Char('b'))) {
        const bool hex = radix == QLatin1Char('x');
        int i = start + 2;
        while (hex ? isHexDigit(at(i)) : at(i) == QLatin1Char('0') || at(i) == QLatin1Char('1'))
            ++i;
        return i > start + 2 && !isNameChar(at(i)) ? i : -1;
    }
    int i = start;
    while (isDigit(at(i)))
        ++i;
    const QChar c = at(i);
    if (c == QLatin1Char('.') && at(i + 1) != QLatin1Char('.'))
        return realEnd(i + 1);
    if (!isNameChar(c))
        return i;
    if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
        const QChar sign = at(i + 1);
        if (isDigit(sign) || ((sign == QLatin1Char('+') || sign == QLatin1Char('-')) && isDigit(at(i + 2)))) {
            int end = i + 2;
            while (isDigit(at(end)))
                ++end;
            return end;
        }
    }
    return -1;
}

void Lexer::readNumberOrName()
{
    const int start = m_i;
    const int end = numberEnd(start);
    if (end < 0) {
        readName(start);
        return;
    }
    add(Token::Number, start, end);
    m_i = end;
}

PagrexSqlExaminer::Scan Lexer::run()
{
    // No text holds more tokens than characters. Room for that many is
    // taken at once, so that the list never moves while it grows; the part
    // of it a short list does not reach is never touched.
    m_scan.tokens.reserve(m_size);
    while (m_i < m_size && m_scan.fault.isEmpty()) {
        const QChar c = m_sql.at(m_i);
        if (isBlank(c)) {
            ++m_i;
        } else if (skipComment() || readQuoted()) {
            continue;
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(at(m_i + 1)))) {
            readNumberOrName();
        } else if (isNameChar(c)) {
            readName(m_i);
        } else if (c == QLatin1Char('\\') && at(m_i + 1) == QLatin1Char('N')) {
            // \N is the server's NULL, and the word after it starts anew.
            add(Token::Word, m_i, m_i + 2);
            m_i += 2;
        } else {
            addSymbol(m_i, c == QLatin1Char(':') && at(m_i + 1) == QLatin1Char('=') ? 2 : 1);
        }
    }
    return m_scan;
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

bool isWordAt(const QVector<Token> &tokens, int i, const char *upper)
{
    return i < tokens.size() && tokens.at(i).isWord(upper);
}

// A name the server calls as a function: a word or a back-quoted name
// before "(", with blanks or comments between them or not.
bool isCallOf(const QVector<Token> &tokens, int i, const char *upper)
{
    const Token &token = tokens.at(i);
    return (token.kind == Token::Word || token.kind == Token::QuotedName) && i + 1 < tokens.size()
           && tokens.at(i + 1).isSymbol('(') && token.text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

// The server's functions that a read may call but that leave something
// changed on the connection or the server after it: user locks held or let
// go, a sequence moved on.
struct SideEffectFunction {
    const char *name;
    const char *reason;
};

const SideEffectFunction kSideEffectFunctions[] = {
    {"GET_LOCK", QT_TRANSLATE_NOOP("PagrexSqlExaminer", "it takes or releases a lock (%1).")},
    {"RELEASE_LOCK", QT_TRANSLATE_NOOP("PagrexSqlExaminer", "it takes or releases a lock (%1).")},
    {"RELEASE_ALL_LOCKS", QT_TRANSLATE_NOOP("PagrexSqlExaminer", "it takes or releases a lock (%1).")},
    {"NEXTVAL", QT_TRANSLATE_NOOP("PagrexSqlExaminer", "it moves a sequence on (%1).")},
    {"SETVAL", QT_TRANSLATE_NOOP("PagrexSqlExaminer", "it moves a sequence on (%1).")},
};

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
    return Lexer(sql).run();
}

QString PagrexSqlExaminer::readRefusal(const QString &sql)
{
    const Scan scanned = scan(sql);
    if (!scanned.fault.isEmpty())
        return scanned.fault;
    const QVector<Token> &tokens = scanned.tokens;
    int end = 0;
    while (end < tokens.size() && !tokens.at(end).isSymbol(';'))
        ++end;
    for (int i = end; i < tokens.size(); ++i)
        if (!tokens.at(i).isSymbol(';'))
            return say("it holds more than one statement.");
    const int first = pastOpeningBrackets(tokens, 0);
    if (first >= tokens.size() || tokens.at(first).isSymbol(';'))
        return say("it holds no statement.");
    const Token &word = tokens.at(first);
    if (word.kind != Token::Word)
        return say("it does not start with a keyword; only SELECT, WITH … SELECT, SHOW, DESCRIBE and EXPLAIN "
                   "statements are run.");
    QString refusal;
    if (word.isWord("WITH"))
        refusal = refusalOfWith(tokens, first + 1);
    else if (!word.isWord("SELECT") && !word.isWord("SHOW") && !word.isWord("DESCRIBE") && !word.isWord("DESC")
             && !word.isWord("EXPLAIN"))
        refusal = startRefusal(word.text.toUpper());
    if (!refusal.isEmpty())
        return refusal;
    return refusalOfSideEffect(tokens);
}

// WITH [RECURSIVE] name [(columns)] AS (body) [, …] then the statement the
// names serve, which must be a SELECT as well.
QString PagrexSqlExaminer::refusalOfWith(const QVector<Token> &tokens, int from)
{
    int i = from;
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

// A read that the server runs in a read-only transaction may still leave
// something behind on the shared connection, which the next statements of
// the program read: a result written into variables or a file, a variable
// assigned on the way, a user lock still held, a sequence moved on, the
// last inserted id replaced, the rows it read locked against other users.
QString PagrexSqlExaminer::refusalOfSideEffect(const QVector<Token> &tokens)
{
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (token.isWord("INTO"))
            return say("it writes its result somewhere (INTO).");
        if (token.kind == Token::Symbol && token.text == QLatin1String(":="))
            return say("it assigns a variable (:=).");
        if (token.isWord("NEXT") && isWordAt(tokens, i + 1, "VALUE"))
            return say("it moves a sequence on (%1).").arg(QStringLiteral("NEXT VALUE FOR"));
        if (token.isWord("FOR") && isWordAt(tokens, i + 1, "UPDATE"))
            return say("it locks the rows it reads (%1).").arg(QStringLiteral("FOR UPDATE"));
        if (token.isWord("LOCK") && isWordAt(tokens, i + 1, "IN") && isWordAt(tokens, i + 2, "SHARE"))
            return say("it locks the rows it reads (%1).").arg(QStringLiteral("LOCK IN SHARE MODE"));
        // LAST_INSERT_ID() only reads; given a value, it keeps it for the
        // connection.
        if (isCallOf(tokens, i, "LAST_INSERT_ID") && i + 2 < tokens.size() && !tokens.at(i + 2).isSymbol(')'))
            return say("it replaces the last inserted id (LAST_INSERT_ID with a value).");
        for (const SideEffectFunction &function : kSideEffectFunctions)
            if (isCallOf(tokens, i, function.name))
                return say(function.reason).arg(QLatin1String(function.name));
    }
    return QString();
}
