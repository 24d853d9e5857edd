#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;

// "Date parameters": the initial and the final date that take the place of
// "<INITIAL DATE?>" and "<FINAL DATE?>" in a search condition. A date the
// condition does not need is disabled and shows empty.
class ZlcAdvSearchParamsDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcAdvSearchParamsDlg(QWidget *pParent, bool bInitialNeeded, bool bFinalNeeded);

    // "yyyy-MM-dd", or empty when the field holds no valid date.
    QString initialDate() const;
    QString finalDate() const;

private:
    void buildForm();
    void setupField(QDateEdit *pField, bool bNeeded);

    QDateEdit *dte_Init = nullptr;
    QDateEdit *dte_Fin = nullptr;
    QPushButton *btn_OK = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
