/*
 * Fills a four-branch tree from a report definition and turns a chosen entry back into a reference
 * for a report item or an expression. The constructor creates the branches once; each update
 * empties its branch and refills it, so a null definition leaves it empty. What a column needs
 * later is stored in item data roles while its source is open, and itemExpression reads those
 * roles without touching the source again. The error object has to be set before
 * updateDataSources, which hands it to each source ahead of opening it. The updates do not record
 * the definition they were given; setDefinition does that separately.
 */
#include "report/designer/pxddatasourcetree.h"

#include "report/designer/pxdicons.h"
#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsourcenotes.h"

#include <QFont>
#include <QStringList>

namespace {

// The source id of a data-source item, kept beside its shown text.
constexpr int kSourceIdRole = Qt::UserRole;

// On the 0 to 99 scale of QFont::setWeight(int), 75 is the value of QFont::Bold.
constexpr int kBranchWeight = 75;

} // namespace

PxdDataSourceTree::PxdDataSourceTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setColumnCount(1);
    // The branches appear in the order they are created, as the top level is not sorted here.
    m_pDataSources = addBranch(DataSourcesBranch, tr("Data Sources"), "datasource2");
    m_pVariables = addBranch(VariablesBranch, tr("Variables"), "variable");
    m_pSystemVariables = addBranch(SystemVariablesBranch, tr("System Variables"), "variable");
    m_pParameters = addBranch(ParametersBranch, tr("Parameters"), "parameter");
}

QTreeWidgetItem *PxdDataSourceTree::addBranch(int type, const QString &text, const char *icon)
{
    auto *branch = new QTreeWidgetItem(this, type);
    branch->setText(0, text);
    branch->setIcon(0, pxdIcon(icon));
    QFont font = branch->font(0);
    font.setWeight(kBranchWeight);
    branch->setFont(0, font);
    return branch;
}

void PxdDataSourceTree::clearBranch(QTreeWidgetItem *branch)
{
    // Deleting a source item also deletes its column items. The branch itself stays, so the member
    // pointers remain valid, but item pointers obtained before a refresh do not.
    qDeleteAll(branch->takeChildren());
}

void PxdDataSourceTree::clearDataSources()
{
    clearBranch(m_pDataSources);
}

void PxdDataSourceTree::clearVariables()
{
    clearBranch(m_pVariables);
}

void PxdDataSourceTree::clearParameters()
{
    clearBranch(m_pParameters);
}

void PxdDataSourceTree::updateDataSources(PagrexDef *definition)
{
    clearDataSources();
    if (!definition)
        return;
    const PagrexDataSources::DataSourceTable &sources = definition->sources().dataSources();
    for (PagrexDataSource *source : sources) {
        if (source)
            addDataSourceItem(source);
    }
    // Sorts by the shown text, once all sources are in. Only the sources are reordered; columns
    // keep the order their source gives them.
    m_pDataSources->sortChildren(0, Qt::AscendingOrder);
}

void PxdDataSourceTree::addDataSourceItem(PagrexDataSource *source)
{
    auto *item = new QTreeWidgetItem(m_pDataSources, DataSourceItem);
    item->setIcon(0, pxdIcon("datasource2"));
    const QString brief = source->notes().briefDescription;
    item->setText(0, brief.isEmpty() ? source->id() : brief);
    // The shown text may be the brief description, so the id is stored apart for itemExpression.
    // The role has the same value as ColumnIndexRole: it means an id on a source item and an index
    // on a column, so check the item type before reading it.
    item->setData(0, kSourceIdRole, source->id());
    if (!source->notes().description.isEmpty())
        item->setToolTip(0, source->notes().description);
    source->setErrorSink(m_pError);
    // A source that is disabled or fails to open stays in the list without columns, and close is
    // called only after a successful open.
    if (source->isEnabled() && source->open()) {
        addColumnItems(item, source);
        source->close();
    }
    if (!m_pDataSources->isExpanded())
        m_pDataSources->setExpanded(true);
}

void PxdDataSourceTree::addColumnItems(QTreeWidgetItem *sourceItem, PagrexDataSource *source)
{
    const QString brief = source->notes().briefDescription;
    const int count = source->columnCount();
    for (int i = 0; i < count; ++i) {
        const QString name = source->columnName(i);
        const QString title = source->columnTitle(i);
        const QString tip = source->columnToolTip(i);
        const auto setRoles = [&](QTreeWidgetItem *item) {
            item->setData(0, ColumnIndexRole, i);
            item->setData(0, ColumnNameRole, name);
            item->setData(0, ColumnTitleRole, title);
        };
        QString text = name;
        // A column named cust_name with the title Customer gives two entries: a title item
        // "Customer", which becomes a label, and a column item "Customer (cust_name)", which
        // becomes a field. When title and name are equal, only the column item is made.
        if (title != name) {
            auto *titleItem = new QTreeWidgetItem(sourceItem, ColumnTitleItem);
            setRoles(titleItem);
            titleItem->setText(0, title);
            if (tip != title)
                titleItem->setToolTip(0, tip);
            text = QStringLiteral("%1 (%2)").arg(title, name);
        }
        auto *column = new QTreeWidgetItem(sourceItem, ColumnItem);
        setRoles(column);
        column->setText(0, text);
        column->setIcon(0, pxdIcon("table"));
        // The source's brief description takes precedence over the column's own tip. Otherwise the
        // tip is compared with the full text, so the tip "Customer" is still set on "Customer
        // (cust_name)".
        if (!brief.isEmpty())
            column->setToolTip(0, brief);
        else if (tip != text)
            column->setToolTip(0, tip);
        // The hints are stored only when flagged. On an unset role toInt reports failure, which
        // lets itemExpression keep its defaults.
        if (source->notes().columnHintFlagA)
            column->setData(0, ColumnHintARole, source->notes().columnHintValueA);
        if (source->notes().columnHintFlagB)
            column->setData(0, ColumnHintBRole, source->notes().columnHintValueB);
    }
}

void PxdDataSourceTree::updateVariables(PagrexDef *definition)
{
    clearVariables();
    if (!definition)
        return;
    const QStringList ids = definition->variableIds();
    for (const QString &id : ids) {
        auto *item = new QTreeWidgetItem(m_pVariables, VariableItem);
        item->setText(0, id);
        item->setIcon(0, pxdIcon("variable"));
    }
    m_pVariables->sortChildren(0, Qt::AscendingOrder);
}

void PxdDataSourceTree::updateParameters(PagrexDef *definition)
{
    clearParameters();
    if (!definition)
        return;
    QStringList names = definition->parameters().keys();
    // Sorted before the items are made, so the branch needs no sorting afterwards. Case counts:
    // "Total" comes before "amount".
    names.sort(Qt::CaseSensitive);
    for (const QString &name : qAsConst(names)) {
        auto *item = new QTreeWidgetItem(m_pParameters, ParameterItem);
        item->setText(0, name);
        item->setIcon(0, pxdIcon("parameter"));
    }
}

void PxdDataSourceTree::addSystemVariable(const QString &name)
{
    // There is no check for duplicates and no method here that empties this branch, so call this
    // once for each name.
    auto *item = new QTreeWidgetItem(m_pSystemVariables, SystemVariableItem);
    item->setText(0, name);
    item->setIcon(0, pxdIcon("variable"));
}

PxdItemExpression PxdDataSourceTree::itemExpression(QTreeWidgetItem *item, PxdSectionScene *scene) const
{
    PxdItemExpression expression;
    if (!item)
        return expression;
    // The shown text serves as the reference for variables and parameters; columns and titles
    // replace it below because their shown text can differ.
    expression.text = item->text(0);
    switch (item->type()) {
    case ColumnItem: {
        expression.sourceKind = PagrexDataSourceResource;
        expression.itemType = PagrexFieldItemType;
        expression.text = item->data(0, ColumnNameRole).toString();
        expression.title = item->data(0, ColumnTitleRole).toString();
        bool ok = false;
        const int kind = item->data(0, ColumnHintARole).toInt(&ok);
        if (ok)
            expression.sourceKind = kind;
        const int hint = item->data(0, ColumnHintBRole).toInt(&ok);
        if (ok)
            expression.hint = hint;
        // A first hint that changes the source kind leaves the bare column name: with hint 8,
        // column total becomes the variable reference "total".
        if (expression.sourceKind != PagrexDataSourceResource)
            break;
        const QString sourceId = item->parent() ? item->parent()->data(0, kSourceIdRole).toString() : QString();
        const bool ownDetail = scene && scene->type() == PagrexSection::Detail && scene->dataSourceId() == sourceId;
        // Column name of source orders gives "orders.name", but plain "name" on the detail scene
        // that iterates orders. Without a scene the reference is qualified.
        if (!ownDetail)
            expression.text = sourceId + QLatin1Char('.') + expression.text;
        break;
    }
    case ColumnTitleItem:
        expression.itemType = PagrexLabelItemType;
        expression.text = item->data(0, ColumnTitleRole).toString();
        break;
    case VariableItem:
        expression.sourceKind = PagrexVariableResource;
        expression.itemType = PagrexFieldItemType;
        break;
    case SystemVariableItem:
        expression.sourceKind = PagrexSystemVariableResource;
        expression.itemType = PagrexFieldItemType;
        break;
    case ParameterItem:
        expression.sourceKind = PagrexParameterResource;
        expression.itemType = PagrexFieldItemType;
        break;
    default:
        break;
    }
    return expression;
}

void PxdDataSourceTree::resetDataSourceFlags(PagrexDef *definition)
{
    if (!definition)
        return;
    // After this, updateDataSources lists the sources without opening them until they are enabled
    // again.
    const PagrexDataSources::DataSourceTable &sources = definition->sources().dataSources();
    for (PagrexDataSource *source : sources) {
        if (source)
            source->setEnabled(false);
    }
}
