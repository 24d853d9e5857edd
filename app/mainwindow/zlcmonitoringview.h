#pragma once

// Placeholder of the agent-monitoring tab until its issue builds it: the
// class, its constructor, title and signals; it reads nothing and does nothing.

#include <QString>
#include <QWidget>

class ZlcMonitoringView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcMonitoringView(QWidget *parent) : QWidget(parent)
    {
        setWindowTitle(QStringLiteral("Sorvel"));
    }

signals:
    void OnChangeTabTitle(QString sOldTitle, QString sNewTitle);
    void OnShowAlert(QString sCaption);
    void OnHideAlert();
};
