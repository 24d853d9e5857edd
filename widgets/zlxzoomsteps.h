#pragma once

// The zoom steps of the picture viewers: powers of 1.25 rounded to two
// decimals, bounded by 0.2 and 8.0.
namespace ZoomSteps {

constexpr double kMinZoom = 0.2;
constexpr double kMaxZoom = 8.0;

// The first step above the zoom, or the zoom itself at the top.
double nextUp(double dZoom);
// The last step below the zoom, or the zoom itself at the bottom.
double nextDown(double dZoom);

} // namespace ZoomSteps
