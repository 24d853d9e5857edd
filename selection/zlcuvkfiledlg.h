#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// "Units list for Sorvel/Pressak": which audit each line of the agents'
// unit-list file refers to, asked when double auditing is on. The latest
// audit is chosen at start.
class ZlcUVKFileDlg : public QDialog
{
    Q_OBJECT

public:
    enum AuditChoice { LatestAudit = 0, FirstAudit = 1, SecondAudit = 2 };

    explicit ZlcUVKFileDlg(QWidget *parent);

    // 0 latest, 1 first, 2 second audit; -1 when none is chosen.
    int auditChoice() const;

private:
    void buildForm();

    QFrame *frm_Main = nullptr;
    QFrame *frm_Controls = nullptr;
    QLabel *lbl_Title = nullptr;
    QRadioButton *rbt_1stAudit = nullptr;
    QRadioButton *rbt_LatestAudit = nullptr;
    QRadioButton *rbt_2ndAudit = nullptr;
    QFrame *frm_Btns = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Ok = nullptr;
};
