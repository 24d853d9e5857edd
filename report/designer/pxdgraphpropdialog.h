#pragma once

#include "report/designer/pxditempropdialog.h"

#include <memory>

class PagrexItem;
class PxdDocument;

// "Graph/Custom item properties": where a graph item takes its definition
// from (static text, a data-source column or a file), the class id that
// picks its renderer, the column, the static definition and the print
// condition. OK writes every control back and marks the document modified,
// changed or not; Cancel writes nothing.
class PxdGraphPropDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    PxdGraphPropDialog(PagrexItem *item, PxdDocument *document);
    ~PxdGraphPropDialog() override;

public slots:
    void accept() override;

private:
    struct Form;
    void buildForm();
    void load();

    std::unique_ptr<Form> m_form;
};
