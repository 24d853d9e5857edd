#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

// "View image": one picture enlarged, zoomed in steps of about 1.25 or
// freely with the slider, reset to its own size, turned in quarter turns.
class ZlcImgViewerDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcImgViewerDlg(const QByteArray &baPicture, QWidget *pParent = nullptr);

    double zoom() const { return m_zoom; }
    QLabel *pictureLabel() const { return m_pLblPicture; }

public slots:
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActSize();
    void OnSliderMoved(int nValue);
    void OnRotateRight();
    void OnRotateLeft();

private:
    void buildForm();
    QPushButton *addButton(const char *pName, const QString &sIcon, const QString &sToolTip, int column);
    void applyZoom();
    void updateZoomControls();
    void rotatePicture(int degrees);
    QPixmap shownPicture() const;

    double m_zoom = 1.0;
    bool m_bSliderFollows = true;
    QLabel *m_pLblPicture = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QSlider *m_pHslZoom = nullptr;
    QLabel *m_pLblZoomLevel = nullptr;
    QPushButton *m_pBtnZoomOut = nullptr;
    QPushButton *m_pBtnZoomIn = nullptr;
    QPushButton *m_pBtnZoomOrig = nullptr;
    QPushButton *m_pBtnRotRight = nullptr;
    QPushButton *m_pBtnClose = nullptr;
};
