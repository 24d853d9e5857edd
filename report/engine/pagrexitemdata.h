#pragma once

#include "report/engine/pagrexdata.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

class PagrexDef;
class PagrexDirector;
class PagrexSection;

// Type codes of the report item kinds; the code identifies a kind everywhere.
enum PagrexItemType : int {
    PagrexBaseItemType = 0x20000,
    PagrexLabelItemType = 0x20001,
    PagrexFieldItemType = 0x20002,
    PagrexTextItemType = 0x20003,
    PagrexLineItemType = 0x20004,
    PagrexRectItemType = 0x20005,
    PagrexEllipseItemType = 0x20006,
    PagrexImageItemType = 0x20007,
    PagrexBarcodeItemType = 0x20008,
    PagrexGraphItemType = 0x20009,
    PagrexCrossTabItemType = 0x2000a,
    PagrexTableItemType = 0x2000b,
};

// Where an item takes its content from; the evaluator's token kinds use the
// same numbers.
enum PagrexResourceKind : int {
    PagrexStaticResource = 0,
    PagrexDataSourceResource = 1,
    PagrexFileResource = 2,
    PagrexFileFromDataSourceResource = 3,
    PagrexParameterResource = 4,
    PagrexUrlResource = 5,
    PagrexUrlFromDataSourceResource = 6,
    PagrexInternalResource = 7,
    PagrexVariableResource = 8,
    PagrexSystemVariableResource = 9,
    PagrexExpressionResource = 10,
    PagrexTemplateResource = 11,
};

// Everything a report item holds; each item kind extends it with its own
// data class. Geometry is in millimetres unless a field says otherwise.
class PagrexItemData : public PagrexData
{
public:
    explicit PagrexItemData(int itemType = PagrexBaseItemType, PagrexDef *reportDef = nullptr);
    PagrexItemData(const PagrexItemData &other) = default;
    PagrexItemData &operator=(const PagrexItemData &other) = default;
    ~PagrexItemData() override;

    qint32 itemType;
    qint32 typeId = 0;
    qint32 resource = PagrexStaticResource;
    qint32 fitTo = 0; // 0 none, 1 section, 2 zone, 3 page footer
    bool inDesigner = false;
    QPointF pos;        // within the section
    QPointF zoneOffset; // set by the director in zone layout
    QSizeF size = QSizeF(0, 0);
    QSizeF measuredSize = QSizeF(0, 0);
    QSizeF sectionSize = QSizeF(0, 0);
    QSizeF zoneSize;   // invalid outside zone layout
    QSizeF sceneSize = QSizeF(0, 0); // scene pixels
    QPointF dynPos;
    QSizeF dynSize = QSizeF(0, 0);
    bool hasDynPos = false;
    bool hasDynSize = false;
    bool autoHeight = false;
    bool isTemplate = false;
    qint32 zoneId = 0;
    bool measuredSizeValid = false;
    bool printable = true;
    bool constantValue = false;
    bool locked = false;
    bool canBreak = false;
    bool pinToRight = false;
    bool pinToLeft = false;
    bool dynOffset = false;
    PagrexDef *reportDef;
    PagrexDirector *director = nullptr;
    PagrexSection *section = nullptr;
    QString tagName;
    QString text;
    QString printWhen;
    QString description;
    QString htmlOptions;
    QString funcId;
    QString dynPosX;
    QString dynPosY;
    QString dynWidth;
    QString dynHeight;
    QRectF lastOutputRect; // output pixels
    QRectF paintRect;      // output pixels
    QHash<QString, QVariant> parameters;
};
