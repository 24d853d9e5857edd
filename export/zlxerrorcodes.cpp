/*
 * Answers an export's questions about an owner's defect codes out of one shared set of tables. The
 * lookups never load anything themselves, so load for the owner has to come first. An unknown code
 * and an owner whose table could not be read look the same to the caller: both give an empty
 * string.
 */
#include "export/zlxerrorcodes.h"

#include "core/zlcglobal.h"
#include "export/exportnumbers.h"

#include <QSqlDatabase>

ZlxErrorCodes::ZlxErrorCodes(QObject *parent)
    : QObject(parent)
{
}

bool ZlxErrorCodes::isLoaded(const QString &sOwner) const
{
    return m_tables.isLoaded(sOwner);
}

bool ZlxErrorCodes::load(const QString &sOwner)
{
    // An export run tries an owner's table once: a failed read leaves the
    // owner loaded without codes.
    if (!m_tables.load(ZlcGlobal::sharedDatabase(), sOwner))
        m_tables.markLoaded(sOwner);
    return true;
}

QString ZlxErrorCodes::translate(const QString &sClient, const QString &sCode, int nColumn,
                                 const QString &sOwner) const
{
    const OwnerCodeRecord *pRecord = m_tables.find(sClient, sCode, sOwner);
    return pRecord ? pRecord->text(nColumn) : QString();
}

QString ZlxErrorCodes::value(const QString &sClient, const QString &sCode, const QString &sOwner) const
{
    // An unknown code gives empty text, not a formatted zero.
    const OwnerCodeRecord *pRecord = m_tables.find(sClient, sCode, sOwner);
    return pRecord ? exportNumberText(pRecord->value, 2) : QString();
}
