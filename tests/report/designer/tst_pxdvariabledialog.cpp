/*
 * Drives the variable dialog the way a user would, by clicks and typed keys, and then checks what
 * ends up in the document's variable definition. Each test builds a designer with the variables it
 * needs, opens the dialog on that document, works on the table and form, and closes with OK or
 * Cancel before reading the definition. The table shows pending edits, while the definition shows
 * the outcome, so checks on the definition come after the close. The last test goes through the
 * main window instead, which runs the dialog modally and refreshes the tree.
 */
#include "documenttestsupport.h"

#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddatasourcetreedockwidget.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/designer/pxdvariabledialog.h"
#include "report/engine/pagrexvariable.h"
#include "support/namedchild.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Owns the dialog and reaches its widgets by object name. Declare it after the Designer it was
// opened on: locals are destroyed in reverse order, so the dialog goes before the document and
// window it was given.
struct Dialog
{
    std::unique_ptr<PxdVariableDialog> dialog;

    template <class T>
    T *w(const char *name) const
    {
        // Callers dereference the result at once, so the name and T must match a widget that
        // exists in the dialog.
        return namedChild<T>(dialog.get(), name);
    }
    QTableView *table() const { return w<QTableView>("tableView"); }
    // Reads column 0 of the model in row order, so the result shows both the sorting and any
    // duplicate ids.
    QStringList ids() const
    {
        QStringList list;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            list << table()->model()->index(row, 0).data().toString();
        return list;
    }
    void select(const QString &id)
    {
        const int row = ids().indexOf(id);
        // QVERIFY2 returns from this helper only. The test is marked as failed, but its remaining
        // lines still run.
        QVERIFY2(row >= 0, qPrintable(id));
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the table itself. With duplicate ids, indexOf picks the first row.
        const QRect rect = table()->visualRect(table()->model()->index(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Types over a form field; the focus then leaves it, as a click elsewhere does.
    void type(const char *field, const QString &text)
    {
        auto *edit = w<QLineEdit>(field);
        edit->setFocus();
        // Selecting everything first makes the keys replace the old text instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        table()->setFocus();
    }
    void click(const char *button) { QTest::mouseClick(w<QPushButton>(button), Qt::LeftButton); }
    // OK with applyChanges, or Cancel with deleteTemporaryVariables, as the main window does.
    void close(bool ok)
    {
        // The click closes the dialog but does not destroy it, since the unique_ptr still holds
        // it, so the follow-up call below can work on its pending state.
        w<QDialogButtonBox>("buttonBox")->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        if (ok)
            dialog->applyChanges();
        else
            dialog->deleteTemporaryVariables();
    }
};

// Builds a variable on the heap for withVariables to hand to a definition. The function and scope
// arguments take PagrexVariable's enum values; the expression is the same for all, so a test that
// edits it can tell the new text from this one.
PagrexVariable *variable(const QString &id, int function, int scope, double initial = 0)
{
    auto *v = new PagrexVariable;
    v->setId(id);
    v->setFunctionType(function);
    v->setScope(scope);
    v->setExpression(QStringLiteral("units.Price"));
    v->setInitialValue(initial);
    return v;
}

Designer withVariables(const QList<PagrexVariable *> &variables)
{
    Designer d = openDesigner(false);
    for (PagrexVariable *v : variables)
        d.doc->definition()->addVariable(v);
    // Adding variables is only setup. Clearing the flag afterwards lets a later isModified() check
    // speak for the dialog alone.
    d.doc->setModified(false);
    return d;
}

// Returns the keys of the map, not the id() stored in each variable. Tests that rename or generate
// an id compare the two, since they have to agree.
QStringList definitionIds(const Designer &d)
{
    return d.doc->definition()->variables().keys();
}

} // namespace

class tst_PxdVariableDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

    static Dialog open(const Designer &d)
    {
        Dialog g;
        g.dialog = std::make_unique<PxdVariableDialog>(d.doc, d.window.get());
        g.dialog->show();
        // Keyboard focus needs an active window; without this, the focus changes in type() and the
        // hasFocus() check would not take effect.
        QApplication::setActiveWindow(g.dialog.get());
        return g;
    }

private slots:
    // QtTest runs this before each test function and each data row, so settings saved by one do
    // not reach the next.
    void init() { clearSettings(); }

    void addOnAnEmptyList()
    {
        Designer d = withVariables({});
        Dialog g = open(d);
        QCOMPARE(g.dialog->windowTitle(), QStringLiteral("Variable settings"));
        QVERIFY(!g.w<QGroupBox>("gbProp")->isEnabled());
        // Remove with no rows must leave the list empty and do no harm.
        g.click("btnRemove");
        QVERIFY(g.ids().isEmpty());
        g.click("btnAdd");
        QCOMPARE(g.ids(), QStringList{QStringLiteral("var0")});
        QVERIFY(g.w<QGroupBox>("gbProp")->isEnabled());
        QLineEdit *id = g.w<QLineEdit>("variableID");
        // Polls, so the check holds whether the focus arrives at once or after a turn of the event
        // loop.
        QTRY_VERIFY(id->hasFocus());
        QCOMPARE(id->text(), QStringLiteral("var0"));
        // The whole id is selected, so typing straight after Add replaces the proposed name.
        QCOMPARE(id->selectedText(), QStringLiteral("var0"));
        QCOMPARE(g.w<QComboBox>("comboFunc")->currentText(), QStringLiteral("COUNT"));
        QCOMPARE(g.w<QComboBox>("comboScope")->currentText(), QStringLiteral("Report"));
        QCOMPARE(g.w<QLineEdit>("initValue")->text(), QStringLiteral("0"));
        // The next one takes the next free number.
        g.click("btnAdd");
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(g.ids(), (QStringList{"var0", "var1"}));
        g.close(true);
        QCOMPARE(definitionIds(d), (QStringList{"var0", "var1"}));
        QVERIFY(d.doc->isModified());
    }

    void loadsSortedRows()
    {
        // Added as total, lowest; the rows are expected as lowest, total.
        Designer d = withVariables({variable("total", PagrexVariable::Sum, PagrexVariable::PageScope, 2.5),
                                    variable("lowest", PagrexVariable::Min, PagrexVariable::GroupScope)});
        Dialog g = open(d);
        QCOMPARE(g.ids(), (QStringList{"lowest", "total"}));
        QAbstractItemModel *model = g.table()->model();
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Init.val."));
        QVERIFY(g.table()->isColumnHidden(4));
        QVERIFY(g.table()->isColumnHidden(5));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("MIN"));
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("Group"));
        // The first row fills the form without a click. This Min variable was created with initial
        // value 0, yet the form is expected to show the largest double, written with six digits.
        QCOMPARE(g.w<QLineEdit>("initValue")->text(), QStringLiteral("1.79769e+308"));
        g.select(QStringLiteral("total"));
        QCOMPARE(g.w<QLineEdit>("variableID")->text(), QStringLiteral("total"));
        QCOMPARE(g.w<QLineEdit>("initValue")->text(), QStringLiteral("2.5"));
        QCOMPARE(g.w<QComboBox>("comboScope")->currentText(), QStringLiteral("Page"));
        // Selecting from code has to refill the form just as the mouse click did.
        g.dialog->selectVariable(QStringLiteral("lowest"));
        QCOMPARE(g.w<QLineEdit>("variableID")->text(), QStringLiteral("lowest"));
    }

    void tableComboOrder()
    {
        Designer d = withVariables({variable("total", PagrexVariable::Average, PagrexVariable::ReportScope)});
        Dialog g = open(d);
        QTableView *table = g.table();
        const QModelIndex function = table->model()->index(0, 2);
        table->setCurrentIndex(function);
        table->edit(function);
        // While the cell is being edited, indexWidget returns its open editor.
        auto *combo = qobject_cast<QComboBox *>(table->indexWidget(function));
        QVERIFY(combo);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{"COUNT", "SUM", "STD", "AVERAGE", "MIN", "MAX"}));
        QCOMPARE(combo->currentText(), QStringLiteral("AVERAGE"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("MAX")));
        QTest::keyClick(combo, Qt::Key_Enter);
        // The editor's value may reach the model only after the event loop has run, hence the
        // polling.
        QTRY_COMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("MAX"));
        g.close(true);
        QCOMPARE(d.doc->definition()->variables().value("total")->functionType(), int(PagrexVariable::Max));
    }

    void formEditsApply()
    {
        Designer d = withVariables({variable("total", PagrexVariable::Sum, PagrexVariable::ReportScope, 1)});
        Dialog g = open(d);
        g.type("expression", QStringLiteral("units.Weight"));
        g.type("initValue", QStringLiteral("abc"));
        auto *scope = g.w<QComboBox>("comboScope");
        scope->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the test emits it by hand.
        emit scope->activated(2);
        g.close(true);
        PagrexVariable *v = d.doc->definition()->variables().value("total");
        QVERIFY(v);
        QCOMPARE(v->expression(), QStringLiteral("units.Weight"));
        QCOMPARE(v->scope(), int(PagrexVariable::GroupScope));
        // Text that is not a number ends up as 0, not as the earlier value 1.
        QCOMPARE(v->initialValue(), 0.0);
    }

    void generatedId()
    {
        Designer d = withVariables({});
        Dialog g = open(d);
        g.click("btnAdd");
        // The proposed var0 is typed over with a percent sign, and after OK the variable carries a
        // generated id instead. Its value is not fixed, so only its shape is checked: five
        // characters, capitals or digits.
        g.type("variableID", QStringLiteral("%"));
        g.close(true);
        const QStringList ids = definitionIds(d);
        QCOMPARE(ids.size(), 1);
        QCOMPARE(ids.first().size(), 5);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9]{5}$")).match(ids.first()).hasMatch());
        QCOMPARE(d.doc->definition()->variables().first()->id(), ids.first());
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("add") << "add";
        QTest::newRow("remove") << "remove";
        QTest::newRow("rename") << "rename";
    }
    void cancel()
    {
        QFETCH(QString, step);
        Designer d = withVariables({variable("total", PagrexVariable::Sum, PagrexVariable::ReportScope)});
        // Taken before the dialog opens, so that the check after Cancel can prove the very same
        // object is still in the definition, not a copy with an equal id.
        PagrexVariable *total = d.doc->definition()->variables().value("total");
        Dialog g = open(d);
        if (step == QLatin1String("add"))
            g.click("btnAdd");
        else if (step == QLatin1String("remove"))
            g.click("btnRemove");
        else
            g.type("variableID", QStringLiteral("renamed"));
        g.close(false);
        QCOMPARE(definitionIds(d), QStringList{QStringLiteral("total")});
        QCOMPARE(d.doc->definition()->variables().value("total"), total);
        QCOMPARE(total->id(), QStringLiteral("total"));
        // Cancel must also leave the document unmodified, whichever step came before it.
        QVERIFY(!d.doc->isModified());
    }

    void removeThenOkDeletes()
    {
        Designer d = withVariables({variable("a", PagrexVariable::Sum, PagrexVariable::ReportScope),
                                    variable("b", PagrexVariable::Sum, PagrexVariable::ReportScope)});
        Dialog g = open(d);
        g.select(QStringLiteral("a"));
        g.click("btnRemove");
        QCOMPARE(g.ids(), QStringList{QStringLiteral("b")});
        // No row is selected in between: after a is removed, the second click has to act on the
        // remaining row b.
        g.click("btnRemove");
        QVERIFY(g.ids().isEmpty());
        QVERIFY(!g.w<QGroupBox>("gbProp")->isEnabled());
        g.close(true);
        QVERIFY(definitionIds(d).isEmpty());
    }

    // The definition holds a renamed variable under its new id only, so it
    // is found and removed by that id.
    void renamedIsFoundByItsNewId()
    {
        Designer d = withVariables({variable("old", PagrexVariable::Max, PagrexVariable::PageScope, 4)});
        {
            // The inner scope destroys the first dialog, so the second one below loads its rows
            // afresh from the definition.
            Dialog g = open(d);
            g.type("variableID", QStringLiteral("new"));
            g.close(true);
        }
        QCOMPARE(definitionIds(d), QStringList{QStringLiteral("new")});
        PagrexVariable *renamed = d.doc->definition()->variables().value("new");
        QCOMPARE(renamed->id(), QStringLiteral("new"));
        QCOMPARE(renamed->functionType(), int(PagrexVariable::Max));
        QCOMPARE(renamed->initialValue(), 4.0);
        {
            Dialog g = open(d);
            QCOMPARE(g.ids(), QStringList{QStringLiteral("new")});
            g.click("btnRemove");
            g.close(true);
        }
        QVERIFY(definitionIds(d).isEmpty());
    }

    // Of two rows with one id the later wins; the other variable goes.
    void twoRowsWithOneId()
    {
        Designer d = withVariables({variable("a", PagrexVariable::Sum, PagrexVariable::ReportScope),
                                    variable("b", PagrexVariable::Max, PagrexVariable::GroupScope)});
        Dialog g = open(d);
        g.select(QStringLiteral("b"));
        g.type("variableID", QStringLiteral("a"));
        g.click("btnAdd");
        // Both rows stay in the table until OK; the clash is settled only when the changes are
        // applied.
        QCOMPARE(g.ids(), (QStringList{"a", "a", "var0"}));
        g.close(true);
        QCOMPARE(definitionIds(d), (QStringList{"a", "var0"}));
        PagrexVariable *a = d.doc->definition()->variables().value("a");
        // Max and Group belonged to the row that was b, so the renamed variable has replaced the
        // Sum variable first held under a.
        QCOMPARE(a->functionType(), int(PagrexVariable::Max));
        QCOMPARE(a->scope(), int(PagrexVariable::GroupScope));
    }

    // Untouched rows keep their exact initial value, though the cell shows six digits.
    void untouchedInitialValueKeepsItsDigits()
    {
        Designer d = withVariables({variable("s", PagrexVariable::Sum, PagrexVariable::ReportScope, 1.23456789)});
        Dialog g = open(d);
        QCOMPARE(g.w<QLineEdit>("initValue")->text(), QStringLiteral("1.23457"));
        // Editing another field of the same row must not write the shortened text back: 1.23456789
        // shows as 1.23457, and storing that would lose digits.
        g.type("expression", QStringLiteral("units.Weight"));
        g.close(true);
        QCOMPARE(d.doc->definition()->variables().value("s")->initialValue(), 1.23456789);
    }

    // Through the main window, as the menu runs it; the tree follows.
    void treeShowsTheChange()
    {
        Designer d = withVariables({variable("total", PagrexVariable::Sum, PagrexVariable::ReportScope)});
        d.window->findChild<PxdDataSourceTreeDockWidget *>()->show();
        PxdDataSourceTree *tree = d.window->dataSourceTree();
        QTRY_VERIFY(tree->isVisible());
        // The handler has to be set before variablesDialog() is called, because that call runs the
        // modal dialog and the lines after it expect the dialog to be finished.
        onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<PxdVariableDialog *>(modal);
            if (!dialog)
                return;
            QApplication::setActiveWindow(dialog);
            auto *id = namedChild<QLineEdit>(dialog, "variableID");
            id->setFocus();
            id->selectAll();
            QTest::keyClicks(id, QStringLiteral("grand"));
            QTest::mouseClick(namedChild<QPushButton>(dialog, "btnAdd"), Qt::LeftButton);
            // Only the button is clicked here. Applying the changes is left to the main window,
            // unlike in Dialog::close.
            QTest::mouseClick(namedChild<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        d.window->reportDialogs()->variablesDialog();
        QTreeWidgetItem *branch = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            // The branch is found by its item type, so the test does not depend on its position or
            // caption.
            if (tree->topLevelItem(i)->type() == PxdDataSourceTree::VariablesBranch)
                branch = tree->topLevelItem(i);
        }
        QVERIFY(branch);
        QStringList shown;
        for (int i = 0; i < branch->childCount(); ++i)
            shown << branch->child(i)->text(0);
        QCOMPARE(shown, (QStringList{"grand", "var0"}));
        QCOMPARE(definitionIds(d), (QStringList{"grand", "var0"}));
    }
};

// The Q_OBJECT class is declared in this source file, so its moc output has to be included here as
// well.
QTEST_MAIN(tst_PxdVariableDialog)
#include "tst_pxdvariabledialog.moc"
