#pragma once

// Placeholder of the table item dialog until "Edit shapes, cross tables and table items" builds it: the dialog and the steps the
// document calls; it edits nothing yet.

#include <QDialog>

class PagrexItem;

class PxdTableItemDialog : public QDialog
{
    Q_OBJECT
public:
    PxdTableItemDialog(PagrexItem *item, QWidget *parent = nullptr) : QDialog(parent) { Q_UNUSED(item) }
};
