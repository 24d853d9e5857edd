#pragma once

#include <QDialog>
#include <QString>

#include <memory>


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
    struct Form;

    void buildForm();

    std::unique_ptr<Form> m_form;

    QString m_sName;
    int m_nShowInKind = 0;
    int m_nDescriptionTransform = 0;
};
