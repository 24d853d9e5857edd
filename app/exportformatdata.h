#pragma once

#include <QByteArray>
#include <QString>

// The definition XML held in an export format's stored Data (already
// hex-decoded): packing flag, tag, format kind, then the definition bytes,
// compressed unless the flag is 0. It never fails: missing fields read as
// 0 or empty, a definition length beyond the end takes what is there, and
// bytes that do not uncompress give an empty text.
QString unpackExportFormatData(const QByteArray &data);
