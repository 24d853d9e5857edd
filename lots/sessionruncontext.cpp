/*
 * Copies the session's connection, key and audit settings into a report's run context.
 */
#include "lots/sessionruncontext.h"

#include "core/zlcglobal.h"

ZlbRunContext sessionRunContext(const ZlcGlobal *pGlobal)
{
    if (!pGlobal)
        return ZlbRunContext();
    return {pGlobal->mainServerId(), pGlobal->cipherKey(), pGlobal->connectionName(), pGlobal->doubleAuditing()};
}
