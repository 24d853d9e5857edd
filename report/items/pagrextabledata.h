#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QList>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QObject;
class PagrexDataSource;

// Everything a table item holds beyond every item's data. Model and view
// belong to whoever registered them on the definition.
class PagrexTableItemData : public PagrexItemData
{
public:
    explicit PagrexTableItemData(PagrexDef *reportDef = nullptr)
        : PagrexItemData(PagrexTableItemType, reportDef)
    {
    }

    double tableSpacing = 0;
    double cellPadding = 0;
    double cellSpacing = 0; // view pixels between a cell's border and its text
    double leftMargin = 0;
    double rightMargin = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    qint32 defaultPixelRowHeight = 25; // every row of a tree view, in view pixels
    PagrexDataSource *dataSource = nullptr;
    QPointer<QAbstractItemModel> model;
    QPointer<QObject> view;
    bool showHeaderH = true;
    bool showHeaderV = true;
    bool elidedMode = false;
    bool showBorder = true;
    bool forcedAspectRatio = false;
    QString modelId;
    QString tableViewId;
    QList<int> hiddenRows;
    QList<int> hiddenColumns;
};
