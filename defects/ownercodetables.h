#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QSqlDatabase;

// One row of a defect-code table, tagged with the owner it was loaded for.
struct OwnerCodeRecord
{
    int id = 0;
    QString clients;
    QString area;
    QString areaName;
    QString type;
    QString typeName;
    quint32 grade = 0;
    QString description;
    // Transform1 to Transform10.
    QStringList transforms;
    double value = 0.0;
    // Area, Type and Grade as units carry them: "A01".
    QString code;
    QString owner;

    // Description for 0, Transform1 to Transform10 for 1 to 10, else empty.
    QString text(int nColumn) const;
};

// The defect codes of the owners met so far: each owner's own copy
// (Clients_Errors_<owner>) when the database has one, else the shared
// Clients_Errors, read once per owner and looked up by client kind, code
// and owner. Whoever prints or exports translated codes reads them here.
class OwnerCodeTables
{
public:
    // The table an owner's codes come from: "Clients_Errors_<owner>" when the
    // owner has a valid owner name and the connection has exactly that
    // table, else "Clients_Errors". Only the database's own table names are
    // ever returned.
    static QString tableFor(const QSqlDatabase &db, const QString &sOwner);

    bool isLoaded(const QString &sOwner) const { return m_loadedOwners.contains(sOwner); }
    // Reads the owner's table unless it is loaded. A statement that fails
    // adds nothing, leaves the owner unloaded and gives false with the
    // database's text in *pError; the caller decides whether to try again.
    bool load(const QSqlDatabase &db, const QString &sOwner, QString *pError = nullptr);
    // Counts the owner as loaded without reading anything.
    void markLoaded(const QString &sOwner);
    // The row count the database reported for the last statement.
    int lastRowCount() const { return m_nLastRowCount; }

    // The first record, in load order, of the owner whose Clients text holds
    // the client kind and whose code is this one; null when none.
    const OwnerCodeRecord *find(const QString &sClient, const QString &sCode, const QString &sOwner) const;

private:
    QList<OwnerCodeRecord> m_records;
    QStringList m_loadedOwners;
    int m_nLastRowCount = 0;
};
