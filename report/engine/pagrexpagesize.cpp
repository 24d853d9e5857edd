/*
 * Keeps the paper sizes in one table and searches it from the front, by id for a name or by name
 * for an id and a size. The caller of pageSizeByName() passes in the id and size it already has,
 * as they stay in place where the table has nothing to give.
 */
#include "report/engine/pagrexpagesize.h"

#include <utility>

const QVector<PagrexPageSize> &pageSizeTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A row's position is not its id: A4 stands fifth and has id 0.
    static const QVector<PagrexPageSize> kTable = {
        {QStringLiteral("A0"), 5, 841, 1189},
        {QStringLiteral("A1"), 6, 594, 841},
        {QStringLiteral("A2"), 7, 420, 594},
        {QStringLiteral("A3"), 8, 297, 420},
        {QStringLiteral("A4"), 0, 210, 297},
        {QStringLiteral("A5"), 9, 148, 210},
        {QStringLiteral("A6"), 10, 105, 148},
        {QStringLiteral("A7"), 11, 74, 105},
        {QStringLiteral("A8"), 12, 52, 74},
        {QStringLiteral("A9"), 13, 37, 52},
        {QStringLiteral("B0"), 14, 1030, 1456},
        {QStringLiteral("B1"), 15, 728, 1030},
        {QStringLiteral("B10"), 16, 32, 45},
        {QStringLiteral("B2"), 17, 515, 728},
        {QStringLiteral("B3"), 18, 364, 515},
        {QStringLiteral("B4"), 19, 257, 364},
        {QStringLiteral("B5"), 1, 182, 257},
        {QStringLiteral("B6"), 20, 128, 182},
        {QStringLiteral("B7"), 21, 91, 128},
        {QStringLiteral("B8"), 22, 64, 91},
        {QStringLiteral("B9"), 23, 45, 64},
        {QStringLiteral("C5"), 24, 163, 229},
        {QStringLiteral("COMM10E"), 25, 105, 241},
        {QStringLiteral("DLE"), 26, 110, 220},
        {QStringLiteral("EXECUTIVE"), 4, 191, 254},
        {QStringLiteral("FOLIO"), 27, 210, 330},
        {QStringLiteral("LEDGER"), 28, 432, 279},
        {QStringLiteral("LEGAL"), 3, 216, 356},
        {QStringLiteral("LETTER"), 2, 216, 279},
        {QStringLiteral("TABLOID"), 29, 279, 432},
        {QStringLiteral("CUSTOM"), kPagrexCustomPageSizeId, -1, -1},
    };
    return kTable;
}

QString pageSizeName(int id)
{
    for (const PagrexPageSize &paper : pageSizeTable()) {
        if (paper.id == id)
            return paper.name;
    }
    return QStringLiteral("CUSTOM");
}

bool pageSizeByName(const QString &name, int orientation, int &id, QSizeF &size)
{
    const QString wanted = name.toUpper();
    bool found = false;
    for (const PagrexPageSize &paper : pageSizeTable()) {
        if (paper.name != wanted)
            continue;
        found = true;
        id = paper.id;
        // CUSTOM has -1 for both measures, so the caller's own width and height survive and only
        // the id changes.
        if (paper.width > 0)
            size.setWidth(paper.width);
        if (paper.height > 0)
            size.setHeight(paper.height);
        break;
    }
    // A4 becomes 297 x 210 here. The swap also turns a size kept from the caller, so a second call
    // with the same CUSTOM size turns it back.
    if (orientation == 1)
        size = QSizeF(size.height(), size.width());
    return found;
}
