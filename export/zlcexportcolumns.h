#pragma once

#include <QString>
#include <QVector>

class QSqlRecord;
class ZlcExportItem;
class ZlcExportRun;

// The columns an export computes per unit instead of reading them from the
// query: decoded test results, decoded storage erasures, translated defect
// codes and their values totals. All of them read the run's audit and its
// defect-code registry; none shows a message: what cannot be found or read
// is empty (or 0).
class ZlcExportColumns
{
public:
    // One storage device's erasure texts, read at most once per row.
    struct ErasureCacheEntry
    {
        bool loaded = false;
        QString kind;
        QString size;
        QString model;
        QString serial;
        QString method;
        QString result;
        QString time;
        QString user;
        QString id;
    };
    using ErasureCache = QVector<ErasureCacheEntry>;

    explicit ZlcExportColumns(ZlcExportRun &run);

    QString clientKindOfUnit(uint nUnitId) const;
    uint lotOfUnit(uint nUnitId) const;
    static QString lotOwner(uint nLotId);

    QString testQueryFor(uint nUnitId, const ZlcExportItem &item) const;
    QString testColumnValue(uint nUnitId, const ZlcExportItem &item) const;
    QString decodeTestResult(int nType, const QByteArray &data, bool bMobile, int nRow) const;

    QString erasureColumnValue(uint nUnitId, const ZlcExportItem &item, ErasureCache &cache) const;
    void loadErasureInfo(uint nUnitId, ErasureCache &cache, int nIndex) const;

    QString expandedCodes(const QSqlRecord &record, const ZlcExportItem &item, const QString &sOwner) const;
    double valuesTotal(const QSqlRecord &record, const ZlcExportItem &item, const QString &sOwner) const;

    static QString stripControlCharacters(const QString &sText);
    // The storage number an erasure column names: its last two characters,
    // else its last one, as a decimal number; 0 when neither reads.
    static int storageNumberOf(const QString &sName);

private:
    int audit() const;
    QString codeOwner(const QSqlRecord &record, const QString &sOwner) const;
    static QStringList codesOf(const QSqlRecord &record, const ZlcExportItem &item);
    static QByteArray storedBytes(int nType, const QByteArray &text);

    ZlcExportRun &m_run;
};
