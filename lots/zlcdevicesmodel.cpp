/*
 * Serves the device rows of one query to a grid and writes cell edits back to Units_Devices. The
 * column enum, the table of names and the select lists of the queries share one order, so a change
 * in one has to be made in the others. An edit that flags allows reaches setData, which updates
 * the row by its ID and runs the same query again. data colours a row from the two count columns
 * of that result.
 */
#include "lots/zlcdevicesmodel.h"

#include <QBrush>
#include <QColor>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/zlcglobal.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

namespace {

const QColor kChangedColour(76, 153, 0, 255);

// The Units_Devices column of each editable model column; the update takes
// its identifier from here only.
QString devicesColumnName(int column)
{
    // Indexed by the enum value, hence the blank entry for ColId at 0: column 3 gives
    // Manufacturer.
    static const char *const names[] = {"", "Category", "Didx", "Manufacturer", "Model", "Serial", "Size",
                                        "Speed", "Info1", "Info2", "Info3"};
    // The empty result is what makes setData refuse ID, Erased, Tested and the two counts.
    if (column < ZlcDevicesModel::ColCategory || column > ZlcDevicesModel::ColInfo3)
        return QString();
    return QLatin1String(names[column]);
}

} // namespace

ZlcDevicesModel::ZlcDevicesModel(QObject *pParent, bool bColouring)
    : QSqlQueryModel(pParent), m_bColouring(bColouring)
{
}

QVariant ZlcDevicesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The counts come from the hidden columns of the same row, so the whole row takes one colour.
    if (m_bColouring && role == Qt::ForegroundRole) {
        const QModelIndex refMod = this->index(index.row(), ColRefMod);
        const QModelIndex refOrig = this->index(index.row(), ColRefOrigExists);
        if (refMod.isValid() && refOrig.isValid()) {
            const QVariant mod = QSqlQueryModel::data(refMod, Qt::EditRole);
            const QVariant orig = QSqlQueryModel::data(refOrig, Qt::EditRole);
            // The plain queries deliver 0 and 1, so neither test holds and the row keeps its
            // default colour. A row without a counterpart has a second count of 0 and turns green.
            if (mod.toLongLong() == 1 || orig.toLongLong() == 0)
                return QBrush(kChangedColour, Qt::SolidPattern);
        }
    }
    return QSqlQueryModel::data(index, role);
}

Qt::ItemFlags ZlcDevicesModel::flags(const QModelIndex &index) const
{
    if (index.isValid() && index.column() >= ColCategory && index.column() <= ColInfo3)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return QSqlQueryModel::flags(index);
}

// Stores the edit first and refreshes afterwards; if the update fails, it returns false and the
// rows shown stay as they were.
bool ZlcDevicesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString sColumn = devicesColumnName(index.column());
    if (sColumn.isEmpty())
        return false;
    const qlonglong nId = QSqlQueryModel::data(this->index(index.row(), ColId), Qt::EditRole).toLongLong();

    const QString sConnection = ZlcGlobal::instance() ? ZlcGlobal::instance()->connectionName() : QString();
    QSqlQuery update(QSqlDatabase::database(sConnection, false));
    // A column name cannot be bound as a parameter, so it goes into the text, while value and ID
    // are bound.
    update.prepare(QStringLiteral("UPDATE Units_Devices SET %1 = :value WHERE ID = :id").arg(sColumn));
    update.bindValue(QStringLiteral(":value"), value.toString());
    update.bindValue(QStringLiteral(":id"), nId);
    if (!update.exec())
        return false;

    // Re-read in place so the stored value shows and the rows keep their places.
    const int row = index.row();
    // Copied before setQuery resets the model, since the index passed in must not be used after
    // that.
    const int column = index.column();
    const QString sStatement = query().lastQuery();
    setQuery(sStatement, QSqlDatabase::database(sConnection, false));
    const QModelIndex edited = this->index(row, column);
    emit dataChanged(edited, edited);
    return true;
}

void ZlcDevicesModel::setupGridColumns(GridTableView *pView, QAbstractItemDelegate *pEraseDelegate,
                                       QAbstractItemDelegate *pTestsDelegate)
{
    struct Spec { const char *pName; const char *pCaption; int width; };
    static const Spec specs[] = {
        {"Category", nullptr, 100}, {"Didx", nullptr, 100}, {"Manufacturer", nullptr, 120},
        {"Model", nullptr, 120}, {"Serial", nullptr, 100}, {"Size", nullptr, 100}, {"Speed", nullptr, 100},
        {"Info1", nullptr, 100}, {"Info2", nullptr, 100}, {"Info3", nullptr, 100},
        {"Erased", QT_TRANSLATE_NOOP("ZlcDevicesModel", "Secured"), 80}, {"Tested", nullptr, 80},
    };
    for (const Spec &spec : specs) {
        GridTableColumn *pColumn = pView->columnByName(QLatin1String(spec.pName));
        // A view without this column is accepted; the rest are still set up.
        if (!pColumn)
            continue;
        // A column without a caption of its own shows its database name, untranslated.
        pColumn->setCaption(spec.pCaption ? tr(spec.pCaption) : QLatin1String(spec.pName));
        pColumn->setWidth(spec.width);
        pColumn->setEditorKind(GridEditorKind::Text);
    }
    // Replaces the text editor the loop has just given this column, so it must come after the
    // loop.
    if (GridTableColumn *pErased = pView->columnByName(QStringLiteral("Erased"))) {
        pErased->setEditorKind(GridEditorKind::Delegate);
        pErased->setItemDelegate(pEraseDelegate);
    }
    if (GridTableColumn *pTested = pView->columnByName(QStringLiteral("Tested"))) {
        pTested->setEditorKind(GridEditorKind::Delegate);
        pTested->setItemDelegate(pTestsDelegate);
    }
    for (const char *pName : {"ID", "RefMod", "RefOrigExists"})
        if (GridTableColumn *pColumn = pView->columnByName(QLatin1String(pName)))
            pColumn->setVisible(false);
}
