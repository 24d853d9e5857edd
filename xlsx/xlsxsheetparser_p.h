#pragma once

// Internal to XlsxReader: the cells of one worksheet part.

#include "xlsx/xlsxserialdate.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QXmlStreamReader;

// Turns a worksheet's XML into values keyed by row and column (from 1).
// Cells with a reference outside the sheet's grid or a shared-string index
// outside the table are left out; XML that does not parse is an error.
class XlsxSheetParser
{
public:
    XlsxSheetParser(const QStringList &sharedStrings, const QVector<XlsxSerialDate::Kind> &styleKinds,
                    bool bDate1904);

    bool parse(const QByteArray &xml, QString *pError);

    const QHash<quint64, QVariant> &cells() const { return m_cells; }
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    int firstColumn() const { return m_firstColumn; }
    int lastColumn() const { return m_lastColumn; }

    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    // "AB12" -> row 12, column 28; false for anything else or outside the grid.
    static bool parseReference(const QStringRef &reference, int *pRow, int *pColumn);

private:
    void readRow(QXmlStreamReader &xml, int *pPreviousRow);
    void readCell(QXmlStreamReader &xml, int row, int *pPreviousColumn);
    QVariant cellValue(const QStringRef &type, int style, const QString &sValue, const QString &sInline,
                       bool bHasInline) const;
    QVariant numberValue(const QString &sValue, int style) const;
    void store(int row, int column, const QVariant &value);

    const QStringList &m_sharedStrings;
    const QVector<XlsxSerialDate::Kind> &m_styleKinds;
    bool m_bDate1904;
    QHash<quint64, QVariant> m_cells;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_firstColumn = 0;
    int m_lastColumn = 0;
};
