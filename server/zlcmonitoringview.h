#pragma once

#include <QDateTime>
#include <QWidget>

#include <memory>

class Grid;
class QTimer;
class ZlcMonitoringModel;
class ZlxQtitanGridCfg;

// The "Sorvel" tab: the agent log newest first, polled every
// "UVKMonitoring/RefreshInterval" seconds. While the tab is not on screen it
// counts the ERROR rows newer than the last one the user saw, and reports
// the count through its title ("Sorvel (n)") and the main window's alert.
// Leaving the tab stores the newest entry's time in
// "UVKMonitoring/LastErrorViewed", so the count goes on across runs.
class ZlcMonitoringView : public QWidget
{
    Q_OBJECT
public:
    // The poll period in seconds: at least 1 (0 would poll on every pass of
    // the event loop), at most what the timer's millisecond count holds.
    static constexpr int kMinInterval = 1;
    static constexpr int kMaxInterval = 2147483;

    explicit ZlcMonitoringView(QWidget *parent = nullptr);
    ~ZlcMonitoringView() override;

    int newErrorCount() const { return m_nNewErrors; }
    QDateTime lastErrorViewed() const { return m_lastErrorViewed; }
    int refreshInterval() const { return m_nRefreshInterval; }
    int pollPeriodMs() const;
    const QTimer *pollTimer() const { return m_pTimer; }
    Grid *grid() const;
    ZlcMonitoringModel *model() const { return m_pModel; }

signals:
    void OnChangeTabTitle(QString sOldTitle, QString sNewTitle);
    void OnShowAlert(QString sCaption);
    void OnHideAlert();

public slots:
    void OnResetLogGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnSetStyles();
    void OnLoadData();
    void OnUpdateAlerts();
    void OnSaveSettings();

protected:
    void showEvent(QShowEvent *pEvent) override;
    void hideEvent(QHideEvent *pEvent) override;

private:
    struct Form;

    void buildForm();
    void updateTabTitle();
    void rememberLastErrorViewed();
    void setupLogColumns();
    void countNewErrors();

    std::unique_ptr<Form> m_form;

    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlcMonitoringModel *m_pModel = nullptr;
    QTimer *m_pTimer = nullptr;
    bool m_bCounting = true;
    QDateTime m_lastErrorViewed;
    int m_nNewErrors = 0;
    int m_nRefreshInterval = 15;
};
