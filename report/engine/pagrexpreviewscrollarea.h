#pragma once

#include <QScrollArea>

class PagrexPreviewWindow;

// The preview's scroll area: PageDown past the bottom of a page and PageUp
// above its top turn the page in single and double mode.
class PagrexPreviewScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit PagrexPreviewScrollArea(PagrexPreviewWindow *window, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool turnsPage(QKeyEvent *event);

    PagrexPreviewWindow *m_window;
};
