#pragma once

class QPixmap;
class QSize;

// What the evaluator and the markup outputs need of a barcode item, whose
// kind lives in the items library: the engine finds it by a cast on the item.
class PagrexBarcodeItemInterface
{
public:
    virtual ~PagrexBarcodeItemInterface() = default;

    // Encodes the current value anew; false when nothing was produced.
    virtual bool updateBarcode() = 0;
    // The symbol drawn to fill a white picture of that size; needs no run.
    virtual QPixmap toPixmap(const QSize &size) const = 0;
};
