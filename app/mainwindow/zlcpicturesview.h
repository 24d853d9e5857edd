#pragma once

// Placeholder of the model-picture catalogue tab until its issue builds it: the class, its
// constructor and title; it shows nothing and does nothing.

#include <QWidget>

class ZlcPicturesView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcPicturesView(QWidget *parent) : QWidget(parent)
    {
        setWindowTitle(QStringLiteral("Edit pictures"));
    }
};
