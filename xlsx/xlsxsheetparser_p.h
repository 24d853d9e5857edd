#pragma once

// Internal to XlsxReader: the cells of one worksheet part.

#include "xlsx/xlsxserialdate.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QIODevice;
class QXmlStreamReader;
class XlsxBudget;

// Turns a worksheet's XML into values keyed by row and column (from 1).
// Cells with a reference outside the sheet's grid or a shared-string index
// outside the table are left out; XML that does not parse is an error, and
// so is a cell or a text that the budget refuses (the reason is then the
// budget's).
class XlsxSheetParser
{
public:
    XlsxSheetParser(const QStringList &sharedStrings, const QVector<XlsxSerialDate::Kind> &styleKinds,
                    bool bDate1904, XlsxBudget *pBudget);

    struct Cell
    {
        quint64 key;
        QVariant value;
    };
    // Cells in key order, one per reference (the last one in the XML when
    // a reference repeats).
    using Cells = QVector<Cell>;

    // Reads the part from a device piece by piece, so that a large sheet is
    // never held whole.
    bool parse(QIODevice *pXml, QString *pError);

    const Cells &cells() const { return m_cells; }
    static QVariant find(const Cells &cells, quint64 key);
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    int firstColumn() const { return m_firstColumn; }
    int lastColumn() const { return m_lastColumn; }

    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    // "AB12" -> row 12, column 28; false for anything else or outside the grid.
    static bool parseReference(const QStringRef &reference, int *pRow, int *pColumn);

private:
    void readRow(QXmlStreamReader &xml, int *pPreviousRow);
    enum class Type { Number, Shared, Inline, Text, Boolean, Date, Unknown };

    void readCell(QXmlStreamReader &xml, int row, int *pPreviousColumn);
    static Type cellType(const QStringRef &type);
    QVariant cellValue(Type type, int style, const QString &sValue, const QString &sInline, bool bHasInline) const;
    QVariant numberValue(const QString &sValue, int style) const;
    bool store(int row, int column, const QVariant &value);
    void putInKeyOrder();

    const QStringList &m_sharedStrings;
    const QVector<XlsxSerialDate::Kind> &m_styleKinds;
    bool m_bDate1904;
    XlsxBudget *m_pBudget;
    Cells m_cells;
    bool m_bInKeyOrder = true;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_firstColumn = 0;
    int m_lastColumn = 0;
};

// Moved, not copied, when the store grows: the store of a large sheet then
// never needs twice its memory for a moment.
Q_DECLARE_TYPEINFO(XlsxSheetParser::Cell, Q_MOVABLE_TYPE);
