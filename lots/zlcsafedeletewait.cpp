/*
 * Times a safe delete with a repeating timer and a progress dialog, both held from start() until
 * stop(). The timer only runs onTick; the countdown and the bar move when tick() is called.
 */
#include "lots/zlcsafedeletewait.h"

#include <QObject>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {

const int kSafeDeleteTicks = 4;
const int kSafeDeleteTickMs = 1000;

} // namespace

void ZlcSafeDeleteWait::start(QWidget *pPane, const QString &sText, const std::function<void()> &onTick,
                              const std::function<void()> &onCancel)
{
    m_pPane = pPane;
    m_nCountdown = kSafeDeleteTicks;
    m_pTimer = new QTimer(pPane);
    QObject::connect(m_pTimer, &QTimer::timeout, pPane, onTick);

    m_pProgress = new QProgressDialog(sText, QObject::tr("Cancel"), 1, kSafeDeleteTicks, pPane);
    m_pProgress->setWindowModality(Qt::WindowModal);
    m_pProgress->setMinimumDuration(0);
    QObject::connect(m_pProgress, &QProgressDialog::canceled, pPane, onCancel);
    m_pProgress->show();

    m_pTimer->start(kSafeDeleteTickMs);
}

bool ZlcSafeDeleteWait::tick()
{
    // The four calls take 4, 3, 2 and 1: the first three set the bar to 1, 2 and 3, the fourth
    // returns true.
    const int nTaken = m_nCountdown--;
    if (nTaken == 1)
        return true;
    if (m_pProgress)
        m_pProgress->setValue(kSafeDeleteTicks + 1 - nTaken);
    return false;
}

void ZlcSafeDeleteWait::stop()
{
    if (m_pTimer) {
        m_pTimer->stop();
        m_pTimer->deleteLater();
        m_pTimer = nullptr;
    }
    if (m_pProgress) {
        // Cut off before hiding, so that nothing the dialog still emits reaches onCancel.
        m_pProgress->disconnect(m_pPane);
        m_pProgress->hide();
        m_pProgress->deleteLater();
        m_pProgress = nullptr;
    }
}
