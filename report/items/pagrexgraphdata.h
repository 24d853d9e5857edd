#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QString>

// Everything a graph item holds beyond every item's data. The item's
// parameters are its renderer's.
class PagrexGraphData : public PagrexItemData
{
public:
    explicit PagrexGraphData(PagrexDef *reportDef = nullptr);
    ~PagrexGraphData() override;

    // Handed to the renderer: the element text of a static graph, the
    // value's text of a data-source graph.
    QString content;
    // The renderer's class id in the definition's renderer table.
    QString classID = QStringLiteral("none");
};
