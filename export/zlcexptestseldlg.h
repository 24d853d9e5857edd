#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QFrame;
class QPushButton;

// The export format designer's choice of test-result columns: one box per
// hardware test, computers' and mobiles' apart. The caller reads the ticked
// tests after an accepted run.
class ZlcExpTestSelDlg : public QDialog
{
    Q_OBJECT

public:
    // A test: its key (the column's Name, by which the export run finds the
    // result) and the column caption.
    using Test = QPair<QString, QString>;

    explicit ZlcExpTestSelDlg(QWidget *pParent);

    // The ticked tests, in the order of the boxes (computers first, top to
    // bottom); empty when none is ticked.
    QList<Test> selectedTests() const;

public slots:
    void OnSave();

private:
    void buildForm();

    QFrame *frm_Main = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QList<QPair<QCheckBox *, Test>> m_boxes;
};
