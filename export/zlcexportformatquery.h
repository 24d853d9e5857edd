#pragma once

#include <QString>

#include "core/zlctypes.h"

class ZlcExportXMLReader;

// The stored export format an export run writes, read and made ready: the
// definition of the Type 2 row of that name, and its query with the calling
// view's ids and the audit filled in. The query itself is the user's SQL;
// only ids that were checked to be decimal numbers go into it.
class ZlcExportFormatQuery
{
public:
    enum class Status {
        Ready,
        NoFormat,     // no stored definition of that name
        NoQuery,      // the definition has no query
        UnknownUsage, // a usage the run does not know
        BadIds        // the view's parameter text is not a list of ids
    };

    ZlcExportFormatQuery();
    ~ZlcExportFormatQuery();
    ZlcExportFormatQuery(const ZlcExportFormatQuery &) = delete;
    ZlcExportFormatQuery &operator=(const ZlcExportFormatQuery &) = delete;

    Status prepare(const QString &sFormatName, kUsageType usage, const QString &sParams, bool bDoubleAuditing,
                   bool bOnly2ndAudit);

    // Valid once prepare() got as far as reading the definition.
    const ZlcExportXMLReader &reader() const { return *m_pReader; }
    QString query() const { return m_sQuery; }
    // True when the query reads the report views, whose audit the session
    // variable selects.
    bool selectsAudit() const { return m_bSelectsAudit; }
    // The lot's owner for Lots and ErasableDevices; empty otherwise.
    QString owner() const { return m_sOwner; }

    // True for decimal ids joined by "," ("12" or "3,4,5"), nothing else.
    static bool isIdList(const QString &sParams);
    // What the run tells the user; empty for Ready.
    static QString message(Status status, const QString &sParams = QString());

private:
    bool fillIds(kUsageType usage, const QString &sParams);

    ZlcExportXMLReader *m_pReader;
    QString m_sQuery;
    QString m_sOwner;
    bool m_bSelectsAudit = false;
};
