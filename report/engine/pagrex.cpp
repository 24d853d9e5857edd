#include "report/engine/pagrex.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexoutput.h"

Pagrex::Pagrex(QObject *parent)
    : QObject(parent)
    , m_definition(new PagrexDef)
{
}

Pagrex::~Pagrex()
{
    delete m_definition;
    deleteOutputIfOwned();
}

void Pagrex::setOutput(PagrexOutput *output, bool deleteOld)
{
    if (deleteOld && m_output != output)
        deleteOutputIfOwned();
    m_output = output;
}

PagrexOutput *Pagrex::output() const
{
    return m_output.data();
}

void Pagrex::setLastPagePositionMM(const QPointF &position)
{
    m_lastPagePositionMM = position;
}

QPointF Pagrex::lastPagePositionMM() const
{
    return m_lastPagePositionMM;
}

void Pagrex::deleteOutputIfOwned()
{
    if (m_output && m_output->autoDelete())
        delete m_output.data();
    m_output.clear();
}
