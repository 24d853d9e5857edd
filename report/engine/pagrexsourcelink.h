#pragma once

#include <QString>

class PagrexDataSource;

// How a data source joins the relation tree: when it opens, the parent
// whose primary key it follows, and what an empty result means.
struct PagrexSourceLink
{
    // A PagrexDataSource::OpenRole.
    int openRole = 0;
    QString parentId;
    // The parent named by parentId, once the definition is read.
    PagrexDataSource *parent = nullptr;
    bool allowEmpty = true;
    int primaryKeyColumn = 0;
    // The parent's primary key value that the source was last queried with.
    QString foreignKeyValue;
    // Offered by the designer for related child sources: kept and written
    // back, with no effect on a run.
    bool forceUpdateOnStepBack = false;
};
