#include "report/engine/pagrexdatasource.h"

#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexutils.h"

class PagrexDataSourcePrivate
{
public:
    QString id;
    int type = PagrexDataSource::CustomType;
    int sourceKind = PagrexDataSource::StaticSource;
    int openRole = PagrexDataSource::OpenAtBegin;
    QString parentId;
    bool allowEmpty = true;
    int primaryKeyColumn = 0;
    bool enabled = true;
    QString briefDescription;
    QString description;
    bool columnHintFlagA = false;
    int columnHintValueA = -1;
    bool columnHintFlagB = false;
    int columnHintValueB = -1;
    QString spec;
    QString location;
    QString connectionId;
    int connectionKind = PagrexDataSource::InternalConnection;
    QString encoding = QStringLiteral("UTF-8");
    bool forceUpdateOnStepBack = false;
    bool useFormatRoles = false;
    QList<int> formatRoles;
    QString recordFilter;
    QString foreignKeyValue;
    QVariantMap parameters;

    bool opened = false;
    bool available = true;
    int currentRow = 0;
    bool atBegin = false;
    bool atEnd = false;
    PagrexDataSource *parentDataSource = nullptr;
    PagrexError *errorSink = nullptr;
};

namespace {

const QStringList &typeNames()
{
    static const QStringList kNames = {
        QStringLiteral("sql"), QStringLiteral("txt"), QStringLiteral("xml"),
        QStringLiteral("list"), QStringLiteral("model"), QStringLiteral("custom")};
    return kNames;
}

const QStringList &sourceKindNames()
{
    static const QStringList kNames = {
        QStringLiteral("static"), QStringLiteral("file"), QStringLiteral("http"),
        QStringLiteral("ftp"), QStringLiteral("parameter")};
    return kNames;
}

const QStringList &openRoleNames()
{
    static const QStringList kNames = {
        QStringLiteral("begin"), QStringLiteral("child"), QStringLiteral("group"),
        QStringLiteral("sub")};
    return kNames;
}

} // namespace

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

PagrexDataSource::~PagrexDataSource() = default;

QString PagrexDataSource::typeName(int type)
{
    return type >= SqlType && type < CustomType ? typeNames().at(type) : typeNames().last();
}

int PagrexDataSource::typeFromName(const QString &name)
{
    return typeNames().indexOf(name);
}

QString PagrexDataSource::sourceKindName(int kind)
{
    return sourceKindNames().value(kind);
}

int PagrexDataSource::sourceKindFromName(const QString &name)
{
    return qMax(0, sourceKindNames().indexOf(name));
}

QString PagrexDataSource::openRoleName(int role)
{
    return openRoleNames().value(role, openRoleNames().first());
}

int PagrexDataSource::openRoleFromName(const QString &name)
{
    return qMax(0, openRoleNames().indexOf(name));
}

int PagrexDataSource::rowCount() const
{
    return -1;
}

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

bool PagrexDataSource::previous()
{
    if (currentRow() - 1 < 0) {
        setCurrentRow(0);
        return false;
    }
    setCurrentRow(currentRow() - 1);
    return true;
}

bool PagrexDataSource::update()
{
    emit updateRequestFKey(d->id, d->foreignKeyValue);
    return true;
}

void PagrexDataSource::evaluateSpec(PagrexEvaluator *)
{
}

QStringList PagrexDataSource::qualifiedColumnNames() const
{
    const QStringList names = columnNames();
    QStringList qualified = names;
    for (const QString &name : names)
        qualified << d->id + QLatin1Char('.') + name;
    return qualified;
}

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

QString PagrexDataSource::primaryKeyValue()
{
    return value(d->primaryKeyColumn, nullptr, -1).toString();
}

QString PagrexDataSource::expandedLocation() const
{
    return PagrexUtils::expandedFilePath(d->location);
}

void PagrexDataSource::reportError(const QString &message, int code)
{
    if (d->errorSink)
        d->errorSink->setError(message, code);
}

// Plain accessors.

const QString &PagrexDataSource::id() const
{
    return d->id;
}

void PagrexDataSource::setId(const QString &value)
{
    d->id = value;
}

int PagrexDataSource::type() const
{
    return d->type;
}

int PagrexDataSource::sourceKind() const
{
    return d->sourceKind;
}

void PagrexDataSource::setSourceKind(int value)
{
    d->sourceKind = value;
}

int PagrexDataSource::openRole() const
{
    return d->openRole;
}

void PagrexDataSource::setOpenRole(int value)
{
    d->openRole = value;
}

const QString &PagrexDataSource::parentId() const
{
    return d->parentId;
}

void PagrexDataSource::setParentId(const QString &value)
{
    d->parentId = value;
}

bool PagrexDataSource::allowEmpty() const
{
    return d->allowEmpty;
}

void PagrexDataSource::setAllowEmpty(bool value)
{
    d->allowEmpty = value;
}

int PagrexDataSource::primaryKeyColumn() const
{
    return d->primaryKeyColumn;
}

void PagrexDataSource::setPrimaryKeyColumn(int value)
{
    d->primaryKeyColumn = value;
}

bool PagrexDataSource::isEnabled() const
{
    return d->enabled;
}

void PagrexDataSource::setEnabled(bool value)
{
    d->enabled = value;
}

QString PagrexDataSource::briefDescription() const
{
    return d->briefDescription;
}

void PagrexDataSource::setBriefDescription(const QString &value)
{
    d->briefDescription = value;
}

QString PagrexDataSource::description() const
{
    return d->description;
}

void PagrexDataSource::setDescription(const QString &value)
{
    d->description = value;
}

QString PagrexDataSource::spec() const
{
    return d->spec;
}

void PagrexDataSource::setSpec(const QString &value)
{
    d->spec = value;
}

QString PagrexDataSource::location() const
{
    return d->location;
}

void PagrexDataSource::setLocation(const QString &value)
{
    d->location = value;
}

QString PagrexDataSource::connectionId() const
{
    return d->connectionId;
}

void PagrexDataSource::setConnectionId(const QString &value)
{
    d->connectionId = value;
}

int PagrexDataSource::connectionKind() const
{
    return d->connectionKind;
}

void PagrexDataSource::setConnectionKind(int value)
{
    d->connectionKind = value;
}

QString PagrexDataSource::encoding() const
{
    return d->encoding;
}

void PagrexDataSource::setEncoding(const QString &value)
{
    d->encoding = value;
}

bool PagrexDataSource::forceUpdateOnStepBack() const
{
    return d->forceUpdateOnStepBack;
}

void PagrexDataSource::setForceUpdateOnStepBack(bool value)
{
    d->forceUpdateOnStepBack = value;
}

bool PagrexDataSource::useFormatRoles() const
{
    return d->useFormatRoles;
}

void PagrexDataSource::setUseFormatRoles(bool value)
{
    d->useFormatRoles = value;
}

QList<int> PagrexDataSource::formatRoles() const
{
    return d->formatRoles;
}

void PagrexDataSource::setFormatRoles(const QList<int> &value)
{
    d->formatRoles = value;
}

QString PagrexDataSource::recordFilter() const
{
    return d->recordFilter;
}

void PagrexDataSource::setRecordFilter(const QString &value)
{
    d->recordFilter = value;
}

QString PagrexDataSource::foreignKeyValue() const
{
    return d->foreignKeyValue;
}

void PagrexDataSource::setForeignKeyValue(const QString &value)
{
    d->foreignKeyValue = value;
}

bool PagrexDataSource::isOpened() const
{
    return d->opened;
}

void PagrexDataSource::setOpened(bool value)
{
    d->opened = value;
}

bool PagrexDataSource::isAvailable() const
{
    return d->available;
}

void PagrexDataSource::setAvailable(bool value)
{
    d->available = value;
}

int PagrexDataSource::currentRow() const
{
    return d->currentRow;
}

void PagrexDataSource::setCurrentRow(int value)
{
    d->currentRow = value;
}

bool PagrexDataSource::isAtBegin() const
{
    return d->atBegin;
}

void PagrexDataSource::setAtBegin(bool value)
{
    d->atBegin = value;
}

bool PagrexDataSource::isAtEnd() const
{
    return d->atEnd;
}

void PagrexDataSource::setAtEnd(bool value)
{
    d->atEnd = value;
}

PagrexDataSource *PagrexDataSource::parentDataSource() const
{
    return d->parentDataSource;
}

void PagrexDataSource::setParentDataSource(PagrexDataSource *value)
{
    d->parentDataSource = value;
}

PagrexError *PagrexDataSource::errorSink() const
{
    return d->errorSink;
}

void PagrexDataSource::setErrorSink(PagrexError *value)
{
    d->errorSink = value;
}

bool PagrexDataSource::columnHintFlagA() const
{
    return d->columnHintFlagA;
}

int PagrexDataSource::columnHintValueA() const
{
    return d->columnHintValueA;
}

void PagrexDataSource::setColumnHintA(bool set, int value)
{
    d->columnHintFlagA = set;
    d->columnHintValueA = value;
}

bool PagrexDataSource::columnHintFlagB() const
{
    return d->columnHintFlagB;
}

int PagrexDataSource::columnHintValueB() const
{
    return d->columnHintValueB;
}

void PagrexDataSource::setColumnHintB(bool set, int value)
{
    d->columnHintFlagB = set;
    d->columnHintValueB = value;
}
