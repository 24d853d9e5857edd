/*
 * A test class derives from this to get the program's global object, a live database behind its
 * shared connection, and rows written with plain SQL instead of the program's own code.
 * openSharedDatabase comes first, because every other method reaches the database through
 * m_pGlobal. The helpers then run on the connection the global object names, so code under test
 * that uses that connection sees the same rows. insertField returns the id that insertChoice takes
 * to attach a choice.
 */
#pragma once

// What the custom-field tests share: the program's global object with its
// shared connection on a database of this binary, and fields and choices put
// into Clients_Custom and Clients_CustomData directly.

#include "core/zlcglobal.h"

#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtTest>

class CustFieldsFixture
{
protected:
    // Null until openSharedDatabase runs; deleted by its QObject parent, not here.
    ZlcGlobal *m_pGlobal = nullptr;
    // Names the database openSharedDatabase made; reopenShared leaves it as it is, so a test can
    // pass it back to return there.
    QString m_sDatabase;

    // The false keeps Qt from opening a closed connection as a side effect of the lookup.
    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }
    QString connection() const { return m_pGlobal->connectionName(); }

    // The global object, owned by pOwner, and the shared connection on a fresh
    // database; false when there is none to use.
    bool openSharedDatabase(QObject *pOwner, const QString &sSuffix = QString())
    {
        // Created before the availability check, so connection() works even when this returns
        // false.
        m_pGlobal = new ZlcGlobal(pOwner);
        if (!TestDb::available())
            return false;
        m_sDatabase = TestDb::createDatabase(QStringList(), sSuffix);
        if (m_sDatabase.isEmpty())
            return false;
        return TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen();
    }

    // Points the shared connection at another database of this binary.
    bool reopenShared(const QString &sDatabase)
    {
        TestDb::close(m_pGlobal->connectionName());
        return TestDb::open(m_pGlobal->connectionName(), sDatabase).isOpen();
    }

    // Ignores both results: a failed delete shows only as the warning from exec.
    void clearFields()
    {
        exec(QStringLiteral("DELETE FROM Clients_Custom"));
        exec(QStringLiteral("DELETE FROM Clients_CustomData"));
    }

    // Values bind to the question marks in list order.
    bool exec(const QString &sSql, const QVariantList &values = QVariantList())
    {
        QSqlQuery query(db());
        query.prepare(sSql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qWarning() << sSql << query.lastError().text();
        return query.lastError().type() == QSqlError::NoError;
    }

    // The first column of the first row; an invalid QVariant means either no row or a failed
    // query, and no warning tells them apart.
    QVariant scalar(const QString &sSql, const QVariantList &values = QVariantList())
    {
        QSqlQuery query(db());
        query.prepare(sSql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec() || !query.next())
            return QVariant();
        return query.value(0);
    }

    // Products flags all 1 for PCX, 0 otherwise, as the view saves them.
    quint32 insertField(const QString &sClients, const QString &sLabel, int nType, int nPosition, int nLength = 10,
                        bool bMandatory = false, const QString &sCategory = QString(), int nStoreIn = 6)
    {
        const int nFlag = sClients == QLatin1String("PCX") ? 1 : 0;
        QSqlQuery query(db());
        query.prepare(QStringLiteral(
            "INSERT INTO Clients_Custom (Clients, Label, Type, Position, Length, Mandatory, Category, StoreIn, "
            "Laptop, Desktop, AllInOne, Workstation, TabletPC, Server) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Order must match the column list above. An empty category is derived from the label:
        // "Asset Tag" is stored as "ASSETTAG".
        const QVariantList values = {sClients, sLabel, nType, nPosition, nLength, bMandatory ? 1 : 0,
                                     sCategory.isEmpty() ? sLabel.toUpper().remove(QLatin1Char(' ')) : sCategory,
                                     nStoreIn, nFlag, nFlag, nFlag, nFlag, nFlag, nFlag};
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            qWarning() << query.lastError().text();
            // 0 stands for failure, so check it before passing it on as a field id.
            return 0;
        }
        return query.lastInsertId().toUInt();
    }

    quint32 insertChoice(quint32 nFieldId, const QString &sLabel, const QString &sValue, int nDef = 0)
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("INSERT INTO Clients_CustomData (FieldID, VLabel, Value, Def) VALUES (?, ?, ?, ?)"));
        for (const QVariant &value : QVariantList{nFieldId, sLabel, sValue, nDef})
            query.addBindValue(value);
        if (!query.exec()) {
            qWarning() << query.lastError().text();
            return 0;
        }
        return query.lastInsertId().toUInt();
    }

    // First column of each row as text; a failed query gives an empty list, just like no rows.
    QStringList column(const QString &sSql, const QVariantList &values = QVariantList())
    {
        QStringList list;
        QSqlQuery query(db());
        query.prepare(sSql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            while (query.next())
                list << query.value(0).toString();
        return list;
    }
};
