#pragma once

#include <QString>

// The keywords a definition file writes for a data source's type, where its
// rows come from and when it opens (the enums of PagrexDataSource). Unknown
// texts read as 0, except that an unknown type keyword is -1 (the reader
// refuses it).
class PagrexSourceKeywords
{
public:
    static QString typeName(int type);
    static int typeFromName(const QString &name);
    static QString sourceKindName(int kind);
    static int sourceKindFromName(const QString &name);
    static QString openRoleName(int role);
    static int openRoleFromName(const QString &name);
};
