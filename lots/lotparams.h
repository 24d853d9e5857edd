#pragma once

// The lot parameters record of Lots.Params: the tests, rules and default
// values the auditing stations apply to a lot's units. Written as format 3
// (a compact JSON document of name/data entries behind the field codec, in
// lower-case hex); the older binary form of fixed flags and texts is still
// read, since lots created by earlier versions carry it.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

// Appends one {"data": value, "name": sName} entry.
void appendLotParam(QJsonArray &entries, const QString &sName, const QJsonValue &value);
// The compact document {"lotprms": entries, "version": 1}.
QByteArray lotParamsToJson(const QJsonArray &entries);
// True when the text is a version 1 document; entries then hold its
// "lotprms", otherwise they are left empty.
bool lotParamsFromJson(const QByteArray &baDocument, QJsonArray &entries);
// "data" of the first object entry with that name; null when there is none.
QJsonValue lotParamValue(const QJsonArray &entries, const QString &sName);

class LotParams
{
public:
    static constexpr quint32 kFormat = 3;

    // The column text of a document.
    static QString toColumn(const QByteArray &baDocument);
    // Takes the format field off a stored column; baRest gets what follows.
    // An empty or short column gives 0, which reads as an empty legacy record.
    static quint32 takeFormat(const QString &sColumn, QByteArray &baRest);
    static bool isLegacy(quint32 nFormat) { return nFormat < 2; }
    // The document of a record of format 2 or more.
    static QByteArray takeDocument(QByteArray &baRest);
    // A legacy record as entries named after the lot dialog's widgets, in
    // the record's order; nFirst is its first flag, already taken. Missing
    // fields read as unchecked or empty.
    static QJsonArray legacyEntries(quint32 nFirst, QByteArray baRest);

private:
    static QString legacyWipeMethod(const QString &sText);
};
