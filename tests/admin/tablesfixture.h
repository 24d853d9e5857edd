/*
 * Puts the error-code tables into a known state, shows the tab on them and reads both sides back.
 * A test calls openView() before any widget helper, because those go through m_pView, which is
 * null until then. Most database helpers read through db(), so a test can compare what is stored
 * with what the grid shows. A failed QVERIFY in a void helper marks the test as failed but returns
 * from that helper alone, and the test runs on.
 */
#pragma once

// What the tables-tab tests share: the shared connection on a database of
// this binary with a few defect codes, owners with and without their own
// copy (one of them served by the leasing server), the agent log and a
// second site table; and the tab itself, shown, with the ways a user
// reaches its widgets and grid.

#include "admin/zlctablesview.h"
#include "core/zlcglobal.h"
#include "net/fieldcodec.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include "support/modalanswerer.h"
#include "support/shareddbfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

class TablesFixture : protected SharedDbFixture
{
protected:
    // Codes as one text per row, the 18 columns after the key, in key order.
    static QString codesOf(const QSqlDatabase &db, const QString &sTable)
    {
        QSqlQuery query(db);
        // CONCAT_WS skips a NULL column together with its separator, so such a row has fewer than
        // 18 parts, while an empty text keeps its place. A failed statement returns the error in
        // angle brackets, which shows up in the comparison instead of passing for an empty table.
        if (!query.exec(QStringLiteral("SELECT CONCAT_WS('|', Clients, Area, AreaName, Type, TypeName, Grade, "
                                       "Description, Transform1, Transform2, Transform3, Transform4, Transform5, "
                                       "Transform6, Transform7, Transform8, Transform9, Transform10, Value) FROM %1 "
                                       "ORDER BY ID")
                            .arg(sTable)))
            return QStringLiteral("<%1>").arg(query.lastError().text());
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows.join(QLatin1Char('\n'));
    }
    QString codes(const QString &sTable) const { return codesOf(db(), sTable); }

    // The kind-1 record of a leasing-server owner.
    static QString leasingRecord(const QString &sEntity, const QString &sSite, quint32 nVersion)
    {
        QByteArray record;
        // Six strings and then one number, with the entity third and the site fifth.
        // storedVersion() relies on this count and order.
        for (const QString &text : {QString(), QString(), sEntity, QString(), sSite, QStringLiteral("ZLBtoITAD")})
            record += packString16(text);
        record += packUInt32(nVersion);
        // Hex turns the binary record into plain characters that fit into the quoted SQL text of
        // resetData().
        return QString::fromLatin1(record.toHex());
    }

    // The number behind the six strings of an owner's record, the reverse of leasingRecord(). The
    // owner must hold such a record: after resetData() that is LEASE_S, with 7.
    quint32 storedVersion(const QString &sOwner) const
    {
        QByteArray record = QByteArray::fromHex(
            scalar(QStringLiteral("SELECT Data FROM Lots_Owners WHERE Name = '%1'").arg(sOwner)).toByteArray());
        // Takes the strings off the front so that the number comes next; their texts are not
        // needed.
        for (int i = 0; i < 6; ++i)
            takeString16(record);
        return takeUInt32(record);
    }

    // The warning names the SQL and the server's error, since a failing QVERIFY(exec(...)) shows
    // neither.
    bool exec(const QString &sSql) const
    {
        QSqlQuery query(db());
        const bool ok = query.exec(sSql);
        if (!ok)
            qWarning() << sSql << query.lastError().text();
        return ok;
    }
    // A failed statement and an empty result both give an invalid QVariant, which converts to 0 or
    // an empty text. A check against 0 therefore can't tell them from a stored 0.
    QVariant scalar(const QString &sSql) const
    {
        QSqlQuery query(db());
        return query.exec(sSql) && query.next() ? query.value(0) : QVariant();
    }

    // Codes, owners and site tables as every test starts with them.
    void resetData()
    {
        QVERIFY(exec(QStringLiteral("DELETE FROM Lots_Owners")));
        // The trailing underscore in the prefix spares Clients_Errors itself. The table list is
        // read once before the loop, so dropping tables does not disturb it.
        for (const QString &table : db().tables())
            if (table.startsWith(QLatin1String("Clients_Errors_")))
                QVERIFY(exec(QStringLiteral("DROP TABLE %1").arg(table)));
        QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Errors")));
        // The doubled quotes store O'B and Odd's area, so an area name with an apostrophe is among
        // the data. The values include a zero, a negative and two fractions.
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO Clients_Errors (Clients, Area, AreaName, Type, TypeName, Grade, Description, Transform1, "
            "Transform10, Value) VALUES "
            "('PCX', 'A', 'Case', 'S', 'Scratch', 1, 'Light scratch', 'Kratzer', 'T10', 1.5), "
            "('PCX,MBX', 'B', 'Body', 'D', 'Dent', 2, 'Dent', '', '', 2.25), "
            "('MBX', 'A', 'Case', 'C', 'Crack', 3, 'Cracked case', '', '', 0), "
            "('HWX-MON', 'O''B', 'Odd''s area', 'X', 'Other', 1, 'Quoted area', '', '', -4)")));
        // PLAIN gets no table of its own; ACME_2 and LEASE_S get theirs below. LEASE_S also
        // carries a leasing record with version 7.
        const QString ownerInsert =
            QStringLiteral("INSERT INTO Lots_Owners (Name, Common, Itad, Data) VALUES ('PLAIN', 1, 0, ''), "
                           "('ACME_2', 0, 0, ''), ('LEASE_S', 0, 1, '%1')")
                .arg(leasingRecord(QStringLiteral("17"), QStringLiteral("__TEST_SPAIN__"), 7));
        QVERIFY(exec(ownerInsert));
        for (const char *pOwner : {"ACME_2", "LEASE_S"}) {
            // LIKE copies the column layout, so the SELECT * below fits column by column and both
            // copies start equal to Clients_Errors.
            QVERIFY(exec(QStringLiteral("CREATE TABLE Clients_Errors_%1 LIKE Clients_Errors").arg(QLatin1String(pOwner))));
            QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Errors_%1 SELECT * FROM Clients_Errors")
                             .arg(QLatin1String(pOwner))));
        }
    }

    void openView()
    {
        // On a second call the new tab is built before the assignment destroys the old one, so
        // both exist for a moment.
        m_pView = std::make_unique<ZlcTablesView>(nullptr);
        m_pView->resize(1500, 600);
        m_pView->show();
        // Mouse clicks and cell positions need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_pView.get()));
    }

    template <class W>
    W *w(const char *pName) const
    {
        W *pWidget = m_pView->findChild<W *>(QLatin1String(pName));
        if (!pWidget)
            qWarning() << "no" << pName;
        return pWidget;
    }
    void click(const char *pName) const { QTest::mouseClick(w<QPushButton>(pName), Qt::LeftButton); }
    void choose(const char *pCombo, const QString &sText) const
    {
        QComboBox *pBox = w<QComboBox>(pCombo);
        // The whole text has to match: "PCX" does not pick "PCX,MBX".
        const int index = pBox->findText(sText, Qt::MatchExactly);
        QVERIFY2(index >= 0, qPrintable(sText));
        // Choosing the entry that is already current emits no currentIndexChanged.
        pBox->setCurrentIndex(index);
    }
    // Clicks a button while the boxes it opens are answered in turn; the
    // texts they showed (a last "<unanswered>" when one was still waited for).
    QStringList clickAnswering(const char *pButton, const QList<QMessageBox::StandardButton> &answers) const
    {
        // Set up before the click, because a modal box runs its own event loop and the click may
        // not return until the box is answered.
        ModalAnswerer script;
        for (QMessageBox::StandardButton answer : answers)
            script.thenAnswer(answer);
        click(pButton);
        QStringList texts;
        // Covers boxes that open from the event loop after the click has returned, for up to 30
        // seconds.
        const bool bFinished = QTest::qWaitFor([&] { return script.finished(); }, 30000);
        for (const ModalAnswerer::Box &seen : script.boxes)
            texts << seen.text;
        if (!bFinished)
            texts << QStringLiteral("<unanswered>");
        return texts;
    }

    GridTableView *view() const { return m_pView->gridView(); }
    QWidget *viewport() const { return m_pView->findChild<Grid *>()->findChild<QTableView *>()->viewport(); }
    // cellRect() is taken in the grid's coordinates, mouse events in the viewport's. With the
    // viewport at (0, 30) in the grid, a cell centre of (50, 45) becomes (50, 15).
    QPoint cellPoint(int nRow, const QString &sColumn) const
    {
        Grid *pGrid = m_pView->findChild<Grid *>();
        return viewport()->mapFrom(pGrid, view()->cellRect(nRow, view()->columnByName(sColumn)).center());
    }
    // The row as the view counts it, not the model's. With duplicates the first match wins; -1
    // means no row holds the value.
    int rowOf(const QString &sColumn, const QVariant &value) const
    {
        GridTableColumn *pColumn = view()->columnByName(sColumn);
        for (int row = 0; row < view()->rowCount(); ++row)
            if (view()->modelIndex(row, pColumn->modelColumn()).data() == value)
                return row;
        return -1;
    }

    // Destroyed before the base class part, so the tab is gone while the base's members still
    // exist.
    std::unique_ptr<ZlcTablesView> m_pView;
};
