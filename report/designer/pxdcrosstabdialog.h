#pragma once

// Placeholder of the cross-table dialog until "Edit shapes, cross tables and table items" builds it: the dialog and the steps the
// document calls; it edits nothing yet.

#include <QDialog>

class PagrexItem;

class PxdCrossTabDialog : public QDialog
{
    Q_OBJECT
public:
    PxdCrossTabDialog(PagrexItem *item, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(item) }
};
