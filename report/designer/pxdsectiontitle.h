#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

// The header-like bar on top of a design section: a down-mark icon and the
// section's display title, 21 pixels high.
class PxdSectionTitle : public QWidget
{
    Q_OBJECT

public:
    explicit PxdSectionTitle(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // Stores the text and schedules a repaint.
    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    QString m_title;
};
