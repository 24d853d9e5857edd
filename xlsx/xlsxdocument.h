#pragma once

#include "xlsx/xlsxformat.h"

#include <QString>
#include <QVariant>

#include <memory>

class QDate;
class QDateTime;
class QImage;
class QUrl;

// A new workbook with one worksheet ("Sheet1"), written through
// libxlsxwriter. Rows and columns count from 1, for cells and images alike.
// The workbook is built in a private temporary folder and reaches its file
// only through save(); after a save no more cells can be written.
//
// Every call returns false on failure and leaves the reason in
// errorString(); a failed call changes nothing already written.
class XlsxDocument
{
public:
    enum Mode {
        // Cells can be written in any order.
        Normal,
        // Each row goes to disk once a later row is started, so memory stays
        // flat for large exports; rows must come in ascending order.
        ConstantMemory
    };

    // Excel's default row height in points and in pixels.
    static constexpr double kDefaultRowHeight = 15.0;
    static constexpr int kDefaultRowHeightPixels = 20;
    static constexpr int kMaxRow = 1048576;
    static constexpr int kMaxColumn = 16384;

    explicit XlsxDocument(Mode mode = Normal);
    ~XlsxDocument();
    XlsxDocument(const XlsxDocument &) = delete;
    XlsxDocument &operator=(const XlsxDocument &) = delete;

    Mode mode() const;
    QString errorString() const;
    double defaultRowHeight() const { return kDefaultRowHeight; }

    // Writes a value by its type: text, integer and floating-point numbers,
    // booleans, QDate/QDateTime/QTime as dates (shown "yyyy-mm-dd",
    // "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss" when the format has no number
    // format of its own). A null value writes a blank cell when the format
    // is not empty, else nothing.
    bool write(int row, int column, const QVariant &value, const XlsxFormat &format = XlsxFormat());

    // For columns of cells written in bulk: a column's format is looked up
    // once (formatId; -1 when it cannot be made) and the writes below take
    // its number. Each does what write() does for a value of its type; a
    // null text writes a blank cell like a null value. dateFormatId adds the
    // default number format of dateType (QDate, QDateTime or QTime) when the
    // format has none, as write() does per cell. A number is valid until
    // save().
    int formatId(const XlsxFormat &format);
    int dateFormatId(const XlsxFormat &format, QMetaType::Type dateType);
    bool writeNumber(int row, int column, double value, int nFormatId);
    bool writeText(int row, int column, const QString &sText, int nFormatId);
    bool writeDate(int row, int column, const QDate &date, int nFormatId);
    bool writeDateTime(int row, int column, const QDateTime &dateTime, int nFormatId);
    // A blank cell with the format; nothing when the format is empty.
    bool writeBlank(int row, int column, int nFormatId);

    // A link to a web or mail address (http, https, ftp, mailto), showing
    // sText (the address itself when empty). An empty format gives Excel's
    // blue underlined link style.
    bool writeHyperlink(int row, int column, const QUrl &url, const QString &sText = QString(),
                        const XlsxFormat &format = XlsxFormat());
    // A link to a file: a path relative to the workbook's own folder (for a
    // workbook shipped with its pictures beside it) or an absolute one.
    bool writeFileLink(int row, int column, const QString &sFilePath, const QString &sText = QString(),
                       const XlsxFormat &format = XlsxFormat());

    // Widths in Excel's character-width unit; 0 gives a zero-width column.
    bool setColumnWidth(int column, double width);
    bool setColumnWidth(int firstColumn, int lastColumn, double width);

    // Places the image with its top-left corner at the top-left of the cell,
    // at its own pixel size.
    bool insertImage(int row, int column, const QImage &image);

    // Writes the workbook (on the first call) and stores it under sFileName;
    // an existing file is replaced only once the new one is complete.
    bool save(const QString &sFileName);

private:
    class Private;
    std::unique_ptr<Private> d;
};
