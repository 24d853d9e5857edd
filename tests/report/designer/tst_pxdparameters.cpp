/*
 * Tests the report parameter editor and the dialog that starts a report. The editor tests open it
 * on a bare definition, act on its table and compare the rows as "name=value" strings, then look
 * at the definition and the list of removed names. The run dialog tests use a main window whose
 * run function only records its arguments, so they can check output kind, batch and page range
 * without producing a report. Modal dialogs are answered by callbacks that must be registered
 * before the dialog opens. One test goes through the real window and its settings file.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdparametereditor.h"
#include "report/designer/pxdrunnerdialog.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// A designer window whose common run records what it is asked to run.
class RecordingWindow : public PxdMainWindow
{
public:
    // The members stand in the order of the runReport() arguments, and the record is filled by
    // position, so the two must change together.
    struct Run
    {
        int kind;
        // Not owned; tests compare it with the document they expect.
        PxdDocument *document;
        QStringList batch;
        QString range;
    };
    QList<Run> runs;

    // A new report of that title in its own sub-window.
    PxdDocument *addReport(const QString &title)
    {
        auto *doc = new PxdDocument(this);
        addDocument(doc);
        doc->newReport(title);
        return doc;
    }

    // Does not call the base class, so a run ends here as a record and no output is made.
    void runReport(int outputKind, PxdDocument *document, const QStringList &batchFiles,
                   const QString &pageRange) override
    {
        runs.append({outputKind, document, batchFiles, pageRange});
    }
};

// The rows of the table as "name=value", top to bottom.
QStringList rows(QTableWidget *table)
{
    // A cell without an item and a cell with empty text look different in the result: a fully
    // empty row reads "=" only if both of its items exist.
    QStringList list;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *name = table->item(row, 0);
        const QTableWidgetItem *value = table->item(row, 1);
        list << (name ? name->text() : QStringLiteral("<no name>")) + QLatin1Char('=')
                    + (value ? value->text() : QStringLiteral("<no value>"));
    }
    return list;
}

// The click goes to the viewport, which receives the mouse events of an item view and whose
// coordinates visualItemRect() uses. The cell needs an item and must be scrolled into view.
void clickCell(QTableWidget *table, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect rect = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, rect.center());
}

} // namespace

class tst_PxdParameters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set back in cleanupTestCase(), before the temporary directory is deleted; some platforms
    // refuse to remove the directory a process is working in.
    QString m_oldCurrent;
    ZlcMemoryCredentialStore m_store;

    // The editor is given the addresses of definition and removed. They are declared before it so
    // that they outlive it, and open() fills an existing object because moving this one would
    // leave those addresses stale.
    struct Editor
    {
        PagrexDef definition;
        QStringList removed;
        std::unique_ptr<PxdParameterEditor> editor;
        QTableWidget *table = nullptr;
    };

    // Puts the parameters into the definition first, then has the editor fill its table from it.
    // Waiting for the window matters because clickCell() works with real cell positions. A failure
    // here ends only this helper, not the test.
    static void open(Editor &e, const QVariantMap &parameters)
    {
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            e.definition.addParameter(it.key(), it.value());
        e.editor = std::make_unique<PxdParameterEditor>(&e.definition, &e.removed);
        e.editor->setParameters();
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        e.table = namedChild<QTableWidget>(e.editor.get(), "tableParams");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
        // Relative file names used during the tests now resolve inside the temporary directory.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }
    void init() { clearSettings(); }

    // --- the parameter editor -----------------------------------------------------

    void rowsSortedDescending()
    {
        Editor e;
        // The map hands over its keys in ascending order, so the descending rows come from the
        // editor itself.
        open(e, {{"LotID", 1000}, {"Alpha", "a"}, {"Title", "t"}});
        QCOMPARE(rows(e.table), (QStringList{"Title=t", "LotID=1000", "Alpha=a"}));
        QCOMPARE(e.table->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
        QCOMPARE(e.table->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
        // Clicking the name header sorts ascending; a new row keeps both cells together.
        QTest::mouseClick(e.table->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(e.table->horizontalHeader()->sectionViewportPosition(0) + 20, 5));
        // In a sorted table a row can jump as soon as its name is set, and a value written to the
        // old row number would then land beside another name. "Beta" has to arrive at row 1
        // together with its "b".
        e.editor->addRow(QStringLiteral("Beta"), QStringLiteral("b"));
        QCOMPARE(rows(e.table), (QStringList{"Alpha=a", "Beta=b", "LotID=1000", "Title=t"}));
    }

    void loadsNameValueFile()
    {
        Editor e;
        open(e, {{"Keep", "k"}});
        const QString file = m_dir.filePath(QStringLiteral("params.ini"));
        {
            // The file object is closed at the end of this block, so the text is on disk before
            // the editor reads it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
            // Lines without an equals sign give no row. "LotID = 1000" loses its spaces,
            // "Title=a=b" keeps just "a", the part between the first two signs, and "=x" makes a
            // row with an empty name.
            out.write("[s]\nLotID = 1000\n\n# no pair\nTitle=a=b\n=x\n");
        }
        {
            // Must be in place before the button is clicked, as the file picker is modal.
            ModalAnswerer picker;
            picker.pickEveryFile(m_dir.path(), file);
            namedChild<QPushButton>(e.editor.get(), "btnFileLoad")->click();
            QCOMPARE(picker.pickerCaption, QStringLiteral("Open parameter file"));
            QCOMPARE(picker.pickerFilters, QStringList{QStringLiteral("*.txt *.ini")});
        }
        QCOMPARE(rows(e.table), (QStringList{"Title=a", "LotID=1000", "Keep=k", "=x"}));
        e.editor->storeParameters();
        // Four rows become three parameters, because the row without a name is not stored. The
        // loaded number arrives as the string "1000".
        QCOMPARE(e.definition.parameters(),
                 (QVariantMap{{"Keep", "k"}, {"LotID", "1000"}, {"Title", "a"}}));
    }

    // Removal goes by selected name cells. A selected value cell alone removes nothing, and a row
    // with both cells selected is recorded once.
    void removesSelectedRows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("whole row") << "row" << QStringList{"LotID"} << QStringList{"Title=t", "Alpha=a"};
        QTest::newRow("value cell only") << "value" << QStringList() << QStringList{"Title=t", "LotID=1", "Alpha=a"};
        QTest::newRow("two name cells") << "names" << QStringList{"Alpha", "Title"} << QStringList{"LotID=1"};
    }
    void removesSelectedRows()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, left);
        Editor e;
        // The rows are Title at 0, LotID at 1 and Alpha at 2, which is what the clicks below rely
        // on.
        open(e, {{"LotID", 1}, {"Alpha", "a"}, {"Title", "t"}});
        if (how == QLatin1String("row")) {
            clickCell(e.table, 1, 0);
            clickCell(e.table, 1, 1, Qt::ShiftModifier);
            QCOMPARE(e.table->selectedItems().size(), 2);
        } else if (how == QLatin1String("value")) {
            clickCell(e.table, 1, 1);
        } else {
            clickCell(e.table, 0, 0);
            // Rows 0 and 2 are selected with one between them, so deleting one must not shift the
            // other deletion onto LotID.
            clickCell(e.table, 2, 0, Qt::ControlModifier);
        }
        namedChild<QPushButton>(e.editor.get(), "btnRemove")->click();
        QCOMPARE(rows(e.table), left);
        // Sorted because the order in which names are recorded is not part of what is checked.
        QStringList sorted = e.removed;
        sorted.sort();
        QCOMPARE(sorted, removed);
        for (const QString &name : removed)
            QVERIFY(!e.definition.parameters().contains(name));
        // Equal sizes show that no further parameter was dropped from the definition.
        QCOMPARE(e.definition.parameters().size(), left.size());
    }

    void addAndRemoveEmptyRow()
    {
        Editor e;
        open(e, {{"LotID", 1}});
        namedChild<QPushButton>(e.editor.get(), "btnAdd")->click();
        // The new row goes to the end instead of being sorted in, and its name cell becomes
        // current, ready for typing.
        QCOMPARE(rows(e.table), (QStringList{"LotID=1", "="}));
        QCOMPARE(e.table->currentRow(), 1);
        QCOMPARE(e.table->currentColumn(), 0);
        namedChild<QPushButton>(e.editor.get(), "btnRemove")->click();
        // Even a row without a name is recorded, as an empty string, while the definition keeps
        // its single parameter.
        QCOMPARE(e.removed, QStringList{QString()});
        QCOMPARE(rows(e.table), QStringList{"LotID=1"});
        QCOMPARE(e.definition.parameters(), (QVariantMap{{"LotID", 1}}));
        // Nothing to remove, nothing recorded.
        e.table->setRowCount(0);
        namedChild<QPushButton>(e.editor.get(), "btnRemove")->click();
        QCOMPARE(e.removed.size(), 1);
    }

    void storesStrings()
    {
        Editor e;
        // Name sorts above Count, so row 1, renamed further down, is Count.
        open(e, {{"Count", 5}, {"Name", "n"}});
        e.editor->storeParameters();
        // The integer 5 comes back as the string "5": storing takes the text of the cells, and the
        // original type is lost.
        QCOMPARE(e.definition.parameter(QStringLiteral("Count")).userType(), int(QMetaType::QString));
        QCOMPARE(e.definition.parameter(QStringLiteral("Count")).toString(), QStringLiteral("5"));
        // A renamed row adds a parameter and leaves the old one.
        e.table->item(1, 0)->setText(QStringLiteral("Total"));
        e.editor->storeParameters();
        QCOMPARE(e.definition.parameterNames().size(), 3);
        QCOMPARE(e.definition.parameter(QStringLiteral("Total")).toString(), QStringLiteral("5"));
    }

    void selectsParameterValue()
    {
        Editor e;
        // In descending order the rows are C=c, B=A and A=x. The search goes through them from the
        // top and looks at values as well as names.
        open(e, {{"A", "x"}, {"B", "A"}, {"C", "c"}});
        e.editor->selectParameter(QStringLiteral("A"));
        // "A" is first found as the value of B (row 1), above its own row.
        QCOMPARE(e.table->currentRow(), 1);
        QCOMPARE(e.table->currentColumn(), 1);
        // A text that is not found leaves the current cell where it was.
        e.editor->selectParameter(QStringLiteral("none"));
        QCOMPARE(e.table->currentRow(), 1);
    }

    // A parameter removed in "Parameters..." stays removed after Cancel and
    // its key goes when the window writes its settings.
    void removalSurvivesCancel()
    {
        {
            // The inner block destroys the settings object and so writes the file before the
            // window is created and reads it.
            QSettings settings(settingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("parameters/LotID"), QStringLiteral("1000"));
            settings.setValue(QStringLiteral("parameters/PackageID"), QStringLiteral("1"));
        }
        auto window = std::make_unique<PxdMainWindow>();
        window->show();
        QVERIFY(window->reportDef()->parameters().contains(QStringLiteral("PackageID")));
        bool seen = false;
        onNextModal([&seen](QWidget *modal) {
            // A modal without the table is left alone, and the seen flag then fails the test, so
            // it cannot pass with the checks in this callback skipped.
            auto *table = modal->findChild<QTableWidget *>(QStringLiteral("tableParams"));
            if (!table)
                return;
            seen = true;
            QCOMPARE(rows(table), (QStringList{"PackageID=1", "LotID=1000"}));
            // PackageID is the first row because the names are sorted in descending order.
            clickCell(table, 0, 0);
            modal->findChild<QPushButton *>(QStringLiteral("btnRemove"))->click();
            modal->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        });
        findAction(window.get(), QStringLiteral("Parameters..."))->trigger();
        QVERIFY(seen);
        QVERIFY(!window->reportDef()->parameters().contains(QStringLiteral("PackageID")));
        // What comes back here is the name of the removed parameter, not a value.
        QCOMPARE(window->parameterValues(), QStringList{QStringLiteral("PackageID")});
        QSignalSpy closing(window.get(), &PxdMainWindow::aboutToClose);
        // Closing makes the window write its settings, so the file is read only after this. The
        // removed key is gone and the untouched one remains.
        window->close();
        QCOMPARE(closing.count(), 1);
        const QString text = settingsText();
        QVERIFY(!text.contains(QStringLiteral("PackageID")));
        QVERIFY(text.contains(QStringLiteral("LotID=1000")));
    }

    // --- the run dialog -----------------------------------------------------------

    void oneDocument()
    {
        RecordingWindow window;
        window.show();
        PxdDocument *doc = window.addReport(QStringLiteral("Only"));
        // Created after the window and therefore destroyed before it, which matters because the
        // window is also passed as the dialog's parent.
        PxdRunnerDialog dialog(&window, doc, &window);
        auto *batch = namedChild<QCheckBox>(&dialog, "cbBatchMode");
        auto *list = namedChild<QListWidget>(&dialog, "batchListWidget");
        // With a single document there is nothing to batch, so both the box and the list are
        // disabled, though the list still shows the document as current.
        QVERIFY(!batch->isEnabled());
        QVERIFY(!list->isEnabled());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Only"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Run report"));
        QCOMPARE(namedChild<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->text(),
                 QStringLiteral("Run"));
        QCOMPARE(namedChild<QTabWidget>(&dialog, "tabWidget")->currentIndex(), 0);
    }

    void batchOverAllDocuments()
    {
        RecordingWindow window;
        window.show();
        for (const char *title : {"First", "Second", "Third"})
            window.addReport(QLatin1String(title));
        PxdDocument *second = window.documents().at(1);
        bool seen = false;
        onNextModal([&seen](QWidget *modal) {
            auto *dialog = qobject_cast<PxdRunnerDialog *>(modal);
            if (!dialog)
                return;
            seen = true;
            auto *list = namedChild<QListWidget>(dialog, "batchListWidget");
            auto *batch = namedChild<QCheckBox>(dialog, "cbBatchMode");
            QVERIFY(batch->isEnabled());
            QTest::mouseClick(batch, Qt::LeftButton, Qt::NoModifier, QPoint(6, batch->height() / 2));
            QVERIFY(list->isEnabled());
            // Changes the selection on purpose: the batch expected below still names all three
            // reports, so the selection does not narrow it.
            list->setCurrentRow(2);
            list->item(0)->setSelected(false);
            namedChild<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        window.documents().at(1)->subWindow()->showMaximized();
        // Activation arrives through window events, so the test waits for it. The recorded
        // document must be the one active when the dialog was opened.
        QTRY_COMPARE(window.activeDocument(), second);
        findAction(&window, QStringLiteral("Run report..."))->trigger();
        QVERIFY(seen);
        QCOMPARE(window.runs.size(), 1);
        QCOMPARE(window.runs.at(0).document, second);
        QCOMPARE(window.runs.at(0).batch, (QStringList{"First", "Second", "Third"}));
    }

    // The codes have gaps, so they cannot be derived from the position of a button. With no button
    // touched the result is 0, the same as for the preview.
    void outputCodes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("code");
        QTest::newRow("untouched") << "" << "" << 0;
        QTest::newRow("preview") << "rbPreview" << "2-3" << 0;
        QTest::newRow("qt preview") << "rbQtPreview" << "" << 1;
        QTest::newRow("printer") << "rbPrinter" << "1" << 2;
        QTest::newRow("pdf") << "rbPdf" << "" << 3;
        QTest::newRow("svg") << "rbSvg" << "" << 5;
        QTest::newRow("image") << "rbImage" << "" << 6;
        QTest::newRow("html") << "rbHtml" << "" << 9;
        QTest::newRow("excel") << "rbExcel" << "" << 11;
        QTest::newRow("text") << "rbText" << "4" << 7;
    }
    void outputCodes()
    {
        QFETCH(QString, button);
        QFETCH(QString, range);
        QFETCH(int, code);
        RecordingWindow window;
        window.show();
        PxdDocument *doc = window.addReport(QStringLiteral("Only"));
        PxdRunnerDialog dialog(&window, doc, &window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (!button.isEmpty()) {
            auto *radio = namedChild<QRadioButton>(&dialog, qPrintable(button));
            QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
            QVERIFY(radio->isChecked());
        }
        // The typed range is expected to reach the run unchanged, as "2-3" does in the preview
        // row.
        if (!range.isEmpty())
            QTest::keyClicks(namedChild<QLineEdit>(&dialog, "wPageRange"), range);
        namedChild<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Called by hand because this test opens the dialog itself and not through the window. OK
        // and this call together must lead to exactly one run.
        dialog.readSelection();
        QCOMPARE(window.runs.size(), 1);
        QCOMPARE(window.runs.at(0).kind, code);
        QCOMPARE(window.runs.at(0).document, doc);
        // Without batch mode the list is empty and does not even name the document itself.
        QCOMPARE(window.runs.at(0).batch, QStringList());
        QCOMPARE(window.runs.at(0).range, range);
    }

    // The edited parameter is kept whichever button closes the dialog; only the run depends on it.
    void parameterTab_data()
    {
        QTest::addColumn<bool>("run");
        QTest::newRow("run") << true;
        QTest::newRow("cancel") << false;
    }
    void parameterTab()
    {
        QFETCH(bool, run);
        RecordingWindow window;
        window.show();
        window.reportDef()->addParameter(QStringLiteral("LotID"), QStringLiteral("1000"));
        PxdDocument *doc = window.addReport(QStringLiteral("Only"));
        QString valueAtRun;
        bool seen = false;
        onNextModal([&seen, run](QWidget *modal) {
            auto *dialog = qobject_cast<PxdRunnerDialog *>(modal);
            if (!dialog)
                return;
            seen = true;
            namedChild<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(1);
            auto *table = namedChild<QTableWidget>(dialog, "tableParams");
            // Waits inside the callback until the parameter page is really visible before its
            // table is read.
            QTRY_VERIFY(table->isVisible());
            QCOMPARE(rows(table), QStringList{QStringLiteral("LotID=1000")});
            table->item(0, 1)->setText(QStringLiteral("2000"));
            namedChild<QDialogButtonBox>(dialog, "buttonBox")
                ->button(run ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        // The document must have become active before the dialog is requested, hence the explicit
        // activation and the wait.
        doc->subWindow()->showMaximized();
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(window.activeDocument(), doc);
        window.runReportDialog();
        QVERIFY(seen);
        QCOMPARE(window.runs.size(), run ? 1 : 0);
        // Checked for both rows: after Cancel no run is recorded, yet LotID has changed from 1000
        // to 2000.
        QCOMPARE(window.reportDef()->parameter(QStringLiteral("LotID")).toString(), QStringLiteral("2000"));
    }
};

QTEST_MAIN(tst_PxdParameters)
#include "tst_pxdparameters.moc"
