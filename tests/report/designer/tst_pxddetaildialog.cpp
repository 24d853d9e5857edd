/*
 * Works the detail settings dialog with mouse and keyboard and compares the report definition
 * before and after. Every test starts from withDetails(), which builds a document with its
 * modified flag cleared; nearly all then show the dialog with open() and edit through the helpers
 * of Dialog. Edits stay in the dialog until Apply, or until OK followed by applyChanges(), which
 * ok() runs in that order; changes to groups are the exception and reach the definition at once.
 * The modified flag tells afterwards whether anything was written.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdcustomdatasource.h"
#include "report/designer/pxddetaildialog.h"
#include "report/designer/pxdgroupdialog.h"
#include "report/designer/pxdpanelbuttons.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/engine/pagrexgroup.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Holds an open dialog and the actions a user would take in it. It owns the dialog, and the tests
// declare their Designer first, so on leaving a test the dialog is destroyed while the document
// and window it was built with still exist.
struct Dialog
{
    std::unique_ptr<PxdDetailDialog> dialog;
    // Null until open() has shown the dialog and looked the panel up; the tests reach Add, Remove,
    // Up and Down through it.
    PxdPanelButtons *buttons = nullptr;

    template <class T>
    T *w(const char *name) const
    {
        return namedChild<T>(dialog.get(), name);
    }
    QListView *list() const { return w<QListView>("listView"); }
    // Reads the ids from the list's model, so it shows what the dialog holds, including edits not
    // yet applied. detailIds() gives the counterpart from the definition.
    QStringList ids() const
    {
        QStringList ids;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            ids << list()->model()->index(row, 0).data().toString();
        return ids;
    }
    void select(int row)
    {
        // visualRect() is in viewport coordinates, so the click has to go to the viewport and not
        // to the list itself. A real click is used so that the dialog sees the change of row as it
        // would from a user.
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void press(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(w<QDialogButtonBox>("buttonBox")->button(which), Qt::LeftButton);
    }
    // Replaces the id of the current detail. Everything is selected first, so typed text
    // overwrites the old id. An empty text would send no key at all and leave the old id in place,
    // hence the Delete key for that case.
    void typeId(const QString &text)
    {
        QLineEdit *id = w<QLineEdit>("leDetailID");
        id->setFocus();
        id->selectAll();
        if (text.isEmpty())
            QTest::keyClick(id, Qt::Key_Delete);
        else
            QTest::keyClicks(id, text);
        // Moving the focus away ends the editing, as when a user leaves the field. This works only
        // while the dialog is the active window, which open() sees to.
        list()->setFocus();
    }
    void typeHeight(const QString &text)
    {
        auto *height = w<QDoubleSpinBox>("spHeight");
        height->setFocus();
        // In a spin box selectAll() takes the number without its suffix, so typing "25" over "10"
        // with the suffix " mm" leaves "25 mm".
        height->selectAll();
        QTest::keyClicks(height, text);
        list()->setFocus();
    }
    void chooseSource(const char *combo, const QString &id)
    {
        auto *box = w<QComboBox>(combo);
        box->setCurrentIndex(box->findText(id));
        // Setting the index from code doesn't emit activated(), which Qt keeps for a choice made
        // by the user, so it is emitted here by hand. An empty id finds the empty entry of
        // "comboDataSource2".
        emit box->activated(box->currentIndex());
    }
};

// Ids in the order of the definition, which changes only once the dialog's edits are applied.
QStringList detailIds(const Designer &d)
{
    QStringList ids;
    for (PagrexSection *detail : d.doc->definition()->details())
        ids << detail->id();
    return ids;
}

// Details "Detail1" ... of 10 mm, and the data sources of those ids.
Designer withDetails(int count, const QStringList &sources = QStringList())
{
    Designer d = openDesigner(false);
    PagrexDef *definition = d.doc->definition();
    // Starts at 1 because the opened document already has its first detail: a count of 3 adds two,
    // and a count of 1 adds none.
    for (int i = 1; i < count; ++i)
        definition->addDetail()->setHeight(10);
    for (const QString &id : sources) {
        auto *source = new PxdCustomDataSource(definition);
        source->setId(id);
        definition->sources().addDataSource(source);
    }
    d.doc->arrangeSections();
    // Comes last so that building the document doesn't count as an edit; the tests read this flag
    // to learn whether the dialog wrote something.
    d.doc->setModified(false);
    return d;
}

// Counts the detail sections on the design surface; each comparison adds 0 or 1. Set against the
// number of ids in the definition, it shows that the surface has followed an addition or a
// removal.
int detailSectionsShown(const Designer &d)
{
    int shown = 0;
    for (PxdDesignSection *ds : d.doc->designSections())
        shown += ds->sectionScene()->type() == PagrexSection::Detail;
    return shown;
}

} // namespace

class tst_PxdDetailDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

    // Shows the dialog without executing it, so the test goes on while it is open. A given detail
    // becomes the current row. The dialog is made the active window because the typing helpers
    // depend on focus changes.
    static Dialog open(const Designer &d, PagrexSection *detail = nullptr)
    {
        Dialog g;
        g.dialog = std::make_unique<PxdDetailDialog>(d.doc, detail, d.window.get());
        g.dialog->show();
        QApplication::setActiveWindow(g.dialog.get());
        g.buttons = g.w<PxdPanelButtons>("panelButtons");
        return g;
    }
    // OK, and the apply the main window runs after it.
    static bool ok(Dialog &g)
    {
        g.press(QDialogButtonBox::Ok);
        // A refused OK leaves the dialog open, and applyChanges() must not run then. The false
        // result makes the calling QVERIFY fail.
        if (g.dialog->result() != QDialog::Accepted || g.dialog->isVisible())
            return false;
        g.dialog->applyChanges();
        return true;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row starts
    // with settings left by the one before.
    void init() { clearSettings(); }

    // No source in the report: the check lets an edit through.
    void heightEditWithoutSources()
    {
        Designer d = withDetails(1);
        Dialog g = open(d);
        QCOMPARE(g.dialog->windowTitle(), QStringLiteral("Detail settings"));
        QCOMPARE(g.w<QDoubleSpinBox>("spHeight")->suffix(), QStringLiteral(" mm"));
        QCOMPARE(g.w<QComboBox>("comboDataSource")->count(), 0);
        g.typeHeight(QStringLiteral("25"));
        QVERIFY(ok(g));
        PagrexSection *detail = d.doc->definition()->details().first();
        QCOMPARE(detail->height(), 25.0);
        QVERIFY(d.doc->isModified());
    }

    void sourcesMustDiffer_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same source") << "units" << "units" << true;
        QTest::newRow("two sources") << "units" << "lots" << false;
        QTest::newRow("no secondary") << "units" << "" << false;
        // Both ids are empty and therefore equal, yet this is accepted: only two equal ids that
        // name a source are refused.
        QTest::newRow("neither chosen") << "" << "" << false;
    }
    void sourcesMustDiffer()
    {
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(bool, refused);
        Designer d = withDetails(1, {QStringLiteral("lots"), QStringLiteral("units")});
        Dialog g = open(d);
        QCOMPARE(g.w<QComboBox>("comboDataSource")->count(), 2);
        // The secondary combo has one entry more than there are sources, an empty one at the end.
        // With "lots" and "units" it is at index 2 and lets the user do without a secondary
        // source.
        QCOMPARE(g.w<QComboBox>("comboDataSource2")->count(), 3);
        QCOMPARE(g.w<QComboBox>("comboDataSource2")->itemText(2), QString());
        // The detail names no source: neither combo shows one.
        QCOMPARE(g.w<QComboBox>("comboDataSource")->currentIndex(), -1);
        // The primary combo has no empty entry to choose, so for an empty id it is left at index
        // -1.
        if (!primary.isEmpty())
            g.chooseSource("comboDataSource", primary);
        g.chooseSource("comboDataSource2", secondary);
        // Changes the height from 10 to 12, so that the accepted rows have something to write and
        // the refused row can show that nothing was written.
        g.typeHeight(QStringLiteral("12"));
        // Has to be in place before OK is pressed: a message box runs its own event loop inside
        // the click, and the test gets control back only once the box is answered.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        g.press(QDialogButtonBox::Ok);
        if (refused) {
            QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Invalid data")});
            QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Primary and secondary data source must be different.")});
            QVERIFY(g.dialog->isVisible());
            QCOMPARE(d.doc->definition()->details().first()->height(), 10.0);
            return;
        }
        QVERIFY(answerer.texts().isEmpty());
        QVERIFY(!g.dialog->isVisible());
        g.dialog->applyChanges();
        PagrexSection *detail = d.doc->definition()->details().first();
        QCOMPARE(detail->dataSourceId(), primary);
        QCOMPARE(detail->dataSource2Id(), secondary);
        QCOMPARE(detail->height(), 12.0);
    }

    // An empty "asked" means that no question may appear. The last detail of a report can't be
    // removed, and one added in the same session goes silently. After "Yes removes it" the
    // remaining detail is still "Detail2", since a removal alone doesn't number the others again.
    void removal_data()
    {
        QTest::addColumn<int>("details");
        QTest::addColumn<bool>("addFirst");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("the only detail stays") << 1 << false << int(QMessageBox::Yes) << QStringList()
                                               << QStringList{"Detail1"};
        QTest::newRow("Yes removes it") << 2 << false << int(QMessageBox::Yes)
                                        << QStringList{"Are you sure to remove an already existed detail section:\n"
                                                       "Detail [Detail1]?"}
                                        << QStringList{"Detail2"};
        QTest::newRow("No keeps it") << 2 << false << int(QMessageBox::No)
                                     << QStringList{"Are you sure to remove an already existed detail section:\n"
                                                    "Detail [Detail1]?"}
                                     << QStringList{"Detail1", "Detail2"};
        QTest::newRow("a new one goes without a question") << 1 << true << int(QMessageBox::Yes) << QStringList()
                                                           << QStringList{"Detail1"};
    }
    void removal()
    {
        QFETCH(int, details);
        QFETCH(bool, addFirst);
        QFETCH(int, answer);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, after);
        Designer d = withDetails(details);
        // Taken before the removal, because the list no longer has it afterwards. The test then
        // uses the pointer only to ask for a design section and reads nothing through it.
        PagrexSection *first = d.doc->definition()->details().first();
        Dialog g = open(d);
        if (addFirst) {
            g.press(g.buttons->btnAdd);
            QCOMPARE(g.ids().size(), 2);
            // Add makes the new detail the current row, so Remove below acts on it without a
            // selection first.
            QCOMPARE(g.list()->currentIndex().row(), 1);
        } else {
            g.select(0);
        }
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::StandardButton(answer));
        g.press(g.buttons->btnRemove);
        QCOMPARE(answerer.texts(), asked);
        if (!asked.isEmpty())
            QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Remove warning")});
        QVERIFY(ok(g));
        QCOMPARE(detailIds(d), after);
        QCOMPARE(detailSectionsShown(d), after.size());
        // Applies to the row in which "Detail1" was removed; its section must have left the design
        // surface as well.
        if (!after.contains(QStringLiteral("Detail1")))
            QVERIFY(!d.doc->designSectionOf(first));
    }

    // Moved and emptied ids are numbered again; without a move an empty id stays empty.
    void renumbering_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("moved") << true << QStringList{"Detail1", "Detail2", "Detail3"};
        QTest::newRow("not moved") << false << QStringList{"Detail1", "", "Detail3"};
    }
    // Traced for the row with a move: emptying the second id gives "Detail1", "", "Detail3"; Up on
    // the third gives "Detail1", "Detail3", "". Emptying the second row again leaves two empty
    // ids, which OK fills by position as "Detail2" and "Detail3".
    void renumbering()
    {
        QFETCH(bool, move);
        QFETCH(QStringList, after);
        Designer d = withDetails(3);
        // The section is followed by its pointer, since its id changes on the way: it starts as
        // "Detail3" in third place and ends as "Detail2" in second.
        PagrexSection *third = d.doc->definition()->details().at(2);
        Dialog g = open(d);
        g.select(1);
        g.typeId(QString());
        if (move) {
            g.select(2);
            g.press(g.buttons->btnUp);
            QCOMPARE(g.ids(), (QStringList{"Detail1", "Detail3", ""}));
            // The last row goes no further down, the first no further up.
            g.select(2);
            g.press(g.buttons->btnDown);
            g.select(0);
            g.press(g.buttons->btnUp);
            QCOMPARE(g.ids(), (QStringList{"Detail1", "Detail3", ""}));
            // "Detail3" is now the second detail, so it takes that number once its id is empty.
            g.select(1);
            g.typeId(QString());
        }
        QVERIFY(ok(g));
        if (move) {
            QCOMPARE(d.doc->definition()->details().at(1), third);
            QCOMPARE(third->order(), 250);
        }
        QCOMPARE(detailIds(d), after);
    }

    void applyKeepsTheDialogOpen()
    {
        Designer d = withDetails(1);
        Dialog g = open(d);
        g.typeHeight(QStringLiteral("20"));
        // Apply writes to the definition by itself, so unlike OK it needs no call of
        // applyChanges() from the test.
        g.press(QDialogButtonBox::Apply);
        QVERIFY(g.dialog->isVisible());
        QCOMPARE(d.doc->definition()->details().first()->height(), 20.0);
        QVERIFY(d.doc->isModified());
        // A second Apply has nothing to write.
        d.doc->setModified(false);
        g.press(QDialogButtonBox::Apply);
        QVERIFY(g.dialog->isVisible());
        QVERIFY(!d.doc->isModified());
        // Nor has OK.
        QVERIFY(ok(g));
        // ok() has called applyChanges() once more, so this also shows that applying with no
        // pending edit leaves the document alone.
        QVERIFY(!d.doc->isModified());
    }

    void okWithoutAChangeTouchesNothing()
    {
        Designer d = withDetails(2, {QStringLiteral("units")});
        PagrexSection *second = d.doc->definition()->details().at(1);
        second->setDataSourceId(QStringLiteral("units"));
        // The fraction matters: a height field that rounded to whole millimetres would give back
        // another value and the comparison at the end would fail.
        second->setHeight(12.5);
        // Taken after the setup and compared as text at the end, which also catches a change that
        // doesn't raise the modified flag.
        const QString before = d.doc->definitionXml();
        Dialog g = open(d, second);
        QCOMPARE(g.list()->currentIndex().row(), 1);
        QCOMPARE(g.w<QComboBox>("comboDataSource")->currentText(), QStringLiteral("units"));
        // Walking through the fields changes nothing either.
        for (const char *field : {"leDetailID", "spHeight", "comboDataSource", "pageBreakCond"})
            g.w<QWidget>(field)->setFocus();
        g.list()->setFocus();
        QVERIFY(ok(g));
        QVERIFY(!d.doc->isModified());
        QCOMPARE(d.doc->definitionXml(), before);
    }

    // Cancel takes back what Add made.
    void cancelAfterAdd()
    {
        Designer d = withDetails(1);
        // A list of pointers, so the comparison after Cancel asks for the same sections in the
        // same order and not just for equal ids.
        const QList<PagrexSection *> before = d.doc->definition()->details();
        const int sections = d.doc->designSections().size();
        Dialog g = open(d);
        g.press(g.buttons->btnAdd);
        g.press(g.buttons->btnAdd);
        QCOMPARE(g.ids(), (QStringList{"Detail1", "Detail2", "Detail3"}));
        QCOMPARE(g.w<QDoubleSpinBox>("spHeight")->value(), 10.0);
        // Leaves one added detail in the list and one already taken out, so Cancel has to cope
        // with both. No answerer is needed, because a detail made in this dialog is removed
        // without a question.
        g.press(g.buttons->btnRemove);
        g.press(QDialogButtonBox::Cancel);
        QCOMPARE(g.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(d.doc->definition()->details(), before);
        // Arranges the surface from the definition again, so a detail left behind by Cancel would
        // show up as an additional section in the count.
        d.doc->arrangeSections();
        QCOMPARE(d.doc->designSections().size(), sections);
        QVERIFY(!d.doc->isModified());
    }

    void addThenOk()
    {
        Designer d = withDetails(1);
        Dialog g = open(d);
        g.press(g.buttons->btnAdd);
        // The added detail is already the current row, so the id typed here goes to it and not to
        // "Detail1".
        g.typeId(QStringLiteral("Extra"));
        QVERIFY(ok(g));
        QCOMPARE(detailIds(d), (QStringList{"Detail1", "Extra"}));
        QCOMPARE(d.doc->definition()->details().at(1)->height(), 10.0);
        QCOMPARE(detailSectionsShown(d), 2);
    }

    // The group dialog applies at once, whatever happens to this one.
    void groupsApplyAtOnce()
    {
        Designer d = withDetails(2);
        PagrexSection *second = d.doc->definition()->details().at(1);
        Dialog g = open(d, second);
        bool seen = false;
        ModalAnswerer answerer;
        // Registered before the button is pressed, because the group dialog is modal and the click
        // returns only after it has closed. The handler adds one group and accepts; "seen" proves
        // that it ran at all.
        answerer.pressOnEveryBox(QMessageBox::Yes).onEveryDialog("PxdGroupDialog", [&seen](QDialog *dialog) {
            seen = true;
            QTest::mouseClick(namedChild<QPushButton>(dialog, "btnAdd"), Qt::LeftButton);
            dialog->accept();
        });
        g.press(g.w<QPushButton>("btnGrouping"));
        QVERIFY(seen);
        QCOMPARE(second->groups().size(), 1);
        QVERIFY(second->groups().first()->header());
        // The new group's header is already on the design surface, although neither Apply nor OK
        // was pressed in the detail dialog.
        QVERIFY(d.doc->designSectionOf(second->groups().first()->header()));
        g.press(QDialogButtonBox::Cancel);
        // Cancel takes back only the detail dialog's own edits, so the group stays.
        QCOMPARE(second->groups().size(), 1);
    }

    // The section's context menu opens the dialog on its detail.
    void opensOnTheClickedDetail()
    {
        Designer d = withDetails(2);
        PagrexSection *second = d.doc->definition()->details().at(1);
        QString shown;
        // Has to be set up before openDetailDialog(), which returns only when the dialog has
        // closed. The handler notes the id shown and rejects the dialog, which lets the call below
        // end.
        onNextModal([&shown](QWidget *modal) {
            auto *dialog = qobject_cast<PxdDetailDialog *>(modal);
            if (!dialog)
                return;
            shown = namedChild<QLineEdit>(dialog, "leDetailID")->text();
            dialog->reject();
        });
        // Passes the scene of the second detail's section, as the place that was clicked; opening
        // on the first detail instead would show "Detail1".
        d.window->reportDialogs()->openDetailDialog(d.doc, d.doc->designSectionOf(second)->sectionScene());
        QCOMPARE(shown, QStringLiteral("Detail2"));
    }
};

QTEST_MAIN(tst_PxdDetailDialog)
#include "tst_pxddetaildialog.moc"
