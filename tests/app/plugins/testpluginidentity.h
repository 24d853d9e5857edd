#pragma once

// The identity every test plug-in answers with: each target built from a
// plug-in source gives it through TP_KIND, TP_NAME, TP_VERSION and
// TP_DESCRIPTION.

#include "plugin/zqmplugininterface.h"

// Internal linkage on purpose, in a header: several libraries are built from
// each source, every one with other values, and the loader would otherwise
// let them share one copy of these inline members.
namespace {

class TestPluginIdentity : public ZqmPluginInterface
{
public:
    int type() override { return TP_KIND; }
    QString name() override { return QStringLiteral(TP_NAME); }
    QString version() override { return QStringLiteral(TP_VERSION); }
    QString description() override { return QStringLiteral(TP_DESCRIPTION); }
};

} // namespace
