/*
 * Shows a table item's settings in a form and writes them back when the dialog is accepted. The
 * constructor builds the widgets and then loads them, in that order because load uses the pointers
 * buildForm stores in Form. m_pItem is null when the given item isn't a PagrexTableItem; the table
 * fields then keep their initial state and accept goes straight to acceptItem. load and applyTable
 * must cover the same fields, or accepting would overwrite a setting with a control that was never
 * filled.
 */
#include "report/designer/pxdtableitemdialog.h"

#include "report/items/pagrextableitem.h"
#include "widgets/zlxnamedwidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Holds pointers only: the widgets belong to their Qt parents, and the pointers are null until
// buildForm has run.
struct PxdTableItemDialog::Form
{
    QLineEdit *wModelID = nullptr;
    QLineEdit *wTableViewID = nullptr;
    QDoubleSpinBox *wCellSpacing = nullptr;
    QCheckBox *wShowHHeader = nullptr;
    QCheckBox *wPinLeft = nullptr;
    QCheckBox *wShowVHeader = nullptr;
    QCheckBox *wPinRight = nullptr;
    QCheckBox *wShowCellBorders = nullptr;
    QCheckBox *cbForceAspectRatio = nullptr;
    QCheckBox *wElidedMode = nullptr;
    QLineEdit *wHiddenRows = nullptr;
    QLineEdit *wHiddenColumns = nullptr;
};

PxdTableItemDialog::PxdTableItemDialog(PagrexItem *item, QWidget *parent)
    : PxdItemPropDialog(item, parent)
    , m_form(new Form)
    , m_pItem(dynamic_cast<PagrexTableItem *>(item))
{
    buildForm();
    load();
}

PxdTableItemDialog::~PxdTableItemDialog() = default;

void PxdTableItemDialog::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("PxdTableItemDialog"));
    setWindowTitle(tr("Table settings"));
    resize(571, 410);
    auto *layout = new QVBoxLayout(this);

    auto *options = zlxNamed(new QGroupBox(tr("Table Options"), this), "gbTableOptions");
    auto *optionsLayout = new QFormLayout(options);
    f.wModelID = zlxNamed(new QLineEdit(options), "wModelID");
    f.wTableViewID = zlxNamed(new QLineEdit(options), "wTableViewID");
    // Spacing is a floating-point value: a whole-number box would cut a
    // stored 2.7 to 2 on every OK.
    f.wCellSpacing = zlxNamed(new QDoubleSpinBox(options), "wCellSpacing");
    // Stored values are clamped and rounded on load, and go back that way on accept: 120 becomes
    // 99, 2.718 becomes 2.72.
    f.wCellSpacing->setRange(0, 99);
    f.wCellSpacing->setDecimals(2);
    f.wCellSpacing->setMaximumWidth(100);
    optionsLayout->addRow(tr("Item model ID:"), f.wModelID);
    optionsLayout->addRow(tr("Table view ID:"), f.wTableViewID);
    optionsLayout->addRow(tr("Cell spacing:"), f.wCellSpacing);
    layout->addWidget(options);

    auto *visibility = zlxNamed(new QGroupBox(tr("Visibility and Align"), this), "gbVisibility");
    auto *grid = new QGridLayout(visibility);
    f.wShowHHeader = zlxNamed(new QCheckBox(tr("Show horizontal header"), visibility), "wShowHHeader");
    // Independent of wPinRight: both may be checked at once.
    f.wPinLeft = zlxNamed(new QCheckBox(tr("Pin to left"), visibility), "wPinLeft");
    f.wShowVHeader = zlxNamed(new QCheckBox(tr("Show vertical header"), visibility), "wShowVHeader");
    f.wPinRight = zlxNamed(new QCheckBox(tr("Pin to right"), visibility), "wPinRight");
    f.wShowCellBorders = zlxNamed(new QCheckBox(tr("Show cell borders"), visibility), "wShowCellBorders");
    f.cbForceAspectRatio = zlxNamed(new QCheckBox(tr("Force aspect ratio"), visibility), "cbForceAspectRatio");
    f.wElidedMode = zlxNamed(new QCheckBox(tr("Elided text mode"), visibility), "wElidedMode");
    // Hidden rows and columns are plain text in both directions; the dialog passes on what was
    // typed without parsing it.
    f.wHiddenRows = zlxNamed(new QLineEdit(visibility), "wHiddenRows");
    f.wHiddenColumns = zlxNamed(new QLineEdit(visibility), "wHiddenColumns");
    grid->addWidget(f.wShowHHeader, 0, 0);
    grid->addWidget(f.wPinLeft, 0, 1);
    grid->addWidget(f.wShowVHeader, 1, 0);
    grid->addWidget(f.wPinRight, 1, 1);
    grid->addWidget(f.wShowCellBorders, 2, 0);
    grid->addWidget(f.cbForceAspectRatio, 2, 1);
    grid->addWidget(f.wElidedMode, 3, 0);
    auto *rowsLayout = new QFormLayout;
    rowsLayout->addRow(tr("Hidden rows:"), f.wHiddenRows);
    rowsLayout->addRow(tr("Hidden columns:"), f.wHiddenColumns);
    // Starts at row 4 and spans both columns, so that the two fields get the full width under the
    // check boxes.
    grid->addLayout(rowsLayout, 4, 0, 2, 2);
    layout->addWidget(visibility);
    // Called after both groups are in the layout, so that the foot comes below them.
    addFoot(layout);

    // Left to itself, focus would follow the order of creation and jump between the columns; this
    // chain goes down the left check boxes, then to the two pins, then to the buttons.
    QWidget::setTabOrder(f.wModelID, f.wTableViewID);
    QWidget::setTabOrder(f.wTableViewID, f.wCellSpacing);
    QWidget::setTabOrder(f.wCellSpacing, f.wShowHHeader);
    QWidget::setTabOrder(f.wShowHHeader, f.wShowVHeader);
    QWidget::setTabOrder(f.wShowVHeader, f.wShowCellBorders);
    QWidget::setTabOrder(f.wShowCellBorders, f.wElidedMode);
    QWidget::setTabOrder(f.wElidedMode, f.wPinLeft);
    QWidget::setTabOrder(f.wPinLeft, f.wPinRight);
    QWidget::setTabOrder(f.wPinRight, buttonBox());
}

void PxdTableItemDialog::load()
{
    Form &f = *m_form;
    // Comes before the check below, because it applies to items that aren't tables too.
    loadPrintWhen();
    // An item that only carries the table's type code has nothing more to show.
    if (!m_pItem)
        return;
    // No control has a signal connected in this dialog's code, so filling them writes nothing back
    // to the item.
    f.wModelID->setText(m_pItem->modelID());
    f.wTableViewID->setText(m_pItem->tableViewID());
    f.wCellSpacing->setValue(m_pItem->cellSpacing());
    f.wElidedMode->setChecked(m_pItem->elidedMode());
    f.wShowCellBorders->setChecked(m_pItem->showBorder());
    f.wShowHHeader->setChecked(m_pItem->showHeaderH());
    f.wShowVHeader->setChecked(m_pItem->showHeaderV());
    f.wPinLeft->setChecked(m_pItem->pinToLeft());
    f.wPinRight->setChecked(m_pItem->pinToRight());
    f.wHiddenRows->setText(m_pItem->hiddenRows());
    f.wHiddenColumns->setText(m_pItem->hiddenColumns());
    f.cbForceAspectRatio->setChecked(m_pItem->forcedAspectRatio());
}

void PxdTableItemDialog::accept()
{
    // The table's values are on the item before acceptItem runs, which is called with or without a
    // table.
    if (m_pItem)
        applyTable();
    acceptItem();
}

void PxdTableItemDialog::applyTable()
{
    // Needs m_pItem, which accept has checked. Each value is written whether or not the user
    // changed it.
    Form &f = *m_form;
    m_pItem->setModelID(f.wModelID->text());
    m_pItem->setTableViewID(f.wTableViewID->text());
    m_pItem->setCellSpacing(f.wCellSpacing->value());
    m_pItem->setElidedMode(f.wElidedMode->isChecked());
    m_pItem->setShowBorder(f.wShowCellBorders->isChecked());
    m_pItem->setShowHeaderH(f.wShowHHeader->isChecked());
    m_pItem->setShowHeaderV(f.wShowVHeader->isChecked());
    m_pItem->setPinToLeft(f.wPinLeft->isChecked());
    m_pItem->setPinToRight(f.wPinRight->isChecked());
    m_pItem->setHiddenRows(f.wHiddenRows->text());
    m_pItem->setHiddenColumns(f.wHiddenColumns->text());
    m_pItem->setForcedAspectRatio(f.cbForceAspectRatio->isChecked());
}
