#pragma once

// Placeholder of the "Detached devices" tab until its issue builds it: the
// class, its constructor, title and signal; it shows nothing and does nothing.

#include <QString>
#include <QWidget>

class ZlcDetachedDevsView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcDetachedDevsView(QWidget *parent) : QWidget(parent)
    {
        setWindowTitle(QStringLiteral("Detached devices"));
    }

signals:
    void OnUnitCreated(quint32 nUnitID, quint32 nLotID, QString sUser);
};
