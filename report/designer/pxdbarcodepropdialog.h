#pragma once

#include "report/designer/pxditempropdialog.h"

#include <QPointer>

#include <memory>

class QAbstractButton;
class QCompleter;
class PagrexItem;
class PxdDocument;

// "Barcode properties": the symbology of a barcode item, where its data
// comes from (static code, column, parameter, script or template
// expression), the symbol's appearance and the options only some
// symbologies use, with the print condition. OK and Apply write everything
// back and re-encode the symbol; Apply keeps the dialog open, and what it
// wrote stays when the dialog is then cancelled. Nothing is validated: data
// the symbology cannot encode is stored as entered.
class PxdBarcodePropDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    PxdBarcodePropDialog(PagrexItem *item, PxdDocument *document);
    ~PxdBarcodePropDialog() override;

public slots:
    void sourceChanged(int kind);
    void accept() override;
    void onEditExpression();
    void apply(QAbstractButton *button);

private:
    struct Form;
    void buildForm();
    void buildSourceGroup(QWidget *parent);
    QWidget *buildAppearanceTab();
    QWidget *buildOptionsTab();
    void setTabOrders();
    void fillSymbologies();
    void load();
    // The barcode's own controls; the print condition is the frame's.
    void writeBarcode();

    std::unique_ptr<Form> m_form;
    QPointer<QCompleter> m_pCompleter;
};
