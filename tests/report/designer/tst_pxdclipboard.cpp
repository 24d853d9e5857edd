/*
 * Tests copy, cut and paste of report items through the designer's menu actions, and the action
 * that copies the whole definition as text. Each test gets a new designer window from init(),
 * places items in the detail, gives the detail the focus where items are copied or pasted,
 * triggers an action by its menu text and looks at the scene, the clipboard text and the undo
 * stack. The items a paste inserted are found through the commands it pushed: a paste pushes one
 * command per item, while a cut pushes one for all its items.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdcommand.h"
#include "report/designer/pxditemclipboard.h"
#include "report/designer/pxdxmlcopywriter.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/items/pagrexitemsregistration.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// A pasted item gets an id of exactly five capitals or digits; the anchors make the whole id
// count.
const QRegularExpression kPastedId(QStringLiteral("^[A-Z0-9]{5}$"));

// A copy of the values, so it still holds the state at copy time whatever later happens to the
// item.
struct Placed
{
    QPointF pos;
    QSizeF size;
    qreal z;
    QString tag;
};

Placed placedOf(PagrexItem *item)
{
    return {item->pos(), item->sceneSize(), item->zValue(), item->itemData()->tagName};
}

// Place and size may each be off by less than one scene unit, while tag and z must match exactly:
// x 24 against 24.6 is the same place, 24 against 25 is not.
bool samePlace(const Placed &a, const Placed &b)
{
    return a.tag == b.tag && qAbs(a.pos.x() - b.pos.x()) < 1 && qAbs(a.pos.y() - b.pos.y()) < 1
        && qAbs(a.size.width() - b.size.width()) < 1 && qAbs(a.size.height() - b.size.height()) < 1 && a.z == b.z;
}

// The document's items of one section in the scene.
QList<PagrexItem *> sceneItems(PxdSectionScene *scene)
{
    return scene->allReportItems();
}

// The items inserted by the commands from index `from` on, in push order.
QList<PagrexItem *> pushedItems(QUndoStack *stack, int from)
{
    QList<PagrexItem *> items;
    for (int i = from; i < stack->count(); ++i) {
        // Commands of another class are passed over, so the list can be shorter than the number of
        // commands pushed.
        if (auto *command = dynamic_cast<const PxdCommand *>(stack->command(i)))
            items << command->item();
    }
    return items;
}

} // namespace

class tst_PxdClipboard : public QObject
{
    Q_OBJECT

    Designer m_d;

    PxdSectionScene *detail() const { return m_d.scene(PagrexSection::Detail); }

    // The detail gets the keyboard focus, and so becomes the current scene.
    void focusDetail()
    {
        // The current scene follows the focus, and the focus change may arrive late, so the check
        // polls until the detail is current. Without this the action could work on another
        // section.
        m_d.section(PagrexSection::Detail)->designArea()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(m_d.doc->currentScene(), detail());
    }

    // The text is the menu text with its ampersand, such as "Cu&t". A disabled action would ignore
    // trigger() without a word, so that is made a failure here.
    void trigger(const char *text)
    {
        QAction *action = findAction(m_d.window.get(), QLatin1String(text));
        QVERIFY2(action && action->isEnabled(), text);
        action->trigger();
    }

private slots:
    void initTestCase()
    {
        registerPagrexItems();
        clearSettings();
    }

    void init()
    {
        m_d = openDesigner(false);
        // A name of its own lets the tests tell the two texts apart: a copy of items doesn't carry
        // it, the copied source does.
        m_d.doc->definition()->options().setName(QStringLiteral("Quarterly totals"));
        // A window that isn't up yet can't take the focus that focusDetail() asks for.
        QVERIFY(QTest::qWaitForWindowExposed(m_d.window.get()));
    }

    void cleanup()
    {
        // Runs after a failed test too. The flag is cleared first, so that the window goes with a
        // document that counts as unmodified.
        m_d.doc->setModified(false);
        m_d.window.reset();
    }

    void copyTwoPasteTwice()
    {
        PagrexItem *label = m_d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(24, 12));
        PagrexItem *box = m_d.place(PagrexSection::Detail, QStringLiteral("rectangle"), QPointF(120, 6));
        // Different z values, neither in the order of placing, so that a paste that lost or
        // swapped them would be noticed.
        label->setZValue(7);
        box->setZValue(3);
        const QList<Placed> copied = {placedOf(label), placedOf(box)};
        focusDetail();
        trigger("&Copy");
        QVERIFY(!m_d.window->clipboard()->text().isEmpty());

        QUndoStack *stack = m_d.doc->undoStack();
        // Starts with the ids of the originals and takes in each pasted one, so an id of the
        // second paste may not repeat one of the first either.
        QSet<QString> ids = {label->itemData()->id(), box->itemData()->id()};
        QList<QList<PagrexItem *>> pastes;
        for (int round = 0; round < 2; ++round) {
            // The next command lands at this index, as nothing has been undone so far; what lies
            // from here on belongs to this paste.
            const int before = stack->count();
            trigger("&Paste");
            const QList<PagrexItem *> pasted = pushedItems(stack, before);
            QCOMPARE(pasted.size(), 2);
            // Two originals and two items per paste: 4 after the first round, 6 after the second.
            QCOMPARE(sceneItems(detail()).size(), 4 + 2 * round);
            for (PagrexItem *item : pasted) {
                QVERIFY(item->scene() == detail());
                const QString id = item->itemData()->id();
                QVERIFY2(kPastedId.match(id).hasMatch(), qPrintable(id));
                QVERIFY2(!ids.contains(id), qPrintable(id));
                ids << id;
                const Placed now = placedOf(item);
                // Either original will do, as the order of insertion isn't fixed here. The check
                // after the loop that the two differ makes sure that both originals were pasted
                // and not one of them twice.
                QVERIFY(samePlace(now, copied.at(0)) || samePlace(now, copied.at(1)));
            }
            QVERIFY(!samePlace(placedOf(pasted.at(0)), placedOf(pasted.at(1))));
            // Only the set just pasted is selected.
            const QList<PagrexItem *> selected = detail()->selectedReportItems();
            QCOMPARE(QSet<PagrexItem *>(selected.begin(), selected.end()),
                     QSet<PagrexItem *>(pasted.begin(), pasted.end()));
            pastes << pasted;
        }

        // Undo takes the pasted items away one by one, the last inserted first.
        const QList<PagrexItem *> inOrder = pastes.at(0) + pastes.at(1);
        // Four items take four undos, from index 3 down to 0. After each one the item before it
        // must still be in the scene, which shows that a single undo takes away a single item. An
        // undone item can still be asked for its scene, since its command remains on the stack for
        // a redo.
        for (int i = inOrder.size() - 1; i >= 0; --i) {
            stack->undo();
            QVERIFY(!inOrder.at(i)->scene());
            if (i > 0)
                QVERIFY(inOrder.at(i - 1)->scene() == detail());
        }
        QCOMPARE(sceneItems(detail()).size(), 2);
    }

    void copyDocumentShape()
    {
        m_d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(24, 12));
        m_d.place(PagrexSection::Detail, QStringLiteral("ellipse"), QPointF(120, 6));
        focusDetail();
        trigger("&Copy");

        // Walks the copied text: one root, one "copy" element below it, and the items directly
        // inside that.
        QXmlStreamReader xml(m_d.window->clipboard()->text());
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("Pagrex"));
        QCOMPARE(xml.attributes().value("version").toString(), QStringLiteral("2.20.1"));
        // Stays "noname" although init() named the report, so the copy's header isn't filled from
        // the report's options.
        QCOMPARE(xml.attributes().value("name").toString(), QStringLiteral("noname"));
        QCOMPARE(xml.attributes().value("type").toString(), QStringLiteral("report"));
        QStringList children;
        QStringList items;
        while (xml.readNextStartElement()) {
            children << xml.name().toString();
            // Reads the children of one element. Skipping an item's contents keeps the reader on
            // this level, and the loop ends by reading the element's end tag, which leaves the
            // outer loop ready for the next child.
            while (xml.readNextStartElement()) {
                items << xml.name().toString();
                xml.skipCurrentElement();
            }
        }
        // The loops end in the same way on broken XML as at the end of the text, so the error has
        // to be asked for separately.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(children, QStringList{QStringLiteral("copy")});
        // The order in which items are written isn't part of the check.
        items.sort();
        QCOMPARE(items, (QStringList{QStringLiteral("ellipse"), QStringLiteral("label")}));
    }

    // The second column is the number of items the paste adds. In the last row arg() fills both %1
    // with the label, yet 1 is expected: the label inside the unknown "bogus" element is dropped
    // with it, and the one directly under "copy" is inserted.
    void pasteForeignText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("inserted");
        const QString label = QStringLiteral("<label id=\"A\" posX=\"2\" posY=\"2\" width=\"20\" height=\"5\">x</label>");
        QTest::newRow("plain text") << QStringLiteral("Hello, clipboard") << 0;
        QTest::newRow("other root") << QStringLiteral("<Other version=\"2.20.1\"><copy>%1</copy></Other>").arg(label) << 0;
        QTest::newRow("old version")
            << QStringLiteral("<Pagrex version=\"1.9\"><copy>%1</copy></Pagrex>").arg(label) << 0;
        QTest::newRow("no copy element")
            << QStringLiteral("<Pagrex version=\"2.20.1\"><details>%1</details></Pagrex>").arg(label) << 0;
        QTest::newRow("unknown tags passed over")
            << QStringLiteral("<Pagrex version=\"2.20.1\"><copy><bogus>%1</bogus>%1<chart id=\"c\"/></copy></Pagrex>")
                   .arg(label)
            << 1;
    }

    void pasteForeignText()
    {
        QFETCH(QString, text);
        QFETCH(int, inserted);
        // Placed without being selected; it is the one item counted in addition to the inserted
        // ones.
        m_d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(24, 12), false);
        focusDetail();
        m_d.window->clipboard()->setText(text);
        const int commands = m_d.doc->undoStack()->count();
        trigger("&Paste");
        QCOMPARE(sceneItems(detail()).size(), 1 + inserted);
        // A refused text must leave no command behind, not even one without effect; an accepted
        // one gives one command for its item.
        QCOMPARE(m_d.doc->undoStack()->count(), commands + inserted);
    }

    // Both actions have to be enabled with nothing selected, as trigger() demands it, and must
    // then leave the clipboard and the item alone.
    void copyWithoutSelectionKeepsClipboard()
    {
        m_d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(24, 12), false);
        focusDetail();
        m_d.window->clipboard()->setText(QStringLiteral("earlier copy"));
        trigger("&Copy");
        QCOMPARE(m_d.window->clipboard()->text(), QStringLiteral("earlier copy"));
        trigger("Cu&t");
        QCOMPARE(m_d.window->clipboard()->text(), QStringLiteral("earlier copy"));
        QCOMPARE(sceneItems(detail()).size(), 1);
    }

    void cutRemovesAsOneStep()
    {
        PagrexItem *label = m_d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(24, 12));
        PagrexItem *box = m_d.place(PagrexSection::Detail, QStringLiteral("rectangle"), QPointF(120, 6));
        focusDetail();
        const int commands = m_d.doc->undoStack()->count();
        trigger("Cu&t");
        QVERIFY(!label->scene());
        QVERIFY(!box->scene());
        // One command for two items, so a single undo brings both back.
        QCOMPARE(m_d.doc->undoStack()->count(), commands + 1);
        QVERIFY(m_d.window->clipboard()->text().contains(QStringLiteral("<copy>")));
        trigger("&Paste");
        QCOMPARE(sceneItems(detail()).size(), 2);
        // Three undos: two for the pasted items, then one for the cut. The original objects
        // themselves return to the detail, not copies of them.
        m_d.doc->undoStack()->undo();
        m_d.doc->undoStack()->undo();
        m_d.doc->undoStack()->undo();
        QVERIFY(label->scene() == detail());
        QVERIFY(box->scene() == detail());
    }

    void copySourceToSystemClipboard()
    {
        m_d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(24, 12));
        // A known text first, so that an action that does nothing can't pass on something already
        // in the clipboard.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        trigger("Copy source to clipboard");
        QCOMPARE(QApplication::clipboard()->text(), m_d.doc->definitionXml());
        // The report name set in init() shows that this is the full definition and not the copy
        // format, which writes "noname".
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("name=\"Quarterly totals\"")));
    }
};

QTEST_MAIN(tst_PxdClipboard)
#include "tst_pxdclipboard.moc"
