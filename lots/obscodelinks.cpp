/*
 * Builds the HTML links for observation codes and the keys that tell which codes have pictures.
 * readPictureKeys fetches the keys in bulk, and a caller of links can answer hasPictures by
 * looking up a pictureKey among them. That works only while pictureKey and the CONCAT in
 * pictureKeysStatement join the same fields in the same order. codeOfLink undoes the escaping that
 * links applies.
 */
#include "lots/obscodelinks.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextDocumentFragment>

#include "core/zlcglobal.h"

namespace ObsCodeLinks {

QString pictureKey(quint32 nUnitID, const QString &sHwID, const QString &sCode, int nAudit)
{
    return QString::number(nUnitID) + sHwID + sCode + QString::number(nAudit);
}

QString pictureKeysStatement(const QString &sUnitsSelect, bool bDoubleAuditing)
{
    const QString sStatement =
        bDoubleAuditing
            ? QStringLiteral("SELECT CONCAT(UnitID, HwID, ObservCode) AS DefectInfo, Refurbished FROM Units_Pictures "
                             "WHERE UnitID IN (%1) ")
            : QStringLiteral("SELECT CONCAT(UnitID, HwID, ObservCode) AS DefectInfo FROM Units_Pictures "
                             "WHERE UnitID IN (%1) ");
    return sStatement.arg(sUnitsSelect);
}

QStringList readPictureKeys(const QString &sUnitsSelect, bool bDoubleAuditing)
{
    const QString sConnection = ZlcGlobal::instance() ? ZlcGlobal::instance()->connectionName() : QString();
    QStringList keys;
    // The false keeps Qt from opening a closed connection here; the query then fails and the list
    // stays empty.
    QSqlQuery query(QSqlDatabase::database(sConnection, false));
    if (!query.exec(pictureKeysStatement(sUnitsSelect, bDoubleAuditing)))
        return keys;
    // The audit number is added here, not in SQL: "1207ABC3B1" with Refurbished 1 becomes
    // "1207ABC3B11".
    while (query.next())
        keys << query.value(0).toString() + (bDoubleAuditing ? QString::number(query.value(1).toInt()) : QStringLiteral("0"));
    return keys;
}

QString links(const QStringList &codes, const std::function<bool(const QString &)> &hasPictures)
{
    QStringList anchors;
    anchors.reserve(codes.size());
    for (const QString &sCode : codes) {
        // The target sits in single quotes, which toHtmlEscaped leaves alone.
        const QString sEscaped = sCode.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
        const QString sColour = hasPictures(sCode) ? QStringLiteral("#0063B1") : QStringLiteral("#000000");
        // Both texts go into one arg call, so a "%2" inside a code is not taken for the colour's
        // place.
        anchors << QStringLiteral("<a href='%1' style=\"color:%2; text-decoration:none\" >%1</a>")
                       .arg(sEscaped, sColour);
    }
    return anchors.join(QLatin1Char(' '));
}

QString codeOfLink(const QString &sHref)
{
    // Without an ampersand there is no entity to decode, so the HTML parser is spared.
    if (!sHref.contains(QLatin1Char('&')))
        return sHref;
    return QTextDocumentFragment::fromHtml(sHref).toPlainText();
}

} // namespace ObsCodeLinks
