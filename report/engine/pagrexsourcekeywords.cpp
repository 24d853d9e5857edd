/*
 * Translates numbers to keywords and back through fixed lists in which a keyword's position is its
 * number, so reordering a list would change what a number means.
 */
#include "report/engine/pagrexsourcekeywords.h"

#include "report/engine/pagrexdatasource.h"

#include <QStringList>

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

QString PagrexSourceKeywords::typeName(int type)
{
    // Any number outside the range of named types reads as custom, the last entry.
    return type >= PagrexDataSource::SqlType && type < PagrexDataSource::CustomType
        ? typeNames().at(type) : typeNames().last();
}

int PagrexSourceKeywords::typeFromName(const QString &name)
{
    // Unlike the other two name lookups, an unknown name gives -1 here, which callers have to
    // handle.
    return typeNames().indexOf(name);
}

QString PagrexSourceKeywords::sourceKindName(int kind)
{
    // Out of range gives an empty string.
    return sourceKindNames().value(kind);
}

int PagrexSourceKeywords::sourceKindFromName(const QString &name)
{
    // indexOf() gives -1 for an unknown name, which becomes 0, static.
    return qMax(0, sourceKindNames().indexOf(name));
}

QString PagrexSourceKeywords::openRoleName(int role)
{
    return openRoleNames().value(role, openRoleNames().first());
}

int PagrexSourceKeywords::openRoleFromName(const QString &name)
{
    return qMax(0, openRoleNames().indexOf(name));
}
