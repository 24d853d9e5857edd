/*
 * Drives the script editor dialog through its own widgets and compares what its list shows with
 * what the report definition ends up holding. Tests seed a document's script table, open the
 * dialog on it, click and type as a user would, then press OK or Cancel. Edits made in the dialog
 * are expected to reach the document only after OK and applyChanges(), which the helper's ok()
 * runs in that order. One test also goes through the main window's action, where a handler queued
 * beforehand works the modal dialog.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdscriptdialog.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Reads the display text of the model's rows from top to bottom, so the result keeps the order the
// user sees and a comparison checks the order as well as the ids.
QStringList listed(QListView *list)
{
    QStringList ids;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        ids << list->model()->index(row, 0).data().toString();
    return ids;
}

// The definition's scripts as "id=code".
QStringList scripts(PxdDocument *doc)
{
    QStringList list;
    const QMap<QString, QString> &table = doc->definition()->scripts();
    // QMap iterates in ascending key order, so expected lists must be written sorted by id, even
    // where the dialog's list shows the rows in another order.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        list << it.key() + QLatin1Char('=') + it.value();
    return list;
}

// The open dialog with pointers to the child widgets the tests use. The widgets belong to the
// dialog, so the pointers are good only as long as it lives; moving this struct leaves them valid
// because the dialog itself stays where it is on the heap.
struct Dialog
{
    // The dialog is also a child of the document's window, which would delete it. Declare the
    // Designer before the Dialog in a test, so that this pointer is destroyed first and the dialog
    // is deleted once.
    std::unique_ptr<PxdScriptDialog> dialog;
    QListView *list = nullptr;
    QLineEdit *id = nullptr;
    QPlainTextEdit *code = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;
    QPushButton *builder = nullptr;

    void select(int row)
    {
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the list view itself.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Replaces the id as the user types it; the id reaches the row when the
    // focus goes on to the list.
    void rename(const QString &text)
    {
        // With the old id selected, the keys replace it: typing "x" over "f" gives "x" and not
        // "fx".
        id->setFocus();
        id->selectAll();
        QTest::keyClicks(id, text);
        list->setFocus();
    }
    // Ends the dialog with OK, or with Cancel when accepted is false. The click only finishes the
    // dialog here; the changes are applied by the explicit call that follows, and only for OK.
    void ok(bool accepted = true)
    {
        namedChild<QDialogButtonBox>(dialog.get(), "buttonBox")
            ->button(accepted ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
        if (accepted)
            dialog->applyChanges();
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. The helpers open() and withScripts() stay outside that section
// so that they are not run as tests.
class tst_PxdScriptDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

    // Shows the dialog without exec(), so control comes straight back and the test can work the
    // widgets step by step.
    static Dialog open(PxdDocument *doc)
    {
        Dialog d;
        d.dialog = std::make_unique<PxdScriptDialog>(doc, doc->window());
        d.dialog->show();
        // Keyboard focus needs an active window; the tests depend on setFocus() and hasFocus()
        // working inside this dialog.
        QApplication::setActiveWindow(d.dialog.get());
        d.list = namedChild<QListView>(d.dialog.get(), "listView");
        d.id = namedChild<QLineEdit>(d.dialog.get(), "wScripId");
        d.code = namedChild<QPlainTextEdit>(d.dialog.get(), "wScriptEditor");
        d.add = namedChild<QPushButton>(d.dialog.get(), "btnAdd");
        d.remove = namedChild<QPushButton>(d.dialog.get(), "btnRemove");
        d.builder = namedChild<QPushButton>(d.dialog.get(), "btnExpBuilder");
        return d;
    }

    static Designer withScripts(const QMap<QString, QString> &table)
    {
        Designer designer = openDesigner(false);
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            designer.doc->definition()->addScript(it.key(), it.value());
        // Adding the scripts is setup, so the flag is cleared afterwards: a document found
        // modified later was modified by the dialog.
        designer.doc->setModified(false);
        return designer;
    }

private slots:
    void init() { clearSettings(); }

    void emptyTableStillAdds()
    {
        Designer designer = withScripts({});
        Dialog d = open(designer.doc);
        QCOMPARE(d.dialog->windowTitle(), QStringLiteral("Script editor dialog"));
        // With no script there is nothing to edit or remove, so these four start disabled and only
        // adding is left.
        for (QWidget *w : {static_cast<QWidget *>(d.id), static_cast<QWidget *>(d.code),
                           static_cast<QWidget *>(d.builder), static_cast<QWidget *>(d.remove)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(d.id->text().isEmpty());
        QTest::mouseClick(d.add, Qt::LeftButton);
        QCOMPARE(listed(d.list), QStringList{QStringLiteral("func0")});
        QVERIFY(d.id->isEnabled() && d.code->isEnabled() && d.remove->isEnabled());
        QCOMPARE(d.id->text(), QStringLiteral("func0"));
        // The proposed id comes up selected, so the keys typed below replace "func0" with "total"
        // and do not extend it.
        QCOMPARE(d.id->selectedText(), QStringLiteral("func0"));
        // Focus can arrive through the event loop, so this check is retried for a while before it
        // fails.
        QTRY_VERIFY(d.id->hasFocus());
        QTest::keyClicks(d.id, QStringLiteral("total"));
        // Moving the focus away from the id hands "total" to the row; moving it back below does
        // the same service for the code. This matters because click() on the OK button does not
        // shift the focus by itself.
        d.code->setFocus();
        QTest::keyClicks(d.code, QStringLiteral("return 1;"));
        d.id->setFocus();
        d.ok();
        QCOMPARE(scripts(designer.doc), QStringList{QStringLiteral("total=return 1;")});
        QVERIFY(designer.doc->isModified());
    }

    void listedSortedNewRowsLast()
    {
        // The QMap sorts its keys, so the scripts are added as a, b although b is written first
        // here.
        Designer designer = withScripts({{"b", "2"}, {"a", "1"}});
        Dialog d = open(designer.doc);
        QCOMPARE(listed(d.list), (QStringList{"a", "b"}));
        // The first row is current as soon as the dialog opens, without a click. Other tests rely
        // on this when they rename or remove straight away.
        QCOMPARE(d.id->text(), QStringLiteral("a"));
        QCOMPARE(d.code->toPlainText(), QStringLiteral("1"));
        QCOMPARE(d.code->font().family(), QStringLiteral("Courier"));
        QCOMPARE(d.code->font().pointSize(), 10);
        d.select(1);
        QCOMPARE(d.code->toPlainText(), QStringLiteral("2"));
        QTest::mouseClick(d.add, Qt::LeftButton);
        // "0first" would sort before "a", so finding it last shows that the list is not sorted
        // again after an addition or a rename.
        d.rename(QStringLiteral("0first"));
        QCOMPARE(listed(d.list), (QStringList{"a", "b", "0first"}));
    }

    void removal_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("modified");
        // In "f=x = 1;" the first equals sign comes from scripts(); the rest is the code itself.
        QTest::newRow("code, No") << "x = 1;" << int(QMessageBox::No) << "Are you sure to remove script f?"
                                  << QStringList{"f=x = 1;", "g=y"} << false;
        QTest::newRow("code, Yes") << "x = 1;" << int(QMessageBox::Yes) << "Are you sure to remove script f?"
                                   << QStringList{"g=y"} << true;
        // The answer is No, yet the script goes: without code no question is asked, so the answer
        // is never used.
        QTest::newRow("no code, no question") << "" << int(QMessageBox::No) << "" << QStringList{"g=y"} << true;
    }
    void removal()
    {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, after);
        QFETCH(bool, modified);
        Designer designer = withScripts({{"f", code}, {"g", "y"}});
        Dialog d = open(designer.doc);
        {
            // The answerer has to exist before the click, because the click does not return until
            // the question box has been closed.
            ModalAnswerer answerer;
            answerer.pressOnEveryBox(QMessageBox::StandardButton(answer));
            QTest::mouseClick(d.remove, Qt::LeftButton);
            // Comparing the whole list also catches a second box, or a box where none is expected.
            QCOMPARE(answerer.texts(), question.isEmpty() ? QStringList() : QStringList{question});
            if (!question.isEmpty())
                QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Remove warning")});
        }
        // The row for f survives only if a question was asked and answered with No.
        QCOMPARE(listed(d.list), answer == QMessageBox::No && !code.isEmpty() ? (QStringList{"f", "g"})
                                                                               : QStringList{"g"});
        d.ok();
        QCOMPARE(scripts(designer.doc), after);
        QCOMPARE(designer.doc->isModified(), modified);
    }

    void okUnchangedAndCancel()
    {
        Designer designer = withScripts({{"f", "1"}});
        {
            // The block ends the first dialog before the main window opens one of its own.
            Dialog d = open(designer.doc);
            d.select(0);
            d.ok();
            QVERIFY(!designer.doc->isModified());
        }
        // Cancel through the main window after an edit and an addition.
        bool seen = false;
        // Queued before trigger(), which returns only once the modal dialog is closed.
        onNextModal([&seen](QWidget *modal) {
            auto *dialog = qobject_cast<PxdScriptDialog *>(modal);
            if (!dialog)
                return;
            seen = true;
            namedChild<QPushButton>(dialog, "btnAdd")->click();
            namedChild<QLineEdit>(dialog, "wScripId")->setText(QStringLiteral("other"));
            namedChild<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        });
        findAction(designer.window.get(), QStringLiteral("Scripts..."))->trigger();
        // If no script dialog had opened, the two checks below would pass all the same; this one
        // makes the test fail then.
        QVERIFY(seen);
        QCOMPARE(scripts(designer.doc), QStringList{QStringLiteral("f=1")});
        QVERIFY(!designer.doc->isModified());
    }

    void renamesAndKeepsListedIds()
    {
        // A renamed script loses its old id.
        {
            Designer designer = withScripts({{"f", "1"}, {"g", "2"}});
            Dialog d = open(designer.doc);
            d.select(1);
            d.rename(QStringLiteral("h"));
            d.ok();
            QCOMPARE(scripts(designer.doc), (QStringList{"f=1", "h=2"}));
        }
        // A removed id that a remaining row carries stays; the new row takes
        // the first free number.
        {
            // func0 has no code, so removing it raises no question box that would need an answer.
            Designer designer = withScripts({{"func0", ""}, {"func1", "b"}});
            Dialog d = open(designer.doc);
            QTest::mouseClick(d.remove, Qt::LeftButton);
            QCOMPARE(listed(d.list), QStringList{QStringLiteral("func1")});
            QTest::mouseClick(d.add, Qt::LeftButton);
            // Number 0 is free again after the removal, so the new row becomes func0 while func1
            // keeps its place above it.
            QCOMPARE(listed(d.list), (QStringList{"func1", "func0"}));
            d.code->setFocus();
            QTest::keyClicks(d.code, QStringLiteral("c"));
            d.ok();
            QCOMPARE(scripts(designer.doc), (QStringList{"func0=c", "func1=b"}));
        }
        // Removing a renamed row removes the id it was loaded with too.
        {
            // f is loaded, renamed to x and then removed. Neither id may remain, and the empty
            // code again avoids the question.
            Designer designer = withScripts({{"f", ""}, {"g", "2"}});
            Dialog d = open(designer.doc);
            d.rename(QStringLiteral("x"));
            QTest::mouseClick(d.remove, Qt::LeftButton);
            d.ok();
            QCOMPARE(scripts(designer.doc), QStringList{QStringLiteral("g=2")});
        }
    }

    void builderOffersScriptExpressions()
    {
        Designer designer = withScripts({{"f", "old"}});
        Dialog d = open(designer.doc);
        bool seen = false;
        onNextModal([&seen](QWidget *modal) {
            auto *builder = qobject_cast<PxdExpressionBuilderDialog *>(modal);
            if (!builder)
                return;
            seen = true;
            QCOMPARE(builder->sourceType(), 10);
            QCOMPARE(offeredSourceTypes(builder), QList<int>{10});
            builder->setExpression(QStringLiteral("$P{LotID}"));
            namedChild<QDialogButtonBox>(builder, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseClick(d.builder, Qt::LeftButton);
        QVERIFY(seen);
        // The expression replaces the former "old" completely and is not inserted next to it.
        QCOMPARE(d.code->toPlainText(), QStringLiteral("$P{LotID}"));
        // OK right after the builder keeps its text.
        d.ok();
        QCOMPARE(scripts(designer.doc), QStringList{QStringLiteral("f=$P{LotID}")});
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(tst_PxdScriptDialog)
#include "tst_pxdscriptdialog.moc"
