#pragma once

#include <QString>

class QSettings;

// The report designer's preferences: default folders, the default font of
// new reports, the design grid, the default field item, printer and HTML
// output choices, how older settings kept connection passwords, and a free
// text. The designer window holds one by value; the preferences dialog
// copies it in and out. Every field is stored at the settings' top level
// under its own name.
struct PxdDesignerOptions
{
    QString reportdir;   // start folder of the open-file dialog
    QString pdfdir;      // stored and loaded only
    QString svgdir;      // stored and loaded only
    QString outputdir;   // folder of proposed output files
    QString templatedir; // handed to every new document's definition
    QString zintdir;     // Zint path of the window's definition when set
    QString defaultfontfamily;
    int defaultfontpointsize = 10;
    bool gridvisible = false;
    bool snaptogrid = false;
    int gridX = 6;
    int gridY = 6;
    bool showmaximized = false;
    int filecounter = 0; // set by the first load
    bool noPrinterDialog = false;
    QString defaultPrinterName;
    int printerResolution = 0; // 0 high, 1 screen resolution
    int printerDPI = -1;
    bool bpa = false; // older settings kept connection passwords in Base64
    int htmlOutputStrategy = 0; // 0 one table, 1 multiple tables
    QString htmlOutputCssFile;
    QString defaultFieldText;
    QString customSettings;
    int defaultFieldWidth = 0;
    int defaultFieldHeight = 0;

    // Reads every field; an absent key gives the read default ("Arial",
    // 10, snapping on, 6 x 6, file counter 1, everything else empty or 0).
    void load(QSettings &settings);
    // Writes every field and nothing else.
    void save(QSettings &settings) const;
};
