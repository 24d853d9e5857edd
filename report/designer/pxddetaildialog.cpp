/*
 * Edits the detail sections of a document's definition through a table model with one row per
 * section. The list view shows the rows, and a widget mapper ties the form's fields to the current
 * one; a further column keeps a pointer to the section behind each row. Field edits, removals and
 * moves stay in the model until applyChanges writes them back, whereas a new detail enters the
 * definition at once and is taken out again on reject. Any change sets a modified flag, without
 * which validating and applying do nothing beyond submitting the form.
 */
#include "report/designer/pxddetaildialog.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxddetailitemdelegate.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdgroupdialog.h"
#include "report/designer/pxdpanelbuttons.h"
#include "report/designer/pxdstandardpointeritem.h"
#include "report/engine/pagrexaltrowbackground.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A new detail starts this high, in millimetres.
constexpr double kNewDetailHeight = 10;

// The captions are translated in the context "PxdDetailDialogUI", whereas tr() in this class looks
// in another one. Replacing one call by the other would lose the existing translations.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdDetailDialogUI", source);
}

QLabel *label(const char *name, const char *caption, QWidget *parent)
{
    auto *l = new QLabel(text(caption), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Non-owning pointers to the widgets; Qt's parent tree deletes them. They are null until buildForm
// and the two tab builders have run.
struct PxdDetailDialog::Form
{
    QSplitter *splitter = nullptr;
    QListView *listView = nullptr;
    PxdPanelButtons *panelButtons = nullptr;
    QTabWidget *tabWidget = nullptr;
    QLineEdit *leDetailID = nullptr;
    QDoubleSpinBox *spHeight = nullptr;
    QComboBox *comboDataSource = nullptr;
    QLineEdit *pageBreakCond = nullptr;
    QCheckBox *cbNewPage = nullptr;
    QComboBox *comboDataSource2 = nullptr;
    QComboBox *comboAlternateMode = nullptr;
    QCheckBox *cbAlternateDefaultColor = nullptr;
    QLineEdit *alternateColor = nullptr;
    QPushButton *btnGrouping = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// Passing no detail opens the dialog on the first row.
PxdDetailDialog::PxdDetailDialog(PxdDocument *document, QWidget *parent)
    : PxdDetailDialog(document, nullptr, parent)
{
}

// The order of the steps matters: the form must exist before the model is attached, and the rows
// must be filled before changes are watched. The row for the given detail is selected last, when
// the signals that load it into the form are connected. A detail the definition does not hold is
// ignored in favour of the first row.
PxdDetailDialog::PxdDetailDialog(PxdDocument *document, PagrexSection *detail, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pDocument(document)
{
    buildForm();
    Form &f = *m_form;
    const QList<PagrexSection *> details = document->definition()->details();
    m_pModel = new QStandardItemModel(details.size(), ColumnCount, this);
    for (int row = 0; row < details.size(); ++row)
        fillRow(details.at(row), row, 0);
    // Connected only after the rows are filled, so that loading them does not mark the dialog as
    // modified.
    connect(m_pModel, &QStandardItemModel::itemChanged, this, &PxdDetailDialog::onChanged);
    m_bModified = false;

    f.listView->setModel(m_pModel);
    f.listView->setModelColumn(IdColumn);
    // The combos get their entries before the mapper loads the first row, so that the row's
    // sources can be found in them.
    fillSourceCombos();
    mapWidgets();

    // The view creates its selection model in setModel, so this connection has to come after it.
    connect(f.listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdDetailDialog::slotItemChanged);
    connect(f.panelButtons->btnAdd, &QPushButton::clicked, this, &PxdDetailDialog::add);
    connect(f.panelButtons->btnRemove, &QPushButton::clicked, this, &PxdDetailDialog::remove);
    connect(f.panelButtons->btnUp, &QPushButton::clicked, this, &PxdDetailDialog::up);
    connect(f.panelButtons->btnDown, &QPushButton::clicked, this, &PxdDetailDialog::down);
    connect(f.btnGrouping, &QPushButton::clicked, this, &PxdDetailDialog::doGrouping);
    // This signal comes for each button of the box; apply picks out its own by role, while Ok and
    // Cancel also reach accept and reject through the connections made in buildForm.
    connect(f.buttonBox, &QDialogButtonBox::clicked, this, &PxdDetailDialog::apply);

    // With no details -1 remains, and no row is selected.
    int first = details.isEmpty() ? -1 : 0;
    if (detail && details.contains(detail))
        first = details.indexOf(detail);
    if (first >= 0)
        f.listView->setCurrentIndex(m_pModel->index(first, IdColumn));

    PxdFormGeometry::keep(this, f.splitter);
}

// Form is complete only in this source, so unique_ptr needs the destructor defined here.
PxdDetailDialog::~PxdDetailDialog() = default;

// Creates all widgets and connects Ok and Cancel. The tabs are built before the tab order is set,
// because that chain names fields which the general tab creates.
void PxdDetailDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdDetailDialogUI"));
    resize(690, 405);
    setWindowTitle(text("Detail settings"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    f.splitter = new QSplitter(Qt::Horizontal, this);
    f.splitter->setObjectName(QStringLiteral("splitter"));
    auto *gbLeft = new QGroupBox(text("Details"), f.splitter);
    gbLeft->setObjectName(QStringLiteral("gbLeft"));
    auto *layDetails = new QHBoxLayout(gbLeft);
    layDetails->setObjectName(QStringLiteral("layDetails"));
    f.listView = new QListView(gbLeft);
    f.listView->setObjectName(QStringLiteral("listView"));
    // The list is only for choosing a row; the ID is edited in the form, through the mapper.
    f.listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layDetails->addWidget(f.listView, 1);
    auto *layAddBtn = new QVBoxLayout;
    layAddBtn->setObjectName(QStringLiteral("layAddBtn"));
    f.panelButtons = new PxdPanelButtons(gbLeft);
    f.panelButtons->setObjectName(QStringLiteral("panelButtons"));
    layAddBtn->addWidget(f.panelButtons);
    layAddBtn->addStretch(1);
    layDetails->addLayout(layAddBtn);

    f.tabWidget = new QTabWidget(f.splitter);
    f.tabWidget->setObjectName(QStringLiteral("tabWidget"));
    buildGeneralTab();
    buildSpecialTab();
    f.tabWidget->setCurrentIndex(0);
    // Both widgets are already children of the splitter; adding them again in this order puts the
    // list on the left and the tabs on the right.
    f.splitter->addWidget(gbLeft);
    f.splitter->addWidget(f.tabWidget);

    auto *btnLayout = new QHBoxLayout;
    btnLayout->setObjectName(QStringLiteral("btnLayout"));
    f.btnGrouping = new QPushButton(text("Groups..."), this);
    f.btnGrouping->setObjectName(QStringLiteral("btnGrouping"));
    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                       Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    btnLayout->addWidget(f.btnGrouping);
    btnLayout->addWidget(f.buttonBox, 1);
    layout->addWidget(f.splitter, 20);
    layout->addLayout(btnLayout, 1);
    // Only Ok raises accepted; Apply has a role of its own and is handled in apply.
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &PxdDetailDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &PxdDetailDialog::reject);

    setTabOrder(f.listView, f.leDetailID);
    setTabOrder(f.leDetailID, f.spHeight);
    setTabOrder(f.spHeight, f.comboDataSource);
    setTabOrder(f.comboDataSource, f.pageBreakCond);
    setTabOrder(f.pageBreakCond, f.buttonBox);
    setTabOrder(f.buttonBox, f.btnGrouping);
}

void PxdDetailDialog::buildGeneralTab()
{
    Form &f = *m_form;
    auto *tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    auto *column = new QVBoxLayout(tab);
    column->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *properties = new QGroupBox(text("Detail properties"), tab);
    properties->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(properties);
    grid->setObjectName(QStringLiteral("Layout_5554"));
    f.leDetailID = new QLineEdit(properties);
    f.leDetailID->setObjectName(QStringLiteral("leDetailID"));
    f.spHeight = new QDoubleSpinBox(properties);
    f.spHeight->setObjectName(QStringLiteral("spHeight"));
    // The spin box stops at 99.99 by default, which would cut larger section heights when a row is
    // loaded.
    f.spHeight->setMaximum(999.99);
    f.spHeight->setSuffix(QStringLiteral(" mm"));
    f.comboDataSource = new QComboBox(properties);
    f.comboDataSource->setObjectName(QStringLiteral("comboDataSource"));
    grid->addWidget(label("label_2", "Detail ID", properties), 0, 0);
    grid->addWidget(f.leDetailID, 0, 1);
    grid->addWidget(label("label_3", "Height", properties), 1, 0);
    grid->addWidget(f.spHeight, 1, 1);
    grid->addWidget(label("label_4", "Data source", properties), 2, 0);
    grid->addWidget(f.comboDataSource, 2, 1);
    column->addWidget(properties);

    auto *gbBreak = new QGroupBox(text("Page break"), tab);
    gbBreak->setObjectName(QStringLiteral("gbBreak"));
    auto *layPbreak = new QVBoxLayout(gbBreak);
    layPbreak->setObjectName(QStringLiteral("layPbreak"));
    f.pageBreakCond = new QLineEdit(gbBreak);
    f.pageBreakCond->setObjectName(QStringLiteral("pageBreakCond"));
    f.cbNewPage = new QCheckBox(text("Starts on new page"), gbBreak);
    f.cbNewPage->setObjectName(QStringLiteral("cbNewPage"));
    layPbreak->addWidget(label("label", "Break condition (logical expression)", gbBreak));
    layPbreak->addWidget(f.pageBreakCond);
    layPbreak->addWidget(f.cbNewPage);
    column->addWidget(gbBreak);
    column->addStretch(1);
    f.tabWidget->addTab(tab, text("General"));
}

void PxdDetailDialog::buildSpecialTab()
{
    Form &f = *m_form;
    auto *tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab_2"));
    auto *column = new QVBoxLayout(tab);
    column->setObjectName(QStringLiteral("verticalLayout_3"));

    auto *secondary = new QGroupBox(text("Secondary data source"), tab);
    secondary->setObjectName(QStringLiteral("groupBox_2"));
    auto *form = new QFormLayout(secondary);
    form->setObjectName(QStringLiteral("formLayout"));
    f.comboDataSource2 = new QComboBox(secondary);
    f.comboDataSource2->setObjectName(QStringLiteral("comboDataSource2"));
    form->addRow(label("label_6", "Secondary data source", secondary), f.comboDataSource2);
    column->addWidget(secondary);

    auto *alternating = new QGroupBox(text("Alternating rows"), tab);
    alternating->setObjectName(QStringLiteral("groupBox_3"));
    auto *form2 = new QFormLayout(alternating);
    form2->setObjectName(QStringLiteral("formLayout_2"));
    form2->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f.comboAlternateMode = new QComboBox(alternating);
    f.comboAlternateMode->setObjectName(QStringLiteral("comboAlternateMode"));
    // The position of an entry is the stored mode: 0 disabled, 1 odd rows, 2 even rows. Reordering
    // or inserting entries would change the meaning of saved details.
    f.comboAlternateMode->addItems({text("Disabled"), text("Odd rows"), text("Even rows")});
    f.cbAlternateDefaultColor = new QCheckBox(text("Use default background color"), alternating);
    f.cbAlternateDefaultColor->setObjectName(QStringLiteral("cbAlternateDefaultColor"));
    f.alternateColor = new QLineEdit(alternating);
    f.alternateColor->setObjectName(QStringLiteral("alternateColor"));
    form2->addRow(label("label_7", "Alternating mode", alternating), f.comboAlternateMode);
    form2->addRow(f.cbAlternateDefaultColor);
    form2->addRow(label("label_5", "Background color", alternating), f.alternateColor);
    column->addWidget(alternating);
    column->addStretch(1);
    f.tabWidget->addTab(tab, text("Special"));
}

// Fills both combos from the definition's data sources, once, when the dialog opens. Only the
// secondary combo gets an empty entry, so only there can a chosen source be taken back.
void PxdDetailDialog::fillSourceCombos()
{
    const QStringList ids = m_pDocument->definition()->sources().dataSourceIds();
    m_form->comboDataSource->addItems(ids);
    m_form->comboDataSource2->addItems(ids);
    m_form->comboDataSource2->addItem(QString());
}

// Ties each field to its column. The mapper keeps its default policy of writing a field into the
// model when the field loses the focus; check boxes and combos are submitted earlier, through the
// connections below.
void PxdDetailDialog::mapWidgets()
{
    Form &f = *m_form;
    m_pMapper = new QDataWidgetMapper(this);
    m_pMapper->setModel(m_pModel);
    m_pMapper->setItemDelegate(new PxdDetailItemDelegate(this));
    m_pMapper->addMapping(f.leDetailID, IdColumn);
    m_pMapper->addMapping(f.spHeight, HeightColumn);
    m_pMapper->addMapping(f.comboDataSource, DataSourceColumn);
    m_pMapper->addMapping(f.pageBreakCond, PageBreakColumn);
    m_pMapper->addMapping(f.cbNewPage, NewPageColumn);
    m_pMapper->addMapping(f.comboDataSource2, DataSource2Column);
    // Mapping the property "currentIndex" stores the entry's number instead of its translated
    // caption.
    m_pMapper->addMapping(f.comboAlternateMode, AlternateModeColumn, "currentIndex");
    m_pMapper->addMapping(f.cbAlternateDefaultColor, DefaultColorColumn);
    m_pMapper->addMapping(f.alternateColor, AlternateColorColumn);
    // A click or a choice reaches the row at once, not only when the focus
    // leaves the widget.
    for (QCheckBox *box : {f.cbNewPage, f.cbAlternateDefaultColor})
        connect(box, &QCheckBox::clicked, m_pMapper, &QDataWidgetMapper::submit);
    // The activated signal comes only from a user's choice, so loading another row into the combos
    // does not submit anything.
    for (QComboBox *combo : {f.comboDataSource, f.comboDataSource2, f.comboAlternateMode})
        connect(combo, QOverload<int>::of(&QComboBox::activated), m_pMapper, &QDataWidgetMapper::submit);
    m_pMapper->toFirst();
}

// The cells hold the types their widgets write back, so that a widget
// losing the focus unchanged does not count as a change.
void PxdDetailDialog::fillRow(PagrexSection *detail, int row, int newRecord)
{
    // A row just past the end is added: with 3 rows, filling row 3 makes the count 4.
    if (m_pModel->rowCount() <= row)
        m_pModel->setRowCount(row + 1);
    // Each call puts a new cell in place; the model owns it and deletes the one it replaces.
    const auto set = [this, row](int column, const QVariant &value) {
        auto *cell = new QStandardItem;
        cell->setData(value, Qt::EditRole);
        m_pModel->setItem(row, column, cell);
    };
    set(IdColumn, detail->id());
    set(HeightColumn, detail->height());
    set(DataSourceColumn, detail->dataSourceId());
    set(PageBreakColumn, detail->paging().pageBreakExp);
    set(NewPageColumn, detail->paging().startsOnNewPage);
    // This cell links the row to its section and moves with it. The record mark is 1 for a detail
    // created in this dialog and 0 for one that existed before or has been applied.
    m_pModel->setItem(row, PointerColumn, new PxdStandardPointerItem(detail, nullptr, newRecord));
    set(DataSource2Column, detail->dataSource2Id());
    set(AlternateModeColumn, detail->altRowBackground().mode);
    set(DefaultColorColumn, detail->altRowBackground().useDefaultColor);
    set(AlternateColorColumn, detail->altRowBackground().color.name(QColor::HexRgb));
}

// The cast relies on fillRow being the one place that fills this column. A row without the cell
// gives null.
PagrexSection *PxdDetailDialog::detailOfRow(int row) const
{
    auto *cell = static_cast<PxdStandardPointerItem *>(m_pModel->item(row, PointerColumn));
    return cell ? cell->section() : nullptr;
}

// Gives -1 when the list has no current row; the callers test for it.
int PxdDetailDialog::currentRow() const
{
    const QModelIndex current = m_form->listView->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Lets applyChanges find created details whose row was removed again. It compares section
// pointers, because IDs can be edited and may repeat.
bool PxdDetailDialog::holdsDetail(PagrexSection *detail) const
{
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        if (detailOfRow(row) == detail)
            return true;
    }
    return false;
}

// The new section goes into the definition immediately, so it is also noted in m_createdDetails;
// reject uses that list to undo it, and applyChanges to drop it if its row is gone. The row is
// marked as new, which lets remove skip the question.
void PxdDetailDialog::add()
{
    PagrexSection *detail = m_pDocument->definition()->addDetail();
    detail->setHeight(kNewDetailHeight);
    m_createdDetails.append(detail);
    const int row = m_pModel->rowCount();
    fillRow(detail, row, 1);
    m_form->listView->setCurrentIndex(m_pModel->index(row, IdColumn));
    // The mapper is set explicitly as well, so the form shows the new row without depending on the
    // list's change signal.
    m_pMapper->setCurrentIndex(row);
    m_bModified = true;
}

// Takes the current row out of the model; the section itself stays until applyChanges. The last
// remaining row cannot be removed. A detail that existed before needs a confirmation and is queued
// in m_removedDetails, while one created here is found later through m_createdDetails.
void PxdDetailDialog::remove()
{
    const int row = currentRow();
    if (m_pModel->rowCount() == 1 || row < 0)
        return;
    PagrexSection *detail = detailOfRow(row);
    auto *cell = static_cast<PxdStandardPointerItem *>(m_pModel->item(row, PointerColumn));
    if (cell->newRecord() == 0) {
        const auto answer = QMessageBox::warning(
            this, tr("Remove warning"),
            tr("Are you sure to remove an already existed detail section:\n%1?").arg(detail->title()),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        m_removedDetails.append(detail);
    }
    m_pModel->removeRow(row);
    // The rows below have moved up, so the mapper is set to the row the list holds as current
    // after the removal.
    const int current = currentRow();
    if (current >= 0)
        m_pMapper->setCurrentIndex(current);
    m_bModified = true;
}

// Shifts the current row by the given number of places, -1 or 1 here, and does nothing if the
// target lies outside the list.
void PxdDetailDialog::move(int by)
{
    const int row = currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= m_pModel->rowCount())
        return;
    // The form's pending edit belongs to the row before it moves.
    m_pMapper->submit();
    // Taking the row keeps its cells, so the section pointer and the record mark travel along. The
    // target needs no correction: moving row 1 of 3 down leaves two rows, and inserting at 2
    // appends it.
    const QList<QStandardItem *> items = m_pModel->takeRow(row);
    m_pModel->insertRow(target, items);
    // List and form both follow the moved row, so a second click moves the same detail on.
    m_form->listView->setCurrentIndex(m_pModel->index(target, IdColumn));
    m_pMapper->setCurrentIndex(target);
    // Tells applyChanges to renumber the details.
    m_bOrderChanged = true;
    m_bModified = true;
}

void PxdDetailDialog::up()
{
    if (m_pModel->rowCount() > 1)
        move(-1);
}

void PxdDetailDialog::down()
{
    move(1);
}

// Opens the group dialog for the current row's section, or for the first row if none is current.
// Its result is applied as soon as it is accepted and does not wait for this dialog's Ok or Apply;
// otherwise its temporary groups are deleted.
void PxdDetailDialog::doGrouping()
{
    if (m_pModel->rowCount() == 0)
        return;
    const int row = currentRow() >= 0 ? currentRow() : 0;
    PxdGroupDialog dialog(m_pDocument, detailOfRow(row), this);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
    else
        dialog.deleteTemporaryGroups();
}

// Keeps the form on the row chosen in the list. An invalid index, as when the list loses its
// current row, leaves the form where it is.
void PxdDetailDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (current.isValid())
        m_pMapper->setCurrentIndex(current.row());
}

// Receives each cell change, whether it comes from the mapper or from code that fills a row.
void PxdDetailDialog::onChanged()
{
    m_bModified = true;
}

// Checks that no row uses one data source twice, and reports only the first offender. A row with
// "a" and "a" is refused; "a" with an empty secondary passes.
bool PxdDetailDialog::validate()
{
    // The field that still has the focus may hold an edit the model has not received; without this
    // the checks would miss it.
    m_pMapper->submit();
    // Untouched rows are not checked, so a report that already breaks the rule can still be opened
    // and closed.
    if (!m_bModified)
        return true;
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const QString primary = m_pModel->index(row, DataSourceColumn).data(Qt::EditRole).toString();
        const QString secondary = m_pModel->index(row, DataSource2Column).data(Qt::EditRole).toString();
        // No source at all is fine: a report may have none.
        if (!primary.isEmpty() && primary == secondary) {
            QMessageBox::warning(this, tr("Invalid data"), tr("Primary and secondary data source must be different."),
                                 QMessageBox::Ok);
            return false;
        }
    }
    return true;
}

// Ok closes the dialog only if the rows are valid. It does not write them: applyChanges is public
// work left to whoever ran the dialog, in the way doGrouping does it for the group dialog.
void PxdDetailDialog::accept()
{
    if (validate())
        QDialog::accept();
}

// Takes out the details added since the last apply. Those already applied are no longer in the
// list and stay, and queued removals are simply forgotten.
void PxdDetailDialog::reject()
{
    for (PagrexSection *detail : qAsConst(m_createdDetails))
        discardDetail(detail);
    m_createdDetails.clear();
    QDialog::reject();
}

void PxdDetailDialog::apply(QAbstractButton *button)
{
    // Ok and Cancel arrive here too and must not write anything.
    if (m_form->buttonBox->buttonRole(button) != QDialogButtonBox::ApplyRole)
        return;
    if (validate())
        applyChanges();
}

// Removes a section with its group sections and its design section from document and definition.
// The parts shown in the document go first, while the detail is still in the definition.
void PxdDetailDialog::discardDetail(PagrexSection *detail)
{
    PagrexDef *definition = m_pDocument->definition();
    // After clearDetails in applyChanges a removed detail is no longer listed; it is put back so
    // that the steps below work on a detail the definition holds.
    if (!definition->details().contains(detail))
        definition->appendDetail(detail);
    // Has to be read before the design section is removed, because afterwards the answer would be
    // no. A detail that was not shown needs no new arrangement.
    const bool shown = m_pDocument->designSectionOf(detail) != nullptr;
    m_pDocument->removeGroupSections(detail);
    m_pDocument->removeDesignSection(detail);
    definition->removeDetail(detail);
    if (shown)
        m_pDocument->arrangeSections();
}

// Writes the model back in three steps: the definition's list is rebuilt from the rows, then
// removed and abandoned details are discarded, then the document is arranged and marked as
// modified. It does not validate, so callers should do that first, as apply does.
void PxdDetailDialog::applyChanges()
{
    m_pMapper->submit();
    if (!m_bModified)
        return;
    PagrexDef *definition = m_pDocument->definition();
    // The list is emptied and refilled in row order, which is how moves take effect. The rows
    // still point at the sections, so this call must not delete them.
    definition->clearDetails();
    const auto cell = [this](int row, int column) { return m_pModel->index(row, column).data(Qt::EditRole); };
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        PagrexSection *detail = detailOfRow(row);
        detail->setId(cell(row, IdColumn).toString());
        detail->setHeight(cell(row, HeightColumn).toDouble());
        detail->setDataSourceId(cell(row, DataSourceColumn).toString());
        detail->setDataSource2Id(cell(row, DataSource2Column).toString());
        detail->paging().pageBreakExp = cell(row, PageBreakColumn).toString();
        // A cell may hold a boolean or its text; both read as "true" when set. Other text, "1"
        // included, counts as off.
        detail->paging().startsOnNewPage = cell(row, NewPageColumn).toString() == QLatin1String("true");
        detail->altRowBackground().useDefaultColor =
            cell(row, DefaultColorColumn).toString() == QLatin1String("true");
        // Going through text accepts a number or its text; anything unreadable gives 0, the
        // disabled mode.
        detail->altRowBackground().mode = cell(row, AlternateModeColumn).toString().toInt();
        detail->altRowBackground().color = QColor(cell(row, AlternateColorColumn).toString());
        definition->appendDetail(detail);
        // From now on the row counts as existing, so removing it later asks first and queues it
        // for the next apply.
        static_cast<PxdStandardPointerItem *>(m_pModel->item(row, PointerColumn))->setNewRecord(0);
    }
    // What was removed goes for good, with its groups and their sections.
    for (PagrexSection *detail : qAsConst(m_removedDetails))
        discardDetail(detail);
    // Cleared so that a second Apply does not discard the same sections again.
    m_removedDetails.clear();
    // A created detail without a row was added and removed before this apply; it was not appended
    // above and is discarded now.
    for (PagrexSection *detail : qAsConst(m_createdDetails)) {
        if (!holdsDetail(detail))
            discardDetail(detail);
    }
    // The remaining ones are now part of the report, and a later Cancel must not take them out.
    m_createdDetails.clear();
    // Comes after the discards, so that the numbering covers only the details that stay.
    if (m_bOrderChanged)
        definition->renumberDetails();
    m_pDocument->arrangeSections();
    m_pDocument->setDocumentModified();
    // Another Apply without further edits then returns early.
    m_bModified = false;
}
