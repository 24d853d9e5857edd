#pragma once

// What the advanced search tests share: a database of this binary with
// units of two owners' lots, audited never, once and twice, around month
// and year ends; users of every kind and owner list; the globals and the
// shared connection on it; stored searches written as root; and the cells
// of the conditions grid driven through their combo editors.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

#include "selection/zlcadvsearchdlg.h"
#include "selection/zlcsearchclock.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include "lots/lotsfixture.h"
#include "support/modalanswerer.h"
#include "support/sessionfixture.h"
#include "support/testdb.h"

namespace AdvSearchFixture {

inline bool fillDatabase(const QString &sName)
{
    const QString sql = QStringLiteral(
        "INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA'), (3, 'GAMMA');"
        "INSERT INTO Lots (LotID, Number, Owner, Status) VALUES (1001, 'A1', 'ALPHA', 0), (1002, 'G1', 'GAMMA', 0);"
        "INSERT INTO Units (UnitID, LotID, Model, Audited, RAudited, RGrade) VALUES"
        " (1, 1001, 'abc100', '2024-12-15 10:00:00', '2001-01-01 00:00:00', ''),"
        " (2, 1001, 'xabc', '2001-01-01 00:00:00', '2001-01-01 00:00:00', ''),"
        " (3, 1002, 'ABC-2', '2024-12-31 23:59:59', '2025-01-05 08:00:00', 'B'),"
        " (4, 1002, 'Other', '2024-12-30 09:00:00', '2001-01-01 00:00:00', ''),"
        " (5, 1002, 'abcd', '2024-02-29 12:00:00', '2001-01-01 00:00:00', ''),"
        " (6, 1001, 'zz', '2024-12-01 00:00:00', '2001-01-01 00:00:00', ''),"
        " (7, 1001, 'zz', '2024-11-30 23:59:59', '2001-01-01 00:00:00', ''),"
        " (8, 1002, 'q', '2025-01-01 00:00:00', '2001-01-01 00:00:00', '');");
    return TestDb::rootExec(sql, sName);
}

// Users of every kind and owner list, each with every right of lots and
// units.
inline QList<SessionFixture::User> users()
{
    SessionFixture::Rights all;
    all.bUploadLots = true;
    return {{"manager", 0, "", all, "", "x"},
            {"admin", 1, "0", all, "", "x"},
            {"clerk", 2, "3", all, "", "x"},
            {"nobody", 2, "", all, "", "x"}};
}

// A line as "left|field|operator|value|right|connector".
inline QStringList lineCells(const QString &sLine)
{
    QStringList cells = sLine.split(QLatin1Char('|'));
    while (cells.size() < 6)
        cells << QString();
    return cells;
}

inline QString sqlText(const QString &sText)
{
    QString s = sText;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Stores a search as another station would; its id.
inline quint32 storeSearch(const QString &sDatabase, const QString &sName, int nType, const QString &sSql,
                           const QStringList &lLines)
{
    QString sql = QStringLiteral("INSERT INTO Clients_Advs (Name, User, SType, SSQL) VALUES (%1, '', %2, %3);")
                      .arg(sqlText(sName))
                      .arg(nType)
                      .arg(sSql.isNull() ? QStringLiteral("NULL") : sqlText(sSql));
    for (int order = 0; order < lLines.size(); ++order) {
        QStringList cells;
        for (const QString &sCell : lineCells(lLines.at(order)))
            cells << sqlText(sCell);
        sql += QStringLiteral("INSERT INTO Clients_Advsl VALUES (NULL, (SELECT MAX(ID) FROM Clients_Advs), %1, %2);")
                   .arg(order)
                   .arg(cells.join(QLatin1Char(',')));
    }
    if (!TestDb::rootExec(sql, sDatabase))
        return 0;
    return TestDb::scalar(QStringLiteral("SELECT MAX(ID) FROM Clients_Advs"), TestDb::sharedConnection()).toUInt();
}

inline GridTableView *conditionsView(QWidget *pDialog)
{
    return pDialog->findChild<Grid *>(QStringLiteral("grd_Conditions"))->tableView();
}

inline GridTableView *resultsView(QWidget *pDialog)
{
    return pDialog->findChild<Grid *>(QStringLiteral("grd_Results"))->tableView();
}

inline QPushButton *button(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<QPushButton *>(QLatin1String(pName));
}

inline QString resultText(QWidget *pDialog)
{
    return pDialog->findChild<QLabel *>(QStringLiteral("lbl_ResultsVal"))->text();
}

inline QString resultStyle(QWidget *pDialog)
{
    return pDialog->findChild<QLabel *>(QStringLiteral("lbl_ResultsVal"))->styleSheet();
}

// The UnitIDs the result list shows, in its order.
inline QStringList resultUnits(QWidget *pDialog)
{
    GridTableView *pView = resultsView(pDialog);
    QStringList units;
    for (int row = 0; row < pView->rowCount(); ++row)
        units << pView->modelIndex(row, 0).data().toString();
    return units;
}

// Opens the combo editor of a line's cell.
inline QComboBox *openCombo(QWidget *pDialog, int row, const char *pColumn)
{
    // Editors that closed go only with the next deferred deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GridTableView *pView = conditionsView(pDialog);
    pView->setFocusedRow(row);
    pView->setFocusedColumn(pView->columnByName(QLatin1String(pColumn)));
    pView->showEditor();
    if (!pView->isEditing())
        return nullptr;
    return pView->grid()->findChild<QComboBox *>();
}

// Picks an entry of a cell's list, as a user would, and leaves the cell.
inline bool choose(QWidget *pDialog, int row, const char *pColumn, const QString &sEntry)
{
    QComboBox *pCombo = openCombo(pDialog, row, pColumn);
    if (!pCombo)
        return false;
    const int at = pCombo->findText(sEntry);
    if (at < 0)
        return false;
    pCombo->setCurrentIndex(at);
    conditionsView(pDialog)->postEditor();
    return true;
}

// Types into a cell that allows typing and leaves the cell.
inline bool type(QWidget *pDialog, int row, const char *pColumn, const QString &sText)
{
    QComboBox *pCombo = openCombo(pDialog, row, pColumn);
    if (!pCombo || !pCombo->lineEdit())
        return false;
    pCombo->lineEdit()->selectAll();
    QTest::keyClicks(pCombo->lineEdit(), sText);
    conditionsView(pDialog)->postEditor();
    return true;
}

// The lines of a search as the dialog's own session sees them, "order:texts".
inline QStringList linesSeenBy(const QString &sConnection, quint32 nSearchId)
{
    QSqlQuery query(QSqlDatabase::database(sConnection));
    query.prepare(QStringLiteral("SELECT `Order`, LeftBracket, FieldName, Operator, SearchValue, RightBracket, "
                                 "AndOrConnector FROM Clients_Advsl WHERE AdvSearchID = :id ORDER BY `Order`"));
    query.bindValue(QStringLiteral(":id"), nSearchId);
    QStringList lines;
    if (query.exec())
        while (query.next()) {
            QStringList cells;
            for (int i = 1; i <= 6; ++i)
                cells << query.value(i).toString();
            lines << QStringLiteral("%1:%2").arg(query.value(0).toInt()).arg(cells.join(QLatin1Char('|')));
        }
    return lines;
}

inline int rowCount(const char *pTable, const QString &sConnection = TestDb::sharedConnection())
{
    return TestDb::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(pTable)), sConnection).toInt();
}

// Sets the server's clock for the session of a connection.
inline bool setServerNow(const QString &sConnection, const QString &sDateTime)
{
    return TestDb::exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1')").arg(sDateTime), sConnection);
}

// The program's session on a database of this binary filled as above.
class Session : public SessionFixture
{
public:
    bool open() { return SessionFixture::open(users(), fillDatabase); }

    // No stored search, the administrator logged in, single audit, the real clock.
    bool reset()
    {
        login("admin");
        ZlcSearchClock::setTodayForTests(QDate());
        return TestDb::rootExec(QStringLiteral("DELETE FROM Clients_Advs; DELETE FROM Clients_Advsl;"),
                                databaseName());
    }
};

} // namespace AdvSearchFixture
