#pragma once

// Export format definitions as the designer writes them, for the tests of
// the stored record: small ones with chosen texts, and large ones whose
// compressed form has an exact size.

#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QXmlStreamWriter>

#include "export/exportformatxml.h"
#include "export/zlcexportitem.h"

namespace ExportDefinitions {

using Column = QPair<QString, QString>; // field name, caption

inline QString text(const QString &sName, const QString &sQuery,
                    const QList<Column> &columns = {{QStringLiteral("UnitID"), QStringLiteral("Unit")}})
{
    QList<ZlcExportItem *> items;
    for (const Column &column : columns) {
        auto *pItem = new ZlcExportItem;
        pItem->setName(column.first);
        pItem->setDesc(column.second);
        pItem->setType(QStringLiteral("String"));
        pItem->setWidth(QStringLiteral("100"));
        pItem->setAlignment(QStringLiteral("Left"));
        pItem->setHasDecimals(QStringLiteral("No"));
        items << pItem;
    }
    QString sText;
    QXmlStreamWriter writer(&sText);
    writeExportFormatXml(writer, QStringLiteral("1.0"), sName, sQuery, true, QStringLiteral("#C0C0C0"), false, items);
    qDeleteAll(items);
    return sText;
}

inline int compressedSize(const QString &sText)
{
    return qCompress(sText.toUtf8()).size();
}

// A definition named sName whose query ends in a comment of letters and
// digits that zlib can hardly shrink, long enough that the definition
// compresses to exactly nBytes; empty when no length gives that size.
inline QString compressingTo(int nBytes, const QString &sName)
{
    static const QString sNoise = [] {
        const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QRandomGenerator random(33);
        QString s;
        for (int i = 0; i < 4 * 65536; ++i)
            s += QLatin1Char(kAlphabet[random.bounded(62)]);
        return s;
    }();
    const auto definition = [&sName](int nLength) {
        return text(sName, QStringLiteral("SELECT UnitID FROM Units -- ") + sNoise.left(nLength));
    };
    // The size grows with the length, by a byte or so at a time: find the
    // first length that reaches nBytes, then look around it for the exact one.
    int low = 0;
    int high = sNoise.size();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (compressedSize(definition(mid)) < nBytes)
            low = mid + 1;
        else
            high = mid;
    }
    for (int nLength = qMax(0, low - 64); nLength <= qMin(int(sNoise.size()), low + 64); ++nLength) {
        const QString sText = definition(nLength);
        if (compressedSize(sText) == nBytes)
            return sText;
    }
    return QString();
}

} // namespace ExportDefinitions
