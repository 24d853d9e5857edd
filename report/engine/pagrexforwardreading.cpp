#include "report/engine/pagrexforwardreading.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/engine/pagrexvariable.h"

#include <QRegularExpression>

PagrexForwardReading::PagrexForwardReading(PagrexDef *definition)
{
    if (!definition)
        return;
    for (PagrexDataSource *source : definition->sources().dataSources()) {
        auto *sql = qobject_cast<PagrexSQLDataSource *>(source);
        if (!sql || sql->forwardOnly() || sql->cursor().opened || !readsOnce(*definition, *sql))
            continue;
        sql->setForwardOnly(true);
        m_marked << sql;
    }
}

PagrexForwardReading::~PagrexForwardReading()
{
    for (PagrexSQLDataSource *source : qAsConst(m_marked))
        source->setForwardOnly(false);
}

bool PagrexForwardReading::readsOnce(const PagrexDef &definition, const PagrexDataSource &source)
{
    const PagrexReportOptions &options = definition.options();
    if (options.reportType() != PagrexReportOptions::Report || options.runSwitches().doublePass)
        return false;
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
    return readingDetails == 1
        && textsLeaveSourceAlone(definitionTexts(definition), id, definition.defaultDataSourceId() == id);
}

QStringList PagrexForwardReading::definitionTexts(const PagrexDef &definition)
{
    QList<const PagrexSection *> sections = {definition.pageHeader(), definition.pageFooter(),
                                             definition.reportHeader(), definition.reportFooter()};
    for (const PagrexSection *detail : definition.details())
        sections << detail;
    for (const PagrexSection *section : definition.groups().groupSections())
        sections << section;
    QStringList texts;
    for (const PagrexSection *section : qAsConst(sections)) {
        if (!section)
            continue;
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
    static const QRegularExpression rowIndex(QStringLiteral("[\\w.]+\\s*,\\s*-?\\d+\\s*(\\}|$)"));
    const QString scan = QStringLiteral("$SCAN{") + sourceId;
    const QString defaultScan = QStringLiteral("$SCAN{}");
    for (const QString &text : texts) {
        if (text.isEmpty())
            continue;
        if (text.contains(scan) || (isDefault && text.contains(defaultScan)) || text.contains(QLatin1String("@NEXT"))
            || text.contains(QLatin1String("@SKIP_NEXT")) || text.contains(QLatin1String("update()"))
            || rowIndex.match(text).hasMatch())
            return false;
    }
    return true;
}
