/*
 * Cuts the fraction off first, then rounds to the step: with step 6, 9.9 becomes 6, 10 becomes 12.
 */
#include "report/engine/pagrexsnapgrid.h"

#include <cstdlib>

// Halfway values go toward zero.
double PagrexSnapGrid::snapped(double c, bool on, int step)
{
    const int t = int(c);
    if (!on || step <= 0)
        return t;
    int q = t / step;
    const int r = t - q * step;
    if (2 * std::abs(r) > step)
        q += r > 0 ? 1 : -1;
    return q * step;
}
