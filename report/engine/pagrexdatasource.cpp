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

PagrexDataSource::~PagrexDataSource() = default;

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
    if (m_cursor.row - 1 < 0) {
        m_cursor.row = 0;
        return false;
    }
    --m_cursor.row;
    return true;
}

bool PagrexDataSource::update()
{
    emit updateRequestFKey(d->id, d->link.foreignKeyValue);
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

void PagrexDataSource::setErrorSink(PagrexError *value)
{
    d->errorSink = value;
}
