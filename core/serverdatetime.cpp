/*
 * Asks the server for its time with a one-row query on the shared connection; this machine's clock
 * fills the result first and stands until a row replaces it.
 */
#include "core/serverdatetime.h"

#include "core/zlcglobal.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

QString serverDateTime()
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QString result = QDateTime::currentDateTime().toString(format);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("SELECT NOW();"))) {
        while (query.next())
            result = query.value(0).toDateTime().toString(format);
    }
    return result;
}
