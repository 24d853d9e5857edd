#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Excel keeps dates as serial day numbers that only their number format
// shows as dates. This converts between serials and Qt's date types and
// tells which number formats show dates, times or both.
class XlsxSerialDate
{
public:
    enum Kind { NotDate, Date, Time, DateTime };

    // Serials in the default 1900 date system (Excel's phantom 29 February
    // 1900 included). Dates before 1900 have no serial: false.
    static bool fromDate(const QDate &date, double *pSerial);
    static bool fromDateTime(const QDateTime &dateTime, double *pSerial);
    static double fromTime(const QTime &time);

    // A QDate, QTime or QDateTime by kind; an invalid QVariant for a serial
    // that is no date in the workbook's date system.
    static QVariant toVariant(double serial, Kind kind, bool bDate1904);

    // What a built-in number format id (0 to 163) shows.
    static Kind kindOfBuiltIn(int id);
    // What a format code shows, e.g. "yyyy-mm-dd hh:mm:ss" is DateTime.
    static Kind kindOfCode(const QString &sCode);
};
