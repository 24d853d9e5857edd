/*
 * Drives the designer's data-source dialog through its named widgets and compares the report
 * definition before and after. Tests that need OK or Cancel go through runDialog, which queues a
 * step on a ModalAnswerer before the window opens the dialog modally; tests of the form's rules
 * and of its test buttons construct the dialog directly on the same document. Every test gets a
 * new designer from init, and cleanup drops it again. The database opened in initTestCase is
 * shared by all of them, so a test has to leave its rows as it found them.
 */
#include "designerdbsupport.h"
#include "documenttestsupport.h"

#include "support/modalanswerer.h"
#include "secrets/zlcsecrets.h"
#include "report/designer/pxddatasourcedialog.h"
#include "report/designer/pxddatasourcetypedialog.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexxmldatasource.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "support/namedchild.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {


// Widgets are found by object name, so a widget renamed in the dialog's form still compiles here
// and shows up only when the test runs.
template <typename W>
W *in(QWidget *dialog, const char *name)
{
    return namedChild<W>(dialog, name);
}

// Compares combo entries by their visible text, so a relabelled entry fails a test even when its
// index is unchanged.
QString comboText(QWidget *dialog, const char *name)
{
    return in<QComboBox>(dialog, name)->currentText();
}

// The ids of a definition's sources, sorted.
QStringList idsOf(PagrexDef *definition)
{
    // Sorting lets two snapshots be compared with one QCOMPARE, whatever order the container hands
    // out its keys.
    QStringList ids = definition->sources().dataSources().keys();
    ids.sort();
    return ids;
}

// Counts the source objects parented to the definition, registered or not. A source that is taken
// out of sources() but not deleted still counts, which idsOf alone would not show.
int sourceObjects(PagrexDef *definition)
{
    return definition->findChildren<PagrexDataSource *>(QString(), Qt::FindDirectChildrenOnly).size();
}

// Adds a source through the type dialog's button of that text.
void addThroughTypeDialog(ModalAnswerer &script, QWidget *dialog, const QString &choice)
{
    // The answer has to be queued before btnAdd is clicked: the type dialog opens during that
    // click, and nothing after the click runs until it is closed.
    script.then<PxdDataSourceTypeDialog>([choice](PxdDataSourceTypeDialog *d) {
        // The choice is matched by the button's exact text. A text that matches no radio button
        // clicks none, and Create is pressed all the same, so the caller's checks on the new
        // source are what catch a misspelt choice.
        for (QRadioButton *radio : d->findChildren<QRadioButton *>()) {
            if (radio->text() == choice)
                radio->click();
        }
        namedChild<QPushButton>(d, "btnCreate")->click();
    });
    QTest::mouseClick(in<QPushButton>(dialog, "btnAdd"), Qt::LeftButton);
}

// Clicks the real button instead of calling accept(), so the checks tied to OK run as they do for
// a user; parentIdEqualToOwnId depends on that.
void pressOk(QWidget *dialog)
{
    in<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

void pressCancel(QWidget *dialog)
{
    in<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
}

} // namespace

// Holds one designer for the running test and one database for the whole run. Without a test
// server m_sDatabase stays empty and the form tests still run; the tests that query or connect to
// the server start with TESTDB_REQUIRE.
class tst_PxdDataSourceDialog : public QObject
{
    Q_OBJECT

    QString m_sDatabase;
    // Replaced by init and emptied by cleanup, so no pointer taken from it may be kept from one
    // test to the next.
    Designer m_d;

    // Read through m_d on each call, because the document behind it changes with every test.
    PagrexDef *definition() const { return m_d.doc->definition(); }

    // Creates a source as a child of the definition, which therefore owns it; callers must not
    // delete the returned pointer. The id is set before addDataSource because the definition looks
    // its sources up by id.
    template <typename Source>
    Source *addSource(const QString &id)
    {
        auto *source = new Source(definition());
        source->setId(id);
        definition()->sources().addDataSource(source);
        return source;
    }

    // Runs the data-source dialog as the window does, with the step on it.
    void runDialog(ModalAnswerer &script, std::function<void(PxdDataSourceDialog *)> step)
    {
        // A step that fails half-way still closes the dialog.
        script.then<PxdDataSourceDialog>([step](PxdDataSourceDialog *d) {
            // A failed QVERIFY or QCOMPARE returns from the step alone, not from the test, so the
            // lines below still run. After OK or Cancel the dialog is already hidden, and the
            // extra reject() is left out so that it cannot override the outcome the step chose.
            step(d);
            if (d->isVisible())
                d->reject();
        });
        // Blocks until the dialog is closed, which is why the step was queued first.
        m_d.window->reportDialogs()->dataSourcesDialog();
        // Waits until each queued answer has been used. A box or dialog that was expected but
        // never opened fails here.
        QTRY_VERIFY(script.finished());
    }

    // Taken before and after a refused query; equal counts show that no row of Units was deleted.
    int unitCount() const
    {
        return TestDb::scalar(QStringLiteral("SELECT COUNT(*) FROM Units"), TestDb::sharedConnection()).toInt();
    }

private slots:
    void initTestCase()
    {
        // Both registrations come before the check for a server, since the form tests need the
        // item and source types even when there is no database.
        registerPagrexItems();
        registerProgramDataSources();
        // Returns without skipping, so the tests that need no server still run.
        if (!TestDb::available())
            return;
        m_sDatabase = DesignerDb::openWithLotUnits();
        QVERIFY(!m_sDatabase.isEmpty());
    }

    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }

    void init()
    {
        // Settings are cleared before the designer opens, so nothing stored by an earlier test
        // shapes the new window.
        clearSettings();
        m_d = openDesigner(false);
        // Gives $P{LotID} a value for the queries. With 1000, queryTest finds the two units
        // SN-1000-A and SN-1000-B.
        m_d.window->reportDef()->addParameter(QStringLiteral("LotID"), 1000);
    }

    void cleanup()
    {
        // The flag is cleared while the window still exists, so the window is torn down with a
        // document that counts as unmodified; add() for one leaves it set. The check on doc covers
        // a designer that did not open.
        if (m_d.doc)
            m_d.doc->setModified(false);
        m_d.window.reset();
    }

    // --- adding -------------------------------------------------------------------

    void add_data()
    {
        // For each row, type is at once the page of stackW, the index in comboDsType and the value
        // of source->type(): 0 for SQL, 1 for text, 5 for custom. The showIn value goes into the
        // program context and id is the name the dialog should propose.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("showIn");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("className");
        const QStringList three = {"One", "Two", "Three"};
        // The program's own sources propose a fixed id and a ready query whose condition suits the
        // context: here 2 goes with the list $P{UnitIDList}, while 1 in a later row goes with the
        // single $P{UnitID}.
        QTest::newRow("erasure certificates, selected units")
            << "Erasure certificates" << 2 << QStringList() << "ErasureData" << 5
            << "SELECT * FROM Units WHERE UnitID IN ( $P{UnitIDList} )" << "ZLBErsDataDs";
        QTest::newRow("expanded defect codes, lots")
            << "Expanded defect codes" << 0 << QStringList() << "ExpCodesData" << 5
            << "SELECT * FROM Units WHERE LotID = $P{LotID} Transform = $P{TransformID}" << "ZLBExpCodesDs";
        QTest::newRow("test certificates, units")
            << "Test certificates" << 1 << QStringList() << "TestData" << 5
            << "SELECT * FROM Units WHERE UnitID = $P{UnitID}" << "ZLBTstDataDs";
        QTest::newRow("erasure certificates new, packages")
            << "Erasure certificates new" << 4 << QStringList() << "ErasureDataNew" << 5
            << "SELECT * FROM Units WHERE LotID = $P{LotID}" << "NvxWipeDataDs";
        // The proposed number is the count of sources plus one: three sources give DataSource4,
        // although none of them has a numbered id.
        QTest::newRow("sql query after three") << "SQL query" << 0 << three << "DataSource4" << 0 << ""
                                               << "PagrexSQLDataSource";
        // Three sources again give 4, but DataSource4 is taken, so the number moves on to 5. The
        // gaps at 1 and 3 are not filled.
        QTest::newRow("sql query, next id taken")
            << "SQL query" << 0 << QStringList{"DataSource4", "DataSource2", "X"} << "DataSource5" << 0 << ""
            << "PagrexSQLDataSource";
        QTest::newRow("text") << "Text" << 0 << QStringList() << "DataSource1" << 1 << "" << "PagrexTextDataSource";
        QTest::newRow("custom") << "Custom" << 0 << QStringList{"A"} << "DataSource2" << 5 << ""
                                << "PxdCustomDataSource";
    }

    // Checks the form inside the step, while the new source is merely proposed, and the definition
    // after OK has written it.
    void add()
    {
        QFETCH(QString, choice);
        QFETCH(int, showIn);
        QFETCH(QStringList, existing);
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(QString, spec);
        QFETCH(QString, className);
        // Has to be set before the dialog adds the source, because the proposed query depends on
        // it.
        definition()->programContext().showInKind = showIn;
        // The kind of the existing sources does not matter here; just their number and ids affect
        // the proposed id.
        for (const QString &each : existing)
            addSource<PagrexSQLDataSource>(each);
        ModalAnswerer script;
        runDialog(script, [&](PxdDataSourceDialog *d) {
            addThroughTypeDialog(script, d, choice);
            QCOMPARE(in<QLineEdit>(d, "dsID")->text(), id);
            // The id field has the focus with its whole text selected, so a user can type over the
            // proposed id at once.
            QCOMPARE(d->focusWidget(), in<QLineEdit>(d, "dsID"));
            QCOMPARE(in<QLineEdit>(d, "dsID")->selectedText(), id);
            // Page, type combo and source type share one numbering. A type inserted in the middle
            // would have to shift all three together.
            QCOMPARE(in<QStackedWidget>(d, "stackW")->currentIndex(), type);
            QCOMPARE(in<QComboBox>(d, "comboDsType")->currentIndex(), type);
            QCOMPARE(comboText(d, "comboLocation"), QStringLiteral("Static"));
            QCOMPARE(comboText(d, "comboRole"), QStringLiteral("Begining of the report"));
            QCOMPARE(in<QSpinBox>(d, "spPKColIndex")->value(), 0);
            QVERIFY(in<QCheckBox>(d, "cbEmpty")->isChecked());
            QVERIFY(in<QCheckBox>(d, "cbEnabled")->isChecked());
            if (type == 0) {
                // A new SQL source starts on the shared connection with an empty query.
                QCOMPARE(in<QLineEdit>(d, "connID")->text(), TestDb::sharedConnection());
                QVERIFY(!in<QCheckBox>(d, "cbFwOnly")->isChecked());
                QCOMPARE(in<QPlainTextEdit>(d, "queryEditor")->toPlainText(), QString());
            } else if (type == 1) {
                QCOMPARE(comboText(d, "comboTxtColumnSep"), QStringLiteral("Tab"));
                QCOMPARE(in<QLineEdit>(d, "wEncoding")->text(), QStringLiteral("UTF-8"));
                QVERIFY(!in<QCheckBox>(d, "cbColumnHeader")->isChecked());
            } else {
                // The query of a program source is visible before OK; for a plain custom source
                // the field is empty.
                QCOMPARE(in<QLineEdit>(d, "customID")->text(), spec);
                // The program's sources list their columns with descriptions.
                QAbstractItemModel *columns = in<QTreeView>(d, "columnView")->model();
                QCOMPARE(columns->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Column id"));
                QCOMPARE(columns->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
                // The class name tells the program's sources from the plain custom one. The former
                // know their columns and describe them, the latter has none to list.
                if (className.startsWith(QLatin1String("ZLB")) || className.startsWith(QLatin1String("Nvx"))) {
                    QVERIFY(columns->rowCount() > 0);
                    QVERIFY(!columns->index(0, 1).data().toString().isEmpty());
                } else {
                    QCOMPARE(columns->rowCount(), 0);
                }
            }
            pressOk(d);
        });
        PagrexDataSource *source = definition()->sources().dataSource(id);
        QVERIFY(source);
        // The metaobject's name is compared instead of casting, so one table of strings covers
        // classes this test does not include.
        QCOMPARE(QString::fromLatin1(source->metaObject()->className()), className);
        QCOMPARE(source->type(), type);
        QCOMPARE(source->origin().spec, spec);
        // One more than before: OK neither replaced an existing source nor added the new one
        // twice.
        QCOMPARE(idsOf(definition()).size(), existing.size() + 1);
        if (auto *sql = qobject_cast<PagrexSQLDataSource *>(source))
            QCOMPARE(sql->origin().connectionId, TestDb::sharedConnection());
        QVERIFY(m_d.doc->isModified());
    }

    // Both additions exist in the dialog until it is closed, and Cancel must take back the list
    // entries as well as the objects behind them.
    void cancelAfterTwoAdditions()
    {
        addSource<PagrexSQLDataSource>(QStringLiteral("Kept"));
        const QStringList before = idsOf(definition());
        const int objects = sourceObjects(definition());
        ModalAnswerer script;
        runDialog(script, [&](PxdDataSourceDialog *d) {
            addThroughTypeDialog(script, d, QStringLiteral("SQL query"));
            addThroughTypeDialog(script, d, QStringLiteral("Erasure certificates"));
            // Kept plus the two additions makes three rows, so there really is something for
            // Cancel to undo.
            QCOMPARE(in<QListView>(d, "listDS")->model()->rowCount(), 3);
            pressCancel(d);
        });
        QCOMPARE(idsOf(definition()), before);
        // Catches a source that has gone from the list but was left behind as a child of the
        // definition.
        QCOMPARE(sourceObjects(definition()), objects);
        QVERIFY(!m_d.doc->isModified());
    }

    // With no source there is no current row, so the form and its pages are disabled, and OK must
    // cope with having nothing to store.
    void emptyDefinition()
    {
        ModalAnswerer script;
        runDialog(script, [&](PxdDataSourceDialog *d) {
            QCOMPARE(in<QListView>(d, "listDS")->model()->rowCount(), 0);
            QVERIFY(!in<QListView>(d, "listDS")->currentIndex().isValid());
            QVERIFY(!in<QGroupBox>(d, "gbDS")->isEnabled());
            QVERIFY(!in<QStackedWidget>(d, "stackW")->isEnabled());
            pressOk(d);
        });
        QVERIFY(definition()->sources().dataSources().isEmpty());
    }

    void listSortedById()
    {
        for (const char *id : {"Gamma", "Alpha", "Beta"})
            addSource<PagrexXMLDataSource>(QLatin1String(id));
        // The dialog is never shown here: its constructor alone must fill the list and load the
        // first row into the form.
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        QAbstractItemModel *model = in<QListView>(&dialog, "listDS")->model();
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        QCOMPARE(shown, (QStringList{"Alpha", "Beta", "Gamma"}));
        QCOMPARE(in<QLineEdit>(&dialog, "dsID")->text(), QStringLiteral("Alpha"));
        dialog.selectDataSource(QStringLiteral("Gamma"));
        QCOMPARE(in<QLineEdit>(&dialog, "dsID")->text(), QStringLiteral("Gamma"));
        // An id that differs only in case leaves Gamma in the form; it neither empties the fields
        // nor jumps to another row.
        dialog.selectDataSource(QStringLiteral("gamma"));
        QCOMPARE(in<QLineEdit>(&dialog, "dsID")->text(), QStringLiteral("Gamma"));
    }

    // The dialog reports a source that names itself as parent, yet closes and stores the link as
    // typed. The checks at the end pin both halves of that behaviour.
    void parentIdEqualToOwnId()
    {
        auto *source = addSource<PagrexSQLDataSource>(QStringLiteral("Self"));
        ModalAnswerer script;
        runDialog(script, [&](PxdDataSourceDialog *d) {
            // The parent field is enabled only for roles that refer to something else, so the role
            // must be chosen before typing into it.
            in<QComboBox>(d, "comboRole")->setCurrentIndex(1);
            auto *parent = in<QLineEdit>(d, "wParentDataSource");
            QVERIFY(parent->isEnabled());
            parent->setFocus();
            QTest::keyClicks(parent, QStringLiteral("Self"));
            // Queued before OK, because the error box opens while the click is still being
            // handled.
            script.thenAnswer();
            pressOk(d);
        });
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.first().title, QStringLiteral("Error"));
        QCOMPARE(script.boxes.first().text, QStringLiteral("Invalid parent ID: Self"));
        QCOMPARE(definition()->sources().dataSource(QStringLiteral("Self")), source);
        QCOMPARE(source->link().parentId, QStringLiteral("Self"));
        QCOMPARE(source->link().openRole, int(PagrexDataSource::OpenAsChild));
    }

    void emptyCustomDelimiterIsCharacterZero_data()
    {
        // The custom delimiter is stored as one character, and a field left empty becomes the
        // character with code 0, not the previous separator.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("character");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("hash") << QStringLiteral("#") << int('#');
    }

    void emptyCustomDelimiterIsCharacterZero()
    {
        QFETCH(QString, typed);
        QFETCH(int, character);
        auto *source = addSource<PagrexTextDataSource>(QStringLiteral("Lines"));
        ModalAnswerer script;
        runDialog(script, [&](PxdDataSourceDialog *d) {
            // Index 5 is the entry that enables delimCharTxt; the same number is read back below
            // as delimiterType().
            in<QComboBox>(d, "comboTxtColumnSep")->setCurrentIndex(5);
            auto *delimiter = in<QLineEdit>(d, "delimCharTxt");
            QVERIFY(delimiter->isEnabled());
            delimiter->setFocus();
            // For the empty row this sends no key at all, so the field keeps its initial content.
            QTest::keyClicks(delimiter, typed);
            pressOk(d);
        });
        QCOMPARE(source->delimiterType(), 5);
        QCOMPARE(int(source->delimiter().unicode()), character);
    }

    // Sources the definition already had are removed only after a question, while one added in the
    // same dialog goes at once. The row count runs 3, 2, 2, 1: added source removed, No, Yes.
    void removeAsksForExistingSources()
    {
        auto *kept = addSource<PagrexSQLDataSource>(QStringLiteral("A"));
        // A QPointer turns null when its object is deleted, so it can prove the deletion later
        // without touching freed memory.
        QPointer<PagrexDataSource> removed = addSource<PagrexSQLDataSource>(QStringLiteral("B"));
        ModalAnswerer script;
        runDialog(script, [&](PxdDataSourceDialog *d) {
            QListView *list = in<QListView>(d, "listDS");
            // A source added here goes without a question.
            addThroughTypeDialog(script, d, QStringLiteral("XML"));
            QCOMPARE(list->model()->rowCount(), 3);
            // The source just added is still the current row, so Remove acts on it without a
            // selection.
            QTest::mouseClick(in<QPushButton>(d, "btnRemove"), Qt::LeftButton);
            QCOMPARE(list->model()->rowCount(), 2);
            QCOMPARE(script.boxes.size(), 0);
            d->selectDataSource(QStringLiteral("B"));
            script.thenAnswer(QMessageBox::No);
            QTest::mouseClick(in<QPushButton>(d, "btnRemove"), Qt::LeftButton);
            QCOMPARE(list->model()->rowCount(), 2);
            script.thenAnswer(QMessageBox::Yes);
            QTest::mouseClick(in<QPushButton>(d, "btnRemove"), Qt::LeftButton);
            QCOMPARE(list->model()->rowCount(), 1);
            pressCancel(d);
        });
        QCOMPARE(script.boxes.size(), 2);
        QCOMPARE(script.boxes.first().title, QStringLiteral("Remove warning"));
        QCOMPARE(script.boxes.first().text, QStringLiteral("Are you sure to remove datasource B?"));
        // The removal stands though the dialog was cancelled.
        QVERIFY(removed.isNull());
        QCOMPARE(idsOf(definition()), QStringList{QStringLiteral("A")});
        QCOMPARE(definition()->sources().dataSource(QStringLiteral("A")), kept);
    }

    // --- form rules ---------------------------------------------------------------

    void updateEnable_data()
    {
        // The location number serves both as origin().kind and as the index in comboLocation: 0
        // static, 1 file, 2 HTTP, 3 FTP, 4 parameter. The target row asks where the content comes
        // from, so it is hidden for static content.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("targetLabel");
        QTest::addColumn<bool>("targetShown");
        QTest::addColumn<QString>("editor");
        QTest::newRow("text from a file") << 1 << 1 << "File name" << true << "wStaticText";
        QTest::newRow("text, static") << 1 << 0 << "" << false << "wStaticText";
        QTest::newRow("sql from a parameter") << 0 << 4 << "Parameter ID" << true << "queryEditor";
        QTest::newRow("xml over ftp") << 2 << 3 << "Ftp URL" << true << "staticXML";
        // An item model gets the label text for its location, but the row itself stays hidden, so
        // text and visibility have to be checked separately.
        QTest::newRow("item model over http") << 4 << 2 << "Http URL" << false << "wItemModelSpec";
    }

    void updateEnable()
    {
        QFETCH(int, type);
        QFETCH(int, location);
        QFETCH(QString, targetLabel);
        QFETCH(bool, targetShown);
        QFETCH(QString, editor);
        PagrexDataSource *source = nullptr;
        switch (type) {
        case 0: source = addSource<PagrexSQLDataSource>(QStringLiteral("S")); break;
        case 1: source = addSource<PagrexTextDataSource>(QStringLiteral("S")); break;
        case 2: source = addSource<PagrexXMLDataSource>(QStringLiteral("S")); break;
        // Stands for type 4; the table has no row with type 3.
        default: source = addSource<PagrexItemModelDataSource>(QStringLiteral("S")); break;
        }
        // Set before the dialog is constructed, since the form is loaded from the source at that
        // point.
        source->origin().kind = location;
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        dialog.show();
        // isVisible() is true only when the parents are shown too, so the visibility checks need
        // the dialog on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(in<QStackedWidget>(&dialog, "stackW")->currentIndex(), type);
        QCOMPARE(in<QLabel>(&dialog, "lblFilename")->text(), targetLabel);
        QCOMPARE(in<QLineEdit>(&dialog, "filenameurl")->isVisible(), targetShown);
        QCOMPARE(in<QLabel>(&dialog, "lblFilename")->isVisible(), targetShown);
        auto *edit = in<QPlainTextEdit>(&dialog, qPrintable(editor));
        // Content that comes from elsewhere disables the editor. The item model is left out
        // because its hidden row says nothing about whether the location is static.
        if (type != 4)
            QCOMPARE(edit->isEnabled(), !targetShown);
        // Back to static: the row goes and the editor comes back at once.
        in<QComboBox>(&dialog, "comboLocation")->setCurrentIndex(0);
        QVERIFY(!in<QLineEdit>(&dialog, "filenameurl")->isVisible());
        QVERIFY(edit->isEnabled());
        QCOMPARE(in<QLabel>(&dialog, "lblFilename")->text(), QString());
    }

    void roleAndPrivateConnection()
    {
        addSource<PagrexSQLDataSource>(QStringLiteral("S"));
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        dialog.show();
        auto *role = in<QComboBox>(&dialog, "comboRole");
        auto *parent = in<QLineEdit>(&dialog, "wParentDataSource");
        auto *parentLabel = in<QLabel>(&dialog, "lblParentID");
        QVERIFY(!parent->isEnabled());
        // findText gives -1 for a missing entry, which would clear the combo; the label check that
        // follows then fails.
        role->setCurrentIndex(role->findText(QStringLiteral("When group change")));
        QCOMPARE(parentLabel->text(), QStringLiteral("Group ID"));
        QVERIFY(parent->isEnabled());
        role->setCurrentIndex(role->findText(QStringLiteral("Child datasource (subquery)")));
        QCOMPARE(parentLabel->text(), QStringLiteral("Parent datasource ID"));
        role->setCurrentIndex(role->findText(QStringLiteral("Begining of the report")));
        QVERIFY(!parent->isEnabled());

        // The connection widgets are on the second tab, which must be current for a simulated
        // click to reach a visible checkbox.
        in<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        auto *privateConn = in<QCheckBox>(&dialog, "cbPrivateConn");
        auto *group = in<QGroupBox>(&dialog, "gbConnection");
        QVERIFY(!group->isEnabled());
        // Aims 5 pixels from the left edge, at the box itself. The default target is the widget's
        // centre, which can lie beyond the label on a wide checkbox and then toggles nothing.
        QTest::mouseClick(privateConn, Qt::LeftButton, Qt::NoModifier, QPoint(5, privateConn->height() / 2));
        QVERIFY(group->isEnabled());
        in<QLineEdit>(&dialog, "cHost")->setText(QStringLiteral("db.example"));
        QTest::mouseClick(privateConn, Qt::LeftButton, Qt::NoModifier, QPoint(5, privateConn->height() / 2));
        QVERIFY(!group->isEnabled());
        // Switching the private connection off disables its fields but keeps what was typed in
        // them.
        QCOMPARE(in<QLineEdit>(&dialog, "cHost")->text(), QStringLiteral("db.example"));
    }

    void tabKeyInEditors_data()
    {
        // Tab becomes four spaces in the query and XML editors. In static text it stays a real tab
        // character, which is also the default column separator of a text source.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("query") << 0 << "queryEditor" << "    ";
        QTest::newRow("static text") << 1 << "wStaticText" << "\t";
        QTest::newRow("static xml") << 2 << "staticXML" << "    ";
    }

    void tabKeyInEditors()
    {
        QFETCH(int, type);
        QFETCH(QString, editor);
        QFETCH(QString, inserted);
        if (type == 0)
            addSource<PagrexSQLDataSource>(QStringLiteral("S"));
        else if (type == 1)
            addSource<PagrexTextDataSource>(QStringLiteral("S"));
        else
            addSource<PagrexXMLDataSource>(QStringLiteral("S"));
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *edit = in<QPlainTextEdit>(&dialog, qPrintable(editor));
        // The Tab key has to reach the editor as input; by default many widgets use it to move the
        // focus on.
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClicks(edit, QStringLiteral("b"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("a") + inserted + QStringLiteral("b"));
    }

    // --- tests from the dialog ------------------------------------------------------

    void queryTest()
    {
        TESTDB_REQUIRE();
        // The source is complete before the dialog exists, so the button tests what the form
        // loaded from it.
        auto *source = addSource<PagrexSQLDataSource>(QStringLiteral("units"));
        source->origin().connectionId = TestDb::sharedConnection();
        source->origin().spec =
            QStringLiteral("SELECT SerialNumber FROM Units WHERE LotID = $P{LotID} ORDER BY UnitID");
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        dialog.show();
        auto *tabs = in<QTabWidget>(&dialog, "tabWidget");
        // The result tab stays locked until a query has succeeded; refusedQueries relies on the
        // same rule to show a failure.
        QVERIFY(!tabs->isTabEnabled(2));
        QTest::mouseClick(in<QPushButton>(&dialog, "btnTestQuery"), Qt::LeftButton);
        QVERIFY(tabs->isTabEnabled(2));
        QCOMPARE(tabs->currentIndex(), 2);
        QAbstractItemModel *rows = in<QTableView>(&dialog, "sqlTestView")->model();
        // LotID is 1000 from init, and the query's ORDER BY fixes which of the two units comes
        // first.
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("SN-1000-A"));
        QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("SN-1000-B"));
        // Running the query reads the parameter and must not change it.
        QCOMPARE(definition()->parameter(QStringLiteral("LotID")).toInt(), 1000);
    }

    void refusedQueries_data()
    {
        // The first query fails on an unknown column, the other two would empty the table. All
        // must end in one error box and leave the row count alone.
        QTest::addColumn<QString>("query");
        QTest::newRow("bad sql") << "SELECT NoSuchColumn FROM Units";
        QTest::newRow("delete") << "DELETE FROM Units";
        QTest::newRow("truncate") << "TRUNCATE Units";
    }

    void refusedQueries()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, query);
        const int units = unitCount();
        auto *source = addSource<PagrexSQLDataSource>(QStringLiteral("units"));
        source->origin().connectionId = TestDb::sharedConnection();
        source->origin().spec = query;
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        dialog.show();
        // A known text on the clipboard makes it visible that the error message really was copied
        // there.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ModalAnswerer script;
        script.thenAnswer();
        QTest::mouseClick(in<QPushButton>(&dialog, "btnTestQuery"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.size(), 1);
        // The code after the words may be negative, hence the optional minus. The next check ties
        // it to the code held by the definition's error object.
        QVERIFY2(QRegularExpression(QStringLiteral("^SQL Error -?\\d+$")).match(script.boxes.first().title).hasMatch(),
                 qPrintable(script.boxes.first().title));
        QCOMPARE(script.boxes.first().title,
                 QStringLiteral("SQL Error %1").arg(definition()->error().code()));
        QVERIFY(!script.boxes.first().text.isEmpty());
        QCOMPARE(script.boxes.first().text, definition()->error().message());
        QCOMPARE(QApplication::clipboard()->text(), script.boxes.first().text);
        QVERIFY(!in<QTabWidget>(&dialog, "tabWidget")->isTabEnabled(2));
        QCOMPARE(unitCount(), units);
    }

    // Through the dialog's button, as a user tests a query: nothing that
    // writes runs, whatever it hides behind, and the data stays as it was.
    void writingQueriesNeverRun_data()
    {
        // Each pair holds a statement and the start of the message expected for it. The first 24
        // characters of the statement name the row.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("reason");
        for (const auto &statement : DesignerDb::writingStatements())
            QTest::newRow(qPrintable(statement.first.left(24))) << statement.first << statement.second;
    }

    void writingQueriesNeverRun()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, query);
        QFETCH(QString, reason);
        // The function is created before the snapshot is taken, so any difference afterwards comes
        // from the tested query.
        QVERIFY(DesignerDb::createWritingFunction(m_sDatabase));
        const QString before = DesignerDb::dataPrint();
        // Guards the comparison below: two empty prints would also be equal and would prove
        // nothing.
        QVERIFY(before.contains(QLatin1String("SN-1000-A")));
        auto *source = addSource<PagrexSQLDataSource>(QStringLiteral("units"));
        source->origin().connectionId = TestDb::sharedConnection();
        source->origin().spec = query;
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        dialog.show();
        ModalAnswerer script;
        script.thenAnswer();
        QTest::mouseClick(in<QPushButton>(&dialog, "btnTestQuery"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.size(), 1);
        // Only the beginning is compared, so the message may go on with details of the statement.
        QVERIFY2(script.boxes.first().text.startsWith(reason), qPrintable(script.boxes.first().text));
        QVERIFY(!in<QTabWidget>(&dialog, "tabWidget")->isTabEnabled(2));
        QCOMPARE(DesignerDb::dataPrint(), before);
        // The connection is left as it was found: no transaction open.
        QCOMPARE(TestDb::scalar(QStringLiteral("SELECT @@in_transaction"), TestDb::sharedConnection()).toInt(), 0);
    }

    void connectionTest_data()
    {
        // An empty text means that any non-empty message will do, as the wording of a refused
        // connection comes from the driver.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("goodPort");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("test server") << "QMYSQL" << "127.0.0.1" << true << "Connection OK" << "Connection succeded!";
        QTest::newRow("nobody listening") << "QMYSQL" << "127.0.0.1" << false << "Connection error" << "";
        QTest::newRow("no odbc driver") << "QODBC" << "127.0.0.1" << true << "Connection error"
                                        << "Could not load QODBC database driver.";
    }

    void connectionTest()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, driver);
        QFETCH(QString, host);
        QFETCH(bool, goodPort);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The row expects the driver to be missing, so it makes no sense on a machine that has
        // one.
        if (driver == QLatin1String("QODBC") && QSqlDatabase::isDriverAvailable(driver))
            QSKIP("an ODBC driver is installed here");
        auto *source = addSource<PagrexSQLDataSource>(QStringLiteral("units"));
        // Differs from the host typed later, so the checks at the end can tell stored values from
        // those in the form.
        source->setHostName(QStringLiteral("stored.example"));
        PxdDataSourceDialog dialog(m_d.doc, m_d.window.get());
        dialog.show();
        in<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        // The connection fields are disabled until this box is ticked, and a disabled field
        // ignores the typed keys.
        QTest::mouseClick(in<QCheckBox>(&dialog, "cbPrivateConn"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        auto *drivers = in<QComboBox>(&dialog, "cDriver");
        drivers->setCurrentIndex(drivers->findText(driver));
        auto *hostEdit = in<QLineEdit>(&dialog, "cHost");
        // Selecting first makes the typing replace the stored host; otherwise the two names would
        // run together.
        hostEdit->selectAll();
        QTest::keyClicks(hostEdit, host);
        // Port 1 stands in for a port where no server answers.
        in<QSpinBox>(&dialog, "cPort")->setValue(goodPort ? TestDb::server().port : 1);
        in<QLineEdit>(&dialog, "cDatabase")->setText(m_sDatabase);
        in<QLineEdit>(&dialog, "cUsername")->setText(QLatin1String(ZlcSecrets::kManagerAccount));
        in<QLineEdit>(&dialog, "cPassword")->setText(QLatin1String(ZlcSecrets::kManagerPasswordDefault));
        ModalAnswerer script;
        script.thenAnswer();
        QTest::mouseClick(in<QPushButton>(&dialog, "btnTestConn"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.first().title, title);
        if (text.isEmpty())
            QVERIFY(!script.boxes.first().text.isEmpty());
        else
            QCOMPARE(script.boxes.first().text, text);
        // The named connection used for the test must be unregistered again, whether it opened or
        // not.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("external_test")));
        // The test reads the form only: the row and the source keep what they had.
        QCOMPARE(dialog.rowModel()->index(0, PxdDataSourceDialog::HostColumn).data().toString(),
                 QStringLiteral("stored.example"));
        QCOMPARE(source->hostName(), QStringLiteral("stored.example"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it; without that the test does not link.
QTEST_MAIN(tst_PxdDataSourceDialog)
#include "tst_pxddatasourcedialog.moc"
