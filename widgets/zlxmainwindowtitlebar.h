#pragma once

#include <QFrame>
#include <QPoint>

#include <memory>

class QMenuBar;
class QToolButton;
class ZlxMainWindow;

// The frame's title bar: the program's menu bar, the logo and the three
// window buttons; dragging it moves the frame, a double click maximises.
class ZlxMainWindowTitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit ZlxMainWindowTitleBar(ZlxMainWindow *pFrame);
    ~ZlxMainWindowTitleBar() override;

    QMenuBar *menuBar() const;
    bool isMaximized() const { return m_bMaximized; }

    // Rebuilds the button sheets for an active ("a-" images) or inactive
    // ("i-" images) window and applies them.
    void setActiveLook(bool bActive);

public slots:
    void OnInitialResizeWindow();
    void OnShowMaximized();
    void OnShowMinimized();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Form;

    void buildStyleSheets(const QString &sPrefix);
    void buildWidgets();
    QToolButton *createButton(const QString &sName, const QString &sStyleSheet);

    ZlxMainWindow *m_pFrame;
    std::unique_ptr<Form> m_form;
    bool m_bMaximized = false;
    QPoint m_pressPos;
    QString m_sCloseSheet;
    QString m_sMinimizeSheet;
    QString m_sMaximizeSheet;
    QString m_sRestoreSheet;
};
