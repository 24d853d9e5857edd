#pragma once

#include <QComboBox>

// The pen styles as a fixed list of 7 entries, from "No pen" to "Custom
// dash"; the position is the toolkit's pen style of the same number. Users
// connect activated(int) and read or set currentIndex.
class PxdLineStyleCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit PxdLineStyleCombo(QWidget *parent = nullptr);
};
