#pragma once

#include <QMetaType>

// The context a print or export request comes from.
enum class kUsageType : int {
    Lots = 0,
    Units = 1,
    SelectedUnits = 2,
    ErasableDevices = 3,
    Packages = 4,
    NewUnits = 5,
    OptionsMenu = 6 // the general export, run without parameters
};

// The file type chosen in the export dialog.
enum class kExpFileType : int {
    ExcelWorkbook = 1, // .xlsx
    ExcelXml = 2,      // SpreadsheetML 2003 .xml
    Csv = 3            // .csv
};

Q_DECLARE_METATYPE(kUsageType)
Q_DECLARE_METATYPE(kExpFileType)
