/*
 * Drives the report designer's document window the way a user would: reports are created or opened
 * from a fixture file, mouse, key and menu input goes to the section views, and the outcome is
 * read from scenes, the undo stack, settings, XML text and the database. The helpers at the top
 * build a template with the engine's own writer, so that a read followed by a write can be
 * compared character for character. Each test opens its own designer through openDesigner. Dialogs
 * and popups appear while the triggering call is still running, so the handler that answers them
 * is installed before that call. The store tests share one test database and skip themselves where
 * none is available.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdcustomdatasource.h"
#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocumentcommands.h"
#include "report/designer/pxditemarranger.h"
#include "report/designer/pxditemtools.h"
#include "report/designer/pxdresizerbar.h"
#include "report/designer/pxdruler.h"
#include "report/designer/pxdsectiontitle.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/engine/pagrexxmldefwriter.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlineitem.h"
#include "report/program/zlbreporttemplate.h"
#include "support/testdb.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {


// Position and size go into the item data in millimetres and are not converted here. The z-value
// is set by hand, so the two items of the page header, which touch at 180 px, have a fixed
// stacking order.
PagrexItem *addItem(PagrexSection *section, const QString &tag, const QPointF &mm, const QSizeF &size, int z)
{
    PagrexItem *item = PagrexItemCreators::create(tag, nullptr);
    item->itemData()->pos = mm;
    item->itemData()->size = size;
    item->setZValue(z);
    section->addReportItem(item);
    return item;
}

// A template as the engine writes it: groups, a report header and footer,
// items at whole-pixel millimetres (6 px = 1.27 mm at 120 dpi).
QString fixtureText(bool withCustomSource)
{
    // The definition lives on the stack and ends with this function; what callers get is the text
    // written from it.
    PagrexDef definition;
    definition.options().setName(QStringLiteral("Fixture"));
    PagrexSection *header = definition.createPageHeader();
    // Converted at 120 dpi this label sits at (60, 12) px and measures 120 x 24. A length such as
    // 10 mm would be 47.24 px, and after rounding to 47 it would come back as 9.95 mm, which would
    // break the text comparison in readAndWriteBack.
    addItem(header, QStringLiteral("label"), QPointF(12.7, 2.54), QSizeF(25.4, 5.08), 0);
    addItem(header, QStringLiteral("rectangle"), QPointF(38.1, 1.27), QSizeF(12.7, 6.35), 1);
    definition.createReportHeader();
    PagrexSection *detail = definition.addDetail();
    addItem(detail, QStringLiteral("field"), QPointF(6.35, 1.27), QSizeF(25.4, 5.08), 0);
    // The group is tied to the detail, so the detail has to exist first; its header and footer are
    // then created through the group collection rather than by the definition.
    PagrexGroup *group = definition.groups().addGroup(detail);
    group->setId(QStringLiteral("G1"));
    // The ids the engine's reader gives group sections, so that the text reads back as it is.
    PagrexSection *groupHeader = definition.groups().createGroupHeader(group);
    groupHeader->setId(QStringLiteral("GH_G1"));
    addItem(groupHeader, QStringLiteral("label"), QPointF(1.27, 1.27), QSizeF(12.7, 5.08), 0);
    definition.groups().createGroupFooter(group)->setId(QStringLiteral("GF_G1"));
    definition.createReportFooter();
    definition.createPageFooter();
    // The id and the specification string are what customSourceOfAnUnknownId looks for in the text
    // after a round trip. The other tests leave the source out.
    if (withCustomSource) {
        auto *source = new PxdCustomDataSource(&definition);
        source->setId(QStringLiteral("TestData"));
        source->origin().spec = QStringLiteral("kept specification");
        definition.sources().addDataSource(source);
    }
    QString text;
    // The writer keeps a pointer to the string and fills it in writeReport(), so the definition
    // has to be set before that call and the string has to outlive the writer's work.
    PagrexXMLDefWriter writer(&text);
    writer.setDefinition(&definition);
    writer.writeReport();
    return text;
}

// Returns the path of the written file, or an empty string when it can't be created. QTemporaryDir
// deletes the directory in its destructor, so the caller's dir must live as long as the path is in
// use; the tests declare it ahead of the designer for that.
QString writeFixture(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("fixture.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The QFile destructor flushes and closes the file on return, so the caller can open the path
    // at once and finds the whole text there.
    file.write(text.toUtf8());
    return path;
}

// A kind that details refuse, standing for the table tool's item.
class DetailShyItem : public PagrexItem
{
public:
    // It carries the table's type number, so the designer handles it as a table: the page header
    // row of refusedKind expects the table dialog to open for it.
    DetailShyItem() : PagrexItem(new PagrexItemData(PagrexTableItemType)) {}
    void paintToOutput(PagrexOutput *, const QPointF &) override {}
    // The size the item has after a plain click, where no dragged rectangle supplies one.
    void setDefaultForEditor() override { setSceneSize(QSizeF(220, 100)); }
    // Refuses the detail and accepts the other section types, which gives refusedKind one row for
    // each outcome.
    bool isSupportedInSection(int sectionType) const override { return sectionType != PagrexSection::Detail; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

// Millimetres to whole pixels at 120 dpi: 10 mm is 47.24 and gives 47, 50.8 mm gives 240.
// Expectations for a whole section widget add 28 to this, in height for the title and resizer bar
// and in width as well.
int px(double mm)
{
    return qRound(mm * 120 / 25.4);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with the suffix _data
// supplies the rows for the slot it is named after. A failed QVERIFY or QCOMPARE returns from the
// current function at once, so clean-up that must happen has to come before the checks.
// m_sDatabase stays empty when there is no test database.
class tst_PxdDocument : public QObject
{
    Q_OBJECT

    QString m_sDatabase;

    // The false argument keeps Qt from opening the connection as a side effect; initTestCase has
    // opened it already, and the tests using it skip themselves otherwise.
    QSqlDatabase db() const { return QSqlDatabase::database(TestDb::sharedConnection(), false); }
    // Reports a failed statement as a warning with the driver's message and returns false, so that
    // callers can wrap it in QVERIFY and still see the cause in the log.
    bool sql(const QString &statement)
    {
        QSqlQuery query(db());
        if (query.exec(statement))
            return true;
        qWarning() << query.lastError().text();
        return false;
    }

private slots:
    void initTestCase()
    {
        // The item kinds have to be registered before any test asks PagrexItemCreators for one by
        // its tag, and also when there is no database, hence the place above the early return.
        registerPagrexItems();
        // Returning here is not a failure: the layout, input and undo tests need no database and
        // still run.
        if (!TestDb::available())
            return;
        m_sDatabase = TestDb::createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen());
    }
    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }
    // Runs before every test function and every data row, so settings left by one can't change the
    // next. closeCancelKeepsTheWindow depends on starting with none.
    void init() { clearSettings(); }
    // Runs after a failed test too. The loop closes nested dialogs one after the other, because
    // closing one can make the dialog beneath it the active one.
    void cleanup()
    {
        // A failed check may leave a modal or a popup behind.
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
    }

    // --- layout -------------------------------------------------------------------

    void newReportLayout()
    {
        // The argument is the snap switch: false leaves positions as the mouse gives them. With no
        // second argument the designer comes up with a new report titled "Test".
        Designer d = openDesigner(false);
        const QList<PxdDesignSection *> stacked = d.stacked();
        QCOMPARE(stacked.size(), 3);
        QCOMPARE(stacked.at(0)->sectionScene()->type(), int(PagrexSection::PageHeader));
        QCOMPARE(stacked.at(1)->sectionScene()->type(), int(PagrexSection::Detail));
        QCOMPARE(stacked.at(2)->sectionScene()->type(), int(PagrexSection::PageFooter));
        QCOMPARE(stacked.at(0)->titleBar()->title(), QStringLiteral("Page header"));
        // 10 mm at 96 dpi raised to 120: 47 px, plus title and bar.
        QCOMPARE(stacked.at(0)->sectionScene()->height(), 10.0);
        QCOMPARE(stacked.at(0)->height(), 75);
        const PagrexReportOptions &o = d.doc->definition()->options();
        // A section is as wide as the page without its left and right margins, converted to
        // pixels, plus the fixed 28 px.
        QCOMPARE(stacked.at(1)->width(), px(o.pageWidth() - o.margins().left - o.margins().right) + 28);
        // Laying out a new report must not count as an edit, or closing an untouched one would ask
        // about saving.
        QVERIFY(!d.doc->isModified());
        QCOMPARE(d.doc->windowTitle(), QStringLiteral("Test[*]"));
    }

    void groupsAndLabelMode()
    {
        QTemporaryDir dir;
        const QString path = writeFixture(dir, fixtureText(false));
        // openDesigner takes a function that fills the document and returns whether this worked;
        // on false d.doc is null, which the next line checks.
        Designer d = openDesigner(false, [&](PxdDocument *doc) { return doc->openFile(path); });
        QVERIFY(d.doc);
        QList<int> types;
        for (PxdDesignSection *ds : d.stacked())
            types << ds->sectionScene()->type();
        // The visual order from top to bottom, which differs from the order of creation in
        // fixtureText: there the detail is made before the group header, and the report footer
        // before the page footer.
        QCOMPARE(types, (QList<int>{PagrexSection::PageHeader, PagrexSection::ReportHeader,
                                    PagrexSection::GroupHeader, PagrexSection::Detail, PagrexSection::GroupFooter,
                                    PagrexSection::ReportFooter, PagrexSection::PageFooter}));

        PagrexReportOptions &o = d.doc->definition()->options();
        o.setReportType(PagrexReportOptions::Label);
        // The layout is changed in a copy and set back as a whole, and applyPageSize() then
        // carries the new options over to the section widgets.
        PagrexLabelLayout label = o.labelLayout();
        label.size = QSizeF(50.8, 25.4);
        o.setLabelLayout(label);
        d.doc->applyPageSize();
        // In label mode the detail takes the size of one label: 50.8 x 25.4 mm is 240 x 120 px, so
        // the widget is 268 x 148. The page header checked below keeps the width of the page.
        QCOMPARE(d.section(PagrexSection::Detail)->width(), px(50.8) + 28);
        QCOMPARE(d.section(PagrexSection::Detail)->height(), px(25.4) + 28);
        QCOMPARE(d.section(PagrexSection::PageHeader)->width(),
                 px(o.pageWidth() - o.margins().left - o.margins().right) + 28);
    }

    // --- inserting ----------------------------------------------------------------

    void insert_data()
    {
        // QFETCH needs the exact type of the column, so enum values are cast to int in the rows.
        // Points are viewport pixels; one point is a click, more are a drag from the first to the
        // last.
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<QRectF>("expected"); // null: nothing inserted
        QTest::addColumn<QString>("dialog");  // the dialog that opens, empty for none

        // With snapping on, the click goes to the nearest multiple of 6 in each direction: 62
        // becomes 60 and 34 becomes 36, one down and the other up.
        QTest::newRow("label click snapped") << int(PxdItemTools::LabelTool) << true
                                             << QList<QPoint>{{62, 34}} << QRectF(60, 36, 120, 18)
                                             << "PxdLabelPropDialog";
        // The drag ends where it began, so the line has no length and must not be inserted,
        // although the mouse moved in between.
        QTest::newRow("zero line") << int(PxdItemTools::LineTool) << false
                                   << QList<QPoint>{{50, 20}, {70, 30}, {50, 20}} << QRectF() << "";
        // Dragging up and to the left gives a rectangle with positive sides: the release point
        // (40, 60) becomes the top-left corner, with a size of 100 - 40 by 100 - 60.
        QTest::newRow("rectangle up-left") << int(PxdItemTools::RectangleTool) << false
                                           << QList<QPoint>{{100, 100}, {40, 60}} << QRectF(40, 60, 60, 40) << "";
        // The drag passes to the other side of the press point and comes back. The press point
        // (100, 100) stays the fixed corner, so the result is 30 x 20 from there and the stop at
        // (40, 60) leaves no trace.
        QTest::newRow("rectangle keeps its anchor")
            << int(PxdItemTools::RectangleTool) << false << QList<QPoint>{{100, 100}, {40, 60}, {130, 120}}
            << QRectF(100, 100, 30, 20) << "";
        QTest::newRow("ellipse keeps its anchor")
            << int(PxdItemTools::EllipseTool) << false << QList<QPoint>{{100, 100}, {40, 60}, {130, 120}}
            << QRectF(100, 100, 30, 20) << "";
        QTest::newRow("chart") << int(PxdItemTools::ChartTool) << false << QList<QPoint>{{20, 20}} << QRectF()
                               << "";
        // A click draws no rectangle, so the item gets a default size at the exact point clicked.
        QTest::newRow("text click") << int(PxdItemTools::TextTool) << false << QList<QPoint>{{20, 20}}
                                    << QRectF(20, 20, 120, 19) << "PxdTextPropDialog";
    }

    void insert()
    {
        QFETCH(int, tool);
        QFETCH(bool, snap);
        QFETCH(QList<QPoint>, path);
        QFETCH(QRectF, expected);
        QFETCH(QString, dialog);
        Designer d = openDesigner(snap);
        // A new page header is 10 mm high, about 47 px, too little for drags down to y = 120. At
        // 40 mm it has 189 px; arrangeSections() brings the widgets in line with the changed
        // definition.
        d.doc->definition()->pageHeader()->setHeight(40);
        d.doc->arrangeSections();
        PxdSectionScene *scene = d.scene(PagrexSection::PageHeader);
        d.window->itemTools()->activate(tool);
        QString opened;
        // The handler is installed just for rows that expect a dialog. In the others opened stays
        // a null string, which QString treats as equal to the empty one in the row.
        if (!dialog.isEmpty())
            onNextModal([&opened](QWidget *modal) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            });
        drag(d.viewport(PagrexSection::PageHeader), path);
        QCOMPARE(opened, dialog);
        // A tool serves for one insert; afterwards the selection tool is current again, and its
        // action has to show this as well. This holds for the rows that insert nothing, too.
        QCOMPARE(d.window->itemTools()->currentTool(), int(PxdItemTools::SelectionTool));
        QVERIFY(findAction(d.window.get(), QStringLiteral("Selection"))->isChecked());
        const QList<PagrexItem *> items = scene->allReportItems();
        // No rubber shape is left behind.
        QCOMPARE(scene->items().size(), items.size());
        if (expected.isNull()) {
            QVERIFY(items.isEmpty());
            // The chart tool and kinds without an item still count as an insert.
            QCOMPARE(d.doc->isModified(), tool != int(PxdItemTools::LineTool));
            return;
        }
        QCOMPARE(items.size(), 1);
        // The drawn rectangle has to match in scene pixels, so both position and size are taken
        // from the item in the scene, not from the millimetres in its data.
        QCOMPARE(QRectF(items.first()->pos(), items.first()->sceneSize()), expected);
        QVERIFY(d.doc->isModified());
        // Insertion and the dialog that was opened and closed without changes together make one
        // undo step.
        QCOMPARE(d.doc->undoStack()->count(), 1);
        if (tool == int(PxdItemTools::LabelTool))
            QCOMPARE(items.first()->text(), QStringLiteral("Text label"));
    }

    void refusedKind_data()
    {
        QTest::addColumn<int>("sectionType");
        QTest::addColumn<bool>("refused");
        QTest::newRow("detail") << int(PagrexSection::Detail) << true;
        QTest::newRow("page header") << int(PagrexSection::PageHeader) << false;
    }

    void refusedKind()
    {
        // Both rows send the same click with the same tool; the type of the section under it
        // decides whether the item is accepted.
        QFETCH(int, sectionType);
        QFETCH(bool, refused);
        const QString tag = QStringLiteral("table");
        // The stand-in takes the real kind's place for this test only.
        PagrexItemCreators::unregisterCreator(tag);
        PagrexItemCreators::registerCreator(tag, [](PagrexDef *) -> PagrexItem * { return new DetailShyItem; });
        Designer d = openDesigner(false);
        d.window->itemTools()->activate(PxdItemTools::TableTool);
        QString title, text, opened;
        // One handler serves both outcomes: the refusal is a message box, whose title and text are
        // recorded, while the properties dialog is just noted and closed.
        onNextModal([&](QWidget *modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            if (qobject_cast<QMessageBox *>(modal))
                answerBox(modal, QMessageBox::Ok, &title, &text);
            else
                modal->close();
        });
        click(d.viewport(sectionType), QPoint(20, 5));
        PagrexItemCreators::unregisterCreator(tag);
        registerPagrexItems();
        const int count = d.scene(sectionType)->allReportItems().size();
        if (refused) {
            QCOMPARE(title, QStringLiteral("Insert error"));
            QCOMPARE(text, QStringLiteral("This report item is not supported in this section."));
            QCOMPARE(count, 0);
        } else {
            QCOMPARE(opened, QStringLiteral("PxdTableItemDialog"));
            // Closing the dialog does not take the insert back; the item stays in the section.
            QCOMPARE(count, 1);
        }
        QCOMPARE(d.window->itemTools()->currentTool(), int(PxdItemTools::SelectionTool));
    }

    void fieldDefaultSize()
    {
        Designer d = openDesigner(false);
        // Zero stands for "no default set" and falls back to a width of 120, while the height of
        // 25 is used as given. Each dimension is thus decided by itself.
        d.window->designerOptions().defaultFieldWidth = 0;
        d.window->designerOptions().defaultFieldHeight = 25;
        d.window->itemTools()->activate(PxdItemTools::FieldTool);
        QString opened;
        onNextModal([&opened](QWidget *modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        click(d.viewport(PagrexSection::Detail), QPoint(10, 5));
        QCOMPARE(opened, QStringLiteral("PxdFieldPropDialog"));
        const QList<PagrexItem *> items = d.scene(PagrexSection::Detail)->allReportItems();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->sceneSize(), QSizeF(120, 25));
        QCOMPARE(items.first()->text(), QStringLiteral("Field"));
    }

    // --- keys ----------------------------------------------------------------------

    void arrowKeys_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<int>("moved");
        // Five pixels for a key press without the grid; with it the same press moves five grid
        // steps, 5 * 6 = 30.
        QTest::newRow("free") << false << 5;
        QTest::newRow("snapped, step 6") << true << 30;
    }

    void arrowKeys()
    {
        QFETCH(bool, snap);
        QFETCH(int, moved);
        Designer d = openDesigner(snap);
        PagrexItem *item = d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(12, 6));
        // The key goes to the design area of the section, and the item moves without any mouse
        // input. Starting from x = 12, a multiple of 6, the snapped row ends at 42, again on the
        // grid.
        QTest::keyClick(d.section(PagrexSection::Detail)->designArea(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(item->pos(), QPointF(12 + moved, 6));
        QCOMPARE(d.doc->undoStack()->count(), 1);
        d.doc->undoStack()->undo();
        QCOMPARE(item->pos(), QPointF(12, 6));
    }

    void deleteAcrossSectionsKeepsLocked()
    {
        Designer d = openDesigner(false);
        QList<PagrexItem *> made;
        // Fills made in the order header, header, detail, detail, so index 3 below is the second
        // label of the detail.
        for (int type : {int(PagrexSection::PageHeader), int(PagrexSection::Detail)}) {
            for (int i = 0; i < 2; ++i)
                made << d.place(type, QStringLiteral("label"), QPointF(10 + 130 * i, 5));
        }
        made.at(3)->itemData()->locked = true;
        QSignalSpy pushed(d.doc->undoStack(), &QUndoStack::indexChanged);
        // The key is sent to the detail alone, yet the items of the page header go as well:
        // deleting works on the selection of the whole document.
        QTest::keyClick(d.section(PagrexSection::Detail)->designArea(), Qt::Key_Delete);
        QCOMPARE(d.doc->undoStack()->count(), 2); // one remove command per section
        QVERIFY(d.doc->isModified());
        // Packs both counts into one number, tens for the page header and units for the detail: 22
        // is everything in place, 1 is just the locked label left.
        const auto remaining = [&] {
            return d.scene(PagrexSection::PageHeader)->allReportItems().size() * 10
                + d.scene(PagrexSection::Detail)->allReportItems().size();
        };
        QCOMPARE(remaining(), 1);
        QCOMPARE(made.at(3)->scene(), d.scene(PagrexSection::Detail));
        // One undo for each of the two commands. A single call would bring back the items of one
        // section and leave the other empty.
        d.doc->undoStack()->undo();
        d.doc->undoStack()->undo();
        QCOMPARE(remaining(), 22);
        d.doc->undoStack()->redo();
        d.doc->undoStack()->redo();
        QCOMPARE(remaining(), 1);
        // Redo must pass over the locked item just as the first deletion did.
        QCOMPARE(made.at(3)->scene(), d.scene(PagrexSection::Detail));
    }

    void returnOpensTheDialog()
    {
        Designer d = openDesigner(false);
        d.place(PagrexSection::Detail, QStringLiteral("barcode"), QPointF(0, 0));
        QString opened;
        onNextModal([&opened](QWidget *modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        // Return does the same as asking for the properties of the item: the dialog belongs to its
        // kind, here a barcode. Closing it leaves the item where it is.
        QTest::keyClick(d.section(PagrexSection::Detail)->designArea(), Qt::Key_Return);
        QCOMPARE(opened, QStringLiteral("PxdBarcodePropDialog"));
        QCOMPARE(d.scene(PagrexSection::Detail)->allReportItems().size(), 1);
    }

    // --- undo ---------------------------------------------------------------------

    void insertUndoRedoRenumbers()
    {
        Designer d = openDesigner(false);
        d.window->itemTools()->activate(PxdItemTools::RectangleTool);
        drag(d.viewport(PagrexSection::Detail), {{10, 5}, {40, 30}});
        // value(0) gives a null pointer for an empty list instead of asserting as at(0) would, so
        // a failed insert shows up in the check below and not as a crash.
        PagrexItem *item = d.scene(PagrexSection::Detail)->allReportItems().value(0);
        QVERIFY(item);
        const double first = item->zValue();
        d.doc->undoStack()->undo();
        // Undo takes the item out of the scene without deleting it. The same object is put back by
        // redo, so the pointer held here stays valid throughout.
        QVERIFY(!item->scene());
        d.doc->undoStack()->redo();
        QCOMPARE(item->scene(), d.scene(PagrexSection::Detail));
        // Redo gives the item a new, higher z-value instead of the old one, so it comes back in
        // front.
        QVERIFY(item->zValue() > first);
    }

    void dragOfTwoItemsIsOneStep()
    {
        Designer d = openDesigner(false);
        QList<PagrexItem *> items;
        for (int i = 0; i < 2; ++i)
            items << d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(10, 5 + 20 * i));
        QWidget *vp = d.viewport(PagrexSection::Detail);
        // The press lands on the first label, and the pointer then goes from (60, 12) to (90, 16).
        // Both labels have to move by the whole distance of (30, 4): the first from (10, 5) to
        // (40, 9), the second from (10, 25) to (40, 29).
        mouse(vp, QEvent::MouseButtonPress, {60, 12}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        mouse(vp, QEvent::MouseMove, {70, 14}, Qt::NoButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseMove, {90, 16}, Qt::NoButton, Qt::LeftButton);
        mouse(vp, QEvent::MouseButtonRelease, {90, 16}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(items[0]->pos(), QPointF(40, 9));
        QCOMPARE(items[1]->pos(), QPointF(40, 29));
        // Two mouse moves and two items, but one step: the command is made from the start and end
        // positions, not from each event.
        QCOMPARE(d.doc->undoStack()->count(), 1);
        d.doc->undoStack()->undo();
        QCOMPARE(items[0]->pos(), QPointF(10, 5));
        QCOMPARE(items[1]->pos(), QPointF(10, 25));
        d.doc->undoStack()->redo();
        QCOMPARE(items[1]->pos(), QPointF(40, 29));
    }

    // moveItems() judges by the item it is handed whether anything moved. The other item has been
    // shifted already, but as long as the first is where it was, no command is pushed.
    void moveOfAnUnmovedFirstItemIsNotPushed()
    {
        Designer d = openDesigner(false);
        PxdSectionScene *scene = d.scene(PagrexSection::Detail);
        QList<PagrexItem *> items;
        for (int i = 0; i < 2; ++i)
            items << d.place(PagrexSection::Detail, QStringLiteral("label"), QPointF(0, 0), false);
        items[1]->setPos(30, 30);
        scene->moveItems(items[0], false);
        QCOMPARE(d.doc->undoStack()->count(), 0);
        items[0]->setPos(30, 30);
        scene->moveItems(items[0], false);
        QCOMPARE(d.doc->undoStack()->count(), 1);
    }

    void resizeByHandleIsOneStep()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = d.place(PagrexSection::Detail, QStringLiteral("rectangle"), QPointF(10, 5)); // 36 x 36
        QWidget *vp = d.viewport(PagrexSection::Detail);
        // The handle under the pointer is found on hovering, so this has to come before the press.
        // The item spans (10, 5) to (46, 41), which puts its bottom-right handle exactly here.
        hover(vp, {46, 41}); // over the bottom-right handle
        QCOMPARE(item->handles().active(), 4);
        drag(vp, {{46, 41}, {56, 45}, {66, 51}});
        // The pointer travels by (20, 10), and 36 x 36 grows by that to 56 x 46. The top-left
        // corner stays put, as the position check after the undo also expects.
        QCOMPARE(item->sceneSize(), QSizeF(56, 46));
        QCOMPARE(d.doc->undoStack()->count(), 1);
        d.doc->undoStack()->undo();
        QCOMPARE(item->sceneSize(), QSizeF(36, 36));
        QCOMPARE(item->pos(), QPointF(10, 5));
        d.doc->undoStack()->redo();
        QCOMPARE(item->sceneSize(), QSizeF(56, 46));
    }

    void lineEndDragIsOneStep()
    {
        Designer d = openDesigner(false);
        d.window->itemTools()->activate(PxdItemTools::LineTool);
        drag(d.viewport(PagrexSection::Detail), {{10, 10}, {60, 30}});
        auto *line = dynamic_cast<PagrexLineItem *>(d.scene(PagrexSection::Detail)->allReportItems().value(0));
        QVERIFY(line);
        QCOMPARE(line->line(), QLineF(10, 10, 60, 30));
        line->setSelected(true);
        // Records the present geometry as the state before the drag. The undo step is built
        // against it and has to lead back to the line ending at (60, 30).
        line->storeGeometry();
        QWidget *vp = d.viewport(PagrexSection::Detail);
        hover(vp, {60, 30});
        QCOMPARE(line->handles().active(), 9);
        drag(vp, {{60, 30}, {70, 35}, {80, 40}});
        QCOMPARE(line->line(), QLineF(10, 10, 80, 40));
        // The insert is the first step, the drag of the end point the second, so a single undo
        // restores the old end and leaves the line in the scene.
        QCOMPARE(d.doc->undoStack()->count(), 2);
        d.doc->undoStack()->undo();
        QCOMPARE(line->line(), QLineF(10, 10, 60, 30));
        d.doc->undoStack()->redo();
        QCOMPARE(line->line(), QLineF(10, 10, 80, 40));
    }

    void alignLeft_data()
    {
        QTest::addColumn<bool>("withReference");
        QTest::newRow("first met") << false;
        QTest::newRow("reference item") << true;
    }

    void alignLeft()
    {
        QFETCH(bool, withReference);
        Designer d = openDesigner(false);
        PxdSectionScene *header = d.scene(PagrexSection::PageHeader);
        PxdSectionScene *detail = d.scene(PagrexSection::Detail);
        PagrexItem *a = PagrexItemCreators::create(QStringLiteral("label"), d.doc->definition());
        PagrexItem *b = PagrexItemCreators::create(QStringLiteral("label"), d.doc->definition());
        PagrexItem *c = PagrexItemCreators::create(QStringLiteral("label"), d.doc->definition());
        // The starting positions differ in x, and the items are spread over two sections, so the
        // result shows which of them supplied the left edge.
        a->setPos(10, 2);
        b->setPos(50, 2);
        c->setPos(90, 20);
        header->addSceneItem(a, true);
        detail->addSceneItem(b, true);
        detail->addSceneItem(c, true);
        if (withReference) {
            c->setSelected(true); // alone: the reference
            QCOMPARE(d.doc->arranger()->firstSelectedItem(), c);
        }
        for (PagrexItem *item : {a, b, c})
            item->setSelected(true);
        // Without a reference the first item met supplies the edge: a in the page header, x = 10.
        // With one, the edge is that of c, x = 90, even though the header comes first.
        d.window->documentCommands()->alignLeft();
        const double x = withReference ? 90 : 10;
        for (PagrexItem *item : {a, b, c})
            QCOMPARE(item->pos().x(), x);
        // Items of two sections are moved by one command, unlike the deletion, which pushes one
        // for each section.
        QCOMPARE(d.doc->undoStack()->count(), 1);
        d.doc->undoStack()->undo();
        QCOMPARE(a->pos().x(), 10.0);
        QCOMPARE(b->pos().x(), 50.0);
        QCOMPARE(c->pos().x(), 90.0);
    }

    void frontAndBack()
    {
        Designer d = openDesigner(false);
        PxdSectionScene *scene = d.scene(PagrexSection::Detail);
        PagrexItem *a = PagrexItemCreators::create(QStringLiteral("label"), d.doc->definition());
        PagrexItem *b = PagrexItemCreators::create(QStringLiteral("label"), d.doc->definition());
        scene->addSceneItem(a, true);
        scene->addSceneItem(b, true);
        // Adding an item raises the scene's counter. The two items have used it up to 2, and
        // bringing to the front puts a at that value, above both.
        QCOMPARE(scene->itemCounter(), 2);
        a->setSelected(true);
        d.doc->arranger()->bringToFront();
        QCOMPARE(a->zValue(), 2.0);
        QCOMPARE(d.doc->undoStack()->count(), 1);
        d.doc->arranger()->sendToBack();
        // Sending to the back gives a negative value. Its size has grown from 2 to 3, so it lies
        // below whatever an earlier call could have sent back.
        QCOMPARE(a->zValue(), -3.0);
        d.doc->undoStack()->undo();
        QCOMPARE(a->zValue(), -3.0); // the z-values are not steps of their own
        a->setSelected(false);
        d.doc->arranger()->bringToFront();
        // QUndoStack::count() includes undone steps until a new push drops them, so it does not go
        // down with the undo above.
        QCOMPARE(d.doc->undoStack()->count(), 2);
    }

    // --- zoom and resize ------------------------------------------------------------

    void zoomLevels()
    {
        Designer d = openDesigner(false);
        PxdDesignArea *area = d.section(PagrexSection::Detail)->designArea();
        QSignalSpy levels(area, &PxdDesignArea::zoomLevelChanged);
        area->zoomOut();
        // Zooming out on a fresh area changes nothing, so no signal may be sent; the count at the
        // end relies on this.
        QCOMPARE(levels.count(), 0);
        area->setZoomLevel(5);
        // The step is a float constant. 0.3f widened to double is about 0.300000012, and QCOMPARE
        // is strict enough for doubles to tell that from 0.3, so the expected value has to be
        // built in the same way.
        QCOMPARE(area->zoomScale(), 1 + 5 * double(0.3f));
        // Levels are held at -10 or above. -20 is cut to -10 and reported; -30 ends at the same
        // level and is not, which leaves two signals in all.
        area->setZoomLevel(-20);
        QCOMPARE(area->zoomLevel(), -10);
        area->setZoomLevel(-30);
        QCOMPARE(levels.count(), 2);

        // Zooms the whole document, here to the scale of level 1, although the detail's area was
        // left at -10. The height of the page header becomes qRound(1.3 * 47) + 28 = 89: the
        // contents scale, title and bar don't.
        d.doc->zoom(0);
        const double scale = d.doc->zoomScale();
        QCOMPARE(scale, 1 + double(0.3f));
        QCOMPARE(d.section(PagrexSection::PageHeader)->height(), qRound(scale * 47) + 28);
        QVERIFY(!d.doc->isModified());
        // Zooming has to leave the modified flag as it is in both states: it neither marks a clean
        // document nor clears a changed one.
        d.doc->setDocumentModified();
        d.doc->zoom(2);
        QVERIFY(d.doc->isModified());
        QCOMPARE(d.section(PagrexSection::PageHeader)->height(), 75);
    }

    void resizerBarAboveTheTitle()
    {
        Designer d = openDesigner(false);
        PxdDesignSection *ds = d.section(PagrexSection::Detail);
        QWidget *bar = ds->resizerBar();
        QSignalSpy dragged(ds->resizerBar(), &PxdResizerBar::barDragged);
        mouse(bar, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
        // The pointer ends far above the section. The signal passes the raw -200 on, and the
        // section turns it into a height of zero: 28 px remain for title and bar, never a negative
        // height.
        mouse(bar, QEvent::MouseMove, {3, -200}, Qt::NoButton, Qt::LeftButton);
        mouse(bar, QEvent::MouseButtonRelease, {3, -200}, Qt::LeftButton, Qt::NoButton);
        // value() returns an empty entry if the signal never came, so a missing signal fails the
        // comparison instead of crashing the test.
        QCOMPARE(dragged.value(0).value(0).toInt(), -200);
        QCOMPARE(ds->height(), 28);
        QCOMPARE(ds->sectionScene()->height(), 0.0);
        QVERIFY(d.doc->isModified());
    }

    // --- context menu ------------------------------------------------------------------

    void contextMenu_data()
    {
        QTest::addColumn<int>("sectionType");
        QTest::addColumn<bool>("onItem");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("expected");
        // The lists hold the menu from top to bottom, with "-" for a separator. Two in a row in
        // the part for empty space are intended: the menu's own list of actions is compared,
        // including separators that a style might not show.
        const QStringList itemPart = {"Item properties...", "Copy", "Cut", "Delete item", "Lock item", "-",
                                      "Bring to front", "Move to back", "-"};
        const QStringList empty = {"-", "-", "Paste", "-", "Insert Field", "Insert Label", "Insert Text",
                                   "Insert Barcode"};
        QStringList lockedPart = itemPart;
        // Index 4 is "Lock item". A locked item differs from a free one in this entry alone.
        lockedPart[4] = QStringLiteral("Unlock item");
        QTest::newRow("item on a detail") << int(PagrexSection::Detail) << true << false
                                          << itemPart + QStringList{"Section properties...", "Detail and groups...",
                                                                    "-"};
        // A page header has no dialog for groups, so the entry between "Section properties..." and
        // the separator is absent.
        QTest::newRow("locked item on a header") << int(PagrexSection::PageHeader) << true << true
                                                 << lockedPart + QStringList{"Section properties...", "-"};
        QTest::newRow("empty detail") << int(PagrexSection::Detail) << false << false
                                      << QStringList{"Section properties...", "Detail and groups..."} + empty;
        QTest::newRow("empty group header") << int(PagrexSection::GroupHeader) << false << false
                                            << QStringList{"Section properties...", "Group settings..."} + empty;
    }

    void contextMenu()
    {
        QFETCH(int, sectionType);
        QFETCH(bool, onItem);
        QFETCH(bool, locked);
        QFETCH(QStringList, expected);
        // The fixture is needed for its group header, which a new report does not have.
        QTemporaryDir dir;
        const QString path = writeFixture(dir, fixtureText(false));
        Designer d = openDesigner(false, [&](PxdDocument *doc) { return doc->openFile(path); });
        QVERIFY(d.doc);
        PxdSectionScene *scene = d.scene(sectionType);
        PagrexItem *item = nullptr;
        if (onItem) {
            item = PagrexItemCreators::create(QStringLiteral("label"), d.doc->definition());
            item->setDefaultForEditor();
            // In the page header this point also lies within the fixture's rectangle, which spans
            // 180 to 240 px. The added label has to be the one hit, as the expected "Unlock item"
            // comes from its locked flag.
            item->setPos(200, 5);
            item->itemData()->locked = locked;
            scene->addSceneItem(item, true);
        }
        QStringList shown;
        onNextPopup([&shown](QMenu *menu) {
            for (QAction *a : menu->actions())
                shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
            menu->close();
        });
        // (210, 10) is inside the label added above; x = 500 is to the right of the fixture's
        // items, whose furthest edge is at 240.
        openContextMenu(d.viewport(sectionType), onItem ? QPoint(210, 10) : QPoint(500, 10));
        QCOMPARE(shown, expected);
    }

    void contextMenuLocksAnItem()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = PagrexItemCreators::create(QStringLiteral("label"), d.doc->definition());
        item->setDefaultForEditor();
        d.scene(PagrexSection::Detail)->addSceneItem(item, true);
        // Selecting the entry and pressing Return triggers it through the menu, as a user would,
        // and closes the popup. Calling the action directly would leave the popup open.
        onNextPopup([](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->text() == QLatin1String("Lock item"))
                    menu->setActiveAction(a);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        openContextMenu(d.viewport(PagrexSection::Detail), QPoint(10, 5));
        QVERIFY(item->itemData()->locked);
    }

    // --- the main window with a document ------------------------------------------------

    void actionsWithADocument()
    {
        Designer d = openDesigner(false);
        QAction *save = findAction(d.window.get(), QStringLiteral("&Save"));
        QAction *copy = findAction(d.window.get(), QStringLiteral("&Copy"));
        QAction *cut = findAction(d.window.get(), QStringLiteral("Cu&t"));
        // The window learns of its active document through the event loop, so the check is
        // repeated until it holds or times out.
        QTRY_COMPARE(d.window->activeDocument(), d.doc);
        // Save follows the modified flag of the active document without a call to updateActions():
        // both changes of the flag below have to reach the action by themselves.
        QVERIFY(!save->isEnabled());
        d.doc->setDocumentModified();
        QVERIFY(save->isEnabled());
        d.doc->setModified(false);
        QVERIFY(!save->isEnabled());
        d.window->updateActions();
        // Copy and cut are enabled by the document being there; nothing has been placed or
        // selected.
        QVERIFY(copy->isEnabled());
        QVERIFY(cut->isEnabled());

        // QTRY_COMPARE needs both sides to be of one type, hence the cast to the pointer type that
        // the tree returns.
        QTRY_COMPARE(d.window->dataSourceTree()->definition(), static_cast<PagrexDef *>(d.doc->definition()));
        // With no active document the tree has to let go of the definition, or it would keep
        // pointing into a document that may be closed next.
        d.window->documentActivated(nullptr);
        QVERIFY(!d.window->dataSourceTree()->definition());
    }

    void windowMenuMnemonics()
    {
        Designer d = openDesigner(false);
        // With the report opened by openDesigner this makes ten. Each document joins the window
        // before its report is created and before its subwindow is asked for.
        for (int i = 2; i <= 10; ++i) {
            auto *doc = new PxdDocument(d.window.get());
            d.window->addDocument(doc);
            doc->newReport(QStringLiteral("R%1").arg(i));
            doc->subWindow()->show();
        }
        d.window->updateWindowMenu();
        QMenu *menu = nullptr;
        for (QAction *a : d.window->menuBar()->actions()) {
            if (a->menu() && a->menu()->title() == QLatin1String("&Window"))
                menu = a->menu();
        }
        QVERIFY(menu);
        QStringList titles;
        // The entries for documents are the checkable ones; commands and separators in the same
        // menu are passed over.
        for (QAction *a : menu->actions()) {
            if (a->isCheckable())
                titles << a->text();
        }
        QCOMPARE(titles.size(), 10);
        // The first nine get their digit as a mnemonic. "10" has two digits and no single key, so
        // the tenth entry is numbered without an ampersand.
        QCOMPARE(titles.at(0), QStringLiteral("&1 Test"));
        QCOMPARE(titles.at(8), QStringLiteral("&9 R9"));
        QCOMPARE(titles.at(9), QStringLiteral("10 R10"));
    }

    // --- store ------------------------------------------------------------------------

    void storeInDatabase()
    {
        if (!TestDb::available())
            QSKIP("no test database");
        QVERIFY(sql(QStringLiteral("DELETE FROM Clients_Formats")));
        // A template whose name differs from the stored one by case alone. A search that ignores
        // case would take this row for the document's own and overwrite it.
        QVERIFY(sql(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data) "
                                   "VALUES ('label', 1, '', '')")));
        Designer d = openDesigner(false, [](PxdDocument *doc) {
            doc->newReport(QStringLiteral("Label"));
            return true;
        });
        // Two values that are no part of the report's XML text as compared below; they have to
        // arrive in the Params column instead.
        d.doc->definition()->programContext().showInKind = 3;
        d.doc->definition()->programContext().descriptionTransform = 7;
        d.doc->setDocumentModified();
        QVERIFY(d.doc->storeInDatabase());
        QVERIFY(!d.doc->isModified());
        QSqlQuery query(db());
        // Ordering by ID puts the row inserted above first and the stored report second, which the
        // two calls of next() rely on.
        QVERIFY(query.exec(QStringLiteral("SELECT Name, Params, Data FROM Clients_Formats WHERE Type = 1 "
                                          "ORDER BY ID")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("label"));
        QCOMPARE(query.value(2).toString(), QString()); // the other template is left alone
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Label"));
        // Params and Data hold hexadecimal text, so the bytes are restored first and then decoded.
        const ReportTemplateParams params = decodeReportParams(QByteArray::fromHex(query.value(1).toByteArray()));
        QCOMPARE(params.showInKind, 3u);
        // This closes the comparison of the parameters; the definition is checked apart, since its
        // column has its own decoding.
        QCOMPARE(params.descriptionTransform, 7u);
        // The stored text names its encoding in the declaration; the rest is the definition.
        const auto body = [](const QString &xml) { return xml.mid(xml.indexOf(QLatin1String("<Pagrex "))); };
        const QString stored = decodeReportDefinition(QByteArray::fromHex(query.value(2).toByteArray()));
        QVERIFY(stored.startsWith(QLatin1String("<?xml")));
        // Everything from the root element on has to be equal. The declaration before it is cut
        // off on both sides, as it may differ in the encoding it names.
        QCOMPARE(body(stored), body(d.doc->definitionXml()));
        // Exactly two rows: storing has added one and left no duplicate.
        QVERIFY(!query.next());
    }

    void failedStoreIsReported()
    {
        if (!TestDb::available())
            QSKIP("no test database");
        QVERIFY(sql(QStringLiteral("DELETE FROM Clients_Formats")));
        // The trigger makes the server refuse the insert with a text that can be recognised again
        // in the message box.
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER refuse_template BEFORE INSERT ON Clients_Formats "
                                                "FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                                "SET MESSAGE_TEXT = 'refused by the test'"),
                                 m_sDatabase));
        Designer d = openDesigner(false);
        d.doc->setDocumentModified();
        QString title, text;
        onNextModal([&](QWidget *modal) { answerBox(modal, QMessageBox::Ok, &title, &text); });
        const bool stored = d.doc->storeInDatabase();
        // The trigger goes before the result is checked. If a check failed first, it would stay
        // and refuse the insert that closeSaveStores needs.
        QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER refuse_template"), m_sDatabase));
        QVERIFY(!stored);
        QCOMPARE(title, QStringLiteral("Pagrex Designer"));
        QVERIFY2(text.contains(QLatin1String("refused by the test")), qPrintable(text));
        // After a failed store the changes exist in memory alone, so the document has to stay
        // marked and ask again on closing.
        QVERIFY(d.doc->isModified());
    }

    // --- reader and writer -----------------------------------------------------------

    void readAndWriteBack()
    {
        const QString text = fixtureText(false);
        QTemporaryDir dir;
        const QString path = writeFixture(dir, text);
        Designer d = openDesigner(false, [&](PxdDocument *doc) { return doc->openFile(path); });
        QVERIFY(d.doc);
        // Exact equality covers order, ids and rounding in one check. It depends on the fixture's
        // ids for the group sections and on lengths that survive the way to pixels and back.
        QCOMPARE(d.doc->definitionXml(), text);
        QVERIFY(!d.doc->isModified());
        QCOMPARE(d.doc->windowTitle(), path + QStringLiteral("[*]"));

        PxdSectionScene *header = d.scene(PagrexSection::PageHeader);
        const QList<PagrexItem *> items = header->allReportItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0)->pos(), QPointF(px(12.7), px(2.54)));
        QCOMPARE(items.at(0)->sceneSize(), QSizeF(px(25.4), px(5.08)));
        // Loading also has to record the geometry that later moves and resizes are compared with.
        // Without it the first drag would be undone to a wrong place.
        QCOMPARE(items.at(0)->handles().storedPos(), items.at(0)->pos());
        QCOMPARE(items.at(1)->handles().storedSize(), QSizeF(px(12.7), px(6.35)));
    }

    void customSourceOfAnUnknownId()
    {
        const QString text = fixtureText(true);
        QTemporaryDir dir;
        const QString path = writeFixture(dir, text);
        Designer d = openDesigner(false, [&](PxdDocument *doc) { return doc->openFile(path); });
        QVERIFY(d.doc);
        auto *source = qobject_cast<PxdCustomDataSource *>(d.doc->definition()->sources().dataSource(QStringLiteral("TestData")));
        QVERIFY(source);
        // The source is rebuilt as an empty shell: it opens, but has no columns, no rows and no
        // next record, so the designer can show a report whose data it can't supply.
        QCOMPARE(source->type(), 5);
        QCOMPARE(source->origin().kind, 0);
        QVERIFY(source->columnNames().isEmpty());
        QCOMPARE(source->size(), 0);
        QCOMPARE(source->indexOfColumn(QStringLiteral("x")), -1);
        QVERIFY(source->open());
        QVERIFY(!source->hasNext());
        // The specification is carried along unread and has to be written back as it was, or
        // saving the report would lose it.
        const QString written = d.doc->definitionXml();
        QVERIFY2(written.contains(QLatin1String("type=\"custom\"")) && written.contains(QLatin1String("TestData"))
                     && written.contains(QLatin1String("kept specification")),
                 qPrintable(written));
        QCOMPARE(written, text);

        // The engine's reader alone has nobody to make it.
        PagrexDef plain;
        PagrexSource file;
        file.setFileName(path);
        file.setReportDef(&plain);
        PagrexXMLDefReader reader(&plain);
        QVERIFY(file.load(&reader));
        QVERIFY(!plain.sources().dataSource(QStringLiteral("TestData")));
    }

    void unreadableFileIsRefused()
    {
        QTemporaryDir dir;
        const QString path = writeFixture(dir, QStringLiteral("<Pagrex version=\"2.20.1\"><options"));
        QString title;
        // The message appears while openDesigner is still opening the file, so the handler has to
        // be in place before the designer exists.
        onNextModal([&](QWidget *modal) { answerBox(modal, QMessageBox::Ok, &title); });
        Designer d = openDesigner(false, [&](PxdDocument *doc) { return doc->openFile(path); });
        // A refused file leaves no half-made document: the pointer is null and the window's list
        // is empty.
        QVERIFY(!d.doc);
        QCOMPARE(title, QStringLiteral("Pagrex Designer"));
        QVERIFY(d.window->documents().isEmpty());
    }

    // --- closing ------------------------------------------------------------------------

    void closeCancelKeepsTheWindow()
    {
        Designer d = openDesigner(false);
        d.doc->setDocumentModified();
        QString text;
        onNextModal([&](QWidget *modal) { answerBox(modal, QMessageBox::Cancel, nullptr, &text); });
        // The signal must not come when closing is cancelled, as receivers would take the window
        // for gone.
        QSignalSpy closing(d.window.get(), &PxdMainWindow::aboutToClose);
        d.window->close();
        QCOMPARE(text, QStringLiteral("'Test' has been modified.\nDo you want to save your changes?"));
        QCOMPARE(closing.count(), 0);
        QCOMPARE(d.window->documents().size(), 1);
        QVERIFY(d.doc->isModified());
        // The settings are still empty, as init() left them: a cancelled close writes nothing.
        QVERIFY(settingsText().isEmpty());
    }

    void closeSaveStores()
    {
        if (!TestDb::available())
            QSKIP("no test database");
        QVERIFY(sql(QStringLiteral("DELETE FROM Clients_Formats")));
        Designer d = openDesigner(false);
        // A QPointer turns null when the document is destroyed, so the end of its life can be
        // observed without touching a deleted object.
        QPointer<PxdDocument> doc = d.doc;
        d.doc->setDocumentModified();
        onNextModal([&](QWidget *modal) { answerBox(modal, QMessageBox::Save); });
        d.doc->subWindow()->close();
        // The document is deleted by way of the event loop after its subwindow closes; this waits
        // for it before the database is looked at.
        QTRY_VERIFY(doc.isNull());
        QSqlQuery query(db());
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM Clients_Formats WHERE Name = 'Test' AND Type = 1")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
    }
};

// The macro supplies main() with a QApplication, which the widgets need. As the class with
// Q_OBJECT is defined in this source file and not in a header, the generated moc code has to be
// included below it, or its meta-object would be missing at link time.
QTEST_MAIN(tst_PxdDocument)
#include "tst_pxddocument.moc"
