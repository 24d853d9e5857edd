#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The logged-in user changes his own application password: the current one,
// compared with what Users holds now, the new one under the password rules,
// and its confirmation. For the user "manager" the MySQL account of that
// name takes the new password too. The dialog ends accepted only once the
// new password is stored; every failure keeps it open, so a forced change
// that did not happen is never counted as done.
class ZlcPwdDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlcPwdDlg(QWidget *pParent);

public slots:
    void OnOK();
    void OnCancel();

private:
    void buildForm();
    bool validateInput();
    bool refuse(const QString &sMessage, QLineEdit *pFocus = nullptr);

    QLineEdit *lne_CurrPwd = nullptr;
    QLineEdit *lne_NewPwd = nullptr;
    QLineEdit *lne_ConfPwd = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
