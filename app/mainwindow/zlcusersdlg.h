#pragma once

// Placeholder of the users dialog until its issue builds it: the class, its
// constructor and title and signal; it edits nothing.

#include <QDialog>
#include <QString>

class ZlcUsersDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcUsersDlg(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Users"));
    }

signals:
    void OnAddRemUser(QString sUserName, bool bRemoved);
};
