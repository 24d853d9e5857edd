#pragma once

// Placeholder of the "Server console" tab until its issue builds it: the
// class, its constructor, title and signal; it shows nothing and does nothing.

#include <QWidget>

class CNSVClient;

class ZlbMainsrvView : public QWidget
{
    Q_OBJECT
public:
    ZlbMainsrvView(CNSVClient *pClient, QWidget *parent) : QWidget(parent)
    {
        Q_UNUSED(pClient)
        setWindowTitle(QStringLiteral("Server console"));
    }

signals:
    void OnCloseServerView();
};
