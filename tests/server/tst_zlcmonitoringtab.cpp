// The "Sorvel" tab inside the main window: opened in the background at
// login, its new-error count in the tab's text and the blinking alert of the
// status strip, both gone once the user looks at the tab; opened from the
// menu entry "Sorvel monitoring".

#include "support/mainwindowfixture.h"

#include "server/zlcmonitoringview.h"
#include "platform/zlcsettings.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

// Both tests log in as the same user on one database and each builds its own offline window. The
// log table and the stored UVKMonitoring settings outlive a window, so each test sets up the ones
// it depends on before its login.
class tst_ZlcMonitoringTab : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;

    QString alertText(ZlcMainWindow &window) const
    {
        // The label is found by its object name and used at once, so renaming lbl_UVKAlert in the
        // window breaks this lookup.
        return window.findChild<QLabel *>(QStringLiteral("lbl_UVKAlert"))->text();
    }

    int tabIndex(ZlcMainWindow &window, const QString &sText) const
    {
        // Compares whole tab texts and gives -1 if none is equal: asking for "Sorvel" does not
        // find a tab reading "Sorvel (3)".
        return tabTexts(window).indexOf(sText);
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase({QStringLiteral("db/agentlog.sql")});
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0"), true));
    }

    void cleanup() { TestDb::close(TestDb::sharedConnection()); }

    void countsInTheBackground()
    {
        // Three of the five rows count: 'old' lies before the mark of 1 February 12:00 set below
        // and 'b' has the status OK, which leaves a, c and d.
        QVERIFY(exec(m_sDatabase,
                     QStringLiteral("DELETE FROM Cust_UVKLog; INSERT INTO Cust_UVKLog (Time, Status, ErrorMessage) "
                                    "VALUES ('2026-02-01 08:00:00', 'ERROR', 'old'), "
                                    "('2026-02-02 08:00:00', 'ERROR', 'a'), ('2026-02-02 09:00:00', 'OK', 'b'), "
                                    "('2026-02-02 10:00:00', 'ERROR', 'c'), ('2026-02-02 11:00:00', 'ERROR', 'd')")));
        // Both settings are stored before the login, because the login is what opens the tab in
        // the background.
        ZlcSettings::setValue(QStringLiteral("UVKMonitoring/LastErrorViewed"),
                                   QDateTime(QDate(2026, 2, 1), QTime(12, 0)));
        ZlcSettings::setValue(QStringLiteral("UVKMonitoring/AutoOpenTab"), true);
        // Declared before the window so that it is destroyed after it, as the window was given a
        // pointer to it.
        QMenuBar menuBar;
        std::unique_ptr<ZlcMainWindow> window(openOfflineWindow(&menuBar));
        QVERIFY(login(*window, m_sDatabase, QStringLiteral("boss")));

        // In the background the lots tab stays current.
        QTRY_VERIFY(tabIndex(*window, QStringLiteral("Sorvel (3)")) >= 0);
        // The doubled ampersand is how Qt writes a literal & in a tab's text.
        QCOMPARE(currentTitle(*window), QStringLiteral("Lots && Units"));
        QTRY_COMPARE(alertText(*window), QStringLiteral("3 new errors in Sorvel"));

        // Looking at the tab clears both.
        tabBar(*window)->setCurrentIndex(tabIndex(*window, QStringLiteral("Sorvel (3)")));
        QTRY_COMPARE(currentTitle(*window), QStringLiteral("Sorvel"));
        QVERIFY(tabIndex(*window, QStringLiteral("Sorvel")) >= 0);
        QCOMPARE(alertText(*window), QString());

        // Leaving it remembers the newest entry.
        tabBar(*window)->setCurrentIndex(tabIndex(*window, QStringLiteral("Lots && Units")));
        // The new mark is the time of row 'd', the newest in the log.
        QTRY_COMPARE(ZlcSettings::value(QStringLiteral("UVKMonitoring/LastErrorViewed")).toDateTime(),
                     QDateTime(QDate(2026, 2, 2), QTime(11, 0)));
        // Switched off again because the setting outlives this window, and the next test expects
        // the tab to come from the menu entry.
        ZlcSettings::setValue(QStringLiteral("UVKMonitoring/AutoOpenTab"), false);
    }

    void menuEntryOpensTheTab()
    {
        // With an empty log the title carries no count, so the exact comparisons with "Sorvel"
        // below hold.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Cust_UVKLog")));
        QMenuBar menuBar;
        std::unique_ptr<ZlcMainWindow> window(openOfflineWindow(&menuBar));
        QVERIFY(login(*window, m_sDatabase, QStringLiteral("boss")));
        QTRY_COMPARE(currentTitle(*window), QStringLiteral("Lots && Units"));
        QAction *pEntry = action(menuBar, "act_Monitoring");
        QVERIFY(pEntry->isEnabled());
        pEntry->trigger();
        QCOMPARE(currentTitle(*window), QStringLiteral("Sorvel"));
        QCOMPARE(tabTexts(*window).count(QStringLiteral("Sorvel")), 1);
        // At most one tab.
        tabBar(*window)->setCurrentIndex(tabIndex(*window, QStringLiteral("Lots && Units")));
        pEntry->trigger();
        QCOMPARE(tabTexts(*window).count(QStringLiteral("Sorvel")), 1);
        // Also catches a second view that exists without a tab of its own.
        QCOMPARE(window->findChildren<ZlcMonitoringView *>().size(), 1);
    }
};

QTEST_MAIN(tst_ZlcMonitoringTab)
#include "tst_zlcmonitoringtab.moc"
