#pragma once

// Texts the server sends for a widget to show. The server may send any
// length, and a label lays out all of what it is given, however long, in
// the event loop; so a text is cut before it reaches a widget to what its
// place can show.

#include <QString>

namespace ServerTextBound {
// A status line: a service's state, a notice's title.
constexpr int kStatusLine = 256;
// A notice's message, in its box of a few lines.
constexpr int kNotice = 4096;
} // namespace ServerTextBound

// The text itself when it fits; otherwise its start and an ellipsis, nBound
// characters in all, never ending inside a character's surrogate pair.
QString cutServerText(const QString &sText, int nBound);
