#pragma once

#include "report/items/pagrexlabeldata.h"

// A label's data plus the value options of a field.
class PagrexFieldData : public PagrexLabelData
{
public:
    explicit PagrexFieldData(PagrexDef *reportDef = nullptr);
    ~PagrexFieldData() override;

    qint32 precision = -1;
    qint32 numwidth = 0;
    char format = 'f';
    bool localized = false;
    bool blankifzero = false;
    bool formatting = false;
    qint32 numChars = 0;
    QString dateFormat;
    QString arg;
};
