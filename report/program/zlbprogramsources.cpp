/*
 * Registers a creator for each of the program's sources under the source's own kId, so the engine
 * can build one from that id.
 */
#include "report/program/zlbprogramsources.h"

#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/program/nvxtestdatads.h"
#include "report/program/nvxwipedatads.h"
#include "report/program/zlbersdatads.h"
#include "report/program/zlbexpcodesds.h"
#include "report/program/zlbtstdatads.h"
#include "report/program/zlcersdatadds.h"

namespace {

// Source must have a kId and a constructor taking a PagrexDef pointer. Each creator call makes a
// new object.
template<typename Source>
void registerSource()
{
    PagrexCustomSourceCreators::registerCreator(
        QLatin1String(Source::kId), [](PagrexDef *definition) -> PagrexDataSource * { return new Source(definition); });
}

} // namespace

void registerProgramDataSources()
{
    registerSource<ZLBErsDataDs>();
    registerSource<ZLBExpCodesDs>();
    registerSource<ZLBTstDataDs>();
    registerSource<NvxWipeDataDs>();
    registerSource<NvxTestDataDs>();
    registerSource<ZLCErsDatadDs>();
}
