#pragma once

// What the tests of the global parameters dialog, the double-auditing
// switch and the advanced commands share: the program's global object, its
// shared connection on a database of this binary, the rows the dialog
// edits, and direct reads of what the database holds.

#include "core/zlcglobal.h"

#include "support/testdb.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QtTest>

class GlobalParamsFixture
{
protected:
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;

    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }

    // The global object (owned by pOwner) and the shared connection on a
    // fresh single-audit database; false when there is no server.
    bool openDatabase(QObject *pOwner, const QString &sSuffix = QString())
    {
        if (!m_pGlobal)
            m_pGlobal = new ZlcGlobal(pOwner);
        if (!TestDb::available())
            return false;
        TestDb::close(m_pGlobal->connectionName());
        m_sDatabase = TestDb::createDatabase(QStringList(), sSuffix);
        return !m_sDatabase.isEmpty() && TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen();
    }

    void closeDatabase()
    {
        if (m_pGlobal)
            TestDb::close(m_pGlobal->connectionName());
    }

    // Users (bob and dave share a password), every parameter the dialog has
    // a rule for plus rows it only switches or never shows, no
    // AssetTagWarning and no DoubleAuditing, and three field modes.
    bool fillParamRows()
    {
        m_pGlobal->setDoubleAuditing(false);
        return TestDb::rootExec(QStringLiteral(
            "DELETE FROM Users; DELETE FROM Clients_Params; DELETE FROM Clients_Config;"
            "INSERT INTO Users (UserName, Password) VALUES ('alice', PASSWORD('alice-1')),"
            " ('bob', PASSWORD('shared-1')), ('carol', PASSWORD('carol-1')), ('dave', PASSWORD('shared-1'));"
            "INSERT INTO Clients_Params (ID, Name, Type, Data, Clients) VALUES"
            " (1, 'UnitIDRanges', 4, '00000000', 'PCX'), (2, 'MgrPwChange', 1, '1', 'PCX'),"
            " (3, 'RecycleBin', 0, '0', 'PCX'), (4, 'MinPwdLength', 1, '8', 'PCX'),"
            " (5, 'AutoCreateUnits', 0, '0', 'PCX,HWX'), (6, 'CustomFields', 1, '0', 'PCX,HWX,MBX'),"
            " (7, 'QuickLogin', 0, '0', 'PCX'), (8, 'AutoLoginUser', 0, '', 'PCX'),"
            " (9, 'ErrorsTransform', 0, '0', 'PCX,HWX,MBX'), (10, 'ImageIDToVersion', 0, '0', 'PCX'),"
            " (11, 'PinPkgToUser', 0, '0', 'PCX'), (12, 'BatteryThreshold', 1, '50', 'PCX,MBX'),"
            " (13, 'BatteryTestLimit', 1, '300', 'PCX,MBX'), (14, 'ShutdownDelay', 0, '0', 'PCX,MBX'),"
            " (15, 'USBTestBeep', 0, '1', 'PCX,MBX'), (16, 'NVMeUsedWarning', 1, '90', 'PCX,MBX');"
            "INSERT INTO Clients_Config (ID, Name, Type, Clients) VALUES (1, 'SerialNumber', 1, 'PCX,HWX'),"
            " (2, 'AssetTag', 2, 'PCX'), (3, 'Model', 2, 'HWX');"),
            m_sDatabase);
    }

    bool exec(const QString &sSql) const
    {
        QSqlQuery query(db());
        if (!query.exec(sSql))
            qWarning() << sSql << query.lastError().text();
        return query.lastError().type() == QSqlError::NoError;
    }

    QVariant scalar(const QString &sSql) const
    {
        QSqlQuery query(db());
        if (!query.exec(sSql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    // A table's rows, one text per row, for before-and-after comparisons.
    QStringList tableRows(const QString &sTable) const
    {
        QSqlQuery query(db());
        QStringList rows;
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(sTable)))
            return {query.lastError().text()};
        while (query.next()) {
            QStringList values;
            for (int nColumn = 0; nColumn < query.record().count(); ++nColumn)
                values << query.value(nColumn).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // "Type|Data" of a parameter as stored.
    QString storedParam(const QString &sName) const
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT Type, Data FROM Clients_Params WHERE Name = ?"));
        query.addBindValue(sName);
        if (!query.exec() || !query.next())
            return QStringLiteral("(none)");
        return query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
    }

    // The server's text of a view; empty when it does not exist.
    QString viewText(const QString &sView) const
    {
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("SHOW CREATE VIEW ") + sView) || !query.last())
            return QString();
        return query.value(1).toString();
    }

    bool hasColumn(const QString &sTable, const QString &sColumn) const
    {
        return db().record(sTable).contains(sColumn);
    }
};
