#pragma once

// Internal to XlsxReader: parsers of the small parts of a workbook package.

#include "xlsx/xlsxserialdate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;
class QXmlStreamReader;
class XlsxBudget;

struct XlsxRelationship
{
    QString sId;
    QString sType;
    QString sTarget;
};

struct XlsxWorkbookInfo
{
    struct Sheet
    {
        QString sName;
        QString sRelationshipId;
    };
    QList<Sheet> sheets;
    int activeTab = 0;
    bool bDate1904 = false;
};

// Reads the package's relationship lists, the workbook part, the shared
// strings and the date kinds of the cell styles. Each parser returns false
// with a reason for XML that does not parse.
class XlsxPartParser
{
public:
    // "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" -> "_rels/.rels".
    static QString relationshipsPath(const QString &sPartPath);
    // A relationship target as an archive entry name; empty when it points
    // outside the package.
    static QString resolveTarget(const QString &sSourcePart, const QString &sTarget);
    // The first relationship whose type ends with "/" + sTypeSuffix.
    static XlsxRelationship findByType(const QList<XlsxRelationship> &relationships, const QString &sTypeSuffix);

    static bool parseRelationships(const QByteArray &xml, QList<XlsxRelationship> *pOut, QString *pError);
    static bool parseWorkbook(const QByteArray &xml, XlsxWorkbookInfo *pOut, QString *pError);
    // Read from a device: the table can be large, and a reader fed piece by
    // piece never holds the whole part. Each string is taken from the
    // budget; the reading stops at the first one it refuses.
    static bool parseSharedStrings(QIODevice *pXml, QStringList *pOut, QString *pError, XlsxBudget *pBudget);
    // One kind per cell style (cellXfs) in style order.
    static bool parseStyles(const QByteArray &xml, QVector<XlsxSerialDate::Kind> *pOut, QString *pError);

    // The text of an <si> or <is> element, runs joined, phonetic hints left
    // out; reads up to the element's end. A text longer than the budget
    // allows one string stops the reader with an error.
    static QString readRichText(QXmlStreamReader &xml, XlsxBudget *pBudget);
    // Undoes the _xHHHH_ escapes with which workbooks store characters XML
    // cannot hold.
    static QString decodeEscapes(const QString &sText);
    static QString xmlError(const QXmlStreamReader &xml);
};
