#pragma once

// Placeholder of the owners dialog until its issue builds it: the class, its
// constructor and title and signal; it edits nothing.

#include <QDialog>
#include <QString>

class ZlcOwnersDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcOwnersDlg(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Owners"));
    }

signals:
    void OnOwnerCreated(QString sOwner);
};
