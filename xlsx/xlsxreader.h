#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Reads the cell values of an XLSX workbook: shared and inline strings,
// numbers, booleans, and numbers whose format shows a date as QDate, QTime
// or QDateTime. Rows and columns count from 1. open() selects the sheet that
// was active when the workbook was saved; formulas give their stored result.
//
// A file that is no workbook, or is damaged, fails to open with a reason in
// errorString(); its cells then read as empty. Every part is read through a
// size bound, and what the parts make the reader build is bounded too (the
// limits below), so a hostile file cannot exhaust memory: a workbook past
// one of them fails to open, wasRefused() says so and errorString() says
// which bound it passed.
class XlsxReader
{
public:
    // The used area of the current sheet, from its cells that hold a value.
    struct Range
    {
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
        bool isValid() const { return firstRow > 0; }
    };

    // Cells with a value in the current sheet; the sheets the program reads
    // (unit lists, audit sheets, code tables) hold some tens of thousands,
    // and a sheet past the bound is refused within a second or so.
    static constexpr qint64 kMaxCells = 500 * 1000;
    static constexpr qint64 kMaxSharedStrings = 500 * 1000;
    // One text: a shared string, an inline string or a cell's text. Excel's
    // own cells hold at most 32,767 characters.
    static constexpr qint64 kMaxStringChars = 64 * 1024;
    // Every text held at once: the shared strings and the current sheet's.
    static constexpr qint64 kMaxTextChars = 16 * 1024 * 1024;
    // The parts read whole: the workbook, relationships and styles.
    static constexpr qint64 kMaxSmallPartBytes = 4 * 1024 * 1024;

    XlsxReader();
    ~XlsxReader();
    XlsxReader(const XlsxReader &) = delete;
    XlsxReader &operator=(const XlsxReader &) = delete;

    bool open(const QString &sFileName);
    void close();
    bool isOpen() const;
    QString errorString() const;
    // The last open() or selectSheet() failed because the workbook passed one
    // of the bounds above.
    bool wasRefused() const;

    // A part of the workbook larger than this is refused (ZipArchive's
    // default unless set before open()).
    void setMaxPartSize(qint64 maxBytes);

    QStringList sheetNames() const;
    QString currentSheetName() const;
    // Makes another sheet current; on failure the current one stays.
    bool selectSheet(const QString &sName);

    // The value of a cell of the current sheet; invalid when the cell is
    // empty or outside the sheet.
    QVariant read(int row, int column) const;
    Range dimension() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
