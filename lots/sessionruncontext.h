#pragma once

#include "report/program/zlbreportrunner.h"

class ZlcGlobal;

// The context a report run takes from the program's session: the main
// server, the key that server handed over, the shared connection and
// whether the report views read one of two audits. No session, no context.
ZlbRunContext sessionRunContext(const ZlcGlobal *pGlobal);
