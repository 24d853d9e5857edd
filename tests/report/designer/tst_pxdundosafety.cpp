// Undo, redo and arranging after the dialogs took sections and items away,
// driven through the tool bars, menus, context menus, mouse and keys.

#include "documenttestsupport.h"

#include "report/designer/pxditemarranger.h"
#include "report/designer/pxdpanelbuttons.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexsource.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUndoStack>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Given to all eight sections, so that the one set of drag points in editIn serves whichever
// section a test picks.
constexpr double kSectionHeight = 30;

// Every kind of section: page and report header and footer, two details,
// a group with header and footer on the first.
bool fillAllSections(PxdDocument *doc)
{
    doc->newReport(QStringLiteral("Undo"));
    PxdDef *def = doc->definition();
    def->createReportHeader();
    def->createReportFooter();
    // Taken before addDetail, while it is the only detail. The group hangs on this one, and
    // details().last() below means the second.
    PagrexSection *first = def->details().first();
    def->addDetail();
    PagrexGroup *group = def->groups().addGroup(first);
    group->setId(QStringLiteral("Group0"));
    def->groups().createGroupHeader(group);
    def->groups().createGroupFooter(group);
    for (PagrexSection *section : {def->pageHeader(), def->pageFooter(), def->reportHeader(), def->reportFooter(),
                                   group->header(), group->footer(), first, def->details().last()})
        section->setHeight(kSectionHeight);
    // Comes after the sections exist and have their heights, so the layout is made from the final
    // set.
    doc->arrangeSections();
    return true;
}

Designer allSections()
{
    Designer d = openDesigner(false, fillAllSections);
    // The tests click at viewport points as far right as 600, so the window gets a fixed, generous
    // size instead of depending on a default.
    d.window->resize(1400, 1000);
    return d;
}

// Gives null once the section has left the document; undoAfterRemoval checks for that after each
// removal.
PxdDesignSection *sectionOf(const Designer &d, PagrexSection *section)
{
    return d.doc->designSectionOf(section);
}

// Looked up anew on each call, so the enabled state that callers test is the one of that moment.
QAction *action(const Designer &d, const char *text)
{
    return findAction(d.window.get(), QLatin1String(text));
}

// Clicks a check box or push button where a user would.
void press(QAbstractButton *button)
{
    // Close to the left edge and halfway down, where a check box has its indicator. The centre of
    // a wide check box can lie beyond its label, where a click does nothing.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

void pressOk(QWidget *dialog)
{
    auto *box = namedChild<QDialogButtonBox>(dialog, "buttonBox");
    // Queued, so the click comes after the calling handler has returned to the dialog's event
    // loop. Callers therefore have to wait until no modal is left before they look at the result.
    QMetaObject::invokeMethod(box->button(QDialogButtonBox::Ok), "click", Qt::QueuedConnection);
}

void untick(QWidget *dialog, const char *name)
{
    // A box that is already clear is left alone, as another click would tick it and bring the
    // section back.
    auto *box = namedChild<QCheckBox>(dialog, name);
    if (box->isChecked())
        box->click();
}

// A rectangle and an ellipse drawn with the tools; the rectangle moved,
// resized, clicked and deleted again.
void editIn(const Designer &d, PxdDesignSection *ds)
{
    QWidget *vp = ds->designArea()->viewport();
    PxdSectionScene *scene = ds->sectionScene();
    const int before = scene->allReportItems().size();
    QVERIFY(clickToolButton(d.window.get(), QStringLiteral("Rectangle")));
    // Draws the rectangle from (20, 10) to (80, 50). The points of the later steps follow from
    // this one, so a change here has to be carried through all of them.
    drag(vp, {{20, 10}, {50, 30}, {80, 50}});
    QCOMPARE(scene->allReportItems().size(), before + 1);
    hover(vp, {50, 30});
    // Grabs the rectangle in its middle and moves it by (20, 10), which puts it at about (40, 20)
    // to (100, 60).
    drag(vp, {{50, 30}, {60, 35}, {70, 40}});
    hover(vp, {100, 60});
    // Starts at the new lower right corner (100, 60), so this drag resizes instead of moving; the
    // corner ends near (120, 70).
    drag(vp, {{100, 60}, {110, 65}, {120, 70}});
    QVERIFY(clickToolButton(d.window.get(), QStringLiteral("Ellipse")));
    // Drawn to the right of the rectangle, from x 150 on, so that the click at (60, 40) below hits
    // the rectangle alone.
    drag(vp, {{150, 10}, {170, 20}, {190, 40}});
    hover(vp, {60, 40});
    click(vp, {60, 40});
    QTest::keyClick(ds->designArea(), Qt::Key_Delete);
    // Two items drawn and one deleted: each call leaves exactly one more item, the ellipse, which
    // the counts in undoAfterRemoval build on.
    QCOMPARE(scene->allReportItems().size(), before + 1);
}

// Undo and Redo through their shortcuts until each turns off, then back to
// the start: every step the history offers, both ways.
void walkHistory(const Designer &d)
{
    QUndoStack *stack = d.doc->undoStack();
    // count includes the undone commands, so it stays the same during the walk and serves both as
    // the loop limit and as the index expected after redoing.
    const int count = stack->count();
    // Shortcuts reach only the active window, and a dialog closed before may have taken that away.
    QApplication::setActiveWindow(d.window.get());
    const auto pressWhileOn = [&d, count](const char *text, Qt::Key key) {
        // The action turning off normally ends the loop. The limit of count + 2 keeps an action
        // that stays enabled from looping without end; the index check then tells whether the walk
        // arrived.
        for (int i = 0; i < count + 2 && action(d, text)->isEnabled(); ++i)
            QTest::keyClick(d.window.get(), key, Qt::ControlModifier);
    };
    // Each round ends with every step redone, so the second one undoes commands that have already
    // been through undo and redo. The function leaves the index at count, with the whole history
    // applied.
    for (int round = 0; round < 2; ++round) {
        pressWhileOn("Undo", Qt::Key_Z);
        QCOMPARE(stack->index(), 0);
        pressWhileOn("Redo", Qt::Key_Y);
        QCOMPARE(stack->index(), count);
    }
}

// The removals, each through the dialog a user opens for it.
enum Removal { PageHeader, PageFooter, ReportHeader, ReportFooter, GroupHeader, GroupFooter, SecondDetail };

// Finds the section afresh from the definition and gives null when it is absent, so the same call
// serves to pick the section before the removal and to prove afterwards that it went.
PagrexSection *target(const Designer &d, int removal)
{
    PxdDef *def = d.doc->definition();
    // value(0) gives null for an empty list, so a detail that has lost its group yields a null
    // section below and no invalid access.
    PagrexGroup *group = def->details().first()->groups().value(0);
    switch (removal) {
    case PageHeader: return def->pageHeader();
    case PageFooter: return def->pageFooter();
    case ReportHeader: return def->reportHeader();
    case ReportFooter: return def->reportFooter();
    case GroupHeader: return group ? group->header() : nullptr;
    case GroupFooter: return group ? group->footer() : nullptr;
    // With a single detail left, last() would be the first detail, which is not the one meant; the
    // size check turns that case into null.
    default: return def->details().size() > 1 ? def->details().last() : nullptr;
    }
}

void removeByPageDialog(const Designer &d, const char *box)
{
    // Armed before the menu is clicked, because the dialog is answered while that click is still
    // being handled.
    onNextModal([box](QWidget *modal) {
        untick(modal, box);
        pressOk(modal);
    });
    QVERIFY(clickMenuPath(d.window.get(), {QStringLiteral("&Report"), QStringLiteral("Report and page settings...")}));
}

void removeByGroupDialog(PxdDesignSection *ds, const char *box)
{
    onNextModal([box](QWidget *modal) {
        untick(modal, box);
        pressOk(modal);
    });
    // Two answers are armed in advance and used in turn: the context menu opens first and its
    // handler clicks the entry, then that entry opens the dialog, which the onNextModal above
    // answers.
    onNextPopup([](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->text() == QLatin1String("Group settings..."))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
        }
    });
    // The point lies well to the right of what editIn leaves behind, whose ellipse ends at x 190,
    // so the menu opens on empty section area and not on an item.
    openContextMenu(ds->designArea()->viewport(), {400, 20});
}

void removeByDetailDialog(const Designer &d, int row)
{
    onNextModal([row](QWidget *modal) {
        auto *list = namedChild<QListView>(modal, "listView");
        // The row is clicked at its place on screen, which makes it the current one that the
        // remove button then acts on.
        const QRect place = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        // The question whether an existing detail may go.
        onNextModal([](QWidget *box) { answerBox(box, QMessageBox::Yes); });
        // The answer to the question has to be armed by now, as this click is what raises it. OK
        // is queued only after the click, so the dialog does not end before the removal.
        press(namedChild<PxdPanelButtons>(modal, "panelButtons")->btnRemove);
        pressOk(modal);
    });
    QVERIFY(clickMenuPath(d.window.get(), {QStringLiteral("&Report"), QStringLiteral("Details and grouping...")}));
}

void removeByDialog(const Designer &d, int removal)
{
    switch (removal) {
    case PageHeader: removeByPageDialog(d, "cbPageHeader"); break;
    case PageFooter: removeByPageDialog(d, "cbPageFooter"); break;
    case ReportHeader: removeByPageDialog(d, "cbReportHeader"); break;
    case ReportFooter: removeByPageDialog(d, "cbReportFooter"); break;
    // The section is looked up here, while it still exists, because its own context menu is the
    // way to the dialog.
    case GroupHeader: removeByGroupDialog(sectionOf(d, target(d, removal)), "cbHeader"); break;
    case GroupFooter: removeByGroupDialog(sectionOf(d, target(d, removal)), "cbFooter"); break;
    // The detail to go is the last one: with two details the row is 2 - 1 = 1.
    default: removeByDetailDialog(d, d.doc->definition()->details().size() - 1); break;
    }
}

// The definition text read back through a document of its own.
QString readBack(const QString &xml)
{
    PxdMainWindow window;
    auto *doc = new PxdDocument(&window);
    // The document is read in a window of its own, so the check leaves the tested document and its
    // history alone.
    window.addDocument(doc);
    PagrexSource source;
    source.setSourceType(PagrexSource::XmlTextSource);
    source.setFileName(QStringLiteral("Undo"));
    source.setXmlText(xml);
    // An empty result stands for text that could not be opened; checkReadsBack tests for it first,
    // so that two failures do not compare as equal.
    if (!doc->openFromSource(&source))
        return QString();
    const QString text = doc->definitionXml();
    doc->setModified(false);
    return text;
}

// The items of a definition text, in order, with their places and sizes.
QStringList itemsOf(const QString &xml)
{
    // Relies on the order in which the attributes are written: id first, then posX, posY, width
    // and height directly after one another. An element named box with id b1 at 20, 10 and size 50
    // by 20 becomes "box b1 20 10 50 20"; elements without these attributes are passed over.
    static const QRegularExpression item(QStringLiteral(
        "<(\\w+) id=\"(\\w+)\"[^>]* posX=\"([-\\d.]+)\" posY=\"([-\\d.]+)\" width=\"([-\\d.]+)\" "
        "height=\"([-\\d.]+)\""));
    QStringList items;
    auto it = item.globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        items << QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5),
                             m.captured(6)}
                     .join(QLatin1Char(' '));
    }
    return items;
}

// The stored text reads back with every item where it was (the reader
// numbers the stacking afresh), and reading it again changes nothing.
void checkReadsBack(const QString &xml)
{
    const QString once = readBack(xml);
    QVERIFY(!once.isEmpty());
    // Only names, places and sizes are compared with the first text, since the stacking numbers
    // may differ. From the first reading on the numbers are settled, so the second can be compared
    // in full.
    QCOMPARE(itemsOf(once), itemsOf(xml));
    QCOMPARE(readBack(once), once);
}

// Every section the definition holds.
QList<PagrexSection *> definitionSections(const PxdDef *def)
{
    QList<PagrexSection *> sections = {def->pageHeader(), def->pageFooter(), def->reportHeader(),
                                       def->reportFooter()};
    for (PagrexSection *detail : def->details()) {
        sections << detail;
        for (PagrexGroup *group : detail->groups())
            sections << group->header() << group->footer();
    }
    // Sections that a report does not have come in as null, from the page and report level as well
    // as from groups with only a header or a footer.
    sections.removeAll(nullptr);
    return sections;
}

} // namespace

class tst_PxdUndoSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerPagrexItems(); }
    void init() { clearSettings(); }
    void cleanup()
    {
        // A failed test can leave dialogs open, which would block the next one. The loop takes the
        // topmost modal each time until none is left, so nested ones go from the inside out.
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
    }

    void undoAfterRemoval_data()
    {
        // Carried as int, because an enum would first have to be declared as a metatype to be a
        // test data column.
        QTest::addColumn<int>("removal");
        QTest::newRow("page header") << int(PageHeader);
        QTest::newRow("page footer") << int(PageFooter);
        QTest::newRow("report header") << int(ReportHeader);
        QTest::newRow("report footer") << int(ReportFooter);
        QTest::newRow("group header") << int(GroupHeader);
        QTest::newRow("group footer") << int(GroupFooter);
        QTest::newRow("detail") << int(SecondDetail);
    }

    // Edits in the section that goes and in one that stays, the removal,
    // Undo off at once; then new edits walked through both ways, and the
    // stored text reads back as it was.
    void undoAfterRemoval()
    {
        QFETCH(int, removal);
        Designer d = allSections();
        PagrexSection *gone = target(d, removal);
        QVERIFY(gone);
        PxdDesignSection *keep = sectionOf(d, d.doc->definition()->details().first());
        editIn(d, sectionOf(d, gone));
        const int perEdit = d.doc->undoStack()->count();
        // At least one step each for the rectangle drawn, moved and resized, the ellipse drawn and
        // the rectangle deleted. The exact number is measured rather than fixed and then expected
        // again for the same edits in another section.
        QVERIFY(perEdit >= 5);
        editIn(d, keep);
        QCOMPARE(d.doc->undoStack()->count(), 2 * perEdit);
        QVERIFY(action(d, "Undo")->isEnabled());

        removeByDialog(d, removal);
        // The OK clicks are queued, so the dialog may still be open when removeByDialog returns.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!target(d, removal));
        QVERIFY(!d.doc->designSectionOf(gone));
        // The removal empties the entire history, the steps made in the section that stays
        // included.
        QCOMPARE(d.doc->undoStack()->count(), 0);
        QVERIFY(!action(d, "Undo")->isEnabled());
        QVERIFY(!action(d, "Redo")->isEnabled());
        QApplication::setActiveWindow(d.window.get());
        // The keys are pressed although both actions are off: they must change nothing, so the
        // ellipse from the earlier editIn is still the one item there.
        QTest::keyClick(d.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(d.window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(keep->sectionScene()->allReportItems().size(), 1);

        editIn(d, keep);
        QCOMPARE(d.doc->undoStack()->count(), perEdit);
        walkHistory(d);
        // One ellipse from before the removal and one from the new edits; walkHistory ends with
        // everything redone, so both are present.
        QCOMPARE(keep->sectionScene()->allReportItems().size(), 2);

        checkReadsBack(d.doc->definitionXml());
        d.doc->setModified(false);
    }

    void arrangeAfterTheFirstItemWent_data()
    {
        QTest::addColumn<QString>("arrange");
        // Each text is both the row name and the caption of the tool button that is clicked later.
        for (const char *text : {"Align left", "Align right", "Center horizontally", "Center vertically",
                                 "Align top", "Align bottom", "Set widths the same", "Set heights the same"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    // The item clicked alone first (the reference of the next arrange) goes
    // with its section, by deletion or by cut; the arrange of two others
    // takes the first of them and stays undoable.
    void arrangeAfterTheFirstItemWent()
    {
        QFETCH(QString, arrange);
        // Way 0 removes the page header with the item in it, way 1 deletes the item by key and way
        // 2 cuts it. In the last two the section stays.
        for (int way = 0; way < 3; ++way) {
            Designer d = allSections();
            PxdDesignSection *header = sectionOf(d, d.doc->definition()->pageHeader());
            PxdDesignSection *detail = sectionOf(d, d.doc->definition()->details().first());
            PagrexItem *first = d.place(PagrexSection::PageHeader, QStringLiteral("rectangle"), QPointF(200, 10), false);
            PagrexItem *a = d.place(PagrexSection::Detail, QStringLiteral("rectangle"), QPointF(20, 10), false);
            PagrexItem *b = d.place(PagrexSection::Detail, QStringLiteral("rectangle"), QPointF(90, 40), false);
            // b gets a size of its own, and its place differs from that of a in both directions,
            // so that each of the eight arrangements has something to change.
            b->setSceneSize(QSizeF(50, 20));
            b->storeGeometry();
            // Inside the rectangle placed at (200, 10). The click on this item alone is what makes
            // it the reference that the arranger remembers.
            click(header->designArea()->viewport(), {210, 20});
            QCOMPARE(d.doc->arranger()->firstSelectedItem(), first);
            if (way == 0) {
                removeByPageDialog(d, "cbPageHeader");
                QTRY_VERIFY(!QApplication::activeModalWidget());
                QVERIFY(!d.doc->definition()->pageHeader());
            } else if (way == 1) {
                QTest::keyClick(header->designArea(), Qt::Key_Delete);
            } else {
                QApplication::setActiveWindow(d.window.get());
                QTest::keyClick(d.window.get(), Qt::Key_X, Qt::ControlModifier);
            }
            // (After the dialog the item itself is gone.)
            QVERIFY2(way == 0 || !first->scene(), qPrintable(QString::number(way)));
            // A rubber band over the two detail items.
            hover(detail->designArea()->viewport(), {5, 2});
            // The band runs from above and left of a at (20, 10) to below and right of b at (90,
            // 40), starting on empty ground so that no item is dragged instead.
            drag(detail->designArea()->viewport(), {{5, 2}, {100, 50}, {300, 120}});
            QCOMPARE(detail->sectionScene()->selectedReportItems().size(), 2);
            const QPointF aPos = a->pos(), bPos = b->pos();
            const QSizeF aSize = a->sceneSize(), bSize = b->sceneSize();
            const int count = d.doc->undoStack()->count();
            QVERIFY(clickToolButton(d.window.get(), arrange));
            // An arrangement is a single step in the history, so the one Ctrl+Z below has to
            // restore everything it changed.
            QCOMPARE(d.doc->undoStack()->count(), count + 1);
            const bool aKept = a->pos() == aPos && a->sceneSize() == aSize;
            const bool bKept = b->pos() == bPos && b->sceneSize() == bSize;
            // One of the two is the reference and stays; the other follows it.
            QVERIFY2(aKept != bKept, qPrintable(QString::number(way)));
            QApplication::setActiveWindow(d.window.get());
            QTest::keyClick(d.window.get(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(a->pos(), aPos);
            QCOMPARE(b->pos(), bPos);
            QCOMPARE(b->sceneSize(), bSize);
            d.doc->setModified(false);
        }
    }

    // A seeded walk over the edit actions. PXD_WALK_STEPS and PXD_WALK_SEED
    // choose a longer walk; PXD_WALK_TRACE=1 prints every step.
    void randomWalk()
    {
        const int steps = qEnvironmentVariableIsSet("PXD_WALK_STEPS") ? qEnvironmentVariableIntValue("PXD_WALK_STEPS")
                                                                      : 120;
        // The default seed is fixed, so an ordinary run repeats the same steps each time.
        const quint32 seed = qEnvironmentVariableIsSet("PXD_WALK_SEED")
            ? quint32(qEnvironmentVariableIntValue("PXD_WALK_SEED"))
            : 74;
        const bool trace = qEnvironmentVariableIntValue("PXD_WALK_TRACE") == 1;
        qInfo("random walk: seed %u, %d steps", seed, steps);
        // One generator serves both the steps and the dialog answers, so adding or removing a draw
        // anywhere shifts all that follows for a given seed. It is declared before closer, whose
        // handler holds a reference to it.
        QRandomGenerator random(seed);
        Designer d = allSections();
        // Item dialogs are closed unchanged; the section dialogs get their
        // own answers below.
        ModalAnswerer closer;
        closer.pressOnEveryBox(QMessageBox::Yes).onEveryDialog("QDialog", [&random](QDialog *dialog) {
            // All dialogs arrive through this one handler and are told apart by class name; a
            // renamed dialog class would fall through to the last branch and just be rejected.
            const QString kind = QString::fromLatin1(dialog->metaObject()->className());
            if (kind == QLatin1String("PxdPageDialog")) {
                for (const char *name : {"cbPageHeader", "cbPageFooter", "cbReportHeader", "cbReportFooter"}) {
                    // Each box is flipped with a chance of one in three, so the same dialog takes
                    // sections away in one step and brings them back in another.
                    if (random.bounded(3) == 0)
                        namedChild<QCheckBox>(dialog, name)->click();
                }
                pressOk(dialog);
            } else if (kind == QLatin1String("PxdGroupDialog")) {
                for (const char *name : {"cbHeader", "cbFooter"}) {
                    auto *box = namedChild<QCheckBox>(dialog, name);
                    // A disabled box is passed over before the draw, so it uses up no random
                    // number.
                    if (box->isEnabled() && random.bounded(2) == 0)
                        box->click();
                }
                pressOk(dialog);
            } else if (kind == QLatin1String("PxdDetailDialog")) {
                auto *buttons = namedChild<PxdPanelButtons>(dialog, "panelButtons");
                auto *list = namedChild<QListView>(dialog, "listView");
                const int rows = list->model()->rowCount();
                // A removal asks first; the dialog comes back here after
                // the answer, and ends with the next add.
                if (rows > 1 && random.bounded(2) == 0) {
                    // The row is made current first, since the remove button acts on the current
                    // one.
                    list->setCurrentIndex(list->model()->index(int(random.bounded(rows)), 0));
                    QMetaObject::invokeMethod(buttons->btnRemove, "click", Qt::QueuedConnection);
                } else {
                    // The two queued calls run in this order: first the add, then OK, so the
                    // dialog ends with the new detail in it.
                    QMetaObject::invokeMethod(buttons->btnAdd, "click", Qt::QueuedConnection);
                    pressOk(dialog);
                }
            } else {
                dialog->reject();
            }
        });
        const QStringList tools = {"Label", "Text", "Field", "Line", "Rectangle", "Ellipse", "Image", "Barcode",
                                   "Graph", "Cross tab", "Table View"};
        const QStringList arranges = {"Align left", "Align right", "Center horizontally", "Center vertically",
                                      "Align top", "Align bottom", "Set widths the same", "Set heights the same",
                                      "Bring to Front", "Move to Back"};
        for (int step = 0; step < steps; ++step) {
            // Fetched anew in every step, because the dialogs of the step before may have removed
            // sections, and pointers kept from then would no longer be valid.
            const QList<PxdDesignSection *> sections = d.doc->designSections();
            QVERIFY(!sections.isEmpty());
            PxdDesignSection *ds = sections.at(int(random.bounded(sections.size())));
            QWidget *vp = ds->designArea()->viewport();
            const QList<PagrexItem *> items = ds->sectionScene()->allReportItems();
            PagrexItem *item = items.isEmpty() ? nullptr : items.at(int(random.bounded(items.size())));
            // The upper bound of bounded is exclusive: x runs from 10 to 399 and y from 4 to 119.
            const QPoint at(int(random.bounded(10, 400)), int(random.bounded(4, 120)));
            const QPoint to = at + QPoint(int(random.bounded(-40, 80)), int(random.bounded(-20, 40)));
            // Without an item both points fall back to the random one, so moving, resizing or
            // deleting in an empty section becomes a gesture on bare ground, which has to be
            // harmless too.
            const QPoint itemAt = item ? ds->designArea()->mapFromScene(item->sceneBoundingRect().center()) : at;
            const QPoint corner = item ? ds->designArea()->mapFromScene(item->sceneBoundingRect().bottomRight()) : at;
            // Values 0 to 13. Insert and undo own two numbers each, a chance of 2 in 14, while
            // every other action has one; 13 goes to the default branch.
            const int kind = int(random.bounded(14));
            QString what;
            switch (kind) {
            case 0:
            case 1: {
                const QString tool = tools.at(int(random.bounded(tools.size())));
                what = QStringLiteral("insert %1").arg(tool);
                QVERIFY(clickToolButton(d.window.get(), tool));
                // The way leads over the midpoint: from (100, 50) to (140, 70) it passes (120,
                // 60).
                drag(vp, {at, (at + to) / 2, to});
                break;
            }
            case 2:
                what = QStringLiteral("move");
                drag(vp, {itemAt, itemAt + QPoint(3, 2), to});
                break;
            case 3:
                what = QStringLiteral("resize");
                hover(vp, corner);
                drag(vp, {corner, corner + QPoint(4, 3), corner + QPoint(int(random.bounded(-20, 40)), 15)});
                break;
            case 4:
                what = QStringLiteral("select and delete");
                click(vp, itemAt);
                QTest::keyClick(ds->designArea(), Qt::Key_Delete);
                break;
            case 5:
                what = QStringLiteral("rubber band");
                hover(vp, at);
                // The band ends 200 and 80 beyond the random target, which makes it large enough
                // to catch several items for a later arrange.
                drag(vp, {at, at + QPoint(5, 5), to + QPoint(200, 80)});
                break;
            case 6:
                what = QStringLiteral("cut");
                click(vp, itemAt);
                QTest::keyClick(d.window.get(), Qt::Key_X, Qt::ControlModifier);
                break;
            case 7:
                what = QStringLiteral("paste");
                click(vp, at);
                QTest::keyClick(d.window.get(), Qt::Key_V, Qt::ControlModifier);
                break;
            case 8:
            case 9:
                what = QStringLiteral("undo");
                QTest::keyClick(d.window.get(), Qt::Key_Z, Qt::ControlModifier);
                // Pressed whether or not there is something to undo, so the keys are also tried on
                // an empty history.
                break;
            case 10:
                what = QStringLiteral("redo");
                QTest::keyClick(d.window.get(), Qt::Key_Y, Qt::ControlModifier);
                break;
            case 11: {
                const QString arrange = arranges.at(int(random.bounded(arranges.size())));
                what = arrange;
                // The selection is whatever earlier steps left, possibly nothing. Only the click
                // itself is checked here; the effects are covered by the checks after the switch.
                QVERIFY(clickToolButton(d.window.get(), arrange));
                break;
            }
            case 12:
                what = QStringLiteral("page dialog");
                QVERIFY(clickToolButton(d.window.get(), QStringLiteral("Report and page settings...")));
                break;
            default: {
                // The kind of section decides the dialog: group headers and footers have theirs in
                // the context menu, and the remaining sections use the tool button for details.
                const int type = ds->sectionScene()->type();
                if (type == PagrexSection::GroupHeader || type == PagrexSection::GroupFooter) {
                    what = QStringLiteral("group dialog");
                    onNextPopup([](QMenu *menu) {
                        for (QAction *a : menu->actions()) {
                            if (a->text() == QLatin1String("Group settings..."))
                                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                                  menu->actionGeometry(a).center());
                        }
                    });
                    // Near the top edge and to the right of the points the walk draws between,
                    // whose x stays below 480, to reach the section rather than an item.
                    openContextMenu(vp, {600, 3});
                } else {
                    what = QStringLiteral("detail dialog");
                    QVERIFY(clickToolButton(d.window.get(), QStringLiteral("Details and grouping...")));
                }
                break;
            }
            }
            // Several answers are queued, and a detail dialog can come round more than once, so
            // the step counts as done only when neither a modal nor a popup is left. The message
            // names seed, step and action, and the seed given as PXD_WALK_SEED repeats the
            // failure.
            QTRY_VERIFY2(!QApplication::activeModalWidget() && !QApplication::activePopupWidget(),
                         qPrintable(QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(what)));
            if (trace)
                qInfo("step %d: %s", step, qPrintable(what));
            // What the document shows is what its definition holds.
            for (PxdDesignSection *shown : d.doc->designSections())
                QVERIFY2(definitionSections(d.doc->definition()).contains(shown->sectionScene()),
                         qPrintable(QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(what)));
            // A dialog may have taken the activation, and the shortcuts of the next step need the
            // main window to have it.
            QApplication::setActiveWindow(d.window.get());
        }
        // The history left at the end still walks both ways.
        walkHistory(d);
        // Run after the walk through the history, so the text that is checked comes from items
        // that undo and redo have rebuilt.
        checkReadsBack(d.doc->definitionXml());
        d.doc->setModified(false);
    }
};

QTEST_MAIN(tst_PxdUndoSafety)
#include "tst_pxdundosafety.moc"
