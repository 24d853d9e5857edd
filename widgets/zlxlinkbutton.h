#pragma once

#include <QLabel>

// A label that behaves as a link button; its text colour shows the state.
class ZlxLinkButton : public QLabel
{
    Q_OBJECT
public:
    explicit ZlxLinkButton(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setTextColour(const char *pColour);
};
