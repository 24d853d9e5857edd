// The owner and format check lists over the real tables: the ticked-ID
// list and its "0" for every row, ticks and unticks through setData, the
// sorted list the users dialog stores, and the formats' type captions.
#include "admin/zlcusrformatsmodel.h"
#include "admin/zlcusrownersmodel.h"

#include "admin/usersadminfixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Checks the two tick-list models against rows read from a real database. A query feeds the model,
// ticks come from setCheckedNames or setData, and the result is read back twice: cell by cell
// through the tick column, and as the list sortedCheckedNames returns. The rows are filled once
// before the first test and shared by the later ones, while each test builds its own model. The
// helpers look rows up by ID, so edits don't depend on row positions.
const char kOwnersQuery[] = "SELECT 0 AS Chk, ID, Name FROM Lots_Owners";

// Compares the ID column as text and gives -1 when no row matches; callers check for that before
// building an index from the result.
int rowOfId(const ZlcUsrCheckModel &model, const QString &sId)
{
    for (int nRow = 0; nRow < model.rowCount(); ++nRow)
        if (model.index(nRow, 1).data().toString() == sId)
            return nRow;
    return -1;
}

// Collects IDs in row order, not sorted, so the expected lists must follow the order in which the
// query returns the rows.
QStringList tickedIds(const ZlcUsrCheckModel &model)
{
    QStringList ids;
    for (int nRow = 0; nRow < model.rowCount(); ++nRow)
        if (model.index(nRow, 0).data().toBool())
            ids << model.index(nRow, 1).data().toString();
    return ids;
}

} // namespace

// QObject has to be the first base for moc; the fixture adds the global object and the database
// connection.
class tst_ZlcUsrCheckModel : public QObject, public UsersAdminFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // openUsersDatabase creates m_pGlobal before it looks for a server, so cleanupTestCase can
        // still use the pointer after a skip.
        if (!openUsersDatabase(this))
            QSKIP("no test database server (run the test through ctest)");
        QVERIFY(resetRows());
    }
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    void checkedNames_data()
    {
        QTest::addColumn<QString>("condition"); // which owners the model lists
        QTest::addColumn<QStringList>("given"); // handed to setCheckedNames; "-" for no call
        QTest::addColumn<QStringList>("edits"); // "+ID" ticks, "-ID" unticks that row
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("sorted");

        // The five IDs in row order. Sorted as text they would read 1, 100, 12, 20, 3.
        const QStringList all{"1", "3", "12", "20", "100"};
        QTest::newRow("a new model ticks nothing")
            << "" << QStringList{"-"} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("ticking the last unticked row")
            << "" << QStringList{"1", "3", "12", "20"} << QStringList{"+100"} << all << QStringList{"0"};
        QTest::newRow("ticking every row one by one")
            << "" << QStringList{} << QStringList{"+3", "+1", "+100", "+20", "+12"} << all << QStringList{"0"};
        // The "0" has to be expanded into real IDs before one can be removed: 1, 3, 12, 20 without
        // 20 leaves three, and text order puts 12 before 3.
        QTest::newRow("unticking one row of all")
            << "WHERE ID <> 100" << QStringList{"0"} << QStringList{"-20"} << QStringList{"1", "3", "12"}
            << QStringList{"1", "12", "3"};
        QTest::newRow("unticking the only ticked row")
            << "" << QStringList{"12"} << QStringList{"-12"} << QStringList{} << QStringList{};
        // With no rows, an empty list already covers every row, so it becomes "0"; with rows
        // present, as in the case above, it stays empty.
        QTest::newRow("nothing on an empty model")
            << "WHERE ID = 0" << QStringList{} << QStringList{} << QStringList{} << QStringList{"0"};
        // A "0" anywhere in the list ticks every row, and the IDs beside it are dropped.
        QTest::newRow("all among other IDs") << "" << QStringList{"3", "0", "12"} << QStringList{} << all
                                             << QStringList{"0"};
        QTest::newRow("IDs of no row stay") << "" << QStringList{"77", "3"} << QStringList{} << QStringList{"3"}
                                            << QStringList{"3", "77"};
        QTest::newRow("IDs of no row stay through an untick")
            << "" << QStringList{"77", "3", "12"} << QStringList{"-3"} << QStringList{"12"}
            << QStringList{"12", "77"};
        // Ticking 100 completes the five rows, so the list becomes "0" and 77, which has no row,
        // is lost with the rest.
        QTest::newRow("IDs of no row go when the list collapses")
            << "" << QStringList{"1", "3", "77", "12", "20"} << QStringList{"+100"} << all << QStringList{"0"};
    }
    void checkedNames()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, condition);
        QFETCH(QStringList, given);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, sorted);
        ZlcUsrOwnersModel model;
        model.setQuery(QStringLiteral("%1 %2").arg(QLatin1String(kOwnersQuery), condition), db());
        QVERIFY(!model.lastError().isValid());
        // The marker keeps "never called" apart from a call with an empty list.
        if (given != QStringList{"-"})
            model.setCheckedNames(given);
        for (const QString &edit : edits) {
            const int nRow = rowOfId(model, edit.mid(1));
            QVERIFY(nRow >= 0);
            // A new spy for each edit makes the count of 1 below apply to that edit alone.
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            // The sign decides the value: "+100" sends true to the row of ID 100, "-20" sends
            // false to the row of ID 20.
            QVERIFY(model.setData(model.index(nRow, 0), edit.startsWith(QLatin1Char('+')), Qt::EditRole));
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.first().at(0).toModelIndex(), model.index(nRow, 0));
        }
        QCOMPARE(tickedIds(model), ticked);
        QCOMPARE(model.sortedCheckedNames(), sorted);
    }

    // setCheckedNames repaints every cell; only the tick column is editable.
    void setCheckedNamesRepaintsAll()
    {
        TESTDB_REQUIRE();
        ZlcUsrOwnersModel model;
        model.setQuery(QLatin1String(kOwnersQuery), db());
        QCOMPARE(model.columnCount(), 3);
        // Created after setQuery, so that signals from loading the rows are not counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setCheckedNames({QStringLiteral("3")});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, 0));
        // Row 4, column 2 is the last cell of five rows by three columns, so one signal spans the
        // whole table.
        QCOMPARE(changed.first().at(1).toModelIndex(), model.index(4, 2));
        QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
        QVERIFY(!model.flags(model.index(0, 2)).testFlag(Qt::ItemIsEditable));
        // The query's literal 0 is never shown: the tick column is a bool.
        QCOMPARE(model.index(rowOfId(model, QStringLiteral("3")), 0).data(Qt::DisplayRole), QVariant(true));
        QCOMPARE(model.index(rowOfId(model, QStringLiteral("1")), 0).data(Qt::EditRole), QVariant(false));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("ALPHA"));
    }

    // Each case has one thing wrong, either the role or the column, so a refusal can be put down
    // to it.
    void refusedEdits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::newRow("display role") << 0 << int(Qt::DisplayRole);
        QTest::newRow("check-state role") << 0 << int(Qt::CheckStateRole);
        QTest::newRow("ID column") << 1 << int(Qt::EditRole);
        QTest::newRow("name column") << 2 << int(Qt::EditRole);
    }
    void refusedEdits()
    {
        TESTDB_REQUIRE();
        QFETCH(int, column);
        QFETCH(int, role);
        ZlcUsrFormatsModel model;
        model.setQuery(QStringLiteral("SELECT 0 AS Chk, ID, Name, Type FROM Clients_Formats"), db());
        model.setCheckedNames({QStringLiteral("2")});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // One call asks for a tick and the next for an untick, so both directions must be refused.
        QVERIFY(!model.setData(model.index(0, column), true, role));
        QVERIFY(!model.setData(model.index(1, column), false, role));
        // The role is the one accepted for ticks, which leaves the invalid index as the reason for
        // refusal.
        QVERIFY(!model.setData(QModelIndex(), true, Qt::EditRole));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.sortedCheckedNames(), QStringList{"2"});
    }

    void formatTypes()
    {
        TESTDB_REQUIRE();
        ZlcUsrFormatsModel model;
        model.setQuery(QStringLiteral("SELECT 0 AS Chk, ID, Name, Type FROM Clients_Formats"), db());
        QCOMPARE(model.columnCount(), 4);
        QStringList shown, edited;
        for (int nRow = 0; nRow < model.rowCount(); ++nRow) {
            shown << model.index(nRow, 3).data(Qt::DisplayRole).toString();
            // The edit role must give the caption too, not the stored type value.
            edited << model.index(nRow, 3).data(Qt::EditRole).toString();
        }
        // Captions in row order; the last is the fallback, and the check on row 3 below ties it to
        // the row named "Odd format".
        const QStringList expected{"Report", "Export", "Binary plugin", "Unknown"};
        QCOMPARE(shown, expected);
        QCOMPARE(edited, expected);
        QCOMPARE(model.index(3, 2).data().toString(), QStringLiteral("Odd format"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included after it.
QTEST_MAIN(tst_ZlcUsrCheckModel)
#include "tst_zlcusrcheckmodel.moc"
