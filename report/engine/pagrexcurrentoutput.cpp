/*
 * Holds the output through a QPointer, which turns null when the object is destroyed elsewhere,
 * and checks the auto-delete flag before deleting.
 */
#include "report/engine/pagrexcurrentoutput.h"

#include "report/engine/pagrexoutput.h"

PagrexOutput *PagrexCurrentOutput::get() const
{
    return m_output.data();
}

void PagrexCurrentOutput::set(PagrexOutput *output, bool deleteOld)
{
    // Setting the same output again must not delete it, as it is stored again below.
    if (deleteOld && m_output != output)
        release();
    m_output = output;
}

void PagrexCurrentOutput::release()
{
    if (m_output && m_output->autoDelete())
        delete m_output.data();
    m_output.clear();
}

void PagrexCurrentOutput::dropIfOwned()
{
    if (m_output && m_output->autoDelete())
        release();
}
