#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QByteArray>
#include <QColor>

// Everything a barcode item holds beyond every item's data: the zint
// symbology and its options, and the SVG drawing of the last encoding.
// The item's value is the code; its text says where the code comes from.
class PagrexBarcodeData : public PagrexItemData
{
public:
    explicit PagrexBarcodeData(PagrexDef *reportDef = nullptr);
    ~PagrexBarcodeData() override;

    qint32 barcodeType = 13; // zint symbology number
    bool showText = true;
    qint32 borderType = 0; // 0 none, 1 binding bars, 2 box
    qint32 borderWidth = 0; // modules
    qint32 whiteSpace = 0;  // modules; 0 keeps zint's own
    double scale = 0.0;     // kept for the definition only
    qint32 height = 0;      // modules; 0 keeps zint's own
    qint32 cols = 0;        // zint option 2
    qint32 vers = 0;        // zint option 2, wins over cols
    qint32 secure = 0;      // zint option 1
    qint32 mode = 0;        // zint option 1, wins over secure
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    qint32 rotation = 0; // degrees, clockwise
    QString primary;     // at most kPrimaryLength Latin-1 characters
    QByteArray svg;      // never part of the definition

    // zint's primary field holds this many characters and a terminator.
    static constexpr int kPrimaryLength = 127;
};
