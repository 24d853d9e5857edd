#pragma once

#include <QString>

// The style sheets of the program's framed areas, which every view and
// dialog gives the frame it names (the sheet applies to that name only).
namespace ZlxFrameStyle {

// nKind 0: a plain area; 1: the status strip, with a white rule on top;
// 2 and 3: a dialog's main frame, with the program's blue border. sColour
// replaces the kind's background (white, or the strip's grey) when given.
// Empty for an unnamed frame or an unknown kind.
QString sheet(const QString &sObjectName, int nKind, const QString &sColour = QString());

} // namespace ZlxFrameStyle
