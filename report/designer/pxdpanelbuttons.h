#pragma once

#include <QWidget>

class QPushButton;

// A narrow column of four icon buttons (add, remove, move up, move down)
// that the dialogs with an ordered list place beside it. The owner connects
// the buttons' clicked() to its own slots; the panel never enables or
// disables them.
class PxdPanelButtons : public QWidget
{
    Q_OBJECT

public:
    explicit PxdPanelButtons(QWidget *parent = nullptr);

    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;
};
