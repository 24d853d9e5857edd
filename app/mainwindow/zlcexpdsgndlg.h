#pragma once

// Placeholder of the export-format designer until its issue builds it: the class, its
// constructor and title; it edits nothing.

#include <QDialog>

class ZlcExpDsgnDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcExpDsgnDlg(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Export designer"));
    }
};
