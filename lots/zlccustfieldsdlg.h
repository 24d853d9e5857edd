#pragma once

#include <QDialog>
#include <QList>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;
class ZlcCustomField;

// The form in which the operator of the detached-devices audit fills in the
// custom fields defined for "HWX-DET". It builds every row as it is created,
// so each field has its input (with the choices' defaults) before the form
// is ever shown, and links each field to its input. The inputs are the
// store: the form keeps what was typed across openings, saves nothing, and
// only refuses OK while a mandatory field is empty.
class ZlcCustFieldsDlg : public QDialog
{
    Q_OBJECT
public:
    // The fields belong to the caller and must outlive the form.
    ZlcCustFieldsDlg(const QList<ZlcCustomField *> &lFields, QWidget *pParent);

    int labelWidth() const { return m_nLabelWidth; }

public slots:
    void OnOkClick();
    void OnBtnGroupToggled(QAbstractButton *pBtn, bool bOn);

private:
    void buildForm();
    void buildRows();

    QList<ZlcCustomField *> m_lFields;
    int m_nLabelWidth = 20;
    QVBoxLayout *m_pRowsLayout = nullptr;
    QWidget *m_pContent = nullptr;
    QPushButton *btn_OK = nullptr;
};
