#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariant>

// Turns one typed report value into the text a field or a cross-table cell
// prints, with the number, date and time options of field items. The caller
// fills the fields it has settings for, formats and drops the record.
class PagrexValueFormatter
{
    Q_DECLARE_TR_FUNCTIONS(PagrexValueFormatter)

public:
    PagrexValueFormatter(int dataType, const QVariant &value);

    void format(QString &text) const;

    qint32 dataType;
    QVariant value;
    bool formatting = false;
    bool localized = false;
    qint32 fieldWidth = 0; // positive right-aligns, negative left-aligns
    char numberFormat = 'f';
    qint32 precision = -1;
    QChar fillChar = QLatin1Char(' ');
    bool blankIfZero = false;
    qint32 numChars = 0; // minimum length of the result
    QString dateFormat;  // for times also "format|unit"
    QString argTemplate;
    qint32 alignment = Qt::AlignLeft;

private:
    QString numberText() const;
    QString timeText() const;
    void applyMinimumLength(QString &text) const;
};
