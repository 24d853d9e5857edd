#pragma once

// Placeholder of the lookup-tables tab until its issue builds it: the class, its
// constructor and title; it shows nothing and does nothing.

#include <QWidget>

class ZlcTablesView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcTablesView(QWidget *parent) : QWidget(parent)
    {
        setWindowTitle(QStringLiteral("Tables"));
    }
};
