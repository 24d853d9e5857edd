/*
 * Checks an error dialog from the outside: the tests build a UNSVClient, drive it through
 * showNetworkError or showServiceError, and read its labels back by object name. The two
 * data-driven tests take their rows from the _data slot of the same name, which Qt Test calls
 * first. The last test runs the dialog modally and closes it with a simulated click. No dialog is
 * shared between tests, so the slots do not depend on each other's order.
 */
#include "app/unsvclient.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_UNSVClient : public QObject
{
    Q_OBJECT
private slots:
    void startsAsServiceError();
    void networkErrors_data();
    void networkErrors();
    void serviceErrors_data();
    void serviceErrors();
    void closeAccepts();

private:
    static QString shown(const UNSVClient &dialog, const char *label);
};

QString tst_UNSVClient::shown(const UNSVClient &dialog, const char *label)
{
    // A missing label comes back as a marker such as "<no lbl_Text>", so the caller's comparison
    // fails and names the label instead of dereferencing null. A label that exists but is empty
    // gives an empty string, which keeps the two cases apart.
    const auto *widget = dialog.findChild<QLabel *>(QLatin1String(label));
    return widget ? widget->text() : QStringLiteral("<no %1>").arg(QLatin1String(label));
}

void tst_UNSVClient::startsAsServiceError()
{
    UNSVClient dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("UNSVClient"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(shown(dialog, "lbl_Title"), QStringLiteral("SERVICE ERROR"));
    QCOMPARE(shown(dialog, "lbl_Text"), QString());
}

void tst_UNSVClient::networkErrors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const QString started = QStringLiteral("Please check if\nservice console is started");
    QTest::newRow("1 refused") << 1 << "The service console\nrefused connection or timed out\n" + started;
    QTest::newRow("2 timeout") << 2 << "Operation timed out\n" + started;
    QTest::newRow("3 network")
        << 3 << QStringLiteral("An error occurred with the network\nPlease check your network cable or wifi connection");
    QTest::newRow("4 closed") << 4 << "The service console closed the connection\n" + started;
    QTest::newRow("5 not found")
        << 5 << QStringLiteral("The service console address was not found\nPlease check your network configuration");
    QTest::newRow("6 other socket error") << 6 << QStringLiteral("An unidentified error occurred\nPlease try again");
    QTest::newRow("7 any other") << 7 << "Unknown error while connecting\n" + started;
    // 0 lies below the specific codes 1 to 6 and 7 above them, and both must reach the same
    // fallback text.
    QTest::newRow("0 any other") << 0 << "Unknown error while connecting\n" + started;
}

void tst_UNSVClient::networkErrors()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    UNSVClient dialog;
    dialog.showNetworkError(code);
    QCOMPARE(shown(dialog, "lbl_Title"), QStringLiteral("SERVICE NETWORK ERROR"));
    QCOMPARE(shown(dialog, "lbl_Text"), text);
}

void tst_UNSVClient::serviceErrors_data()
{
    QTest::addColumn<quint32>("result");
    QTest::addColumn<QString>("serverId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString contact = QStringLiteral("Unknown error\nPlease contact Kelvaro support");
    // A non-empty id is appended to the title as " - MS-7"; without one the title stays bare. The
    // support line depends on the result alone: 5 gets it with or without an id, 3 and 0 do not.
    QTest::newRow("3 with id") << quint32(3) << QStringLiteral("MS-7") << QStringLiteral("SERVICE ERROR - MS-7")
                               << QStringLiteral("Unknown error");
    QTest::newRow("5 without id") << quint32(5) << QString() << QStringLiteral("SERVICE ERROR") << contact;
    QTest::newRow("5 with id") << quint32(5) << QStringLiteral("MS-7") << QStringLiteral("SERVICE ERROR - MS-7")
                               << contact;
    QTest::newRow("0 without id") << quint32(0) << QString() << QStringLiteral("SERVICE ERROR")
                                  << QStringLiteral("Unknown error");
}

void tst_UNSVClient::serviceErrors()
{
    QFETCH(quint32, result);
    QFETCH(QString, serverId);
    QFETCH(QString, title);
    QFETCH(QString, text);
    UNSVClient dialog;
    // The 9 is the same for every row and occurs in no expected string, so a dialog that displayed
    // it would fail here.
    dialog.showServiceError(result, 9, serverId);
    QCOMPARE(shown(dialog, "lbl_Title"), title);
    QCOMPARE(shown(dialog, "lbl_Text"), text);
}

void tst_UNSVClient::closeAccepts()
{
    UNSVClient dialog;
    // Flags and modality are set while the dialog is still hidden, because setWindowFlags() hides
    // a visible widget and a modality change has no effect until the next show.
    dialog.setWindowFlags(dialog.windowFlags() | Qt::FramelessWindowHint);
    dialog.setModal(true);
    dialog.showNetworkError(4);
    auto *close = dialog.findChild<QPushButton *>(QStringLiteral("btn_Close"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    bool clicked = false;
    // exec() blocks, so the click is queued beforehand and runs inside the dialog's own event
    // loop.
    QTimer::singleShot(0, &dialog, [&] {
        QTRY_VERIFY(dialog.isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        clicked = true;
    });
    // Returns only once the click has ended the loop; Accepted shows that the button accepts the
    // dialog, where a reject would return 0.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(clicked);
    QVERIFY(!dialog.isVisible());
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc include supplies the meta-object
// code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(tst_UNSVClient)
#include "tst_unsvclient.moc"
