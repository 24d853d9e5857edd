#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QDate;
class QDateTime;
class QFile;

// Writes one SpreadsheetML 2003 worksheet straight into a file, row by row,
// so that it holds nothing per row. Register styles and columns, open(),
// write rows in order, close(). Copies share the one open file.
//
// Numbers are written with a decimal point whatever the locale, and lines
// end in "\r\n".
class ExcelXmlWriter
{
public:
    // Style kinds with fixed ids: the header fill "s63" and the link font "s65".
    static constexpr int kHeaderStyle = 42;
    static constexpr int kLinkStyle = 16384;
    // The style number a link cell passes to refer to "s65".
    static constexpr int kLinkStyleNumber = 44;

    ExcelXmlWriter();

    // A width in points; 0 makes the column fit its content.
    void addColumn(double width);
    // Returns the position of the kind's parameter.
    int addStyle(int nKind, const QString &sParameter);

    // Creates the file and writes everything up to the columns. Shows
    // "Unable to open file: ..." and returns false when it cannot.
    bool open(uint nRowCount, const QString &sSheetName, const QString &sPath);
    bool close();

    // A style number n >= 0 refers to style "s<n + 21>"; negative: none.
    void beginRow(int nStyle, float height);
    void endRow();
    void addIntCell(int nValue, int nStyle);
    void addNumberCell(double value, int nStyle);
    void addDateCell(const QDate &date, int nStyle);
    void addDateTimeCell(const QDateTime &dateTime, int nStyle);
    void addStringCell(const QString &sText, int nStyle);
    void addLinkCell(const QString &sTarget, const QString &sText, int nStyle);

    // Drops the few entity texts old definitions carry and escapes what XML
    // reserves; quotes too when bAttribute.
    static QString cleanText(const QString &sText, bool bAttribute = false);
    // A sheet name Excel accepts: no \ / ? * [ ] :, at most 31 characters.
    static QString validSheetName(const QString &sName);

private:
    void writeLine(int nIndent, const QString &sText);
    void writeHead(uint nRowCount, const QString &sSheetName);
    void writeStyles();
    void writeDataCell(const char *pType, const QString &sValue, int nStyle);
    static QString styleAttribute(int nStyle);

    QList<int> m_styleKinds;
    QStringList m_styleParameters;
    QStringList m_columnWidths;
    std::shared_ptr<QFile> m_pFile;
};
