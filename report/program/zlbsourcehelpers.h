#pragma once

// Small services the program's report sources share: the options a custom
// specification may carry, the audit the connection is set to, deciphering
// a stored device blob and the name of a program user.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class PagrexEvaluator;
class QSqlQuery;

// The source query without its options, simplified. *value receives the
// number of the PrintNotTested option, or of the Transform option when
// transform is true; 0 when the option is absent. AuditNum = 1 is always
// dropped: the audit comes from the database.
QString stripCustomSpecOptions(const QString &spec, int *value, bool transform);

// An option may take its number from a token ("Transform = $P{TransformID}").
// Such tokens are resolved before the options are stripped: a value the
// option allows (AuditNum 1, PrintNotTested 0 or 1, Transform 0 to 10)
// takes the token's place; any other value leaves the token where it is,
// to be bound with the statement's other values.
QString resolveOptionTokens(const QString &spec, PagrexEvaluator *evaluator);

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

// One Units_Devices row as the test sources select it: "SELECT Category,
// Size, Speed, Info1, Info2, Info3, Tested, Didx, Refurbished, Type, Data".
struct UnitDeviceRow
{
    QString category;
    QString size;
    QString speed;
    QString info1;
    QString info2;
    QString info3;
    uint tested = 0;
    int didx = 0;
    int refurbished = 0;
    int type = 0;
    // Data decoded from its text form (Base64 for Type 9, else hexadecimal).
    QByteArray payload;

    static UnitDeviceRow read(const QSqlQuery &query);
};

// A text member of a record's JSON object; other kinds of value are empty.
QString jsonMember(const QJsonObject &object, const char *key);

// The "wipe" or "test" object of a Type 9 payload: deciphered, parsed, and
// taken only when "vers" is the number 1 and "type" is the wanted part or
// both parts. Anything else gives an empty object.
QJsonObject envelopePart(const QByteArray &key, const QByteArray &payload, int wantedPart, const char *objectKey);
