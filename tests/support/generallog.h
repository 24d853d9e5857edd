#pragma once

// The test server's general log, on for the life of the object: what the
// sessions sent, as the server received it (a prepared statement as it ran,
// with its values bound in). The switch is the server's, not the session's:
// a test binary that reads the log holds the CTest resource lock
// "mariadb_general_log", so that no other one turns it off meanwhile.

#include <QString>
#include <QStringList>

#include "support/testdb.h"

class GeneralLog
{
public:
    GeneralLog()
        : m_bOn(TestDb::rootExec(QStringLiteral("SET GLOBAL general_log = 0; SET GLOBAL log_output = 'TABLE'; "
                                                "TRUNCATE TABLE mysql.general_log; SET GLOBAL general_log = 1;")))
    {
    }
    ~GeneralLog() { TestDb::rootExec(QStringLiteral("SET GLOBAL general_log = 0; TRUNCATE TABLE mysql.general_log;")); }
    GeneralLog(const GeneralLog &) = delete;
    GeneralLog &operator=(const GeneralLog &) = delete;

    bool isOn() const { return m_bOn; }

    // The statements every session ran since the log went on, in order,
    // that hold sText.
    static QStringList statementsWith(const QString &sText)
    {
        QStringList list;
        const QStringList rows = TestDb::rootQuery(QStringLiteral(
            "SELECT argument FROM mysql.general_log WHERE command_type IN ('Query', 'Execute')"));
        for (const QString &sRow : rows) {
            const QString sStatement = unescaped(sRow);
            if (sStatement.contains(sText))
                list << sStatement;
        }
        return list;
    }

private:
    static QString unescaped(const QString &sRow)
    {
        QString text;
        for (int i = 0; i < sRow.size(); ++i) {
            const QChar c = sRow.at(i);
            if (c != QLatin1Char('\\') || i + 1 == sRow.size()) {
                text += c;
                continue;
            }
            const QChar next = sRow.at(++i);
            text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                    : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                    : next == QLatin1Char('0') ? QChar()
                                               : next;
        }
        return text;
    }

    bool m_bOn;
};
