/*
 * Opens the dialog that asks for a kind of data source, works it through its buttons and checks
 * what it reports back. Each test builds and shows a dialog of its own, finds the buttons by
 * object name and ends with a click on Create or Cancel. The dialog is shown rather than executed,
 * so a click is handled before the next line runs, and result() and selectedType() can be read
 * straight after it.
 */
#include "report/designer/pxddatasourcetypedialog.h"

#include "support/namedchild.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class tst_PxdDataSourceTypeDialog : public QObject
{
    Q_OBJECT

private slots:
    void fixedSizeAndDefault()
    {
        PxdDataSourceTypeDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Datasource type"));
        // Equal minimum and maximum sizes pin the dialog, so the attempt below to grow it by 200
        // pixels each way has to leave the size as it was.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        const QSize before = dialog.size();
        dialog.resize(before + QSize(200, 200));
        QCOMPARE(dialog.size(), before);
        // Every caption fits its button.
        for (QRadioButton *radio : dialog.findChildren<QRadioButton *>())
            QVERIFY2(radio->width() >= radio->sizeHint().width(), qPrintable(radio->text()));
        QVERIFY(namedChild<QRadioButton>(&dialog, "rbSql")->isChecked());
        namedChild<QPushButton>(&dialog, "btnCreate")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedType(), 0);
    }

    void buttonGivesCode_data()
    {
        // The codes don't follow the order of the rows: "rbErrorcodes" gives 8 while
        // "rbTestresults" after it gives 7. The twelve rows use each code from 0 to 11 once, so
        // two buttons swapped by mistake fail both of their rows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("code");
        QTest::newRow("sql") << "rbSql" << "SQL query" << 0;
        QTest::newRow("erasure") << "rbErasure" << "Erasure certificates" << 6;
        QTest::newRow("defect codes") << "rbErrorcodes" << "Expanded defect codes" << 8;
        QTest::newRow("tests") << "rbTestresults" << "Test certificates" << 7;
        QTest::newRow("wipedrive") << "rbWDErasure" << "WipeDrive erasure certificate" << 9;
        QTest::newRow("erasure new") << "rbErasureNew" << "Erasure certificates new" << 10;
        QTest::newRow("tests new") << "rbTestNew" << "Test certificates new" << 11;
        QTest::newRow("text") << "rbText" << "Text" << 1;
        QTest::newRow("xml") << "rbXml" << "XML" << 2;
        QTest::newRow("list") << "rbStringList" << "String list" << 3;
        QTest::newRow("model") << "rbItem" << "Item model" << 4;
        QTest::newRow("custom") << "rbCustom" << "Custom" << 5;
    }
    void buttonGivesCode()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, code);
        PxdDataSourceTypeDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *radio = namedChild<QRadioButton>(&dialog, qPrintable(button));
        QCOMPARE(radio->text(), caption);
        // A radio button takes clicks only over its indicator and caption, as the style lays them
        // out. Six pixels from the left edge at half height hits the indicator, while the centre
        // of a wide button with a short caption such as "XML" could miss.
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
        QVERIFY(radio->isChecked());
        namedChild<QPushButton>(&dialog, "btnCreate")->click();
        QCOMPARE(dialog.selectedType(), code);
    }

    void cancelRejects()
    {
        PxdDataSourceTypeDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        namedChild<QPushButton>(&dialog, "btnCancel")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Rejected is 0, which result() also gives before a dialog was closed, so the hidden
        // window is what shows that the click had an effect.
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(tst_PxdDataSourceTypeDialog)
#include "tst_pxddatasourcetypedialog.moc"
