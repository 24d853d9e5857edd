#pragma once

// Gathers the notifications the server sends while it is open: one framed
// block per notification, the newest on top; a notification already shown
// (same title and message) is not added again. Escape does not close it, so
// a stray key press cannot discard what the user has not read.

#include <QDialog>

class QFrame;
class QKeyEvent;
class QVBoxLayout;
class QWidget;

class ZlcSrvNotifDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcSrvNotifDlg(QWidget *parent = nullptr);

public slots:
    void OnAddNotification(QString sTitle, QString sMessage);

protected:
    void keyPressEvent(QKeyEvent *pEvent) override;

private:
    void buildForm();
    void buildTop();
    void buildScrollArea();
    void buildBottom();
    bool isShown(const QString &sTitle, const QString &sMessage) const;
    QFrame *buildBlock(const QString &sTitle, const QString &sMessage);
    QFrame *buildBlockHeader(QFrame *pBlock, const QString &sTitle);

    QVBoxLayout *m_pLayout = nullptr;
    QWidget *m_pWgtScroll = nullptr;
    QVBoxLayout *m_pScrollLayout = nullptr;
};
