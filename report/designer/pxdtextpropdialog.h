#pragma once

// Placeholder of the rich-text property dialog until "Edit labels, fields and rich text" builds it: the dialog and the steps the
// document calls; it edits nothing yet.

#include <QDialog>

class PagrexItem;

class PxdTextPropDialog : public QDialog
{
    Q_OBJECT
public:
    PxdTextPropDialog(PagrexItem *item, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(item) }
};
