/*
 * Supplies the shared half of a report data source: it stores identity, settings and error sink,
 * while opening, moving forward and reading values are left to subclasses. Settings lie in four
 * groups behind the private data, reachable whole by reference or field by field, so both ways
 * change the same state. Column lookups by name run through the virtual columnCount and
 * columnName, so a subclass that overrides these two gets working name lists, searches and range
 * checks.
 */
#include "report/engine/pagrexdatasource.h"

#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexsourceappearance.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourcenotes.h"
#include "report/engine/pagrexsourceorigin.h"

class PagrexDataSourcePrivate
{
public:
    QString id;
    // Fixed at construction, as there is no setter; PagrexDataSources goes by it when it decides
    // which sources to keep.
    int type = PagrexDataSource::CustomType;
    bool enabled = true;
    PagrexSourceOrigin origin;
    PagrexSourceLink link;
    PagrexSourceNotes notes;
    PagrexSourceAppearance appearance;
    QVariantMap parameters;
    PagrexError *errorSink = nullptr;
};

PagrexDataSource::PagrexDataSource(QObject *parent)
    : PagrexDataSource(CustomType, parent)
{
}

PagrexDataSource::PagrexDataSource(int type, QObject *parent)
    : QObject(parent)
    , d(new PagrexDataSourcePrivate)
{
    d->type = type;
}

// Defaulted here and not in the header: unique_ptr needs the complete private class to delete it.
PagrexDataSource::~PagrexDataSource() = default;

// Negative means the rows cannot be counted ahead; hasRows then asks isValid and hasNext instead
// of going by the count.
int PagrexDataSource::rowCount() const
{
    return -1;
}

// With -1 the loops over columns below run zero times and isValidColumn refuses every index, so a
// source without columns needs no special case.
int PagrexDataSource::columnCount() const
{
    return -1;
}

bool PagrexDataSource::readXml(PagrexXMLReader *)
{
    return true;
}

bool PagrexDataSource::writeXml(PagrexXMLWriter *)
{
    return true;
}

// Moves the row number alone; the atBegin and atEnd flags stay as they were. From row 3 it goes to
// 2 and returns true; from row 0, or from -1, it sets 0 and returns false.
bool PagrexDataSource::previous()
{
    if (m_cursor.row - 1 < 0) {
        m_cursor.row = 0;
        return false;
    }
    --m_cursor.row;
    return true;
}

// Sends the id and the foreign key value stored at this moment, so setForeignKeyValue has to come
// first. True says the request went out, not that anyone refilled the data.
bool PagrexDataSource::update()
{
    emit updateRequestFKey(d->id, d->link.foreignKeyValue);
    return true;
}

void PagrexDataSource::evaluateSpec(PagrexEvaluator *)
{
}

// Lists the plain names first and the qualified ones after them: a source "orders" with columns a
// and b gives a, b, orders.a, orders.b.
QStringList PagrexDataSource::qualifiedColumnNames() const
{
    const QStringList names = columnNames();
    QStringList qualified = names;
    for (const QString &name : names)
        qualified << d->id + QLatin1Char('.') + name;
    return qualified;
}

// Unnamed columns are left out, so a position in this list need not be a column index: for the
// names a, empty, c, the last has position 1 here but is column 2. indexOfColumn gives the real
// index.
QStringList PagrexDataSource::columnNames() const
{
    QStringList names;
    const int count = columnCount();
    for (int column = 0; column < count; ++column) {
        const QString name = columnName(column);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QList<PagrexDataFieldInfo> PagrexDataSource::fieldInfos() const
{
    return {};
}

QString PagrexDataSource::columnName(int column) const
{
    return QStringLiteral("col%1").arg(column);
}

QString PagrexDataSource::columnTitle(int column) const
{
    return columnName(column);
}

QString PagrexDataSource::rowTitle(int) const
{
    return QString();
}

bool PagrexDataSource::hasColumn(const QString &name) const
{
    const int count = columnCount();
    for (int column = 0; column < count; ++column) {
        if (columnName(column) == name)
            return true;
    }
    return false;
}

bool PagrexDataSource::isValidColumn(int column) const
{
    return column >= 0 && column < columnCount();
}

// Exact, case-sensitive comparison; of two columns with the same name the lower index wins, and -1
// means no match.
int PagrexDataSource::indexOfColumn(const QString &name) const
{
    const int count = columnCount();
    for (int column = 0; column < count; ++column) {
        if (columnName(column) == name)
            return column;
    }
    return -1;
}

bool PagrexDataSource::hasParameters() const
{
    return !d->parameters.isEmpty();
}

QVariantMap &PagrexDataSource::parameters()
{
    return d->parameters;
}

QVariant PagrexDataSource::userFunction(const QVariant &, const QString &)
{
    return QVariant();
}

QString PagrexDataSource::columnToolTip(int column) const
{
    return columnName(column);
}

// Reads the key column by index through the subclass's value and passes no found flag: an invalid
// value comes back as an empty string, just like an empty key.
QString PagrexDataSource::primaryKeyValue()
{
    return value(d->link.primaryKeyColumn, nullptr, -1).toString();
}

void PagrexDataSource::reportError(const QString &message, int code)
{
    if (d->errorSink)
        d->errorSink->setError(message, code);
}

// Plain accessors.

const PagrexSourceOrigin &PagrexDataSource::origin() const
{
    return d->origin;
}

PagrexSourceOrigin &PagrexDataSource::origin()
{
    return d->origin;
}

const PagrexSourceLink &PagrexDataSource::link() const
{
    return d->link;
}

PagrexSourceLink &PagrexDataSource::link()
{
    return d->link;
}

const PagrexSourceNotes &PagrexDataSource::notes() const
{
    return d->notes;
}

PagrexSourceNotes &PagrexDataSource::notes()
{
    return d->notes;
}

const PagrexSourceAppearance &PagrexDataSource::appearance() const
{
    return d->appearance;
}

PagrexSourceAppearance &PagrexDataSource::appearance()
{
    return d->appearance;
}

const QString &PagrexDataSource::id() const
{
    return d->id;
}

// Changes the id alone: a PagrexDataSources table keeps the entry under the key it was added with.
void PagrexDataSource::setId(const QString &value)
{
    d->id = value;
}

int PagrexDataSource::type() const
{
    return d->type;
}

bool PagrexDataSource::isEnabled() const
{
    return d->enabled;
}

void PagrexDataSource::setEnabled(bool value)
{
    d->enabled = value;
}

PagrexError *PagrexDataSource::errorSink() const
{
    return d->errorSink;
}

// The source does not own the sink and does not delete it; null turns reporting off.
void PagrexDataSource::setErrorSink(PagrexError *value)
{
    d->errorSink = value;
}

int PagrexDataSource::sourceKind() const
{
    return origin().kind;
}

void PagrexDataSource::setSourceKind(int value)
{
    origin().kind = value;
}

int PagrexDataSource::openRole() const
{
    return link().openRole;
}

void PagrexDataSource::setOpenRole(int value)
{
    link().openRole = value;
}

QString PagrexDataSource::parentId() const
{
    return link().parentId;
}

void PagrexDataSource::setParentId(const QString &value)
{
    link().parentId = value;
}

bool PagrexDataSource::allowEmpty() const
{
    return link().allowEmpty;
}

void PagrexDataSource::setAllowEmpty(bool value)
{
    link().allowEmpty = value;
}

int PagrexDataSource::primaryKeyColumn() const
{
    return link().primaryKeyColumn;
}

void PagrexDataSource::setPrimaryKeyColumn(int value)
{
    link().primaryKeyColumn = value;
}

QString PagrexDataSource::briefDescription() const
{
    return notes().briefDescription;
}

void PagrexDataSource::setBriefDescription(const QString &value)
{
    notes().briefDescription = value;
}

QString PagrexDataSource::description() const
{
    return notes().description;
}

void PagrexDataSource::setDescription(const QString &value)
{
    notes().description = value;
}

QString PagrexDataSource::spec() const
{
    return origin().spec;
}

void PagrexDataSource::setSpec(const QString &value)
{
    origin().spec = value;
}

bool PagrexDataSource::columnHintFlagA() const
{
    return notes().columnHintFlagA;
}

int PagrexDataSource::columnHintValueA() const
{
    return notes().columnHintValueA;
}

// Flag and value are stored independently, so a false flag does not clear the value:
// setColumnHintA(false, 7) still leaves columnHintValueA at 7.
void PagrexDataSource::setColumnHintA(bool set, int value)
{
    notes().columnHintFlagA = set;
    notes().columnHintValueA = value;
}

bool PagrexDataSource::columnHintFlagB() const
{
    return notes().columnHintFlagB;
}

int PagrexDataSource::columnHintValueB() const
{
    return notes().columnHintValueB;
}

void PagrexDataSource::setColumnHintB(bool set, int value)
{
    notes().columnHintFlagB = set;
    notes().columnHintValueB = value;
}

QString PagrexDataSource::location() const
{
    return origin().location;
}

void PagrexDataSource::setLocation(const QString &value)
{
    origin().location = value;
}

QString PagrexDataSource::expandedLocation() const
{
    return origin().expandedLocation();
}

QString PagrexDataSource::connectionId() const
{
    return origin().connectionId;
}

void PagrexDataSource::setConnectionId(const QString &value)
{
    origin().connectionId = value;
}

int PagrexDataSource::connectionKind() const
{
    return origin().connectionKind;
}

void PagrexDataSource::setConnectionKind(int value)
{
    origin().connectionKind = value;
}

QString PagrexDataSource::encoding() const
{
    return origin().encoding;
}

void PagrexDataSource::setEncoding(const QString &value)
{
    origin().encoding = value;
}

bool PagrexDataSource::forceUpdateOnStepBack() const
{
    return link().forceUpdateOnStepBack;
}

void PagrexDataSource::setForceUpdateOnStepBack(bool value)
{
    link().forceUpdateOnStepBack = value;
}

bool PagrexDataSource::useFormatRoles() const
{
    return appearance().useFormatRoles;
}

void PagrexDataSource::setUseFormatRoles(bool value)
{
    appearance().useFormatRoles = value;
}

QList<int> PagrexDataSource::formatRoles() const
{
    return appearance().formatRoles;
}

void PagrexDataSource::setFormatRoles(const QList<int> &value)
{
    appearance().formatRoles = value;
}

QString PagrexDataSource::recordFilter() const
{
    return origin().recordFilter;
}

void PagrexDataSource::setRecordFilter(const QString &value)
{
    origin().recordFilter = value;
}

QString PagrexDataSource::foreignKeyValue() const
{
    return link().foreignKeyValue;
}

void PagrexDataSource::setForeignKeyValue(const QString &value)
{
    link().foreignKeyValue = value;
}

PagrexDataSource *PagrexDataSource::parentDataSource() const
{
    return link().parent;
}

// Sets the relation pointer only; the parent id and the QObject parent, which decides ownership,
// stay as they are.
void PagrexDataSource::setParentDataSource(PagrexDataSource *value)
{
    link().parent = value;
}
