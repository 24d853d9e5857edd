/*
 * Stands in for a real output while a report is laid out, with empty drawing and page steps. It
 * answers layout questions from the wrapped output, which must outlive it.
 */
#include "report/engine/pagrexnulloutput.h"

PagrexNullOutput::PagrexNullOutput(PagrexOutput *wrapped, QObject *parent)
    : PagrexOutput(parent)
    , m_wrapped(wrapped)
{
    setOutputType(NullOutput);
    // A range of 0 to 0 holds no page: nothing is announced or painted.
    pageSelection().setPageRange(0, 0);
    // Copied once: a later change of the wrapped output's resolution does not arrive here.
    if (m_wrapped)
        unitConverter().setDpi(m_wrapped->unitConverter().dpi());
}

bool PagrexNullOutput::setup()
{
    return true;
}

void PagrexNullOutput::cleanup()
{
}

void PagrexNullOutput::begin()
{
}

void PagrexNullOutput::end()
{
}

void PagrexNullOutput::newPage()
{
}

void PagrexNullOutput::renderItem(PagrexItem *, const QRectF &)
{
}

QPaintDevice *PagrexNullOutput::device() const
{
    return m_wrapped ? m_wrapped->device() : nullptr;
}
