/*
 * Drives the test-data editor as a user does, with clicks, keys and menu actions, and checks the
 * grid, the title, the message boxes and the files left on disk. Each test starts in a fresh
 * current folder with cleared settings and puts the default file there first if it needs one,
 * because the window loads it while being constructed. Message boxes and file pickers block the
 * call that opens them, so their answers are set up beforehand. Saved files are read back with the
 * reader and not through the window under test.
 */
#include "designertestsupport.h"

#include "report/designer/pxdtestdatawindow.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DesignerTest;

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The file is closed when this returns, so a window opened next reads the complete contents.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An unreadable file gives an empty array, which cannot equal the non-empty original it is
// compared with.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One table per entry: "id|type|enabled|content".
QByteArray testData(const QStringList &tables)
{
    QByteArray xml = QByteArray(kHead) + "<PagrexTestData version=\"1.0\">\n";
    for (const QString &table : tables) {
        // Empty parts are kept by the split, so "A|model|true|" still has its fourth field and
        // describes a table without content.
        const QStringList parts = table.split(QLatin1Char('|'));
        xml += QStringLiteral("<data id=\"%1\" type=\"%2\" enabled=\"%3\">%4</data>\n")
                   .arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3).toHtmlEscaped())
                   .toUtf8();
    }
    return xml + "</PagrexTestData>\n";
}

// The tables of a test-data file as "id|type|enabled|content".
QStringList tablesOf(const QString &path)
{
    // The type comes out as its number and not as the word in the file: 0 for a list, 1 for a
    // model. An unreadable file gives a single marker entry, so a comparison fails with a clear
    // text.
    QStandardItemModel model(0, 4);
    PxdTestDataReader reader;
    reader.setModel(&model);
    if (!reader.read(path))
        return {QStringLiteral("<unreadable>")};
    QStringList tables;
    for (int row = 0; row < model.rowCount(); ++row) {
        tables << QStringLiteral("%1|%2|%3|%4")
                      .arg(model.index(row, 0).data().toString())
                      .arg(model.index(row, 1).data(Qt::EditRole).toInt())
                      .arg(model.index(row, 2).data().toString(), model.index(row, 3).data().toString());
    }
    return tables;
}

QTableWidget *grid(QWidget *window)
{
    return namedChild<QTableWidget>(window, "tableData");
}

// Stops the program with the missing name instead of returning null, because the callers trigger
// the result directly.
QAction *act(QWidget *window, const char *name)
{
    auto *action = window->findChild<QAction *>(QLatin1String(name));
    if (!action)
        qFatal("missing action %s", name);
    return action;
}

// The grid as shown: rows joined by ";", cells by ",".
QString cells(QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < table->columnCount(); ++column) {
            // A cell that was never filled may have no item. It is shown as empty, the same as an
            // item without text.
            QTableWidgetItem *item = table->item(row, column);
            line << (item ? item->text() : QString());
        }
        rows << line.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char(';'));
}

QString cellText(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Edits a grid cell as the user does: double-click, type, Return; the
// view commits the text once the key has been handled.
void typeIntoCell(QTableWidget *table, int row, int column, const QString &text)
{
    // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not to
    // the table itself.
    const QRect rect = table->visualRect(table->model()->index(row, column));
    // The single click makes the cell current first; the double-click then opens its editor.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // The view may delete the editor after the commit, so a plain pointer could dangle by the last
    // check.
    QPointer<QLineEdit> editor;
    const QList<QLineEdit *> editors = table->viewport()->findChildren<QLineEdit *>();
    for (QLineEdit *candidate : editors) {
        // An editor left from an earlier edit can still be a child of the viewport while it waits
        // for deletion; only the visible one belongs to this cell.
        if (candidate->isVisible())
            editor = candidate;
    }
    QVERIFY(editor);
    // Without the selection the typed text might be added to the old text instead of replacing it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Keeps the event loop running until the text arrives, and then until the editor is gone, so
    // the next click does not hit a cell still being edited.
    QTRY_COMPARE(cellText(table, row, column), text);
    QTRY_VERIFY(!editor || !editor->isVisible());
}

// Makes the table of that list row current with a click.
void clickTable(QWidget *window, int row)
{
    // The row is the position in the list as shown, which is sorted by id, and not the position in
    // the file.
    auto *list = namedChild<QListView>(window, "listID");
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// The star stands inside the brackets, as in "Test data editor [defaulttestdata.xml*]", and is how
// most of these tests see the modified state.
QString title(const QString &file, bool modified)
{
    return QStringLiteral("Test data editor [%1%2]").arg(file, modified ? QStringLiteral("*") : QString());
}

} // namespace

class tst_PxdTestDataWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;

    // Returns null if the window does not appear in time, so callers check the result first. The
    // default file must be written before this call. The returned pointer owns the window, and
    // some tests still use it after close().
    std::unique_ptr<PxdTestDataWindow> openWindow()
    {
        auto window = std::make_unique<PxdTestDataWindow>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

    // Closes the window and answers the save question, if one comes.
    static bool closeAnswering(PxdTestDataWindow *window, QMessageBox::StandardButton answer, QString *text)
    {
        // Has to be set up before close(), which does not return until the box is answered. If no
        // box comes, the text stays empty and the caller's check of it fails.
        onNextModal([answer, text](QWidget *modal) { answerBox(modal, answer, nullptr, text); });
        return window->close();
    }

private slots:
    void initTestCase() { m_oldCurrent = QDir::currentPath(); }
    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }

    // Every test starts in an empty current folder with no settings.
    void init()
    {
        // Replacing the pointer deletes the previous test's folder. cleanup() has already left
        // that folder by then.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
        // Stored positions and sizes would otherwise carry over from one test to the next.
        clearSettings();
    }
    void cleanup() { QDir::setCurrent(m_oldCurrent); }

    void opensTheDefaultFile()
    {
        // The file lists "zeta" first, so finding "alpha" in row 0 shows that the window sorts and
        // does not just keep the file's order.
        writeFile(PxdTestDataWindow::defaultFileName(),
                  testData({"zeta|list|true|z\n", "alpha|model|false|a\tb\nc\td\n"}));
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), false));
        // Sorted by id; the first is current, with its fields and cells.
        auto *list = namedChild<QListView>(window.get(), "listID");
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("alpha"));
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(namedChild<QLineEdit>(window.get(), "id")->text(), QStringLiteral("alpha"));
        QCOMPARE(namedChild<QComboBox>(window.get(), "comboType")->currentIndex(), 1);
        QVERIFY(!namedChild<QCheckBox>(window.get(), "cbEnabled")->isChecked());
        QCOMPARE(cells(grid(window.get())), QStringLiteral("a,b;c,d"));
        QCOMPARE(grid(window.get())->horizontalHeaderItem(1)->text(), QStringLiteral("col1"));

        // Loading left the title without a star; a single edited cell must bring it up.
        typeIntoCell(grid(window.get()), 1, 0, QStringLiteral("x"));
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), true));
    }

    // The demo's test data, which ./run puts where the program works.
    void opensTheDemoTables()
    {
        // QFile::copy does not overwrite, so this relies on the empty folder from init().
        QVERIFY(QFile::copy(QStringLiteral(STALWEN_SOURCE_DIR "/demo/defaulttestdata.xml"),
                            PxdTestDataWindow::defaultFileName()));
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->tables()->rowCount(), 3);
        QCOMPARE(namedChild<QLineEdit>(window.get(), "id")->text(), QStringLiteral("Grades"));
        QCOMPARE(cells(grid(window.get())), QStringLiteral("A;B;C;D"));
        clickTable(window.get(), 1);
        QCOMPARE(namedChild<QComboBox>(window.get(), "comboType")->currentIndex(), 1);
        QCOMPARE(grid(window.get())->columnCount(), 3);
        QCOMPARE(cellText(grid(window.get()), 2, 1), QStringLiteral("Cage 1"));
        // Selecting another table refills the fields and the grid, and that must not count as a
        // change by the user.
        QVERIFY(!window->isDataModified());
    }

    // A missing default file is no error: the title still names it, and the fields stay disabled
    // until there is a table for them to edit.
    void missingDefaultFileGivesAnEmptyEditor()
    {
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), false));
        QVERIFY(!grid(window.get())->isEnabled());
        QVERIFY(!namedChild<QLineEdit>(window.get(), "id")->isEnabled());
        act(window.get(), "actAddData")->trigger();
        QVERIFY(grid(window.get())->isEnabled());
        // The first table added to an empty editor is numbered from 0 and starts out enabled.
        QCOMPARE(namedChild<QLineEdit>(window.get(), "id")->text(), QStringLiteral("testdata0"));
        QVERIFY(namedChild<QCheckBox>(window.get(), "cbEnabled")->isChecked());
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), true));
    }

    // Both tables share one grid, so the edit has to be stored with table A before B's cells
    // replace it, and must come back when A is selected again.
    void switchingTablesKeepsTheirCells()
    {
        writeFile(PxdTestDataWindow::defaultFileName(), testData({"A|model|true|1\t2\n", "B|model|true|3\n"}));
        auto window = openWindow();
        QVERIFY(window);
        typeIntoCell(grid(window.get()), 0, 1, QStringLiteral("edited"));
        clickTable(window.get(), 1);
        QCOMPARE(cells(grid(window.get())), QStringLiteral("3"));
        clickTable(window.get(), 0);
        QCOMPARE(cells(grid(window.get())), QStringLiteral("1,edited"));
    }

    // The fields of a table reach the file, and Save clears the mark.
    void fieldsAreSaved()
    {
        writeFile(PxdTestDataWindow::defaultFileName(), testData({"A|list|true|1\n"}));
        auto window = openWindow();
        QVERIFY(window);
        auto *id = namedChild<QLineEdit>(window.get(), "id");
        id->selectAll();
        QTest::keyClicks(id, QStringLiteral("Renamed"));
        auto *type = namedChild<QComboBox>(window.get(), "comboType");
        // Two steps down lead from index 0, the list type, to index 2.
        QTest::keyClick(type, Qt::Key_Down);
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentIndex(), 2);
        QTest::keyClick(namedChild<QCheckBox>(window.get(), "cbEnabled"), Qt::Key_Space);
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), true));
        // No picker is prepared, because the window already has a file name and saves straight to
        // it.
        act(window.get(), "actSave")->trigger();
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), false));
        // All three changed fields arrive, while the untouched cell keeps its content "1".
        QCOMPARE(tablesOf(PxdTestDataWindow::defaultFileName()), QStringList{QStringLiteral("Renamed|2|false|1\n")});
    }

    // "Save as" adds ".xml" only where the name lacks it in any case; a cell
    // never edited between two others is saved empty and reads back in place.
    void saveAs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << QStringLiteral("x") << QStringLiteral("x.xml");
        QTest::newRow("capital extension") << QStringLiteral("y.XML") << QStringLiteral("y.XML");
        QTest::newRow("other extension") << QStringLiteral("z.txt") << QStringLiteral("z.txt.xml");
    }
    void saveAs()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        auto window = openWindow();
        QVERIFY(window);
        act(window.get(), "actAddData")->trigger();
        // Three columns and one row make a grid whose middle cell is never typed into. It still
        // has to be written, as "a", two tabs and "c", or "c" would move to column 1 on reading.
        for (int column = 0; column < 3; ++column)
            act(window.get(), "actAddColumn")->trigger();
        act(window.get(), "actAddRow")->trigger();
        typeIntoCell(grid(window.get()), 0, 0, QStringLiteral("a"));
        typeIntoCell(grid(window.get()), 0, 2, QStringLiteral("c"));
        {
            ModalAnswerer picker;
            // The name goes in exactly as a user would type it, so adding the extension is left to
            // the window.
            picker.pickEveryFile(m_dir->path(), typed);
            act(window.get(), "actSaveAs")->trigger();
            QCOMPARE(picker.pickerCaption, QStringLiteral("Save As"));
            QCOMPARE(picker.pickerFilters, QStringList{QStringLiteral("Test data files (*.xml)")});
        }
        const QString path = m_dir->filePath(written);
        QVERIFY2(QFile::exists(path), qPrintable(QDir(m_dir->path()).entryList().join(QLatin1Char(' '))));
        // Catches a file written under the bare name as well, such as "x" next to "x.xml". For
        // "y.XML" both names are the same, so the file is allowed.
        QVERIFY(!QFile::exists(m_dir->filePath(typed)) || typed == written);
        // After "Save as" the title shows the full path, whereas the default file appears by its
        // bare name.
        QCOMPARE(window->windowTitle(), title(path, false));
        QCOMPARE(tablesOf(path), QStringList{QStringLiteral("testdata0|0|true|a\t\tc\n")});

        QVERIFY(window->loadFile(path));
        QCOMPARE(cells(grid(window.get())), QStringLiteral("a,,c"));
        QCOMPARE(grid(window.get())->columnCount(), 3);
    }

    // Table A starts without rows, so the grid afterwards shows only the imported lines. The first
    // has two fields and sets the width; "c" gets an empty second cell.
    void importAppendsTheLinesOfATextFile()
    {
        writeFile(PxdTestDataWindow::defaultFileName(), testData({"A|model|true|"}));
        writeFile(m_dir->filePath(QStringLiteral("lines.txt")), "a\tb\nc\n");
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(grid(window.get())->rowCount(), 0);
        {
            ModalAnswerer picker;
            picker.pickEveryFile(m_dir->path(), m_dir->filePath(QStringLiteral("lines.txt")));
            act(window.get(), "actLoadContent")->trigger();
            QCOMPARE(picker.pickerCaption, QStringLiteral("Select text file"));
            QCOMPARE(picker.pickerFilters, QStringList{QStringLiteral("Text files (*.txt)")});
        }
        QTableWidget *table = grid(window.get());
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(cells(table), QStringLiteral("a,b;c,"));
        // Both a missing item and one with empty text are accepted for the padded cell.
        QVERIFY(!table->item(1, 1) || table->item(1, 1)->text().isEmpty());
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), true));
    }

    void removeAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void removeAsksFirst()
    {
        QFETCH(bool, yes);
        writeFile(PxdTestDataWindow::defaultFileName(), testData({"A|list|true|1\n", "B|list|true|2\n"}));
        auto window = openWindow();
        QVERIFY(window);
        QString boxTitle, text;
        // Captures by reference are fine here, since trigger() returns only after the box is
        // closed and the locals are still alive then.
        onNextModal([&](QWidget *modal) {
            answerBox(modal, yes ? QMessageBox::Yes : QMessageBox::No, &boxTitle, &text);
        });
        act(window.get(), "actRemoveData")->trigger();
        QCOMPARE(boxTitle, QStringLiteral("Remove warning"));
        // The question names the current table, which is the first one after opening.
        QCOMPARE(text, QStringLiteral("Are you sure to remove test data A?"));
        QCOMPARE(window->tables()->rowCount(), yes ? 1 : 2);
        // After Yes, table B becomes current and the grid shows its "2"; after No, the grid still
        // shows A.
        QCOMPARE(cells(grid(window.get())), yes ? QStringLiteral("2") : QStringLiteral("1"));
        // Declining must leave no trace, including no star and no save question later.
        QCOMPARE(window->isDataModified(), yes);
    }

    void unreadableFileShowsOpenError_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("place");
        QTest::newRow("wrong root") << QByteArray(kHead) + "<Other version=\"1.0\"/>\n"
                                    << QStringLiteral("The file is not an PagrexTestData version 1.0 test data file.")
                                    << QStringLiteral("Line: 2 Column: ");
        QTest::newRow("broken XML") << QByteArray(kHead) + "<PagrexTestData version=\"1.0\">\n<data id=\"a\">x</dat>\n"
                                    << QString() << QStringLiteral("Line: 3");
    }
    void unreadableFileShowsOpenError()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QFETCH(QString, place);
        writeFile(PxdTestDataWindow::defaultFileName(), file);
        QString boxTitle, text;
        // Must come before the window is constructed, because the constructor already loads the
        // file and shows the box.
        onNextModal([&](QWidget *modal) { answerBox(modal, QMessageBox::Ok, &boxTitle, &text); });
        PxdTestDataWindow window;
        QCOMPARE(boxTitle, QStringLiteral("Open error"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The message has three lines: what failed, the reason, and the place in the file.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("An error occured while opening defaulttestdata.xml."));
        QVERIFY(!lines.at(1).isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(lines.at(1), reason);
        QVERIFY2(lines.at(2).startsWith(place), qPrintable(lines.at(2)));
        QVERIFY(lines.at(2).contains(QRegularExpression(QStringLiteral("^Line: \\d+ Column: \\d+$"))));
    }

    // Closing modified data asks; Cancel keeps the window, Discard leaves
    // the file alone, Save writes it.
    void closeAsks_data()
    {
        // The button travels as an int, which QtTest can store without registering another type,
        // and is cast back in the test.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << QStringLiteral("A|0|true|1\n");
        QTest::newRow("Discard") << int(QMessageBox::Discard) << true << QStringLiteral("A|0|true|1\n");
        QTest::newRow("Save") << int(QMessageBox::Save) << true << QStringLiteral("A|0|true|new\n");
    }
    void closeAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, saved);
        writeFile(PxdTestDataWindow::defaultFileName(), testData({"A|list|true|1\n"}));
        auto window = openWindow();
        QVERIFY(window);
        typeIntoCell(grid(window.get()), 0, 0, QStringLiteral("new"));
        QString text;
        // close() returns false when the window refuses, which is the expected result only for
        // Cancel.
        QCOMPARE(closeAnswering(window.get(), QMessageBox::StandardButton(answer), &text), closed);
        QCOMPARE(text, QStringLiteral("'defaulttestdata.xml' has been modified.\nDo you want to save your changes?"));
        QCOMPARE(window->isVisible(), !closed);
        // Checked for all three answers: only Save may change the file, from "1" to "new".
        QCOMPARE(tablesOf(PxdTestDataWindow::defaultFileName()), QStringList{saved});
        // After Cancel the unsaved edit must still be in the grid.
        if (!closed)
            QCOMPARE(cells(grid(window.get())), QStringLiteral("new"));
    }

    // A file that cannot be written leaves the data modified, and a close
    // whose Save fails keeps the window.
    void failedSaveKeepsTheWindow()
    {
        // A folder with the file's name makes opening it for writing fail, independent of file
        // permissions.
        QVERIFY(QDir().mkdir(PxdTestDataWindow::defaultFileName()));
        auto window = openWindow();
        QVERIFY(window);
        act(window.get(), "actAddData")->trigger();
        act(window.get(), "actSave")->trigger();
        QVERIFY(window->isDataModified());
        QString text;
        // The answer is Save, the write fails again, and the close must then be refused, or the
        // added table would be lost.
        QVERIFY(!closeAnswering(window.get(), QMessageBox::Save, &text));
        QVERIFY(text.contains(QStringLiteral("has been modified")));
        QVERIFY(window->isVisible());
        QCOMPARE(window->tables()->rowCount(), 1);
        QCOMPARE(window->windowTitle(), title(QStringLiteral("defaulttestdata.xml"), true));
    }

    // New asks before it drops modified data and forgets the file, so that
    // the next Save asks for a name instead of emptying the file.
    void newAsksAndForgetsTheFile_data()
    {
        // The second column is the number of tables left after New; above zero also means that the
        // data was kept, which selects the shorter path in the test.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("tables");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 1;
        QTest::newRow("Discard") << int(QMessageBox::Discard) << 0;
    }
    void newAsksAndForgetsTheFile()
    {
        QFETCH(int, answer);
        QFETCH(int, tables);
        const QByteArray original = testData({"A|list|true|1\n"});
        writeFile(PxdTestDataWindow::defaultFileName(), original);
        auto window = openWindow();
        QVERIFY(window);
        typeIntoCell(grid(window.get()), 0, 0, QStringLiteral("new"));
        QString text;
        onNextModal([&](QWidget *modal) { answerBox(modal, QMessageBox::StandardButton(answer), nullptr, &text); });
        act(window.get(), "actNew")->trigger();
        QVERIFY(text.contains(QStringLiteral("has been modified")));
        QCOMPARE(window->tables()->rowCount(), tables);
        // After Cancel nothing may change, so the file name is checked and the row ends here.
        if (tables > 0) {
            QCOMPARE(window->currentFileName(), QStringLiteral("defaulttestdata.xml"));
            return;
        }
        QVERIFY(window->currentFileName().isEmpty());
        QVERIFY(!grid(window.get())->isEnabled());
        // New left no tables and no name. Adding one table gives the next Save something to write.
        act(window.get(), "actAddData")->trigger();
        {
            ModalAnswerer picker;
            picker.pickEveryFile(m_dir->path(), QStringLiteral("fresh"));
            act(window.get(), "actSave")->trigger();
            QCOMPARE(picker.pickerCaption, QStringLiteral("Save As"));
        }
        // Compares the raw bytes, so even a rewrite with equal tables but a different layout would
        // be noticed.
        QCOMPARE(readFile(PxdTestDataWindow::defaultFileName()), original);
        QCOMPARE(tablesOf(m_dir->filePath(QStringLiteral("fresh.xml"))),
                 QStringList{QStringLiteral("testdata0|0|true|")});
    }

    // The values are stored on closing, which asks nothing here because no data was changed. The
    // first window is gone before the settings are read.
    void placeSizeAndStateAreKept()
    {
        {
            auto window = openWindow();
            QVERIFY(window);
            window->move(40, 50);
            window->resize(700, 500);
            QVERIFY(window->close());
        }
        QSettings settings = ZlcSettings::store();
        QCOMPARE(settings.value(QStringLiteral("twpos")).toPoint(), QPoint(40, 50));
        QCOMPARE(settings.value(QStringLiteral("twsize")).toSize(), QSize(700, 500));
        // Only its presence is checked, since the contents are an opaque byte array.
        QVERIFY(!settings.value(QStringLiteral("testdatawindow_state")).toByteArray().isEmpty());

        PxdTestDataWindow again;
        // The second window is never shown, so the constructor alone has to restore place and
        // size.
        QCOMPARE(again.pos(), QPoint(40, 50));
        QCOMPARE(again.size(), QSize(700, 500));
    }

    // Every "Test data editor..." opens another window of its own, which
    // goes when it is closed.
    void openedFromTheDesigner()
    {
        PxdMainWindow designer;
        QAction *open = findAction(&designer, QStringLiteral("Test data editor..."));
        QVERIFY(open);
        // Triggered twice in a row: the second call must open another window and not bring the
        // first one forward.
        open->trigger();
        open->trigger();
        QList<QPointer<PxdTestDataWindow>> windows;
        // The editors have no parent, so they cannot be found among the designer's children and
        // are picked from the application's top-level windows.
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops) {
            if (auto *editor = qobject_cast<PxdTestDataWindow *>(w))
                windows << editor;
        }
        QCOMPARE(windows.size(), 2);
        for (const QPointer<PxdTestDataWindow> &editor : qAsConst(windows)) {
            QVERIFY(editor->isVisible());
            // A modal editor would block the designer and the other editor.
            QVERIFY(!editor->isModal());
            QVERIFY(!editor->parent());
            editor->close();
        }
        // Deletion after a close can wait for the event loop, so this polls until the pointers
        // turn null instead of checking once.
        for (const QPointer<PxdTestDataWindow> &editor : qAsConst(windows))
            QTRY_VERIFY(editor.isNull());
    }
};

QTEST_MAIN(tst_PxdTestDataWindow)
#include "tst_pxdtestdatawindow.moc"
