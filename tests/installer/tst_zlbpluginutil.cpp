/*
 * Drives the installer's main window through its real widgets and checks what it leaves behind:
 * chosen files, plug-in folder, stored settings, message boxes, started programs and exit code.
 * Before each test, init() builds fresh temporary folders, clears the settings and registers the
 * recording platform, which cleanup() takes out again. A test then opens the window, picks files
 * through the file dialog and, where the program is expected to end, acts inside runProgramLoop()
 * so that a running event loop can be ended. Whatever answers a modal dialog has to be set up
 * before the click that opens it.
 */
#include "installer/mainwindow.h"
#include "platform/zlcplatform.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Starts programs as the system does, unless told to answer with a code of
// its own, and keeps what it was asked to start.
class RecordingPlatform : public ZlcPlatform
{
public:
    // One entry per attempt: the program path, then a space and the joined arguments if there are
    // any. A start without arguments is therefore the bare path, which is what the tests compare
    // with.
    QStringList started;
    int answer = 0; // 0: really start

protected:
    // The attempt is recorded before the outcome is decided, so a start answered with a made-up
    // code still counts. The working directory is passed on but not recorded.
    int doStartDetached(const QString &program, const QStringList &args, const QString &workingDir) override
    {
        started << program + (args.isEmpty() ? QString() : QLatin1Char(' ') + args.join(QLatin1Char(' ')));
        return answer ? answer : ZlcPlatform::doStartDetached(program, args, workingDir);
    }
};

// Returns a new object on the same per-user native store at each call, so a value set through one
// temporary can be read through the next. This is the account's real store, not a temporary one,
// and init() empties it.
QSettings managerSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro"),
                     QStringLiteral("KelvaroZQM"));
}

// A failed open marks the test as failed but returns only from this helper; the caller carries on.
// The file is closed on return, so its bytes can then be read by others.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

// The placeholder text keeps an unreadable file distinct from an empty one when contents are
// compared.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs the application's event loop, as the program's entry does, with the
// step queued as its first event; the result is the loop's exit code, -1
// when nothing ended it within a minute.
int runProgramLoop(const std::function<void()> &step)
{
    // The step runs only once exec() is spinning. Called directly, an exit request made by the
    // step would find no loop to end and be lost.
    QTimer::singleShot(0, qApp, step);
    // Being local, the guard is destroyed on return and cannot end the loop of a later test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    guard.start(60000);
    return QCoreApplication::exec();
}

} // namespace

class tst_ZlbPluginUtil : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_program; // the installer's folder
    std::unique_ptr<QTemporaryDir> m_sources; // where the user's plug-ins lie
    // The same object serves the whole run, so init() has to reset both of its fields.
    RecordingPlatform m_platform;

    QString pluginFolder() const { return m_program->filePath(QStringLiteral("plugins/kelvaro")); }
    // The name must match the one written by the shell script in init().
    QString marker() const { return m_program->filePath(QStringLiteral("manager-started")); }

    // Gives null when the window never gets exposed, so callers verify the pointer before using
    // it.
    std::unique_ptr<MainWindow> openWindow()
    {
        auto window = std::make_unique<MainWindow>();
        window->setProgramFolder(m_program->path());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

    // The dialog's state as the window set it up, taken before choose() changes anything. It stays
    // empty if no dialog appears.
    struct Picker
    {
        QString caption;
        QStringList filters;
        QString start;
    };

    // Chooses the files (names in the sources folder) in the file dialog
    // and tells how the dialog came up.
    Picker choose(MainWindow *window, const QStringList &names)
    {
        // Qt's file dialog reads several names from one field when each is quoted: a.so and b.so
        // are typed as "a.so" "b.so".
        QStringList quoted;
        for (const QString &name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        Picker seen;
        ModalAnswerer answer;
        answer.then<QFileDialog>([&](QFileDialog *picker) {
            // Must come before setDirectory(), or the recorded start folder would be the sources
            // folder.
            seen = {picker->windowTitle(), picker->nameFilters(), picker->directory().absolutePath()};
            picker->setDirectory(m_sources->path());
            // This object name belongs to the line edit in Qt's own widget dialog; a native system
            // dialog has no such child.
            picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(quoted.join(QLatin1Char(' ')));
            // Invoked by name because accept() is protected in QFileDialog, and queued so that it
            // runs after this handler has returned.
            QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
        });
        QTest::mouseClick(namedChild<QPushButton>(window, "btn_FileDialog"), Qt::LeftButton);
        return seen;
    }

private slots:
    void init()
    {
        m_program = std::make_unique<QTemporaryDir>();
        m_sources = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid() && m_sources->isValid());
        // The stand-in manager leaves a marker beside itself.
        const QString manager = m_program->filePath(QStringLiteral("KelvaroZQM"));
        // The script finds its folder from $0, so the marker lands in the program folder whatever
        // the working directory is.
        writeFile(manager, "#!/bin/sh\necho started > \"$(dirname \"$0\")/manager-started\"\n");
        // Without the execute permission the system could not start the script, and the marker
        // would never appear.
        QVERIFY(QFile::setPermissions(manager, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(pluginFolder()));
        m_platform.started.clear();
        m_platform.answer = 0;
        ZlcPlatform::setImplementation(&m_platform);
        QSettings settings = managerSettings();
        // Drops a folder remembered by an earlier test, which would otherwise be carried into the
        // next one.
        settings.clear();
    }
    // Runs after failed tests too, so no pointer to m_platform stays registered once the test
    // object is gone.
    void cleanup() { ZlcPlatform::setImplementation(nullptr); }

    void form()
    {
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Kelvaro Stalwen Plugin Utility"));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(namedChild<QPushButton>(window.get(), "btn_FileDialog")->text(), QStringLiteral("Choose Plugin files"));
        QCOMPARE(namedChild<QPushButton>(window.get(), "btn_Install")->text(), QStringLiteral("Install plugins"));
        QCOMPARE(namedChild<QPushButton>(window.get(), "btn_Cancel")->text(), QStringLiteral("Cancel"));
        QCOMPARE(namedChild<QLabel>(window.get(), "lbl_Plugins")->text(), QStringLiteral("Chosen plugins:"));
        QVERIFY(namedChild<QPlainTextEdit>(window.get(), "ted_Plugins")->isReadOnly());
        // The form's sizes are least sizes: no caption is cut at this platform's fonts.
        for (const char *name : {"btn_FileDialog", "btn_Install", "btn_Cancel", "lbl_Plugins"}) {
            auto *w = namedChild<QWidget>(window.get(), name);
            // Width is held to the full size hint, height only to the minimum one. The widget's
            // name is the failure message, telling which pass of the loop failed.
            QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->minimumSizeHint().height(), name);
        }
        QVERIFY(namedChild<QPushButton>(window.get(), "btn_Install")->width() >= 231);
        // Its own style sheet, whose menu items leave 22 pixels on the left.
        QVERIFY(window->styleSheet().contains(QStringLiteral("QMenu::item { padding: 2px 2px 2px 22px; }")));
        QVERIFY(window->styleSheet().contains(QStringLiteral("#0063B1")));
    }

    // The dialog starts in the folder chosen last, lists the chosen names
    // and remembers the first one's folder; a cancelled second dialog
    // leaves nothing chosen.
    void chooseFiles()
    {
        writeFile(m_sources->filePath(QStringLiteral("a.so")), "A");
        writeFile(m_sources->filePath(QStringLiteral("b.so")), "B");
        // A folder other than the sources folder, so that the start folder and the one stored
        // afterwards can be told apart.
        QTemporaryDir last;
        managerSettings().setValue(QStringLiteral("LastPlugin/Location"), last.path());
        auto window = openWindow();
        QVERIFY(window);

        const Picker picker = choose(window.get(), {QStringLiteral("a.so"), QStringLiteral("b.so")});
        QCOMPARE(picker.caption, QStringLiteral("Open Kelvaro Plugin Files"));
        QCOMPARE(picker.filters, QStringList{QStringLiteral("Kelvaro Plugin file (*.so)")});
        QCOMPARE(picker.start, QDir(last.path()).absolutePath());
        QCOMPARE(window->chosenFiles(),
                 (QStringList{m_sources->filePath(QStringLiteral("a.so")), m_sources->filePath(QStringLiteral("b.so"))}));
        QCOMPARE(namedChild<QPlainTextEdit>(window.get(), "ted_Plugins")->toPlainText(), QStringLiteral("a.so\nb.so"));
        const QString stored = managerSettings().value(QStringLiteral("LastPlugin/Location")).toString();
        QCOMPARE(stored, QDir(m_sources->path()).absolutePath());
        QVERIFY(!stored.contains(QLatin1Char('\\')));

        ModalAnswerer cancel;
        cancel.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("QFileDialog");
        QTest::mouseClick(namedChild<QPushButton>(window.get(), "btn_FileDialog"), Qt::LeftButton);
        // Proves that the second dialog did come up; the empty list below then results from
        // cancelling it.
        QCOMPARE(cancel.dialogs.size(), 1);
        QVERIFY(window->chosenFiles().isEmpty());
        QVERIFY(namedChild<QPlainTextEdit>(window.get(), "ted_Plugins")->toPlainText().isEmpty());
        QCOMPARE(managerSettings().value(QStringLiteral("LastPlugin/Location")).toString(), stored);
    }

    // Every chosen file is tried; one failure gives the critical box. An
    // installed plug-in of the same name is replaced, or kept when its copy
    // fails. The manager is started again in every case.
    void install_data()
    {
        QTest::addColumn<QStringList>("chosen");    // name=content in the sources folder
        QTest::addColumn<QStringList>("vanished");  // chosen, then gone before Install
        QTest::addColumn<QStringList>("installed"); // name=content already in the plug-in folder
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after"); // name=content in the plug-in folder afterwards

        const QString good = QStringLiteral("Plugins installed correctly");
        const QString bad = QStringLiteral("Plugins could not be installed");
        // With a.so gone, b.so must still arrive although the failure box is shown: an error does
        // not stop the remaining copies.
        QTest::newRow("first unreadable, second copied")
            << QStringList{"a.so=A", "b.so=B"} << QStringList{"a.so"} << QStringList() << true << bad
            << QStringList{"b.so=B"};
        // An empty choice counts as success and still restarts the manager.
        QTest::newRow("nothing chosen") << QStringList() << QStringList() << QStringList() << true << good
                                        << QStringList();
        // The unrelated x.so checks that replacing one plug-in leaves its neighbours alone.
        QTest::newRow("same name replaced")
            << QStringList{"libzlbtoitad.so=new"} << QStringList() << QStringList{"libzlbtoitad.so=old", "x.so=X"}
            << true << good << QStringList{"libzlbtoitad.so=new", "x.so=X"};
        QTest::newRow("failed copy keeps the old one")
            << QStringList{"libzlbtoitad.so=new"} << QStringList{"libzlbtoitad.so"}
            << QStringList{"libzlbtoitad.so=old"} << true << bad << QStringList{"libzlbtoitad.so=old"};
        // The folder is expected to stay missing; installing must not create it.
        QTest::newRow("missing plug-in folder") << QStringList{"a.so=A", "b.so=B"} << QStringList() << QStringList()
                                                << false << bad << QStringList();
    }
    void install()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, vanished);
        QFETCH(QStringList, installed);
        QFETCH(bool, folderExists);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        QStringList names;
        for (const QString &entry : chosen) {
            // Each entry needs one '=': "a.so=A" gives the name a.so and the content A.
            const QStringList parts = entry.split(QLatin1Char('='));
            writeFile(m_sources->filePath(parts.at(0)), parts.at(1).toUtf8());
            names << parts.at(0);
        }
        for (const QString &entry : installed) {
            const QStringList parts = entry.split(QLatin1Char('='));
            writeFile(pluginFolder() + QLatin1Char('/') + parts.at(0), parts.at(1).toUtf8());
        }
        if (!folderExists)
            QVERIFY(QDir(pluginFolder()).removeRecursively());

        auto window = openWindow();
        QVERIFY(window);
        if (!names.isEmpty())
            choose(window.get(), names);
        QCOMPARE(window->chosenFiles().size(), names.size());
        // Removed only after the choice, so the window holds a path that no longer exists when
        // Install is pressed.
        for (const QString &name : vanished)
            QVERIFY(QFile::remove(m_sources->filePath(name)));

        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        const int code = runProgramLoop(
            [&window] { QTest::mouseClick(namedChild<QPushButton>(window.get(), "btn_Install"), Qt::LeftButton); });
        // Zero also rules out the guard, which would have ended the loop with -1.
        QCOMPARE(code, 0);
        QCOMPARE(boxes.titles(), QStringList{QStringLiteral("Stalwen Manager")});
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(m_platform.started, QStringList{m_program->filePath(QStringLiteral("KelvaroZQM"))});
        // The manager runs detached, so its marker may appear only after the loop has ended; hence
        // the polling.
        QTRY_VERIFY(QFile::exists(marker()));

        QCOMPARE(QDir(pluginFolder()).exists(), folderExists);
        QStringList found;
        // Hidden and system files are listed too, so a leftover under such a name would show. The
        // listing is sorted by name, so the "after" column must be in that order.
        const QStringList entries = QDir(pluginFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : entries)
            found << name + QLatin1Char('=') + QString::fromUtf8(readFile(pluginFolder() + QLatin1Char('/') + name));
        QCOMPARE(found, after);
    }

    void cancelRestartsWithoutCopying()
    {
        writeFile(m_sources->filePath(QStringLiteral("a.so")), "A");
        auto window = openWindow();
        QVERIFY(window);
        // A file is chosen first, so the empty plug-in folder at the end shows that Cancel skipped
        // the copying.
        choose(window.get(), {QStringLiteral("a.so")});
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        const int code = runProgramLoop(
            [&window] { QTest::mouseClick(namedChild<QPushButton>(window.get(), "btn_Cancel"), Qt::LeftButton); });
        QCOMPARE(code, 0);
        QVERIFY(boxes.titles().isEmpty());
        QCOMPARE(m_platform.started, QStringList{m_program->filePath(QStringLiteral("KelvaroZQM"))});
        QTRY_VERIFY(QFile::exists(marker()));
        QVERIFY(QDir(pluginFolder()).isEmpty());
    }

    // A manager that does not start is not reported; the installer still
    // ends with 0.
    void failedRestartShowsNothing()
    {
        // A nonzero answer bypasses the real start: no process runs, so the marker can be checked
        // at once without waiting.
        m_platform.answer = ZlcPlatform::kShellSuccessThreshold;
        auto window = openWindow();
        QVERIFY(window);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        const int code = runProgramLoop(
            [&window] { QTest::mouseClick(namedChild<QPushButton>(window.get(), "btn_Install"), Qt::LeftButton); });
        QCOMPARE(code, 0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Plugins installed correctly")});
        QCOMPARE(m_platform.started.size(), 1);
        QVERIFY(!QFile::exists(marker()));
    }

    void closingEndsWithoutTheManager()
    {
        auto window = openWindow();
        QVERIFY(window);
        // The result 0 rather than -1 shows that closing the window ends the loop by itself.
        const int code = runProgramLoop([&window] { window->close(); });
        QCOMPARE(code, 0);
        QVERIFY(!window->isVisible());
        QVERIFY(m_platform.started.isEmpty());
        QVERIFY(!QFile::exists(marker()));
    }
};

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_ZlbPluginUtil)
#include "tst_zlbpluginutil.moc"
