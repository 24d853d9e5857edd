#pragma once

// What the tests of the users and password dialogs and of the password rules
// share: the program's global object, its shared connection on this binary's
// database filled by fillUsersAdminRows, and direct reads and writes there.

#include "support/modalanswerer.h"
#include "support/usersdb.h"
#include "core/zlcglobal.h"

#include "support/testdb.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QtTest>

class UsersAdminFixture
{
protected:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    // The next message box of the script: kept in lBoxes, then answered.
    static void readBox(ModalAnswerer &script, QList<Box> &lBoxes,
                        QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        script.then<QMessageBox>([&lBoxes, answer](QMessageBox *pBox) {
            lBoxes.append({pBox->windowTitle(), pBox->text(), pBox->icon()});
            if (QAbstractButton *pButton = pBox->button(answer))
                pButton->click();
            else
                pBox->done(answer);
        });
    }

    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;

    QSqlDatabase db() const { return QSqlDatabase::database(m_pGlobal->connectionName(), false); }

    // The global object, owned by pOwner, and the shared connection on a
    // fresh database; false when there is none to use.
    bool openUsersDatabase(QObject *pOwner)
    {
        m_pGlobal = new ZlcGlobal(pOwner);
        if (!TestDb::available())
            return false;
        m_sDatabase = TestDb::createDatabase();
        return !m_sDatabase.isEmpty() && TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen();
    }

    // Every test starts from the same rows, logged in as sUser.
    bool resetRows(const QString &sUser = QStringLiteral("boss"))
    {
        m_pGlobal->setUserName(sUser);
        m_pGlobal->setServerCapability(1);
        return fillUsersAdminRows(m_sDatabase);
    }

    bool exec(const QString &sSql, const QVariantList &values = QVariantList()) const
    {
        QSqlQuery query(db());
        query.prepare(sSql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qWarning() << sSql << query.lastError().text();
        return query.lastError().type() == QSqlError::NoError;
    }

    bool setParameter(const QString &sName, const QString &sData) const
    {
        return exec(QStringLiteral("UPDATE Clients_Params SET Data = ? WHERE Name = ?"), {sData, sName});
    }

    // The stored row of a user: UserName, Password, Type, Name, Email,
    // Owners, Formats, Luid, Created; empty when there is none.
    QStringList userRow(const QString &sUser) const
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT UserName, Password, `Type`, Name, Email, Owners, Formats, Luid, "
                                     "Created FROM Users WHERE UserName = ?"));
        query.addBindValue(sUser);
        QStringList values;
        if (query.exec() && query.next()) {
            for (int nColumn = 0; nColumn < 9; ++nColumn)
                values << query.value(nColumn).toString();
        }
        return values;
    }

    QString storedHash(const QString &sUser) const { return userRow(sUser).value(1); }
};
