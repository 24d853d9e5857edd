#include "export/zlcexportauditselection.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"

ZlcExportAuditSelection::~ZlcExportAuditSelection()
{
    if (m_bSelected)
        setAudit(0, nullptr);
}

bool ZlcExportAuditSelection::select(bool bSecondAudit, QString &sError)
{
    // Counted as set even when it failed: the reset costs nothing and a
    // half-done statement is not worth trusting.
    m_bSelected = true;
    return setAudit(bSecondAudit ? 1 : 0, &sError);
}

bool ZlcExportAuditSelection::setAudit(int nAudit, QString *pError)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("select @pRefurb:= %1;").arg(nAudit)))
        return true;
    if (pError)
        *pError = sqlErrorText(query.lastError());
    return false;
}
