#include "xlsx/xlsxserialdate.h"

#include <cmath>

namespace {

constexpr qint64 kMsecsPerDay = 24 * 60 * 60 * 1000;
// Excel's last day, 9999-12-31, in the 1900 system.
constexpr double kMaxSerial = 2958466.0;

// Serial 1 is 1900-01-01 and serial 60 the 29 February that 1900 never had,
// so from 1 March 1900 on the count starts one day earlier.
const QDate kEpoch1900(1899, 12, 30);
const QDate kEpochBeforeMarch1900(1899, 12, 31);
const QDate kEpoch1904(1904, 1, 1);
const QDate kFirstMarch1900(1900, 3, 1);

// The format code with literal text, escapes and colour or condition
// brackets removed, lower-cased; elapsed-time brackets ([h], [mm]) keep
// their letters.
QString dateTokens(const QString &sCode)
{
    QString tokens;
    for (int i = 0; i < sCode.size(); ++i) {
        const QChar c = sCode.at(i);
        if (c == QLatin1Char('"')) {
            const int end = sCode.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? sCode.size() : end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = sCode.indexOf(QLatin1Char(']'), i + 1);
            const QString inner = sCode.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            if (!inner.isEmpty() && inner.count(inner.at(0)) == inner.size()
                && QStringLiteral("hms").contains(inner.at(0)))
                tokens += inner;
            i = end < 0 ? sCode.size() : end;
        } else {
            tokens += c.toLower();
        }
    }
    return tokens;
}

} // namespace

bool XlsxSerialDate::fromDate(const QDate &date, double *pSerial)
{
    if (!date.isValid() || date.year() < 1900)
        return false;
    const QDate epoch = date < kFirstMarch1900 ? kEpochBeforeMarch1900 : kEpoch1900;
    *pSerial = double(epoch.daysTo(date));
    return true;
}

bool XlsxSerialDate::fromDateTime(const QDateTime &dateTime, double *pSerial)
{
    if (!dateTime.isValid() || !fromDate(dateTime.date(), pSerial))
        return false;
    *pSerial += fromTime(dateTime.time());
    return true;
}

double XlsxSerialDate::fromTime(const QTime &time)
{
    return time.isValid() ? double(time.msecsSinceStartOfDay()) / double(kMsecsPerDay) : 0.0;
}

QVariant XlsxSerialDate::toVariant(double serial, Kind kind, bool bDate1904)
{
    if (kind == NotDate || !std::isfinite(serial) || serial < 0.0 || serial >= kMaxSerial)
        return QVariant();
    double days = std::floor(serial);
    // Round to the millisecond first, so 0.99999999 of a day becomes midnight
    // of the next day instead of 23:59:59.999.
    qint64 msecs = qint64(std::llround((serial - days) * double(kMsecsPerDay)));
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        days += 1.0;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    if (kind == Time)
        return time;

    QDate date;
    if (bDate1904)
        date = kEpoch1904.addDays(qint64(days));
    else if (days < 1.0)
        return kind == DateTime ? QVariant(QDateTime(kEpochBeforeMarch1900, time)) : QVariant();
    else
        date = (days < 61.0 ? kEpochBeforeMarch1900 : kEpoch1900).addDays(qint64(days));
    if (kind == Date)
        return date;
    return QDateTime(date, time);
}

XlsxSerialDate::Kind XlsxSerialDate::kindOfBuiltIn(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return Time;
    if (id == 22)
        return DateTime;
    return NotDate;
}

XlsxSerialDate::Kind XlsxSerialDate::kindOfCode(const QString &sCode)
{
    // Only the first section (positive numbers) decides.
    QString tokens = dateTokens(sCode);
    const int semicolon = tokens.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        tokens.truncate(semicolon);
    if (tokens.contains(QLatin1String("general")))
        return NotDate;
    const bool hasTime = tokens.contains(QLatin1Char('h')) || tokens.contains(QLatin1Char('s'));
    // "m" alone is a month; next to hours or seconds it is minutes.
    const bool hasDate = tokens.contains(QLatin1Char('y')) || tokens.contains(QLatin1Char('d'))
        || (tokens.contains(QLatin1Char('m')) && !hasTime);
    if (hasDate && hasTime)
        return DateTime;
    if (hasDate)
        return Date;
    return hasTime ? Time : NotDate;
}
