#include "report/items/pagrexvalueformatter.h"

#include "report/engine/pagrexdata.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

PagrexValueFormatter::PagrexValueFormatter(int type, const QVariant &v)
    : dataType(type)
    , value(v)
{
}

void PagrexValueFormatter::format(QString &text) const
{
    switch (dataType) {
    case PagrexData::Txt:
        text = value.toString();
        break;
    case PagrexData::Num:
        text = numberText();
        break;
    case PagrexData::Date:
        text = value.toDate().toString(dateFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : dateFormat);
        break;
    case PagrexData::DateTime:
        text = value.toDateTime().toString(dateFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd hh:mm:ss")
                                                                : dateFormat);
        break;
    case PagrexData::Time:
        text = timeText();
        break;
    case PagrexData::Bool:
        text = value.toBool() ? tr("true") : tr("false");
        break;
    default:
        text.clear();
        break;
    }
    if (!argTemplate.isEmpty() && argTemplate.contains(QLatin1Char('%')))
        text = argTemplate.arg(text, 0, QLatin1Char(' '));
    applyMinimumLength(text);
}

QString PagrexValueFormatter::numberText() const
{
    const double number = value.toDouble();
    // NaN compares unequal to 0, so it is never blanked.
    if (blankIfZero && number == 0)
        return QString();
    if (!formatting)
        return value.toString();
    const QString pattern = localized ? QStringLiteral("%L1") : QStringLiteral("%1");
    return pattern.arg(number, fieldWidth, numberFormat, precision, fillChar);
}

QString PagrexValueFormatter::timeText() const
{
    const int bar = dateFormat.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return value.toTime().toString(dateFormat);
    const QString timeFormat = dateFormat.left(bar).trimmed();
    const QString unit = dateFormat.mid(bar + 1).section(QLatin1Char('|'), 0, 0).trimmed();
    const int amount = value.toInt();
    QTime time(0, 0, 0);
    // Tested in this order, so "ms" counts seconds.
    if (unit.contains(QLatin1Char('s')))
        time = time.addSecs(amount);
    else if (unit.contains(QLatin1Char('z')))
        time = time.addMSecs(amount);
    else if (unit.contains(QLatin1Char('m')))
        time = time.addSecs(amount * 60);
    else if (unit.contains(QLatin1Char('h')))
        time = time.addSecs(amount * 3600);
    return time.toString(timeFormat);
}

void PagrexValueFormatter::applyMinimumLength(QString &text) const
{
    if (numChars < 1)
        return;
    if (alignment & Qt::AlignLeft)
        text = text.leftJustified(numChars, fillChar);
    else if (alignment & Qt::AlignRight)
        text = text.rightJustified(numChars, fillChar);
}
