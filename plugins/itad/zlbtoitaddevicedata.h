#pragma once

#include <QByteArray>
#include <QString>

#include "plugins/itad/zlbtoitadlotreader.h"

class ZlbToITADExecuter;

// What a unit's devices give the ITAD side: the summaries its unit row
// holds, and the device records' data converted for the ITAD database.
// The enciphered pieces are deciphered by the host, which alone holds the
// key, through the run.
class ZlbToITADDeviceData
{
public:
    using Rows = ZlbToITADLotReader::Rows;

    explicit ZlbToITADDeviceData(ZlbToITADExecuter &run);

    // The first device of the kind at index 0: a null text when there is none.
    static QString deviceText(const Rows &devices, int column, int kind);
    static quint32 webCamCount(const Rows &devices);
    static QString storageSummary(const Rows &devices);
    static quint32 batteryDuration(const Rows &devices);

    // The stored data of a device of type nType as the ITAD side keeps it;
    // empty for a type that carries nothing there.
    QByteArray convert(quint32 nType, QByteArray baData);

private:
    QByteArray convertHiddenBlob(const QByteArray &baData);
    QByteArray convertRecord(QByteArray baData);

    ZlbToITADExecuter &m_run;
};
