#pragma once

#include <QString>
#include <QVector>

// Reads SQL text the way the server's lexer splits it, far enough to tell
// what a statement is: the words, symbols, quoted texts and quoted names
// outside comments. Report templates, the program's sources that take SQL
// text, the designer's query test and the searches' own checks all read a
// statement through it, so that a comment or a quote cannot hide a word
// from one of them and not from another.
class PagrexSqlExaminer
{
public:
    struct Token {
        enum Kind { Word, Symbol, Text, QuotedName };
        Kind kind = Symbol;
        QString text; // a Text or QuotedName without its quotes, as written
        int position = 0;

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
    // WITH … SELECT, SHOW, DESCRIBE/DESC, EXPLAIN); otherwise why not, as a
    // sentence for the user.
    static QString readRefusal(const QString &sql);

private:
    static QString refusalOfWith(const QVector<Token> &tokens);
};
