/*
 * Operates the dialog that edits the groups of a detail section: adding, removing and moving
 * groups, their headers and footers, the variables they reset and the group expression.
 * withGroups() prepares a document, open() shows the dialog without blocking and wraps it in a
 * Dialog, and the helpers there click and read its widgets. Added groups go onto the detail at
 * once, while other edits wait for applyChanges(); after Cancel, deleteTemporaryGroups() takes the
 * added ones back. Dialog::close() pairs each button with the call that belongs to it, and the
 * tests then compare the groups, the orders of their sections and the sections on the design area.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdgroupdialog.h"
#include "report/designer/pxdpanelbuttons.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexvariable.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Owns the dialog; the two plain pointers lead to widgets inside it and are valid only as long as
// it lives. The unique_ptr makes the struct movable but not copyable.
struct Dialog
{
    std::unique_ptr<PxdGroupDialog> dialog;
    QListView *list = nullptr;
    PxdPanelButtons *buttons = nullptr;

    // The widget must exist under this object name and be of type T.
    template <class T>
    T *w(const char *name) const
    {
        return namedChild<T>(dialog.get(), name);
    }
    // Selects through a real mouse click, so the dialog reacts as it would to a user. visualRect()
    // is in viewport coordinates, therefore the click goes to the viewport and not to the list.
    // The row must exist.
    void select(int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    void tick(const char *name)
    {
        auto *box = w<QCheckBox>(name);
        // A check box reacts only over its indicator and label. If the layout stretches it, its
        // centre may lie beside both, so the click goes 6 pixels from the left edge.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }
    QStringList ids() const
    {
        QStringList list;
        // The local list hides the member of the same name, hence the explicit this.
        for (int row = 0; row < this->list->model()->rowCount(); ++row)
            list << this->list->model()->index(row, 0).data().toString();
        return list;
    }
    // OK (with applyChanges) or Cancel (with deleteTemporaryGroups), as the openers do.
    void close(bool ok)
    {
        // The button only ends the dialog; the object stays alive in the unique_ptr, so the calls
        // below can still work with what was entered.
        w<QDialogButtonBox>("buttonBox")->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        if (ok)
            dialog->applyChanges();
        else
            dialog->deleteTemporaryGroups();
    }
};

// The tests work on the first detail alone, so the definition must have at least one.
PagrexSection *detailOf(const Designer &d)
{
    return d.doc->definition()->details().first();
}

QStringList groupIds(PagrexSection *detail)
{
    QStringList ids;
    for (PagrexGroup *g : detail->groups())
        ids << g->id();
    return ids;
}

// Existing groups with a header and a footer of 6 mm each.
Designer withGroups(const QStringList &ids, const QString &resetVariables = QString())
{
    Designer d = openDesigner(false);
    PagrexDef *definition = d.doc->definition();
    for (const QString &id : ids) {
        // The group has to exist before its sections, because createGroupHeader() and
        // createGroupFooter() take it as their argument.
        PagrexGroup *group = definition->groups().addGroup(detailOf(d));
        group->setId(id);
        group->setResetVariables(resetVariables);
        definition->groups().createGroupHeader(group)->setHeight(6);
        definition->groups().createGroupFooter(group)->setHeight(6);
    }
    // Arranged once after the last group is complete. The flag is cleared after that, so the
    // preparation does not count as an edit.
    d.doc->arrangeSections();
    d.doc->setModified(false);
    return d;
}

// The orders of the design sections as the document stacks them.
QList<int> stackedOrders(const Designer &d)
{
    QList<int> orders;
    // The stack can contain null entries, which have no order and are skipped.
    for (PxdDesignSection *ds : d.stacked()) {
        if (ds)
            orders << ds->sectionScene()->order();
    }
    return orders;
}

} // namespace

class tst_PxdGroupDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

    static Dialog open(const Designer &d)
    {
        Dialog g;
        // The designer's window is the parent, yet the unique_ptr deletes the dialog. That works
        // because the tests declare the Dialog after the Designer: it is destroyed first and
        // leaves its parent's child list before the window goes.
        g.dialog = std::make_unique<PxdGroupDialog>(d.doc, detailOf(d), d.window.get());
        g.dialog->show();
        // Several tests move the keyboard focus, which needs an active window.
        QApplication::setActiveWindow(g.dialog.get());
        g.list = g.w<QListView>("listGroups");
        g.buttons = g.w<PxdPanelButtons>("panelButtons");
        return g;
    }

private slots:
    void init() { clearSettings(); }

    void addsTwoGroupsToEmptyDetail()
    {
        Designer d = withGroups({});
        Dialog g = open(d);
        QCOMPARE(g.dialog->windowTitle(), QStringLiteral("Data grouping [%1]").arg(detailOf(d)->id()));
        // Without a group there is nothing for these boxes to edit, so they are disabled. The page
        // break box does not depend on a group and stays usable.
        for (const char *name : {"gbIdentify", "gbHeaderFooter"})
            QVERIFY2(!g.w<QGroupBox>(name)->isEnabled(), name);
        QVERIFY(!g.w<QListWidget>("listVars")->isEnabled());
        QVERIFY(g.w<QGroupBox>("gbPageBreak")->isEnabled());
        // On an empty list these three buttons must do nothing at all.
        for (QPushButton *b : {g.buttons->btnRemove, g.buttons->btnUp, g.buttons->btnDown})
            QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(g.ids().isEmpty());

        QTest::mouseClick(g.buttons->btnAdd, Qt::LeftButton);
        QTest::mouseClick(g.buttons->btnAdd, Qt::LeftButton);
        // The number in a new id continues from the groups present: 0 and 1 here, while in
        // removal(), with three groups in place, the new one is Group3.
        QCOMPARE(g.ids(), (QStringList{"Group0", "Group1"}));
        QVERIFY(g.w<QGroupBox>("gbIdentify")->isEnabled());
        QCOMPARE(g.w<QLineEdit>("groupID")->text(), QStringLiteral("Group1"));
        // The whole id is selected, so typing at once replaces the proposed name.
        QCOMPARE(g.w<QLineEdit>("groupID")->selectedText(), QStringLiteral("Group1"));
        QVERIFY(g.w<QCheckBox>("cbHeader")->isChecked());
        QVERIFY(g.w<QCheckBox>("cbFooter")->isChecked());
        QCOMPARE(g.w<QDoubleSpinBox>("spHeader")->value(), 4.0);
        QCOMPARE(g.w<QDoubleSpinBox>("spFooter")->value(), 4.0);
        g.close(true);

        PagrexSection *detail = detailOf(d);
        QCOMPARE(groupIds(detail), (QStringList{"Group0", "Group1"}));
        QList<int> orders;
        for (PagrexGroup *group : detail->groups()) {
            QVERIFY(group->header() && group->footer());
            QCOMPARE(group->header()->height(), 4.0);
            QCOMPARE(group->footer()->height(), 4.0);
            QVERIFY(d.doc->designSectionOf(group->header()));
            QVERIFY(d.doc->designSectionOf(group->footer()));
            orders << group->header()->order() << group->footer()->order();
        }
        // The orders close in on the detail from both sides. The first group is the outermost with
        // header 101 and footer 199, the second lies inside it with 102 and 198, and the detail
        // itself stays at 150.
        QCOMPARE(orders, (QList<int>{101, 199, 102, 198}));
        QCOMPARE(detail->order(), 150);
        const QList<int> stacked = stackedOrders(d);
        // From top to bottom the stack has to read 101, 102, 150, 198, 199, so each footer closes
        // its group in the reverse order of the headers.
        QVERIFY(stacked.indexOf(101) < stacked.indexOf(102));
        QVERIFY(stacked.indexOf(102) < stacked.indexOf(150));
        QVERIFY(stacked.indexOf(150) < stacked.indexOf(198));
        QVERIFY(stacked.indexOf(198) < stacked.indexOf(199));
        QVERIFY(d.doc->isModified());
    }

    void cancelKeepsFormerGroups()
    {
        Designer d = withGroups({"G1"});
        // Kept as a pointer, since the very same group object must remain after Cancel, not one
        // rebuilt with equal values.
        PagrexGroup *former = detailOf(d)->groups().first();
        const int sections = d.doc->designSections().size();
        Dialog g = open(d);
        QTest::mouseClick(g.buttons->btnAdd, Qt::LeftButton);
        QTest::mouseClick(g.buttons->btnAdd, Qt::LeftButton);
        // The former group and the two new ones are on the detail before the dialog is closed;
        // this is why cancelling needs a cleanup.
        QCOMPARE(detailOf(d)->groups().size(), 3);
        g.w<QLineEdit>("groupID")->setText(QStringLiteral("changed"));
        g.close(false);
        QCOMPARE(detailOf(d)->groups(), QList<PagrexGroup *>{former});
        QCOMPARE(former->id(), QStringLiteral("G1"));
        // An equal count means the temporary groups have left no header or footer behind on the
        // design area.
        QCOMPARE(d.doc->designSections().size(), sections);
        QVERIFY(!d.doc->isModified());
    }

    void removal_data()
    {
        QTest::addColumn<QStringList>("remove");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("one, Yes") << QStringList{"G1"} << int(QMessageBox::Yes)
                                  << QStringList{"Are you sure to remove group(s):\nG1?"} << QStringList{"G3x", "G2"};
        QTest::newRow("one, No keeps it") << QStringList{"G1"} << int(QMessageBox::No)
                                          << QStringList{"Are you sure to remove group(s):\nG1?"}
                                          << QStringList{"G1", "G3x", "G2"};
        // The question names the groups in the order of their removal, G2 before G1, and not in
        // the order of the list. Both share one question.
        QTest::newRow("two, one question") << QStringList{"G2", "G1"} << int(QMessageBox::Yes)
                                           << QStringList{"Are you sure to remove group(s):\nG2\nG1?"}
                                           << QStringList{"G3x"};
        // Group3 is added in the same session of the dialog, so taking it away loses nothing
        // stored and no question appears.
        QTest::newRow("a new group asks nothing") << QStringList{"Group3"} << int(QMessageBox::Yes) << QStringList()
                                                  << QStringList{"G1", "G3x", "G2"};
    }
    void removal()
    {
        QFETCH(QStringList, remove);
        QFETCH(int, answer);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, after);
        // The ids are not in alphabetical order, so the expected lists also show that the groups
        // keep their places.
        Designer d = withGroups({"G1", "G3", "G2"});
        Dialog g = open(d);
        QTest::mouseClick(g.buttons->btnAdd, Qt::LeftButton);
        for (const QString &id : remove) {
            g.select(g.ids().indexOf(id));
            // Confirms that the click has reached the intended group before Remove is pressed.
            QCOMPARE(g.w<QLineEdit>("groupID")->text(), id);
            QTest::mouseClick(g.buttons->btnRemove, Qt::LeftButton);
        }
        // The row vanishes at once, although the question is asked only in applyChanges() and a No
        // brings the group back.
        QVERIFY(!g.ids().contains(remove.first()));
        // Another edit applies whatever the answer.
        g.select(g.ids().indexOf(QStringLiteral("G3")));
        QLineEdit *id = g.w<QLineEdit>("groupID");
        id->setFocus();
        QTest::keyClick(id, Qt::Key_End);
        QTest::keyClicks(id, QStringLiteral("x"));
        // Moving the focus away ends the input in the line edit, as when a user leaves the field;
        // "G3" has become "G3x" by then.
        g.list->setFocus();
        // The rows that do not remove the new group themselves do it here. Its id must not turn up
        // in the question about the stored groups.
        if (!remove.contains(QStringLiteral("Group3"))) {
            g.select(g.ids().indexOf(QStringLiteral("Group3")));
            QTest::mouseClick(g.buttons->btnRemove, Qt::LeftButton);
        }
        // Must stand before close(), because the message box opened there blocks until somebody
        // answers it.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::StandardButton(answer));
        g.close(true);
        QCOMPARE(answerer.texts(), questions);
        // Without a question there is no box and so no title to compare.
        if (!questions.isEmpty())
            QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Remove warning")});
        QCOMPARE(groupIds(detailOf(d)), after);
        // Every group left has its sections on the design area, the removed ones none.
        int groupSections = 0;
        for (PxdDesignSection *ds : d.doc->designSections()) {
            const int type = ds->sectionScene()->type();
            // The comparison yields 0 or 1, so the sum counts headers and footers together. With
            // G3x and G2 left it must come to 4.
            groupSections += type == PagrexSection::GroupHeader || type == PagrexSection::GroupFooter;
        }
        QCOMPARE(groupSections, 2 * after.size());
    }

    void untickingHeaderRemovesIt()
    {
        Designer d = withGroups({"G1"});
        PagrexGroup *group = detailOf(d)->groups().first();
        PagrexSection *header = group->header();
        QVERIFY(d.doc->designSectionOf(header));
        const int sections = d.doc->designSections().size();
        {
            Dialog g = open(d);
            QVERIFY(g.w<QCheckBox>("cbHeader")->isChecked());
            QCOMPARE(g.w<QDoubleSpinBox>("spHeader")->value(), 6.0);
            g.tick("cbHeader");
            QVERIFY(!g.w<QCheckBox>("cbHeader")->isChecked());
            g.close(true);
        }
        QVERIFY(!group->header());
        QVERIFY(group->footer());
        // Only the header's section has gone; the footer keeps its own.
        QCOMPARE(d.doc->designSections().size(), sections - 1);
        for (PxdDesignSection *ds : d.doc->designSections())
            QVERIFY(ds->sectionScene()->type() != PagrexSection::GroupHeader);
        // Ticking it again makes a new header of the height then entered.
        {
            Dialog g = open(d);
            g.tick("cbHeader");
            QDoubleSpinBox *height = g.w<QDoubleSpinBox>("spHeader");
            height->setFocus();
            // The old number is selected so that the typed 7 replaces it, and the focus then moves
            // to the list to finish the input before OK.
            height->selectAll();
            QTest::keyClicks(height, QStringLiteral("7"));
            g.list->setFocus();
            g.close(true);
        }
        QVERIFY(group->header());
        QCOMPARE(group->header()->height(), 7.0);
        QVERIFY(d.doc->designSectionOf(group->header()));
    }

    void resetVariables()
    {
        Designer d = withGroups({"G1", "G2"}, QStringLiteral("sum2"));
        // Pairs of id and scope. Only those of scope 2 are offered, so "total" with 0 and "page"
        // with 1 must be missing from the list.
        const QList<QPair<QString, int>> scopes{{"sum2", 2}, {"total", 0}, {"sum", 2}, {"avg", 2}, {"page", 1}};
        for (const auto &v : scopes) {
            auto *variable = new PagrexVariable;
            variable->setId(v.first);
            variable->setScope(v.second);
            QVERIFY(d.doc->definition()->addVariable(variable));
        }
        Dialog g = open(d);
        auto *vars = g.w<QListWidget>("listVars");
        QStringList listed;
        QStringList ticked;
        for (int i = 0; i < vars->count(); ++i) {
            listed << vars->item(i)->text();
            if (vars->item(i)->checkState() == Qt::Checked)
                ticked << vars->item(i)->text();
        }
        // The list is sorted by id, although the variables were added as sum2, sum, avg.
        QCOMPARE(listed, (QStringList{"avg", "sum", "sum2"}));
        // Ids are compared as a whole: the stored "sum2" ticks neither "sum" nor anything else
        // that is part of it.
        QCOMPARE(ticked, QStringList{QStringLiteral("sum2")});
        // Ticking "avg" of the second group stores both ids, "sum" stays out.
        g.select(1);
        vars->setCurrentRow(0);
        vars->setFocus();
        // The space key toggles the tick of the current row, which is "avg" in row 0.
        QTest::keyClick(vars, Qt::Key_Space);
        QCOMPARE(vars->item(0)->checkState(), Qt::Checked);
        g.close(true);
        QCOMPARE(detailOf(d)->groups().at(0)->resetVariables(), QStringLiteral("sum2"));
        // The ids are joined in the order of the list with a comma and no space, so "avg" comes
        // before the "sum2" stored earlier. The first group keeps its own value.
        QCOMPARE(detailOf(d)->groups().at(1)->resetVariables(), QStringLiteral("avg,sum2"));
    }

    void moveDownReorders()
    {
        Designer d = withGroups({"G1", "G2", "G3"});
        Dialog g = open(d);
        g.select(0);
        QTest::mouseClick(g.buttons->btnDown, Qt::LeftButton);
        QCOMPARE(g.ids(), (QStringList{"G2", "G1", "G3"}));
        // The selection follows the moved group, which lets the next click move the same one
        // again.
        QCOMPARE(g.w<QLineEdit>("groupID")->text(), QStringLiteral("G1"));
        // Up restores G1, G2, G3; the two clicks on Down then carry G1 past G2 and G3 to the end.
        QTest::mouseClick(g.buttons->btnUp, Qt::LeftButton);
        QTest::mouseClick(g.buttons->btnDown, Qt::LeftButton);
        QTest::mouseClick(g.buttons->btnDown, Qt::LeftButton);
        QCOMPARE(g.ids(), (QStringList{"G2", "G3", "G1"}));
        // The last row does not move further.
        QTest::mouseClick(g.buttons->btnDown, Qt::LeftButton);
        QCOMPARE(g.ids(), (QStringList{"G2", "G3", "G1"}));
        // Moving changes only the dialog's list. The detail keeps its old order until
        // applyChanges().
        QCOMPARE(groupIds(detailOf(d)), (QStringList{"G1", "G2", "G3"}));
        g.close(true);
        PagrexSection *detail = detailOf(d);
        QCOMPARE(groupIds(detail), (QStringList{"G2", "G3", "G1"}));
        QList<int> headers;
        for (PagrexGroup *group : detail->groups())
            headers << group->header()->order();
        // The headers are numbered anew along the new order: G2 receives 101, G3 102 and G1 103.
        QCOMPARE(headers, (QList<int>{101, 102, 103}));
    }

    void builderAndCompleter()
    {
        Designer d = withGroups({"G1"});
        Dialog g = open(d);
        QCompleter *completer = g.w<QLineEdit>("wGroupExp")->completer();
        QVERIFY(completer);
        QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
        QCOMPARE(completer->model()->index(0, 0).data().toString(), QStringLiteral("%CONST"));
        QVERIFY(!g.w<QLineEdit>("pageBreakCond")->completer());
        bool seen = false;
        // Has to be set up before the click, which does not return until the builder is closed.
        // Any modal window other than the builder leaves seen false and so fails the test.
        onNextModal([&seen](QWidget *modal) {
            auto *builder = qobject_cast<PxdExpressionBuilderDialog *>(modal);
            if (!builder)
                return;
            seen = true;
            QCOMPARE(builder->sourceType(), 1);
            QCOMPARE(offeredSourceTypes(builder), QList<int>{1});
            builder->setExpression(QStringLiteral("units.Grade"));
            namedChild<QDialogButtonBox>(builder, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseClick(g.w<QToolButton>("btnExpBuild"), Qt::LeftButton);
        QVERIFY(seen);
        // The builder's result goes into the line edit first; the group receives it only when the
        // dialog is closed with OK.
        QCOMPARE(g.w<QLineEdit>("wGroupExp")->text(), QStringLiteral("units.Grade"));
        g.close(true);
        QCOMPARE(detailOf(d)->groups().first()->groupExp(), QStringLiteral("units.Grade"));
    }

    // "Group settings..." opens the dialog on the group of the section.
    void opensOnTheSectionsGroup()
    {
        Designer d = withGroups({"G1", "G2"});
        PagrexGroup *second = detailOf(d)->groups().at(1);
        QString shown;
        onNextModal([&shown](QWidget *modal) {
            auto *dialog = qobject_cast<PxdGroupDialog *>(modal);
            if (!dialog)
                return;
            shown = namedChild<QLineEdit>(dialog, "groupID")->text();
            // Adds a group and then rejects, so that the opener has a temporary group to clear
            // away. The test does not call deleteTemporaryGroups() itself.
            namedChild<QPushButton>(dialog, "btnAdd")->click();
            dialog->reject();
        });
        // The call blocks while the dialog is open. It is given the footer of the second group, so
        // G2 and not the first group must be selected.
        d.window->reportDialogs()->openGroupDialog(d.doc, d.doc->designSectionOf(second->footer())->sectionScene());
        QCOMPARE(shown, QStringLiteral("G2"));
        QCOMPARE(groupIds(detailOf(d)), (QStringList{"G1", "G2"}));
    }
};

QTEST_MAIN(tst_PxdGroupDialog)
#include "tst_pxdgroupdialog.moc"
