// The erasure column picker: what it offers, the order of what it reports
// and the disk count's floor.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "export/zlcexpersseldlg.h"

using Field = ZlcExpErsSelDlg::Field;
// Lets a list of fields be stored as a test data column, which addColumn and QFETCH handle through
// the metatype system.
Q_DECLARE_METATYPE(QList<Field>)

class tst_ZlcExpErsSelDlg : public QObject
{
    Q_OBJECT
private slots:
    // The dialog is never shown here, so these checks cover the state its constructor leaves
    // behind.
    void form()
    {
        ZlcExpErsSelDlg dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select disk erasure fields to add to the export format"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.minimumWidth() >= 436 && dialog.minimumHeight() >= 434);
        const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
        // The count comes first because the loop below would also pass on an empty list. A box
        // added to the dialog must be counted here.
        QCOMPARE(boxes.size(), 9);
        for (const QCheckBox *pBox : boxes)
            QVERIFY2(!pBox->isChecked(), qPrintable(pBox->objectName()));
        for (const char *pLabel : {"lbl_Computers", "lbl_Computers_2"})
            QCOMPARE(dialog.findChild<QLabel *>(QLatin1String(pLabel))->styleSheet(), QStringLiteral("color:#298FCC;"));
        // Qt turns autoDefault on for push buttons inside a dialog, so this holds only if the
        // dialog switches it off. Otherwise Enter could press one of them.
        for (const char *pButton : {"btn_Ok", "btn_Cancel"})
            QVERIFY(!dialog.findChild<QPushButton *>(QLatin1String(pButton))->autoDefault());
        QCOMPARE(dialog.selectedFields(), QList<Field>());
        QCOMPARE(dialog.numDisks(), 1);
    }

    // Each row pairs the boxes to tick, in clicking order, with the fields expected back. The
    // orders differ on purpose: the first row ticks the erasure ID before the storage type, yet
    // expects the type first.
    void reportsInTableOrder_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QList<Field>>("fields");
        QTest::newRow("erasure ID, then storage type")
            << QStringList{"chk_ErsID", "chk_StorageType"}
            << QList<Field>{{"ErsStorageType", "Storage type"}, {"ErsEID", "Erasure ID"}};
        QTest::newRow("serial and method")
            << QStringList{"chk_ErsMethod", "chk_StorageSerial"}
            << QList<Field>{{"ErsStorageSerial", "Storage serial"}, {"ErsEMethod", "Erasure method"}};
        // Ticks all nine boxes out of order, which pins the complete reporting order. A new field
        // needs its place in this list too.
        QTest::newRow("every box")
            << QStringList{"chk_ErsUser", "chk_ErsTime", "chk_ErsResult", "chk_StorageModel", "chk_StorageSize",
                           "chk_ErsID", "chk_StorageType", "chk_ErsMethod", "chk_StorageSerial"}
            << QList<Field>{{"ErsStorageType", "Storage type"},   {"ErsStorageSize", "Storage size"},
                            {"ErsStorageModel", "Storage model"}, {"ErsStorageSerial", "Storage serial"},
                            {"ErsEMethod", "Erasure method"},     {"ErsEResult", "Erasure result"},
                            {"ErsETime", "Erasure timestamp"},    {"ErsEUser", "Erasure user"},
                            {"ErsEID", "Erasure ID"}};
    }
    // Runs once per data row with a fresh dialog, so no ticks carry over from the row before.
    void reportsInTableOrder()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QList<Field>, fields);
        ZlcExpErsSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const QString &sBox : ticked) {
            QCheckBox *pBox = dialog.findChild<QCheckBox *>(sBox);
            QVERIFY2(pBox, qPrintable(sBox));
            // Clicks near the left edge at half height, where the indicator sits. A checkbox
            // reacts only on its indicator and label, so the centre of a stretched box could miss
            // both.
            QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(6, pBox->height() / 2));
        }
        // The spy must exist before the click, or the signal would go unrecorded.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        // The fields are read after the dialog was accepted, so the selection has to outlive its
        // closing.
        QCOMPARE(dialog.selectedFields(), fields);
    }

    void diskCountStaysAboveZero()
    {
        ZlcExpErsSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *pSpin = dialog.findChild<QSpinBox *>(QStringLiteral("spn_NumDisks"));
        QCOMPARE(pSpin->minimum(), 1);
        QCOMPARE(pSpin->maximum(), 99);
        pSpin->setFocus();
        // Steps down from the starting value of 1, which is already the minimum, so the count
        // stays at 1.
        QTest::keyClick(pSpin, Qt::Key_Down);
        QCOMPARE(dialog.numDisks(), 1);
        // QSpinBox clamps values set from code to its range, so 0 becomes 1.
        pSpin->setValue(0);
        QCOMPARE(dialog.numDisks(), 1);
        // 4 lies within 1 to 99 and comes back unchanged, which shows that numDisks follows the
        // spin box and is not simply fixed at 1.
        pSpin->setValue(4);
        QCOMPARE(dialog.numDisks(), 4);
        QVERIFY(!pSpin->toolTip().isEmpty());
    }

    // Cancel must close the dialog through rejected, exactly once, so a caller can tell it from
    // Ok.
    void cancelRejects()
    {
        ZlcExpErsSelDlg dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btn_Cancel")), Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
    }
};

QTEST_MAIN(tst_ZlcExpErsSelDlg)
#include "tst_zlcexpersseldlg.moc"
