#pragma once

// Workbooks the import tests read: written with the program's own XLSX
// writer, or with openpyxl (Debian's /usr/bin/python3) as an outside
// writer, into this binary's output folder.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QVariant>
#include <QtTest>

#include <functional>

#include "support/testenv.h"
#include "xlsx/xlsxdocument.h"
#include "xlsx/xlsxformat.h"

namespace ImportWorkbooks {

// A cell as the writer gets it: (row, column, value).
struct Cell {
    int row;
    int column;
    QVariant value;
};

inline QString path(const QString &sName)
{
    return TestEnv::outputPath(sName);
}

// Writes the cells into a new workbook; a null value writes a blank cell
// (formatted, so that the sheet holds it). Empty path after a failure.
inline QString write(const QString &sName, const QList<Cell> &cells)
{
    XlsxDocument document;
    XlsxFormat blank;
    blank.setPatternBackgroundColor(Qt::yellow);
    for (const Cell &cell : cells) {
        const bool bOk = cell.value.isNull() ? document.write(cell.row, cell.column, QVariant(), blank)
                                             : document.write(cell.row, cell.column, cell.value);
        if (!bOk)
            return QString();
    }
    const QString sPath = path(sName);
    QFile::remove(sPath);
    return document.save(sPath) ? sPath : QString();
}

// One column of nRows rows from row 1, written row by row as a large
// export is: value(row) for each; an invalid value leaves the cell out.
inline QString writeColumn(const QString &sName, int nColumn, int nRows, const std::function<QVariant(int)> &value)
{
    XlsxDocument document(XlsxDocument::ConstantMemory);
    for (int row = 1; row <= nRows; ++row) {
        const QVariant cell = value(row);
        if (cell.isValid() && !document.write(row, nColumn, cell))
            return QString();
    }
    const QString sPath = path(sName);
    QFile::remove(sPath);
    return document.save(sPath) ? sPath : QString();
}

// Runs a Python script with the arguments; false, with its error output
// as a warning, when it fails.
inline bool runPython(const QString &sScript, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), sScript} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("python3: %s", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Two sheets, the second one active: its column A holds the number of the
// row at rows 1 to 3 and 70,000, its column B texts with blanks around
// them; the first sheet holds other values at the same places.
inline QString writeSecondSheetActive(const QString &sName)
{
    const QString sPath = path(sName);
    QFile::remove(sPath);
    const char *pScript = "import sys, openpyxl\n"
                          "wb = openpyxl.Workbook()\n"
                          "first = wb.active\n"
                          "first.title = 'First'\n"
                          "second = wb.create_sheet('Second')\n"
                          "for row in (1, 2, 3, 70000):\n"
                          "    first.cell(row=row, column=1, value='first sheet')\n"
                          "    second.cell(row=row, column=1, value=row)\n"
                          "    second.cell(row=row, column=2, value='  SN-%d ' % row)\n"
                          "wb.active = 1\n"
                          "wb.save(sys.argv[1])\n";
    return runPython(QString::fromLatin1(pScript), {sPath}) ? sPath : QString();
}

// A workbook of nStrings shared strings, under 100 KB packed, written part
// by part with Python's zipfile.
inline QString writeManyStrings(const QString &sName, qint64 nStrings)
{
    const QString sPath = path(sName);
    QFile::remove(sPath);
    const char *pScript =
        "import sys, zipfile\n"
        "main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
        "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('xl/workbook.xml', '<workbook xmlns=\"%s\" xmlns:r=\"%s\"><sheets>'\n"
        "               '<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>' % (main, rel))\n"
        "    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/'\n"
        "               'package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"%s/worksheet\" '\n"
        "               'Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"%s/sharedStrings\" '\n"
        "               'Target=\"sharedStrings.xml\"/></Relationships>' % (rel, rel))\n"
        "    z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns=\"%s\"><sheetData><row r=\"2\">'\n"
        "               '<c r=\"A2\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>' % main)\n"
        "    z.writestr('xl/sharedStrings.xml', '<sst xmlns=\"%s\">' % main + '<si><t>1001</t></si>' * int(sys.argv[2]) + '</sst>')\n";
    return runPython(QString::fromLatin1(pScript), {sPath, QString::number(nStrings)}) ? sPath : QString();
}

// A file with the workbook's extension that is no workbook.
inline QString writeNoWorkbook(const QString &sName)
{
    const QString sPath = path(sName);
    QFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write("UnitID\n1234\n1235\n");
    return sPath;
}

} // namespace ImportWorkbooks

namespace ImportWorkbooks {

// Cells written as "A1=Unit ID;A2=#1001;A3=_": a column letter and row, then
// a text, "#" and a number, or "_" for a blank cell.
inline QList<Cell> cells(const QString &sSpec)
{
    QList<Cell> list;
    const QStringList parts = sSpec.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &sPart : parts) {
        const int equals = sPart.indexOf(QLatin1Char('='));
        const QString sRef = sPart.left(equals);
        const QString sValue = sPart.mid(equals + 1);
        const int column = sRef.at(0).unicode() - 'A' + 1;
        const int row = sRef.mid(1).toInt();
        QVariant value;
        if (sValue.startsWith(QLatin1Char('#')))
            value = sValue.mid(1).toDouble();
        else if (sValue != QLatin1String("_"))
            value = sValue;
        list.append({row, column, value});
    }
    return list;
}

} // namespace ImportWorkbooks
