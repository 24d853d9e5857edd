#pragma once

// Reports for the preview tests: one page per row of a custom source, each
// page showing "Row n" and the footer "Page n".

#include "report/engine/run/runsupport.h"
#include "support/report/pagrextestdatasource.h"

#include <QString>

namespace PreviewSupport {

// Registers a custom source "rowsN" with N rows and returns its id.
inline QString rowsSource(int rows)
{
    const QString id = QStringLiteral("rows%1").arg(rows);
    PagrexTestDataSource::Rows data;
    for (int n = 1; n <= rows; ++n)
        data.append(QVariantList{n});
    PagrexTestDataSource::registerSource(id, {QStringLiteral("n")}, data);
    return id;
}

// A 100 x 50 mm page holds exactly one 20 mm detail row.
inline QString pageReport(const QString &sourceXml, const QString &sourceId, const QString &rowText)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<Pagrex version=\"2.20.1\" name=\"preview\" type=\"report\">"
               "<options><orientation>portrait</orientation>"
               "<pagesize width=\"100\" height=\"50\">CUSTOM</pagesize>"
               "<topmargin>5</topmargin><bottommargin>5</bottommargin>"
               "<leftmargin>5</leftmargin><rightmargin>5</rightmargin></options>"
               "<datasources>%1</datasources>"
               "<pagefooter height=\"10\">%2</pagefooter>"
               "<details><detail datasource=\"%3\" height=\"20\"><items>%4</items></detail></details>"
               "</Pagrex>")
        .arg(sourceXml, RunSupport::text(QStringLiteral("pf"), QStringLiteral("Page $V{pageno}")), sourceId,
             RunSupport::text(QStringLiteral("row"), rowText));
}

// One page per row of the custom source rowsN.
inline QString rowsReport(int rows, const QString &prefix = QStringLiteral("Row"))
{
    const QString id = rowsSource(rows);
    return pageReport(QStringLiteral("<datasource id=\"%1\" type=\"custom\"/>").arg(id), id,
                      QStringLiteral("%1 $D{%2.n}").arg(prefix, id));
}

} // namespace PreviewSupport
