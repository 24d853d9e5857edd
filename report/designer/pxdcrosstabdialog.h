#pragma once

#include "report/designer/pxditempropdialog.h"

#include <QModelIndex>

#include <memory>

class QDataWidgetMapper;
class QItemDelegate;
class PagrexItem;
class PagrexCrossTabItem;
class PxdCrossTabCellModel;

// "Cross tab settings": a cross table's data source, hidden columns and
// column-title source, its sizes and spacings, the six section sizes, the
// parts printed, the pivot options, the print-when options and the styles of
// its nine cell kinds. The styles are edited as rows of a PxdCrossTabCellModel
// through a widget mapper: a widget's value reaches the row when the widget
// loses the focus. Nothing reaches the item before accept().
class PxdCrossTabDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    // The parent is the document that opens the dialog.
    PxdCrossTabDialog(PagrexItem *item, QWidget *parent = nullptr);
    ~PxdCrossTabDialog() override;

    PxdCrossTabCellModel *cellModel() const { return m_pModel; }

public slots:
    void accept() override;
    // Shows the cell kind of the list's current row.
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    struct Form;
    void buildForm();
    void buildTableTab();
    void buildCellsTab();
    void buildPivotTab();
    void mapCellWidgets();
    void load();
    void commitFocusedCellWidget();
    void applyTable();

    std::unique_ptr<Form> m_form;
    PagrexCrossTabItem *m_pItem; // null for an item that is no cross table

    PxdCrossTabCellModel *m_pModel = nullptr;
    QDataWidgetMapper *m_pMapper = nullptr;
    QItemDelegate *m_pDelegate = nullptr;
};
