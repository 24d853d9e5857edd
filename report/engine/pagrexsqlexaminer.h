#pragma once

#include <QString>
#include <QVector>

// Reads SQL text the way the server's lexer splits it, far enough to tell
// what a statement is: the words, numbers, symbols, quoted texts and quoted
// names outside comments. Report templates, the program's sources that take
// SQL text, the designer's query test and the searches' own checks all read
// a statement through it, so that a comment, a quote or a number glued to a
// word cannot hide a word from one of them and not from the server. Where
// the server's reading is not followed exactly, the examiner splits finer
// than the server, never coarser. It takes time in proportion to the text.
class PagrexSqlExaminer
{
public:
    struct Token {
        enum Kind { Word, Symbol, Text, QuotedName, Number };
        Kind kind = Symbol;
        int position = 0;
        QString text; // a Text or QuotedName without its quotes, as written

        bool isWord(const char *upper) const;
        bool isSymbol(char symbol) const;
    };

    struct Scan {
        QVector<Token> tokens;
        // Why the text cannot be read: a quote or comment left open, or a
        // comment the server would run; empty when it could.
        QString fault;
    };

    static Scan scan(const QString &sql);

    // Empty when the text is exactly one statement that reads (SELECT,
    // WITH … SELECT, SHOW, DESCRIBE/DESC, EXPLAIN) and changes nothing on
    // the way (no INTO, no variable assigned, no lock or sequence taken);
    // otherwise why not, as a sentence for the user.
    static QString readRefusal(const QString &sql);

private:
    static QString refusalOfWith(const QVector<Token> &tokens, int from);
    static QString refusalOfSideEffect(const QVector<Token> &tokens);
};

// Moved in memory as it stands when the list of a long text grows.
Q_DECLARE_TYPEINFO(PagrexSqlExaminer::Token, Q_MOVABLE_TYPE);
