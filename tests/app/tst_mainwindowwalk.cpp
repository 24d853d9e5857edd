// The whole main window on the demo, the way a new user goes through it:
// every tab the menus open, logged out and in again; the actions after a
// visit to the recycle bin; and a seeded random walk over menus, tabs,
// panes, rows, dialogs, the bin, logout and login as the demo's
// administrator and its plain user.
//
// The walk takes STALWEN_WALK_SEED (a number) and STALWEN_WALK_STEPS from
// the environment; without them it draws a seed and walks a short way. Any
// failure names the seed and the step; a step that does not end within a
// minute ends the run with them.

#include "demowindowfixture.h"

#include "support/modalanswerer.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "platform/zlcsettings.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include <unistd.h>

using namespace MainWindowFixture;

namespace {

const int kShortWalk = 120;
const int kStepLimitSeconds = 60;

// Where the walk is, kept where a crash handler can still read it.
char g_where[256] = "before the walk";
std::atomic<int> g_progress{0};

void noteWhere(const QString &sWhere)
{
    const QByteArray bytes = sWhere.toUtf8().left(int(sizeof(g_where)) - 2);
    std::memcpy(g_where, bytes.constData(), size_t(bytes.size()));
    g_where[bytes.size()] = '\n';
    g_where[bytes.size() + 1] = '\0';
    ++g_progress;
}

void writeWhere()
{
    const char prefix[] = "random walk stopped at: ";
    (void)!write(2, prefix, sizeof(prefix) - 1);
    (void)!write(2, g_where, std::strlen(g_where));
}

extern "C" void onFatalSignal(int nSignal)
{
    writeWhere();
    std::signal(nSignal, SIG_DFL);
    std::raise(nSignal);
}

// Stops a run whose step never ends (a modal loop nobody answers, a wait
// that never returns), with the seed and the step.
class Watchdog
{
public:
    Watchdog()
        : m_thread([this]() {
              int seen = g_progress;
              auto since = std::chrono::steady_clock::now();
              while (!m_stop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  if (g_progress != seen) {
                      seen = g_progress;
                      since = std::chrono::steady_clock::now();
                  } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(kStepLimitSeconds)) {
                      const char hang[] = "a step did not end within a minute\n";
                      (void)!write(2, hang, sizeof(hang) - 1);
                      writeWhere();
                      std::abort();
                  }
              }
          })
    {
    }
    ~Watchdog()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

QAbstractButton *buttonOf(QDialog *pDialog, QList<QDialogButtonBox::StandardButton> roles, const QStringList &texts)
{
    for (QDialogButtonBox *box : pDialog->findChildren<QDialogButtonBox *>()) {
        for (QDialogButtonBox::StandardButton role : roles) {
            QAbstractButton *button = box->button(role);
            if (button && button->isVisible() && button->isEnabled())
                return button;
        }
    }
    for (QPushButton *button : pDialog->findChildren<QPushButton *>()) {
        const QString text = button->text().remove(QLatin1Char('&')).trimmed();
        if (button->isVisible() && button->isEnabled() && texts.contains(text, Qt::CaseInsensitive))
            return button;
    }
    return nullptr;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#define WALK_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(WALK_UNDER_ASAN)
// The sanitizer calls this before its report.
extern "C" void __asan_on_error()
{
    writeWhere();
}
#endif

class tst_MainWindowWalk : public DemoWindowFixture::TestCase
{
    Q_OBJECT

private:
    // The states a fresh login gives every action of the menus.
    using ActionStates = QMap<QString, QPair<bool, bool>>;
    ActionStates actionStates() const
    {
        ActionStates states;
        for (QAction *entry : menuActions())
            states.insert(entry->objectName().isEmpty() ? entry->text() : entry->objectName(),
                          {entry->isEnabled(), entry->isVisible()});
        return states;
    }

    bool clickTabClose(const QString &sText)
    {
        QTabBar *tabs = tabBar(*m_window);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) != sText)
                continue;
            auto *button = qobject_cast<QAbstractButton *>(tabs->tabButton(i, QTabBar::RightSide));
            if (!button)
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        return false;
    }

    // The status strip's own: the login view has a label of that name too.
    QLabel *binLink() const
    {
        return m_window->findChild<QFrame *>(QStringLiteral("frm_Status"))->findChild<QLabel *>(QStringLiteral("lbl_RecycleBin"));
    }

    // The link and the actions that follow it wait for the server's answer.
    bool waitForConsole() { return QTest::qWaitFor([this]() { return action("act_Server")->isEnabled(); }, 10000); }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        QVERIFY(startDemo());
    }

    void cleanupTestCase() { stopDemo(); }

    // Each test starts from the lots tab alone, whatever the last exit saved.
    void init()
    {
        ZlcSettings::remove(QStringLiteral("TabsRestore"));
        restoreLotsTab();
    }

    void cleanup() { closeWindow(); }

    void everyTabOpensAndGoesAtLogout();
    void leavingTheBinRestoresEveryAction();
    void randomWalk();
};

// Every entry that opens a tab, as the administrator: all tabs open at once,
// logout releases each view and each model on the connection before the
// connection goes, and a second login and exit end cleanly.
void tst_MainWindowWalk::everyTabOpensAndGoesAtLogout()
{
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("QDialog");
    openWindow();
    const QList<QAbstractItemModel *> before = m_window->findChildren<QAbstractItemModel *>();
    QVERIFY(logInAs(QStringLiteral("admin")));
    QVERIFY(waitForConsole());

    const char *const tabEntries[] = {"act_Lots", "act_Units", "act_Erasable", "act_Packages", "act_Detached",
                                      "act_Edpics", "act_Server", "act_Monitoring", "act_Tables", "act_CustFields"};
    for (const char *name : tabEntries) {
        QAction *entry = action(name);
        QVERIFY2(entry && entry->isEnabled() && entry->isVisible(), name);
        const int tabs = tabBar(*m_window)->count();
        MainWindowFixture::clickEntry(entry);
        // The lots tab is open from the login on; every other entry adds one.
        QVERIFY2(tabBar(*m_window)->count() == tabs + (qstrcmp(name, "act_Lots") == 0 ? 0 : 1),
                 qPrintable(QLatin1String(name) + QLatin1String(": ") + tabTexts(*m_window).join(QLatin1Char(','))
                            + QLatin1String(" / ") + answerer.texts().join(QLatin1Char(','))));
    }
    QCOMPARE(sorted(tabTexts(*m_window)), sorted(viewTitles(*m_window)));
    QCOMPARE(tabBar(*m_window)->count(), int(sizeof(tabEntries) / sizeof(tabEntries[0])));
    QCOMPARE(answerer.titles(), QStringList());

    QList<QPointer<QWidget>> views;
    for (int i = 0; i < area(*m_window)->count(); ++i)
        views << area(*m_window)->widget(i);
    QList<QPointer<QAbstractItemModel>> models;
    for (QAbstractItemModel *model : m_window->findChildren<QAbstractItemModel *>()) {
        if (!before.contains(model))
            models << model;
    }
    QVERIFY(!m_window->findChildren<QSqlQueryModel *>().isEmpty());

    MainWindowFixture::clickEntry(action("act_Logout"));
    // Gone as the logout returns, before any deferred deletion could run.
    QStringList kept;
    for (const QPointer<QWidget> &view : qAsConst(views)) {
        if (view)
            kept << view->windowTitle();
    }
    for (const QPointer<QAbstractItemModel> &model : qAsConst(models)) {
        if (model)
            kept << QLatin1String(model->metaObject()->className());
    }
    QVERIFY2(kept.isEmpty(), qPrintable(kept.join(QLatin1String(", "))));
    QVERIFY(m_window->findChildren<QSqlQueryModel *>().isEmpty());
    QVERIFY(atLoginView());
    QTest::qWait(50);

    QVERIFY(logInAs(QStringLiteral("admin")));
    QVERIFY(action("act_CustFields")->isEnabled());
    QVERIFY(MainWindowFixture::clickEntry(action("act_CustFields")));
    QPointer<QWidget> lots = area(*m_window)->widget(0);
    QCOMPARE(runUntilQuit([this]() { QVERIFY(MainWindowFixture::clickEntry(action("act_Exit"))); }), 0);
    QVERIFY(!lots);
    QVERIFY(m_window->findChildren<QSqlQueryModel *>().isEmpty());
    closeWindow();
}

// Opening the bin turns everything but Logout off; closing its tab gives
// every entry the state the login gave it, the server console among them.
void tst_MainWindowWalk::leavingTheBinRestoresEveryAction()
{
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    openWindow();
    QVERIFY(logInAs(QStringLiteral("admin")));
    QVERIFY(waitForConsole());
    const ActionStates fresh = actionStates();

    QTRY_VERIFY(binLink()->isVisible());
    emit binLink()->linkActivated(QStringLiteral("Recycle_bin"));
    QTRY_VERIFY(ZlcGlobal::instance()->recycleBinMode());
    QVERIFY(!action("act_Server")->isEnabled());
    QVERIFY(action("act_Logout")->isEnabled());

    QVERIFY(clickTabClose(tabTexts(*m_window).value(0)));
    QTRY_VERIFY(!ZlcGlobal::instance()->recycleBinMode());
    QCOMPARE(actionStates(), fresh);
    QVERIFY(action("act_Server")->isEnabled());
}

void tst_MainWindowWalk::randomWalk()
{
    const quint32 seed = qEnvironmentVariableIsSet("STALWEN_WALK_SEED")
                             ? quint32(qEnvironmentVariable("STALWEN_WALK_SEED").toUInt())
                             : QRandomGenerator::global()->generate();
    const int steps = qEnvironmentVariableIsSet("STALWEN_WALK_STEPS")
                          ? qEnvironmentVariableIntValue("STALWEN_WALK_STEPS")
                          : kShortWalk;
    qInfo("random walk: seed %u, %d steps", seed, steps);
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); };

    // Dialogs get OK, Cancel or Esc; one that stays open after many answers
    // is rejected, and the walk says so.
    QHash<QDialog *, int> tries;
    QStringList stubborn;
    auto answer = [&](QDialog *pDialog) {
        if (++tries[pDialog] > 12) {
            stubborn << QLatin1String(pDialog->metaObject()->className());
            pDialog->reject();
            return;
        }
        QAbstractButton *button = nullptr;
        switch (pick(3)) {
        case 0:
            button = buttonOf(pDialog, {QDialogButtonBox::Ok, QDialogButtonBox::Save, QDialogButtonBox::Yes},
                              {QStringLiteral("OK"), QStringLiteral("Save"), QStringLiteral("Apply")});
            break;
        case 1:
            button = buttonOf(pDialog, {QDialogButtonBox::Cancel, QDialogButtonBox::Close, QDialogButtonBox::No},
                              {QStringLiteral("Cancel"), QStringLiteral("Close")});
            break;
        default:
            break;
        }
        // After the answerer's own turn: what the answer opens (a box that
        // says why OK was refused) needs the answerer again.
        QPointer<QDialog> dialog = pDialog;
        QPointer<QAbstractButton> chosen = button;
        QTimer::singleShot(0, qApp, [dialog, chosen]() {
            if (chosen)
                chosen->click();
            else if (dialog)
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes).onEveryDialog("QDialog", answer);

    // Entries left out: the ones that leave the program or start another
    // one (covered by their own tests), and logout, a step of its own.
    const QStringList notWalked = {QStringLiteral("act_Exit"), QStringLiteral("act_Logout"),
                                   QStringLiteral("act_Updates"), QStringLiteral("act_InstallPlugins"),
                                   QStringLiteral("act_Report")};
    const QStringList users = {QStringLiteral("admin"), QStringLiteral("user")};
    QString user = users.first();

    std::signal(SIGSEGV, onFatalSignal);
    std::signal(SIGABRT, onFatalSignal);
    Watchdog watchdog;
    openWindow();
    noteWhere(QStringLiteral("seed %1, first login").arg(seed));
    QVERIFY(logInAs(user));

    for (int step = 1; step <= steps; ++step) {
        // Half way the plain user takes over, whatever the walk did so far.
        const bool switchUser = step == steps / 2 + 1 && user == users.first();
        const int kind = switchUser ? 0 : pick(12);
        QString what;
        QWidget *current = area(*m_window)->currentWidget();
        if (switchUser || kind == 0 || atLoginView()) {
            user = switchUser ? users.last() : users.value(pick(2));
            what = QStringLiteral("logout, login as %1").arg(user);
            noteWhere(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what));
            if (!atLoginView())
                MainWindowFixture::clickEntry(action("act_Logout"));
            QVERIFY2(logInAs(user), qPrintable(QString::fromUtf8(g_where)));
        } else if (kind <= 4) {
            QList<QAction *> usable;
            for (QAction *entry : menuActions()) {
                if (entry->isEnabled() && entry->isVisible() && !notWalked.contains(entry->objectName()))
                    usable << entry;
            }
            QAction *entry = usable.value(pick(usable.size()));
            what = QStringLiteral("menu entry \"%1\"").arg(entry->text());
            noteWhere(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what));
            MainWindowFixture::clickEntry(entry);
        } else if (kind == 5) {
            QTabBar *tabs = tabBar(*m_window);
            const int at = pick(tabs->count());
            what = QStringLiteral("tab %1").arg(tabs->tabText(at));
            noteWhere(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what));
            if (at < tabs->count())
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(at).center());
        } else if (kind == 6) {
            const QString tab = tabTexts(*m_window).value(pick(tabBar(*m_window)->count()));
            what = QStringLiteral("close tab %1").arg(tab);
            noteWhere(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what));
            clickTabClose(tab);
        } else if (kind <= 8 && current) {
            QList<GridTableView *> grids;
            for (GridTableView *grid : current->findChildren<GridTableView *>()) {
                if (grid->grid()->isVisible() && grid->rowCount() > 0 && !grid->columns().isEmpty())
                    grids << grid;
            }
            if (grids.isEmpty())
                continue;
            GridTableView *grid = grids.value(pick(grids.size()));
            const int row = pick(qMin(grid->rowCount(), 30));
            GridTableColumn *column = grid->columns().value(pick(grid->columns().size()));
            QWidget *viewport = grid->grid()->findChild<QTableView *>()->viewport();
            const QPoint at = viewport->mapFrom(grid->grid(), grid->cellRect(row, column).center());
            const bool twice = pick(4) == 0;
            what = QStringLiteral("%1 row %2 of a grid of %3").arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"))
                       .arg(row).arg(current->windowTitle());
            noteWhere(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what));
            if (!viewport->rect().contains(at))
                continue;
            if (twice)
                QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        } else if (kind <= 10 && current) {
            // A pane's buttons, check boxes and expanders.
            QList<QAbstractButton *> buttons;
            for (QAbstractButton *button : current->findChildren<QAbstractButton *>()) {
                if (button->isVisible() && button->isEnabled() && !button->objectName().isEmpty())
                    buttons << button;
            }
            if (buttons.isEmpty())
                continue;
            QAbstractButton *button = buttons.value(pick(buttons.size()));
            what = QStringLiteral("button %1 of %2").arg(button->objectName(), current->windowTitle());
            noteWhere(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what));
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            if (!binLink()->isVisible())
                continue;
            what = QStringLiteral("the recycle bin");
            noteWhere(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what));
            emit binLink()->linkActivated(QStringLiteral("Recycle_bin"));
        }
        QTest::qWait(pick(3) * 20);
        const QString where = QStringLiteral("seed %1, step %2 (%3)").arg(seed).arg(step).arg(what);
        // A window a step left open (not modal) is closed by the user.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != m_frame.get() && top->isWindow() && !top->inherits("QMenu")
                && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Popup)
                top->close();
        }
        QVERIFY2(!QApplication::activeModalWidget(), qPrintable(where));
        QVERIFY2(sorted(tabTexts(*m_window)) == sorted(atLoginView() ? QStringList() : viewTitles(*m_window)),
                 qPrintable(where + QLatin1String(": tabs ") + tabTexts(*m_window).join(QLatin1Char(','))
                            + QLatin1String(" views ") + viewTitles(*m_window).join(QLatin1Char(','))));
    }
    noteWhere(QStringLiteral("seed %1, logout after the walk").arg(seed));
    if (!atLoginView())
        MainWindowFixture::clickEntry(action("act_Logout"));
    QVERIFY(atLoginView());
    if (!stubborn.isEmpty())
        qInfo("dialogs that took neither OK, Cancel nor Esc: %s", qPrintable(stubborn.join(QLatin1String(", "))));
    qInfo("random walk: seed %u, %d steps done", seed, steps);
}

QTEST_MAIN(tst_MainWindowWalk)
#include "tst_mainwindowwalk.moc"
