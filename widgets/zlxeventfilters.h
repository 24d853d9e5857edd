#pragma once

#include <QObject>

// Watches the frame's activation and gives its title bar the matching look.
class ZlxEventFilters : public QObject
{
    Q_OBJECT
public:
    explicit ZlxEventFilters(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
