#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class PagrexEvaluator;

// The conditional-format code of labels and fields, evaluated once per
// row: style lines ("tag: value") restyle the item, assignment lines
// ("$V{name} op expression") change report variables where it prints.

// What a run of the style lines found; the caller puts the item's current
// font in first.
struct PagrexCondFormatStyle
{
    bool fontChanged = false;
    bool colorSet = false;
    bool backgroundSet = false;
    QFont font;
    QColor backgroundColor;
    QColor color;
    QString errorText; // the last error of the run
};

// True when no style line had an error.
bool applyConditionalFormat(PagrexCondFormatStyle &style, const QString &code, PagrexEvaluator *evaluator);
// Stops at the first failing assignment and returns false.
bool runConditionalAssignments(const QString &code, PagrexEvaluator *evaluator);
bool assignReportVariable(const QString &line, PagrexEvaluator *evaluator);
