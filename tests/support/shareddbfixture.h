#pragma once

// What the tests of the registries and of the dialogs that read them share:
// the program's global object, its shared connection opened on a fresh
// database of this binary, and a Clients_Formats row put in directly.

#include "core/zlcglobal.h"

#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class SharedDbFixture
{
protected:
    ZlcGlobal *m_pGlobal = nullptr;

    // Never opens the connection: a test that closed it sees it closed.
    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }

    // Makes the global object, owned by pOwner, and then, when a server is
    // there, the database. False when there is no database to use: no
    // server, or a failure that is recorded as the calling test's own.
    bool openSharedDatabase(QObject *pOwner)
    {
        m_pGlobal = new ZlcGlobal(pOwner);
        if (!TestDb::available())
            return false;
        createAndOpen();
        return !QTest::currentTestFailed();
    }

    void closeSharedDatabase() { TestDb::close(m_pGlobal->connectionName()); }

    bool insertFormat(int nId, const QString &sName, int nType, const QString &sParams,
                      const QString &sData = QString())
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) "
                                 "VALUES (:id, :n, :t, :p, :d)"));
        q.bindValue(QStringLiteral(":id"), nId);
        q.bindValue(QStringLiteral(":n"), sName);
        q.bindValue(QStringLiteral(":t"), nType);
        q.bindValue(QStringLiteral(":p"), sParams);
        q.bindValue(QStringLiteral(":d"), sData);
        if (!q.exec())
            qWarning() << q.lastError().text();
        return q.lastError().type() == QSqlError::NoError;
    }

private:
    void createAndOpen()
    {
        const QString name = TestDb::createDatabase();
        QVERIFY(!name.isEmpty());
        QVERIFY(TestDb::open(m_pGlobal->connectionName(), name).isOpen());
    }
};
