#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSqlQuery;
class SqlTransaction;
class QWidget;

// The recycle bin's database work for one lot: moving a lot or some of its
// units into the Zap_ tables and out of the live ones, purging and emptying
// the bin, and bringing lots and units back. Every operation runs in one
// transaction on the shared connection and happens completely or not at
// all: its first failing statement is shown to the user with the database's
// text, nothing after it runs, and the whole operation rolls back; a
// connection lost half-way fails it the same way.
//
// UnitID lists are UnitIDs joined by ","; the lists read here start with
// "0" so that an IN condition is never empty, and "0" alone means no units.
class ZlcRecycleBin
{
public:
    // pParent owns the message boxes; nLotId is the lot every operation works on.
    ZlcRecycleBin(QWidget *pParent, quint32 nLotId);
    ~ZlcRecycleBin();

    // A Clients_Params switch ("RecycleBin", "SafeDelete"): on when its Data
    // reads as the unsigned number 1; off when missing or unreadable.
    static bool switchOn(const QString &sName);
    // True when every entry of the list is an unsigned number.
    static bool isUnitIdList(const QString &sList);

    // "0" followed by the lot's UnitIDs from Zap_Units or Units; false (and
    // sList untouched, the database's text in pError) when the query fails.
    bool lotUnitIdList(QString &sList, bool bFromBin, QString *pError = nullptr) const;

    bool removeLot();
    bool removeUnits(const QString &sList);
    // The same removal of units as removeUnits, but as part of a transaction
    // the caller has begun and will commit or roll back: nothing is begun,
    // committed or rolled back here. The first failing statement is shown
    // and fails the caller's transaction too.
    bool removeUnitsWithin(SqlTransaction &transaction, const QString &sList);
    bool purgeLotFromBin();
    bool emptyBin();
    // The lot's row and all its bin units back into the live tables.
    bool restoreLot();
    // Chosen bin units of the lot back, with the lot row when Lots lacks it.
    bool restoreUnitsFromBin(const QString &sList);

private:
    // copy into the bin (inside the caller's transaction)
    bool copyToRecycleBin(const QString &sList);
    bool binSwitchOn(bool &bOn);
    bool binCopyLot();
    bool binCopyUnits(const QString &sList);
    bool binCopyDevices(const QString &sList);
    bool binCopyPictures(const QString &sList);
    bool deleteLiveUnits(const QString &sList);
    bool deleteLiveLot();

    // restore (inside the caller's transaction)
    bool restoreLotRow();
    bool deleteBinLotRow();
    // Drops the lot's bin row once none of its units is left in the bin.
    bool deleteBinLotRowIfEmpty();
    bool restoreUnits(const QString &sList);
    bool restoreUnitsUnderOldIds(const QString &sList);
    bool restoreUnitsRenumbered(const QString &sList);
    bool restoreUnitRenumbered(quint32 nNewId, quint32 nOldId);
    bool deleteRestoredFromBin(const QString &sList);

    // statements
    bool readLotUnits(QString &sList, bool bFromBin, bool bLock = false);
    bool lockLiveLot(QString &sList);
    bool begin();
    bool finish(bool bSucceeded);
    bool exec(QSqlQuery &query);
    bool exec(const QString &sSql);
    bool execEach(const QStringList &lStatements);
    bool readCount(const QString &sSql, qlonglong &nCount);
    void report(const QString &sText) const;
    QString picturesSuffix() const;

    QWidget *m_pParent;
    quint32 m_nLotId;
    // The transaction the statements run in: the caller's, or the
    // operation's own.
    SqlTransaction *transaction() const;

    // The open transaction of the operation that runs, if any.
    std::unique_ptr<SqlTransaction> m_pTransaction;
    // The caller's transaction while removeUnitsWithin runs.
    SqlTransaction *m_pCallerTransaction = nullptr;
};
