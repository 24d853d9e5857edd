// A report definition document read into a definition, with the program's
// items and data sources registered as the program registers them.

#include "fuzztarget.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzTarget::ensureApplication();
    registerPagrexItems();
    registerProgramDataSources();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    PagrexDef definition;
    PagrexXMLDefReader(&definition).read(nullptr, QString::fromUtf8(FuzzTarget::bytes(pData, nSize)));
    return 0;
}
