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
