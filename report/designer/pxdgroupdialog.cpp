/*
 * Edits the groups of one detail section in a table model with one row per group and its settings
 * as text cells. The list view picks the row, a data widget mapper carries the mapped cells to and
 * from the editors, and showVariables and slotVarListChanged do the same for the reset variables.
 * Groups that exist already change only in applyChanges; add, however, creates its group in the
 * definition at once and marks it new. The owner therefore ends with applyChanges to keep the work
 * or with deleteTemporaryGroups to drop it.
 */
#include "report/designer/pxdgroupdialog.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdpanelbuttons.h"
#include "report/designer/pxdstandardpointeritem.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"

#include <QCheckBox>
#include <QCompleter>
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
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order fixes the model's columns. ColPointer holds the group itself rather than text, and
// ColResetVariables is filled from the check list, so neither is mapped to an editor.
enum Column {
    ColId = 0,
    ColExpression = 1,
    ColHeader = 2,
    ColFooter = 3,
    ColReprint = 4,
    ColHeaderHeight = 5,
    ColFooterHeight = 6,
    ColResetVariables = 7,
    ColPointer = 8,
    ColNewPage = 9,
    ColPageBreak = 10,
    ColumnCount = 11
};

// The expression builder's data-source kind, the only one a group offers.
const int kDataSourceKind = 1;

// The words are those a bool turns into when a check box writes its state through the mapper, so
// applyChanges can compare with "true" whichever side filled the cell.
QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Six significant digits are kept, so 123.4567 becomes "123.457". A missing section gives an empty
// text.
QString heightText(const PagrexSection *section)
{
    return section ? QString::number(section->height(), 'g', 6) : QString();
}

QString text(const char *source)
{
    return QCoreApplication::translate("PxdGroupDialogUI", source);
}

} // namespace

struct PxdGroupDialog::Form
{
    QSplitter *splitter = nullptr;
    QListView *listGroups = nullptr;
    PxdPanelButtons *panelButtons = nullptr;
    QTabWidget *tabWidget = nullptr;
    QGroupBox *gbIdentify = nullptr;
    QGroupBox *gbHeaderFooter = nullptr;
    QGroupBox *gbPageBreak = nullptr;
    QLineEdit *groupID = nullptr;
    QLineEdit *wGroupExp = nullptr;
    QToolButton *btnExpBuild = nullptr;
    QCheckBox *cbHeader = nullptr;
    QDoubleSpinBox *spHeader = nullptr;
    QCheckBox *cbFooter = nullptr;
    QDoubleSpinBox *spFooter = nullptr;
    QCheckBox *cbReprint = nullptr;
    QLineEdit *pageBreakCond = nullptr;
    QCheckBox *cbPrintOnNewPage = nullptr;
    QListWidget *listVars = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// Fills the variable list and the model first and connects the signals afterwards, so that loading
// triggers none of the slots; choosing the first row then brings the ticks up to date.
PxdGroupDialog::PxdGroupDialog(PxdDocument *document, PagrexSection *detail, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pDocument(document)
    , m_pDetail(detail)
{
    buildForm();
    Form &f = *m_form;
    setWindowTitle(tr("Data grouping [%1]").arg(detail->id()));

    f.listVars->setSortingEnabled(true);
    const PagrexDef::VariableTable &variables = document->definition()->variables();
    for (PagrexVariable *variable : variables) {
        if (variable->scope() != PagrexVariable::GroupScope)
            continue;
        auto *item = new QListWidgetItem(variable->id(), f.listVars);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a box only once it has a check state; the real ticks come from
        // showVariables.
        item->setCheckState(Qt::Unchecked);
    }
    f.listVars->sortItems(Qt::AscendingOrder);

    const QList<PagrexGroup *> groups = detail->groups();
    m_pModel = new QStandardItemModel(groups.size(), ColumnCount, this);
    for (int row = 0; row < groups.size(); ++row)
        setGroupRow(groups.at(row), row, false);
    m_bUpdating = false;
    m_bOrderChanged = false;

    f.listGroups->setModel(m_pModel);
    f.listGroups->setModelColumn(ColId);
    // The mapper submits automatically by default: an editor's value goes to the current row when
    // the editor loses the focus or Return is pressed.
    m_pMapper = new QDataWidgetMapper(this);
    m_pMapper->setModel(m_pModel);
    m_pMapper->addMapping(f.groupID, ColId);
    m_pMapper->addMapping(f.wGroupExp, ColExpression);
    m_pMapper->addMapping(f.cbHeader, ColHeader);
    m_pMapper->addMapping(f.cbFooter, ColFooter);
    m_pMapper->addMapping(f.cbReprint, ColReprint);
    m_pMapper->addMapping(f.spHeader, ColHeaderHeight);
    m_pMapper->addMapping(f.spFooter, ColFooterHeight);
    m_pMapper->addMapping(f.cbPrintOnNewPage, ColNewPage);
    m_pMapper->addMapping(f.pageBreakCond, ColPageBreak);

    QStringList completions{QStringLiteral("%CONST")};
    document->collectColumnNames(completions, nullptr);
    auto *completer = new QCompleter(completions, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    f.wGroupExp->setCompleter(completer);

    connect(f.panelButtons->btnAdd, &QPushButton::clicked, this, &PxdGroupDialog::add);
    connect(f.panelButtons->btnRemove, &QPushButton::clicked, this, &PxdGroupDialog::remove);
    connect(f.panelButtons->btnUp, &QPushButton::clicked, this, &PxdGroupDialog::up);
    connect(f.panelButtons->btnDown, &QPushButton::clicked, this, &PxdGroupDialog::down);
    connect(f.btnExpBuild, &QToolButton::clicked, this, &PxdGroupDialog::openExpressionBuilder);
    connect(f.listGroups->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdGroupDialog::slotItemChanged);
    connect(f.listVars, &QListWidget::itemChanged, this, &PxdGroupDialog::slotVarListChanged);
    // A ticked or unticked box reaches the row at once, not only when the
    // focus leaves it.
    for (QCheckBox *box : {f.cbHeader, f.cbFooter, f.cbReprint, f.cbPrintOnNewPage})
        connect(box, &QCheckBox::clicked, m_pMapper, &QDataWidgetMapper::submit);

    m_pMapper->toFirst();
    // Makes the list fire currentChanged, and slotItemChanged then ticks the first group's
    // variables; toFirst alone only fills the mapped editors.
    if (m_pModel->rowCount() > 0)
        f.listGroups->setCurrentIndex(m_pModel->index(0, ColId));
    updateEnabling();

    PxdFormGeometry::keep(this, f.splitter);
}

PxdGroupDialog::~PxdGroupDialog() = default;

void PxdGroupDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdGroupDialogUI"));
    resize(679, 453);
    setWindowTitle(text("Dialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    f.splitter = new QSplitter(Qt::Horizontal, this);
    f.splitter->setObjectName(QStringLiteral("splitter"));
    auto *gbGroups = new QGroupBox(text("Groups"), f.splitter);
    gbGroups->setObjectName(QStringLiteral("gbGroups"));
    auto *groupsLayout = new QHBoxLayout(gbGroups);
    f.listGroups = new QListView(gbGroups);
    f.listGroups->setObjectName(QStringLiteral("listGroups"));
    f.listGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.panelButtons = new PxdPanelButtons(gbGroups);
    f.panelButtons->setObjectName(QStringLiteral("panelButtons"));
    groupsLayout->addWidget(f.listGroups, 1);
    groupsLayout->addWidget(f.panelButtons);

    f.tabWidget = new QTabWidget(f.splitter);
    f.tabWidget->setObjectName(QStringLiteral("tabWidget"));
    auto *settings = new QWidget();
    settings->setObjectName(QStringLiteral("tabSettings"));
    auto *settingsLayout = new QVBoxLayout(settings);

    f.gbIdentify = new QGroupBox(text("Identify"), settings);
    f.gbIdentify->setObjectName(QStringLiteral("gbIdentify"));
    auto *identify = new QGridLayout(f.gbIdentify);
    f.groupID = new QLineEdit(f.gbIdentify);
    f.groupID->setObjectName(QStringLiteral("groupID"));
    f.wGroupExp = new QLineEdit(f.gbIdentify);
    f.wGroupExp->setObjectName(QStringLiteral("wGroupExp"));
    f.btnExpBuild = new QToolButton(f.gbIdentify);
    f.btnExpBuild->setObjectName(QStringLiteral("btnExpBuild"));
    f.btnExpBuild->setText(QStringLiteral("..."));
    identify->addWidget(new QLabel(text("Group ID"), f.gbIdentify), 0, 0);
    identify->addWidget(f.groupID, 0, 1, 1, 2);
    identify->addWidget(new QLabel(text("Group expression"), f.gbIdentify), 1, 0);
    identify->addWidget(f.wGroupExp, 1, 1);
    identify->addWidget(f.btnExpBuild, 1, 2);
    settingsLayout->addWidget(f.gbIdentify);

    f.gbHeaderFooter = new QGroupBox(text("Header and Footer"), settings);
    f.gbHeaderFooter->setObjectName(QStringLiteral("gbHeaderFooter"));
    auto *sections = new QGridLayout(f.gbHeaderFooter);
    // Needs gbHeaderFooter to exist, since both boxes are parented to it. Values are held to two
    // decimals between 0 and 999.99 mm, and the 4.0 matches what add writes for a new group.
    const auto heightBox = [&f](const char *name) {
        auto *box = new QDoubleSpinBox(f.gbHeaderFooter);
        box->setObjectName(QLatin1String(name));
        box->setSuffix(QStringLiteral(" mm"));
        box->setRange(0, 999.99);
        box->setDecimals(2);
        box->setValue(4.0);
        return box;
    };
    f.cbHeader = new QCheckBox(text("Group header"), f.gbHeaderFooter);
    f.cbHeader->setObjectName(QStringLiteral("cbHeader"));
    f.spHeader = heightBox("spHeader");
    f.cbFooter = new QCheckBox(text("Group footer"), f.gbHeaderFooter);
    f.cbFooter->setObjectName(QStringLiteral("cbFooter"));
    f.spFooter = heightBox("spFooter");
    f.cbReprint = new QCheckBox(text("Reprint header on new page"), f.gbHeaderFooter);
    f.cbReprint->setObjectName(QStringLiteral("cbReprint"));
    sections->addWidget(f.cbHeader, 0, 0);
    sections->addWidget(f.spHeader, 0, 1);
    sections->addWidget(f.cbFooter, 1, 0);
    sections->addWidget(f.spFooter, 1, 1);
    sections->addWidget(f.cbReprint, 2, 0, 1, 2);
    settingsLayout->addWidget(f.gbHeaderFooter);

    f.gbPageBreak = new QGroupBox(text("Page break"), settings);
    f.gbPageBreak->setObjectName(QStringLiteral("gbPageBreak"));
    auto *pageBreak = new QVBoxLayout(f.gbPageBreak);
    f.pageBreakCond = new QLineEdit(f.gbPageBreak);
    f.pageBreakCond->setObjectName(QStringLiteral("pageBreakCond"));
    f.cbPrintOnNewPage = new QCheckBox(text("Always starts on new page"), f.gbPageBreak);
    f.cbPrintOnNewPage->setObjectName(QStringLiteral("cbPrintOnNewPage"));
    pageBreak->addWidget(new QLabel(text("Break condition (logical expression)"), f.gbPageBreak));
    pageBreak->addWidget(f.pageBreakCond);
    pageBreak->addWidget(f.cbPrintOnNewPage);
    settingsLayout->addWidget(f.gbPageBreak);
    settingsLayout->addStretch(1);
    f.tabWidget->addTab(settings, text("Group settings"));

    auto *resetTab = new QWidget();
    resetTab->setObjectName(QStringLiteral("tabReset"));
    auto *resetLayout = new QVBoxLayout(resetTab);
    f.listVars = new QListWidget(resetTab);
    f.listVars->setObjectName(QStringLiteral("listVars"));
    resetLayout->addWidget(f.listVars);
    f.tabWidget->addTab(resetTab, text("Reset variables"));
    f.tabWidget->setCurrentIndex(0);

    // Both panes are already children of the splitter; adding them again settles their order,
    // groups left and tabs right, which the stored splitter sizes count on.
    f.splitter->addWidget(gbGroups);
    f.splitter->addWidget(f.tabWidget);
    layout->addWidget(f.splitter, 1);
    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(f.buttonBox);
    // These connections only close the dialog with a result; they neither write rows back nor drop
    // new groups.
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Writes all cells of one row, replacing what the row held. Asking for the row just past the end,
// as add does, makes the table grow: with two rows, row 2 raises the count to 3.
void PxdGroupDialog::setGroupRow(PagrexGroup *group, int row, bool newGroup)
{
    if (m_pModel->rowCount() <= row)
        m_pModel->setRowCount(row + 1);
    const auto set = [this, row](int column, const QString &value) {
        m_pModel->setItem(row, column, new QStandardItem(value));
    };
    set(ColId, group->id());
    set(ColExpression, group->groupExp());
    set(ColHeader, boolText(group->header()));
    set(ColFooter, boolText(group->footer()));
    set(ColReprint, boolText(group->reprintHeader()));
    set(ColHeaderHeight, heightText(group->header()));
    set(ColFooterHeight, heightText(group->footer()));
    set(ColResetVariables, group->resetVariables());
    // Ties the row to its group by pointer, so an edited id or a moved row still finds the right
    // one. The last argument is the new-record mark that remove and deleteTemporaryGroups read.
    m_pModel->setItem(row, ColPointer, new PxdStandardPointerItem(m_pDetail, group, newGroup ? 1 : 0));
    set(ColNewPage, boolText(group->startsOnNewPage()));
    set(ColPageBreak, group->pageBreakExp());
}

PagrexGroup *PxdGroupDialog::groupOfRow(int row) const
{
    // The cast holds because setGroupRow puts nothing but pointer items into this column. A row
    // outside the table has no item and gives null.
    auto *cell = static_cast<PxdStandardPointerItem *>(m_pModel->item(row, ColPointer));
    return cell ? cell->group() : nullptr;
}

void PxdGroupDialog::updateEnabling()
{
    Form &f = *m_form;
    const bool any = m_pModel->rowCount() > 0;
    f.gbIdentify->setEnabled(any);
    f.gbHeaderFooter->setEnabled(any);
    f.listVars->setEnabled(any);
}

void PxdGroupDialog::add()
{
    Form &f = *m_form;
    // The group has to exist now because the row stores a pointer to it; the new mark lets it be
    // taken back if the dialog is abandoned.
    PagrexGroup *group = m_pDocument->definition()->groups().addGroup(m_pDetail);
    const int row = m_pModel->rowCount();
    // The number is the row count before the addition: the first group in an empty table becomes
    // "Group0", the third "Group2".
    group->setId(tr("Group%1").arg(row));
    setGroupRow(group, row, true);
    // Only cells change here; applyChanges makes the sections that the group still lacks, 4 mm
    // high unless the user alters it.
    m_pModel->item(row, ColHeader)->setText(QStringLiteral("true"));
    m_pModel->item(row, ColFooter)->setText(QStringLiteral("true"));
    m_pModel->item(row, ColHeaderHeight)->setText(QStringLiteral("4.0"));
    m_pModel->item(row, ColFooterHeight)->setText(QStringLiteral("4.0"));
    updateEnabling();
    // The change of the current index loads the row into the editors and the ticks. The id is then
    // selected so that typing replaces the proposal.
    f.listGroups->setCurrentIndex(m_pModel->index(row, ColId));
    m_pMapper->setCurrentIndex(row);
    f.groupID->setFocus();
    f.groupID->selectAll();
}

void PxdGroupDialog::remove()
{
    if (m_pModel->rowCount() == 0)
        return;
    const int row = m_pMapper->currentIndex();
    if (row < 0 || row >= m_pModel->rowCount())
        return;
    auto *cell = static_cast<PxdStandardPointerItem *>(m_pModel->item(row, ColPointer));
    // A new group is removed from the definition at once. One that was there before is only noted,
    // since applyChanges still asks the user and deleteTemporaryGroups must be able to leave it
    // untouched.
    if (cell->newRecord())
        m_pDocument->definition()->groups().removeGroup(m_pDetail, cell->group());
    else
        m_removedGroups.append(cell->group());
    // Deletes the row's items, so cell must not be used after this.
    m_pModel->removeRow(row);
    updateEnabling();
    // Rows below the removed one have moved up, so mapper and ticks are set again from the list's
    // current index. Once the last row is gone that index is invalid and nothing is left to show.
    const QModelIndex current = m_form->listGroups->currentIndex();
    if (current.isValid()) {
        m_pMapper->setCurrentIndex(current.row());
        showVariables(current.row());
    }
}

// Shifts the current row by one step; a step past either end does nothing. With three rows, down
// on row 2 gives target 3 and returns.
void PxdGroupDialog::move(int by)
{
    const int row = m_pMapper->currentIndex();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= m_pModel->rowCount())
        return;
    // takeRow hands over the items without deleting them, so the pointer cell with its group and
    // new mark travels along with the settings.
    const QList<QStandardItem *> items = m_pModel->takeRow(row);
    m_pModel->insertRow(target, items);
    m_form->listGroups->setCurrentIndex(m_pModel->index(target, ColId));
    m_pMapper->setCurrentIndex(target);
    showVariables(target);
    // Tells applyChanges to sort the detail's groups once the levels are set from the row
    // positions.
    m_bOrderChanged = true;
}

void PxdGroupDialog::up()
{
    move(-1);
}

void PxdGroupDialog::down()
{
    move(1);
}

void PxdGroupDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (!current.isValid())
        return;
    m_pMapper->setCurrentModelIndex(current);
    showVariables(current.row());
}

void PxdGroupDialog::showVariables(int row)
{
    // The reset variables are ids joined by ",": a variable is ticked when
    // its id is one of them, not when it occurs inside another id.
    const QStringList ids = m_pModel->index(row, ColResetVariables).data().toString().split(QLatin1Char(','));
    // A box that changes fires itemChanged; without the flag slotVarListChanged would overwrite
    // the row's ids with a half-updated set of ticks.
    m_bUpdating = true;
    QListWidget *list = m_form->listVars;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setCheckState(ids.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    m_bUpdating = false;
}

void PxdGroupDialog::slotVarListChanged(QListWidgetItem *item)
{
    Q_UNUSED(item)
    if (m_bUpdating)
        return;
    const int row = m_pMapper->currentIndex();
    if (row < 0 || row >= m_pModel->rowCount())
        return;
    // The text is rebuilt from all ticks in list order rather than patched, so with the sorted
    // list ticking "total" and then "count" stores "count,total".
    QStringList ticked;
    QListWidget *list = m_form->listVars;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            ticked << list->item(i)->text();
    }
    m_pModel->item(row, ColResetVariables)->setText(ticked.join(QLatin1Char(',')));
}

void PxdGroupDialog::openExpressionBuilder()
{
    PxdExpressionBuilderDialog builder(m_pDocument, {kDataSourceKind}, kDataSourceKind, parentWidget());
    builder.setExpression(m_form->wGroupExp->text());
    if (builder.exec() != QDialog::Accepted)
        return;
    m_form->wGroupExp->setText(builder.expression());
    // Text set from code does not make the mapper submit, so the row is written by hand.
    m_pMapper->submit();
}

// Makes the given group's row current, which loads it through slotItemChanged; a group without a
// row leaves the selection as it is.
void PxdGroupDialog::selectGroup(PagrexGroup *group)
{
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        if (groupOfRow(row) == group) {
            m_form->listGroups->setCurrentIndex(m_pModel->index(row, ColId));
            return;
        }
    }
}

// Writes the table back into the definition in a fixed order: rows first, then the confirmed
// removals, then sorting, and the section layout last, when the set of sections is final.
void PxdGroupDialog::applyChanges()
{
    // An edit whose editor still has the focus counts too.
    m_pMapper->submit();
    PagrexDef *definition = m_pDocument->definition();
    const auto cell = [this](int row, int column) { return m_pModel->index(row, column).data().toString(); };
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        PagrexGroup *group = groupOfRow(row);
        group->setId(cell(row, ColId));
        // The row position becomes the level, so the topmost group has 0.
        group->setLevel(qint16(row));
        group->setGroupExp(cell(row, ColExpression));
        if (cell(row, ColHeader) == QLatin1String("true")) {
            // An existing header is kept and only resized; a new one is made just when the group
            // has none.
            PagrexSection *header = group->header() ? group->header() : definition->groups().createGroupHeader(group);
            header->setHeight(cell(row, ColHeaderHeight).toDouble());
        } else if (group->header()) {
            // The designer drops its section first, while group->header() still gives the one that
            // removeGroupHeader is about to take away.
            m_pDocument->removeDesignSection(group->header());
            definition->groups().removeGroupHeader(group);
        }
        if (cell(row, ColFooter) == QLatin1String("true")) {
            PagrexSection *footer = group->footer() ? group->footer() : definition->groups().createGroupFooter(group);
            footer->setHeight(cell(row, ColFooterHeight).toDouble());
        } else if (group->footer()) {
            m_pDocument->removeDesignSection(group->footer());
            definition->groups().removeGroupFooter(group);
        }
        group->setReprintHeader(cell(row, ColReprint) == QLatin1String("true"));
        group->setStartsOnNewPage(cell(row, ColNewPage) == QLatin1String("true"));
        group->setResetVariables(cell(row, ColResetVariables));
        group->setPageBreakExp(cell(row, ColPageBreak));
        // From now on the group counts as existing, so a later deleteTemporaryGroups leaves it in
        // place.
        static_cast<PxdStandardPointerItem *>(m_pModel->item(row, ColPointer))->setNewRecord(0);
    }
    if (!m_removedGroups.isEmpty()) {
        QString ids;
        for (PagrexGroup *group : qAsConst(m_removedGroups))
            ids += QLatin1Char('\n') + group->id();
        const auto answer = QMessageBox::warning(this, tr("Remove warning"),
                                                 tr("Are you sure to remove group(s):%1?").arg(ids),
                                                 QMessageBox::Yes | QMessageBox::No);
        // Answering No leaves the groups in the definition; the list of removals is cleared after
        // either answer.
        if (answer == QMessageBox::Yes) {
            for (PagrexGroup *group : qAsConst(m_removedGroups)) {
                m_pDocument->removeDesignSection(group->header());
                m_pDocument->removeDesignSection(group->footer());
                definition->groups().removeGroup(m_pDetail, group);
            }
        }
        m_removedGroups.clear();
    }
    if (m_bOrderChanged)
        definition->groups().sortDetailGroups(m_pDetail);
    m_bOrderChanged = false;
    m_pDocument->arrangeSections();
    // Marks the document modified on every call, even when no cell was changed.
    m_pDocument->setDocumentModified();
}

// The counterpart of applyChanges for an abandoned dialog: it removes the groups that add created
// and leaves the others as they were, since their edits exist only in cells. The rows and their
// pointers stay behind, so the dialog must not be worked with afterwards.
void PxdGroupDialog::deleteTemporaryGroups()
{
    PagrexDef *definition = m_pDocument->definition();
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        auto *cell = static_cast<PxdStandardPointerItem *>(m_pModel->item(row, ColPointer));
        if (cell->newRecord())
            definition->groups().removeGroup(m_pDetail, cell->group());
    }
    // These groups were never taken out of the definition, so forgetting the list is enough to
    // keep them.
    m_removedGroups.clear();
}
