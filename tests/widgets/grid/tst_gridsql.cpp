// The grid over a real QSqlQueryModel on the test MariaDB: the footer count,
// the focus, grouping and filters follow a reload of the query.
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QtTest>

#include "support/testdb.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridtableview.h"

// Builds a database of 300 units once, then lets each test put its own QSqlQueryModel and grid on
// the shared connection "grid". A reload is a second setQuery() on the same model, after which the
// tests read back what the view derived from it. The count test leaves units 301 to 303 in the
// table, so the grouping test bounds its query at 300 and gets the same rows with or without them.
class TstGridSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void countFollowsReload();
    void groupingFollowsReload();

private:
    QString m_sDatabase;
};

void TstGridSql::initTestCase()
{
    // Returns with m_sDatabase still empty, which cleanupTestCase() takes as the sign that there
    // is nothing to close or drop.
    if (!TestDb::available())
        return;
    m_sDatabase = TestDb::databaseName(QStringLiteral("_x"));
    // Dropping first clears what an earlier run that never reached its cleanup left behind.
    QString sSql = QStringLiteral(
        "DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4;"
        "CREATE TABLE `%1`.units (UnitID INT PRIMARY KEY, Model VARCHAR(40));").arg(m_sDatabase);
    QStringList rows;
    // The group sizes tested later come from id % 7: 300 = 42 * 7 + 6, so remainders 1 to 6 get
    // one id more than remainder 0.
    for (int id = 1; id <= 300; ++id)
        rows << QStringLiteral("(%1,'M%2')").arg(id).arg(id % 7);
    sSql += QStringLiteral("INSERT INTO `%1`.units VALUES %2;").arg(m_sDatabase, rows.join(QLatin1Char(',')));
    QString sError;
    QVERIFY2(TestDb::rootExec(sSql, QString(), &sError), qPrintable(sError));
    QVERIFY(TestDb::open(QStringLiteral("grid"), m_sDatabase).isOpen());
}

void TstGridSql::cleanupTestCase()
{
    if (m_sDatabase.isEmpty())
        return;
    // The tests hold their database handles and models as locals, so none is left when the
    // connection closes.
    TestDb::close(QStringLiteral("grid"));
    TestDb::rootExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(m_sDatabase));
}

void TstGridSql::countFollowsReload()
{
    TESTDB_REQUIRE();
    const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("grid"));
    const QString sQuery = QStringLiteral("SELECT UnitID, Model FROM units ORDER BY UnitID");
    QSqlQueryModel model;
    model.setQuery(sQuery, db);
    Grid grid;
    grid.resize(400, 300);
    grid.show();
    GridTableView *pView = grid.tableView();
    pView->setModel(&model);
    GridTableColumn *pId = pView->columnByName(QStringLiteral("UnitID"));
    QVERIFY(pId);
    pId->setFooterSummary(GridSummary::Count);
    pView->setFooterVisible(true);
    // 300 is more than the 255 rows QSqlQueryModel loads at first from a driver that cannot report
    // a result's size, so a partly loaded result would show here.
    QCOMPARE(pView->footerText(pId), QStringLiteral("Count: 300"));
    pView->setFocusedRow(299);

    QSqlQuery insert(db);
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO units VALUES (301,'N'),(302,'N'),(303,'N')")));
    // The spies start after the focus was set, so they count only what the reloads cause.
    QSignalSpy focus(pView, &GridTableView::focusRowChanged);
    QSignalSpy changed(pView->modelController(), &GridModelController::changed);
    model.setQuery(sQuery, db);
    QCOMPARE(pView->footerText(pId), QStringLiteral("Count: 303"));
    // The focus keeps its display index, so no focus signal; one change notice.
    QCOMPARE(pView->focusedRow(), 299);
    QCOMPARE(focus.count(), 0);
    QCOMPARE(changed.count(), 1);

    // Display row 299 does not exist among 10 rows, so the focus moves to the last one, row 9 with
    // unit 10, and signals once.
    model.setQuery(QStringLiteral("SELECT UnitID, Model FROM units WHERE UnitID <= 10"), db);
    QCOMPARE(pView->footerText(pId), QStringLiteral("Count: 10"));
    QCOMPARE(pView->focusedRow(), 9);
    QCOMPARE(focus.count(), 1);
    QCOMPARE(pView->modelIndex(9, 0).data().toInt(), 10);
}

void TstGridSql::groupingFollowsReload()
{
    TESTDB_REQUIRE();
    const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("grid"));
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT UnitID, Model FROM units WHERE UnitID <= 300 ORDER BY UnitID"), db);
    Grid grid;
    grid.resize(400, 300);
    grid.show();
    GridTableView *pView = grid.tableView();
    pView->setModel(&model);
    GridTableColumn *pId = pView->columnByName(QStringLiteral("UnitID"));
    GridTableColumn *pModel = pView->columnByName(QStringLiteral("Model"));
    pId->setGroupSummary(GridSummary::Count);
    pModel->setGroupIndex(0);
    // 300 units over models M0 to M6: 42 for M0, 43 for each of the others.
    QCOMPARE(pView->rowCount(), 300 + 7);
    QCOMPARE(pView->groupRowText(0), QStringLiteral("Model: M0 (Count: 42)"));
    int counted = 0;
    // For "Model: M0 (Count: 42)" the section is "42)", and chopped(1) drops the bracket.
    for (int row = 0; row < pView->rowCount(); ++row)
        if (pView->isGroupRow(row))
            counted += pView->groupRowText(row).section(QStringLiteral("Count: "), 1).chopped(1).toInt();
    QCOMPARE(counted, 300);

    pModel->setFilterValues({QStringLiteral("M3")});
    QCOMPARE(pView->rowCount(), 1 + 43);
    pView->setFocusedRow(5);
    // The unit is read from the view, so the later check does not depend on the order within the
    // group.
    const int unit = pView->modelIndex(5, 0).data().toInt();
    // A reload keeps grouping and filter; the focus keeps its place.
    model.setQuery(QStringLiteral("SELECT UnitID, Model FROM units WHERE UnitID <= 300 ORDER BY UnitID"), db);
    QCOMPARE(pView->groupCount(), 1);
    QVERIFY(pView->isFilterActive());
    QCOMPARE(pView->rowCount(), 1 + 43);
    QCOMPARE(pView->modelIndex(5, 0).data().toInt(), unit);
    pView->clearFilters();
    pView->clearGrouping();
    QCOMPARE(pView->rowCount(), 300);
}

QTEST_MAIN(TstGridSql)
#include "tst_gridsql.moc"
