#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QFrame;
class QPushButton;
class QSpinBox;

// The export format designer's choice of storage erasure columns: which
// erasure facts every disk contributes and for how many disks. It stores
// nothing; the caller reads both choices after an accepted run.
class ZlcExpErsSelDlg : public QDialog
{
    Q_OBJECT

public:
    // A fact: the column-name stem (the disk number follows it) and the
    // description.
    using Field = QPair<QString, QString>;

    explicit ZlcExpErsSelDlg(QWidget *pParent);

    // The ticked facts in the fixed order of the boxes, whatever order they
    // were ticked in; empty when none is ticked.
    QList<Field> selectedFields() const;
    // How many disks get columns, at least 1.
    int numDisks() const;

public slots:
    void OnSave();

private:
    void buildForm();

    QFrame *frm_Main = nullptr;
    QSpinBox *spn_NumDisks = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QList<QPair<QCheckBox *, Field>> m_boxes;
};
