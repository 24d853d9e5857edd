#pragma once

#include <functional>

class QProgressDialog;
class QString;
class QTimer;
class QWidget;

// The wait of a safe delete for the server's in-use answers: a countdown of
// one-second ticks behind a window-modal progress dialog the user may
// cancel. Nothing runs before start() or after stop().
class ZlcSafeDeleteWait
{
public:
    // onTick runs on every tick, onCancel on the dialog's cancel; both stay
    // with pPane, which also owns the timer and the dialog.
    void start(QWidget *pPane, const QString &sText, const std::function<void()> &onTick,
               const std::function<void()> &onCancel);
    bool isRunning() const { return m_pTimer != nullptr; }
    // Counts one tick down; true when the wait has run out.
    bool tick();
    // Ends the wait; hiding the dialog does not count as the user's cancel.
    void stop();

private:
    int m_nCountdown = 0;
    QTimer *m_pTimer = nullptr;
    QProgressDialog *m_pProgress = nullptr;
    QWidget *m_pPane = nullptr;
};
