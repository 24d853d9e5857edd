#include "lots/zlcimgviewerdlg.h"
#include "bounded/boundedimage.h"
#include "widgets/zlxthemeicon.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpacerItem>
#include <QTransform>
#include <cmath>

#include "widgets/zlxzoomsteps.h"

using ZoomSteps::kMaxZoom;
using ZoomSteps::kMinZoom;

ZlcImgViewerDlg::ZlcImgViewerDlg(const QByteArray &baPicture, QWidget *pParent)
    : QDialog(pParent)
{
    buildForm();
    connect(m_pHslZoom, &QSlider::valueChanged, this, &ZlcImgViewerDlg::OnSliderMoved);
    connect(m_pBtnZoomIn, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnZoomIn);
    connect(m_pBtnZoomOut, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnZoomOut);
    connect(m_pBtnZoomOrig, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnZoomActSize);
    connect(m_pBtnRotRight, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnRotateRight);
    connect(m_pBtnClose, &QPushButton::clicked, this, &QDialog::accept);

    if (QScreen *pScreen = QGuiApplication::primaryScreen()) {
        const QSize available = pScreen->availableSize();
        resize(qRound(available.width() * 3 / 5.0), qRound(available.height() * 3 / 5.0));
    }
    m_bSliderFollows = true;
    if (!baPicture.isEmpty()) {
        m_zoom = 1.0;
        const QPixmap picture = boundedPixmap(baPicture);
        m_pLblPicture->setPixmap(picture);
        m_pLblPicture->resize(picture.size());
    }
}

void ZlcImgViewerDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcImgViewerDlg"));
    setWindowTitle(tr("View image"));
    auto *pLayout = new QGridLayout(this);
    pLayout->setObjectName(QStringLiteral("gridLayout"));

    auto *pFrame = new QFrame(this);
    pFrame->setObjectName(QStringLiteral("frm_Pic"));
    pFrame->setFrameShape(QFrame::StyledPanel);
    pFrame->setFrameShadow(QFrame::Raised);
    auto *pFrameLayout = new QGridLayout(pFrame);
    pFrameLayout->setObjectName(QStringLiteral("gridLayout_2"));
    pFrameLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pFrame, 0, 0, 2, 9);
    pLayout->addItem(new QSpacerItem(20, 310, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 9);

    m_pLblPicture = new QLabel;
    m_pLblPicture->setBackgroundRole(QPalette::Base);
    m_pLblPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pLblPicture->setScaledContents(true);
    m_pScrollArea = new QScrollArea(pFrame);
    m_pScrollArea->setBackgroundRole(QPalette::Dark);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setWidget(m_pLblPicture);
    pFrameLayout->addWidget(m_pScrollArea, 0, 0);

    auto *pZoomLabel = new QLabel(tr("Zoom:"), this);
    pZoomLabel->setFixedHeight(23);
    pLayout->addWidget(pZoomLabel, 2, 0);
    m_pHslZoom = new QSlider(Qt::Horizontal, this);
    m_pHslZoom->setObjectName(QStringLiteral("hsl_Zoom"));
    m_pHslZoom->setRange(20, 800);
    m_pHslZoom->setValue(100);
    m_pHslZoom->setTickPosition(QSlider::NoTicks);
    pLayout->addWidget(m_pHslZoom, 2, 1);
    m_pLblZoomLevel = new QLabel(QStringLiteral("100 %"), this);
    m_pLblZoomLevel->setObjectName(QStringLiteral("lbl_ZoomLevel"));
    pLayout->addWidget(m_pLblZoomLevel, 2, 2);

    m_pBtnZoomOut = addButton("btn_ZoomOut", QStringLiteral(":/btns/zoomout.png"), tr("Zoom out (Ctrl -)"), 3);
    m_pBtnZoomOut->setShortcut(QKeySequence::ZoomOut);
    m_pBtnZoomIn = addButton("btn_ZoomIn", QStringLiteral(":/btns/zoomin.png"), tr("Zoom in (Ctrl +)"), 4);
    m_pBtnZoomIn->setShortcut(QKeySequence::ZoomIn);
    m_pBtnZoomOrig = addButton("btn_ZoomOrig", QStringLiteral(":/btns/refresh.png"),
                               tr("Reset to original size (Ctrl+O)"), 5);
    m_pBtnZoomOrig->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    m_pBtnRotRight = addButton("btn_RotRight", QStringLiteral(":/btns/rotate.png"), tr("Rotate 90º (Ctrl+R)"), 6);
    m_pBtnRotRight->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    pLayout->addItem(new QSpacerItem(50, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 7);
    m_pBtnClose = new QPushButton(tr("Close"), this);
    m_pBtnClose->setObjectName(QStringLiteral("btn_Close"));
    m_pBtnClose->setFixedHeight(23);
    m_pBtnClose->setAutoDefault(false);
    pLayout->addWidget(m_pBtnClose, 2, 8);
}

QPushButton *ZlcImgViewerDlg::addButton(const char *pName, const QString &sIcon, const QString &sToolTip, int column)
{
    auto *pButton = new QPushButton(this);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setFixedSize(30, 22);
    pButton->setIcon(ZlxThemeIcon::icon(sIcon));
    pButton->setToolTip(sToolTip);
    pButton->setAutoDefault(false);
    static_cast<QGridLayout *>(layout())->addWidget(pButton, 2, column);
    return pButton;
}

QPixmap ZlcImgViewerDlg::shownPicture() const
{
    return m_pLblPicture->pixmap(Qt::ReturnByValue);
}

void ZlcImgViewerDlg::applyZoom()
{
    const QPixmap picture = shownPicture();
    m_pLblPicture->resize(qRound(picture.width() * m_zoom), qRound(picture.height() * m_zoom));
}

void ZlcImgViewerDlg::updateZoomControls()
{
    m_bSliderFollows = false;
    m_pHslZoom->setValue(static_cast<int>(m_zoom * 100));
    m_bSliderFollows = true;
    m_pLblZoomLevel->setText(QStringLiteral("%1 %").arg(m_zoom * 100));
    m_pBtnZoomIn->setEnabled(m_zoom < kMaxZoom);
    m_pBtnZoomOut->setEnabled(m_zoom > kMinZoom);
}

void ZlcImgViewerDlg::OnZoomIn()
{
    m_zoom = ZoomSteps::nextUp(m_zoom);
    applyZoom();
    updateZoomControls();
}

void ZlcImgViewerDlg::OnZoomOut()
{
    m_zoom = ZoomSteps::nextDown(m_zoom);
    applyZoom();
    updateZoomControls();
}

void ZlcImgViewerDlg::OnSliderMoved(int nValue)
{
    if (!m_bSliderFollows)
        return;
    m_zoom = nValue / 100.0;
    applyZoom();
    updateZoomControls();
}

void ZlcImgViewerDlg::OnZoomActSize()
{
    m_pLblPicture->resize(shownPicture().size());
    m_zoom = 1.0;
    updateZoomControls();
}

void ZlcImgViewerDlg::OnRotateRight()
{
    rotatePicture(90);
}

void ZlcImgViewerDlg::OnRotateLeft()
{
    rotatePicture(-90);
}

void ZlcImgViewerDlg::rotatePicture(int degrees)
{
    QTransform turn;
    turn.rotate(degrees);
    m_pLblPicture->setPixmap(shownPicture().transformed(turn, Qt::FastTransformation));
    applyZoom();
}
