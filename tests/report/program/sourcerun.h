#pragma once

// A program source made as the definition reader makes it, with the error
// sink and evaluator of a run, and its rows read back by column name.

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourceorigin.h"

#include "devices/fixtures.h"
#include "erasurefixture.h"
#include "support/testdb.h"

#include <QStringList>

#include <memory>

// What a source says that finds no rows where none are allowed.
inline constexpr char kNoData[] = "No data in datasource\nPlease check your parameter value";

template<typename Source>
struct SourceRun
{
    explicit SourceRun(const QString &spec, const QByteArray &key = Fixture::key(), bool allowEmpty = true)
        : definition(new PagrexDef)
    {
        definition->setProgramContext(QLatin1String(ErasureFixture::kServerId), key, TestDb::sharedConnection());
        source = new Source(definition.get());
        source->setId(QLatin1String(Source::kId));
        source->origin().spec = spec;
        source->link().allowEmpty = allowEmpty;
        source->setErrorSink(&definition->error());
        evaluator.setReportDef(definition.get());
    }

    bool open()
    {
        source->evaluateSpec(&evaluator);
        return source->open();
    }

    QVariantList values(const QString &name)
    {
        QVariantList list;
        for (int row = 0; row < source->rowCount(); ++row) {
            source->seek(row);
            list << source->value(name);
        }
        return list;
    }

    QStringList column(const QString &name)
    {
        QStringList list;
        for (const QVariant &value : values(name))
            list << value.toString();
        return list;
    }

    QString error() const { return definition->error().message(); }

    std::unique_ptr<PagrexDef> definition;
    Source *source = nullptr;
    PagrexEvaluator evaluator;
};

// Names, descriptions and the empty third texts of a source's columns.
template<typename Source>
QList<QStringList> columnTable()
{
    PagrexDef definition;
    Source source(&definition);
    QStringList names, descriptions, extras;
    for (const PagrexDataFieldInfo &info : source.fieldInfos()) {
        names << info.name();
        descriptions << info.description();
        extras << info.extra();
    }
    return {names, descriptions, extras};
}

// A database of the test's own under the connection, with the audit
// function and the operator, set to the first audit.
inline bool openSourceDatabase(const QString &connection)
{
    const QString name = TestDb::createDatabase();
    if (name.isEmpty() || !TestDb::open(connection, name).isOpen())
        return false;
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    return ErasureFixture::prepareDatabase(db) && ErasureFixture::exec(db, QStringLiteral("SET @pRefurb=0"));
}
