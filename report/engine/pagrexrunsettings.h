#pragma once

#include <QColor>
#include <QString>

class QWidget;

// How the report object runs a report, whatever the output: the pages to
// give out, the printer resolution the printing outputs start from, whether
// events reach the program while rows are read, how many times the whole
// report is rendered, and the widget its dialogs open over.
struct PagrexRunSettings
{
    // As PagrexOutput::setPageList; empty gives out every page.
    QString pageRange;
    // Resolution mode and dots per inch of the printer, PDF and Qt preview outputs.
    int printerResolutionMode = 2;
    int printerDpi = -1;
    bool processEvents = false;
    int forcedCopies = 1;
    // Shading of alternate detail rows that ask for the default colour.
    QColor defaultAltBackRowColor = QColor(220, 220, 220);
    QWidget *parentWidget = nullptr;
};
