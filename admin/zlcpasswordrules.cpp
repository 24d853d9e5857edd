/*
 * Checks a new password against the settings in Clients_Params and against the stored passwords of
 * the other users. Both settings are read through one helper that returns a plain value or an
 * invalid one, which the callers turn into "no minimum" and "off". Nothing is cached, so a changed
 * parameter counts from the next check on. The uniqueness test asks for the quick login setting
 * first and leaves Users alone while it is off.
 */
#include "admin/zlcpasswordrules.h"

#include "core/zlcglobal.h"
#include "core/zlcusers.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace {

// Data of the last row the parameter's statement returns; invalid when the
// statement fails or returns no row.
QVariant lastParameterValue(const QString &sStatement)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.setForwardOnly(true);
    if (!query.exec(sStatement))
        return QVariant();
    QVariant value;
    // If the name occurs in several rows the last one wins; the statement has no ORDER BY, so the
    // server decides which that is.
    while (query.next())
        value = query.value(0);
    return value;
}

} // namespace

int minPasswordLength()
{
    // toInt gives 0 for anything that is not a number, and 0 is no minimum.
    return lastParameterValue(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'MinPwdLength' "))
        .toString()
        .toInt();
}

bool quickLoginEnabled()
{
    bool bOk = false;
    // "1" and "01" switch it on; "2", "yes" and an empty value do not.
    const uint nValue = lastParameterValue(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'QuickLogin' "))
                            .toString()
                            .toUInt(&bOk);
    return bOk && nValue == 1;
}

bool passwordInUse(const QString &sPassword, const QString &sUserName)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(
            QStringLiteral("SELECT COUNT(*) FROM Users WHERE Password = :Password AND UserName <> :UserName")))
        return false;
    query.bindValue(QStringLiteral(":Password"), ZlcUsers::passwordHash(sPassword));
    query.bindValue(QStringLiteral(":UserName"), sUserName);
    if (!query.exec() || !query.next())
        return false;
    return query.value(0).toLongLong() > 0;
}

QString passwordLengthMessage(const QString &sPassword)
{
    const int nMinimum = minPasswordLength();
    // With a minimum of 8, seven letters between two spaces are nine typed characters but count as
    // 7 and are refused. A negative setting, like 0, means no minimum.
    if (nMinimum < 1 || sPassword.trimmed().length() >= nMinimum)
        return QString();
    return QStringLiteral("The password must be at least %1 characters long").arg(nMinimum);
}

bool passwordHasBannedWord(const QString &sPassword)
{
    return sPassword.toUpper().contains(QLatin1String("MANAGER"));
}

bool passwordTakenByOther(const QString &sPassword, const QString &sUserName)
{
    return quickLoginEnabled() && passwordInUse(sPassword, sUserName);
}
