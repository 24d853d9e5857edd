#pragma once

// Internal to XlsxReader: a part's XML on its way to QXmlStreamReader, which
// holds a whole text, tag or comment before it reports it. The bytes since
// the last "<" are counted here and taken from the workbook's budget, so
// that one text of a gigabyte is refused before the reader collects it.

#include <QIODevice>

class XlsxBudget;

class XlsxRunDevice : public QIODevice
{
public:
    // Reads from pSource, which must stay open while this device is used.
    XlsxRunDevice(QIODevice *pSource, XlsxBudget *pBudget);

    bool isSequential() const override { return true; }
    bool atEnd() const override;

protected:
    qint64 readData(char *pData, qint64 nMaxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_pSource;
    XlsxBudget *m_pBudget;
    qint64 m_nRun = 0;
};
