#pragma once

#include <QDialog>

class QSpinBox;

// "Zone set dialog": asks for the one zone number that "Set zone ID..."
// gives every selected item. The number runs from 0 to 99 and always starts
// at 0; it is not taken from the selection.
class PxdSetZoneDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PxdSetZoneDialog(QWidget *parent = nullptr);

    int zoneId() const;

private:
    QSpinBox *m_pZone = nullptr;
};
