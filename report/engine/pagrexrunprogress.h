#pragma once

#include <QObject>

class PagrexDataSource;
class PagrexDirector;

// What a run tells about its progress while it goes: the sources it opens,
// the rows and sections it renders, the pages it begins. The report object
// passes it on. A double pass reports its two passes as one range.
class PagrexRunProgress : public QObject
{
    Q_OBJECT

public:
    explicit PagrexRunProgress(PagrexDirector *director);

    // Lets the event loop run at each step, so that a window stays responsive.
    void setProcessEvents(bool on) { m_processEvents = on; }
    void letEventsRun();
    // The source's rows as the progress range counts them.
    int rowCount(PagrexDataSource *source) const;
    // The per-row and per-section signals, sent only while something may
    // listen to them: a run of a million rows would otherwise pay three
    // signal calls a row for no one.
    void reportRow(PagrexDataSource *source)
    {
        if (m_rowListeners > 0)
            sendRowProgress(source);
    }
    void reportSection(const QString &sectionID)
    {
        if (m_sectionListeners > 0)
            emit sectionProgress(sectionID);
    }

signals:
    void dataSourceOpen(const QString &dsID);
    void dataSourceOpened(const QString &dsID, int totalRows);
    void dataRowProgress(const QString &dsID, int row);
    void dataRowProgress(int row);
    void dataRowCount(int numRows);
    void sectionProgress(const QString &sectionID);
    void pageProgress(int page);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void sendRowProgress(PagrexDataSource *source);
    void countListener(const QMetaMethod &signal, int change);

    PagrexDirector *m_director;
    bool m_processEvents = false;
    // Never below the true number of connections: a disconnection Qt does
    // not report (a receiver deleted, or all at once) leaves them higher,
    // which costs only a signal sent to no one.
    int m_rowListeners = 0;
    int m_sectionListeners = 0;
};
