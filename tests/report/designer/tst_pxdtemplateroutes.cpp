/*
 * Runs the designer's main window against a test database and temporary files, and follows the
 * ways a template gets in and out: a new report, editing a stored one, editing a copy, and opening
 * a file. Each test starts from the same two stored templates. Answers to the coming dialogs are
 * queued in a ModalAnswerer before the route is started, and the outcome is read from the open
 * documents, the status messages, the message boxes and the database rows. One long test also
 * takes a label through placing, editing, undo, saving and reopening.
 */
#include "designerdbsupport.h"
#include "documenttestsupport.h"

#include "support/modalanswerer.h"
#include "report/designer/pxddesignarea.h"
#include "report/designer/pxddesignsection.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdlabelpropdialog.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdtemplateroutes.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"
#include "report/program/zlbnewreportdlg.h"
#include "report/program/zlbreportdbdlg.h"
#include "report/program/zlbreporttemplate.h"
#include "support/namedchild.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {


// The smallest template the tests need: one A4 page with a single empty detail section. As the
// section has no items, a label placed later is the only one, which onlyLabel() relies on. The
// same text serves for the database rows and for good.xml.
QString definition(const QString &name)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"%1\" type=\"report\">"
                          "<options><pagesize width=\"210\" height=\"297\">A4</pagesize></options>"
                          "<details><detail id=\"Detail1\" height=\"30\"><items/></detail></details></Pagrex>")
        .arg(name);
}

// Clicks the library's row of that name and then one of its buttons.
void pickInLibrary(ZlbReportDbDlg *library, const QString &name, const char *button)
{
    auto *table = namedChild<QTableWidget>(library, "tbl_Reports");
    // The wait lets the table fill after the dialog has appeared. If no row turns up in time, the
    // function returns without clicking anything, just as it does when no row has the name.
    if (!QTest::qWaitFor([table] { return table->rowCount() > 0; }))
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        // The comparison is exact, including letter case, so "stored" would not pick "Stored".
        if (table->item(row, 0)->text() != name)
            continue;
        // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport
        // and not to the table itself.
        const QRect cell = table->visualItemRect(table->item(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseClick(namedChild<QPushButton>(library, button), Qt::LeftButton);
        return;
    }
}

void nameReport(ZlbNewReportDlg *dialog, const QString &name)
{
    auto *edit = namedChild<QLineEdit>(dialog, "lne_Name");
    // A null name accepts what the dialog suggests. Any other name replaces the suggestion, which
    // is deleted first so that the typed text is not added to it.
    if (!name.isNull()) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
    }
    QTest::mouseClick(namedChild<QPushButton>(dialog, "btn_Save"), Qt::LeftButton);
}

// The detail's one design section and its one report item.
PxdDesignSection *detailOf(PxdDocument *doc)
{
    // Gives the first detail section found, or null if the document has none.
    for (PxdDesignSection *ds : doc->designSections()) {
        if (ds->sectionScene()->type() == PagrexSection::Detail)
            return ds;
    }
    return nullptr;
}

PagrexLabelItem *onlyLabel(PxdDocument *doc)
{
    const QList<PagrexItem *> items = detailOf(doc)->sectionScene()->allReportItems();
    // Null covers both a wrong number of items and a single item of another type, so one check by
    // the caller rules out duplicates as well. The document must have a detail section.
    return items.size() == 1 ? dynamic_cast<PagrexLabelItem *>(items.first()) : nullptr;
}

QTextEdit *visibleEditor(QWidget *dialog)
{
    // The dialog may hold several editors under this one object name, so visibility decides which
    // of them the user would type into.
    const QList<QTextEdit *> editors = dialog->findChildren<QTextEdit *>(QStringLiteral("editor"));
    for (QTextEdit *editor : editors) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Every message the window's status bar shows, in order.
void recordStatus(QMainWindow *window, QStringList *messages)
{
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window, [messages](const QString &text) {
        // messageChanged also fires with an empty text when a message is cleared; skipping those
        // lets routes() compare the list with an empty one.
        if (!text.isEmpty())
            *messages << text;
    });
}

void pressOk(QWidget *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

class tst_PxdTemplateRoutes : public QObject
{
    Q_OBJECT

    QString m_sDatabase;
    QTemporaryDir m_files;
    // Made anew in init() and deleted in cleanup(), so no test sees credentials left by another.
    ZlcMemoryCredentialStore *m_pStore = nullptr;

    static QSqlDatabase db() { return DesignerDb::db(); }

    bool insertTemplate(int id, const QString &name, quint32 kind, quint32 transform)
    {
        QSqlQuery q(db());
        // Type is fixed at 1, the value storedNames() filters on, so rows added here are the ones
        // it lists.
        q.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) VALUES (:i, :n, 1, :p, :d)"));
        q.bindValue(QStringLiteral(":i"), id);
        q.bindValue(QStringLiteral(":n"), name);
        // Both encoded byte arrays are stored as hexadecimal text.
        q.bindValue(QStringLiteral(":p"), QString::fromLatin1(encodeReportParams(kind, transform).toHex()));
        q.bindValue(QStringLiteral(":d"), QString::fromLatin1(encodeReportDefinition(definition(name)).toHex()));
        return q.exec();
    }

    QStringList storedNames() const
    {
        QStringList names;
        QSqlQuery q(db());
        // Sorting by ID puts the templates from init() first and a newly saved one last, the order
        // in which routes_data() writes its lists.
        q.exec(QStringLiteral("SELECT Name FROM Clients_Formats WHERE Type = 1 ORDER BY ID"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    static QString storedData(const QString &name) { return DesignerDb::storedTemplate(name).definition; }
    static ReportTemplateParams storedParams(const QString &name) { return DesignerDb::storedTemplate(name).params; }

    std::unique_ptr<PxdMainWindow> newWindow() const
    {
        auto window = std::make_unique<PxdMainWindow>();
        // The window works on the same shared connection as the test's own queries, so what it
        // saves can be read back directly.
        window->setConnectionInfo(QStringLiteral("SRV-1"), QByteArray("key"), TestDb::sharedConnection());
        window->show();
        return window;
    }

    QString file(const QString &name) const { return m_files.filePath(name); }

    // The engine's own words for a file it cannot read.
    static QString engineMessage(const QString &fileName)
    {
        // Loads the file through the engine without the designer and returns the error left in the
        // definition. The expected warning thus follows the engine's wording and need not be
        // repeated in the test.
        PagrexDef definition;
        PagrexSource source;
        source.setFileName(fileName);
        source.setReportDef(&definition);
        PagrexXMLDefReader reader(&definition);
        source.load(&reader);
        return definition.error().message();
    }

private slots:
    void initTestCase()
    {
        // Done before any template is loaded, so that the item types are known when a definition
        // is read.
        registerPagrexItems();
        QVERIFY(m_files.isValid());
        QFile good(file(QStringLiteral("good.xml")));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(definition(QStringLiteral("From a file")).toUtf8());
        good.close();
        QFile bad(file(QStringLiteral("bad.xml")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The closing tag of the root comes while detail and details are still open, so the XML is
        // not well formed.
        bad.write("<?xml version=\"1.0\"?><Pagrex version=\"2.20.1\"><details><detail></Pagrex>");
        bad.close();
        // The two files are already written here; what follows needs a database. init() asks for
        // one again before each test.
        if (!TestDb::available())
            return;
        m_sDatabase = DesignerDb::openWithLotUnits();
        QVERIFY(!m_sDatabase.isEmpty());
    }

    void cleanupTestCase() { TestDb::close(TestDb::sharedConnection()); }

    void init()
    {
        TESTDB_REQUIRE();
        clearSettings();
        m_pStore = new ZlcMemoryCredentialStore;
        ZlcCredentialStore::setCurrent(m_pStore);
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Clients_Formats")));
        // Kind 2 and transform 3 differ from each other and from zero, so routes() can tell
        // whether the values were carried over, swapped or lost.
        QVERIFY(insertTemplate(1, QStringLiteral("Stored"), 2, 3));
        QVERIFY(insertTemplate(2, QStringLiteral("Other"), 0, 0));
    }

    void cleanup()
    {
        // The store is unset before it is deleted, so the current pointer never refers to freed
        // memory.
        ZlcCredentialStore::setCurrent(nullptr);
        delete m_pStore;
        m_pStore = nullptr;
    }

    void labelEndToEnd()
    {
        auto window = newWindow();
        QStringList messages;
        recordStatus(window.get(), &messages);
        ModalAnswerer script;
        // The answer has to be queued before openDBType(), since that call brings up the library
        // dialog.
        script.then<ZlbReportDbDlg>([](ZlbReportDbDlg *d) { pickInLibrary(d, "Stored", "btn_Edit"); });
        QVERIFY(window->templateRoutes()->openDBType());
        QTRY_VERIFY(script.finished());
        PxdDocument *doc = window->activeDocument();
        QVERIFY(doc);
        // Key presses and shortcuts further down depend on focus, which needs this window to be
        // the active one.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        PxdDesignSection *detail = detailOf(doc);
        QWidget *viewport = detail->designArea()->viewport();

        // 1. A label placed with the tool gets its text in its dialog.
        findAction(window.get(), QStringLiteral("Label"))->trigger();
        // Queued before the click, because placing the label opens its dialog at once.
        script.then<PxdLabelPropDialog>([](PxdLabelPropDialog *d) {
            QTextEdit *editor = visibleEditor(d);
            QVERIFY(editor);
            editor->setFocus();
            QTest::keyClicks(editor, QStringLiteral("Hello"));
            pressOk(d);
        });
        click(viewport, QPoint(60, 30));
        QTRY_VERIFY(script.finished());
        PagrexLabelItem *label = onlyLabel(doc);
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Hello"));
        // Kept for two later comparisons: after the undo in step 3 and after reopening in step 5.
        const QPointF first = label->pos();

        // 2. Ctrl+Right moves it; its dialog sets the bottom alignment.
        findAction(window.get(), QStringLiteral("Selection"))->trigger();
        // The arrow key is meant for the selected item and goes to the focused area, so both are
        // set first.
        label->setSelected(true);
        detail->designArea()->setFocus();
        QTest::keyClick(detail->designArea(), Qt::Key_Right, Qt::ControlModifier);
        QVERIFY(label->pos().x() > first.x());
        script.then<PxdLabelPropDialog>([](PxdLabelPropDialog *d) {
            auto *align = d->findChild<QComboBox *>(QStringLiteral("comboVAlign"));
            QVERIFY(align);
            align->setCurrentIndex(align->findText(QStringLiteral("Bottom")));
            pressOk(d);
        });
        // Worked out after the move, since the old place may no longer hit the label.
        // mapFromScene() turns the scene position into the viewport coordinates the double click
        // needs.
        const QPoint onLabel = detail->designArea()->mapFromScene(label->sceneBoundingRect().center());
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, onLabel);
        QTRY_VERIFY(script.finished());
        // The alignment is a set of flags, so the bottom bit is tested alone and any horizontal
        // flag beside it does not matter.
        QVERIFY(label->labelData()->style.alignment & Qt::AlignBottom);

        // 3. Undo takes the move back; the dialog edits were no steps.
        // The closed dialog leaves no active window behind offscreen.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The alignment was changed after the move, yet a single Ctrl+Z must bring back the
        // position and leave text and alignment as they are.
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(label->pos(), first);
        QCOMPARE(label->text(), QStringLiteral("Hello"));
        QVERIFY(label->labelData()->style.alignment & Qt::AlignBottom);

        // 4. Ctrl+S stores it.
        QVERIFY(doc->isModified());
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        // Waiting for the message comes first; only then is the modified flag expected to be off.
        QTRY_VERIFY(messages.contains(QStringLiteral("Saved to database...")));
        QVERIFY(!doc->isModified());
        // Read while the document is still open, to be compared with what the database holds.
        const QString written = doc->definitionXml();

        // 5. Closed and opened again, the label is as it was left.
        doc->subWindow()->close();
        // The document has to be gone before the template is picked again. Opening a template that
        // is still open adds no second document, so the checks below could otherwise look at the
        // old one instead of a freshly loaded one.
        QTRY_COMPARE(window->documents().size(), 0);
        script.then<ZlbReportDbDlg>([](ZlbReportDbDlg *d) { pickInLibrary(d, "Stored", "btn_Edit"); });
        QVERIFY(window->templateRoutes()->openDBType());
        QTRY_VERIFY(script.finished());
        PagrexLabelItem *again = onlyLabel(window->activeDocument());
        QVERIFY(again);
        QCOMPARE(again->text(), QStringLiteral("Hello"));
        QVERIFY(again->labelData()->style.alignment & Qt::AlignBottom);
        QCOMPARE(again->pos(), first);
        // The same document; only a device-written text names its codec in the declaration.
        const QString storedText = storedData(QStringLiteral("Stored"));
        QVERIFY(storedText.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")));
        // section() from field 1 on drops the first line, so the declarations are left out and
        // everything after the first line break must match.
        QCOMPARE(storedText.section(QLatin1Char('\n'), 1), written.section(QLatin1Char('\n'), 1));
        // Makes sure the label's text really is in the compared definition; two texts that both
        // lacked it would also be equal.
        QVERIFY(written.contains(QStringLiteral(">Hello<")));
    }

    void routes_data()
    {
        // The first word selects the branch in routes() and whatever follows the first space is
        // its argument: "copy Other" runs the copy route with the name "Other", while plain "copy"
        // has none.
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("documents");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("warning");
        const QStringList two = {QStringLiteral("Stored"), QStringLiteral("Other")};
        QTest::newRow("new report") << "new" << 1 << (two + QStringList{"Monthly"}) << "Saved to database..." << "";
        // Names differing only in letter case count as different, so "stored" is saved beside
        // "Stored"; the next row uses the exact name and is refused.
        QTest::newRow("new report, other letter case")
            << "new stored" << 1 << (two + QStringList{"stored"}) << "Saved to database..." << "";
        QTest::newRow("new report, name taken")
            << "new Stored" << 0 << two << "" << "A report named 'Stored' already exists.";
        QTest::newRow("edit") << "edit" << 1 << two << "Report loaded..." << "";
        QTest::newRow("edit a copy")
            << "copy" << 1 << (two + QStringList{"Copy of Stored"}) << "Saved to database..." << "";
        QTest::newRow("edit a copy, name taken")
            << "copy Other" << 0 << two << "" << "A report named 'Other' already exists.";
        QTest::newRow("same template twice") << "edit twice" << 1 << two << "Report loaded..." << "";
        QTest::newRow("same file twice") << "file twice" << 1 << two << "File loaded" << "";
        // routes() overwrites this warning with the text engineMessage() returns for bad.xml.
        QTest::newRow("malformed file") << "bad file" << 0 << two << "" << "(engine)";
        QTest::newRow("first dialog in reportdir") << "dialog reportdir" << 0 << two << "" << "";
        QTest::newRow("first dialog at home") << "dialog home" << 0 << two << "" << "";
        QTest::newRow("open by name") << "by name" << 1 << two << "File loaded" << "";
    }

    void routes()
    {
        QFETCH(QString, route);
        QFETCH(int, documents);
        QFETCH(QStringList, stored);
        QFETCH(QString, status);
        QFETCH(QString, warning);
        // No route may change the template it starts from, so this text is compared again at the
        // end, also after copying and after a refused name.
        const QString storedBefore = storedData(QStringLiteral("Stored"));
        auto window = newWindow();
        QStringList messages;
        recordStatus(window.get(), &messages);
        ModalAnswerer script;
        QString dialogFolder;
        QString dialogCaption;
        QStringList dialogFilters;
        const QString name = route.section(QLatin1Char(' '), 1);
        const QString good = file(QStringLiteral("good.xml"));

        if (route.startsWith(QLatin1String("new"))) {
            // Without an argument the report is called "Monthly", the name the first data row
            // expects in the database.
            script.then<ZlbNewReportDlg>([name](ZlbNewReportDlg *d) { nameReport(d, name.isEmpty() ? "Monthly" : name); });
            // A refused name brings up a message box after the name dialog, so its answer is
            // queued second. Rows without a warning queue none.
            if (!warning.isEmpty())
                script.thenAnswer();
            window->templateRoutes()->newFile();
        } else if (route.startsWith(QLatin1String("edit"))) {
            // The second round picks the template that is already open; the row expects one
            // document, so the open one has to be used again.
            const int times = route == QLatin1String("edit twice") ? 2 : 1;
            for (int i = 0; i < times; ++i) {
                script.then<ZlbReportDbDlg>([](ZlbReportDbDlg *d) { pickInLibrary(d, "Stored", "btn_Edit"); });
                QVERIFY(window->templateRoutes()->openDBType());
                QTRY_VERIFY(script.finished());
            }
        } else if (route.startsWith(QLatin1String("copy"))) {
            script.then<ZlbReportDbDlg>([](ZlbReportDbDlg *d) { pickInLibrary(d, "Stored", "btn_EditCopy"); });
            script.then<ZlbNewReportDlg>([name](ZlbNewReportDlg *d) {
                QCOMPARE(namedChild<QLineEdit>(d, "lne_Name")->text(), QStringLiteral("Copy of Stored"));
                // Without an argument a null string is passed on, so nameReport() saves under the
                // suggested "Copy of Stored" and the suggestion itself is put to use.
                nameReport(d, name.isEmpty() ? QString() : name);
            });
            if (!warning.isEmpty())
                script.thenAnswer();
            // The route reports success only if the copy was made; a taken name has to give false.
            QCOMPARE(window->templateRoutes()->openDBType(), warning.isEmpty());
        } else if (route == QLatin1String("file twice")) {
            window->templateRoutes()->open(good);
            // The same file written with an extra "/./" in its path. Comparing the raw strings
            // would miss the match and open a second document, but the row expects one.
            window->templateRoutes()->open(m_files.path() + QStringLiteral("/./good.xml"));
        } else if (route == QLatin1String("bad file")) {
            // Has to be set before the common checks below, which compare the box's text with it.
            warning = engineMessage(file(QStringLiteral("bad.xml")));
            QVERIFY(!warning.isEmpty());
            script.thenAnswer();
            window->templateRoutes()->open(file(QStringLiteral("bad.xml")));
        } else if (route.startsWith(QLatin1String("dialog"))) {
            // An empty reportdir stands for no configured folder, in which case the dialog is
            // expected to start in the home directory.
            window->designerOptions().reportdir = name == QLatin1String("reportdir") ? m_files.path() : QString();
            script.then<QFileDialog>([&](QFileDialog *d) {
                dialogFolder = d->directory().absolutePath();
                dialogCaption = d->windowTitle();
                dialogFilters = d->nameFilters();
                // Rejecting the dialog ends the route with nothing opened, which is why these rows
                // expect no document and no status message.
                d->reject();
            });
            window->templateRoutes()->open();
        } else if (route == QLatin1String("by name")) {
            window->templateRoutes()->open(good);
        }
        QTRY_VERIFY(script.finished());

        QCOMPARE(window->documents().size(), documents);
        QCOMPARE(storedNames(), stored);
        QCOMPARE(storedData(QStringLiteral("Stored")), storedBefore);
        if (status.isEmpty())
            QCOMPARE(messages, QStringList());
        else
            QVERIFY2(messages.contains(status), qPrintable(messages.join('|')));
        if (warning.isEmpty()) {
            QCOMPARE(script.boxes.size(), 0);
        } else {
            QCOMPARE(script.boxes.size(), 1);
            QCOMPARE(script.boxes.first().title, QStringLiteral("Pagrex Designer"));
            QCOMPARE(script.boxes.first().text, warning);
        }

        if (route == QLatin1String("new")) {
            QCOMPARE(window->activeDocument()->documentTitle(), QStringLiteral("Monthly"));
            // Creating the report already saves it, so the new document starts out unmodified and
            // its row holds a definition.
            QVERIFY(!window->activeDocument()->isModified());
            QCOMPARE(storedData(QStringLiteral("Monthly")).isEmpty(), false);
        }
        if (route == QLatin1String("copy")) {
            // The copy keeps the kind and transform the library had.
            QCOMPARE(storedParams(QStringLiteral("Copy of Stored")).showInKind, 2u);
            QCOMPARE(storedParams(QStringLiteral("Copy of Stored")).descriptionTransform, 3u);
            QCOMPARE(window->activeDocument()->definition()->options().name(), QStringLiteral("Copy of Stored"));
        }
        if (route == QLatin1String("edit")) {
            QCOMPARE(window->activeDocument()->definition()->programContext().showInKind, 2);
            QCOMPARE(window->activeDocument()->definition()->programContext().descriptionTransform, 3);
        }
        if (route.startsWith(QLatin1String("dialog"))) {
            const QString expected = name == QLatin1String("reportdir") ? m_files.path() : QDir::homePath();
            QCOMPARE(dialogFolder, QDir(expected).absolutePath());
            QCOMPARE(dialogCaption, QStringLiteral("Open report file"));
            QCOMPARE(dialogFilters, QStringList{QStringLiteral("Pagrex (*.xml *.pgx)")});
            // The starting folder is remembered even though the dialog was rejected.
            QCOMPARE(window->templateRoutes()->lastOpenDir(), expected);
        }
        // The remembered folder is that of the opened file, without the "/./" from the second
        // path.
        if (route == QLatin1String("by name") || route == QLatin1String("file twice"))
            QCOMPARE(window->templateRoutes()->lastOpenDir(), m_files.path());
        // Clears the modified flags so that no document counts as unsaved when the window is
        // destroyed at the end of the test.
        for (PxdDocument *doc : window->documents())
            doc->setModified(false);
    }
};

QTEST_MAIN(tst_PxdTemplateRoutes)
#include "tst_pxdtemplateroutes.moc"
