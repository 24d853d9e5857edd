#pragma once

// Placeholder of the local options dialog until its issue builds it: the class, its
// constructor and title; it edits nothing.

#include <QDialog>

class ZlcOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcOptionsDlg(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Options"));
    }
};
