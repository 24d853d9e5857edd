#pragma once

#include <QComboBox>
#include <QList>

// The item source type as a combo: one entry per code 0 to 11 in code
// order, so the current index is the code. Entries the edited item does
// not support stay visible but cannot be chosen.
class PxdItemSourceTypeCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit PxdItemSourceTypeCombo(QWidget *parent = nullptr);

    // Enables exactly the entries whose code is in the list.
    void setAvailableTypes(const QList<int> &types);
    // What the resource text means for the current code; empty outside 0 to 12.
    QString resourceLabel() const;
    // The same for any code; 12 is a field's display value, which has no entry.
    static QString resourceLabel(int code);
};
