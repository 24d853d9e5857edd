#pragma once

// Placeholder of the password-change dialog until its issue builds it: the class, its
// constructor and title; it edits nothing.

#include <QDialog>

class ZlcPwdDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcPwdDlg(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Change Password"));
    }
};
