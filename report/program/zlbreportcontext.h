#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// What whoever opens the report library hands its previews: the program
// context of the program's own data sources and the test values of the
// report parameters. The designer's main window is one and hands itself.
class ZlbReportContext
{
public:
    virtual ~ZlbReportContext() = default;

    virtual QString serverId() const = 0;
    // Only passed on to the report run, never shown.
    virtual QByteArray codecKey() const = 0;
    virtual QString connectionName() const = 0;
    virtual const QVariantMap &reportParameters() const = 0;
};
