#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

// What a markup output writes into an item's cell. The item kinds live in
// the items library, which the engine never includes, so each kind
// describes itself here (PagrexItem::markupContent) and the outputs turn
// the description into their markup.
struct PagrexMarkupContent
{
    enum Kind { NoContent = 0, TextContent, PictureContent, TableContent, RichTextContent };

    Kind kind = NoContent;

    // Label and field items: the printed text and its style.
    QString text;
    QFont font;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool filled = false;
    int alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // A conditional format restyles the item row by row, so each row needs
    // a style rule of its own.
    bool styledPerRow = false;
    // A numeric field: spreadsheets get its value as a number.
    bool numeric = false;
    bool fixedDecimals = false;
    int precision = 0;
    QVariant value;

    // Rich-text items: their HTML in text, and whether the item's font and
    // colour are the document's defaults.
    bool useFont = true;

    // Pictures: a barcode drawn at its paint size, an image item's picture.
    QPixmap picture;
    // The tag names the picture's size (image items); barcodes leave it out.
    bool sizedPicture = false;

    // Table items: the model, whether its header row is written, and the
    // 0-based rows and columns left out.
    const QAbstractItemModel *model = nullptr;
    bool showHeader = true;
    QList<int> hiddenRows;
    QList<int> hiddenColumns;
};
