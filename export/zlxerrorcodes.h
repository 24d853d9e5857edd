#pragma once

#include "defects/ownercodetables.h"

#include <QObject>
#include <QString>

// The defect codes of the owners an export has met so far, loaded once per
// owner from the owner's own table or else from Clients_Errors, and looked
// up by client kind, code and owner.
class ZlxErrorCodes : public QObject
{
    Q_OBJECT
public:
    explicit ZlxErrorCodes(QObject *parent = nullptr);

    bool isLoaded(const QString &sOwner) const;
    // Always true; a table that cannot be read leaves the owner without codes.
    bool load(const QString &sOwner);
    // Column 0 is the description, 1 to 10 the transforms; empty otherwise.
    QString translate(const QString &sClient, const QString &sCode, int nColumn, const QString &sOwner) const;
    // The code's value with two decimals, in the exports' number form.
    QString value(const QString &sClient, const QString &sCode, const QString &sOwner) const;

private:
    OwnerCodeTables m_tables;
};
