#pragma once

// Placeholder of the owners dialog until its own work lands: the class, its
// constructor, title and signal; it edits nothing. It sits in app/ because
// both the main window and the lot dialog open it.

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
    // After each owner added and saved, with its name in capitals.
    void OnOwnerCreated(QString sOwner);
};
