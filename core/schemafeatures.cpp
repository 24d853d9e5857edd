#include "core/schemafeatures.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

SchemaFeatures SchemaFeatures::probe(const QSqlDatabase &db, bool *pOk)
{
    SchemaFeatures features;
    if (pOk)
        *pOk = false;
    if (!db.isOpen())
        return features;
    QSqlQuery query(db);
    // The server compares these names without case; its tables do not, so
    // the names are told apart here, as the statements will name them.
    if (!query.exec(QStringLiteral(
            "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
            "AND TABLE_NAME IN ('Lots_Counts', 'Units_Exact') "
            "UNION SELECT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
            "AND TABLE_NAME = 'Units' AND INDEX_NAME IN ('ix_units_product', 'ix_units_maker')")))
        return features;
    while (query.next()) {
        const QString sName = query.value(0).toString();
        features.bLotsCounts |= sName == QLatin1String("Lots_Counts");
        features.bUnitsExact |= sName == QLatin1String("Units_Exact");
        features.bProductKey |= sName == QLatin1String("ix_units_product");
        features.bMakerKey |= sName == QLatin1String("ix_units_maker");
    }
    if (pOk)
        *pOk = true;
    return features;
}
