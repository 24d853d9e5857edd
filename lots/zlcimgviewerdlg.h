#pragma once

#include <memory>

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

// "View image": one picture enlarged, zoomed in steps of about 1.25 or
// freely with the slider, reset to its own size, turned in quarter turns.
class ZlcImgViewerDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcImgViewerDlg(const QByteArray &baPicture, QWidget *pParent = nullptr);
    ~ZlcImgViewerDlg() override;

    double zoom() const { return m_zoom; }
    QLabel *pictureLabel() const;

public slots:
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActSize();
    void OnSliderMoved(int nValue);
    void OnRotateRight();
    void OnRotateLeft();

private:
    struct Form;

    void buildForm();
    QPushButton *addButton(const char *pName, const QString &sIcon, const QString &sToolTip, int column);
    void applyZoom();
    void updateZoomControls();
    void rotatePicture(int degrees);
    QPixmap shownPicture() const;

    std::unique_ptr<Form> m_form;
    double m_zoom = 1.0;
    bool m_bSliderFollows = true;
};
