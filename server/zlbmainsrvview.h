#pragma once

// The "Server console" tab of the main window: a tab bar of its own over the
// pages, "Main" first and one "Image Session <name>" per open OS-image
// session. The console takes and frees the session slots of
// OSImages_Sessions, relays the server's image-changed notice to the
// session pages, and closes them all when the server link is lost. Slots it
// still holds when it is deleted are freed first.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class CNSVClient;
class QStackedWidget;
class QTabBar;
class ZlbMaintabView;

class ZlbMainsrvView : public QWidget
{
    Q_OBJECT
public:
    ZlbMainsrvView(CNSVClient *pClient, QWidget *parent);
    ~ZlbMainsrvView() override;

    // Takes a free slot and gives its ID as the session's name; false, with
    // the reason shown, when none could be taken.
    bool openImageSession(QString &sName);
    // Frees the slot; false when the database could not be told.
    bool releaseImageSession(const QString &sName);
    // The first tab with that text, or -1.
    int tabIndexOf(const QString &sText) const;
    // The slots this console holds, in the order it took them.
    QStringList heldSessions() const { return m_lHeldSessions; }

    // Tests put another console's move between the search for a free slot
    // and its update here; it is handed the ID that was found.
    static void setSlotFoundHookForTests(std::function<void(const QString &)> hook);

signals:
    // Emitted by the owner when the server link is lost.
    void OnCloseServerView();
    // An image changed on the imaging server; every session page hears it.
    void OnUpdImages(uint nImageID);

public slots:
    void OnCurrentTabChange(int nIndex);
    void OnViewImages();
    void OnCloseImgSession(QString sName);

private:
    void buildForm();
    bool takeSlot(const QString &sId, const QString &sAddress, bool &bTaken);
    bool writeRelease(const QString &sName);
    void showMainPage();

    CNSVClient *m_pClient;
    // Kept: the globals may be gone by the time the console is deleted.
    QString m_sConnectionName;
    QTabBar *m_pTabBar = nullptr;
    QStackedWidget *m_pWgtMainArea = nullptr;
    ZlbMaintabView *m_pMainTab = nullptr;
    QStringList m_lHeldSessions;
};
