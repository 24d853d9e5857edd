#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The small modal dialog in which the user names a new report template and
// chooses what its Params keep: the show-in kind (the views that offer it)
// and the description transform (the defect-code column that stands for a
// code). It stores nothing: the designer reads the three results after an
// accepted exec() and saves the template itself. prepareCopy() presets it
// for "Edit a copy" of a stored template.
class ZlbNewReportDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlbNewReportDlg(QWidget *parent = nullptr);
    ~ZlbNewReportDlg() override;

    // "Copy of <name>" with the copied template's kind and transform.
    void prepareCopy(const QString &copiedName, int showInKind, int descriptionTransform);

    // The name as typed, blanks included; set only by Save.
    QString reportName() const { return m_sName; }
    int showInKind() const { return m_nShowInKind; }
    int descriptionTransform() const { return m_nDescriptionTransform; }

private slots:
    void OnSave();
    void OnCancel();

private:
    void buildForm();

    QFrame *frm_Main = nullptr;
    QLabel *lbl_Name = nullptr;
    QLineEdit *lne_Name = nullptr;
    QLabel *lbl_GridType = nullptr;
    QComboBox *cmb_GridType = nullptr;
    QLabel *lbl_ErrorCodes = nullptr;
    QComboBox *cmb_ErrorCodes = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;

    QString m_sName;
    int m_nShowInKind = 0;
    int m_nDescriptionTransform = 0;
};
