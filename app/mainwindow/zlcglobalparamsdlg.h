#pragma once

// Placeholder of the global-parameters dialog until its issue builds it: the class, its
// constructor and title and signal; it edits nothing.

#include <QDialog>

class ZlcGlobalParamsDLg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcGlobalParamsDLg(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Parameters"));
    }

signals:
    void OnUpdsParams();
};
