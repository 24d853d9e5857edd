// A workbook as the unit-list and defect-code imports open it: every sheet,
// every cell of its used area (up to a bound, so a claimed area of a million
// rows costs no more than a real one).

#include "fuzztarget.h"

#include "xlsx/xlsxreader.h"

#include <QStringList>
#include <QVariant>

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    XlsxReader reader;
    if (!reader.open(FuzzTarget::inputFile(pData, nSize, ".xlsx")))
        return 0;
    const QStringList sheets = reader.sheetNames();
    for (const QString &sSheet : sheets) {
        if (!reader.selectSheet(sSheet))
            continue;
        const XlsxReader::Range range = reader.dimension();
        if (!range.isValid())
            continue;
        const int nLastRow = std::min(range.lastRow, range.firstRow + 200);
        const int nLastColumn = std::min(range.lastColumn, range.firstColumn + 50);
        for (int row = range.firstRow; row <= nLastRow; ++row) {
            for (int column = range.firstColumn; column <= nLastColumn; ++column)
                reader.read(row, column).toString();
        }
    }
    return 0;
}
