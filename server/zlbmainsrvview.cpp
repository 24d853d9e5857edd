/*
 * Runs the console's tabbed area and the booking of image sessions in the OSImages_Sessions table.
 * A tab and its page are tied together by text: the tab's label must equal the page's window
 * title, and OnCurrentTabChange switches pages by that match. A slot is free while its Date holds
 * one fixed value; openImageSession takes it by writing the current time, and writeRelease puts
 * the fixed value back. m_lHeldSessions records the slots taken here, so the destructor can free
 * those still held. A page asks to be closed by a signal, and its tab goes only after its slot has
 * been freed.
 */
#include "server/zlbmainsrvview.h"

#include "core/zlcglobal.h"
#include "server/zlbmaintabview.h"
#include "server/zlbsessionview.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// The Date of a free slot.
const char kFreeSlotDate[] = "2001-01-01 00:00:00";

const char kOpenTitle[] = "Open image session";
const char kCloseTitle[] = "Close image session";
const char kConnectionLost[] = "Database connection lost";
const char kNoFreeSlot[] =
    "You have reached maximum image sessions\nPlease close all unused sessions and try again!";
const char kSlotNotSet[] = "Unable to set active session\nPlease close all unused sessions and try again!";

// The selectors match the object name SMainTab that buildForm gives the tab bar; renaming one
// without the other loses the styling.
const char kTabBarSheet[] =
    " QTabBar#SMainTab { qproperty-drawBase:0; border: 0px;  height: 30px;  background-color: white; }  "
    "QTabBar#SMainTab::tab { height: 30px;  border: 0px;  min-width: 120px;  margin-top: 5px;   margin-left: 2px;  "
    "margin-right: 2px;  padding-top: -5px; color: black; background-color: #CCE0EF; }  "
    "QTabBar#SMainTab::tab:selected { border: 0px; color: black; background-color: #CCE0EF; }  "
    "QTabBar#SMainTab::tab:!selected { border: 0px; color: #E5E5E5; background-color: #0B74CA; } ";

// The hook lives in a function-local static, so it is built on first use. While none is set it is
// empty and openImageSession skips it.
std::function<void(const QString &)> &slotFoundHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// The text written to SIPA when a slot is taken. The ZlcGlobal instance must exist, as it is used
// without a check.
QString imagingServerAddress()
{
    return ZlcGlobal::instance()->serviceId();
}

} // namespace

ZlbMainsrvView::ZlbMainsrvView(CNSVClient *pClient, QWidget *parent)
    : QWidget(parent), m_pClient(pClient), m_sConnectionName(ZlcGlobal::instance()->connectionName())
{
    buildForm();
    setWindowTitle(QStringLiteral("Server console"));
    m_pMainTab = new ZlbMaintabView(m_pClient, this);
    m_pWgtMainArea->addWidget(m_pMainTab);
    m_pTabBar->addTab(m_pMainTab->windowTitle());
    m_pWgtMainArea->setCurrentWidget(m_pMainTab);
    m_pTabBar->setStyleSheet(QLatin1String(kTabBarSheet));
    // Connected only after the main page is in place, so adding the first tab does not call the
    // slot. That is why the page was made current by hand.
    connect(m_pTabBar, &QTabBar::currentChanged, this, &ZlbMainsrvView::OnCurrentTabChange);
}

ZlbMainsrvView::~ZlbMainsrvView()
{
    // Closing the console's tab must not leave its slots taken for good.
    // No boxes here: the window may be on its way out.
    const QStringList held = m_lHeldSessions;
    // The false keeps the lookup from opening a closed connection during destruction; with no open
    // connection the slots are left as they are.
    QSqlDatabase db = QSqlDatabase::database(m_sConnectionName, false);
    if (!db.isOpen())
        return;
    // Walks a copy, because writeRelease removes names from m_lHeldSessions as it succeeds.
    for (const QString &name : held)
        writeRelease(name);
}

void ZlbMainsrvView::setSlotFoundHookForTests(std::function<void(const QString &)> hook)
{
    slotFoundHook() = std::move(hook);
}

void ZlbMainsrvView::buildForm()
{
    setObjectName(QStringLiteral("ZlbMainsrvView"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("frm_Htop"));
    strip->setFixedHeight(30);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setStyleSheet(QStringLiteral("border: 0px;\nbackground-color: white;"));
    layout->addWidget(strip);

    m_pWgtMainArea = new QStackedWidget(this);
    m_pWgtMainArea->setObjectName(QStringLiteral("wgt_MainArea"));
    layout->addWidget(m_pWgtMainArea);

    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setSpacing(1);
    stripLayout->setContentsMargins(10, 0, 10, 0);
    m_pTabBar = new QTabBar(this);
    m_pTabBar->setObjectName(QStringLiteral("SMainTab"));
    // Nothing answers the request: a right click shows no menu.
    m_pTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTabBar->setDocumentMode(false);
    m_pTabBar->setTabsClosable(false);
    m_pTabBar->setExpanding(false);
    stripLayout->addWidget(m_pTabBar);
    stripLayout->addStretch();
}

int ZlbMainsrvView::tabIndexOf(const QString &sText) const
{
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabText(i) == sText)
            return i;
    }
    return -1;
}

// An index of -1, sent when no tab is left, gives an empty text and changes nothing.
void ZlbMainsrvView::OnCurrentTabChange(int nIndex)
{
    const QString text = m_pTabBar->tabText(nIndex);
    if (text.isEmpty())
        return;
    for (int i = 0; i < m_pWgtMainArea->count(); ++i) {
        QWidget *page = m_pWgtMainArea->widget(i);
        if (page->windowTitle() == text)
            m_pWgtMainArea->setCurrentWidget(page);
    }
}

// --- sessions ---------------------------------------------------------------

void ZlbMainsrvView::OnViewImages()
{
    // The slot is booked before a page is made, so a failed booking leaves tabs and pages
    // untouched.
    QString name;
    if (!openImageSession(name) || name.isEmpty())
        return;
    auto *page = new ZlbSessionView(name, m_pClient, this);
    m_pWgtMainArea->addWidget(page);
    const int index = m_pTabBar->addTab(QStringLiteral("Image Session %1").arg(name));
    // This already runs OnCurrentTabChange, which finds the page only if its title equals the
    // label; the direct call below shows the page either way.
    m_pTabBar->setCurrentIndex(index);
    m_pWgtMainArea->setCurrentWidget(page);
    connect(this, &ZlbMainsrvView::OnCloseServerView, page, &ZlbSessionView::OnClose);
    connect(this, &ZlbMainsrvView::OnUpdImages, page, &ZlbSessionView::OnUpdateImagesList);
    connect(page, &ZlbSessionView::OnCloseViewWithName, this, &ZlbMainsrvView::OnCloseImgSession);
}

// Searches for a free slot and tries to take it until one is won, none is left or the database
// refuses the update. Say the search finds 7 but another console takes it first: the update
// changes no row, and the next search may find 9. The name stays empty on failure.
bool ZlbMainsrvView::openImageSession(QString &sName)
{
    sName.clear();
    // This lookup opens the connection if it is closed, so the check below fails only when that
    // did not work.
    QSqlDatabase db = QSqlDatabase::database(m_sConnectionName);
    if (!db.isOpen()) {
        QMessageBox::critical(this, QLatin1String(kOpenTitle), QLatin1String(kConnectionLost));
        return false;
    }
    const QString address = imagingServerAddress();
    // Another console may take the row found between the search and the
    // update; the update only takes a row that is still free, and a lost
    // race moves on to the next free one.
    QStringList tried;
    for (;;) {
        QSqlQuery search(db);
        // A failed query and an empty result both leave the loop and end in the "maximum image
        // sessions" message.
        if (!search.exec(QStringLiteral("SELECT ID FROM OSImages_Sessions WHERE Date = '%1' LIMIT 1")
                             .arg(QLatin1String(kFreeSlotDate)))
            || !search.next())
            break;
        const QString id = search.value(0).toString();
        // An ID that comes up a second time ends the search, so the loop cannot go round for ever
        // on a row that the update does not take.
        if (tried.contains(id))
            break;
        tried << id;
        if (slotFoundHook())
            slotFoundHook()(id);
        bool taken = false;
        if (!takeSlot(id, address, taken)) {
            QMessageBox::critical(this, QLatin1String(kOpenTitle), QLatin1String(kSlotNotSet));
            return false;
        }
        if (taken) {
            sName = id;
            m_lHeldSessions << id;
            return true;
        }
    }
    QMessageBox::critical(this, QLatin1String(kOpenTitle), QLatin1String(kNoFreeSlot));
    return false;
}

// The return value tells whether the update ran, and bTaken whether it won the slot. A lost race
// is therefore true with bTaken false, and the caller goes on searching.
bool ZlbMainsrvView::takeSlot(const QString &sId, const QString &sAddress, bool &bTaken)
{
    // The fixed locale keeps the date's form independent of the system's settings, in the same
    // layout as kFreeSlotDate.
    const QString now = QLocale(QStringLiteral("en_US"))
                            .toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QSqlQuery update(QSqlDatabase::database(m_sConnectionName));
    update.prepare(QStringLiteral("UPDATE OSImages_Sessions SET SIPA=:SIPA, Date=:Date "
                                  "WHERE ID=:ID AND Date='%1';")
                       .arg(QLatin1String(kFreeSlotDate)));
    update.bindValue(QStringLiteral(":ID"), sId);
    update.bindValue(QStringLiteral(":SIPA"), sAddress);
    update.bindValue(QStringLiteral(":Date"), now);
    if (!update.exec())
        return false;
    // The Date condition in the update makes the test and the taking one step in the database: of
    // two consoles after the same row, one changes it and the other changes none.
    bTaken = update.numRowsAffected() == 1;
    return true;
}

bool ZlbMainsrvView::releaseImageSession(const QString &sName)
{
    QSqlDatabase db = QSqlDatabase::database(m_sConnectionName);
    if (!db.isOpen()) {
        QMessageBox::critical(this, QLatin1String(kCloseTitle), QLatin1String(kConnectionLost));
        return false;
    }
    return writeRelease(sName);
}

// Shows no message, so that the destructor can use it too. The row is chosen by ID alone, without
// checking that this console holds it. The name leaves m_lHeldSessions only after the update ran,
// so after a failure the destructor tries again.
bool ZlbMainsrvView::writeRelease(const QString &sName)
{
    QSqlQuery update(QSqlDatabase::database(m_sConnectionName));
    update.prepare(QStringLiteral("UPDATE OSImages_Sessions SET IMID=:IMID, SIPA=:SIPA, Date=:Date WHERE ID=:ID;"));
    update.bindValue(QStringLiteral(":ID"), sName);
    update.bindValue(QStringLiteral(":IMID"), 0);
    update.bindValue(QStringLiteral(":SIPA"), QString(QLatin1String("")));
    update.bindValue(QStringLiteral(":Date"), QLatin1String(kFreeSlotDate));
    if (!update.exec())
        return false;
    m_lHeldSessions.removeAll(sName);
    return true;
}

// Frees the slot first and stops if that fails, so the page stays open and closing can be tried
// again.
void ZlbMainsrvView::OnCloseImgSession(QString sName)
{
    if (!releaseImageSession(sName)) {
        QMessageBox::critical(this, QLatin1String(kCloseTitle),
                              QStringLiteral("Unable to deactivate session with name: %1").arg(sName));
        return;
    }
    // Runs backwards because removing a page shifts the indexes of those after it.
    for (int i = m_pWgtMainArea->count() - 1; i >= 0; --i) {
        auto *page = qobject_cast<ZlbSessionView *>(m_pWgtMainArea->widget(i));
        if (!page || page->sessionName() != sName)
            continue;
        const int tab = tabIndexOf(page->windowTitle());
        if (tab >= 0)
            m_pTabBar->removeTab(tab);
        // removeWidget only takes the page out of the stack. The deletion waits for the event
        // loop, since the page's own signal may have led here.
        m_pWgtMainArea->removeWidget(page);
        page->deleteLater();
    }
    showMainPage();
}

void ZlbMainsrvView::showMainPage()
{
    const int tab = tabIndexOf(m_pMainTab->windowTitle());
    if (tab >= 0)
        m_pTabBar->setCurrentIndex(tab);
    // Needed besides the tab change: setting a tab that is already current sends no signal, so
    // OnCurrentTabChange would not run.
    m_pWgtMainArea->setCurrentWidget(m_pMainTab);
    repaint();
}
