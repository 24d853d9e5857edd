#include "xlsx/xlsxrundevice_p.h"

#include "xlsx/xlsxbudget_p.h"

#include <cstring>

XlsxRunDevice::XlsxRunDevice(QIODevice *pSource, XlsxBudget *pBudget) : m_pSource(pSource), m_pBudget(pBudget)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool XlsxRunDevice::atEnd() const
{
    return m_pBudget->isRefused() || m_pSource->atEnd();
}

qint64 XlsxRunDevice::readData(char *pData, qint64 nMaxSize)
{
    if (m_pBudget->isRefused())
        return -1;
    const qint64 nRead = m_pSource->read(pData, nMaxSize);
    if (nRead <= 0)
        return nRead;
    // A run that starts and ends inside one read is shorter than the read,
    // and the reader reads far less than the bound at a time: only the run
    // still open at the end can pass it.
    const void *pLast = memrchr(pData, '<', size_t(nRead));
    m_nRun = pLast ? pData + nRead - static_cast<const char *>(pLast) - 1 : m_nRun + nRead;
    return m_pBudget->takeRun(m_nRun) ? nRead : -1;
}
