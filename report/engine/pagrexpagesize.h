#pragma once

#include <QSizeF>
#include <QString>
#include <QVector>

// One paper of the report options' page size table; portrait millimetres,
// -1 for the custom paper whose size the report gives itself.
struct PagrexPageSize
{
    QString name;
    int id;
    double width;
    double height;
};

constexpr int kPagrexCustomPageSizeId = 30;

// The papers in table order; ids are the toolkit's page-size numbers.
const QVector<PagrexPageSize> &pageSizeTable();
// Name of the paper with this id, "CUSTOM" when there is none.
QString pageSizeName(int id);
// Looks the upper-cased name up; when found sets id and each positive half of
// size. Then turns size for landscape (orientation 1), found or not.
bool pageSizeByName(const QString &name, int orientation, int &id, QSizeF &size);
