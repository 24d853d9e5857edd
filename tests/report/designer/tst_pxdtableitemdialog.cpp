/*
 * Opens the settings dialog of a table item by double-clicking it in a designer document, works
 * its fields as a user would, and compares the item afterwards. prepare() first gives the item
 * known values; a lambda handed to editByDoubleClick then reads and edits the dialog and clicks OK
 * or Cancel. What the lambda reads is kept in locals and checked once the dialog has closed. One
 * test runs over data rows for spacing and hidden rows and columns, the other changes the
 * remaining fields and records the Tab order.
 */
#include "shapetabletestsupport.h"

#include "report/items/pagrextabledata.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace DesignerTest;
using namespace ShapeTableTest;

namespace {

// A table item as a stored template would give it.
void prepare(PagrexTableItem *table, double spacing)
{
    table->setModelID(QStringLiteral("cars"));
    table->setTableViewID(QStringLiteral("carsView"));
    table->setCellSpacing(spacing);
    table->setHiddenRows(QStringLiteral("1,4,7"));
    table->setHiddenColumns(QStringLiteral("2"));
    // The switches are a mix of on and off, so everySwitch() sees changes in both directions and
    // values() notices a switch that is reset to one fixed state.
    table->setShowHeaderH(false);
    table->setShowHeaderV(true);
    table->setShowBorder(false);
    table->setElidedMode(true);
    table->setForcedAspectRatio(true);
    table->setPinToLeft(true);
    table->setPinToRight(false);
}

} // namespace

class tst_PxdTableItemDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void initTestCase()
    {
        // The store is a member of the test object, so it outlives every test that uses it;
        // cleanupTestCase() unsets it before the object goes away.
        ZlcCredentialStore::setCurrent(&m_store);
    }

    void cleanupTestCase()
    {
        ZlcCredentialStore::setCurrent(nullptr);
    }

    void values_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::addColumn<QString>("rows");    // typed; null leaves the entry as loaded
        QTest::addColumn<QString>("columns"); // typed; null leaves it
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("shownSpacing");
        QTest::addColumn<double>("storedSpacing");
        QTest::addColumn<QString>("storedRows");
        QTest::addColumn<QString>("storedColumns");

        QTest::newRow("OK without changes") << 2.7 << QString() << QString() << true << "2.70" << 2.7 << "1,4,7"
                                            << "2";
        // The stored 120 lies above the box's maximum, so the box shows 99.00, and OK writes that
        // 99 back although nobody typed anything.
        QTest::newRow("spacing above the range") << 120.0 << QString() << QString() << true << "99.00" << 99.0
                                                 << "1,4,7" << "2";
        QTest::newRow("empty part dropped") << 2.7 << "3,,5" << QString() << true << "2.70" << 2.7 << "3,5" << "2";
        // A part that is not a number is kept as 0, while an empty part, as in the row above, is
        // dropped: "3,x" gives "3,0" but "3,,5" gives "3,5".
        QTest::newRow("no number is 0") << 2.7 << "3,x" << QString() << true << "2.70" << 2.7 << "3,0" << "2";
        // An empty literal makes an empty but not null string, so values() does type it and
        // thereby clears the entry; QString() would leave the entry alone.
        QTest::newRow("empty text clears") << 2.7 << "" << "" << true << "2.70" << 2.7 << "" << "";
        QTest::newRow("columns") << 0.0 << QString() << "0,12" << true << "0.00" << 0.0 << "1,4,7" << "0,12";
        // Both entries are edited before Cancel, so the row proves that typed text is thrown away.
        QTest::newRow("Cancel") << 2.7 << "9" << "9" << false << "2.70" << 2.7 << "1,4,7" << "2";
    }

    void values()
    {
        QFETCH(double, spacing);
        QFETCH(QString, rows);
        QFETCH(QString, columns);
        QFETCH(bool, accept);
        QFETCH(QString, shownSpacing);
        QFETCH(double, storedSpacing);
        QFETCH(QString, storedRows);
        QFETCH(QString, storedColumns);

        Fixture fx;
        QVERIFY(fx.open());
        auto *table = static_cast<PagrexTableItem *>(fx.item(PagrexTableItemType));
        QVERIFY(table);
        prepare(table, spacing);
        // Taken after prepare(), so it describes the item as the dialog is about to load it.
        const QString before = fx.d.doc->definitionXml();
        QString shown, shownRows, title;
        const QString opened = editByDoubleClick(fx.d, table, [&](QDialog *dialog) {
            title = dialog->windowTitle();
            auto *box = child<QDoubleSpinBox>(dialog, "wCellSpacing");
            // cleanText() leaves out any prefix or suffix, which lets the expected text be the
            // bare number with two decimals, such as "2.70".
            shown = box->cleanText();
            shownRows = child<QLineEdit>(dialog, "wHiddenRows")->text();
            // Tests for null and not for empty, because an empty string is an edit of its own.
            if (!rows.isNull())
                typeInto(child<QLineEdit>(dialog, "wHiddenRows"), rows);
            if (!columns.isNull())
                typeInto(child<QLineEdit>(dialog, "wHiddenColumns"), columns);
            button(dialog, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(opened, QStringLiteral("PxdTableItemDialog"));
        QCOMPARE(title, QStringLiteral("Table settings"));
        QCOMPARE(shown, shownSpacing);
        QCOMPARE(shownRows, QStringLiteral("1,4,7"));
        QCOMPARE(table->cellSpacing(), storedSpacing);
        QCOMPARE(table->hiddenRows(), storedRows);
        QCOMPARE(table->hiddenColumns(), storedColumns);
        // OK marks the document as modified even when no value changed, and Cancel leaves it
        // unmodified. The latter also shows that the setters called in prepare() do not touch the
        // flag.
        QCOMPARE(fx.d.doc->isModified(), accept);
        // Everything else comes back as it was loaded.
        QCOMPARE(table->modelID(), QStringLiteral("cars"));
        QCOMPARE(table->tableViewID(), QStringLiteral("carsView"));
        QVERIFY(!table->showHeaderH());
        QVERIFY(table->showHeaderV());
        QVERIFY(!table->showBorder());
        QVERIFY(table->elidedMode());
        QVERIFY(table->forcedAspectRatio());
        QVERIFY(table->pinToLeft());
        QVERIFY(!table->pinToRight());
        // Holds for two rows, "OK without changes" and "Cancel"; for these the whole definition
        // has to stay the same, character for character.
        if (storedSpacing == spacing && storedRows == QLatin1String("1,4,7") && storedColumns == QLatin1String("2"))
            QCOMPARE(fx.d.doc->definitionXml(), before);
    }

    // Every box and entry reaches its own setter, and Tab walks them in the
    // form's order.
    void everySwitch()
    {
        Fixture fx;
        QVERIFY(fx.open());
        auto *table = static_cast<PagrexTableItem *>(fx.item(PagrexTableItemType));
        prepare(table, 1.5);
        QStringList walked;
        editByDoubleClick(fx.d, table, [&](QDialog *dialog) {
            // QApplication::focusWidget() answers for the active window, so the dialog has to be
            // active before the walk begins.
            QApplication::setActiveWindow(dialog);
            auto *model = child<QLineEdit>(dialog, "wModelID");
            model->setFocus();
            QTRY_VERIFY(model->hasFocus());
            for (int i = 0; i < 9; ++i) {
                // The name is noted before Tab is pressed, so nine rounds record the starting
                // entry and the eight stops after it.
                walked << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            typeInto(model, QStringLiteral("parts"));
            typeInto(child<QLineEdit>(dialog, "wTableViewID"), QStringLiteral("partsTree"));
            auto *spacing = child<QDoubleSpinBox>(dialog, "wCellSpacing");
            // 12.25 fits the box's two decimals and is exact in binary.
            typeInto(spacing, QStringLiteral("12.25"));
            for (const char *name : {"wShowHHeader", "wPinLeft", "wShowVHeader", "wPinRight", "wShowCellBorders",
                                     "cbForceAspectRatio", "wElidedMode"}) {
                // Each box is clicked once, so every switch must end as the opposite of what
                // prepare() set; a box wired to another's setter would show up in the checks
                // below.
                clickOn(child<QCheckBox>(dialog, name));
            }
            button(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(walked, QStringList({"wModelID", "wTableViewID", "wCellSpacing", "wShowHHeader", "wShowVHeader",
                                      "wShowCellBorders", "wElidedMode", "wPinLeft", "wPinRight"}));
        QCOMPARE(table->modelID(), QStringLiteral("parts"));
        QCOMPARE(table->tableViewID(), QStringLiteral("partsTree"));
        QCOMPARE(table->cellSpacing(), 12.25);
        QVERIFY(table->showHeaderH());
        QVERIFY(!table->showHeaderV());
        QVERIFY(table->showBorder());
        QVERIFY(!table->elidedMode());
        QVERIFY(!table->forcedAspectRatio());
        QVERIFY(!table->pinToLeft());
        QVERIFY(table->pinToRight());
        const QString xml = fx.d.doc->definitionXml();
        QVERIFY2(xml.contains(QLatin1String("model=\"parts\"")), qPrintable(xml));
    }
};

QTEST_MAIN(tst_PxdTableItemDialog)
#include "tst_pxdtableitemdialog.moc"
