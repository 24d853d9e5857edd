/*
 * Decides which SQL sources of a report may be read forward only during a run, and marks them for
 * as long as the object lives. The constructor tests each source with readsOnce, which looks at
 * the report's type, the links between sources, the details, the items and finally all expression
 * texts. A source is marked only if nothing found there could need a row again; in doubt it is
 * left as it is. The destructor takes the marks back, so the object has to span the whole run.
 */
#include "report/engine/pagrexforwardreading.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexlookuptables.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/engine/pagrexvariable.h"

#include <QRegularExpression>

namespace {
// Shared by all definitions and consulted only in the constructor: switching it off leaves marks
// already set in place until their object goes.
bool s_enabled = true;
}

PagrexForwardReading::PagrexForwardReading(PagrexDef *definition)
{
    if (!definition || !s_enabled)
        return;
    for (PagrexDataSource *source : definition->sources().dataSources()) {
        auto *sql = qobject_cast<PagrexSQLDataSource *>(source);
        // A source that is forward only by its own setting is skipped, so the destructor cannot
        // alter that setting; one with an open cursor is too late to change.
        if (!sql || sql->forwardOnly() || sql->cursor().opened || !readsOnce(*definition, *sql))
            continue;
        sql->setReadForwardForRun(true);
        m_marked << sql;
    }
}

PagrexForwardReading::~PagrexForwardReading()
{
    // Only the sources marked by this object are reset. They are reached by pointer, so they must
    // outlive it.
    for (PagrexSQLDataSource *source : qAsConst(m_marked))
        source->setReadForwardForRun(false);
}

void PagrexForwardReading::setEnabled(bool on)
{
    s_enabled = on;
}

bool PagrexForwardReading::readsOnce(const PagrexDef &definition, const PagrexDataSource &source)
{
    const PagrexReportOptions &options = definition.options();
    // A double pass goes through the data twice, which a source read forward cannot serve.
    if (options.reportType() != PagrexReportOptions::Report || options.runSwitches().doublePass)
        return false;
    // A source with a parent depends on that parent's rows, so only independent ones opened at the
    // beginning qualify; the loop below also rules out a source that is itself a parent.
    if (source.link().openRole != PagrexDataSource::OpenAtBegin || !source.link().parentId.isEmpty())
        return false;
    const QString id = source.id();
    for (const PagrexDataSource *other : definition.sources().dataSources()) {
        if (other->link().parentId == id)
            return false;
    }
    int readingDetails = 0;
    for (const PagrexSection *detail : definition.details()) {
        if (detail->dataSource2Id() == id)
            return false;
        if (detail->dataSourceId() == id)
            ++readingDetails;
    }
    // Exactly one detail must walk the source: a second would need the rows from the start again,
    // and with none there is no single pass to speed up. The text search comes last, after the
    // cheaper tests.
    return readingDetails == 1 && itemsLeaveSourceAlone(definition, id)
        && textsLeaveSourceAlone(definitionTexts(definition), id, definition.defaultDataSourceId() == id);
}

// Both the item check and the text check go through this list, so a section left out of it would
// escape them. The four single sections may be null and are filtered; details and group sections
// are taken as they come.
QList<const PagrexSection *> PagrexForwardReading::sections(const PagrexDef &definition)
{
    QList<const PagrexSection *> sections;
    for (const PagrexSection *single : {definition.pageHeader(), definition.pageFooter(), definition.reportHeader(),
                                        definition.reportFooter()}) {
        if (single)
            sections << single;
    }
    for (const PagrexSection *detail : definition.details())
        sections << detail;
    for (const PagrexSection *section : definition.groups().groupSections())
        sections << section;
    return sections;
}

// An item that reads a source by itself reads it from its first row again,
// wherever it stands; one that cannot say what it reads, or that calls a
// function of the program's for every row, may read any source.
bool PagrexForwardReading::itemsLeaveSourceAlone(const PagrexDef &definition, const QString &sourceId)
{
    for (const PagrexSection *section : sections(definition)) {
        for (const PagrexItem *item : section->reportItems()) {
            const QString &function = item->itemData()->funcId;
            // An id that the lookups do not resolve to a function does not count against the
            // source.
            if (!function.isEmpty() && definition.lookups().itemFunction(function))
                return false;
            QStringList read;
            if (!item->ownDataSourceIds(read) || read.contains(sourceId))
                return false;
        }
    }
    return true;
}

// Collects the texts in which a reference to a source can stand; their order is of no importance.
// A new property that holds an expression has to be added here, or its use of a source goes
// unnoticed and the source could be marked wrongly.
QStringList PagrexForwardReading::definitionTexts(const PagrexDef &definition)
{
    QStringList texts;
    for (const PagrexSection *section : sections(definition)) {
        texts << section->printWhen();
        for (const PagrexGroup *group : section->groups())
            texts << group->groupExp() << group->pageBreakExp();
        for (const PagrexItem *item : section->reportItems()) {
            const PagrexItemData *data = item->itemData();
            texts << data->text << data->printWhen << data->dynPosX << data->dynPosY << data->dynWidth
                  << data->dynHeight;
        }
    }
    for (const PagrexVariable *variable : definition.variables())
        texts << variable->expression();
    for (const QString &code : definition.scripts())
        texts << code;
    return texts;
}

// A row index ("ds.column,3"), a scan over the source, a step ahead of the
// detail ("@NEXT", "@SKIP_NEXT") or a new run of its query ("update()")
// each need rows that forward reading has let go of.
bool PagrexForwardReading::textsLeaveSourceAlone(const QStringList &texts, const QString &sourceId, bool isDefault)
{
    // Matches "$D{ds.column,3}" and a bare "ds.column, -1" at the end of a text, but not
    // "round(a,2)", where a parenthesis follows the number. Plain wording such as "Total, 5"
    // matches too, which merely costs the source its forward reading.
    static const QRegularExpression rowIndex(QStringLiteral("[\\w.]+\\s*,\\s*-?\\d+\\s*(\\}|$)"));
    // Left without the closing brace, so an id "ds" is also found in "$SCAN{ds2}"; that errs
    // towards normal reading.
    const QString scan = QStringLiteral("$SCAN{") + sourceId;
    const QString defaultScan = QStringLiteral("$SCAN{}");
    for (const QString &text : texts) {
        if (text.isEmpty())
            continue;
        // Apart from the scans, these tests do not look at which source is meant: one "@NEXT" or
        // row index anywhere keeps all sources of the definition from being marked.
        if (text.contains(scan) || (isDefault && text.contains(defaultScan)) || text.contains(QLatin1String("@NEXT"))
            || text.contains(QLatin1String("@SKIP_NEXT")) || text.contains(QLatin1String("update()"))
            || rowIndex.match(text).hasMatch())
            return false;
    }
    return true;
}
