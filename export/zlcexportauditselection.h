#pragma once

#include <QString>

// The audit an export reads through the report views: the session variable
// @pRefurb on the shared connection, selected right before the writer runs
// its query (a reconnect in between would lose it) and set back to the
// first audit when the selection ends, however the run ended, so that later
// reports on the shared session read the first audit again.
class ZlcExportAuditSelection
{
public:
    ZlcExportAuditSelection() = default;
    ~ZlcExportAuditSelection();
    ZlcExportAuditSelection(const ZlcExportAuditSelection &) = delete;
    ZlcExportAuditSelection &operator=(const ZlcExportAuditSelection &) = delete;

    // False, with the database's text in sError, when the statement fails.
    bool select(bool bSecondAudit, QString &sError);

private:
    static bool setAudit(int nAudit, QString *pError);

    bool m_bSelected = false;
};
