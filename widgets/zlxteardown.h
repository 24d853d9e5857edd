#pragma once

class QDialog;
class QWidget;

// How a widget that keeps its form behind a pointer goes. A widget hides
// (a dialog) and deletes its children only after the class above it is
// gone, yet their last signals still reach that class: an editor commits
// as the window hides, a list lets go of its rows. Called first in that
// class's destructor, this takes those steps while the class and its form
// are whole, in the order the widget's own destructor would.
class ZlxTeardown
{
public:
    // The children in the order they came.
    static void deleteChildren(QWidget *pWidget);
    // Hidden first, as a dialog is, then its children.
    static void closeDialog(QDialog *pDialog);
};
