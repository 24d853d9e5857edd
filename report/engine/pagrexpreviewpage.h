#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QWidget>

// One recorded page on a white sheet with a drop shadow, at a zoom kept
// within 0.1 to 7. The picture is decoded from its bytes in every paint,
// so a widget holds no more than the page's serialised form.
class PagrexPreviewPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMinimumScale = 0.1;
    static constexpr double kMaximumScale = 7.0;

    explicit PagrexPreviewPage(QWidget *parent = nullptr);

    void setPageSize(const QSizeF &mm);
    QSizeF pageSize() const { return m_pageSize; }
    void setScale(double scale);
    double scale() const { return m_scale; }
    void setPictureData(const QByteArray &data);
    QByteArray pictureData() const { return m_pictureData; }

    static double boundedScale(double scale);

signals:
    void pageDoubleClicked(const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applySize();

    QByteArray m_pictureData;
    double m_scale = 1.0;
    QSizeF m_pageSize = QSizeF(0, 0);
    bool m_shadow = true;
};
