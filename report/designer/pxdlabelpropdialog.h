#pragma once

// Placeholder of the label property dialog until "Edit labels, fields and rich text" builds it: the dialog and the steps the
// document calls; it edits nothing yet.

#include <QDialog>

class PagrexItem;

class PxdLabelPropDialog : public QDialog
{
    Q_OBJECT
public:
    PxdLabelPropDialog(PagrexItem *item, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(item) }
};
