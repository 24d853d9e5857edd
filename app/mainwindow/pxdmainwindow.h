#pragma once

// Placeholder of the report designer window until its issue builds it: the
// class, its constructor, title, connection hand-over and closing signal;
// it designs nothing.

#include <QByteArray>
#include <QCloseEvent>
#include <QMainWindow>
#include <QString>

class PxdMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    PxdMainWindow() : QMainWindow(nullptr) { setWindowTitle(QStringLiteral("Report designer")); }

    void setConnectionInfo(const QString &sServerId, const QByteArray &baCipherKey,
                           const QString &sConnectionName)
    {
        Q_UNUSED(sServerId)
        Q_UNUSED(baCipherKey)
        Q_UNUSED(sConnectionName)
    }

signals:
    void aboutToClose();

protected:
    void closeEvent(QCloseEvent *event) override
    {
        emit aboutToClose();
        QMainWindow::closeEvent(event);
    }
};
