#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

#include "plugins/itad/zlbtoitaddevicedata.h"
#include "plugins/itad/zlbtoitadlotreader.h"

class QSqlQuery;
class QStringList;
class ZlbToITADExecuter;

// The table steps of one upload: each reads the main database and writes
// the ITAD one inside the run's transaction, on the run's worker thread.
// False from write() makes the run roll back; the reason has gone out as
// the run's OnError by then.
class ZlbToITADTableWriter
{
public:
    // What identifies the lot on both sides. nItadLotId is the lot already
    // in the ITAD database, or 0 when write() is to insert it.
    struct LotIds {
        quint32 nLotId = 0;
        quint32 nEntityId = 0;
        QString sServerId;
        quint32 nItadLotId = 0;
    };

    ZlbToITADTableWriter(ZlbToITADExecuter &run, const QSqlDatabase &mainDb, const QSqlDatabase &itadDb,
                         const LotIds &lot);
    ~ZlbToITADTableWriter();

    // The lot row when it is missing, its process lines, the model pictures
    // the entity lacks and every audited unit with its devices and pictures.
    bool write();

private:
    bool insertLot();
    QString entityShortName();
    bool insertLotProcessLines();
    bool insertModelPictures();
    bool readEntityPictures(QList<quint32> &pictures);
    bool collectMissingPictures(const QList<quint32> &entityPictures, QStringList &missing);
    bool copyModelPictures(const QStringList &missing);
    using Rows = ZlbToITADLotReader::Rows;
    bool insertUnits();
    bool insertUnit(const ZlbToITADLotReader &unit);
    bool insertUnitDevices(const Rows &devices);
    bool insertDefectPictures(const Rows &pictures);
    bool prepareUnitsInsert();
    bool failedRead(const QSqlQuery &query);
    bool failedStatement(const QSqlQuery &query);

    ZlbToITADExecuter &m_run;
    QSqlDatabase m_mainDb;
    QSqlDatabase m_itadDb;
    LotIds m_lot;
    // Prepared once for the whole lot: the statement is long.
    std::unique_ptr<QSqlQuery> m_pUnitsInsert;
    quint32 m_nUnitId = 0;
    quint32 m_nItadUnitId = 0;
};
