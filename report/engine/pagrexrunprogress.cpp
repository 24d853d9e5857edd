/*
 * Turns the director's row position into progress values and tracks whether row or section signals
 * have listeners. Qt's connect and disconnect hooks adjust the counts that reportRow() and
 * reportSection() test before sending.
 */
#include "report/engine/pagrexrunprogress.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdirector.h"

#include <QCoreApplication>
#include <QMetaMethod>

PagrexRunProgress::PagrexRunProgress(PagrexDirector *director)
    : QObject(director)
    , m_director(director)
{
}

void PagrexRunProgress::letEventsRun()
{
    // Pending events are handled inside this call, so other slots can run in the middle of a
    // render.
    if (m_processEvents)
        QCoreApplication::processEvents();
}

int PagrexRunProgress::rowCount(PagrexDataSource *source) const
{
    return m_director->passMode() == PagrexDirector::SinglePass ? source->rowCount() : 2 * source->rowCount();
}

void PagrexRunProgress::sendRowProgress(PagrexDataSource *source)
{
    const int rows = m_director->rowCounter();
    // With 100 rows in two passes the total is 200, and row 7 is sent as 7 in the first pass and
    // 107 in the second.
    const int progress = m_director->passMode() == PagrexDirector::SecondPass ? source->rowCount() + rows : rows;
    emit dataRowProgress(source->id(), progress);
    emit dataRowProgress(progress);
}

void PagrexRunProgress::connectNotify(const QMetaMethod &signal)
{
    countListener(signal, 1);
}

void PagrexRunProgress::disconnectNotify(const QMetaMethod &signal)
{
    // An invalid signal stands for every signal disconnected at once,
    // perhaps from one receiver only: the counts stay as they are.
    if (signal.isValid())
        countListener(signal, -1);
}

void PagrexRunProgress::countListener(const QMetaMethod &signal, int change)
{
    static const QMetaMethod rowById =
        QMetaMethod::fromSignal(qOverload<const QString &, int>(&PagrexRunProgress::dataRowProgress));
    static const QMetaMethod row = QMetaMethod::fromSignal(qOverload<int>(&PagrexRunProgress::dataRowProgress));
    static const QMetaMethod section = QMetaMethod::fromSignal(&PagrexRunProgress::sectionProgress);
    // Both row overloads share one count because sendRowProgress() emits both.
    if (signal == rowById || signal == row)
        m_rowListeners = qMax(0, m_rowListeners + change);
    else if (signal == section)
        m_sectionListeners = qMax(0, m_sectionListeners + change);
}
