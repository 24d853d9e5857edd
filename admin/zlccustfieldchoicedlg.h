#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Adds one choice to a custom field or edits one, in Clients_CustomData. The
// custom-fields tab runs it while a field is open, on the tab's own
// connection, so what it writes is committed or discarded with the field.
// Accepted means the choice was written; a failed statement keeps the dialog
// open with the database's text.
class ZlcCustFieldChoiceDlg : public QDialog
{
    Q_OBJECT
public:
    // nChoiceId 0 adds a choice; nMaxValueLength is the destination column's
    // (at most 60 is taken); sConnection is the open field's connection.
    ZlcCustFieldChoiceDlg(QWidget *pParent, quint32 nFieldId, quint32 nChoiceId, int nMaxValueLength,
                          bool bLabelReadOnly, const QString &sConnection);

public slots:
    void OnSave();

private:
    void buildForm();
    void loadChoice();
    bool writeChoice(const QString &sLabel, const QString &sValue, bool bDefault);
    bool clearOtherDefaults();

    quint32 m_nFieldId;
    quint32 m_nChoiceId;
    QString m_sConnection;
    QLineEdit *lne_Label = nullptr;
    QLineEdit *lne_Value = nullptr;
    QCheckBox *cbx_Default = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
