#pragma once

#include <QString>

class PagrexDataSource;

// A data-source reference of an expression ("source.column", "column,row",
// "source.function()", "column.FUNC()" ...) split into its parts once, with
// the column index it last found in the source it read from.
class PagrexDataReference
{
public:
    // How a reference was classified.
    enum Kind { ColumnReference = 0, SourceFunctionReference = 1, TextFunctionReference = 2 };
    // Splits and classifies the reference; valid stays false for a shape
    // that is none of the above.
    static PagrexDataReference parse(const QString &reference);
    // Splits "source.column", "source.function()", "column.FUNC()",
    // "source.column.FUNC()", "column" or "function()"; false for other shapes.
    static bool parseDataSourceReference(const QString &reference, QString &sourceId,
                                         QString &column, QString &function, int &kind);
    // Strips a role suffix from the column and returns its role, -1 for none.
    static int roleFromColumnSuffix(QString &column);

    bool valid = false;
    QString sourceId;
    QString column;
    QString function;
    int kind = ColumnReference;
    int role = -1;
    int row = -1;
    // Where index was looked up; the index holds only for that source.
    PagrexDataSource *indexedSource = nullptr;
    int index = -1;
};
