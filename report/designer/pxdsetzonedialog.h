#pragma once

// Placeholder of the zone dialog until "Edit test data and preferences, set
// zones" builds it: the dialog and its chosen zone number.

#include <QDialog>

class PxdSetZoneDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PxdSetZoneDialog(QWidget *parent = nullptr) : QDialog(parent) {}
    int zoneId() const { return 0; }
};
