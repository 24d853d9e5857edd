// The choice of test-result columns: every box with its caption, key and
// column caption, the order of the result, and the window itself.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "export/zlcexptestseldlg.h"

using Test = ZlcExpTestSelDlg::Test;

// Each test opens its own dialog, so every box starts unticked. Boxes, labels and buttons are
// found by object name, which makes those names part of what the dialog must keep.
class tst_ZlcExpTestSelDlg : public QObject
{
    Q_OBJECT
private:
    // Returns null for an unknown name; callers check the pointer before using it.
    static QCheckBox *box(ZlcExpTestSelDlg &dialog, const QString &sName)
    {
        return dialog.findChild<QCheckBox *>(sName);
    }
    // Ticks a box as a user would, with a real mouse click, so the dialog must be shown first. The
    // click lands 8 pixels from the left edge, over the indicator, because the middle of a wide
    // box may lie beyond its caption. A click toggles, so calling this twice for one box would
    // untick it and fail the last check.
    static void tick(ZlcExpTestSelDlg &dialog, const QString &sName)
    {
        QCheckBox *pBox = box(dialog, sName);
        QVERIFY(pBox);
        QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, pBox->height() / 2));
        QVERIFY(pBox->isChecked());
    }

private slots:
    // One row per box. The order column is the index at which the box must appear when everything
    // is ticked, so a box inserted in the middle shifts the numbers of all rows after it. The key
    // is the object name without "chk_".
    void everyBox_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("group");
        QTest::newRow("chk_TCmos") << 0 << "chk_TCmos" << "CMOS" << "TCmos" << "CMOS test result" << "Computers";
        // The column caption cannot be derived from the box caption: "Speakers" becomes "Speaker
        // test result", "WIFI" becomes "WiFi test result" and Storage ends in "result(s)". That is
        // why both are spelled out in each row.
        QTest::newRow("chk_TSpeakers") << 1 << "chk_TSpeakers" << "Speakers" << "TSpeakers" << "Speaker test result" << "Computers";
        QTest::newRow("chk_TUsbports") << 2 << "chk_TUsbports" << "USB Ports" << "TUsbports" << "USB Ports test result" << "Computers";
        QTest::newRow("chk_TLanport") << 3 << "chk_TLanport" << "LAN Port" << "TLanport" << "LAN Port test result" << "Computers";
        QTest::newRow("chk_TOptical") << 4 << "chk_TOptical" << "Optical" << "TOptical" << "Optical test result" << "Computers";
        QTest::newRow("chk_TLcd") << 5 << "chk_TLcd" << "LCD" << "TLcd" << "LCD test result" << "Computers";
        QTest::newRow("chk_TKeyb") << 6 << "chk_TKeyb" << "Keyboard" << "TKeyb" << "Keyboard test result" << "Computers";
        QTest::newRow("chk_TTouchpad") << 7 << "chk_TTouchpad" << "Touchpad" << "TTouchpad" << "Touchpad test result" << "Computers";
        QTest::newRow("chk_TWifi") << 8 << "chk_TWifi" << "WIFI" << "TWifi" << "WiFi test result" << "Computers";
        QTest::newRow("chk_TBattery") << 9 << "chk_TBattery" << "Battery" << "TBattery" << "Battery test result" << "Computers";
        QTest::newRow("chk_TBattery2") << 10 << "chk_TBattery2" << "2nd Battery" << "TBattery2" << "2nd Battery test result" << "Computers";
        QTest::newRow("chk_TWebcam") << 11 << "chk_TWebcam" << "Webcam" << "TWebcam" << "Webcam test result" << "Computers";
        QTest::newRow("chk_TWebcam2") << 12 << "chk_TWebcam2" << "2nd Webcam" << "TWebcam2" << "2nd Webcam test result" << "Computers";
        QTest::newRow("chk_TTouchscrs") << 13 << "chk_TTouchscrs" << "Touchscreen" << "TTouchscrs" << "Touchscreen test result" << "Computers";
        QTest::newRow("chk_TMicrophone") << 14 << "chk_TMicrophone" << "Microphone" << "TMicrophone" << "Microphone test result" << "Computers";
        QTest::newRow("chk_TStorage") << 15 << "chk_TStorage" << "Storage" << "TStorage" << "Storage test result(s)" << "Computers";
        // The Mobile group starts at 16, directly after the 16 Computers boxes numbered 0 to 15.
        // Some captions occur in both groups, such as "Battery" at 9 and 16 and "Microphone" at 14
        // and 20, so only the key and the column caption tell them apart.
        QTest::newRow("chk_MTBattery") << 16 << "chk_MTBattery" << "Battery" << "MTBattery" << "Mobile battery test result" << "Mobile";
        QTest::newRow("chk_MTTouchScreen") << 17 << "chk_MTTouchScreen" << "Touch screen" << "MTTouchScreen" << "Mobile touchscreen test result" << "Mobile";
        QTest::newRow("chk_MTScreenColors") << 18 << "chk_MTScreenColors" << "Screen colors" << "MTScreenColors" << "Mobile screen-color test result" << "Mobile";
        QTest::newRow("chk_MTTelephony") << 19 << "chk_MTTelephony" << "Telephony" << "MTTelephony" << "Mobile telephony test result" << "Mobile";
        QTest::newRow("chk_MTMicrophone") << 20 << "chk_MTMicrophone" << "Microphone" << "MTMicrophone" << "Mobile microphone test result" << "Mobile";
        QTest::newRow("chk_MTSpeaker") << 21 << "chk_MTSpeaker" << "Speaker" << "MTSpeaker" << "Mobile speaker test result" << "Mobile";
        QTest::newRow("chk_MTHeadphones") << 22 << "chk_MTHeadphones" << "Headphones" << "MTHeadphones" << "Mobile headphones test result" << "Mobile";
        QTest::newRow("chk_MTButtons") << 23 << "chk_MTButtons" << "Buttons" << "MTButtons" << "Mobile buttons test result" << "Mobile";
        QTest::newRow("chk_MTVibration") << 24 << "chk_MTVibration" << "Vibration" << "MTVibration" << "Mobile vibrations test result" << "Mobile";
        QTest::newRow("chk_MTFrontCamera") << 25 << "chk_MTFrontCamera" << "Front camera" << "MTFrontCamera" << "Mobile front camera test result" << "Mobile";
        QTest::newRow("chk_MTBackCamera") << 26 << "chk_MTBackCamera" << "Back camera" << "MTBackCamera" << "Mobile back camera test result" << "Mobile";
        QTest::newRow("chk_MTFlashlight") << 27 << "chk_MTFlashlight" << "Flash light" << "MTFlashlight" << "Mobile flash light test result" << "Mobile";
        QTest::newRow("chk_MTProximity") << 28 << "chk_MTProximity" << "Proximity" << "MTProximity" << "Mobile proximity test result" << "Mobile";
        QTest::newRow("chk_MTAccelerometer") << 29 << "chk_MTAccelerometer" << "Accelerometer" << "MTAccelerometer" << "Mobile accelerometer test result" << "Mobile";
        QTest::newRow("chk_MTWiFi") << 30 << "chk_MTWiFi" << "Wi-Fi" << "MTWiFi" << "Mobile WiFi test result" << "Mobile";
    }
    // Runs once for each row with a fresh dialog: first the look and place of the box, then its
    // result when ticked alone, then its position among all results.
    void everyBox()
    {
        QFETCH(int, order);
        QFETCH(QString, object);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QString, group);
        ZlcExpTestSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
        // 16 Computers boxes plus 15 Mobile ones. The count makes a box added to the dialog
        // without a row in the table fail here.
        QCOMPARE(boxes.size(), 31);
        QCheckBox *pBox = box(dialog, object);
        QVERIFY(pBox);
        QCOMPARE(pBox->text(), caption);
        QVERIFY(!pBox->isChecked());
        QVERIFY(pBox->width() >= 130);
        QVERIFY(pBox->width() >= pBox->sizeHint().width()); // the caption is not cut
        // The box stands in its group's column, below the group's label.
        auto *pComputers = dialog.findChild<QLabel *>(QStringLiteral("lbl_Computers"));
        auto *pMobile = dialog.findChild<QLabel *>(QStringLiteral("lbl_Mobile"));
        QCOMPARE(pComputers->text(), QStringLiteral("Computers"));
        QCOMPARE(pMobile->text(), QStringLiteral("Mobile"));
        const QLabel *pGroup = group == QLatin1String("Computers") ? pComputers : pMobile;
        // x() and y() are relative to the parent widget, so the comparison relies on labels and
        // boxes having the same parent. An equal left edge ties the box to its group, and a larger
        // y puts it below the label.
        QCOMPARE(pBox->x(), pGroup->x());
        QVERIFY(pBox->y() > pGroup->y());

        tick(dialog, object);
        // With a single box ticked the result must be exactly one pair of key and column caption,
        // which also shows that no other box is reported.
        QCOMPARE(dialog.selectedTests(), QList<Test>{Test(key, column)});
        // Its place in the order: after every box above it in the table.
        for (QCheckBox *pOther : boxes) {
            // The other boxes are set directly, as only their state matters now. The box under
            // test was ticked before all of them and must still land at its own index:
            // chk_MTBattery comes first in time but ends up at 16, behind all of the Computers
            // boxes.
            if (pOther != pBox)
                pOther->setChecked(true);
        }
        QCOMPARE(dialog.selectedTests().size(), 31);
        QCOMPARE(dialog.selectedTests().at(order), Test(key, column));
    }

    // Each pair is ticked in the reverse of its expected order, so a result that followed the
    // clicks would fail. "2nd battery, then webcam" ticks index 11 before index 10 and expects
    // TBattery2 first; the other two pairs tick the Mobile box before the Computers box of the
    // same caption.
    void resultFollowsTheTableOrder_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("2nd battery, then webcam") << QStringList{"chk_TWebcam", "chk_TBattery2"}
                                                  << QStringList{"TBattery2", "TWebcam"};
        QTest::newRow("the two batteries") << QStringList{"chk_MTBattery", "chk_TBattery"}
                                           << QStringList{"TBattery", "MTBattery"};
        QTest::newRow("the two microphones") << QStringList{"chk_MTMicrophone", "chk_TMicrophone"}
                                             << QStringList{"TMicrophone", "MTMicrophone"};
        // Nothing ticked is a valid choice: Ok still accepts and the result is an empty list.
        QTest::newRow("nothing") << QStringList() << QStringList();
    }
    void resultFollowsTheTableOrder()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, keys);
        ZlcExpTestSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Ticks in the listed order, which is what makes the reversed pairs meaningful.
        for (const QString &sName : ticked)
            tick(dialog, sName);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
        QCOMPARE(accepted.count(), 1);
        QStringList read;
        // The selection is read after Ok has closed the dialog, as a caller would do, so it must
        // outlive the closing. Only the key, the first half of each pair, is compared here.
        for (const Test &test : dialog.selectedTests())
            read << test.first;
        QCOMPARE(read, keys);
    }

    // Storage, at index 15, is ticked before CMOS, at index 0, and must come out after it. Unlike
    // the test above, this one compares whole pairs, so a key joined to the wrong column caption
    // would show up.
    void storageThenCmosWithCaptions()
    {
        ZlcExpTestSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        tick(dialog, QStringLiteral("chk_TStorage"));
        tick(dialog, QStringLiteral("chk_TCmos"));
        QCOMPARE(dialog.selectedTests(), (QList<Test>{Test(QStringLiteral("TCmos"), QStringLiteral("CMOS test result")),
                                                      Test(QStringLiteral("TStorage"),
                                                           QStringLiteral("Storage test result(s)"))}));
    }

    // Covers the window as a whole: title, smallest size, buttons and what Cancel does.
    void window()
    {
        ZlcExpTestSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select tests to add to the export format"));
        // Lower bounds only, so the layout may grow with larger fonts or another style without
        // failing.
        QVERIFY(dialog.width() >= 469);
        QVERIFY(dialog.height() >= 691);
        // Qt can add the context help button to a dialog by itself, so the dialog has to take the
        // hint away explicitly.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok"))->text(), QStringLiteral("Ok"));
        // Cancel rejects and the ticks are not the caller's business then.
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // A box is ticked first to show that a changed selection does not keep Cancel from
        // rejecting. Only the signal is checked; what selectedTests() returns after a rejection is
        // left open.
        tick(dialog, QStringLiteral("chk_TLcd"));
        dialog.findChild<QPushButton *>(QStringLiteral("btn_Cancel"))->click();
        QCOMPARE(rejected.count(), 1);
    }
};

// Widgets need a full QApplication, which this macro creates when the test is built with Qt
// Widgets. The class is declared in a .cpp file, so the generated .moc has to be included below
// it.
QTEST_MAIN(tst_ZlcExpTestSelDlg)
#include "tst_zlcexptestseldlg.moc"
