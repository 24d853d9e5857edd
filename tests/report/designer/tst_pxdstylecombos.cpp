/*
 * Drives three designer combo boxes and checks the entries they offer and the index they report.
 * The fill and line combos carry bare text, so a row's position is what ties it to a Qt style
 * value, and the tests pin both order and count. The colour combo is compared against the
 * toolkit's own name list, then checked in both directions: a colour set from code selects a row,
 * and a row picked by key yields a colour. Each test builds its own combos, so nothing carries
 * over between them.
 */
#include "report/designer/pxdcolorcombo.h"
#include "report/designer/pxdfillpatterncombo.h"
#include "report/designer/pxdlinestylecombo.h"

#include <QListView>
#include <QSignalSpy>
#include <QtTest>

class tst_PxdStyleCombos : public QObject
{
    Q_OBJECT

    static QStringList texts(const QComboBox &combo)
    {
        QStringList list;
        for (int i = 0; i < combo.count(); ++i)
            list << combo.itemText(i);
        return list;
    }

    // Nothing but the text: no icon and no data in the user role.
    static void verifyPlainEntries(const QComboBox &combo)
    {
        for (int i = 0; i < combo.count(); ++i) {
            // A failed QVERIFY2 leaves only this helper; the calling test is marked as failed but
            // runs on. The entry's text is passed as the message so that the failing row can be
            // told from the log.
            QVERIFY2(combo.itemIcon(i).isNull(), qPrintable(combo.itemText(i)));
            QVERIFY2(!combo.itemData(i).isValid(), qPrintable(combo.itemText(i)));
        }
    }

private slots:
    void fillPatternsInBrushStyleOrder()
    {
        PxdFillPatternCombo combo;
        QCOMPARE(texts(combo),
                 QStringList({"No fill", "Solid", "Dense1", "Dense2", "Dense3", "Dense4", "Dense5", "Dense6", "Dense7",
                              "Horizontal", "Vertical", "Cross", "B.diagonal", "F.diagonal", "Diagonal cross",
                              "Linear gradient", "Concial gradient", "Radial gradient", "Texture"}));
        QCOMPARE(combo.currentIndex(), 0);
        // Text lookup ties rows to enum values: "Horizontal" is row 9, the value of
        // Qt::HorPattern, and "Diagonal cross" is row 14, the value of Qt::DiagCrossPattern. An
        // entry inserted above them would shift both.
        QCOMPARE(combo.findText(QStringLiteral("Diagonal cross")), int(Qt::DiagCrossPattern));
        QCOMPARE(combo.findText(QStringLiteral("Horizontal")), int(Qt::HorPattern));
        verifyPlainEntries(combo);
    }

    void lineStylesInPenStyleOrder()
    {
        PxdLineStyleCombo combo;
        QCOMPARE(texts(combo),
                 QStringList({"No pen", "Solid", "Dash", "Dot", "Dash dot", "Dash dot dot", "Custom dash"}));
        // Rows count from "No pen" at 0, so "Dash dot dot" is 5 and "Custom dash" is 6, the same
        // numbers as in Qt::PenStyle.
        QCOMPARE(combo.findText(QStringLiteral("Dash dot dot")), int(Qt::DashDotDotLine));
        QCOMPARE(combo.findText(QStringLiteral("Custom dash")), int(Qt::CustomDashLine));
        verifyPlainEntries(combo);
    }

    // Picking any entry, the last ones included, never changes the list.
    void pickingKeepsTheLists()
    {
        PxdFillPatternCombo fill;
        PxdLineStyleCombo line;
        fill.show();
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fill));
        QSignalSpy activated(&fill, qOverload<int>(&QComboBox::activated));
        fill.setFocus();
        // From row 0, 18 presses end on row 18, the last of 19, and each press has to emit
        // activated exactly once.
        for (int i = 0; i < 18; ++i)
            QTest::keyClick(&fill, Qt::Key_Down);
        QCOMPARE(fill.currentIndex(), 18);
        QCOMPARE(activated.count(), 18);
        QCOMPARE(activated.last().at(0).toInt(), 18);
        // One more press on the last row must neither wrap round nor add a row.
        QTest::keyClick(&fill, Qt::Key_Down);
        QCOMPARE(fill.currentIndex(), 18);
        QCOMPARE(fill.count(), 19);
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        QSignalSpy lineActivated(&line, qOverload<int>(&QComboBox::activated));
        line.setFocus();
        // One press more than there are rows to move to: six lead from row 0 to row 6, and the
        // seventh must change nothing and emit nothing, hence six signals.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(&line, Qt::Key_Down);
        QCOMPARE(line.currentIndex(), 6);
        QCOMPARE(lineActivated.count(), 6);
        QCOMPARE(lineActivated.last().at(0).toInt(), 6);
        QCOMPARE(line.count(), 7);
    }

    void colourNamesInTheToolkitsOrder()
    {
        PxdColorCombo combo;
        const QStringList names = QColor::colorNames();
        // Keeps the comparison below from passing on two empty lists.
        QVERIFY(names.size() > 100);
        QCOMPARE(texts(combo), names);
        for (int i = 0; i < combo.count(); ++i) {
            const QVariant swatch = combo.itemData(i, Qt::DecorationRole);
            // The type is checked before the value because value<QColor>() may also convert from
            // other types, such as a string; the swatch has to be a real QColor.
            QCOMPARE(swatch.userType(), int(QMetaType::QColor));
            QCOMPARE(swatch.value<QColor>(), QColor(names.at(i)));
            QVERIFY(!combo.itemData(i, Qt::UserRole).isValid());
        }
    }

    void setColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("shown");

        QTest::newRow("named") << QColor(0xff, 0x7f, 0x50) << "coral";
        // Aqua and cyan share one RGB value, as do the other pairs named here. The entry that
        // comes first in the list has to win, so cyan shows as "aqua".
        QTest::newRow("aqua before cyan") << QColor(Qt::cyan) << "aqua";
        QTest::newRow("darkgray before darkgrey") << QColor(0xa9, 0xa9, 0xa9) << "darkgray";
        QTest::newRow("fuchsia before magenta") << QColor(0xff, 0x00, 0xff) << "fuchsia";
        QTest::newRow("first entry") << QColor(0xf0, 0xf8, 0xff) << "aliceblue";
        QTest::newRow("no name") << QColor(0x12, 0x34, 0x56) << "";
        QTest::newRow("invalid") << QColor() << "";
    }

    void setColor()
    {
        QFETCH(QColor, color);
        QFETCH(QString, shown);

        PxdColorCombo combo;
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        // Starting on "red", which no data row expects, makes a setColor() that does nothing fail,
        // also in the rows that should end with no selection.
        combo.setCurrentIndex(combo.findText(QStringLiteral("red")));
        combo.setColor(color);
        QCOMPARE(combo.currentText(), shown);
        if (shown.isEmpty()) {
            QCOMPARE(combo.currentIndex(), -1);
            QVERIFY(!combo.color().isValid());
            QVERIFY(!combo.property("color").value<QColor>().isValid());
        } else {
            // findText() gives the first match, so this also confirms which row was chosen and not
            // just its text.
            QCOMPARE(combo.currentIndex(), combo.findText(shown));
            QCOMPARE(combo.color(), color);
            QCOMPARE(combo.property("color").value<QColor>(), color);
        }
    }

    // What the user picks in the popup is what color() answers, and the
    // property writes like setColor.
    void pickedEntryIsTheColour()
    {
        PxdColorCombo combo;
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.setFocus();
        QTest::keyClick(&combo, Qt::Key_End);
        QCOMPARE(combo.currentText(), QColor::colorNames().last());
        QCOMPARE(combo.color(), QColor(QColor::colorNames().last()));
        // setProperty() returns true only for a property declared with Q_PROPERTY, so a misspelt
        // or read-only one would fail here.
        QVERIFY(combo.setProperty("color", QColor(Qt::white)));
        QCOMPARE(combo.currentText(), QStringLiteral("white"));
    }
};

QTEST_MAIN(tst_PxdStyleCombos)
#include "tst_pxdstylecombos.moc"
