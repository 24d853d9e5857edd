/*
 * Edits the parameters of a report definition as text in a sorted table. setParameters copies the
 * definition into rows and storeParameters copies the rows back, so edits and additions reach the
 * definition only when the owner calls it, while a removal changes it at once. New rows, whether
 * typed, loaded or read from a file, go through appendRow, which deals with the sorting. The
 * definition is used without a null check and has to outlive the editor.
 */
#include "report/designer/pxdparametereditor.h"

#include "report/designer/pxdicons.h"
#include "report/engine/pagrexdef.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text, const char *icon)
{
    auto *b = new QPushButton(pxdIcon(icon), text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

PxdParameterEditor::PxdParameterEditor(PagrexDef *definition, QStringList *removedNames, QWidget *parent)
    : QWidget(parent)
    , m_pDefinition(definition)
    , m_pRemovedNames(removedNames)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdParameterEditorUI"));
    resize(462, 301);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pTable = new QTableWidget(0, 2, this);
    m_pTable->setObjectName(QStringLiteral("tableParams"));
    m_pTable->setHorizontalHeaderLabels({tr("Name"), tr("Value")});
    m_pTable->setAlternatingRowColors(true);
    QHeaderView *header = m_pTable->horizontalHeader();
    header->setCascadingSectionResizes(true);
    header->setDefaultSectionSize(200);
    header->setHighlightSections(true);
    header->setStretchLastSection(true);
    m_pTable->verticalHeader()->setDefaultSectionSize(21);
    // The sort column and direction come first because switching sorting on sorts by whatever the
    // header indicates at that moment.
    header->setSortIndicator(0, Qt::DescendingOrder);
    m_pTable->setSortingEnabled(true);
    layout->addWidget(m_pTable);

    auto *buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(3);
    QPushButton *load = button(this, "btnFileLoad", tr("Load from file..."), "open");
    QPushButton *addButton = button(this, "btnAdd", tr("Add"), "add");
    QPushButton *removeButton = button(this, "btnRemove", tr("Remove"), "delete");
    addButton->setIconSize(QSize(16, 16));
    removeButton->setIconSize(QSize(16, 16));
    buttons->addWidget(load);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    layout->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, &PxdParameterEditor::add);
    connect(removeButton, &QPushButton::clicked, this, &PxdParameterEditor::remove);
    connect(load, &QPushButton::clicked, this, &PxdParameterEditor::loadFromFile);
}

// Restoring the sorting may move the new row at once, so its index is asked of the item
// afterwards. With names b and a in descending order, a new c is inserted at row 2 but reported as
// row 0.
int PxdParameterEditor::appendRow(const QString &name, const QString &value)
{
    // Sorting waits until both cells are in, so a name never lands beside
    // another parameter's value.
    const bool sorting = m_pTable->isSortingEnabled();
    m_pTable->setSortingEnabled(false);
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    auto *nameItem = new QTableWidgetItem(name);
    m_pTable->setItem(row, 0, nameItem);
    m_pTable->setItem(row, 1, new QTableWidgetItem(value));
    m_pTable->setSortingEnabled(sorting);
    return nameItem->row();
}

void PxdParameterEditor::addRow(const QString &name, const QString &value)
{
    appendRow(name, value);
}

void PxdParameterEditor::setParameters()
{
    const QVariantMap &parameters = m_pDefinition->parameters();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        appendRow(it.key(), it.value().toString());
    m_pTable->setFocus();
}

// Rows with an empty name are skipped, so an untouched row from add leaves no trace. A value cell
// that does not exist is stored as an empty string.
void PxdParameterEditor::storeParameters()
{
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        QTableWidgetItem *name = m_pTable->item(row, 0);
        QTableWidgetItem *value = m_pTable->item(row, 1);
        if (!name || name->text().isEmpty())
            continue;
        m_pDefinition->addParameter(name->text(), QVariant(value ? value->text() : QString()));
    }
}

// Compares names and values alike by exact, case-sensitive text and stops at the first hit from
// the top. The value cell becomes current even when the name matched; without a match the current
// cell stays as it was.
void PxdParameterEditor::selectParameter(const QString &name)
{
    if (name.isEmpty())
        return;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem *item = m_pTable->item(row, column);
            if (item && item->text() == name) {
                m_pTable->setFocus();
                m_pTable->setCurrentCell(row, 1);
                return;
            }
        }
    }
}

void PxdParameterEditor::add()
{
    // An empty name sorts to the top or the bottom depending on the direction, so the row reported
    // by appendRow is used instead of the last one.
    const int row = appendRow(QString(), QString());
    m_pTable->setCurrentCell(row, 0);
    m_pTable->setFocus();
}

void PxdParameterEditor::remove()
{
    if (m_pTable->rowCount() == 0)
        return;
    QList<int> rows;
    const QList<QTableWidgetItem *> selected = m_pTable->selectedItems();
    // Without a selection the current row is taken, and with no current row either nothing is
    // removed.
    if (selected.isEmpty()) {
        if (m_pTable->currentRow() < 0)
            return;
        rows << m_pTable->currentRow();
    } else {
        for (QTableWidgetItem *item : selected) {
            if (item->column() == 0 && !rows.contains(item->row()))
                rows << item->row();
        }
    }
    // Rows go from the bottom up because each removal shifts those below it. Taking 1 before 3
    // would make index 3 point at the former row 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows)) {
        QTableWidgetItem *name = m_pTable->item(row, 0);
        const QString text = name ? name->text() : QString();
        // The list is optional. The name was copied beforehand because removeRow deletes the item
        // that holds it.
        if (m_pRemovedNames)
            m_pRemovedNames->append(text);
        m_pDefinition->removeParameter(text);
        m_pTable->removeRow(row);
    }
}

void PxdParameterEditor::loadFromFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open parameter file"), QDir::currentPath(),
                                                          QStringLiteral("*.txt *.ini"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Lines without an equals sign, such as an ini heading [general], are passed over; the
        // check also ensures that the split below yields at least two parts.
        if (line.isEmpty() || !line.contains(QLatin1Char('=')))
            continue;
        const QStringList parts = line.split(QLatin1Char('='));
        // Outer spaces are dropped, so "width = 20" gives the name width and the value 20.
        appendRow(parts.at(0).trimmed(), parts.at(1).trimmed());
    }
}
