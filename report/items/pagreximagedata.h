#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QByteArray>
#include <QPixmap>

// Everything an image item holds beyond every item's data. The item's text
// holds, by resource kind, the Base64 or SVG content of a stored picture
// (dropped once decoded), a file name, a column, a parameter name or a URL.
class PagrexImageData : public PagrexItemData
{
public:
    enum Format { ImageBytes = 0, Base64Text = 1, SvgDocument = 2 };

    explicit PagrexImageData(PagrexDef *reportDef = nullptr);
    ~PagrexImageData() override;

    qint32 aspectRatioMode = Qt::KeepAspectRatio;
    qint32 transformMode = Qt::FastTransformation;
    qint32 format = ImageBytes;
    qint32 alignment = Qt::AlignLeft | Qt::AlignTop;
    QByteArray htmlWidth;  // Latin-1, the img element's width
    QByteArray htmlHeight; // Latin-1, the img element's height
    QByteArray svgData;
    QPixmap pixmap;
};
