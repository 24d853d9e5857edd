#pragma once

// Small services the program's report sources share: the options a custom
// specification may carry, the audit the connection is set to, deciphering
// a stored device blob and the name of a program user.

#include <QByteArray>
#include <QString>

// The source query without its options, simplified. *value receives the
// number of the PrintNotTested option, or of the Transform option when
// transform is true; 0 when the option is absent. AuditNum = 1 is always
// dropped: the audit comes from the database.
QString stripCustomSpecOptions(const QString &spec, int *value, bool transform);

// SELECT fRefurb() on the connection. *audit is 0 when the statement fails
// (a single-audit database has no such function) or returns no row; the
// result says whether the statement ran.
bool currentRefurbishedNumber(const QString &connectionName, int *audit);

// The plain content of a stored device blob (already decoded from its text
// form), unpacked first when asked; empty when there is no key or the blob
// does not unpack or decipher. The key is only handed to the cipher.
QByteArray decipherDeviceBlob(const QByteArray &key, const QByteArray &blob, bool unpackFirst);

// Name and Email of the program user; the last row read wins. An empty
// user name returns false and leaves both outputs alone.
bool lookupUserNameAndEmail(const QString &connectionName, const QString &userName,
                            QString *fullName, QString *email);

QString textOrFallback(const QString &text, const QString &fallback);
