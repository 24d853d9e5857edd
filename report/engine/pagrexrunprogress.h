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
    void reportRow(PagrexDataSource *source);

signals:
    void dataSourceOpen(const QString &dsID);
    void dataSourceOpened(const QString &dsID, int totalRows);
    void dataRowProgress(const QString &dsID, int row);
    void dataRowProgress(int row);
    void dataRowCount(int numRows);
    void sectionProgress(const QString &sectionID);
    void pageProgress(int page);

private:
    PagrexDirector *m_director;
    bool m_processEvents = false;
};
