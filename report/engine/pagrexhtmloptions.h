#pragma once

#include <QString>

// What the HTML output puts around the pages: the body's style ("{DEFAULT}"
// lets the output build it from the paper) and extra head content.
struct PagrexHtmlOptions
{
    QString bodyStyle = QStringLiteral("{DEFAULT}");
    QString head;

    bool operator==(const PagrexHtmlOptions &other) const
    {
        return bodyStyle == other.bodyStyle && head == other.head;
    }
};
