/*
 * Tests the properties dialog shared by line, rectangle and ellipse items. A test opens the
 * fixture's report, picks an item by type and sets its data, then double-clicks it; a lambda reads
 * and edits the modal dialog and ends it with OK or Cancel. What the lambda saw goes into local
 * variables and is mostly compared after the dialog has closed, together with the item's data, the
 * settings file or the document's XML.
 */
#include "shapetabletestsupport.h"

#include "report/designer/pxdprintwhenpanel.h"
#include "report/items/pagrexshapedata.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace DesignerTest;
using namespace ShapeTableTest;

namespace {

// The fit choice shown, empty when none is checked.
QString checkedFit(QDialog *dialog)
{
    // At most one of the three is expected to be checked. None at all is a regular state too,
    // shown while the automatic height is off, and gives the empty string.
    for (const char *name : {"optExpandToSection", "optExpandToZone", "optExpandToPageFooter"}) {
        if (child<QRadioButton>(dialog, name)->isChecked())
            return QLatin1String(name);
    }
    return QString();
}

} // namespace

class tst_PxdShapePropDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void initTestCase()
    {
        // The store is a member of the test object and is only pointed to, so cleanupTestCase()
        // takes it out again before the object is destroyed.
        ZlcCredentialStore::setCurrent(&m_store);
    }

    void init()
    {
        // Runs before every data row. kinds() needs this: it checks that the other geometry key is
        // absent, and an earlier row would have left one behind.
        clearSettings();
    }

    void cleanupTestCase()
    {
        ZlcCredentialStore::setCurrent(nullptr);
    }

    void kinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<QString>("geometry");

        // Line and ellipse share one settings key for the dialog's geometry, while the rectangle
        // has its own.
        QTest::newRow("line") << int(PagrexLineItemType) << false << "ShapePropDia";
        QTest::newRow("rectangle") << int(PagrexRectItemType) << true << "RectPropDia";
        QTest::newRow("ellipse") << int(PagrexEllipseItemType) << false << "ShapePropDia";
    }

    // Only a rectangle has corners to round, and each kind keeps its own place.
    void kinds()
    {
        QFETCH(int, type);
        QFETCH(bool, rounded);
        QFETCH(QString, geometry);

        Fixture fx;
        QVERIFY(fx.open());
        PagrexItem *item = fx.item(type);
        QVERIFY(item);
        if (rounded) {
            // The cast holds because only the rectangle row sets rounded. The two radii differ, so
            // values swapped between the boxes would show.
            auto *rect = static_cast<PagrexRectData *>(item->itemData());
            rect->roundX = 4;
            rect->roundY = 7;
        }
        // Starts as the opposite of the expected value, so the test fails if the lambda never
        // runs.
        bool groupShown = !rounded;
        int shownX = -1;
        QString title;
        const QString opened = editByDoubleClick(fx.d, item, [&](QDialog *dialog) {
            title = dialog->windowTitle();
            auto *round = child<QGroupBox>(dialog, "gbRound");
            groupShown = round->isVisible();
            QCOMPARE(round->title(), QStringLiteral("Rounded corners"));
            auto *x = child<QSpinBox>(dialog, "spRoundX");
            shownX = x->value();
            if (rounded) {
                x->setFocus();
                x->selectAll();
                // The third digit is refused, because 150 is more than the box allows; it keeps
                // 15, and that is what OK stores.
                QTest::keyClicks(x, QStringLiteral("150"));
                QCOMPARE(x->value(), 15);
            }
            button(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(opened, QStringLiteral("PxdShapePropDialog"));
        QCOMPARE(title, QStringLiteral("Shape properties"));
        QCOMPARE(groupShown, rounded);
        if (rounded) {
            QCOMPARE(shownX, 4);
            const auto *rect = static_cast<PagrexRectData *>(item->itemData());
            QCOMPARE(rect->roundX, 15);
            // Only the horizontal radius was typed, so the vertical one must come through OK as it
            // was.
            QCOMPARE(rect->roundY, 7);
        }
        // Opened after the dialog has closed, since its geometry is expected to be in the file by
        // then.
        const QSettings settings(settingsPath(), QSettings::IniFormat);
        QVERIFY(settings.contains(QStringLiteral("geometry/") + geometry));
        // Picks the key this kind must not write: for a line or an ellipse that is RectPropDia,
        // for a rectangle ShapePropDia.
        const QString other = geometry == QLatin1String("RectPropDia") ? QStringLiteral("ShapePropDia")
                                                                       : QStringLiteral("RectPropDia");
        QVERIFY(!settings.contains(QStringLiteral("geometry/") + other));
    }

    // The rows show how fitTo maps to the choices: 1 is the section, 2 the zone and 3 the page
    // footer, while 0 stands for no choice made.
    void automaticHeight_data()
    {
        QTest::addColumn<bool>("autoHeight");
        QTest::addColumn<int>("fitTo");
        QTest::addColumn<QString>("click"); // the box or choice clicked, empty for none
        QTest::addColumn<QString>("shown"); // the fit choice checked when the dialog opens
        QTest::addColumn<QString>("after"); // ... after the click
        QTest::addColumn<bool>("storedAutoHeight");
        QTest::addColumn<int>("storedFitTo");

        // Switching the automatic height off clears the visible choice, but the stored number 2
        // survives OK.
        QTest::newRow("unchecked keeps fitTo")
            << true << 2 << "cbAutoHeight" << "optExpandToZone" << "" << false << 2;
        // With the height automatic and fitTo 0, the dialog opens with the section checked, and OK
        // then stores 1 although nothing was clicked.
        QTest::newRow("nothing to fit to shows the section")
            << true << 0 << "" << "optExpandToSection" << "optExpandToSection" << true << 1;
        QTest::newRow("page footer to zone")
            << true << 3 << "optExpandToZone" << "optExpandToPageFooter" << "optExpandToZone" << true << 2;
        QTest::newRow("off shows no choice") << false << 3 << "" << "" << "" << false << 3;
        // Compare with the second row: here the box is switched on after opening, no choice is
        // preselected, and fitTo therefore stays 0 when OK is pressed.
        QTest::newRow("switched on without a choice keeps fitTo")
            << false << 0 << "cbAutoHeight" << "" << "" << true << 0;
    }

    void automaticHeight()
    {
        QFETCH(bool, autoHeight);
        QFETCH(int, fitTo);
        QFETCH(QString, click);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        QFETCH(bool, storedAutoHeight);
        QFETCH(int, storedFitTo);

        Fixture fx;
        QVERIFY(fx.open());
        PagrexItem *item = fx.item(PagrexEllipseItemType);
        item->itemData()->autoHeight = autoHeight;
        item->itemData()->fitTo = fitTo;
        QString shownAtOpen, shownAfter;
        // Also starts as the opposite of what is expected, so that a lambda that did not run is
        // noticed.
        bool choicesEnabled = !autoHeight;
        editByDoubleClick(fx.d, item, [&](QDialog *dialog) {
            shownAtOpen = checkedFit(dialog);
            // Read before the click, so it reflects the automatic height the item was opened with
            // and not the state after the click.
            choicesEnabled = child<QRadioButton>(dialog, "optExpandToZone")->isEnabled();
            // The name may belong to a check box or to a radio button, so the lookup goes by the
            // common base class QWidget.
            if (!click.isEmpty()) {
                // On the indicator: the box may be wider than what it answers to.
                clickOn(dialog->findChild<QWidget *>(click));
            }
            shownAfter = checkedFit(dialog);
            button(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(shownAtOpen, shown);
        QCOMPARE(choicesEnabled, autoHeight);
        QCOMPARE(shownAfter, after);
        QCOMPARE(item->itemData()->autoHeight, storedAutoHeight);
        QCOMPARE(item->itemData()->fitTo, storedFitTo);
    }

    void okAlwaysMarksModified_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    // Nothing changed in the dialog: OK rewrites the same values and still
    // marks the document; Cancel does neither.
    void okAlwaysMarksModified()
    {
        QFETCH(bool, accept);

        Fixture fx;
        QVERIFY(fx.open());
        QVERIFY(!fx.d.doc->isModified());
        PagrexItem *item = fx.item(PagrexRectItemType);
        // Set on the item directly and not cleared from the flag afterwards, so this call must not
        // mark the document, or the Cancel row would fail.
        item->setPinToRight(true);
        // Taken after the pin is set, so the snapshot already contains it and any difference later
        // comes from the dialog.
        const QString before = fx.d.doc->definitionXml();
        bool pinShown = false;
        editByDoubleClick(fx.d, item, [&](QDialog *dialog) {
            pinShown = child<QCheckBox>(dialog, "cbPinToRight")->isChecked();
            button(dialog, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QVERIFY(pinShown);
        QCOMPARE(fx.d.doc->isModified(), accept);
        // Holds for both rows: OK writes the values back, but they are the same ones, so only the
        // modified flag tells OK from Cancel.
        QCOMPARE(fx.d.doc->definitionXml(), before);
        QVERIFY(item->pinToRight());
    }

    // The print-when panel in its shape mode: the dynamic style and the
    // common fields reach the item; Cancel throws the typing away.
    void dynamicStyle_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void dynamicStyle()
    {
        QFETCH(bool, accept);

        Fixture fx;
        QVERIFY(fx.open());
        PagrexItem *item = fx.item(PagrexLineItemType);
        auto *shape = static_cast<PagrexShapeData *>(item->itemData());
        // This field starts filled and the two colours start empty, so the test covers both
        // replacing an expression and entering a new one.
        shape->dynLineWidth = QStringLiteral("0.5");
        bool styleTabEnabled = false;
        QString shownWidth;
        editByDoubleClick(fx.d, item, [&](QDialog *dialog) {
            auto *panel = child<PxdPrintWhenPanel>(dialog, "printWhenPanel");
            QTabWidget *tabs = child<QTabWidget>(panel, "tabWidget");
            QWidget *style = child<QWidget>(panel, "tabShape");
            auto *lineWidth = child<QLineEdit>(panel, "dynLineWidth");
            styleTabEnabled = tabs->isTabEnabled(tabs->indexOf(style));
            // The fields lie on two pages of the panel, and each page is brought to the front
            // before its fields are typed into.
            tabs->setCurrentWidget(style);
            shownWidth = lineWidth->text();
            QTest::keyClicks(child<QLineEdit>(panel, "dynFillColor"), QStringLiteral("$D{Cars.fill}"));
            QTest::keyClicks(child<QLineEdit>(panel, "dynLineColor"), QStringLiteral("\"#FF0000\""));
            // Without the selection, the typed text would be added to the existing "0.5" and not
            // replace it.
            lineWidth->selectAll();
            QTest::keyClicks(lineWidth, QStringLiteral("$V{width}"));
            clickOn(child<QCheckBox>(dialog, "cbPinToRight"));
            tabs->setCurrentWidget(child<QWidget>(panel, "tabPrintWhen"));
            QTest::keyClicks(child<QLineEdit>(panel, "printWhen"), QStringLiteral("$P{show}"));
            button(dialog, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QVERIFY(styleTabEnabled);
        QCOMPARE(shownWidth, QStringLiteral("0.5"));
        // After Cancel the colours must be empty again and the width still "0.5", each being the
        // value from before the dialog opened.
        QCOMPARE(shape->dynFillColor, accept ? QStringLiteral("$D{Cars.fill}") : QString());
        QCOMPARE(shape->dynLineColor, accept ? QStringLiteral("\"#FF0000\"") : QString());
        QCOMPARE(shape->dynLineWidth, accept ? QStringLiteral("$V{width}") : QStringLiteral("0.5"));
        QCOMPARE(shape->printWhen, accept ? QStringLiteral("$P{show}") : QString());
        QCOMPARE(item->pinToRight(), accept);
        const QString xml = fx.d.doc->definitionXml();
        // The quotation marks typed around the colour belong to the expression, so the XML
        // attribute has to carry them escaped as &quot;.
        QCOMPARE(xml.contains(QLatin1String("dynLineColor=\"&quot;#FF0000&quot;\"")), accept);
    }
};

QTEST_MAIN(tst_PxdShapePropDialog)
#include "tst_pxdshapepropdialog.moc"
