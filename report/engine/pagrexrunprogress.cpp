#include "report/engine/pagrexrunprogress.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdirector.h"

#include <QCoreApplication>

PagrexRunProgress::PagrexRunProgress(PagrexDirector *director)
    : QObject(director)
    , m_director(director)
{
}

void PagrexRunProgress::letEventsRun()
{
    if (m_processEvents)
        QCoreApplication::processEvents();
}

int PagrexRunProgress::rowCount(PagrexDataSource *source) const
{
    return m_director->passMode() == PagrexDirector::SinglePass ? source->rowCount() : 2 * source->rowCount();
}

void PagrexRunProgress::reportRow(PagrexDataSource *source)
{
    const int rows = m_director->rowCounter();
    const int progress = m_director->passMode() == PagrexDirector::SecondPass ? source->rowCount() + rows : rows;
    emit dataRowProgress(source->id(), progress);
    emit dataRowProgress(progress);
}
