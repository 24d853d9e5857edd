/*
 * Drives the report designer's expression builder and the widgets that open it or feed it,
 * checking what each one shows and returns. Most tests build a fresh document through designer(),
 * open a dialog or panel on it, act on child widgets found by object name, and compare the
 * resulting text and source type. Source types are plain integer codes that equal row numbers in
 * the type combo boxes, so tests switch type by setting a row. Modal dialogs are handled by a
 * ModalAnswerer, which has to be set up before the click that opens them. The table-driven tests
 * take their rows from the matching _data slots, and a credential store held by the test object is
 * installed for the whole run.
 */
#include "documenttestsupport.h"
#include "titledmodel.h"
#include "treetestsupport.h"

#include "report/designer/pxdcodeeditdialog.h"
#include "report/designer/pxdcondformatbutton.h"
#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdfieldexpwidget.h"
#include "report/designer/pxdfieldtextedit.h"
#include "report/designer/pxditemsourcepanel.h"
#include "report/designer/pxditemsourcetypecombo.h"
#include "report/designer/pxdsqltextedit.h"
#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexstringlistdatasource.h"
#include "report/engine/pagrexvariable.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using TreeTest::itemAt;

namespace {

// Searches all descendants, not just direct children. Callers use the result without a null check,
// so the warning is what names a missing widget in the log.
template <typename T>
T *child(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

// Also false when the combo's model is not a QStandardItemModel. The row must exist, because the
// item is dereferenced unchecked.
bool entryEnabled(QComboBox *combo, int row)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    return model && model->item(row)->isEnabled();
}

// Ends a dialog through its real button, so the dialog's own accept or reject path runs. The
// dialog needs a box named "buttonBox" holding both Ok and Cancel.
void clickOkOrCancel(QDialog *dialog, bool ok)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

} // namespace

// Qt Test runs each private slot as a test, apart from the init and cleanup slots and the _data
// slots, which supply rows to the test of the same name. designer() and act() stay outside that
// section so that they are not run as tests.
class tst_PxdExpressionBuilder : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;
    // Shared by every document that designer() builds: the "units" source is handed its address,
    // so it lives in the test object, which outlasts the documents local to each test.
    TitledModel m_model;

    // Sources "units" (named columns UnitID and Grade), "void" (no columns)
    // and the disabled "off"; variables "total"; the window's parameter "LotID".
    Designer designer()
    {
        Designer d = openDesigner(false);
        PagrexDef *definition = d.doc->definition();
        auto *model = new PagrexItemModelDataSource(definition);
        model->setId(QStringLiteral("units"));
        model->setModel(&m_model);
        definition->sources().addDataSource(model);
        auto *empty = new PagrexStringListDataSource(definition);
        empty->setId(QStringLiteral("void"));
        definition->sources().addDataSource(empty);
        auto *off = new PagrexStringListDataSource(definition);
        off->setId(QStringLiteral("off"));
        off->setStringList({QStringLiteral("x")});
        // The source has a row of data, so being disabled is what keeps it out of comboDataSource;
        // choices() relies on this.
        off->setEnabled(false);
        definition->sources().addDataSource(off);
        auto *variable = new PagrexVariable;
        variable->setId(QStringLiteral("total"));
        definition->addVariable(variable);
        // Sources and variable are added through the document's definition, but the parameter goes
        // in through the window's reportDef().
        d.window->reportDef()->addParameter(QStringLiteral("LotID"), 5);
        return d;
    }

    // One builder step: "combo:<name>=<text>", "click:<name>", "type:<text>"
    // or "dbl:<tree path>" (a real double click on the tree).
    static void act(PxdExpressionBuilderDialog &builder, const QString &step)
    {
        // Only the first colon separates verb from argument, and nothing is trimmed: "type:x = "
        // types "x = " with its trailing space. A step without a colon becomes its own verb and
        // ends in the QFAIL below.
        const int colon = step.indexOf(QLatin1Char(':'));
        const QString verb = step.left(colon);
        const QString argument = step.mid(colon + 1);
        if (verb == QLatin1String("combo")) {
            // "comboColumn=UnitID" splits into the object name and the entry text. The text must
            // match an entry already present, so a step that refills a combo has to come before
            // one that picks from it.
            const QStringList parts = argument.split(QLatin1Char('='));
            auto *combo = child<QComboBox>(&builder, parts.at(0));
            const int index = combo->findText(parts.at(1));
            // A failed check here returns from act() only; picks() looks at currentTestFailed()
            // after each step to stop the row.
            QVERIFY2(index >= 0, qPrintable(step));
            combo->setCurrentIndex(index);
        } else if (verb == QLatin1String("click")) {
            auto *button = child<QAbstractButton>(&builder, argument);
            // A disabled button swallows the click, which would otherwise show up only later as a
            // wrong expression.
            QVERIFY2(button->isEnabled(), qPrintable(step));
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (verb == QLatin1String("type")) {
            auto *editor = child<QPlainTextEdit>(&builder, QStringLiteral("editor"));
            // Moving to the end also drops any selection, so typing adds to the text instead of
            // replacing it.
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, argument);
        } else if (verb == QLatin1String("dbl")) {
            auto *tree = child<PxdDataSourceTree>(&builder, QStringLiteral("treeWidget"));
            QTreeWidgetItem *item = itemAt(tree, argument);
            QVERIFY2(item, qPrintable(step));
            // An item below a collapsed parent has no visual rectangle, so every ancestor is
            // opened before the position of the click is worked out.
            for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
                parent->setExpanded(true);
            tree->scrollToItem(item);
            // The layout may lag behind the expanding and scrolling, hence the wait for a valid
            // rectangle before its centre is used.
            QTRY_VERIFY(tree->visualItemRect(item).isValid());
            const QPoint centre = tree->visualItemRect(item).center();
            // A real double click: press and release, then the double click and its release.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        } else {
            QFAIL(qPrintable(step));
        }
    }

private slots:
    // Item types are registered before any test places a "field" or "barcode" by name, and the
    // in-memory store becomes the current one before any designer opens.
    void initTestCase()
    {
        registerPagrexItems();
        ZlcCredentialStore::setCurrent(&m_store);
    }

    // Qt Test calls this before every test and every data row, so settings left by one row can't
    // change the next.
    void init()
    {
        clearSettings();
    }

    // The store is a member of this object, so the global pointer to it is withdrawn before the
    // object is destroyed.
    void cleanupTestCase()
    {
        ZlcCredentialStore::setCurrent(nullptr);
    }

    // Columns are the types the dialog offers, the type it starts with, the text it opens with,
    // the steps for act() and the final text. Type 1 holds one bare "source.column" reference,
    // while type 10 holds free text in which references are wrapped as $D{}, $V{} or $P{}.
    void picks_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");

        const QList<int> one = {1};
        const QList<int> script = {10};
        // No step picks a source: "units" is the first entry of comboDataSource and is already
        // current.
        QTest::newRow("type 1: a column replaces the text")
            << one << 1 << "old" << QStringList({"combo:comboColumn=UnitID", "click:btnAddColumn"}) << "units.UnitID";
        // The second insertion leaves "units.Grade" alone, not "units.UnitIDunits.Grade", since
        // type 1 replaces the whole text each time.
        QTest::newRow("type 1: another column replaces it again")
            << one << 1 << "old"
            << QStringList({"combo:comboColumn=UnitID", "click:btnAddColumn", "combo:comboColumn=Grade",
                            "click:btnAddColumn"})
            << "units.Grade";
        // The insertion goes in after the typed "x = ". UnitID comes from the column combo's
        // starting entry, as no step chooses one.
        QTest::newRow("script: column at the cursor")
            << script << 10 << "" << QStringList({"type:x = ", "click:btnAddColumn"}) << "x = $D{units.UnitID}";
        QTest::newRow("script: variable") << script << 10 << ""
                                          << QStringList({"combo:comboVar=total", "click:btnAddVar"}) << "$V{total}";
        // System variables share comboVar with the report's own and get the same $V{} wrapping.
        QTest::newRow("script: system variable")
            << script << 10 << "" << QStringList({"combo:comboVar=pageno", "click:btnAddVar"}) << "$V{pageno}";
        QTest::newRow("script: parameter") << script << 10 << ""
                                           << QStringList({"combo:comboPar=LotID", "click:btnAddPar"}) << "$P{LotID}";
        QTest::newRow("script: data-source function")
            << script << 10 << "" << QStringList({"combo:comboDSFunction=isEmpty", "click:btnAddDSFunc"})
            << "$D{units.isEmpty()}";
        QTest::newRow("script: the source alone") << script << 10 << "" << QStringList({"click:btnAddDataSource"})
                                                  << "$D{units}";
        // The arguments n and m are inserted literally, as placeholders to be overwritten by the
        // user.
        QTest::newRow("MID takes two arguments")
            << script << 10 << "" << QStringList({"combo:comboValueFunction=MID", "click:btnAddDataFunc"})
            << "$D{units.UnitID.MID(n,m)}";
        QTest::newRow("LEFT takes one")
            << script << 10 << "" << QStringList({"combo:comboValueFunction=LEFT", "click:btnAddDataFunc"})
            << "$D{units.UnitID.LEFT(n)}";
        // "void" has no columns, so the column part is empty and both dots remain: "void" + "." +
        // "" + ".MID(n,m)". MID is also the function selected in a new dialog, as no step picks
        // it.
        QTest::newRow("an empty column still inserts")
            << one << 1 << "" << QStringList({"combo:comboDataSource=void", "click:btnAddDataFunc"})
            << "void..MID(n,m)";
        // Operators bring a space on each side, so "a" becomes "a & " with a trailing space.
        QTest::newRow("AND") << script << 10 << "" << QStringList({"type:a", "click:btnAnd"}) << "a & ";
        QTest::newRow("OR") << script << 10 << "" << QStringList({"type:a", "click:btnOr"}) << "a | ";
        // setExpression() leaves the text selected, so the first insertion overwrites "old text"
        // even in script mode. "total" is the variable combo's first entry.
        QTest::newRow("an opened text is all selected")
            << script << 10 << "old text" << QStringList({"click:btnAddVar"}) << "$V{total}";
        QTest::newRow("clear") << script << 10 << "old text" << QStringList({"click:btnReset"}) << "";
        QTest::newRow("tree column, script") << script << 10 << "" << QStringList({"dbl:Data Sources/units/Grade"})
                                             << "$D{units.Grade}";
        // The tree labels this column with title and name together, but only the name goes into
        // the expression.
        QTest::newRow("tree column, type 1") << one << 1 << "old"
                                             << QStringList({"dbl:Data Sources/units/Unit number (UnitID)"})
                                             << "units.UnitID";
        // The opened text is selected here too, so a wrong insertion would wipe out "keep" and be
        // noticed.
        QTest::newRow("tree title item inserts nothing")
            << script << 10 << "keep" << QStringList({"dbl:Data Sources/units/Unit number"}) << "keep";
        QTest::newRow("tree source item inserts nothing") << script << 10 << "keep"
                                                          << QStringList({"dbl:Data Sources/units"}) << "keep";
        QTest::newRow("tree parameter") << script << 10 << "" << QStringList({"dbl:Parameters/LotID"}) << "$P{LotID}";
    }

    // Plays one row's steps on a real, visible dialog, then checks the text and that inserting has
    // not altered the source type.
    void picks()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, type);
        QFETCH(QString, opened);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);

        Designer d = designer();
        PxdExpressionBuilderDialog builder(d.doc, types, type, d.window.get());
        QCOMPARE(builder.windowTitle(), QStringLiteral("Expression Builder"));
        builder.setExpression(opened);
        builder.show();
        // The steps send mouse events and use item rectangles, which need the dialog to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&builder));
        for (const QString &step : qAsConst(steps)) {
            act(builder, step);
            // QVERIFY inside act() can't leave this function, so the loop stops here; later steps
            // would otherwise run on a dialog in the wrong state.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(builder.expression(), expected);
        QCOMPARE(builder.sourceType(), type);
    }

    // Checks how a new builder fills its combos and tree from the document, and that the column
    // list follows the chosen source.
    void choices()
    {
        Designer d = designer();
        PxdExpressionBuilderDialog builder(d.doc, {1, 4}, 1, d.window.get());
        auto *sources = child<QComboBox>(&builder, QStringLiteral("comboDataSource"));
        QStringList ids;
        for (int i = 0; i < sources->count(); ++i)
            ids << sources->itemText(i);
        QCOMPARE(ids, QStringList({"units", "void"}));
        // The disabled source is in the tree, without columns.
        QTreeWidgetItem *off = itemAt(child<PxdDataSourceTree>(&builder, QStringLiteral("treeWidget")),
                                      QStringLiteral("Data Sources/off"));
        QVERIFY(off);
        QCOMPARE(off->childCount(), 0);
        auto *variables = child<QComboBox>(&builder, QStringLiteral("comboVar"));
        // The one report variable comes first, followed by the system names in their own order.
        // Other tests depend on this when they take row 0 as "total".
        QCOMPARE(variables->count(), 1 + PagrexExpressionNames::systemVariableNames().size());
        QCOMPARE(variables->itemText(0), QStringLiteral("total"));
        QCOMPARE(variables->itemText(1), PagrexExpressionNames::systemVariableNames().first());
        auto *type = child<QComboBox>(&builder, QStringLiteral("comboSt"));
        // All twelve codes are listed whatever types are allowed, with the others only disabled.
        // This keeps row number equal to code.
        QCOMPARE(type->count(), 12);
        for (int code = 0; code < 12; ++code)
            QCOMPARE(entryEnabled(type, code), code == 1 || code == 4);
        sources->setCurrentIndex(sources->findText(QStringLiteral("units")));
        auto *columns = child<QComboBox>(&builder, QStringLiteral("comboColumn"));
        QCOMPARE(columns->count(), 2);
        QCOMPARE(columns->itemText(1), QStringLiteral("Grade"));
        // Changing to a source without columns must empty the list; entries left from "units"
        // would produce references to columns "void" doesn't have.
        sources->setCurrentIndex(sources->findText(QStringLiteral("void")));
        QCOMPARE(columns->count(), 0);
    }

    // The dialog opens with type "first" and is switched to "second"; the flags tell which groups
    // of controls are then enabled. In the early rows the two types need different groups, so the
    // switch has to change something.
    void enabling_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("dataSource");
        QTest::addColumn<bool>("variable");
        QTest::addColumn<bool>("parameter");
        QTest::addColumn<bool>("operators");
        QTest::newRow("data source") << 4 << 1 << true << false << false << false;
        QTest::newRow("url from data source") << 4 << 6 << true << false << false << false;
        QTest::newRow("parameter") << 1 << 4 << false << false << true << false;
        QTest::newRow("variable") << 1 << 8 << false << true << false << false;
        QTest::newRow("system variable") << 1 << 9 << false << true << false << false;
        QTest::newRow("script") << 1 << 10 << true << true << true << true;
        QTest::newRow("template") << 4 << 11 << true << true << true << true;
        // Types 0, 2, 5 and 7 have no insertion group of their own and leave the source, variable
        // and parameter groups as the previous type set them. Only the operators go off: from 10
        // to 5 the three groups stay enabled while operators change from true to false.
        QTest::newRow("static keeps the parameter's") << 4 << 0 << false << false << true << false;
        QTest::newRow("file keeps the variable's") << 8 << 2 << false << true << false << false;
        QTest::newRow("url keeps the script's") << 10 << 5 << true << true << true << false;
        QTest::newRow("internal keeps the source's") << 1 << 7 << true << false << false << false;
    }

    // Switches the type in the dialog's own combo and compares every control in each insertion
    // group, plus a sample of the operator buttons, with the row's flags.
    void enabling()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, dataSource);
        QFETCH(bool, variable);
        QFETCH(bool, parameter);
        QFETCH(bool, operators);
        Designer d = designer();
        // Every type is offered, so any "second" in the table is an enabled entry.
        QList<int> all;
        for (int code = 0; code < 12; ++code)
            all << code;
        PxdExpressionBuilderDialog builder(d.doc, all, first, d.window.get());
        child<QComboBox>(&builder, QStringLiteral("comboSt"))->setCurrentIndex(second);
        for (const char *name : {"comboDataSource", "btnAddDataSource", "comboColumn", "btnAddColumn",
                                 "comboDSFunction", "btnAddDSFunc", "comboValueFunction", "btnAddDataFunc"})
            QVERIFY2(child<QWidget>(&builder, QLatin1String(name))->isEnabled() == dataSource, name);
        for (const char *name : {"comboVar", "btnAddVar"})
            QVERIFY2(child<QWidget>(&builder, QLatin1String(name))->isEnabled() == variable, name);
        for (const char *name : {"comboPar", "btnAddPar"})
            QVERIFY2(child<QWidget>(&builder, QLatin1String(name))->isEnabled() == parameter, name);
        for (const char *name : {"btnPlus", "btnAnd", "btnCompareEqual", "btnGreather"})
            QVERIFY2(child<QWidget>(&builder, QLatin1String(name))->isEnabled() == operators, name);
        // Clearing the text and browsing the tree don't depend on the type, so these two are
        // expected to be enabled for every row.
        QVERIFY(child<QWidget>(&builder, QStringLiteral("btnReset"))->isEnabled());
        QVERIFY(child<QWidget>(&builder, QStringLiteral("treeWidget"))->isEnabled());
        QCOMPARE(builder.sourceType(), second);
    }

    // Tab in the editor must insert spaces and not move the focus on. After "a" it adds four,
    // giving five characters, so the spaces are not cut down to reach a tab stop at column 4.
    void editorTakesTabAsSpaces()
    {
        Designer d = designer();
        PxdExpressionBuilderDialog builder(d.doc, {10}, 10, d.window.get());
        builder.show();
        // A widget has keyboard focus only inside the active window, so activation comes before
        // setFocus() and the wait for it.
        QApplication::setActiveWindow(&builder);
        auto *editor = child<QPlainTextEdit>(&builder, QStringLiteral("editor"));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral("a"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editor->toPlainText(), QStringLiteral("a    "));
        QVERIFY(editor->hasFocus());
    }

    // --- source types -------------------------------------------------------------

    void fieldTypeCombo()
    {
        // The combo lists every type with its text, but enables just those the placed item reports
        // as available. For a "field" these are 1, 4, 8, 9, 10 and 11.
        Designer d = designer();
        PagrexItem *field = d.place(PagrexSection::Detail, QStringLiteral("field"), QPointF(10, 2));
        PxdItemSourceTypeCombo combo;
        combo.setAvailableTypes(field->availableResources());
        const QStringList texts = {"Static", "Data source", "File", "File name from data source", "Parameter", "URL",
                                   "URL from data source", "Internal document", "Variable", "System variable",
                                   "Script expression", "Template"};
        QCOMPARE(combo.count(), texts.size());
        const QList<int> disabled = {0, 2, 3, 5, 6, 7};
        for (int code = 0; code < combo.count(); ++code) {
            QCOMPARE(combo.itemText(code), texts.at(code));
            QCOMPARE(entryEnabled(&combo, code), !disabled.contains(code));
        }
        // Code 12 has a label although the combo stops at row 11. Codes outside the known range,
        // on either side, give an empty string.
        QCOMPARE(PxdItemSourceTypeCombo::resourceLabel(12), QStringLiteral("Field display value"));
        QCOMPARE(PxdItemSourceTypeCombo::resourceLabel(13), QString());
        QCOMPARE(PxdItemSourceTypeCombo::resourceLabel(-1), QString());
        // Row 7 is disabled for this item, but a disabled entry can still be made current from
        // code. The overload without argument then gives the current row's label.
        combo.setCurrentIndex(7);
        QCOMPARE(combo.resourceLabel(), QStringLiteral("Internal content ID:"));
    }

    // Static and File enable the file and preview buttons, types 1, 4 and 6 enable the builder
    // button, and the remaining rows enable neither.
    void panelByType_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("fileAndPreview");
        QTest::addColumn<bool>("builder");
        QTest::newRow("URL") << 5 << "Source URL:" << false << false;
        QTest::newRow("Parameter") << 4 << "Parameter ID:" << false << true;
        QTest::newRow("Static") << 0 << "File name:" << true << false;
        QTest::newRow("File") << 2 << "File name:" << true << false;
        QTest::newRow("Data source") << 1 << "Data source column:" << false << true;
        QTest::newRow("URL from data source") << 6 << "Data source column:" << false << true;
        QTest::newRow("Script expression") << 10 << "Script expression:" << false << false;
        QTest::newRow("Variable") << 8 << "Variable ID:" << false << false;
    }

    // Checks the state of an untouched panel first, then changes the type through the inner combo
    // as a user would and compares label, buttons and signal.
    void panelByType()
    {
        QFETCH(int, code);
        QFETCH(QString, label);
        QFETCH(bool, fileAndPreview);
        QFETCH(bool, builder);
        PxdItemSourcePanel panel;
        QCOMPARE(panel.title(), QStringLiteral("Item source"));
        auto *resourceLabel = child<QLabel>(&panel, QStringLiteral("labelResource"));
        auto *build = child<QPushButton>(&panel, QStringLiteral("btnExpBuild"));
        // A new panel is set for static content.
        QCOMPARE(resourceLabel->text(), QStringLiteral("File name:"));
        QVERIFY(panel.selectFileButton()->isEnabled() && panel.previewButton()->isEnabled());
        QVERIFY(!build->isEnabled());

        QSignalSpy changed(&panel, &PxdItemSourcePanel::sourceTypeChanged);
        // Moves to a different type first, because setting a combo to its current row emits
        // nothing. A new panel is already at 0, so the Static row would otherwise see no change.
        panel.setSourceType(code == 3 ? 4 : 3);
        auto *combo = child<QComboBox>(&panel, QStringLiteral("comboSourceType"));
        combo->setCurrentIndex(code);
        // The preparing call may have been recorded as well, so only the last emission is
        // compared.
        QCOMPARE(changed.last().at(0).toInt(), code);
        QCOMPARE(panel.sourceType(), code);
        QCOMPARE(resourceLabel->text(), label);
        QCOMPARE(panel.selectFileButton()->isEnabled(), fileAndPreview);
        QCOMPARE(panel.previewButton()->isEnabled(), fileAndPreview);
        QCOMPARE(build->isEnabled(), builder);
    }

    // The panel's builder: cancelled it changes nothing, accepted it gives
    // the resource and the type.
    void panelBuilder_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("type");
        QTest::newRow("cancel") << false << "units.Grade" << 1;
        QTest::newRow("accept") << true << "LotID" << 4;
    }

    void panelBuilder()
    {
        QFETCH(bool, accept);
        QFETCH(QString, resource);
        QFETCH(int, type);
        Designer d = designer();
        PagrexItem *field = d.place(PagrexSection::Detail, QStringLiteral("field"), QPointF(10, 2));
        PxdItemSourcePanel panel(d.window.get());
        panel.setDocument(d.doc);
        panel.setSourceType(1);
        panel.setResource(QStringLiteral("units.Grade"));
        auto *build = child<QPushButton>(&panel, QStringLiteral("btnExpBuild"));

        // Without an item the button opens nothing.
        {
            // The block ends this answerer's life before the next one is created. It matches plain
            // QDialog, so any dialog that opened would be counted.
            ModalAnswerer answerer;
            answerer.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("QDialog");
            QTest::mouseClick(build, Qt::LeftButton);
            QCOMPARE(answerer.dialogs.size(), 0);
        }
        panel.setItem(field);
        QString opened;
        ModalAnswerer answerer;
        // The click below blocks while the dialog runs, so this handler works inside it. It only
        // records the opened text; a failed comparison here would return from the lambda, not from
        // the test.
        answerer.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("PxdExpressionBuilderDialog", [&](QDialog *dialog) {
            auto *editor = dialog->findChild<QPlainTextEdit *>(QStringLiteral("editor"));
            // Getting the full resource back as the selection shows both that the dialog received
            // it and that it opened with all of it selected.
            opened = editor->textCursor().selectedText();
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("comboSt"));
            // The parameter button is disabled for type 1, so the type is changed before the
            // click. The insertion replaces the selected "units.Grade" with bare "LotID".
            types->setCurrentIndex(4);
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("btnAddPar")), Qt::LeftButton);
            clickOkOrCancel(dialog, accept);
        });
        QTest::mouseClick(build, Qt::LeftButton);
        QCOMPARE(answerer.dialogs.size(), 1);
        QCOMPARE(opened, QStringLiteral("units.Grade"));
        QCOMPARE(panel.resource(), resource);
        QCOMPARE(panel.sourceType(), type);
    }

    // setItem() sets the entries from the item's own types: 1 on and 5 off for a barcode.
    // setTypeEnabled() then overrides single entries, so it is called after setItem().
    void panelTypeEntries()
    {
        Designer d = designer();
        PagrexItem *barcode = d.place(PagrexSection::Detail, QStringLiteral("barcode"), QPointF(10, 2));
        PxdItemSourcePanel panel;
        panel.setItem(barcode);
        auto *combo = child<QComboBox>(&panel, QStringLiteral("comboSourceType"));
        QVERIFY(entryEnabled(combo, 1));
        QVERIFY(!entryEnabled(combo, 5));
        panel.setTypeEnabled(1, false);
        QVERIFY(!entryEnabled(combo, 1));
        panel.setTypeEnabled(5, true);
        QVERIFY(entryEnabled(combo, 5));
    }

    // --- expression fields --------------------------------------------------------

    void completion()
    {
        // Follows one completer shared by two editors through typing, accepting, closing and
        // confirming. The steps build on each other's text, so their order matters.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new PxdFieldTextEdit(&window);
        auto *second = new PxdFieldTextEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        QStringListModel words({QStringLiteral("LotID"), QStringLiteral("UnitID")});
        QCompleter completer(&words);
        // A QCompleter serves one widget at a time, so an editor has to claim it on gaining focus.
        // The checks of completer.widget() wait for that; without it a completion could land in
        // the other editor.
        first->setCompleter(&completer);
        second->setCompleter(&completer);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QAbstractItemView *popup = completer.popup();

        // Typing a word's first letters pops up the matching words.
        second->setFocus();
        QTRY_VERIFY(second->hasFocus());
        QTRY_COMPARE(completer.widget(), static_cast<QWidget *>(second));
        QTest::keyClicks(second, QStringLiteral("Lo"));
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(completer.completionCount(), 1);
        QCOMPARE(completer.currentCompletion(), QStringLiteral("LotID"));
        // Ctrl+Return while the popup shows is the popup's.
        QSignalSpy ctrlEnter(second, &PxdFieldTextEdit::ctrlEnter);
        QTest::keyClick(second, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(ctrlEnter.count(), 0);
        // Return goes to the popup itself, which accepts the current match and turns "Lo" into
        // "LotID" in the second editor.
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(second->toPlainText(), QStringLiteral("LotID"));
        QCOMPARE(first->toPlainText(), QString());

        // An end-of-word character closes the popup.
        QTest::keyClicks(second, QStringLiteral(" Un"));
        QTRY_VERIFY(popup->isVisible());
        // The parenthesis is typed as usual and the match is not accepted: the text ends in "Un("
        // rather than "UnitID(".
        QTest::keyClick(second, Qt::Key_ParenLeft, Qt::NoModifier);
        QVERIFY(!popup->isVisible());
        QCOMPARE(second->toPlainText(), QStringLiteral("LotID Un("));

        // Ctrl+Space on no word lists every word and types no space.
        first->setFocus();
        QTRY_COMPARE(completer.widget(), static_cast<QWidget *>(first));
        QTest::keyClick(first, Qt::Key_Space, Qt::ControlModifier);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(completer.completionCount(), 2);
        QCOMPARE(first->toPlainText(), QString());
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(first->toPlainText(), QString());

        // Ctrl+Return without the popup confirms, without a line break;
        // Ctrl+Shift+Return is an ordinary key.
        QSignalSpy firstEnter(first, &PxdFieldTextEdit::ctrlEnter);
        QTest::keyClicks(first, QStringLiteral("x"));
        // Ctrl+Return confirms only without a popup, so Escape and the wait make sure none is
        // open.
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(firstEnter.count(), 1);
        QCOMPARE(first->toPlainText(), QStringLiteral("x"));
        QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(firstEnter.count(), 1);
        QCOMPARE(second->toPlainText(), QStringLiteral("LotID Un("));
    }

    // The word around the cursor counts, not just the part before it. Position 4 in "a Uni b" lies
    // between "n" and "i", yet the prefix is "Uni". Accepting replaces positions 2 to 5, and the
    // cursor lands at 8, right after the six letters of "UnitID".
    void completionReplacesTheWholeWord()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new PxdFieldTextEdit(&window);
        layout->addWidget(edit);
        QStringListModel words({QStringLiteral("UnitID")});
        QCompleter completer(&words);
        edit->setCompleter(&completer);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setPlainText(QStringLiteral("a Uni b"));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(4);
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier);
        QTRY_VERIFY(completer.popup()->isVisible());
        QCOMPARE(completer.completionPrefix(), QStringLiteral("Uni"));
        QTest::keyClick(completer.popup(), Qt::Key_Return);
        QTRY_VERIFY(!completer.popup()->isVisible());
        QCOMPARE(edit->toPlainText(), QStringLiteral("a UnitID b"));
        QCOMPARE(edit->textCursor().position(), 8);
    }

    // "opened" is the number of dialogs expected. Without an item it is 0 and "accept" plays no
    // part, so text and type must keep their starting values.
    void fieldExpWidget_data()
    {
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("opened");
        QTest::newRow("no item") << false << true << "units.Grade" << 1 << 0;
        QTest::newRow("cancelled") << true << false << "units.Grade" << 1 << 1;
        QTest::newRow("accepted") << true << true << "$V{total}" << 10 << 1;
    }

    // The widget has a text editor and a build button, while the source type lives in a separate
    // combo handed to it. Accepting the builder must update both the text and that combo;
    // cancelling must touch neither.
    void fieldExpWidget()
    {
        QFETCH(bool, withItem);
        QFETCH(bool, accept);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(int, opened);
        Designer d = designer();
        PagrexItem *field = d.place(PagrexSection::Detail, QStringLiteral("field"), QPointF(10, 2));
        QWidget host(d.window.get());
        auto *layout = new QVBoxLayout(&host);
        auto *widget = new PxdFieldExpWidget(&host);
        auto *types = new PxdItemSourceTypeCombo(&host);
        layout->addWidget(widget);
        layout->addWidget(types);
        // The form's widgets, found by the names a user's tools see.
        auto *build = namedChild<QToolButton>(widget, "btnBuildExpr");
        QCOMPARE(build->text(), QStringLiteral("Build expression..."));
        QCOMPARE(widget->editor(), namedChild<PxdFieldTextEdit>(widget, "editor"));
        types->setCurrentIndex(1);
        widget->setDocument(d.doc);
        widget->setSourceTypeCombo(types);
        if (withItem)
            widget->setItem(field);
        widget->editor()->setPlainText(QStringLiteral("units.Grade"));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("PxdExpressionBuilderDialog", [accept](QDialog *dialog) {
            // Type 1 leaves the variable controls disabled, so script type is selected before the
            // button is clicked. Row 0 of comboVar is "total", giving "$V{total}" in place of the
            // opened text.
            dialog->findChild<QComboBox *>(QStringLiteral("comboSt"))->setCurrentIndex(10);
            dialog->findChild<QComboBox *>(QStringLiteral("comboVar"))->setCurrentIndex(0);
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("btnAddVar")), Qt::LeftButton);
            clickOkOrCancel(dialog, accept);
        });
        QTest::mouseClick(build, Qt::LeftButton);
        QCOMPARE(answerer.dialogs.size(), opened);
        QCOMPARE(widget->editor()->toPlainText(), text);
        QCOMPARE(types->currentIndex(), type);
        widget->hideBuildButton();
        // The host is never shown, so isVisible() would be false in any case. isHidden() tells
        // whether the button itself was hidden.
        QVERIFY(build->isHidden());
    }

    // The accepted code is the original plus the text the handler appends; the cancelled one is
    // the original unchanged.
    void condFormatCode_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("code");
        QTest::newRow("cancel") << false << "if (a) x;";
        QTest::newRow("accept") << true << "if (a) x;\nelse y;";
    }

    // The button holds the code and edits it in a modal dialog. Appending to the dialog's text,
    // rather than replacing it, also proves that the dialog was opened with the button's code.
    void condFormatCode()
    {
        QFETCH(bool, accept);
        QFETCH(QString, code);
        QWidget host;
        auto *button = new PxdCondFormatButton(&host);
        QCOMPARE(button->text(), QStringLiteral("Conditional format..."));
        QCOMPARE(button->code(), QString());
        button->setCode(QStringLiteral("if (a) x;"));
        host.show();
        QString title;
        ModalAnswerer answerer;
        // The title is kept for checking after the dialog has closed, for the same reason as in
        // panelBuilder().
        answerer.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("PxdCodeEditDialog", [&](QDialog *dialog) {
            title = dialog->windowTitle();
            auto *edit = dialog->findChild<PxdSqlTextEdit *>(QStringLiteral("codeEdit"));
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(QStringLiteral("\nelse y;"));
            clickOkOrCancel(dialog, accept);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(answerer.dialogs.size(), 1);
        QCOMPARE(title, QStringLiteral("Code editor"));
        QCOMPARE(button->code(), code);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_PxdExpressionBuilder)
#include "tst_pxdexpressionbuilder.moc"
