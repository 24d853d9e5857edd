#pragma once

#include <QString>

// Where a data source's rows come from: the text it is given (a query,
// static rows, a request) or the place it reads them from, and for a query
// the connection it runs on.
struct PagrexSourceOrigin
{
    // The location with its path placeholders resolved.
    QString expandedLocation() const;

    // A PagrexDataSource::SourceKind: the source's own text, a file, HTTP,
    // FTP or a parameter.
    int kind = 0;
    // The source's own text: a query, static rows or a request.
    QString spec;
    QString location;
    QString connectionId;
    // A PagrexDataSource::ConnectionKind.
    int connectionKind = 0;
    QString encoding = QStringLiteral("UTF-8");
    QString recordFilter;
};
