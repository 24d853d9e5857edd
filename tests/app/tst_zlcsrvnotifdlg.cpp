// The server notification dialog on its own: which notifications become
// blocks, in which order they show, and how it closes.

#include "app/zlcsrvnotifdlg.h"
#include "bounded/servertext.h"

#include "support/linktesthelpers.h"
#include "net/hostilestreams.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>


class tst_ZlcSrvNotifDlg : public QObject
{
    Q_OBJECT
private slots:
    // Entries are written as title/message, the same form in which shownNotifications returns the
    // blocks, so both lists compare directly. The shown list runs from top to bottom.
    void blocks_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("newest on top") << QStringList{"A/X", "B/Y", "C/Z"} << QStringList{"C/Z", "B/Y", "A/X"};
        QTest::newRow("same title and message once") << QStringList{"A/X", "A/X"} << QStringList{"A/X"};
        QTest::newRow("same title, other message") << QStringList{"A/X", "A/Y"} << QStringList{"A/Y", "A/X"};
        // Title and message count as a pair: A/Y is new although both A and Y are already on
        // display.
        QTest::newRow("title of one, message of another")
            << QStringList{"A/X", "B/Y", "A/Y"} << QStringList{"A/Y", "B/Y", "A/X"};
        // A repeat is dropped and does not move the existing block up, so A/X stays below B/Y.
        QTest::newRow("a repeat further down") << QStringList{"A/X", "B/Y", "A/X"} << QStringList{"B/Y", "A/X"};
    }

    void blocks()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, shown);
        ZlcSrvNotifDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Only the first slash separates the two parts; any later one would belong to the message.
        for (const QString &entry : qAsConst(added))
            dialog.OnAddNotification(entry.section(QLatin1Char('/'), 0, 0), entry.section(QLatin1Char('/'), 1));
        QTest::qWait(50);
        QCOMPARE(LinkTestHelpers::shownNotifications(&dialog), shown);
    }

    // A title and a message of 15 MiB each, twice: one block, its title cut
    // to a status line and its message to a notice's box, within two seconds.
    void longTextsAreCut()
    {
        ZlcSrvNotifDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // That is 15,728,640 characters, and at two bytes each in a QString every text takes 30
        // MiB of memory.
        const QString title(15 * 1024 * 1024, QLatin1Char('T'));
        const QString message(15 * 1024 * 1024, QLatin1Char('M'));
        // Processor time of this thread is measured, so the wait below and other load on the
        // machine hardly count.
        const qint64 startMs = HostileStreams::threadCpuMs();
        dialog.OnAddNotification(title, message);
        // The repeat arrives at full length and must still be recognised, although the block on
        // display holds only the cut text.
        dialog.OnAddNotification(title, message);
        QTest::qWait(50);
        const QStringList shown = LinkTestHelpers::shownNotifications(&dialog);
        const qint64 ms = HostileStreams::threadCpuMs() - startMs;
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
        QCOMPARE(shown.size(), 1);
        const QString shownTitle = shown.first().section(QLatin1Char('/'), 0, 0);
        const QString shownMessage = shown.first().section(QLatin1Char('/'), 1);
        // The limits come from the same constants the application uses, so a changed bound needs
        // no change here.
        QCOMPARE(shownTitle.size(), ServerTextBound::kStatusLine);
        QCOMPARE(shownMessage.size(), ServerTextBound::kNotice);
        QVERIFY(shownTitle.startsWith(QLatin1String("TTTT")));
        QVERIFY(shownMessage.startsWith(QLatin1String("MMMM")));
    }

    // QDialog by default rejects on Escape, so staying visible depends on the dialog handling that
    // key itself.
    void escapeKeepsItOpenCloseAccepts()
    {
        ZlcSrvNotifDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Server notifications"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btn_Close")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Counted after both the key and the button, so the total of one also shows that Escape
        // did not accept.
        QCOMPARE(accepted.size(), 1);
    }
};

QTEST_MAIN(tst_ZlcSrvNotifDlg)
#include "tst_zlcsrvnotifdlg.moc"
