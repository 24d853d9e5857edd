#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QColor>
#include <QFont>
#include <QMap>

// The style a conditional format or a format role may change per row.
struct PagrexLabelStyle
{
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    QFont font;
    qint32 bgMode = 0; // 0 transparent, 1 filled
    bool bgDesign = false;
    qint32 alignment = Qt::AlignLeft | Qt::AlignTop;
};

// Everything a label holds; the field's data extends it.
class PagrexLabelData : public PagrexItemData
{
public:
    explicit PagrexLabelData(int itemType = PagrexLabelItemType, PagrexDef *reportDef = nullptr);
    ~PagrexLabelData() override;

    bool wordbreak = false;
    qint32 rotation = 0; // degrees
    bool hideRepeated = false;
    bool tr = false; // the text is kept as translations
    bool cf = false; // the item has conditional-format code
    QChar fillChar = QLatin1Char(' ');
    PagrexLabelStyle style;
    PagrexLabelStyle savedStyle; // as the definition has it
    QString displayText;          // a field's formatted value
    QString lastText;             // printed last, for hideRepeated
    // By language code, "00" the language-neutral text. Sorted, so that a
    // saved template does not change from one save to the next.
    QMap<QString, QString> translations;
    QString cfCode;
};
