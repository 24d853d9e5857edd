#pragma once

class PagrexSource;

// Makes the report object's own definition source in place of a plain one
// (the designer's sources, for example). The report object owns what it returns.
class PagrexSourceProvider
{
public:
    virtual ~PagrexSourceProvider() = default;
    virtual PagrexSource *createSource() = 0;
};
