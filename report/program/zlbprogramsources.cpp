#include "report/program/zlbprogramsources.h"

#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/program/zlbersdatads.h"

void registerProgramDataSources()
{
    PagrexCustomSourceCreators::registerCreator(
        QLatin1String(ZLBErsDataDs::kId),
        [](PagrexDef *definition) -> PagrexDataSource * { return new ZLBErsDataDs(definition); });
}
