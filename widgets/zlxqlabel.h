#pragma once

#include <QLabel>

// A picture label that can be clicked, double-clicked and selected; the
// selected one carries a blue frame.
class ZlxQLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZlxQLabel(QWidget *parent = nullptr);

    void setSelectable(bool bSelectable) { m_bSelectable = bSelectable; }
    bool isSelectable() const { return m_bSelectable; }
    bool isSelected() const { return m_bSelected; }
    void clearSelection();

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_bSelected = false;
    bool m_bSelectable = true;
};
