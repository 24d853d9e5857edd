// The "Sorvel" tab on an agent log in this binary's own database: counting
// new errors while the tab is hidden, what showing and leaving it change,
// the model's colours and fonts, the grid's set-up and the poll period.

#include "server/zlcmonitoringview.h"

#include "core/zlcglobal.h"
#include "server/zlcmonitoringmodel.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

#include "support/testdb.h"
#include "widgets/resetmenu.h"
#include "platform/zlcsettings.h"

#include <QBrush>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

const char kViewedKey[] = "UVKMonitoring/LastErrorViewed";
// The mark from which most tests start. An error at exactly this time has been seen; one at
// 10:01:00 is new.
const char kViewed[] = "2026-01-10 10:00:00";

// The text must match the pattern exactly, otherwise the result is an invalid QDateTime.
QDateTime at(const char *pText)
{
    return QDateTime::fromString(QLatin1String(pText), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

// The tests write rows through the connection named by the global, and the views are built without
// arguments. Table and viewed mark are shared by all tests, so init resets both and a test adds
// its rows before it builds a view.
class tst_ZlcMonitoringView : public QObject
{
    Q_OBJECT
private:
    // Owned by the test object through its parent.
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;

    bool sql(const QString &sText) { return TestDb::exec(sText, m_pGlobal->connectionName()); }

    // Adds one log row of which only time, status and message vary. The values are pasted between
    // quotes, so the database still interprets backslash sequences in them; modelRoles makes use
    // of that.
    bool addRow(const char *pTime, const QString &sStatus, const QString &sMessage = QStringLiteral("Message"))
    {
        // The three values go into one arg call, which replaces in a single pass, so a percent
        // sign with a digit inside a message stays as it is.
        return sql(QStringLiteral("INSERT INTO Cust_UVKLog (Time, Status, ErrorCode, ErrorMessage, UnitID, LotID, "
                                  "LotNumber, ProductType, Manufacturer, Model, SerialNumber, User) VALUES "
                                  "('%1', '%2', 7, '%3', 100001, 1000, 'L-1', 'LAPTOP', 'ACME', 'X1', 'SN1', 'tech')")
                       .arg(QLatin1String(pTime), sStatus, sMessage));
    }

private slots:
    void initTestCase()
    {
        // Created before the checks below, any of which can end this function early, because
        // cleanupTestCase still asks the global for its connection name.
        m_pGlobal = new ZlcGlobal(this);
        TESTDB_REQUIRE();
        m_sDatabase = TestDb::createDatabase({QStringLiteral("db/agentlog.sql")});
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen());
    }

    void init()
    {
        // Qt Test calls init before each data row too, so modelRoles finds exactly the one row it
        // adds.
        QVERIFY(sql(QStringLiteral("DELETE FROM Cust_UVKLog")));
        ZlcSettings::setValue(QLatin1String(kViewedKey), at(kViewed));
    }

    void cleanupTestCase() { TestDb::close(m_pGlobal->connectionName()); }

    void countsWhileHidden()
    {
        TESTDB_REQUIRE();
        // Of these four rows one counts: 09:00 is older than the mark, 10:00 equals it and 10:02
        // is no error, which leaves the lower-case one at 10:01.
        QVERIFY(addRow("2026-01-10 09:00:00", QStringLiteral("ERROR")));
        QVERIFY(addRow("2026-01-10 10:00:00", QStringLiteral("ERROR")));
        QVERIFY(addRow("2026-01-10 10:01:00", QStringLiteral("error")));
        QVERIFY(addRow("2026-01-10 10:02:00", QStringLiteral("INFO")));
        ZlcMonitoringView view;
        // The spies can be connected only once the view exists, so the first title change has to
        // be signalled after the constructor has returned.
        QSignalSpy titles(&view, &ZlcMonitoringView::OnChangeTabTitle);
        QSignalSpy shown(&view, &ZlcMonitoringView::OnShowAlert);
        QSignalSpy hidden(&view, &ZlcMonitoringView::OnHideAlert);
        QCOMPARE(view.windowTitle(), QStringLiteral("Sorvel"));
        // "error" counts as the database compares: its collation ignores case.
        QTRY_COMPARE(titles.count(), 1);
        // The signal carries the old title and then the new one, so a receiver can find the tab by
        // its former text.
        QCOMPARE(titles.last(), QVariantList({"Sorvel", "Sorvel (1)"}));

        for (const char *pTime : {"2026-01-10 10:05:00", "2026-01-10 10:06:00"})
            QVERIFY(addRow(pTime, QStringLiteral("ERROR")));
        // Loads at once instead of waiting for the poll timer.
        view.OnLoadData();
        // The count runs from the stored mark, not from the last load: the row at 10:01 plus the
        // two new ones make 3.
        QTRY_COMPARE(view.windowTitle(), QStringLiteral("Sorvel (3)"));
        QCOMPARE(titles.last(), QVariantList({"Sorvel (1)", "Sorvel (3)"}));
        // One alert for the first count and one for the raised count.
        QTRY_COMPARE(shown.count(), 2);
        QCOMPARE(shown.last().first().toString(), QStringLiteral("3 new errors in Sorvel"));

        // Rows going away never lower the count while the tab stays hidden.
        QVERIFY(sql(QStringLiteral("DELETE FROM Cust_UVKLog WHERE Time >= '2026-01-10 10:05:00'")));
        // One matching row is left now, yet the view keeps its 3.
        view.OnLoadData();
        QCOMPARE(view.newErrorCount(), 3);
        QCOMPARE(view.windowTitle(), QStringLiteral("Sorvel (3)"));

        view.show();
        // The checks below wait for the window to be on screen, as being shown is what resets
        // title, alert and count.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.windowTitle(), QStringLiteral("Sorvel"));
        QCOMPARE(titles.last(), QVariantList({"Sorvel (3)", "Sorvel"}));
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(view.newErrorCount(), 0);
        // On screen nothing is counted.
        QVERIFY(addRow("2026-01-10 10:30:00", QStringLiteral("ERROR")));
        view.OnLoadData();
        QCOMPARE(view.newErrorCount(), 0);

        view.hide();
        // Hiding stores the time of the newest row, here the error that arrived while the tab was
        // on screen. The setting and the model's own mark must agree, otherwise the bold rows and
        // the count would follow different marks.
        QCOMPARE(ZlcSettings::value(QLatin1String(kViewedKey)).toDateTime(), at("2026-01-10 10:30:00"));
        QCOMPARE(view.model()->lastErrorViewed(), at("2026-01-10 10:30:00"));
        // Showing with nothing new changes neither title nor alert.
        const int titleCount = titles.count();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Comparing the number of signals, not the title, also catches a signal that repeats the
        // same title.
        QCOMPARE(titles.count(), titleCount);
        QCOMPARE(hidden.count(), 1);
    }

    void leavingAnEmptyTable()
    {
        TESTDB_REQUIRE();
        ZlcMonitoringView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.hide();
        // With no newest row to take a time from, the mark falls back to 1 January 1900. It
        // replaces the value that init stored.
        QCOMPARE(ZlcSettings::value(QLatin1String(kViewedKey)).toDateTime(),
                 QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        // Every later error then counts as new.
        QVERIFY(addRow("2000-05-05 05:05:05", QStringLiteral("ERROR")));
        // The view is hidden again, so this load counts, and 2000 lies after 1900.
        view.OnLoadData();
        QTRY_COMPARE(view.windowTitle(), QStringLiteral("Sorvel (1)"));
    }

    void newInstallCountsEveryError()
    {
        TESTDB_REQUIRE();
        // Removes what init has just stored, so the view starts without a mark.
        ZlcSettings::remove(QLatin1String(kViewedKey));
        // The row from 1990 shows that no recent date stands in for the absent mark. Two of the
        // three rows count, as WARN is no error.
        QVERIFY(addRow("1990-01-01 00:00:00", QStringLiteral("ERROR")));
        QVERIFY(addRow("2026-01-10 09:00:00", QStringLiteral("ERROR")));
        QVERIFY(addRow("2026-01-10 09:30:00", QStringLiteral("WARN")));
        ZlcMonitoringView view;
        QSignalSpy shown(&view, &ZlcMonitoringView::OnShowAlert);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().toString(), QStringLiteral("2 new errors in Sorvel"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Sorvel (2)"));
    }

    void modelRoles_data()
    {
        // A row is red when its status is exactly ERROR, and bold when it is also newer than the
        // mark of 10:00:00 that init stores.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("bold");
        QTest::newRow("newer ERROR") << "ERROR" << "2026-01-10 10:00:01" << true << true;
        // Equal to the mark means seen already, the same limit that countsWhileHidden checks for
        // the count.
        QTest::newRow("ERROR seen already") << "ERROR" << "2026-01-10 10:00:00" << true << false;
        // The model compares the exact text, so this row is neither red nor bold, although the
        // database counts such a status as an error.
        QTest::newRow("lower-case error") << "error" << "2026-01-10 11:00:00" << false << false;
        QTest::newRow("ERROR with a blank") << "ERROR " << "2026-01-10 11:00:00" << false << false;
        QTest::newRow("information") << "INFO" << "2026-01-10 11:00:00" << false << false;
    }

    void modelRoles()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, status);
        QFETCH(QString, time);
        QFETCH(bool, red);
        QFETCH(bool, bold);
        // The doubled backslashes leave sequences such as \n in the SQL text, and the database
        // turns them into real line breaks and a tab when it reads the literal.
        QVERIFY(addRow(time.toLatin1().constData(), status, QStringLiteral("  Disk failed\\n\\tat  sector 7\\r\\n")));
        ZlcMonitoringView view;
        ZlcMonitoringModel *pModel = view.model();
        QCOMPARE(pModel->rowCount(), 1);
        // Each run of white space becomes one blank and both ends are trimmed: the line break with
        // the tab and the double blank before "sector" shrink to single blanks.
        QCOMPARE(pModel->index(0, 4).data().toString(), QStringLiteral("Disk failed at sector 7"));
        // Red covers the whole row. In the other rows column 2 alone has a colour, green, and the
        // remaining columns must return no colour at all rather than a default one.
        for (int column = 0; column < pModel->columnCount(); ++column) {
            const QModelIndex index = pModel->index(0, column);
            const QVariant foreground = index.data(Qt::ForegroundRole);
            if (red)
                QCOMPARE(foreground.value<QBrush>().color(), QColor(199, 0, 0));
            else if (column == 2)
                QCOMPARE(foreground.value<QBrush>().color(), QColor(76, 153, 0));
            else
                QVERIFY(!foreground.isValid());
            const QVariant font = index.data(Qt::FontRole);
            // 75 is the bold weight in Qt 5. A cell without a font counts as not bold, so the
            // model may leave the role empty.
            QCOMPARE(font.isValid() && font.value<QFont>().weight() == 75, bold);
        }
        // The grid shows what the model says.
        GridTableView *pView = view.grid()->tableView();
        QCOMPARE(pView->modelIndex(0, 4).data().toString(), QStringLiteral("Disk failed at sector 7"));
    }

    void newestFirst()
    {
        TESTDB_REQUIRE();
        // Inserted in an order that is neither the expected one nor its reverse, so an unsorted
        // grid cannot pass by accident.
        QVERIFY(addRow("2026-01-10 08:00:00", QStringLiteral("INFO"), QStringLiteral("old")));
        QVERIFY(addRow("2026-01-10 12:00:00", QStringLiteral("INFO"), QStringLiteral("new")));
        QVERIFY(addRow("2026-01-10 09:00:00", QStringLiteral("INFO"), QStringLiteral("mid")));
        ZlcMonitoringView view;
        GridTableView *pView = view.grid()->tableView();
        QStringList messages;
        // Reads through the grid's own rows, which gives the order on screen and not that of the
        // model.
        for (int row = 0; row < pView->rowCount(); ++row)
            messages << pView->modelIndex(row, 4).data().toString();
        QCOMPARE(messages, QStringList({"new", "mid", "old"}));
    }

    void gridColumnsAndSettings()
    {
        TESTDB_REQUIRE();
        QVERIFY(addRow("2026-01-10 08:00:00", QStringLiteral("INFO")));
        // A layout saved by an earlier run would override the default widths checked below. Zoom
        // and pinning have settings of their own and are set separately.
        ZlxQtitanGridCfg::removeLayout(QStringLiteral("monitoring_tbl_logs"));
        // Both values are stored before the view is built, which has to pick them up while it sets
        // up its grid.
        ZlcSettings::setValue(QStringLiteral("monitoring_tbl_logs_zoomf"), 1.5);
        ZlcSettings::setValue(QStringLiteral("monitoring_tbl_logs_pin"), true);
        auto view = std::make_unique<ZlcMonitoringView>();
        view->resize(1400, 500);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        GridTableView *pView = view->grid()->tableView();
        QCOMPARE(pView->zoomFactor(), 1.5);
        QVERIFY(ZlxQtitanGridCfg::isPinned(pView));
        QVERIFY(pView->isColumnPinningEnabled(GridPinSide::Left));
        QVERIFY(pView->isColumnPinningEnabled(GridPinSide::Right));
        // The order counts as well: the loop below compares caption and width position by
        // position.
        const QList<QPair<QString, int>> shown = {
            {"Time", 120},        {"Status", 100},       {"Error message", 350}, {"Unit ID", 110},
            {"Lot ID", 110},      {"Lot number", 100},   {"Product type", 150},  {"Manufacturer", 120},
            {"Model", 120},       {"Serial number", 100}, {"User", 100}};
        // The widths are minimums: a column is wider only where its first
        // values need it, as the time does on this platform's fonts.
        QList<QPair<QString, int>> visible;
        for (GridTableColumn *pColumn : pView->columns())
            if (pColumn->isVisible())
                visible << qMakePair(pColumn->caption(), pColumn->width());
        // Compared before the loop, so that the index cannot run past the end of the shorter list.
        QCOMPARE(visible.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(visible.at(i).first, shown.at(i).first);
            if (shown.at(i).first == QLatin1String("Time"))
                QVERIFY2(visible.at(i).second >= shown.at(i).second, qPrintable(QString::number(visible.at(i).second)));
            else
                QCOMPARE(visible.at(i).second, shown.at(i).second);
        }
        // Columns are looked up by field name, which can differ from the caption, as "ErrorCode"
        // and "Error code" do. Hidden columns stay reachable this way.
        QVERIFY(!pView->columnByName(QStringLiteral("ID"))->isVisible());
        QVERIFY(!pView->columnByName(QStringLiteral("ErrorCode"))->isVisible());
        QCOMPARE(pView->columnByName(QStringLiteral("ErrorCode"))->caption(), QStringLiteral("Error code"));
        QCOMPARE(pView->columnByName(QStringLiteral("Time"))->editorKind(), GridEditorKind::DateTime);
        QCOMPARE(pView->columnByName(QStringLiteral("User"))->editorKind(), GridEditorKind::Text);

        // What the user changes is saved, and a new tab brings it back.
        pView->columnByName(QStringLiteral("Model"))->setWidth(222);
        auto *pReset = view->grid()->findChild<ZlxGridResetBtn *>();
        QVERIFY(pReset);
        // Pinning was on from the stored setting, so the toggle turns it off. Saving afterwards
        // must write false for the pin and leave the zoom at 1.5.
        QVERIFY(ResetMenu::choose(pReset, QStringLiteral("Toggle pinning")));
        QVERIFY(ResetMenu::choose(pReset, QStringLiteral("Save my settings")));
        QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("monitoring_tbl_logs")));
        QCOMPARE(ZlcSettings::value(QStringLiteral("monitoring_tbl_logs_pin")).toBool(), false);
        QCOMPARE(ZlcSettings::value(QStringLiteral("monitoring_tbl_logs_zoomf")).toDouble(), 1.5);
        // The new view is built before the assignment destroys the old one. After this line pView
        // and pReset still point into the old view, so both are fetched again before they are
        // used.
        view = std::make_unique<ZlcMonitoringView>();
        pView = view->grid()->tableView();
        QCOMPARE(pView->columnByName(QStringLiteral("Model"))->width(), 222);
        QCOMPARE(pView->zoomFactor(), 1.5);
        QVERIFY(!ZlxQtitanGridCfg::isPinned(pView));

        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        pReset = view->grid()->findChild<ZlxGridResetBtn *>();
        // Turns pinning on once more, so that restoring the defaults has something to switch off.
        QVERIFY(ResetMenu::choose(pReset, QStringLiteral("Toggle pinning")));
        QVERIFY(ResetMenu::choose(pReset, QStringLiteral("Restore defaults")));
        QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("monitoring_tbl_logs")));
        QCOMPARE(ZlcSettings::value(QStringLiteral("monitoring_tbl_logs_zoomf")).toDouble(), 1.0);
        QCOMPARE(ZlcSettings::value(QStringLiteral("monitoring_tbl_logs_pin")).toBool(), false);
        QCOMPARE(pView->zoomFactor(), 1.0);
        QVERIFY(!ZlxQtitanGridCfg::isPinned(pView));
        // Back from the saved 222 to the default width in the list above.
        QCOMPARE(pView->columnByName(QStringLiteral("Model"))->width(), 120);
        QCOMPARE(pView->rowCount(), 1);
    }

    void interval_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<int>("periodMs");
        QTest::newRow("15 seconds") << "15" << "15" << 15000;
        QTest::newRow("an hour") << "3600" << "3600" << 3600000;
        // The period is an int in milliseconds: 2147483 seconds make 2147483000, just below the
        // limit of 2147483647, while one second more would overflow.
        QTest::newRow("the largest") << "2147483" << "2147483" << 2147483000;
        // The keys arrive one by one. The first six digits are accepted and the seventh would pass
        // the limit, so 214748 stays in the field.
        QTest::newRow("one past the largest") << "2147484" << "214748" << 214748000;
        // The zero is refused as it is typed, which leaves the field empty, and saving an empty
        // field keeps the 30 seconds.
        QTest::newRow("zero") << "0" << "" << 30000;
        QTest::newRow("leading zero") << "015" << "15" << 15000;
        QTest::newRow("letters") << "1a2" << "12" << 12000;
        QTest::newRow("empty keeps the period") << "" << "" << 30000;
    }

    void interval()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        QFETCH(int, periodMs);
        // Stored in seconds, while the timer runs in milliseconds: 30 becomes 30000.
        ZlcSettings::setValue(QStringLiteral("UVKMonitoring/RefreshInterval"), 30);
        ZlcMonitoringView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.pollTimer()->interval(), 30000);
        auto *pEdit = view.findChild<QLineEdit *>(QStringLiteral("lne_Interval"));
        QCOMPARE(pEdit->text(), QStringLiteral("30"));
        pEdit->clear();
        // Typed as key presses because setText would bypass the field's validator.
        QTest::keyClicks(pEdit, typed);
        QCOMPARE(pEdit->text(), accepted);
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
        QCOMPARE(view.pollTimer()->interval(), periodMs);
        // Saving must leave the timer running, also when the field was empty and the period stays
        // the same.
        QVERIFY(view.pollTimer()->isActive());
        // An empty field must not overwrite the setting either: 30000 / 1000 is the 30 stored at
        // the start.
        QCOMPARE(ZlcSettings::value(QStringLiteral("UVKMonitoring/RefreshInterval")).toInt(), periodMs / 1000);
    }
};

QTEST_MAIN(tst_ZlcMonitoringView)
#include "tst_zlcmonitoringview.moc"
