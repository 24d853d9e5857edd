/*
 * Mirrors one design section and one report item in a two-column table and writes typed values
 * back to them. setSection and setItem store their target and refill its rows; an edit travels the
 * other way, from the model's itemChanged signal through applyEdit to the section, or on to
 * applyItemEdit for the item. Both directions share m_bUpdating: while it is set, cell changes are
 * not taken for edits and new targets are ignored, which keeps a fill or an edit from triggering
 * itself again.
 */
#include "report/designer/pxdpropertyeditor.h"

#include "report/designer/pxddesignsection.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdpropertyeditoritemdelegate.h"
#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexlineitem.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QGraphicsScene>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The caption is kept as untranslated source text, because this static table exists before a
// translator can be installed; buildRows translates it.
struct RowCaption
{
    const char *caption;
    bool editable;
};

// Indexed by PxdPropertyEditor::Row, so the entries must stay in the order of that enum. The macro
// only marks the text for extraction, and its context has to be the class whose tr looks it up.
const RowCaption kRows[PxdPropertyEditor::RowCount] = {
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Section type"), false},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Section height"), true},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Object name"), false},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "X position"), true},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Y position"), true},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "X2 position"), true},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Y2 position"), true},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Width"), true},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Height"), true},
    {QT_TRANSLATE_NOOP("PxdPropertyEditor", "Z-value"), true},
};

constexpr int kCaptionWidth = 130;
constexpr int kValueWidth = 110;

// Rounds to four decimals by adding a half and cutting down: 12.34567 becomes 123456.7, then
// 123457 after the floor, and 12.3457 in the end.
double rounded(double mm)
{
    return std::floor(mm * 10000 + 0.5) / 10000;
}

// Positions and sizes are kept as text with exactly four decimals.
QString millimetres(double mm)
{
    return QString::number(rounded(mm), 'f', 4);
}

// Goes by the type stored in the item data; the casts to PagrexLineItem below rely on this answer.
bool isLine(const PagrexItem *item)
{
    return item->itemData()->itemType == PagrexLineItemType;
}

} // namespace

PxdPropertyEditor::PxdPropertyEditor(QWidget *parent)
    : QDockWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdPropertyEditor"));
    setWindowTitle(tr("Geometry editor"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto *layout = new QVBoxLayout(contents);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTableView = new QTableView(contents);
    m_pTableView->setObjectName(QStringLiteral("tableView"));
    m_pTableView->setAlternatingRowColors(true);
    m_pTableView->verticalHeader()->hide();
    layout->addWidget(m_pTableView);
    setWidget(contents);

    buildRows();
    // The model comes before the column widths, since the header has no columns to size without
    // it.
    m_pTableView->setModel(m_pModel);
    m_pTableView->setColumnWidth(0, kCaptionWidth);
    m_pTableView->setColumnWidth(1, kValueWidth);
    // This platform's fonts are wider: the value column takes what is left.
    m_pTableView->horizontalHeader()->setStretchLastSection(true);
    // Connected after buildRows, so the initial filling of the cells does not arrive here as
    // edits.
    connect(m_pModel, &QStandardItemModel::itemChanged, this, &PxdPropertyEditor::itemChanged);
    // A view does not take ownership of its delegate; the delegate's parent, this dock, deletes
    // it.
    m_pTableView->setItemDelegate(new PxdPropertyEditorItemDelegate(this));
    enableRows(SectionTypeRow, SectionHeightRow, false);
    enableRows(ObjectNameRow, ZRow, false);
}

void PxdPropertyEditor::buildRows()
{
    m_pModel = new QStandardItemModel(RowCount, 2, this);
    m_pModel->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    for (int row = 0; row < RowCount; ++row) {
        auto *caption = new QStandardItem(tr(kRows[row].caption));
        caption->setEditable(false);
        auto *value = new QStandardItem;
        value->setEditable(kRows[row].editable);
        // The type stored here matters later: the default delegate chooses its editor by it, so
        // the integer 0 gives the z-value a whole-number spin box where 0.0 would give a decimal
        // one.
        if (row == SectionTypeRow || row == ObjectNameRow)
            value->setData(QString(), Qt::EditRole);
        else if (row == ZRow)
            value->setData(0, Qt::EditRole);
        else
            value->setData(0.0, Qt::EditRole);
        if (kRows[row].editable)
            value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pModel->setItem(row, 0, caption);
        m_pModel->setItem(row, 1, value);
    }
}

// Both ends are included. A disabled row is greyed and cannot be edited, whatever its editable
// flag says.
void PxdPropertyEditor::enableRows(int first, int last, bool enabled)
{
    for (int row = first; row <= last; ++row) {
        m_pModel->item(row, 0)->setEnabled(enabled);
        m_pModel->item(row, 1)->setEnabled(enabled);
    }
}

void PxdPropertyEditor::setValue(int row, const QVariant &value)
{
    // Makes the model emit itemChanged, so callers set m_bUpdating first to keep the value from
    // being applied as an edit.
    m_pModel->item(row, 1)->setData(value, Qt::EditRole);
}

PxdDocument *PxdPropertyEditor::document() const
{
    return m_pDocument;
}

PxdDesignSection *PxdPropertyEditor::section() const
{
    return m_pSection;
}

PagrexItem *PxdPropertyEditor::item() const
{
    // The scene pointer clears itself when the scene is destroyed, so it is tested before the
    // plain item pointer is followed. An item that was set while in no scene also gives null.
    if (!m_pItem || !m_pItemScene || m_pItem->scene() != m_pItemScene)
        return nullptr;
    return m_pItem;
}

void PxdPropertyEditor::setDocument(PxdDocument *document)
{
    m_pDocument = document;
}

void PxdPropertyEditor::setSection(PxdDesignSection *section)
{
    if (m_bUpdating)
        return;
    // Setting the same section again refreshes the rows without adding a second connection.
    if (m_pSection != section) {
        if (m_pSection)
            disconnect(m_pSection, &QObject::destroyed, this, nullptr);
        if (section)
            connect(section, &QObject::destroyed, this, &PxdPropertyEditor::sectionDestroyed);
    }
    m_pSection = section;
    showSection();
}

void PxdPropertyEditor::showSection()
{
    m_bUpdating = true;
    PxdSectionScene *scene = m_pSection ? m_pSection->sectionScene() : nullptr;
    enableRows(SectionTypeRow, SectionHeightRow, m_pSection != nullptr);
    if (m_pSection && scene) {
        setValue(SectionTypeRow, scene->title());
        setValue(SectionHeightRow, rounded(scene->height()));
    } else {
        setValue(SectionTypeRow, QStringLiteral("-"));
        setValue(SectionHeightRow, 0.0);
    }
    m_bUpdating = false;
}

void PxdPropertyEditor::sectionDestroyed()
{
    // Cleared before showSection reads it, so the rows fall back to "-" and 0. During an update
    // only the pointer is dropped and the rows stay.
    m_pSection = nullptr;
    if (!m_bUpdating)
        showSection();
}

void PxdPropertyEditor::setItem(PagrexItem *item)
{
    if (m_bUpdating)
        return;
    m_pItem = item;
    m_pItemScene = item ? item->scene() : nullptr;
    // Gets the item itself and not item(), so an item outside a scene is still displayed, though
    // edits to it are not applied.
    showItem(item);
}

void PxdPropertyEditor::releaseSection(QGraphicsScene *section)
{
    if (!section || m_bUpdating)
        return;
    // Compares scene pointers only and does not touch the item, so the order in which a section is
    // taken apart does not matter here.
    if (m_pItem && m_pItemScene == section)
        setItem(nullptr);
    if (m_pSection && m_pSection->sectionScene() == section)
        setSection(nullptr);
}

void PxdPropertyEditor::showItem(PagrexItem *item)
{
    m_bUpdating = true;
    enableRows(ObjectNameRow, ZRow, item != nullptr);
    if (item) {
        // Runs before position and size are read, so the rows show the values as this call leaves
        // them.
        item->updateMetricGeometry();
        const PagrexItemData *data = item->itemData();
        setValue(ObjectNameRow, data->tagName);
        setValue(WidthRow, millimetres(data->size.width()));
        setValue(HeightRow, millimetres(data->size.height()));
        setValue(XRow, millimetres(data->pos.x()));
        setValue(YRow, millimetres(data->pos.y()));
        // An item that is not a line shows 0.0000 in both end point rows.
        const QPointF end = isLine(item) ? static_cast<PagrexLineItem *>(item)->toPos() : QPointF();
        setValue(X2Row, millimetres(end.x()));
        setValue(Y2Row, millimetres(end.y()));
        // The fraction is cut off: a z-value of 2.7 is shown as 2.
        setValue(ZRow, int(item->zValue()));
    } else {
        setValue(ObjectNameRow, QStringLiteral("-"));
        for (int row = XRow; row <= HeightRow; ++row)
            setValue(row, 0.0);
        setValue(ZRow, 0);
    }
    m_bUpdating = false;
}

void PxdPropertyEditor::itemChanged(QStandardItem *cell)
{
    // The signal also fires for caption cells, which the column test drops. A section with a scene
    // is required even for edits to the item rows.
    if (m_bUpdating || !cell || cell->column() != 1 || !m_pSection || !m_pSection->sectionScene())
        return;
    // Stays set while the edit is applied, so calls that come back into setSection or setItem
    // meanwhile do not overwrite the table.
    m_bUpdating = true;
    applyEdit(cell->row(), cell->data(Qt::EditRole));
    m_bUpdating = false;
}

void PxdPropertyEditor::applyEdit(int row, const QVariant &value)
{
    if (row == SectionHeightRow) {
        m_pSection->setSectionHeight(value.toDouble());
        if (m_pDocument)
            m_pDocument->adjustContainerSize();
        return;
    }
    if (row == SectionTypeRow || row == ObjectNameRow)
        return;
    // Asks item() again at the time of the edit, so an item that has left its scene since it was
    // shown is skipped.
    if (PagrexItem *current = item())
        applyItemEdit(current, row, value.toDouble());
}

void PxdPropertyEditor::applyItemEdit(PagrexItem *item, int row, double value)
{
    PagrexItemData *data = item->itemData();
    // Null when the item's scene is of another class; the data and the graphics item are then
    // still updated, but the scene is not told.
    auto *scene = qobject_cast<PxdSectionScene *>(item->scene());
    switch (row) {
    case XRow:
    case YRow:
        if (row == XRow)
            data->pos.setX(value);
        else
            data->pos.setY(value);
        // The data is written first and the graphics item follows from it; the scene's moveItems
        // comes last, when both hold the new position.
        item->updateScenePos();
        if (scene)
            scene->moveItems(item, true);
        break;
    case X2Row:
    case Y2Row:
        // Guards the casts below: for any other item type the typed end point changes nothing.
        if (!isLine(item))
            break;
        if (row == X2Row)
            static_cast<PagrexLineItem *>(item)->setToX(value);
        else
            static_cast<PagrexLineItem *>(item)->setToY(value);
        item->updateScenePos();
        break;
    case WidthRow:
    case HeightRow:
        if (row == WidthRow)
            data->size.setWidth(value);
        else
            data->size.setHeight(value);
        item->updateSceneSize();
        if (scene)
            scene->resizeItem(item);
        break;
    case ZRow:
        item->setZValue(int(value));
        break;
    default:
        break;
    }
}
