#pragma once

#include <QVector>

#include <functional>

#include "lots/zlclotexchangefile.h"

class QIODevice;
class QJsonObject;

// The export's document of one lot: the lot row, its units in the order the
// database returns them, and each unit's devices and pictures, read on the
// shared connection and written out as they are read. The first query or
// write that fails ends the export.
class ZlcLotExport
{
public:
    // progress hears the units written so far of how many there are.
    using Progress = std::function<void(int nDone, int nTotal)>;

    ZlcLotExport(quint32 nLotID, Progress progress);

    // The whole "Lot.json" text, in the indented form of the whole document.
    bool writeDocument(QIODevice &out);

private:
    bool writeUnits(QIODevice &out);
    static bool addUnitDevices(quint32 nUnitId, QJsonObject &unit);
    static bool addUnitPictures(quint32 nUnitId, QJsonObject &unit);
    // One of the unit's tables as the array pKey of the unit object.
    static bool addUnitRows(const char *pSql, quint32 nUnitId, const QVector<ZlcLotExchangeFile::Column> &columns,
                            const char *pKey, QJsonObject &unit);

    quint32 m_nLotId;
    Progress m_progress;
};
