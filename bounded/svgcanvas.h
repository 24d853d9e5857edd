#pragma once

// The canvas of an SVG drawing, read as the SVG image handler reads it: the
// root's width and height (absolute lengths, or shares of the view box),
// else the view box's size. The whole document is read once, to count what
// drawing it takes: every element, reached as often as references (<use>)
// lead to it. A drawing whose size would come from its content, whose
// references run in a circle, or that names a picture of its own (<image>,
// which the handler would decode without any bound) has no canvas.

#include "bounded/picturecanvas.h"

class QIODevice;

// The canvas of the SVG document of nBytes that starts at the device's
// current position.
PictureCanvas readSvgCanvas(QIODevice &device, qint64 nBytes);

// The elements the SVG document of nBytes at the device's current position
// draws, each counted as often as references lead to it; -1 for a document
// that no renderer may be given, whatever size it is drawn at (too large,
// not a drawing, naming a picture of its own, references in a circle).
qint64 readSvgDrawing(QIODevice &device, qint64 nBytes);
