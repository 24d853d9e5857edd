#pragma once

#include <QString>

class QSqlError;

// The time a search that a user wrote may take at the server. A condition
// can ask the server for anything that takes long (SLEEP, a huge LIKE on
// every row), and the dialog waits for the answer: every such search runs
// under MariaDB's max_statement_time, from the setting
// "Search/TimeLimitSeconds" (kDefaultSeconds when unset or not a positive
// number).
class ZlcSearchTimeLimit
{
public:
    static constexpr int kDefaultSeconds = 5;
    static constexpr const char *kSettingKey = "Search/TimeLimitSeconds";

    static int seconds();
    // The SELECT with the limit put before it, and the further settings
    // ("name=value,...") the statement runs with; a single statement still.
    static QString limited(const QString &sSelect, const QString &sMoreSettings = QString());
    // True when the server stopped the statement at the limit.
    static bool stoppedAtLimit(const QSqlError &error);
    // "The search was stopped: it took longer than the time limit of N seconds."
    static QString stoppedMessage();
};
