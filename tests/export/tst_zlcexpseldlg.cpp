// The picker of the stored format that "Export Formats" writes: every row of
// Clients_Formats with its kind, and the name of the row last clicked.
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "core/zlcglobal.h"
#include "export/zlcexpseldlg.h"
#include "support/testdb.h"

// Runs the dialog against a real test database. Each test fills Clients_Formats through store(),
// which empties the table first, so no test depends on rows left by another.
class tst_ZlcExpSelDlg : public QObject
{
    Q_OBJECT
private:
    // Owned by the test object through its parent. Its connectionName() is the connection that the
    // tests write to, so the database must be open under that name before a dialog is built.
    ZlcGlobal *m_pGlobal = nullptr;

    // Finds the table by object name; findChild returns null once tbl_Formats is renamed in the
    // dialog.
    static QTableWidget *table(ZlcExpSelDlg &dialog)
    {
        return dialog.findChild<QTableWidget *>(QStringLiteral("tbl_Formats"));
    }
    // "Type|Name" of every row as shown.
    static QStringList shownRows(ZlcExpSelDlg &dialog)
    {
        // Sorting a QTableWidget moves the items between rows, so reading rows 0 to n-1 gives the
        // order on screen.
        QTableWidget *pTable = table(dialog);
        QStringList rows;
        for (int row = 0; row < pTable->rowCount(); ++row)
            rows << pTable->item(row, 0)->text() + QLatin1Char('|') + pTable->item(row, 1)->text();
        return rows;
    }
    // Clicks the first row that matches both type and name, since a name alone can occur twice, as
    // "Same" does. visualItemRect() is in viewport coordinates, so the click has to go to the
    // viewport and the dialog must already be shown.
    static void clickRowOf(ZlcExpSelDlg &dialog, const QString &sType, const QString &sName)
    {
        QTableWidget *pTable = table(dialog);
        for (int row = 0; row < pTable->rowCount(); ++row) {
            if (pTable->item(row, 0)->text() == sType && pTable->item(row, 1)->text() == sName) {
                // The type cell: the name comes from the row, not the cell clicked.
                const QRect cell = pTable->visualItemRect(pTable->item(row, 0));
                QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                return;
            }
        }
        // QFAIL leaves only this helper: the test is marked as failed, but its caller goes on with
        // the next line.
        QFAIL("no such row");
    }
    // Replaces the whole table content. Empty sValues just clears the table, and a failed DELETE
    // skips the insert and returns false.
    bool store(const QString &sValues)
    {
        const QString sConnection = m_pGlobal->connectionName();
        return TestDb::exec(QStringLiteral("DELETE FROM Clients_Formats"), sConnection)
               && (sValues.isEmpty() || TestDb::exec(sValues, sConnection));
    }

private slots:
    void initTestCase()
    {
        // Created before anything that can leave this function early, because cleanupTestCase()
        // reads the connection name from it.
        m_pGlobal = new ZlcGlobal(this);
        TESTDB_REQUIRE();
        const QString name = TestDb::createDatabase();
        QVERIFY(!name.isEmpty());
        QVERIFY(TestDb::open(m_pGlobal->connectionName(), name).isOpen());
    }
    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    // Type 1 is shown as "Report", types 2 and 3 both as "Export". The name "Same" is stored under
    // two types and must appear as two rows.
    void listsEveryStoredFormat()
    {
        QVERIFY(store(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data) VALUES "
                                     "('Same', 1, '', ''), ('Same', 2, '', ''), ('Plug', 3, '', ''), "
                                     "('Label', 1, '', '')")));
        ZlcExpSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export"));
        QCOMPARE(table(dialog)->horizontalHeaderItem(0)->text(), QStringLiteral("Type"));
        QCOMPARE(table(dialog)->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
        QStringList rows = shownRows(dialog);
        // The initial order of the rows is not part of the check, so the list is sorted before
        // comparing.
        rows.sort();
        QCOMPARE(rows, (QStringList{QStringLiteral("Export|Plug"), QStringLiteral("Export|Same"),
                                    QStringLiteral("Report|Label"), QStringLiteral("Report|Same")}));
        QVERIFY(!(table(dialog)->item(0, 1)->flags() & Qt::ItemIsEditable));

        // Sorting by a header keeps each row's cells together.
        table(dialog)->sortByColumn(1, Qt::AscendingOrder);
        // By name the order is Label, Plug, Same, Same. Only the first two rows are checked
        // because the two equal names may come in either order.
        QCOMPARE(shownRows(dialog).first(), QStringLiteral("Report|Label"));
        QCOMPARE(shownRows(dialog).at(1), QStringLiteral("Export|Plug"));
    }

    // formatName() is empty until a row is clicked, then follows the latest click, and it must
    // still answer after Ok has closed the dialog.
    void lastClickedRowIsChosen()
    {
        QVERIFY(store(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data) VALUES "
                                     "('First', 1, '', ''), ('Second', 2, '', '')")));
        ZlcExpSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.formatName(), QString());
        clickRowOf(dialog, QStringLiteral("Report"), QStringLiteral("First"));
        QCOMPARE(dialog.formatName(), QStringLiteral("First"));
        clickRowOf(dialog, QStringLiteral("Export"), QStringLiteral("Second"));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.formatName(), QStringLiteral("Second"));
    }

    // The Type handed back is the clicked row's, however the rows were
    // sorted; "Export" alone would not tell an export format from a
    // plug-in format.
    void typeGoesWithTheRow()
    {
        QVERIFY(store(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data) VALUES "
                                     "('Same', 2, '', ''), ('Plug', 3, '', ''), ('Same', 1, '', ''), "
                                     "('Label', 1, '', '')")));
        ZlcExpSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.formatType(), 0u);
        QHeaderView *pHeader = table(dialog)->horizontalHeader();
        // Maps each row as shown to its stored Type. "Export|Same" is 2 and "Export|Plug" is 3,
        // although both show the same word.
        const QMap<QString, quint32> types{{QStringLiteral("Report|Same"), 1},
                                           {QStringLiteral("Export|Same"), 2},
                                           {QStringLiteral("Export|Plug"), 3},
                                           {QStringLiteral("Report|Label"), 1}};
        // Sorts by name, then by name again, which reverses the order, then by type. Every click
        // must really change the order, or the check of the rows after it would prove nothing new.
        for (int section : {1, 1, 0}) {
            const QStringList before = shownRows(dialog);
            QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(pHeader->sectionViewportPosition(section) + pHeader->sectionSize(section) / 2,
                                     pHeader->height() / 2));
            QVERIFY(shownRows(dialog) != before);
            for (const QString &sRow : shownRows(dialog)) {
                // The row text is split at the first bar: "Export|Plug" gives type "Export" and
                // name "Plug".
                clickRowOf(dialog, sRow.section(QLatin1Char('|'), 0, 0), sRow.section(QLatin1Char('|'), 1));
                QCOMPARE(dialog.formatName(), sRow.section(QLatin1Char('|'), 1));
                QCOMPARE(dialog.formatType(), types.value(sRow));
            }
        }
    }

    void emptyTableGivesNoName_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << QStringLiteral("btn_Ok") << int(QDialog::Accepted);
        QTest::newRow("cancel") << QStringLiteral("btn_Cancel") << int(QDialog::Rejected);
    }
    // Ok is allowed with no row to choose, so a caller can get Accepted together with an empty
    // name and has to expect both.
    void emptyTableGivesNoName()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QVERIFY(store(QString()));
        ZlcExpSelDlg dialog(nullptr);
        QCOMPARE(table(dialog)->rowCount(), 0);
        // exec() blocks until the dialog closes, so the click is queued beforehand and runs inside
        // the dialog's own event loop. Without it the test would hang.
        QTimer::singleShot(0, &dialog, [&dialog, button]() { dialog.findChild<QPushButton *>(button)->click(); });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(dialog.formatName(), QString());
    }
};

QTEST_MAIN(tst_ZlcExpSelDlg)
#include "tst_zlcexpseldlg.moc"
