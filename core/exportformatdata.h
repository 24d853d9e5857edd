#pragma once

#include <QByteArray>
#include <QString>

#include "core/zlctypes.h"

// The two blobs of an export format's Clients_Formats row (Type 2), already
// hex-decoded: Params holds the usage kind, Data the definition XML. Every
// reader and writer of these rows goes through the functions below.

// The definition XML held in an export format's stored Data (already
// hex-decoded): packing flag, tag, format kind, then the definition bytes,
// compressed unless the flag is 0. It never fails: missing fields read as
// 0 or empty, a definition length beyond the end takes what is there, and
// bytes that do not uncompress give an empty text.
QString unpackExportFormatData(const QByteArray &data);

// What stands before the definition in Data. The defaults are what the
// program writes: packed, "COMMON", export format kind 2.
struct ExportFormatDataHead {
    quint32 packingFlag = 1; // non-zero: the definition is compressed
    QString tag = QStringLiteral("COMMON");
    quint32 formatKind = 2;
};

// The head of a stored Data; fields missing at its end read as 0 or empty.
ExportFormatDataHead exportFormatDataHead(const QByteArray &data);

// Data holding the definition text (as UTF-8) under that head, compressed
// unless the packing flag is 0. The definition's length field is 16 bits
// wide: a definition whose stored bytes exceed 65,535 is refused, false is
// returned and data is left as it was; callers show
// exportFormatTooLargeText() or keep what they had.
bool packExportFormatData(const QString &sDefinition, QByteArray &data,
                          const ExportFormatDataHead &head = ExportFormatDataHead());
QString exportFormatTooLargeText();

// Params of an export format: 32-bit 0, the usage kind, 0. Export formats are
// offered for Lots to Packages and the Options menu; any other kind (NewUnits
// belongs to report templates) is stored as Lots.
QByteArray packExportFormatParams(kUsageType usage);
// The usage kind of a stored Params: its second word. A blob too short for
// it, or a kind beyond OptionsMenu, reads as Lots; the third word is not read.
kUsageType exportFormatUsageKind(const QByteArray &params);
