#pragma once

#include <QBrush>
#include <QChar>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QVariant>

class PagrexOutput;
class PagrexXMLReader;
class PagrexXMLWriter;

// One side of a cross-table cell's frame.
struct PagrexCrossTabBorder
{
    enum Position { Top = 0, Right = 1, Bottom = 2, Left = 3, PositionCount = 4 };

    QPen pen = QPen(Qt::black);
    bool enabled = false;
    double width = 0.1; // mm; below one output pixel prints one pixel
};

// The style of one kind of cross-table cell, and the value it prints next.
// A plain record, copied by value.
class PagrexCrossTabCell
{
public:
    // The nine kinds, in the order of the item's style records.
    enum Kind {
        CornerHeader = 0, ColumnHeader, SideSummaryHeader, RowHeader, Data, SideSummaryData,
        BottomSummaryHeader, BottomSummaryData, CrossSummaryData, KindCount
    };

    qint32 alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font;
    QColor foreColor = Qt::black;
    QBrush background;
    QString formatString; // the formatter's date format and argument template
    bool wordbreak = false;
    QVariant value = 0;
    qint32 fieldWidth = 0;
    char format = 'f';
    qint32 precision = -1;
    bool blankIfZero = false;
    bool localized = false;
    bool formatting = false;
    QChar fillChar = QLatin1Char(' ');
    qint32 kind = CornerHeader;
    qint32 dataType = 0; // the report data types: 0 txt, 1 num, 2 date, ... 5 bool
    qint32 bgMode = 0;   // 1 fills the cell with the background
    double rotation = 0; // degrees
    QString text;        // fixed text of the header kinds, and markers
    PagrexCrossTabBorder borders[PagrexCrossTabBorder::PositionCount];

    // The "cell" element the reader stands on, up to its end.
    void read(PagrexXMLReader *reader);
    void write(PagrexXMLWriter *writer) const;

    // Paints the value (or fixed text) into the rectangle of output pixels,
    // keeping the padding free on the left and right.
    void paint(PagrexOutput *output, const QRectF &rect, double padding) const;
    // What the cell prints for its value: formatted for the value kinds,
    // the fixed text for the header kinds.
    QString printedText() const;

private:
    void readBorder(PagrexXMLReader *reader);
};
