#pragma once

#include <QList>
#include <QString>

class QXmlStreamWriter;
class ZlcExportItem;

// Writes a whole export format definition, indented, into the writer. The
// items are only read. Fixed texts and linked lists are never written.
void writeExportFormatXml(QXmlStreamWriter &writer, const QString &sVersion, const QString &sName,
                          const QString &sQuery, bool bHeaderVisible, const QString &sHeaderColor,
                          bool bShowCompanyLogo, const QList<ZlcExportItem *> &items);

// The definition with its Config name set to sName and every other token as
// it stands, the linked lists and fixed texts the writer leaves out included;
// empty when the definition is no well-formed document.
QString renameExportFormatXml(const QString &sDefinition, const QString &sName);
