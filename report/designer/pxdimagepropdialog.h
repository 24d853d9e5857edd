#pragma once

// Placeholder of the image property dialog until "Edit images, barcodes, graphs and sections" builds it: the dialog and the steps the
// document calls; it edits nothing yet.

#include <QDialog>

class PagrexItem;

class PxdImagePropDialog : public QDialog
{
    Q_OBJECT
public:
    PxdImagePropDialog(PagrexItem *item, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(item) }
};
