/*
 * Drives the property dialog of a graph item, once through a double click in an open designer and
 * otherwise by constructing it directly, and compares what the widgets showed with what the item
 * holds afterwards. Each test opens its own designer, places a "graph" item in the detail section
 * and clears the modified flag, so that a later check of the flag reflects the dialog alone. The
 * last test registers a TestHandler with the window: the double click then opens the handler's
 * editor, and a TitleAdapter carries the parameter between item and editor. The lambdas given to
 * doubleClickAt() act while the dialog is open and copy values into locals, which are compared
 * once it is closed.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdgraphitemhandler.h"
#include "report/designer/pxdgraphpropdialog.h"
#include "report/designer/pxditemeditoradapter.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/items/pagrexgraphdata.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/namedchild.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

// Carries the parameter "title" into the editor's line edit and back.
class TitleAdapter : public PxdItemEditorAdapter
{
public:
    using PxdItemEditorAdapter::PxdItemEditorAdapter;
    // The flag gives the direction: true reads the line edit into the parameters, false fills the
    // line edit from them. The widget is looked up again on each call, so the editor needs a child
    // named "title" whenever this runs.
    void transfer(bool toItem) override
    {
        auto *edit = editor->findChild<QLineEdit *>(QStringLiteral("title"));
        if (toItem)
            parameters->insert(QStringLiteral("title"), edit->text());
        else
            edit->setText(parameters->value(QStringLiteral("title")).toString());
    }
};

class TestHandler : public PxdGraphItemHandler
{
public:
    // The two switches decide which factory function returns null. They have to be set before the
    // double click.
    bool givesEditor = true;
    bool givesAdapter = true;
    // Counts requests, also those answered with null, so that "never asked" and "asked, but none
    // given" can be told apart.
    int adaptersAsked = 0;
    // One entry per call of itemEdited(), so a second notification for the same item would show as
    // a longer list.
    QList<PagrexItem *> edited;

    QString handlerName() const override { return QStringLiteral("test charts"); }
    PxdItemEditorAdapter *createAdapter(PagrexItem *, QObject *parent) override
    {
        ++adaptersAsked;
        return givesAdapter ? new TitleAdapter(parent) : nullptr;
    }
    void itemEdited(PagrexItem *item) override { edited << item; }
    QDialog *createEditor(PagrexItem *, PxdDocument *) override
    {
        if (!givesEditor)
            return nullptr;
        // It has no parent and the handler keeps no pointer to it, so the caller takes it over.
        // Its class is plain QDialog, which leaves the object name as the mark by which the test
        // recognises it.
        auto *editor = new QDialog;
        editor->setObjectName(QStringLiteral("chartEditor"));
        // At this point the line edit is the only one in the editor, so the search without a name
        // on the next line finds it and gives it the name TitleAdapter looks for.
        new QLineEdit(editor);
        editor->findChild<QLineEdit *>()->setObjectName(QStringLiteral("title"));
        return editor;
    }
};

// The cast is unchecked, so it may be used only on items placed as "graph".
PagrexGraphData *graphData(PagrexItem *item)
{
    return static_cast<PagrexGraphData *>(item->itemData());
}

// The kinds the dialog's source combo lets the user choose.
QList<int> offeredKinds(QComboBox *combo)
{
    QList<int> kinds;
    // A combo whose model is of another class yields an empty list, because the loop condition
    // tests the pointer before each row.
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    for (int row = 0; model && row < model->rowCount(); ++row) {
        // The row number is taken as the kind itself. A disabled row stays in the combo and can
        // still be the current one, though the user cannot choose it.
        if (model->item(row)->isEnabled())
            kinds << row;
    }
    return kinds;
}

} // namespace

class tst_PxdGraphPropDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void initTestCase() { registerPagrexItems(); }
    void init() { clearSettings(); }
    void cleanup()
    {
        // A test that fails early may leave a modal dialog open, and closing one can uncover
        // another beneath it, hence the loop.
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
    }

    void editsTheGraphItem()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = d.place(PagrexSection::Detail, QStringLiteral("graph"), QPointF(40, 10));
        item->itemData()->resource = PagrexDataSourceResource;
        item->setText(QStringLiteral("units.total"));
        graphData(item)->classID = QStringLiteral("bars");
        // Looks like HTML, yet is the renderer's own text and must come back as it went in.
        graphData(item)->content = QStringLiteral("<b>Sales</b> by <i>month</i>");
        item->itemData()->printWhen = QStringLiteral("$P{Charts}");
        // Cleared after the item is filled in, so that the isModified() check at the end cannot be
        // met by the preparation.
        d.doc->setModified(false);

        QString title;
        QList<int> offered;
        int shownKind = -1;
        QString shownClass, shownColumn, shownDefinition, shownPrintWhen;
        // The result is the class name of the dialog that opened. The comparisons stand after the
        // call, since the lambda only reads and operates the widgets.
        const QString opened =
            doubleClickAt(d, PagrexSection::Detail, itemPoint(d, PagrexSection::Detail, item), [&](QDialog *dialog) {
                title = dialog->windowTitle();
                auto *kinds = namedChild<QComboBox>(dialog, "comboSourceType");
                offered = offeredKinds(kinds);
                shownKind = kinds->currentIndex();
                shownClass = namedChild<QLineEdit>(dialog, "classID")->text();
                shownColumn = namedChild<QLineEdit>(dialog, "text")->text();
                shownDefinition = namedChild<QTextEdit>(dialog, "graphDef")->toPlainText();
                shownPrintWhen = namedChild<QLineEdit>(namedChild<PxdPrintWhenPanel>(dialog, "printWhenPanel"), "printWhen")->text();
                // Passing the kind as an index works because each kind sits at the row of its own
                // value.
                kinds->setCurrentIndex(PagrexFileResource);
                auto *classId = namedChild<QLineEdit>(dialog, "classID");
                // With the old text selected, the typed "pies" replaces "bars" instead of being
                // added to it.
                classId->selectAll();
                QTest::keyClicks(classId, QStringLiteral("pies"));
                namedChild<QLineEdit>(dialog, "text")->setText(QStringLiteral("charts/pie.def"));
                press(dialog, QDialogButtonBox::Ok);
            });

        QCOMPARE(opened, QStringLiteral("PxdGraphPropDialog"));
        QCOMPARE(title, QStringLiteral("Graph/Custom item properties"));
        QCOMPARE(offered, (QList<int>{PagrexStaticResource, PagrexDataSourceResource, PagrexFileResource}));
        QCOMPARE(shownKind, int(PagrexDataSourceResource));
        QCOMPARE(shownClass, QStringLiteral("bars"));
        QCOMPARE(shownColumn, QStringLiteral("units.total"));
        // Had the text been loaded as HTML, toPlainText() would return "Sales by month" without
        // the tags.
        QCOMPARE(shownDefinition, QStringLiteral("<b>Sales</b> by <i>month</i>"));
        QCOMPARE(shownPrintWhen, QStringLiteral("$P{Charts}"));
        QCOMPARE(item->itemData()->resource, int(PagrexFileResource));
        QCOMPARE(graphData(item)->classID, QStringLiteral("pies"));
        QCOMPARE(item->text(), QStringLiteral("charts/pie.def"));
        QCOMPARE(graphData(item)->content, QStringLiteral("<b>Sales</b> by <i>month</i>"));
        QCOMPARE(item->itemData()->printWhen, QStringLiteral("$P{Charts}"));
        QVERIFY(d.doc->isModified());
    }

    void okKeepsTheStoredKindAndMarksModified_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("offered");
        QTest::newRow("static") << int(PagrexStaticResource) << true;
        QTest::newRow("file") << int(PagrexFileResource) << true;
        // A kind that cannot be chosen must still survive: the combo shows it as its current row,
        // and pressing OK writes the same number back.
        QTest::newRow("parameter") << int(PagrexParameterResource) << false;
        QTest::newRow("template") << int(PagrexTemplateResource) << false;
    }

    void okKeepsTheStoredKindAndMarksModified()
    {
        QFETCH(int, kind);
        QFETCH(bool, offered);
        Designer d = openDesigner(false);
        PagrexItem *item = d.place(PagrexSection::Detail, QStringLiteral("graph"), QPointF(40, 10));
        item->itemData()->resource = kind;
        d.doc->setModified(false);

        // Built directly and shown with show(), which does not block, so the test can go on using
        // the widgets and read result() after the press.
        PxdGraphPropDialog dialog(item, d.doc);
        dialog.show();
        auto *kinds = namedChild<QComboBox>(&dialog, "comboSourceType");
        QCOMPARE(kinds->currentIndex(), kind);
        QCOMPARE(offeredKinds(kinds).contains(kind), offered);
        press(&dialog, QDialogButtonBox::Ok);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(item->itemData()->resource, kind);
        // Nothing was changed, and still the document counts as edited.
        QVERIFY(d.doc->isModified());
    }

    void cancelWritesNothing()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = d.place(PagrexSection::Detail, QStringLiteral("graph"), QPointF(40, 10));
        d.doc->setModified(false);
        PxdGraphPropDialog dialog(item, d.doc);
        dialog.show();
        namedChild<QLineEdit>(&dialog, "classID")->setText(QStringLiteral("pies"));
        namedChild<QComboBox>(&dialog, "comboSourceType")->setCurrentIndex(PagrexDataSourceResource);
        press(&dialog, QDialogButtonBox::Cancel);
        // "none" and the static kind are what a freshly placed graph item holds, so both edits
        // made above have left no trace.
        QCOMPARE(graphData(item)->classID, QStringLiteral("none"));
        QCOMPARE(item->itemData()->resource, int(PagrexStaticResource));
        QVERIFY(!d.doc->isModified());
    }

    void registeredHandlerEditsInstead_data()
    {
        QTest::addColumn<bool>("givesEditor");
        QTest::addColumn<bool>("givesAdapter");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("told");
        QTest::newRow("accepted") << true << true << true << "QDialog" << "Sales" << "Edited" << true;
        QTest::newRow("rejected") << true << true << false << "QDialog" << "Sales" << "Sales" << false;
        // The editor opens even without an adapter, but with an empty title, and its text goes
        // nowhere: the parameter stays "Sales". The handler is told all the same and the document
        // counts as modified.
        QTest::newRow("no adapter") << true << false << true << "QDialog" << "" << "Sales" << true;
        // With a handler registered that gives no editor, nothing opens at all, not even
        // PxdGraphPropDialog, so the lambda does not run and both shown strings stay empty.
        QTest::newRow("no editor") << false << true << true << "" << "" << "Sales" << false;
    }

    void registeredHandlerEditsInstead()
    {
        QFETCH(bool, givesEditor);
        QFETCH(bool, givesAdapter);
        QFETCH(bool, accept);
        QFETCH(QString, opened);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(bool, told);
        Designer d = openDesigner(false);
        TestHandler handler;
        handler.givesEditor = givesEditor;
        handler.givesAdapter = givesAdapter;
        d.window->setGraphItemHandler(&handler);
        PagrexItem *item = d.place(PagrexSection::Detail, QStringLiteral("graph"), QPointF(40, 10));
        // This is the value the adapter has to bring into the editor before the lambda reads it.
        item->itemData()->parameters.insert(QStringLiteral("title"), QStringLiteral("Sales"));
        d.doc->setModified(false);

        QString editorName, shownTitle;
        const QString openedClass =
            doubleClickAt(d, PagrexSection::Detail, itemPoint(d, PagrexSection::Detail, item), [&](QDialog *dialog) {
                editorName = dialog->objectName();
                auto *edit = namedChild<QLineEdit>(dialog, "title");
                shownTitle = edit->text();
                edit->setText(QStringLiteral("Edited"));
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            });

        QCOMPARE(openedClass, opened);
        // The name is only filled in by the lambda, so it can be compared only in the rows where a
        // dialog opened.
        if (!opened.isEmpty())
            QCOMPARE(editorName, QStringLiteral("chartEditor"));
        QCOMPARE(shownTitle, shown);
        QCOMPARE(item->itemData()->parameters.value(QStringLiteral("title")).toString(), stored);
        // The handler hears of the item exactly once after acceptance and not at all after
        // rejection. The modified flag follows the same rule.
        QCOMPARE(handler.edited, told ? QList<PagrexItem *>{item} : QList<PagrexItem *>{});
        QCOMPARE(d.doc->isModified(), told);
        // Without an editor nothing is prepared either.
        if (!givesEditor)
            QCOMPARE(handler.adaptersAsked, 0);
        // The handler is declared after the designer and so destroyed before it. Without this call
        // the window would hold a pointer to a dead handler while it is torn down.
        d.window->setGraphItemHandler(nullptr);
    }
};

QTEST_MAIN(tst_PxdGraphPropDialog)
#include "tst_pxdgraphpropdialog.moc"
