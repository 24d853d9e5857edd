#pragma once

class QSize;
class QWidget;

// Sizes a dialog whose form gives a fixed size. This platform's fonts draw
// wider than the ones the forms were laid out for, so the given size is only
// where the dialog starts: it grows to what its layout needs, and can never be
// made smaller than the layout's minimum.
namespace ZlxDialogSize {

// Call once the dialog's layout holds all its widgets.
void fitAtLeast(QWidget *pDialog, const QSize &formSize);

// A label or other text widget whose form gives a minimum width: the
// minimum grows to what its text needs (style sheet included), so a crowded
// row never squeezes the text below it. Call once its text is set.
void keepTextWhole(QWidget *pWidget, int nFormMinimumWidth);

} // namespace ZlxDialogSize
