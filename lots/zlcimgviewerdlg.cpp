/*
 * Shows one picture in a scrollable dialog with zoom and rotation. The label's pixmap is the
 * working copy: rotation replaces it, while zooming only resizes the label, which stretches the
 * pixmap to fit. The zoom factor, 1.0 for original size, is shared by the buttons and the slider.
 * Each zoom change sets the factor, resizes the label and then brings the controls into line, with
 * a flag that keeps the slider from answering its own update.
 */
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

// Holds plain pointers to widgets that belong to their Qt parents, so destroying this struct
// deletes none of them.
struct ZlcImgViewerDlg::Form
{
    QLabel *pLblPicture = nullptr;
    QScrollArea *pScrollArea = nullptr;
    QSlider *pHslZoom = nullptr;
    QLabel *pLblZoomLevel = nullptr;
    QPushButton *pBtnZoomOut = nullptr;
    QPushButton *pBtnZoomIn = nullptr;
    QPushButton *pBtnZoomOrig = nullptr;
    QPushButton *pBtnRotRight = nullptr;
    QPushButton *pBtnClose = nullptr;
};

using ZoomSteps::kMaxZoom;
using ZoomSteps::kMinZoom;

ZlcImgViewerDlg::ZlcImgViewerDlg(const QByteArray &baPicture, QWidget *pParent)
    : QDialog(pParent), m_form(new Form)
{
    Form &f = *m_form;
    // Must come before the connections, which need the widgets. The slider's start value is also
    // set in there, while no handler is listening yet.
    buildForm();
    connect(f.pHslZoom, &QSlider::valueChanged, this, &ZlcImgViewerDlg::OnSliderMoved);
    connect(f.pBtnZoomIn, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnZoomIn);
    connect(f.pBtnZoomOut, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnZoomOut);
    connect(f.pBtnZoomOrig, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnZoomActSize);
    connect(f.pBtnRotRight, &QPushButton::clicked, this, &ZlcImgViewerDlg::OnRotateRight);
    connect(f.pBtnClose, &QPushButton::clicked, this, &QDialog::accept);

    if (QScreen *pScreen = QGuiApplication::primaryScreen()) {
        const QSize available = pScreen->availableSize();
        // Opens at three fifths of the primary screen's free area: 1920 x 1040 gives 1152 x 624.
        resize(qRound(available.width() * 3 / 5.0), qRound(available.height() * 3 / 5.0));
    }
    m_bSliderFollows = true;
    // Empty data leaves the label without a picture, and the dialog still opens.
    if (!baPicture.isEmpty()) {
        m_zoom = 1.0;
        const QPixmap picture = boundedPixmap(baPicture);
        f.pLblPicture->setPixmap(picture);
        // The scroll area does not size its widget by default, so the label has to be given the
        // picture's size here.
        f.pLblPicture->resize(picture.size());
    }
}

ZlcImgViewerDlg::~ZlcImgViewerDlg() = default;

void ZlcImgViewerDlg::buildForm()
{
    Form &f = *m_form;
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
    // The frame covers rows 0 and 1 across columns 0 to 8; the controls share row 2 beneath it.
    pLayout->addWidget(pFrame, 0, 0, 2, 9);
    pLayout->addItem(new QSpacerItem(20, 310, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 9);

    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    f.pLblPicture = new QLabel;
    f.pLblPicture->setBackgroundRole(QPalette::Base);
    f.pLblPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Makes the label stretch its pixmap to its own size; zooming depends on this, as it changes
    // nothing but that size.
    f.pLblPicture->setScaledContents(true);
    f.pScrollArea = new QScrollArea(pFrame);
    f.pScrollArea->setBackgroundRole(QPalette::Dark);
    f.pScrollArea->setAlignment(Qt::AlignCenter);
    f.pScrollArea->setWidget(f.pLblPicture);
    pFrameLayout->addWidget(f.pScrollArea, 0, 0);

    auto *pZoomLabel = new QLabel(tr("Zoom:"), this);
    pZoomLabel->setFixedHeight(23);
    pLayout->addWidget(pZoomLabel, 2, 0);
    f.pHslZoom = new QSlider(Qt::Horizontal, this);
    f.pHslZoom->setObjectName(QStringLiteral("hsl_Zoom"));
    // The slider counts in percent, so 20 to 800 stands for zoom factors 0.2 to 8.0.
    f.pHslZoom->setRange(20, 800);
    f.pHslZoom->setValue(100);
    f.pHslZoom->setTickPosition(QSlider::NoTicks);
    pLayout->addWidget(f.pHslZoom, 2, 1);
    f.pLblZoomLevel = new QLabel(QStringLiteral("100 %"), this);
    f.pLblZoomLevel->setObjectName(QStringLiteral("lbl_ZoomLevel"));
    pLayout->addWidget(f.pLblZoomLevel, 2, 2);

    f.pBtnZoomOut = addButton("btn_ZoomOut", QStringLiteral(":/btns/zoomout.png"), tr("Zoom out (Ctrl -)"), 3);
    f.pBtnZoomOut->setShortcut(QKeySequence::ZoomOut);
    f.pBtnZoomIn = addButton("btn_ZoomIn", QStringLiteral(":/btns/zoomin.png"), tr("Zoom in (Ctrl +)"), 4);
    f.pBtnZoomIn->setShortcut(QKeySequence::ZoomIn);
    f.pBtnZoomOrig = addButton("btn_ZoomOrig", QStringLiteral(":/btns/refresh.png"),
                               tr("Reset to original size (Ctrl+O)"), 5);
    f.pBtnZoomOrig->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    f.pBtnRotRight = addButton("btn_RotRight", QStringLiteral(":/btns/rotate.png"), tr("Rotate 90º (Ctrl+R)"), 6);
    f.pBtnRotRight->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    pLayout->addItem(new QSpacerItem(50, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 7);
    f.pBtnClose = new QPushButton(tr("Close"), this);
    f.pBtnClose->setObjectName(QStringLiteral("btn_Close"));
    f.pBtnClose->setFixedHeight(23);
    f.pBtnClose->setAutoDefault(false);
    pLayout->addWidget(f.pBtnClose, 2, 8);
}

// Puts an icon button into the control row at the given column. The dialog's layout must already
// be the grid that buildForm() installs first, as the cast does not check it.
QPushButton *ZlcImgViewerDlg::addButton(const char *pName, const QString &sIcon, const QString &sToolTip, int column)
{
    auto *pButton = new QPushButton(this);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setFixedSize(30, 22);
    pButton->setIcon(ZlxThemeIcon::icon(sIcon));
    pButton->setToolTip(sToolTip);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
    // trigger one of them.
    pButton->setAutoDefault(false);
    static_cast<QGridLayout *>(layout())->addWidget(pButton, 2, column);
    return pButton;
}

QPixmap ZlcImgViewerDlg::shownPicture() const
{
    return m_form->pLblPicture->pixmap(Qt::ReturnByValue);
}

// Works from the pixmap's own size and not the label's present one, so rounding does not add up
// over many steps. A 640 x 480 picture at 1.5 gives a label of 960 x 720.
void ZlcImgViewerDlg::applyZoom()
{
    const QPixmap picture = shownPicture();
    m_form->pLblPicture->resize(qRound(picture.width() * m_zoom), qRound(picture.height() * m_zoom));
}

void ZlcImgViewerDlg::updateZoomControls()
{
    Form &f = *m_form;
    // setValue() emits valueChanged at once. Without the flag OnSliderMoved() would run inside
    // this method and replace the factor with the slider's whole percentage, turning 0.333 into
    // 0.33.
    m_bSliderFollows = false;
    f.pHslZoom->setValue(static_cast<int>(m_zoom * 100));
    m_bSliderFollows = true;
    f.pLblZoomLevel->setText(QStringLiteral("%1 %").arg(m_zoom * 100));
    // Each zoom button is disabled once its limit is reached.
    f.pBtnZoomIn->setEnabled(m_zoom < kMaxZoom);
    f.pBtnZoomOut->setEnabled(m_zoom > kMinZoom);
}

void ZlcImgViewerDlg::OnZoomIn()
{
    // The step starts from the current factor, which the slider may have left between two steps.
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
    // Ignores the changes that updateZoomControls() makes itself, so only the user's moves get
    // through.
    if (!m_bSliderFollows)
        return;
    // From percent to factor: 250 becomes 2.5.
    m_zoom = nValue / 100.0;
    applyZoom();
    updateZoomControls();
}

void ZlcImgViewerDlg::OnZoomActSize()
{
    // Resets the size only. A rotation stays, because it is part of the pixmap itself.
    m_form->pLblPicture->resize(shownPicture().size());
    m_zoom = 1.0;
    updateZoomControls();
}

void ZlcImgViewerDlg::OnRotateRight()
{
    rotatePicture(90);
}

void ZlcImgViewerDlg::OnRotateLeft()
{
    // Qt's y axis points down, so positive angles turn clockwise and -90 turns to the left.
    rotatePicture(-90);
}

void ZlcImgViewerDlg::rotatePicture(int degrees)
{
    QTransform turn;
    turn.rotate(degrees);
    // Each turn builds on the pixmap already shown, so repeated turns add up. Quarter turns only
    // move pixels around, so the fast mode needs no smoothing.
    m_form->pLblPicture->setPixmap(shownPicture().transformed(turn, Qt::FastTransformation));
    // A quarter turn swaps the sides, 640 x 480 becoming 480 x 640, and the label would distort
    // the picture if it kept its old shape. The factor is unchanged, so the zoom controls need no
    // update.
    applyZoom();
}

QLabel *ZlcImgViewerDlg::pictureLabel() const
{
    // The dialog keeps ownership; the pointer is valid only as long as the dialog exists.
    return m_form->pLblPicture;
}
