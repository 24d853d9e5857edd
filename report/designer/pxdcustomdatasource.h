#pragma once

#include "report/engine/pagrexdatasource.h"

// A data source of the custom kind that nothing in the program can serve.
// It keeps the source's definition (id, specification, common attributes)
// so that the report shows, edits and saves as it was, and answers every
// data operation like an empty source: it opens, and has no row.
class PxdCustomDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    explicit PxdCustomDataSource(QObject *parent = nullptr);

    bool open() override;
    bool close() override;
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    bool hasNext() override;
    bool seek(int row) override;
    int size() override;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;
    QVariant value(const QString &column, bool *found = nullptr, int role = -1) override;
    bool isValid() override;
};
