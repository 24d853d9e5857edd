/*
 * Tests the dialog that asks for a zone number, first by itself and then through the main window's
 * "Set zone ID..." action. The dialog runs modally, so the answer is queued before exec() or
 * trigger(), which return only after it has closed. The tests of the action place items in the
 * detail section, give them zone numbers and afterwards compare the items. The test that applies a
 * number also compares the document's XML.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdsetzonedialog.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Types the text into the zone box of the open dialog, then presses the button.
void answerZone(QWidget *modal, const QString &typed, QDialogButtonBox::StandardButton button)
{
    // The typed text must replace the shown number, hence the selection. Keys are used instead of
    // setValue() so that the box's own check of the input takes part.
    auto *zone = namedChild<QSpinBox>(modal, "sbZone");
    zone->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(zone, typed);
    namedChild<QDialogButtonBox>(modal, "buttonBox")->button(button)->click();
}

} // namespace

class tst_PxdSetZoneDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test, because later tests place items by the name of their
        // kind.
        registerPagrexItems();
        clearSettings();
    }

    void form()
    {
        PxdSetZoneDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("PxdSetZoneDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zone set dialog"));
        auto *zone = namedChild<QSpinBox>(&dialog, "sbZone");
        QCOMPARE(zone->minimum(), 0);
        QCOMPARE(zone->maximum(), 99);
        QCOMPARE(dialog.zoneId(), 0);
    }

    // The box takes 0 to 99; a third digit above that is refused.
    void typedZone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("zone");
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("one digit") << QStringLiteral("7") << 7;
        QTest::newRow("highest") << QStringLiteral("99") << 99;
        // The digits arrive one at a time: 1 and 15 are accepted, 150 exceeds 99, so the last key
        // is refused and 15 remains.
        QTest::newRow("above the range") << QStringLiteral("150") << 15;
    }
    void typedZone()
    {
        QFETCH(QString, typed);
        QFETCH(int, zone);
        PxdSetZoneDialog dialog;
        onNextModal([&](QWidget *modal) { answerZone(modal, typed, QDialogButtonBox::Ok); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.zoneId(), zone);
    }

    // "Set zone ID..." gives every selected item of the current section the
    // one number, whatever zones they had, and leaves the others; Cancel
    // changes nothing.
    void setZoneOfSelection_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void setZoneOfSelection()
    {
        QFETCH(bool, ok);
        Designer d = openDesigner(false);
        PagrexItem *first = d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(10, 5));
        PagrexItem *second = d.place(PagrexSection::Detail, QStringLiteral("field"), QPointF(150, 5));
        // The last argument keeps this item unselected; the two placed before it are selected.
        PagrexItem *other = d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(300, 5), false);
        // Three different numbers, none of them 7, so each item shows by itself whether it was
        // changed.
        first->itemData()->zoneId = 1;
        second->itemData()->zoneId = 3;
        other->itemData()->zoneId = 5;
        d.doc->setCurrentScene(d.scene(PagrexSection::Detail));
        // Placing items and setting their zones must leave the document unmarked, or the
        // comparison after Cancel would mean nothing.
        QVERIFY(!d.doc->isModified());

        QString opened;
        onNextModal([&](QWidget *modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            // The box opens at 0 although the selected items have zones 1 and 3, so it does not
            // take its start from the selection.
            QCOMPARE(namedChild<QSpinBox>(modal, "sbZone")->value(), 0);
            answerZone(modal, QStringLiteral("7"), ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        findAction(d.window.get(), QStringLiteral("Set zone ID..."))->trigger();
        QCOMPARE(opened, QStringLiteral("PxdSetZoneDialog"));

        const QList<int> zones = {first->itemData()->zoneId, second->itemData()->zoneId, other->itemData()->zoneId};
        // With OK, 1 and 3 both become 7 and the unselected 5 stays; with Cancel all three keep
        // their numbers.
        QCOMPARE(zones, ok ? QList<int>({7, 7, 5}) : QList<int>({1, 3, 5}));
        QCOMPARE(d.doc->isModified(), ok);
        const QString xml = d.doc->definitionXml();
        QCOMPARE(xml.count(QStringLiteral("zoneID=\"7\"")), ok ? 2 : 0);
        QCOMPARE(xml.count(QStringLiteral("zoneID=\"5\"")), 1);
    }

    void nothingSelectedOpensNoDialog_data()
    {
        QTest::addColumn<bool>("withItem");
        QTest::newRow("unselected item") << true;
        QTest::newRow("empty section") << false;
    }
    void nothingSelectedOpensNoDialog()
    {
        QFETCH(bool, withItem);
        Designer d = openDesigner(false);
        // Stays null for the empty section, and the zone check at the end is skipped then.
        PagrexItem *item = nullptr;
        if (withItem) {
            item = d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(10, 5), false);
            item->itemData()->zoneId = 2;
        }
        d.doc->setCurrentScene(d.scene(PagrexSection::Detail));
        ModalAnswerer answerer;
        // Set up before the trigger, so that a zone dialog opening by mistake is recorded and the
        // count below is no longer zero.
        answerer.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("PxdSetZoneDialog");
        findAction(d.window.get(), QStringLiteral("Set zone ID..."))->trigger();
        QCOMPARE(answerer.dialogs.size(), 0);
        if (item)
            QCOMPARE(item->itemData()->zoneId, 2);
    }
};

QTEST_MAIN(tst_PxdSetZoneDialog)
#include "tst_pxdsetzonedialog.moc"
