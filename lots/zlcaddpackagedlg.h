#pragma once

#include <memory>

#include <QDialog>
#include <QString>

class QLineEdit;

// The modal dialog that adds a package (ID 0) or edits one. Package numbers
// are unique whatever the type; an edit that renumbers or retypes the
// package moves its units along in the same transaction.
class ZlcAddPackageDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcAddPackageDlg(QWidget *pParent, quint32 nPackageID);
    ~ZlcAddPackageDlg() override;

public slots:
    void OnSave();
    void OnCancel();
    void OnCommentValidateInputLength();

private:
    struct Form;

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

    std::unique_ptr<Form> m_form;
    quint32 m_nPackageId;
    bool m_bNewPackage;
    // Set only when the edited package's row was read; without it the
    // units step would move every unit that belongs to no package.
    bool m_bLoaded = false;
    QString m_sOldType;
    QString m_sOldNumber;

};
