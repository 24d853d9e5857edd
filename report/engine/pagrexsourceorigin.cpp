/*
 * Resolves path placeholders in a source's location, leaving the stored text unchanged.
 */
#include "report/engine/pagrexsourceorigin.h"

#include "report/engine/pagrexutils.h"

QString PagrexSourceOrigin::expandedLocation() const
{
    return PagrexUtils::expandedFilePath(location);
}
