/*
 * Puts a time limit and further settings before a SELECT, for that one statement only, and
 * recognizes the error the limit raises.
 */
#include "selection/zlcsearchtimelimit.h"

#include <QCoreApplication>
#include <QSqlError>

#include "core/zlcglobal.h"
#include "platform/zlcsettings.h"

namespace {
// MariaDB's ER_STATEMENT_TIMEOUT: "Query execution was interrupted (max_statement_time exceeded)".
const char kStatementTimeout[] = "1969";
}

int ZlcSearchTimeLimit::seconds()
{
    bool bOk = false;
    const int n = ZlcSettings::value(QLatin1String(kSettingKey), kDefaultSeconds).toInt(&bOk);
    // Text that is no number, 0 and negative values all give the default; MariaDB would take 0 as
    // no limit.
    return bOk && n > 0 ? n : kDefaultSeconds;
}

QString ZlcSearchTimeLimit::limited(const QString &sSelect, const QString &sMoreSettings)
{
    const QString sMore = sMoreSettings.isEmpty() ? QString() : QStringLiteral(", ") + sMoreSettings;
    // "SELECT 1" at 5 seconds becomes "SET STATEMENT max_statement_time=5 FOR SELECT 1". Joining
    // with + leaves a "%1" inside the SELECT untouched.
    return QStringLiteral("SET STATEMENT max_statement_time=") + QString::number(seconds()) + sMore
           + QStringLiteral(" FOR ") + sSelect;
}

bool ZlcSearchTimeLimit::stoppedAtLimit(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String(kStatementTimeout);
}

QString ZlcSearchTimeLimit::stoppedMessage()
{
    return QCoreApplication::translate("ZlcSearchTimeLimit",
                                       "The search was stopped: it took longer than the time limit of %1 seconds.")
        .arg(seconds());
}
