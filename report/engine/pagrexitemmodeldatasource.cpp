/*
 * Presents a Qt item model as a data source with a row cursor. The model is found by id when the
 * definition is read, or set directly, and open() and update() emit signals asking for it to be
 * filled with the text that evaluateSpec() prepared. Navigation moves the shared cursor, and
 * value() reads the cell at the cursor's row, so a read depends on the last move. Columns are
 * addressed by index or by header text, and negative roles below -1 reach the header instead of
 * the cell.
 */
#include "report/engine/pagrexitemmodeldatasource.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsourceappearance.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"

#include <QAbstractItemModel>

namespace {

// Header roles that the evaluator's column suffixes ask for.
constexpr int kHeaderToolTip = -6;
constexpr int kHeaderDisplay = -5;
constexpr int kHeaderUser = -4;
constexpr int kHeaderDecoration = -3;
constexpr int kHeaderEditOrCellUser = -2;

} // namespace

PagrexItemModelDataSource::PagrexItemModelDataSource(QObject *parent)
    : PagrexDataSource(ModelType, parent)
{
    appearance().formatRoles = {Qt::FontRole, Qt::TextAlignmentRole, Qt::BackgroundRole, Qt::ForegroundRole};
}

PagrexItemModelDataSource::~PagrexItemModelDataSource() = default;

bool PagrexItemModelDataSource::readXml(PagrexXMLReader *reader)
{
    m_modelId = reader->attributeString(QStringLiteral("modelID"));
    if (reader->hasAttribute(QStringLiteral("parentID")))
        link().parentId = reader->attributeString(QStringLiteral("parentID"));
    appearance().useFormatRoles = reader->attributeBool(QStringLiteral("useFormatRoles"));
    PagrexDef *definition = reader->ownerDef();
    // The lookup happens once, while reading, so the model has to be registered before the
    // definition is loaded or be set later with setModel(). A missing one does not fail the read;
    // checkModel() reports it on use.
    m_model = definition ? definition->lookups().itemModels().value(m_modelId) : nullptr;
    return true;
}

bool PagrexItemModelDataSource::writeXml(PagrexXMLWriter *writer)
{
    writer->writeAttribute(QStringLiteral("modelID"), m_modelId);
    if (appearance().useFormatRoles)
        writer->writeAttribute(QStringLiteral("useFormatRoles"), QStringLiteral("true"));
    return true;
}

// Tested on each use because the QPointer turns null by itself when the model's owner deletes it.
bool PagrexItemModelDataSource::checkModel()
{
    if (m_model)
        return true;
    reportError(tr("Item model not found. Data source ID: %1 Model ID: %2").arg(id(), m_modelId));
    return false;
}

void PagrexItemModelDataSource::evaluateSpec(PagrexEvaluator *evaluator)
{
    // Tokens are replaced in a copy, so the original spec keeps them for the next evaluation. This
    // has to run before open() or update() for the request to carry current values.
    m_requestText = origin().spec;
    if (evaluator)
        evaluator->replaceTokens(m_requestText, PagrexEvaluator::DataSourceToken);
}

void PagrexItemModelDataSource::requestRefill()
{
    // The key goes out before the text, so a slot that refills on updateRequest already has it.
    emit updateRequestFKey(id(), link().foreignKeyValue);
    emit updateRequest(id(), m_requestText);
}

bool PagrexItemModelDataSource::open()
{
    if (!checkModel())
        return false;
    cursor().row = 0;
    cursor().opened = true;
    requestRefill();
    return true;
}

bool PagrexItemModelDataSource::update()
{
    // The rewind follows the request, so a directly connected slot has refilled the model by then
    // and the cursor starts on the new rows.
    requestRefill();
    first();
    return true;
}

bool PagrexItemModelDataSource::close()
{
    if (!checkModel())
        return false;
    cursor().opened = false;
    cursor().atEnd = false;
    return true;
}

// Navigation.

bool PagrexItemModelDataSource::first()
{
    if (!checkModel())
        return false;
    cursor().atEnd = false;
    cursor().row = 0;
    return true;
}

bool PagrexItemModelDataSource::last()
{
    if (!checkModel())
        return false;
    // An empty model puts the row at -1. atEnd is not raised here; a next() that finds no further
    // row does that.
    cursor().row = m_model->rowCount() - 1;
    cursor().atBegin = false;
    return true;
}

bool PagrexItemModelDataSource::next()
{
    if (!checkModel())
        return false;
    const int rows = m_model->rowCount();
    // With 3 rows and the cursor on 2, 2 + 1 >= 3 holds: the row stays 2, atEnd is raised and the
    // result is false. The count is read on each call, so rows added meanwhile are reached.
    if (cursor().row + 1 >= rows) {
        cursor().row = rows - 1;
        cursor().atEnd = true;
        return false;
    }
    ++cursor().row;
    cursor().atBegin = false;
    return true;
}

bool PagrexItemModelDataSource::previous()
{
    if (!checkModel())
        return false;
    // Stepping back from row 0 stays there and raises atBegin, so the flag means a failed step
    // back, not merely being on the first row.
    if (cursor().row - 1 < 0) {
        cursor().row = 0;
        cursor().atBegin = true;
        return false;
    }
    --cursor().row;
    return true;
}

bool PagrexItemModelDataSource::seek(int row)
{
    // Fails without reporting an error, unlike the navigation above, and leaves the begin and end
    // flags as they were.
    if (!m_model || row >= m_model->rowCount())
        return false;
    cursor().row = row;
    return true;
}

bool PagrexItemModelDataSource::hasNext()
{
    // With 3 rows this is true on rows 0 and 1 and false on 2.
    return m_model && cursor().row < m_model->rowCount() - 1;
}

bool PagrexItemModelDataSource::isValid()
{
    return m_model && m_model->index(cursor().row, 0).isValid();
}

int PagrexItemModelDataSource::rowCount() const
{
    // -1 tells a missing model from an empty one, which gives 0.
    return m_model ? m_model->rowCount() : -1;
}

int PagrexItemModelDataSource::size()
{
    return rowCount();
}

int PagrexItemModelDataSource::columnCount() const
{
    return m_model ? m_model->columnCount() : -1;
}

// Columns.

QVariant PagrexItemModelDataSource::headerValue(int column, int role) const
{
    return m_model ? m_model->headerData(column, Qt::Horizontal, role) : QVariant();
}

QString PagrexItemModelDataSource::columnName(int column) const
{
    // The header's edit role holds the name used for lookups, and its display role the title shown
    // to people. A model has to supply the edit role for its columns to be found by name.
    return m_model ? headerValue(column, Qt::EditRole).toString() : PagrexDataSource::columnName(column);
}

QString PagrexItemModelDataSource::columnTitle(int column) const
{
    return m_model ? headerValue(column, Qt::DisplayRole).toString() : PagrexDataSource::columnName(column);
}

QString PagrexItemModelDataSource::columnToolTip(int column) const
{
    return m_model ? headerValue(column, Qt::ToolTipRole).toString() : PagrexDataSource::columnName(column);
}

QString PagrexItemModelDataSource::rowTitle(int row) const
{
    return m_model ? m_model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString() : QString();
}

int PagrexItemModelDataSource::indexOfColumn(const QString &name) const
{
    // A role suffix is the evaluator's business; only the column counts here.
    const QString column = name.section(QLatin1Char(':'), 0, 0);
    // "price:x" is searched as "price". The comparison is case-sensitive and the first of two
    // equal headers wins. Without a model or a match, the text goes to the plain index conversion
    // below.
    if (m_model) {
        const int count = m_model->columnCount();
        for (int index = 0; index < count; ++index) {
            if (headerValue(index, Qt::EditRole).toString() == column)
                return index;
        }
    }
    return pagrexPlainColumnIndex(column);
}

// Values.

QVariant PagrexItemModelDataSource::value(int column, bool *found, int role)
{
    if (!m_model) {
        if (found)
            *found = false;
        return QVariant();
    }
    const QModelIndex cell = m_model->index(cursor().row, column);
    // Describes the cell even when a header role is asked for, so a header can be returned while
    // found is false, as on an empty model.
    if (found)
        *found = cell.isValid();
    switch (role) {
    case kHeaderToolTip: return headerValue(column, Qt::ToolTipRole);
    case kHeaderDisplay: return headerValue(column, Qt::DisplayRole);
    case kHeaderUser: return headerValue(column, Qt::UserRole);
    case kHeaderDecoration: return headerValue(column, Qt::DecorationRole);
    case kHeaderEditOrCellUser: {
        // An empty header gives way to the cell's own user data.
        const QVariant header = headerValue(column, Qt::EditRole);
        return header.isValid() && !header.isNull() ? header : cell.data(Qt::UserRole);
    }
    default:
        // The default role of -1, like any negative role not listed above, reads the edit role.
        return cell.data(role < 0 ? int(Qt::EditRole) : role);
    }
}

QVariant PagrexItemModelDataSource::value(const QString &column, bool *found, int role)
{
    return value(indexOfColumn(column), found, role);
}
