#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The modal dialog that adds a package (ID 0) or edits one. Package numbers
// are unique whatever the type; an edit that renumbers or retypes the
// package moves its units along in the same transaction.
class ZlcAddPackageDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcAddPackageDlg(QWidget *pParent, quint32 nPackageID);

public slots:
    void OnSave();
    void OnCancel();
    void OnCommentValidateInputLength();

private:
    void buildForm();
    QLineEdit *addMeasureEdit(const char *pName);
    void prepareForm();
    void fillTypes();
    void loadPackage();
    void loadNewPackage();
    void loadExistingPackage();
    void attachValidators();
    void connectControls();
    bool validatePackage();
    bool numberIsTaken() const;
    bool writePackage();
    bool moveUnits();
    double measureValue(const QLineEdit *pEdit) const;
    QString formatMeasure(double value) const;
    void refuse(const QString &sText, QWidget *pFocus);

    quint32 m_nPackageId;
    bool m_bNewPackage;
    // Set only when the edited package's row was read; without it the
    // units step would move every unit that belongs to no package.
    bool m_bLoaded = false;
    QString m_sOldType;
    QString m_sOldNumber;

    QFrame *frm_Main = nullptr;
    QFrame *frm_Ctrls = nullptr;
    QComboBox *cmb_PGType = nullptr;
    QLineEdit *lne_PGNumber = nullptr;
    QLineEdit *lne_Location = nullptr;
    QLabel *lbl_StatusValue = nullptr;
    QLineEdit *lne_Weight = nullptr;
    QLineEdit *lne_Length = nullptr;
    QLineEdit *lne_Width = nullptr;
    QLineEdit *lne_Height = nullptr;
    QPlainTextEdit *edt_Comments = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
