// The SQL editor of export formats on the test database: the parameter
// buttons, the test run with the database's own sample ids, the samples that
// are missing, and the server's errors.
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include "export/zlceditsqlquerydlg.h"

#include "support/modalanswerer.h"
#include "support/shareddbfixture.h"

// Runs the dialog against one shared database whose rows are inserted once in initTestCase. The
// slots run in the order they are declared, and missingSampleRunsNothing deletes the lots and
// units the others rely on, so a new test that needs those rows has to stand before it.
class tst_ZlcEditSqlQueryDlg : public QObject, private SharedDbFixture
{
    Q_OBJECT
private:
    static QPlainTextEdit *editor(ZlcEditSqlQueryDlg &dialog)
    {
        return dialog.findChild<QPlainTextEdit *>(QStringLiteral("edt_SqlQuery"));
    }
    static QTableView *table(ZlcEditSqlQueryDlg &dialog)
    {
        return dialog.findChild<QTableView *>(QStringLiteral("tbl_view_exp"));
    }
    // A failing QVERIFY returns from this helper only; the calling test is marked as failed but
    // runs on to its next line.
    static void click(ZlcEditSqlQueryDlg &dialog, const char *pName)
    {
        QPushButton *pButton = dialog.findChild<QPushButton *>(QLatin1String(pName));
        QVERIFY(pButton);
        QTest::mouseClick(pButton, Qt::LeftButton);
    }
    // Every shown cell, row by row, "|" between the cells.
    static QStringList shown(ZlcEditSqlQueryDlg &dialog)
    {
        const QAbstractItemModel *pModel = table(dialog)->model();
        QStringList rows;
        for (int row = 0; row < pModel->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < pModel->columnCount(); ++column)
                cells << pModel->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Gives each recorded box as "title: text", so one list comparison checks the number, the
    // order and the wording of the boxes.
    static QStringList texts(const ModalAnswerer &boxes)
    {
        QStringList result;
        for (const ModalAnswerer::Box &box : boxes.boxes)
            result << box.title + QStringLiteral(": ") + box.text;
        return result;
    }
    bool exec(const QString &sStatement)
    {
        QSqlQuery q(db());
        return q.exec(sStatement);
    }

private slots:
    void initTestCase()
    {
        if (!openSharedDatabase(this))
            return;
        // The rows go in out of order on purpose. Lot 9 comes first, so taking the first inserted
        // lot would give 9 and not the expected smallest, 5.
        QVERIFY(exec(QStringLiteral("INSERT INTO Lots (LotID, Number) VALUES (9, 'L9'), (5, 'L5'), (7, 'L7')")));
        QVERIFY(exec(QStringLiteral("INSERT INTO Units (UnitID, LotID, SerialNumber) VALUES (14, 5, 'D'), (11, 5, 'A'), "
                                    "(17, 7, 'G'), (12, 5, 'B'), (16, 7, 'F'), (13, 9, 'C'), (15, 9, 'E')")));
    }
    void cleanupTestCase() { closeSharedDatabase(); }

    void parameterButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("inserted");
        // The inserted text has a blank on both sides, so it cannot run into the words around the
        // cursor.
        QTest::newRow("lot") << "btn_LotID" << " LotID=$P{LotID} ";
        QTest::newRow("selected units") << "btn_UnitIDList" << " UnitID IN($P{UnitIDList}) ";
        QTest::newRow("unit") << "btn_UnitID" << " UnitID=$P{UnitID} ";
        QTest::newRow("package") << "btn_PackageNum" << " ID=$P{PackageID} ";
    }
    void parameterButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, inserted);
        const QString sQuery = QStringLiteral("SELECT * FROM Units WHERE");
        ZlcEditSqlQueryDlg dialog(nullptr, sQuery);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Export Fomat"));
        QCOMPARE(dialog.query(), sQuery);

        // textCursor returns a copy. Moving it changes nothing in the editor until setTextCursor
        // hands it back.
        QTextCursor cursor = editor(dialog)->textCursor();
        cursor.movePosition(QTextCursor::End);
        editor(dialog)->setTextCursor(cursor);
        click(dialog, button.toLatin1().constData());
        QCOMPARE(dialog.query(), sQuery + inserted);

        // At the cursor, not at the end.
        cursor.setPosition(6); // after "SELECT"
        editor(dialog)->setTextCursor(cursor);
        click(dialog, button.toLatin1().constData());
        QCOMPARE(dialog.query(), QStringLiteral("SELECT") + inserted + QStringLiteral(" * FROM Units WHERE") + inserted);
    }

    // The samples: the smallest LotID, the first five UnitIDs the table
    // returns, the first audit; other letter cases stay as written.
    void testRunsWithSamples_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        // The quoted parameters return the substituted text itself as a cell. %FIRST FIVE% and
        // %COUNT% are filled in by the test, because they depend on the order in which the server
        // returns the units.
        QTest::newRow("lot and unit list")
            << "SELECT '$P{LotID}' AS Lot, '$P{UnitIDList}' AS List, COUNT(*) AS N FROM Units "
               "WHERE LotID=$P{LotID} OR UnitID IN($P{UnitIDList})"
            << QStringList{"5|%FIRST FIVE%|%COUNT%"};
        QTest::newRow("unit") << "SELECT SerialNumber FROM Units WHERE UnitID=$P{UnitID}" << QStringList{"A"};
        QTest::newRow("refurbished") << "SELECT $P{Refurbished} AS Audit" << QStringList{"0"};
        QTest::newRow("lower case left as written") << "SELECT '$p{lotid}' AS Lot" << QStringList{"$p{lotid}"};
        QTest::newRow("no parameters") << "SELECT SerialNumber FROM Units WHERE LotID = 9 ORDER BY SerialNumber"
                                       << QStringList{"C", "E"};
    }
    void testRunsWithSamples()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        // The first five as the table returns them, in its order.
        QSqlQuery q(db());
        // There is no ORDER BY, so the order is the server's choice. Asking it here avoids writing
        // a guess into the expected rows.
        QVERIFY(q.exec(QStringLiteral("SELECT UnitID FROM Units LIMIT 5")));
        QStringList firstFive;
        while (q.next())
            firstFive << q.value(0).toString();
        QCOMPARE(firstFive.size(), 5);
        // The count joins lot 5 with the listed units without counting one twice. If the first
        // five are 11 to 15, units 11, 12 and 14 match both conditions and the result is 5.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = 5 OR UnitID IN(%1)")
                           .arg(firstFive.join(QLatin1Char(',')))) && q.next());
        // replaceInStrings changes the list in place. With units 11 to 15 the expected row becomes
        // "5|11,12,13,14,15|5"; rows without the marks stay as they are.
        rows.replaceInStrings(QStringLiteral("%FIRST FIVE%"), firstFive.join(QLatin1Char(',')));
        rows.replaceInStrings(QStringLiteral("%COUNT%"), q.value(0).toString());
        ZlcEditSqlQueryDlg dialog(nullptr, query);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ModalAnswerer boxes;
        boxes.closeEveryBox();
        click(dialog, "btn_test_query");
        QCOMPARE(texts(boxes), QStringList());
        QCOMPARE(shown(dialog), rows);
        // The samples go into the statement that is run, never into the editor, so the parameters
        // are still there to be saved.
        QCOMPARE(dialog.query(), query);
    }

    void resultTableSortsAndStaysReadOnly()
    {
        TESTDB_REQUIRE();
        ZlcEditSqlQueryDlg dialog(nullptr, QStringLiteral("SELECT UnitID, SerialNumber FROM Units WHERE LotID = 5"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(dialog, "btn_test_query");
        QCOMPARE(shown(dialog).size(), 3);
        QHeaderView *pHeader = table(dialog)->horizontalHeader();
        // The middle of the second header section, in viewport coordinates. A click near its edge
        // could be taken as the start of a resize.
        const QPoint serialHeader(pHeader->sectionViewportPosition(1) + pHeader->sectionSize(1) / 2,
                                  pHeader->height() / 2);
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier, serialHeader);
        const QStringList first = shown(dialog);
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier, serialHeader);
        const QStringList second = shown(dialog);
        // The serials A, B and D give the ascending order and its reverse. Which of them the first
        // click gives is left open, but the second click must give the other.
        QStringList ascending = first;
        std::sort(ascending.begin(), ascending.end(),
                  [](const QString &a, const QString &b) { return a.section('|', 1) < b.section('|', 1); });
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QVERIFY2((first == ascending && second == descending) || (first == descending && second == ascending),
                 qPrintable(first.join(' ') + " / " + second.join(' ')));

        // Typing into a cell changes nothing.
        const QModelIndex cell = table(dialog)->model()->index(0, 1);
        const QString before = cell.data().toString();
        const QPoint centre = table(dialog)->visualRect(cell).center();
        // A double click is the usual way into a cell editor, and Return would commit the typed
        // text. The flags are checked too, because the keys could also have gone nowhere.
        QTest::mouseDClick(table(dialog)->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::keyClicks(table(dialog)->viewport(), QStringLiteral("typed"));
        QTest::keyClick(table(dialog)->viewport(), Qt::Key_Return);
        QCOMPARE(table(dialog)->model()->index(0, 1).data().toString(), before);
        QVERIFY(!(table(dialog)->model()->flags(cell) & Qt::ItemIsEditable));
    }

    void syntaxErrorKeepsTheDialogOpen()
    {
        TESTDB_REQUIRE();
        const QString sQuery = QStringLiteral("SELEC UnitID FROM Units WHERE LotID=$P{LotID}");
        ZlcEditSqlQueryDlg dialog(nullptr, sQuery);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ModalAnswerer boxes;
        boxes.closeEveryBox();
        click(dialog, "btn_test_query");
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().title, QStringLiteral("Stalwen Manager"));
        QVERIFY2(boxes.boxes.first().text.contains(QLatin1String("SQL syntax")), qPrintable(boxes.boxes.first().text));
        QVERIFY(dialog.isVisible());
        QCOMPARE(shown(dialog), QStringList());
        QCOMPARE(dialog.query(), sQuery);
        // The parameters are replaced before the server sees the statement, so the substituted
        // text is available even when the server refuses it.
        QCOMPARE(dialog.substitutedQuery(), QStringLiteral("SELEC UnitID FROM Units WHERE LotID=5"));
    }

    // Last: each row empties the table its sample comes from.
    void missingSampleRunsNothing_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("message");
        // This row deletes nothing, since no package is ever inserted. The two unit rows both
        // empty Units, so each also works when run alone.
        QTest::newRow("package") << "" << "SELECT * FROM Units_Packaging WHERE ID=$P{PackageID}"
                                 << "No packages available";
        QTest::newRow("lot") << "DELETE FROM Lots" << "SELECT * FROM Units WHERE LotID=$P{LotID}"
                             << "No lots available";
        QTest::newRow("unit list") << "DELETE FROM Units" << "SELECT * FROM Units WHERE UnitID IN($P{UnitIDList})"
                                   << "No units available";
        QTest::newRow("unit") << "DELETE FROM Units" << "SELECT * FROM Units WHERE UnitID=$P{UnitID}"
                              << "No units available";
    }
    void missingSampleRunsNothing()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, emptied);
        QFETCH(QString, query);
        QFETCH(QString, message);
        QVERIFY(emptied.isEmpty() || exec(emptied));
        ZlcEditSqlQueryDlg dialog(nullptr, query);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ModalAnswerer boxes;
        boxes.closeEveryBox();
        click(dialog, "btn_test_query");
        QCOMPARE(texts(boxes), QStringList{QStringLiteral("Stalwen Manager: ") + message});
        // A model without columns shows that no statement ran; an empty result would still have
        // brought its columns.
        QCOMPARE(table(dialog)->model()->columnCount(), 0);
        QVERIFY(dialog.isVisible());
        // With a sample missing no substituted text is kept, unlike after a syntax error, where it
        // stays readable.
        QCOMPARE(dialog.substitutedQuery(), QString());
        QCOMPARE(dialog.query(), query);
    }
};

QTEST_MAIN(tst_ZlcEditSqlQueryDlg)
#include "tst_zlceditsqlquerydlg.moc"
