/*
 * Checks how the data-source tree lists a report definition and what its entries become when they
 * are used. The fill method builds a fixed set of sources, variables and parameters; filledTree,
 * or the document's own update, turns them into branches, and itemAt then finds an entry by its
 * text path. From there the tests ask for an entry's expression, double-click it or drop a
 * selection on a section scene. The target matters: a column of the source a detail iterates is
 * named bare, and elsewhere it carries the source's id. SQL columns come from opening the source,
 * so the private connection must be open before a tree is filled.
 */
#include "documenttestsupport.h"
#include "titledmodel.h"
#include "treetestsupport.h"

#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddatasourcetreedockwidget.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexsourcenotes.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/engine/pagrexstringlistdatasource.h"
#include "report/engine/pagrexvariable.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/testdb.h"

#include <QDockWidget>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using TreeTest::itemAt;

namespace {


// Keeps the order in which the tree shows the children, so comparing the result checks the sorting
// as well as the content.
QStringList childTexts(QTreeWidgetItem *branch)
{
    QStringList texts;
    for (int i = 0; i < branch->childCount(); ++i)
        texts << branch->child(i)->text(0);
    return texts;
}

} // namespace

// Holds what the tests share: the database, the credential store and the item model. Definitions
// and trees are local to each test, so they are gone before these members are.
class tst_PxdDataSourceTree : public QObject
{
    Q_OBJECT

    QString m_sDatabase;
    // Made the current store in initTestCase and taken out again in cleanupTestCase, so the global
    // pointer never outlives this member.
    ZlcMemoryCredentialStore m_store;
    // Sources receive the address of this model, so it has to live longer than every definition
    // filled with it.
    TitledModel m_model;

    // The report every test shows: an enabled and a disabled SQL source, a
    // string list with a brief description, an item model with titles, two
    // variables and four parameters.
    void fill(PagrexDef *definition)
    {
        // The SQL sources set no connection of their own, so they depend on the one named here.
        definition->setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
        // Both SQL sources run the same query, so the columns shown for ds1 and missing for ds2
        // come down to the enabled flag.
        const auto sql = [definition](const QString &id, bool enabled) {
            auto *source = new PagrexSQLDataSource(definition);
            source->setId(id);
            source->origin().spec = QStringLiteral("SELECT UnitID, LotID FROM Units");
            source->setEnabled(enabled);
            definition->sources().addDataSource(source);
        };
        sql(QStringLiteral("ds1"), true);
        sql(QStringLiteral("ds2"), false);
        auto *list = new PagrexStringListDataSource(definition);
        list->setId(QStringLiteral("grades"));
        // The tree shows this text instead of the id, while expressions go on using the id: the
        // entry reads Grades list, its column yields grades.col0.
        list->notes().briefDescription = QStringLiteral("Grades list");
        list->setStringList({QStringLiteral("A")});
        definition->sources().addDataSource(list);
        auto *model = new PagrexItemModelDataSource(definition);
        model->setId(QStringLiteral("model"));
        model->setModel(&m_model);
        definition->sources().addDataSource(model);
        // Added out of order on purpose, so that the tree has to sort them to count, total.
        for (const char *id : {"total", "count"}) {
            auto *variable = new PagrexVariable;
            variable->setId(QLatin1String(id));
            definition->addVariable(variable);
        }
        // The mix of cases shows the sort order: Batch, LotID, a, b, with capitals ahead of small
        // letters.
        for (const char *name : {"b", "LotID", "a", "Batch"})
            definition->addParameter(QLatin1String(name), 1);
    }

    std::unique_ptr<PxdDataSourceTree> filledTree(PagrexDef *definition)
    {
        auto tree = std::make_unique<PxdDataSourceTree>();
        // Set before the branches are filled, because sources are opened during updateDataSources
        // and their errors go to this object. It belongs to the definition, so the definition must
        // outlive the tree; callers declare it first.
        tree->setErrorObject(&definition->error());
        tree->updateDataSources(definition);
        tree->updateVariables(definition);
        tree->updateParameters(definition);
        // Added one by one in the engine's order, which the tree has to keep, unlike that of the
        // variables and parameters.
        for (const QString &name : PagrexExpressionNames::systemVariableNames())
            tree->addSystemVariable(name);
        return tree;
    }

private slots:
    void initTestCase()
    {
        registerPagrexItems();
        ZlcCredentialStore::setCurrent(&m_store);
        // Required for the whole class here, since nearly all tests list SQL columns that exist
        // only when the query can run.
        TESTDB_REQUIRE();
        m_sDatabase = TestDb::createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(TestDb::open(TestDb::privateConnection(), m_sDatabase).isOpen());
    }

    void init()
    {
        clearSettings();
    }

    void cleanupTestCase()
    {
        TestDb::close(TestDb::privateConnection());
        // Withdraws the store while m_store still exists.
        ZlcCredentialStore::setCurrent(nullptr);
    }

    // One entry of the tree: its kind, its children and what it yields with
    // no scene, on the detail that iterates ds1 and on the page header.
    void entries_data()
    {
        // The type column is that of the tree item: 0, 4, 6 and 8 are the four branches, 1 a
        // source, 2 a column, 3 a title, 5 a variable, 7 a system variable and 9 a parameter. The
        // kind and itemType columns are what a dropped entry would carry; entries that cannot
        // become a field or label have 0 in both.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("itemType");
        QTest::addColumn<QString>("noScene");
        QTest::addColumn<QString>("ownDetail");
        QTest::addColumn<QString>("pageHeader");

        const int field = PagrexFieldItemType;
        const QStringList none;
        QTest::newRow("enabled sql source") << "Data Sources/ds1" << 1 << QStringList({"UnitID", "LotID"}) << 0 << 0
                                            << "ds1" << "ds1" << "ds1";
        // A disabled source stays listed but is not opened, so it has no columns.
        QTest::newRow("disabled sql source") << "Data Sources/ds2" << 1 << none << 0 << 0 << "ds2" << "ds2" << "ds2";
        // The id is dropped only on the detail that iterates ds1: UnitID there, ds1.UnitID on the
        // page header or with no scene.
        QTest::newRow("sql column") << "Data Sources/ds1/UnitID" << 2 << none << 1 << field << "ds1.UnitID"
                                    << "UnitID" << "ds1.UnitID";
        QTest::newRow("second sql column") << "Data Sources/ds1/LotID" << 2 << none << 1 << field << "ds1.LotID"
                                           << "LotID" << "ds1.LotID";
        QTest::newRow("brief description is the text") << "Data Sources/Grades list" << 1 << QStringList({"col0"})
                                                       << 0 << 0 << "Grades list" << "Grades list" << "Grades list";
        QTest::newRow("column token names the id") << "Data Sources/Grades list/col0" << 2 << none << 1 << field
                                                   << "grades.col0" << "grades.col0" << "grades.col0";
        // A titled column gives two entries, the title alone and the title with the column's name
        // in brackets. The model's Grade column appears once.
        QTest::newRow("titled columns") << "Data Sources/model" << 1
                                        << QStringList({"Unit number", "Unit number (UnitID)", "Grade"}) << 0 << 0
                                        << "model" << "model" << "model";
        // A title stands for fixed text, so it yields a label with that text and no data source.
        QTest::newRow("title item") << "Data Sources/model/Unit number" << 3 << none << 0
                                    << int(PagrexLabelItemType) << "Unit number" << "Unit number" << "Unit number";
        QTest::newRow("titled column") << "Data Sources/model/Unit number (UnitID)" << 2 << none << 1 << field
                                       << "model.UnitID" << "model.UnitID" << "model.UnitID";
        QTest::newRow("variable") << "Variables/total" << 5 << none << 8 << field << "total" << "total" << "total";
        QTest::newRow("system variable") << "System Variables/pageno" << 7 << none << 9 << field << "pageno"
                                         << "pageno" << "pageno";
        QTest::newRow("parameter") << "Parameters/LotID" << 9 << none << 4 << field << "LotID" << "LotID" << "LotID";
        QTest::newRow("variables sorted") << "Variables" << 4 << QStringList({"count", "total"}) << 0 << 0
                                          << "Variables" << "Variables" << "Variables";
        QTest::newRow("parameters, capitals first") << "Parameters" << 8
                                                    << QStringList({"Batch", "LotID", "a", "b"}) << 0 << 0
                                                    << "Parameters" << "Parameters" << "Parameters";
        // The shown text decides the order, not the id: Grades list comes first for its capital G,
        // whereas the id grades would come after ds2.
        QTest::newRow("sources sorted by text") << "Data Sources" << 0
                                                << QStringList({"Grades list", "ds1", "ds2", "model"}) << 0 << 0
                                                << "Data Sources" << "Data Sources" << "Data Sources";
        QTest::newRow("system variables in the engine's order")
            << "System Variables" << 6 << PagrexExpressionNames::systemVariableNames() << 0 << 0 << "System Variables"
            << "System Variables" << "System Variables";
    }

    void entries()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        QFETCH(QStringList, children);
        QFETCH(int, kind);
        QFETCH(int, itemType);
        QFETCH(QString, noScene);
        QFETCH(QString, ownDetail);
        QFETCH(QString, pageHeader);

        Designer d = openDesigner(false);
        fill(d.doc->definition());
        PxdSectionScene *detail = d.scene(PagrexSection::Detail);
        // Makes this detail iterate ds1, which is what shortens the column names in the ownDetail
        // column.
        detail->setDataSourceId(QStringLiteral("ds1"));
        std::unique_ptr<PxdDataSourceTree> tree = filledTree(d.doc->definition());

        QTreeWidgetItem *item = itemAt(tree.get(), path);
        // A wrong path gives no item, and the calls below would dereference it; the message names
        // the path.
        QVERIFY2(item, qPrintable(path));
        QCOMPARE(item->type(), type);
        QCOMPARE(childTexts(item), children);
        const PxdItemExpression bare = tree->itemExpression(item, nullptr);
        QCOMPARE(bare.sourceKind, kind);
        QCOMPARE(bare.itemType, itemType);
        QCOMPARE(bare.text, noScene);
        QCOMPARE(tree->itemExpression(item, detail).text, ownDetail);
        QCOMPARE(tree->itemExpression(item, d.scene(PagrexSection::PageHeader)).text, pageHeader);
        // The expected names of the system variables come from the same function that fills the
        // tree, so a lost name would go unnoticed without this fixed count.
        QCOMPARE(PagrexExpressionNames::systemVariableNames().size(), 22);
    }

    void columnHints_data()
    {
        QTest::addColumn<bool>("hintA");
        QTest::addColumn<bool>("hintB");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("hint");
        QTest::addColumn<QString>("text");
        // With no hint set the expression reports 0, not the -1 that the notes hold by default.
        QTest::newRow("no hints") << false << false << 1 << 0 << "grades.col0";
        QTest::newRow("second hint only") << false << true << 1 << 42 << "grades.col0";
        // The first hint takes the place of the usual kind 1, and the text then loses its source
        // id: grades.col0 becomes col0. The second hint only passes its value 42 along.
        QTest::newRow("first hint replaces the kind") << true << true << 10 << 42 << "col0";
    }

    void columnHints()
    {
        QFETCH(bool, hintA);
        QFETCH(bool, hintB);
        QFETCH(int, kind);
        QFETCH(int, hint);
        QFETCH(QString, text);
        // A bare definition is enough: a string list needs neither a designer nor a connection to
        // show its column.
        PagrexDef definition;
        auto *list = new PagrexStringListDataSource(&definition);
        list->setId(QStringLiteral("grades"));
        list->setStringList({QStringLiteral("A")});
        QVERIFY(!list->notes().columnHintFlagA && list->notes().columnHintValueA == -1);
        QVERIFY(!list->notes().columnHintFlagB && list->notes().columnHintValueB == -1);
        // The hints are set before the tree is built, so the column entry is created with them
        // already in place.
        if (hintA) {
            list->notes().columnHintFlagA = true;
            list->notes().columnHintValueA = PagrexExpressionResource;
        }
        if (hintB) {
            list->notes().columnHintFlagB = true;
            list->notes().columnHintValueB = 42;
        }
        definition.sources().addDataSource(list);
        std::unique_ptr<PxdDataSourceTree> tree = filledTree(&definition);
        const PxdItemExpression expression =
            tree->itemExpression(itemAt(tree.get(), QStringLiteral("Data Sources/grades/col0")), nullptr);
        QCOMPARE(expression.sourceKind, kind);
        QCOMPARE(expression.hint, hint);
        QCOMPARE(expression.text, text);
    }

    void openErrorsGoToTheErrorObject()
    {
        PagrexDef definition;
        auto *broken = new PagrexSQLDataSource(&definition);
        broken->setId(QStringLiteral("broken"));
        broken->origin().spec = QStringLiteral("SELECT nothing FROM NoSuchTable");
        definition.sources().addDataSource(broken);
        // May follow addDataSource, since the source is first opened when the tree is filled
        // below.
        definition.setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
        std::unique_ptr<PxdDataSourceTree> tree = filledTree(&definition);
        QTreeWidgetItem *item = itemAt(tree.get(), QStringLiteral("Data Sources/broken"));
        // A source that fails to open keeps its entry, so the user still sees it; it just has no
        // columns, and the reason is in the definition's error.
        QVERIFY(item);
        QCOMPARE(item->childCount(), 0);
        QVERIFY(definition.error().hasError());
    }

    // Filling from an empty definition must not expand the branch as a side effect. The four
    // branches are there from the start, whatever is filled later.
    void emptyDefinitionKeepsTheBranchState()
    {
        PagrexDef definition;
        PxdDataSourceTree tree;
        QVERIFY(!tree.dataSourcesBranch()->isExpanded());
        tree.updateDataSources(&definition);
        QCOMPARE(tree.dataSourcesBranch()->childCount(), 0);
        QVERIFY(!tree.dataSourcesBranch()->isExpanded());
        QCOMPARE(tree.topLevelItemCount(), 4);
        // 75 is QFont::Bold on the 0 to 99 weight scale: branch titles are bold.
        QCOMPARE(tree.dataSourcesBranch()->font(0).weight(), 75);
    }

    void resetDisablesEverySource()
    {
        Designer d = openDesigner(false);
        fill(d.doc->definition());
        // Works on the definition alone and needs no tree. The sources remain registered, but
        // dataSourceIds() no longer returns any, as none is enabled.
        PxdDataSourceTree::resetDataSourceFlags(d.doc->definition());
        for (PagrexDataSource *source : d.doc->definition()->sources().dataSources())
            QVERIFY(!source->isEnabled());
        QVERIFY(d.doc->definition()->sources().dataSourceIds().isEmpty());
    }

    // The designer's dock lists the active document's sources; a double click
    // in column 0 opens the parameter dialog, one in column 1 nothing.
    void dockAndDoubleClick_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("opens");
        QTest::newRow("column 0") << 0 << true;
        QTest::newRow("column 1") << 1 << false;
    }

    void dockAndDoubleClick()
    {
        QFETCH(int, column);
        QFETCH(bool, opens);
        Designer d = openDesigner(false);
        auto *dock = d.window->findChild<PxdDataSourceTreeDockWidget *>(QStringLiteral("PxdDataSourceTreeDockWidget"));
        QVERIFY(dock);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Data Source Manager"));
        PxdDataSourceTree *tree = d.window->dataSourceTree();
        fill(d.doc->definition());
        // The window's own tree is filled through the document here, not through filledTree, so
        // this also checks the path the designer uses.
        d.doc->updateDataSourceTree(tree, true, true, false, true);
        QCOMPARE(childTexts(itemAt(tree, QStringLiteral("Data Sources/ds1"))), QStringList({"UnitID", "LotID"}));
        QCOMPARE(childTexts(tree->systemVariablesBranch()), PagrexExpressionNames::systemVariableNames());

        d.window->reportDef()->addParameter(QStringLiteral("LotID"), 7);
        tree->updateParameters(d.window->reportDef());
        // Looked up after the update, since refilling a branch can replace its items and leave an
        // older pointer dangling.
        QTreeWidgetItem *parameter = itemAt(tree, QStringLiteral("Parameters/LotID"));
        QVERIFY(parameter);
        QStringList opened;
        {
            ModalAnswerer answerer;
            // Answers are prepared for boxes and dialogs of every kind, so an unexpected one
            // cannot hang the test. The names are recorded, and the comparison below shows exactly
            // what opened.
            answerer.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("QDialog", [&opened](QDialog *dialog) {
                opened << dialog->objectName();
                dialog->reject();
            });
            // A dialog that opens runs modally inside the emit until the answerer closes it.
            emit tree->itemDoubleClicked(parameter, column);
        }
        QCOMPARE(opened, opens ? QStringList({"PxdParameterDialogUI"}) : QStringList());
    }

    // Columns dropped from the tree stack up (or line up with Alt), each
    // 6 points over the one before; title items make nothing.
    void drop_data()
    {
        // Four entries are dropped but three texts expected, because the title makes no item. The
        // description holds the column's title if it has one; an untitled column is described by
        // its name only where the text carries the source id, as on the page header.
        QTest::addColumn<int>("sectionType");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("descriptions");
        QTest::newRow("own detail, stacked") << int(PagrexSection::Detail) << false
                                             << QStringList({"UnitID", "LotID", "model.UnitID"})
                                             << QStringList({"", "", "Unit number"});
        QTest::newRow("own detail, side by side") << int(PagrexSection::Detail) << true
                                                  << QStringList({"UnitID", "LotID", "model.UnitID"})
                                                  << QStringList({"", "", "Unit number"});
        QTest::newRow("page header") << int(PagrexSection::PageHeader) << false
                                     << QStringList({"ds1.UnitID", "ds1.LotID", "model.UnitID"})
                                     << QStringList({"UnitID", "LotID", "Unit number"});
    }

    // Selects entries in the tree, sends the scene a drop event built by hand and then checks
    // text, description and position of the new items.
    void drop()
    {
        QFETCH(int, sectionType);
        QFETCH(bool, alt);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, descriptions);

        Designer d = openDesigner(false);
        fill(d.doc->definition());
        d.scene(PagrexSection::Detail)->setDataSourceId(QStringLiteral("ds1"));
        PxdDataSourceTree *tree = d.window->dataSourceTree();
        d.doc->updateDataSourceTree(tree, true, true, false, true);
        // Only the four paths below may be selected, as the drop takes whatever the selection
        // holds.
        tree->clearSelection();
        for (const char *path : {"Data Sources/ds1/UnitID", "Data Sources/ds1/LotID", "Data Sources/model/Unit number",
                                 "Data Sources/model/Unit number (UnitID)"}) {
            QTreeWidgetItem *item = itemAt(tree, QLatin1String(path));
            QVERIFY2(item, path);
            item->setSelected(true);
        }
        QVERIFY(d.section(sectionType));
        PxdSectionScene *scene = d.scene(sectionType);
        const int before = scene->allReportItems().size();

        QMimeData mime;
        // The format marks the drag as coming from an item view. Its data can stay empty, because
        // the items are made from the selection of the tree set as the event's source.
        mime.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setSource(tree);
        event.setMimeData(&mime);
        event.setScenePos(QPointF(30, 12));
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        event.setModifiers(alt ? Qt::AltModifier : Qt::NoModifier);
        // Delivered synchronously, so the new items exist when the call returns and the event may
        // live on the stack.
        QApplication::sendEvent(scene, &event);

        QList<PagrexItem *> made = scene->allReportItems();
        QCOMPARE(made.size() - before, 3);
        // Relies on new items being appended to the scene's list, behind those that were there
        // before.
        made = made.mid(before);
        // Sorted along the direction of the drop, across with Alt and down without it, so each
        // item can be compared with its neighbour.
        std::sort(made.begin(), made.end(), [alt](PagrexItem *a, PagrexItem *b) {
            return alt ? a->pos().x() < b->pos().x() : a->pos().y() < b->pos().y();
        });
        for (int i = 0; i < made.size(); ++i) {
            PagrexItem *item = made.at(i);
            QCOMPARE(item->itemData()->itemType, int(PagrexFieldItemType));
            QCOMPARE(item->itemData()->resource, int(PagrexDataSourceResource));
            QCOMPARE(item->text(), texts.at(i));
            QCOMPARE(item->itemData()->description, descriptions.at(i));
            if (i == 0)
                continue;
            // Each step is the previous item's size less 6: after a field 20 high the next one
            // starts 14 lower, and with Alt a field 100 wide puts it 94 to the right. The other
            // coordinate must not change.
            const PagrexItem *previous = made.at(i - 1);
            const QRectF bounds = previous->boundingRect();
            const QPointF step = item->pos() - previous->pos();
            if (alt)
                QCOMPARE(step, QPointF(bounds.width() - 6, 0));
            else
                QCOMPARE(step, QPointF(0, bounds.height() - 6));
        }
    }
};

// As the class is declared in this source file, the generated moc code is included below it.
QTEST_MAIN(tst_PxdDataSourceTree)
#include "tst_pxddatasourcetree.moc"
