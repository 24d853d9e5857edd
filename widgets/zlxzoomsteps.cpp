/*
 * Moves a zoom factor along a table that must stay in ascending order, since both searches rely on
 * it. A zoom between two steps goes to its neighbour: 0.9 becomes 1.0 or 0.8.
 */
#include "widgets/zlxzoomsteps.h"

namespace ZoomSteps {

namespace {
const double kSteps[] = {0.2,  0.21, 0.26, 0.33, 0.41, 0.51, 0.64, 0.8,  1.0, 1.25,
                         1.56, 1.95, 2.44, 3.05, 3.81, 4.77, 5.96, 7.45, 8.0};
}

double nextUp(double dZoom)
{
    for (double dStep : kSteps)
        if (dStep > dZoom)
            return dStep;
    return dZoom;
}

double nextDown(double dZoom)
{
    double dFound = dZoom;
    for (double dStep : kSteps)
        if (dStep < dZoom)
            dFound = dStep;
    return dFound;
}

} // namespace ZoomSteps
