#pragma once

// Placeholder of the custom-fields tab until its issue builds it: the class, its
// constructor and title; it shows nothing and does nothing.

#include <QWidget>

class ZlcCustFieldsView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcCustFieldsView(QWidget *parent) : QWidget(parent)
    {
        setWindowTitle(QStringLiteral("Custom fields"));
    }
};
