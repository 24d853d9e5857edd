/*
 * Turns the XML of a workbook's small parts into plain lists and values, and relationship targets
 * into archive entry names. The parse methods walk the tree with a pull reader: the outer loop
 * goes through the root's children, and each child is either read to its end or skipped, so the
 * next call finds its sibling. The root's own name is not checked. Errors, including those raised
 * over the budget, stay in the reader until finish() turns them into a return value and a message.
 */
#include "xlsx/xlsxpartparser_p.h"

#include "xlsx/xlsxbudget_p.h"
#include "xlsx/xlsxreader.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// The relationship id is "r:id" under the transitional or the strict
// namespace; the local name and any namespace will do.
QString relationshipIdOf(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        // A plain id without a namespace is a different attribute and is passed over.
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return QString();
}

bool isTrue(const QStringRef &value)
{
    return value == QLatin1String("1") || value == QLatin1String("true");
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool finish(QXmlStreamReader &xml, QString *pError)
{
    if (!xml.hasError())
        return true;
    *pError = XlsxPartParser::xmlError(xml);
    return false;
}

void readNumberFormats(QXmlStreamReader &xml, QHash<int, XlsxSerialDate::Kind> *pCustom)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("numFmt")) {
            bool ok = false;
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt(&ok);
            if (ok)
                pCustom->insert(id, XlsxSerialDate::kindOfCode(xml.attributes().value(QLatin1String("formatCode")).toString()));
        }
        xml.skipCurrentElement();
    }
}

void readCellStyles(QXmlStreamReader &xml, QVector<int> *pFormatIds)
{
    while (xml.readNextStartElement()) {
        // Each xf adds an entry, with 0 for a missing or unreadable id, because leaving one out
        // would shift the numbers of the styles after it.
        if (xml.name() == QLatin1String("xf"))
            pFormatIds->append(xml.attributes().value(QLatin1String("numFmtId")).toInt());
        xml.skipCurrentElement();
    }
}

void readSheets(QXmlStreamReader &xml, XlsxWorkbookInfo *pOut)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("sheet")) {
            XlsxWorkbookInfo::Sheet sheet;
            sheet.sName = xml.attributes().value(QLatin1String("name")).toString();
            sheet.sRelationshipId = relationshipIdOf(xml.attributes());
            pOut->sheets.append(sheet);
        }
        xml.skipCurrentElement();
    }
}

void readBookViews(QXmlStreamReader &xml, XlsxWorkbookInfo *pOut)
{
    // Only the first view sets the active tab; further windows on the same workbook are skipped. A
    // missing attribute reads as 0, the first sheet.
    bool bFirst = true;
    while (xml.readNextStartElement()) {
        if (bFirst && xml.name() == QLatin1String("workbookView")) {
            pOut->activeTab = xml.attributes().value(QLatin1String("activeTab")).toInt();
            bFirst = false;
        }
        xml.skipCurrentElement();
    }
}

} // namespace

QString XlsxPartParser::relationshipsPath(const QString &sPartPath)
{
    // Without a slash lastIndexOf() gives -1, so the folder is empty and the whole name follows
    // "_rels/": "a.xml" becomes "_rels/a.xml.rels".
    const int slash = sPartPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = sPartPath.left(slash + 1);
    return folder + QStringLiteral("_rels/") + sPartPath.mid(slash + 1) + QStringLiteral(".rels");
}

QString XlsxPartParser::resolveTarget(const QString &sSourcePart, const QString &sTarget)
{
    if (sTarget.isEmpty())
        return QString();
    QString path;
    // A leading slash counts from the package root; other targets are relative to the source
    // part's folder, so "worksheets/sheet1.xml" named by "xl/workbook.xml" becomes
    // "xl/worksheets/sheet1.xml".
    if (sTarget.startsWith(QLatin1Char('/')))
        path = sTarget.mid(1);
    else
        path = sSourcePart.left(sSourcePart.lastIndexOf(QLatin1Char('/')) + 1) + sTarget;
    path = QDir::cleanPath(path);
    // cleanPath() folds inner ".." steps, so a leading one that remains climbs above the root:
    // "../../a.xml" from "xl/workbook.xml" becomes "../a.xml" and is refused.
    if (path.isEmpty() || path.startsWith(QLatin1String("..")) || path.startsWith(QLatin1Char('/')))
        return QString();
    return path;
}

XlsxRelationship XlsxPartParser::findByType(const QList<XlsxRelationship> &relationships, const QString &sTypeSuffix)
{
    for (const XlsxRelationship &relationship : relationships) {
        // The slash makes the suffix match a whole last segment: "styles" does not match a type
        // ending in "/tablestyles".
        if (relationship.sType.endsWith(QLatin1Char('/') + sTypeSuffix))
            return relationship;
    }
    return XlsxRelationship();
}

bool XlsxPartParser::parseRelationships(const QByteArray &data, QList<XlsxRelationship> *pOut, QString *pError)
{
    QXmlStreamReader xml(data);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Relationship")
                && xml.attributes().value(QLatin1String("TargetMode")) != QLatin1String("External")) {
                XlsxRelationship relationship;
                relationship.sId = xml.attributes().value(QLatin1String("Id")).toString();
                relationship.sType = xml.attributes().value(QLatin1String("Type")).toString();
                relationship.sTarget = xml.attributes().value(QLatin1String("Target")).toString();
                pOut->append(relationship);
            }
            xml.skipCurrentElement();
        }
    }
    return finish(xml, pError);
}

bool XlsxPartParser::parseWorkbook(const QByteArray &data, XlsxWorkbookInfo *pOut, QString *pError)
{
    QXmlStreamReader xml(data);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("workbookPr")) {
                pOut->bDate1904 = isTrue(xml.attributes().value(QLatin1String("date1904")));
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("bookViews")) {
                readBookViews(xml, pOut);
            } else if (xml.name() == QLatin1String("sheets")) {
                readSheets(xml, pOut);
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    return finish(xml, pError);
}

bool XlsxPartParser::parseSharedStrings(QIODevice *pData, QStringList *pOut, QString *pError, XlsxBudget *pBudget)
{
    QXmlStreamReader xml(pData);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("si")) {
                xml.skipCurrentElement();
                continue;
            }
            const QString text = readRichText(xml, pBudget);
            // The text is charged once it is built and appended only if accepted. Raising an error
            // on the reader makes finish() report the refusal. Position in pOut is the string's
            // index, counting si elements alone.
            if (!pBudget->takeSharedString() || !pBudget->takeString(text.size())) {
                xml.raiseError(pBudget->reason());
                break;
            }
            pOut->append(text);
        }
    }
    return finish(xml, pError);
}

bool XlsxPartParser::parseStyles(const QByteArray &data, QVector<XlsxSerialDate::Kind> *pOut, QString *pError)
{
    QHash<int, XlsxSerialDate::Kind> custom;
    QVector<int> formatIds;
    QXmlStreamReader xml(data);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("numFmts"))
                readNumberFormats(xml, &custom);
            else if (xml.name() == QLatin1String("cellXfs"))
                readCellStyles(xml, &formatIds);
            else
                xml.skipCurrentElement();
        }
    }
    if (!finish(xml, pError))
        return false;
    pOut->reserve(formatIds.size());
    // Resolved only after the whole part is read, so the order of numFmts and cellXfs does not
    // matter. A format the workbook defines itself wins over a built-in one with the same id.
    for (int id : qAsConst(formatIds))
        pOut->append(custom.contains(id) ? custom.value(id) : XlsxSerialDate::kindOfBuiltIn(id));
    return true;
}

QString XlsxPartParser::readRichText(QXmlStreamReader &xml, XlsxBudget *pBudget)
{
    QString text;
    // Many short runs make one long text as surely as one long run does.
    const auto append = [&] {
        text += xml.readElementText(QXmlStreamReader::SkipChildElements);
        // Checked against the joined length after each piece, so many runs cannot build up a long
        // text unnoticed. Up to the limit nothing is charged here; parseSharedStrings() charges
        // the finished text.
        if (text.size() > XlsxReader::kMaxStringChars && !pBudget->takeString(text.size())) {
            xml.raiseError(pBudget->reason());
            text.clear();
        }
    };
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            append();
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    append();
                else
                    xml.skipCurrentElement();
            }
        } else {
            // Phonetic runs carry t elements of their own; skipping the whole element keeps them
            // out of the text.
            xml.skipCurrentElement();
        }
    }
    return decodeEscapes(text);
}

// Copies the text while replacing each group of underscore, x, four hex digits and underscore by
// one UTF-16 unit: "_x000D_" becomes U+000D. A decoded character is not scanned again, so
// "_x005F_x000D_" yields the literal "_x000D_": its first seven characters give the underscore,
// and the remaining "x000D_" is copied.
QString XlsxPartParser::decodeEscapes(const QString &sText)
{
    if (!sText.contains(QLatin1String("_x")))
        return sText;
    QString out;
    out.reserve(sText.size());
    for (int i = 0; i < sText.size(); ++i) {
        if (sText.at(i) == QLatin1Char('_') && i + 6 < sText.size() && sText.at(i + 1) == QLatin1Char('x')
            && sText.at(i + 6) == QLatin1Char('_')) {
            int code = 0;
            bool ok = true;
            for (int k = 2; k < 6 && ok; ++k) {
                const int h = hexValue(sText.at(i + k));
                // A bad digit adds -1 to code, but ok is then false, so the value is dropped and
                // the underscore is copied as it stands.
                ok = h >= 0;
                code = code * 16 + h;
            }
            if (ok) {
                out += QChar(ushort(code));
                i += 6;
                continue;
            }
        }
        out += sText.at(i);
    }
    return out;
}

QString XlsxPartParser::xmlError(const QXmlStreamReader &xml)
{
    return QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
}
