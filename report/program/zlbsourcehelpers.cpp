/*
 * Free functions that turn stored settings, queries and device blobs into values the report
 * sources can use. A custom query passes through resolveOptionTokens first and
 * stripCustomSpecOptions second, because stripping recognises an option by its literal digits and
 * would not see a token. A device blob is decoded from text by UnitDeviceRow::read, then
 * deciphered and parsed by envelopePart through decipherDeviceBlob. The functions share no state
 * beyond constant patterns, and they report failure through false or an empty result.
 */
#include "report/program/zlbsourcehelpers.h"

#include "bounded/boundedjson.h"
#include "devices/zlcdevicecodes.h"
#include "net/blowfishcipher.h"
#include "net/hiddenblob.h"
#include "report/engine/pagrexevaluator.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

QString stripCustomSpecOptions(const QString &spec, int *value, bool transform)
{
    static const QRegularExpression kAuditNum(QStringLiteral("\\bAuditNum\\s*=\\s*1\\b"));
    static const QRegularExpression kPrintNotTested(QStringLiteral("\\bPrintNotTested\\s*=\\s*(0|1)\\b"));
    // The closing word boundary refuses longer numbers: "Transform = 12" does not match, so it
    // stays in the text and the number stays 0.
    static const QRegularExpression kTransform(QStringLiteral("\\bTransform\\s*=\\s*(10|[0-9])\\b"));

    QString text = spec;
    text.remove(kAuditNum);
    const QRegularExpression &option = transform ? kTransform : kPrintNotTested;
    int number = 0;
    // The number comes from the first occurrence, while the removal takes out each one: "Transform
    // = 3 Transform = 5" gives 3 and leaves neither behind.
    const QRegularExpressionMatch match = option.match(text);
    if (match.hasMatch()) {
        number = match.captured(1).toInt();
        text.remove(option);
    }
    if (value)
        *value = number;
    return text.simplified();
}

QString resolveOptionTokens(const QString &spec, PagrexEvaluator *evaluator)
{
    // Group 1 is the option name, group 2 the whole token, group 3 its kind and group 4 the name
    // inside the braces.
    static const QRegularExpression kOptionToken(
        QStringLiteral("\\b(AuditNum|PrintNotTested|Transform)\\s*=\\s*(\\$([PD])\\{([^}]*)\\})"));
    // The value becomes part of the query text, so the patterns are anchored and the whole value
    // must be an allowed number: "10" passes for Transform, "11" and "1 0" do not.
    static const QRegularExpression kAuditNum(QRegularExpression::anchoredPattern(QStringLiteral("1")));
    static const QRegularExpression kPrintNotTested(QRegularExpression::anchoredPattern(QStringLiteral("0|1")));
    static const QRegularExpression kTransform(QRegularExpression::anchoredPattern(QStringLiteral("10|[0-9]")));
    if (!evaluator)
        return spec;
    QString text = spec;
    QList<QRegularExpressionMatch> matches;
    for (auto it = kOptionToken.globalMatch(spec); it.hasNext();)
        matches.prepend(it.next());
    // From the end, so that earlier positions stay valid.
    for (const QRegularExpressionMatch &match : qAsConst(matches)) {
        QVariant value;
        // $P tokens are looked up among the parameters, $D tokens in a data source; the pattern
        // admits no other letter.
        const bool resolved = match.captured(3) == QLatin1String("P")
            ? evaluator->parameterValue(match.captured(4), value)
            : evaluator->dataSourceValue(match.captured(4), value);
        const QString number = value.toString().trimmed();
        const QString option = match.captured(1);
        const QRegularExpression &allowed = option == QLatin1String("AuditNum")
            ? kAuditNum
            : (option == QLatin1String("Transform") ? kTransform : kPrintNotTested);
        // Group 2 alone is replaced, so "Transform = $P{TransformID}" with the value " 7 " becomes
        // "Transform = 7", the form stripCustomSpecOptions reads.
        if (resolved && allowed.match(number).hasMatch())
            text.replace(match.capturedStart(2), match.capturedLength(2), number);
    }
    return text;
}

bool currentRefurbishedNumber(const QString &connectionName, int *audit)
{
    int number = 0;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    const bool ran = query.exec(QStringLiteral("SELECT fRefurb()"));
    while (ran && query.next())
        number = query.value(0).toInt();
    if (audit)
        *audit = number;
    return ran;
}

QByteArray decipherDeviceBlob(const QByteArray &key, const QByteArray &blob, bool unpackFirst)
{
    if (key.isEmpty())
        return QByteArray();
    QByteArray cipherText = blob;
    if (unpackFirst) {
        // The unpacked bytes replace the cipher text; an empty result stops here, before the
        // cipher is set up.
        cipherText = unpackHiddenBlob(blob, ZlcDeviceCodes::kDeviceHeaderCount, InflateCap::kDeviceData);
        if (cipherText.isEmpty())
            return QByteArray();
    }
    return BlowfishCipher(key).decrypt(cipherText);
}

bool lookupUserNameAndEmail(const QString &connectionName, const QString &userName,
                            QString *fullName, QString *email)
{
    if (userName.isEmpty())
        return false;
    // Both outputs are cleared before the query runs, so a failed statement or an unknown user
    // leaves empty texts instead of an earlier user's. True means that the statement ran, not that
    // the user exists.
    if (fullName)
        fullName->clear();
    if (email)
        email->clear();
    QSqlQuery query(QSqlDatabase::database(connectionName));
    query.prepare(QStringLiteral("SELECT Name, Email FROM Users WHERE Username = :Username"));
    query.bindValue(QStringLiteral(":Username"), userName);
    if (!query.exec())
        return false;
    while (query.next()) {
        if (fullName)
            *fullName = query.value(0).toString();
        if (email)
            *email = query.value(1).toString();
    }
    return true;
}

QString textOrFallback(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

UnitDeviceRow UnitDeviceRow::read(const QSqlQuery &query)
{
    // Values are taken by position, so a statement must select these eleven columns first and in
    // this order; columns after them, such as UnitID, are ignored here. The query must already
    // stand on a row.
    UnitDeviceRow row;
    row.category = query.value(0).toString();
    row.size = query.value(1).toString();
    row.speed = query.value(2).toString();
    row.info1 = query.value(3).toString();
    row.info2 = query.value(4).toString();
    row.info3 = query.value(5).toString();
    row.tested = query.value(6).toUInt();
    row.didx = query.value(7).toInt();
    row.refurbished = query.value(8).toInt();
    row.type = query.value(9).toInt();
    // The type has to be read before the payload, since it decides how the text is decoded.
    row.payload = ZlcDeviceCodes::payloadFromText(row.type, query.value(10).toByteArray());
    return row;
}

QJsonObject envelopePart(const QByteArray &key, const QByteArray &payload, int wantedPart, const char *objectKey)
{
    using namespace ZlcDeviceCodes;
    if (payload.isEmpty())
        return QJsonObject();
    const QJsonObject root = readBoundedJson(decipherDeviceBlob(key, payload, false), JsonCap::kDeviceData).object();
    // A "vers" of "1" (a string) is no version 1: toInt only takes numbers.
    if (root.isEmpty() || root.value(QLatin1String(kKeyVersion)).toInt(0) != 1)
        return QJsonObject();
    // A payload marked as holding both parts serves either request; one marked with the other part
    // alone is refused.
    const int parts = root.value(QLatin1String(kKeyObjects)).toInt(0);
    if (parts != wantedPart && parts != kPartBoth)
        return QJsonObject();
    // A missing member, or one that is no object, also comes back as an empty object, so callers
    // cannot tell it from a refused payload.
    return root.value(QLatin1String(objectKey)).toObject();
}

QString jsonMember(const QJsonObject &object, const char *key)
{
    // A member holding the number 5 reads as empty here, unlike in ZLCErsDatadDs::jsonText, which
    // would give "5".
    return object.value(QLatin1String(key)).toString();
}
