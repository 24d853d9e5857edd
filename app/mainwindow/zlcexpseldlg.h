#pragma once

#include <QDialog>
#include <QString>

// Placeholder of the selection of one stored format, which the export work
// builds: the class, its constructor and the name a caller reads. It lists
// nothing, so exec() answers "rejected" and the name stays empty.
class ZlcExpSelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcExpSelDlg(QWidget *pParent) : QDialog(pParent)
    {
        setObjectName(QStringLiteral("ZlcExpSelDlg"));
    }

    int exec() override { return QDialog::Rejected; }

    QString formatName() const { return QString(); }
};
