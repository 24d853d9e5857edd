#pragma once

#include <QToolButton>

class QMenu;

// The small button in a grid's bottom-right corner. A left click is the
// view's "reset the grid"; a right click offers saving the user's layout,
// going back to the defaults and switching column pinning.
class ZlxGridResetBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit ZlxGridResetBtn(QWidget *pParent = nullptr);

signals:
    void saveMySettings();
    void restoreDefaults();

public slots:
    // Flips both pinning switches of the parent grid's view together.
    void OnConfigPinning();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

private:
    void createMenu();

    QMenu *m_pMenu = nullptr;
};
