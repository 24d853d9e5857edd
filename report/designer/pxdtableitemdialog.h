#pragma once

#include "report/designer/pxditempropdialog.h"

#include <memory>

class PagrexItem;
class PagrexTableItem;
class PxdDocument;

// "Table settings": the ids of the item model and the table view a table item
// prints, its cell spacing, headers, borders, elided text, aspect ratio,
// pinning, hidden rows and columns and its print-when options. Nothing is
// written before accept(), which also marks the document modified.
class PxdTableItemDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    // The parent is the document that opens the dialog.
    PxdTableItemDialog(PagrexItem *item, QWidget *parent = nullptr);
    ~PxdTableItemDialog() override;

public slots:
    void accept() override;

private:
    struct Form;
    void buildForm();
    void load();
    void applyTable();

    std::unique_ptr<Form> m_form;
    PagrexTableItem *m_pItem; // null for an item that is no table item
};
