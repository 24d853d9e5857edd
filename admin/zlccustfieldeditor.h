#pragma once

#include <QObject>
#include <QStringList>

#include "admin/zlccustfieldsview.h"

class QSqlQueryModel;
class ZlcCustFieldsTransaction;

// The "FIELD ATTRIBUTES" box of the custom-fields tab at work on the field
// the tab has in it: it fills the inputs from Clients_Custom, follows a
// change of type with the choices that type implies, checks the inputs and
// writes them back, and adds, edits and deletes the field's choices. The
// tab decides which field that is and whether it is open for changes; the
// box reads both from it. While a field is open, every statement runs in
// the tab's transaction.
class ZlcCustFieldEditor : public QObject
{
    Q_OBJECT
public:
    ZlcCustFieldEditor(ZlcCustFieldsView *pView, ZlcCustFieldsView::Form &form,
                       ZlcCustFieldsTransaction &transaction);
    ~ZlcCustFieldEditor() override;

    // The categories a field may not take; the list only answers "is it
    // there", so filling it again does no harm.
    void fillReservedCategories();
    // Binds the choices grid to its model; once, when the grids are made.
    void bindChoices();
    void connectInputs();
    // Shows the tab's field, or empty inputs for a new one after the listed fields.
    void loadAttributes();
    void loadChoices();
    // Enables what the mode and the field's type allow.
    void updateInputs();
    // Tells the user what is missing or wrong, with the input to fix focused.
    bool validate();
    // Writes the inputs to the open field at the position and commits the
    // tab's transaction; false keeps the field open.
    bool save(int nPosition);

private:
    bool isFieldOpen() const;
    void setupChoiceColumns();
    void setStoreInIndex(int nIndex);
    bool categoryExists();
    int choiceCount() const;
    bool runChoiceStatement(const QString &sSql, quint32 nId);
    void setCheckBoxChoices();
    void removeCheckBoxChoices();
    void removeAllChoices();
    bool choiceButtonsReady();
    bool runChoiceDialog(quint32 nChoiceId, bool bLabelReadOnly);

private slots:
    void OnFieldTypeChanged(QString sFieldType);
    void OnSelUnselProdTypes(bool bChecked);
    void OnUpperCase(QString sText);
    void OnAddChoice();
    void OnEditChoice();
    void OnDelChoice();

private:
    ZlcCustFieldsView *m_pView;
    ZlcCustFieldsView::Form &m_form;
    ZlcCustFieldsTransaction &m_transaction;
    QSqlQueryModel *m_pChoicesModel;
    // Device categories that the program's own audit pages already use.
    QStringList m_lReserved;
    bool m_bLoadingAttributes = false;
};
