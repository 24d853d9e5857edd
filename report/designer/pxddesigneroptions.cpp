/*
 * Copies the designer's preferences between the struct's fields and the settings, one key per
 * field. Reading and writing are two parallel lists, so a new field needs a line in both, with the
 * same key. The caller supplies the settings object, and its current group decides where the keys
 * land.
 */
#include "report/designer/pxddesigneroptions.h"

#include <QSettings>

void PxdDesignerOptions::load(QSettings &settings)
{
    const auto text = [&settings](const char *key, const QString &fallback = QString()) {
        return settings.value(QLatin1String(key), fallback).toString();
    };
    // Text that is not a number reads as 0, not as the fallback, which stands in only for an
    // absent key.
    const auto number = [&settings](const char *key, const QVariant &fallback) {
        return settings.value(QLatin1String(key), fallback).toInt();
    };
    // INI files hand booleans back as text; QVariant reads "false", "0" and an empty text as false
    // and other text as true.
    const auto flag = [&settings](const char *key, bool fallback) {
        return settings.value(QLatin1String(key), fallback).toBool();
    };
    reportdir = text("reportdir");
    pdfdir = text("pdfdir");
    svgdir = text("svgdir");
    outputdir = text("outputdir");
    templatedir = text("templatedir");
    zintdir = text("zintdir");
    defaultfontfamily = text("defaultfontfamily", QStringLiteral("Arial"));
    defaultfontpointsize = number("defaultfontpointsize", 10);
    gridvisible = flag("gridvisible", false);
    // The read default differs from the field's initial value, so an options object that was never
    // loaded has snapping off.
    snaptogrid = flag("snaptogrid", true);
    gridX = number("gridX", 6);
    gridY = number("gridY", 6);
    showmaximized = flag("showmaximized", false);
    filecounter = number("filecounter", 1);
    noPrinterDialog = flag("noPrinterDialog", false);
    defaultPrinterName = text("defaultPrinterName");
    printerResolution = number("printerResolution", 0);
    // Older builds stored no value here; an empty text reads as 0.
    printerDPI = number("printerDPI", QString());
    bpa = flag("bpa", false);
    htmlOutputStrategy = number("htmlOutputStrategy", 0);
    htmlOutputCssFile = text("htmlOutputCssFile");
    defaultFieldText = text("defaultFieldText");
    customSettings = text("customSettings");
    defaultFieldWidth = number("defaultFieldWidth", 0);
    defaultFieldHeight = number("defaultFieldHeight", 0);
}

// Nothing is synced here: QSettings writes the values out later by itself, unless the caller calls
// sync. Keys of other owners stay as they are.
void PxdDesignerOptions::save(QSettings &settings) const
{
    const auto put = [&settings](const char *key, const QVariant &value) {
        settings.setValue(QLatin1String(key), value);
    };
    put("reportdir", reportdir);
    put("pdfdir", pdfdir);
    put("svgdir", svgdir);
    put("outputdir", outputdir);
    put("templatedir", templatedir);
    put("zintdir", zintdir);
    put("defaultfontfamily", defaultfontfamily);
    put("defaultfontpointsize", defaultfontpointsize);
    put("gridvisible", gridvisible);
    put("snaptogrid", snaptogrid);
    put("gridX", gridX);
    put("gridY", gridY);
    put("showmaximized", showmaximized);
    put("filecounter", filecounter);
    put("noPrinterDialog", noPrinterDialog);
    put("defaultPrinterName", defaultPrinterName);
    put("printerResolution", printerResolution);
    put("printerDPI", printerDPI);
    put("bpa", bpa);
    put("htmlOutputStrategy", htmlOutputStrategy);
    put("htmlOutputCssFile", htmlOutputCssFile);
    put("defaultFieldText", defaultFieldText);
    put("customSettings", customSettings);
    put("defaultFieldWidth", defaultFieldWidth);
    put("defaultFieldHeight", defaultFieldHeight);
}
