/*
 * Shows the stored pictures of one observation code of a unit as thumbnails, with a large view of
 * the clicked one that can be zoomed, turned and sent to an external editor. Rows of
 * Units_Pictures are unpacked into m_bytes, which feeds the thumbnails, the viewer and the edit
 * cycle; an edited picture comes back through a signal and is written to the same row selection.
 * Zooming and turning touch the viewer alone. Arrays count slots from 0, while the selected slot,
 * the accessors, the edit cycle and the column names count from 1. The scale in m_dScale is the
 * master value that slider, label and buttons follow.
 */
#include "defects/zlcunitdefectpictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSqlQuery>
#include <QTransform>
#include <QVBoxLayout>

#include <cmath>

#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "bounded/boundedimage.h"
#include "defects/obscodes.h"
#include "defects/pixmapfromdata.h"
#include "defects/zlcpictureeditcycle.h"
#include "defects/zlcunitdefectdlg.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxzoomsteps.h"
#include "widgets/zlxthemeicon.h"

namespace {

using ZoomSteps::kMaxZoom;
using ZoomSteps::kMinZoom;

// The button carries an icon and no text, so the tooltip is what names its action and shortcut to
// the operator.
QPushButton *toolButton(QWidget *pParent, const char *pName, const char *pIcon, const QString &sTip)
{
    auto *pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
    pButton->setToolTip(sTip);
    pButton->setMinimumSize(30, 22);
    return pButton;
}

} // namespace

// Holds the widgets that are still needed after buildForm. The pointers do not own anything: the
// widgets belong to their Qt parents and go with the dialog.
struct ZlcUnitDefectPictures::Form
{
    QLabel *lbl_ObservCodeValue = nullptr;
    QLabel *lbl_DescriptionValue = nullptr;
    QSlider *hsl_Zoom = nullptr;
    QLabel *lbl_ZoomLevel = nullptr;
    QPushButton *btn_ZoomIn = nullptr;
    QPushButton *btn_ZoomOut = nullptr;
    QPushButton *btn_ZoomOrig = nullptr;
    QPushButton *btn_RotRight = nullptr;
    QPushButton *btn_Edit = nullptr;
};

// Just nAudit 1 selects the second audit; 0, 2 or another value leaves m_bSecondAudit false. The
// steps in the body depend on each other: widgets, then slots, then the texts and pictures that go
// into them.
ZlcUnitDefectPictures::ZlcUnitDefectPictures(QWidget *pParent, quint32 nUnitID, const QString &sCode, int nAudit)
    : QDialog(pParent), m_nUnitId(nUnitID), m_sCode(sCode), m_bSecondAudit(nAudit == 1),
      m_pForm(std::make_unique<Form>())
{
    // Comes before buildForm, which already asks for icons by resource path.
    Q_INIT_RESOURCE(zlcdefects);
    buildForm();
    // Has to be settled before loadPictures, whose query depends on it. Without a global object
    // the member keeps its initial value.
    if (ZlcGlobal *pGlobal = ZlcGlobal::instance())
        m_bDoubleAuditing = pGlobal->doubleAuditing();
    initPictureSlots();
    loadDescription();
    loadPictures();
    // The edit cycle is created in initPictureSlots, so this connection cannot be made earlier.
    connect(m_pEditCycle, &ZlcPictureEditCycle::edited, this, &ZlcUnitDefectPictures::storeEdited);
    m_bSliderGuard = true;
    m_dScale = 1.0;
    m_nSelectedSlot = 0;
    // No picture is chosen yet and the viewer is hidden, so this call disables all zoom, turn and
    // edit controls.
    updateZoomControls();
}

// Defined here, where Form is a complete type; the unique_ptr could not delete it from a place
// that knows just the forward declaration.
ZlcUnitDefectPictures::~ZlcUnitDefectPictures() = default;

void ZlcUnitDefectPictures::buildForm()
{
    setObjectName(QStringLiteral("ZlcUnitDefectPictures"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(tr("Unit defect pictures"));
    resize(1039, 822);
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    auto *frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    gridLayout->addWidget(frm_Main, 0, 0);
    auto *verticalLayout = new QVBoxLayout(frm_Main);
    verticalLayout->setSpacing(6);

    auto *frm_Description = new QFrame(frm_Main);
    frm_Description->setObjectName(QStringLiteral("frm_Description"));
    auto *horizontalLayout_2 = new QHBoxLayout(frm_Description);
    horizontalLayout_2->setContentsMargins(5, 0, 0, 9);
    auto caption = [frm_Description](const char *pName, const QString &sText, int nWidth) {
        auto *pLabel = new QLabel(sText, frm_Description);
        pLabel->setObjectName(QLatin1String(pName));
        pLabel->setStyleSheet(QStringLiteral("color:#4387cb"));
        pLabel->setMinimumSize(nWidth, 23);
        return pLabel;
    };
    horizontalLayout_2->addWidget(caption("lbl_ObservCode", tr("Error code:"), 65));
    m_pForm->lbl_ObservCodeValue = new QLabel(frm_Description);
    m_pForm->lbl_ObservCodeValue->setObjectName(QStringLiteral("lbl_ObservCodeValue"));
    m_pForm->lbl_ObservCodeValue->setMinimumSize(65, 23);
    horizontalLayout_2->addWidget(m_pForm->lbl_ObservCodeValue);
    horizontalLayout_2->addSpacing(20);
    horizontalLayout_2->addWidget(caption("lbl_Description", tr("Description:"), 70));
    m_pForm->lbl_DescriptionValue = new QLabel(frm_Description);
    m_pForm->lbl_DescriptionValue->setObjectName(QStringLiteral("lbl_DescriptionValue"));
    m_pForm->lbl_DescriptionValue->setMinimumHeight(23);
    m_pForm->lbl_DescriptionValue->setWordWrap(true);
    horizontalLayout_2->addWidget(m_pForm->lbl_DescriptionValue, 1);
    verticalLayout->addWidget(frm_Description);

    auto *frm_PicturesView = new QFrame(frm_Main);
    frm_PicturesView->setObjectName(QStringLiteral("frm_PicturesView"));
    frm_PicturesView->setMaximumHeight(150);
    auto *gridLayout_2 = new QGridLayout(frm_PicturesView);
    gridLayout_2->setHorizontalSpacing(6);
    gridLayout_2->setContentsMargins(5, 0, 0, 0);
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        auto *pLabel = new QLabel(tr("Picture %1").arg(nSlot + 1), frm_PicturesView);
        pLabel->setObjectName(QStringLiteral("lbl_Picture%1").arg(nSlot + 1));
        pLabel->setFrameShape(QFrame::Box);
        pLabel->setAlignment(Qt::AlignCenter);
        pLabel->setMinimumSize(200, 150);
        pLabel->setMaximumHeight(150);
        // Thumbnails take the even grid columns and the odd ones between them are 6 pixel gaps:
        // slot 1 goes to column 2, with gaps in columns 1 and 3. The column after the last slot
        // takes the spare width, which keeps the thumbnails to the left.
        gridLayout_2->addWidget(pLabel, 0, nSlot * 2);
        if (nSlot < kSlots - 1)
            gridLayout_2->setColumnMinimumWidth(nSlot * 2 + 1, 6);
        m_pPlaceholders[nSlot] = pLabel;
    }
    gridLayout_2->setColumnStretch(kSlots * 2, 1);
    verticalLayout->addWidget(frm_PicturesView);

    auto *frm_SelImg = new QFrame(frm_Main);
    frm_SelImg->setObjectName(QStringLiteral("frm_SelImg"));
    auto *gridLayout_4 = new QGridLayout(frm_SelImg);
    gridLayout_4->setContentsMargins(2, 15, 2, 2);
    auto *label = new QLabel(tr("Zoom:"), frm_SelImg);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumSize(40, 23);
    gridLayout_4->addWidget(label, 0, 0);
    m_pForm->hsl_Zoom = new QSlider(Qt::Horizontal, frm_SelImg);
    m_pForm->hsl_Zoom->setObjectName(QStringLiteral("hsl_Zoom"));
    m_pForm->hsl_Zoom->setMinimumWidth(375);
    // The slider works in whole percent, so 20 to 800 stands for scales 0.2 to 8.0. Range and
    // value are set before valueChanged is connected below, so they do not reach OnSliderMoved.
    m_pForm->hsl_Zoom->setRange(20, 800);
    m_pForm->hsl_Zoom->setValue(100);
    m_pForm->hsl_Zoom->setTickPosition(QSlider::NoTicks);
    gridLayout_4->addWidget(m_pForm->hsl_Zoom, 0, 1);
    m_pForm->lbl_ZoomLevel = new QLabel(QStringLiteral("100 %"), frm_SelImg);
    m_pForm->lbl_ZoomLevel->setObjectName(QStringLiteral("lbl_ZoomLevel"));
    m_pForm->lbl_ZoomLevel->setMinimumSize(40, 23);
    gridLayout_4->addWidget(m_pForm->lbl_ZoomLevel, 0, 2);
    m_pForm->btn_ZoomIn = toolButton(frm_SelImg, "btn_ZoomIn", ":/btns/zoomin.png", tr("Zoom in (Ctrl +)"));
    m_pForm->btn_ZoomOut = toolButton(frm_SelImg, "btn_ZoomOut", ":/btns/zoomout.png", tr("Zoom out (Ctrl -)"));
    m_pForm->btn_ZoomOrig = toolButton(frm_SelImg, "btn_ZoomOrig", ":/btns/refresh.png", tr("Reset to original size (Ctrl+O)"));
    m_pForm->btn_RotRight = toolButton(frm_SelImg, "btn_RotRight", ":/btns/rotate.png", tr("Rotate 90º (Ctrl+R)"));
    m_pForm->btn_Edit = toolButton(frm_SelImg, "btn_Edit", ":/btns/modify.png",
                          tr("Edit the selected picture in an external editor"));
    // Columns 0 to 2 hold caption, slider and level. The five buttons take 3 to 7, which leaves
    // nColumn at 8 for the stretch, and the picture frame below spans all 9 columns.
    int nColumn = 3;
    for (QPushButton *pButton : {m_pForm->btn_ZoomIn, m_pForm->btn_ZoomOut, m_pForm->btn_ZoomOrig, m_pForm->btn_RotRight, m_pForm->btn_Edit})
        gridLayout_4->addWidget(pButton, 0, nColumn++);
    gridLayout_4->setColumnStretch(nColumn, 1);

    auto *frm_Pic = new QFrame(frm_SelImg);
    frm_Pic->setObjectName(QStringLiteral("frm_Pic"));
    auto *gridLayout_3 = new QGridLayout(frm_Pic);
    gridLayout_3->setContentsMargins(0, 0, 0, 0);
    gridLayout_4->addWidget(frm_Pic, 1, 0, 1, nColumn + 1);
    gridLayout_4->setRowStretch(1, 1);
    verticalLayout->addWidget(frm_SelImg, 1);

    auto *frm_Btns = new QFrame(frm_Main);
    frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *horizontalLayout = new QHBoxLayout(frm_Btns);
    horizontalLayout->setContentsMargins(4, 2, 4, 2);
    horizontalLayout->addStretch();
    auto *btn_Close = new QPushButton(tr("Close"), frm_Btns);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    // Push buttons in a dialog are auto-default, so without this the Enter key could close the
    // window.
    btn_Close->setAutoDefault(false);
    horizontalLayout->addWidget(btn_Close);
    verticalLayout->addWidget(frm_Btns);
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::reject);

    m_pViewer = new QLabel;
    m_pViewer->setObjectName(QStringLiteral("lbl_Viewer"));
    m_pViewer->setBackgroundRole(QPalette::Base);
    // The ignored size policy and the scaled contents belong together: the label takes whatever
    // size applyScale gives it and stretches the pixmap to fill it, and the scroll area shows
    // scroll bars once it no longer fits.
    m_pViewer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pViewer->setScaledContents(true);
    m_pViewerArea = new QScrollArea(frm_Pic);
    m_pViewerArea->setObjectName(QStringLiteral("scr_Viewer"));
    m_pViewerArea->setBackgroundRole(QPalette::Dark);
    m_pViewerArea->setAlignment(Qt::AlignCenter);
    // The label was created without a parent; the scroll area takes ownership of it here.
    m_pViewerArea->setWidget(m_pViewer);
    m_pViewer->hide(); // until a picture is chosen
    gridLayout_3->addWidget(m_pViewerArea, 0, 0);

    m_pForm->btn_ZoomIn->setShortcut(QKeySequence::ZoomIn);
    m_pForm->btn_ZoomOut->setShortcut(QKeySequence::ZoomOut);
    m_pForm->btn_ZoomOrig->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    m_pForm->btn_RotRight->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    connect(m_pForm->btn_ZoomIn, &QPushButton::clicked, this, &ZlcUnitDefectPictures::OnZoomIn);
    connect(m_pForm->btn_ZoomOut, &QPushButton::clicked, this, &ZlcUnitDefectPictures::OnZoomOut);
    connect(m_pForm->btn_ZoomOrig, &QPushButton::clicked, this, &ZlcUnitDefectPictures::OnZoomActSize);
    connect(m_pForm->btn_RotRight, &QPushButton::clicked, this, &ZlcUnitDefectPictures::OnRotateRight);
    connect(m_pForm->btn_Edit, &QPushButton::clicked, this, &ZlcUnitDefectPictures::OnEdit);
    connect(m_pForm->hsl_Zoom, &QSlider::valueChanged, this, &ZlcUnitDefectPictures::OnSliderMoved);
}

void ZlcUnitDefectPictures::initPictureSlots()
{
    // The handlers are listed in slot order. A further slot needs its own handler here and its own
    // column in the loadPictures query, since an entry left out would be a null member pointer.
    void (ZlcUnitDefectPictures::*const clicked[kSlots])() = {&ZlcUnitDefectPictures::OnPicture1Clicked,
                                                              &ZlcUnitDefectPictures::OnPicture2Clicked,
                                                              &ZlcUnitDefectPictures::OnPicture3Clicked};
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        m_bytes[nSlot].clear();
        // The thumbnail is a child of the placeholder and not in a layout, so its 200 by 150
        // geometry is set by hand to match the placeholder's minimum size. setPicture derives the
        // scaled size from it.
        auto *pThumb = new ZlxQLabel(m_pPlaceholders[nSlot]);
        pThumb->setObjectName(QStringLiteral("thumb_Picture%1").arg(nSlot + 1));
        pThumb->setAlignment(Qt::AlignCenter);
        pThumb->setGeometry(0, 0, 200, 150);
        pThumb->setSelectable(false);
        connect(pThumb, &ZlxQLabel::clicked, this, clicked[nSlot]);
        m_pThumbnails[nSlot] = pThumb;
    }
    m_pEditCycle = new ZlcPictureEditCycle(this);
}

// Takes a slot number from 1; anything out of range gives a null pointer, which callers have to
// check.
ZlxQLabel *ZlcUnitDefectPictures::thumbnail(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kSlots ? m_pThumbnails[nSlot - 1] : nullptr;
}

// Out of range gives an empty array, the same answer as for a slot without a picture.
QByteArray ZlcUnitDefectPictures::pictureBytes(int nSlot) const
{
    return nSlot >= 1 && nSlot <= kSlots ? m_bytes[nSlot - 1] : QByteArray();
}

void ZlcUnitDefectPictures::loadDescription()
{
    m_pForm->lbl_ObservCodeValue->setText(m_sCode);
    m_pForm->lbl_DescriptionValue->setText(defectCodeText(m_nUnitId, m_sCode));
}

// Empties all slots before querying, so a failed query or a missing row leaves an empty window and
// not stale pictures.
void ZlcUnitDefectPictures::loadPictures()
{
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        m_pThumbnails[nSlot]->clear();
        m_bytes[nSlot].clear();
        m_pictures[nSlot] = QPixmap();
    }
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The audit condition is appended to the finished WHERE clause, here and in storeEdited with
    // the same two flags, so an edit is written back to the rows that were read.
    query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data FROM Units_Pictures "
                                 "WHERE UnitID = :UnitID AND ObservCode = :Code")
                  + ObsCodes::auditCondition(m_bDoubleAuditing, m_bSecondAudit));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    query.bindValue(QStringLiteral(":Code"), m_sCode);
    if (!query.exec())
        return;
    bool bFound = false;
    while (query.next()) {
        bFound = true;
        // If several rows match, each one overwrites the slots of the row before, and the last one
        // read is shown.
        for (int nSlot = 0; nSlot < kSlots; ++nSlot)
            m_bytes[nSlot] = unpackStoredPicture(query.value(nSlot).toByteArray());
    }
    if (!bFound)
        return;
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        setPicture(nSlot, pixmapFromData(m_bytes[nSlot]));
}

// Scales the picture to fit inside the thumbnail with one pixel left free on each side, which
// gives 198 by 148. A picture of 1600 by 1200 becomes 197 by 148, one of 4000 by 1000 becomes 198
// by 49. A null picture is stored but leaves the thumbnail label untouched, so a caller that wants
// it empty must clear it first, as loadPictures does.
void ZlcUnitDefectPictures::setPicture(int nSlot, const QPixmap &picture)
{
    m_pictures[nSlot] = picture;
    if (picture.isNull())
        return;
    ZlxQLabel *pThumb = m_pThumbnails[nSlot];
    pThumb->setPixmap(
        picture.scaled(pThumb->width() - 2, pThumb->height() - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The selection is set even for an empty slot; showPicture then hides the viewer, and that
// disables the edit button.
void ZlcUnitDefectPictures::pictureClicked(int nSlot)
{
    m_nSelectedSlot = nSlot + 1;
    showPicture(m_bytes[nSlot]);
}

void ZlcUnitDefectPictures::OnPicture1Clicked() { pictureClicked(0); }
void ZlcUnitDefectPictures::OnPicture2Clicked() { pictureClicked(1); }
void ZlcUnitDefectPictures::OnPicture3Clicked() { pictureClicked(2); }

// Decodes the bytes afresh, so turns made in the viewer are lost when a picture is shown again.
// Whether the viewer is hidden afterwards is also the state that updateZoomControls reads, so it
// has to be called last.
void ZlcUnitDefectPictures::showPicture(const QByteArray &baFile)
{
    m_dScale = 1.0;
    const QPixmap picture = boundedPixmap(baFile);
    if (!picture.isNull()) {
        m_pViewer->setPixmap(picture);
        m_pViewer->adjustSize();
        m_pViewer->show();
    } else {
        m_pViewer->clear();
        m_pViewer->hide();
    }
    updateZoomControls();
}

// Resizes the label and leaves its pixmap alone, so repeated zooming does not add up rounding or
// quality losses. Adding 0.5 before floor rounds to the nearest pixel: 333 pixels at scale 1.5 are
// 499.5 and become 500.
void ZlcUnitDefectPictures::applyScale()
{
    const QPixmap picture = m_pViewer->pixmap(Qt::ReturnByValue);
    m_pViewer->resize(int(std::floor(picture.width() * m_dScale + 0.5)),
                      int(std::floor(picture.height() * m_dScale + 0.5)));
}

void ZlcUnitDefectPictures::updateZoomControls()
{
    // setValue emits valueChanged, and the lowered guard makes OnSliderMoved ignore it. Otherwise
    // the whole percent of the slider would overwrite the exact scale: 1.255 sets the slider to
    // 125, which would come back as 1.25.
    m_bSliderGuard = false;
    m_pForm->hsl_Zoom->setValue(int(m_dScale * 100));
    m_bSliderGuard = true;
    m_pForm->lbl_ZoomLevel->setText(QStringLiteral("%1 %").arg(m_dScale * 100, 0, 'g', 6));
    // isHidden is used because isVisible is also false while the dialog itself is not on screen,
    // as in the constructor.
    const bool bShown = !m_pViewer->isHidden();
    m_pForm->btn_ZoomIn->setEnabled(bShown && m_dScale < kMaxZoom);
    m_pForm->btn_ZoomOut->setEnabled(bShown && m_dScale > kMinZoom);
    for (QWidget *pWidget : {static_cast<QWidget *>(m_pForm->btn_ZoomOrig), static_cast<QWidget *>(m_pForm->btn_RotRight),
                             static_cast<QWidget *>(m_pForm->hsl_Zoom), static_cast<QWidget *>(m_pForm->btn_Edit)})
        pWidget->setEnabled(bShown);
}

// Steps from the current scale, which may be any value the slider has set. The button is disabled
// once the scale reaches kMaxZoom.
void ZlcUnitDefectPictures::OnZoomIn()
{
    m_dScale = ZoomSteps::nextUp(m_dScale);
    applyScale();
    updateZoomControls();
}

void ZlcUnitDefectPictures::OnZoomOut()
{
    m_dScale = ZoomSteps::nextDown(m_dScale);
    applyScale();
    updateZoomControls();
}

// adjustSize returns the label to the size of its current pixmap, so a turned picture stays
// turned.
void ZlcUnitDefectPictures::OnZoomActSize()
{
    m_pViewer->adjustSize();
    m_dScale = 1.0;
    updateZoomControls();
}

// Reacts to the operator moving the slider; a value of 150 gives scale 1.5. Changes made by
// updateZoomControls are filtered out by the guard.
void ZlcUnitDefectPictures::OnSliderMoved(int nValue)
{
    if (!m_bSliderGuard)
        return;
    m_dScale = nValue / 100.0;
    applyScale();
    updateZoomControls();
}

// Replaces the viewer's pixmap with a turned copy, so turns add up. m_bytes stays as it was, and
// the external editor therefore gets the picture unturned.
void ZlcUnitDefectPictures::rotateViewer(int nDegrees)
{
    const QPixmap picture = m_pViewer->pixmap(Qt::ReturnByValue);
    if (picture.isNull())
        return;
    m_pViewer->setPixmap(picture.transformed(QTransform().rotate(nDegrees), Qt::FastTransformation));
    // A quarter turn swaps width and height, so the label needs a new size: 400 by 300 at scale
    // 0.5 goes from 200 by 150 to 150 by 200. The scale is unchanged, so the controls need no
    // update.
    applyScale();
}

void ZlcUnitDefectPictures::OnRotateRight() { rotateViewer(90); }
void ZlcUnitDefectPictures::OnRotateLeft() { rotateViewer(-90); }

void ZlcUnitDefectPictures::OnEdit()
{
    // 0 means that no thumbnail has been clicked yet.
    if (m_nSelectedSlot < 1 || m_nSelectedSlot > kSlots)
        return;
    m_pEditCycle->edit(this, m_nSelectedSlot, m_bytes[m_nSelectedSlot - 1]);
}

// Receives the result of an external edit, with nSlot counted from 1. The window keeps and shows
// the file's bytes, while the database gets the decoded picture packed as JPEG, so the bytes read
// next time can differ from those held now.
void ZlcUnitDefectPictures::storeEdited(int nSlot, const QByteArray &baFile, const QPixmap &picture)
{
    if (nSlot < 1 || nSlot > kSlots)
        return;
    m_bytes[nSlot - 1] = baFile;
    setPicture(nSlot - 1, picture);
    showPicture(baFile);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A column name cannot be a bound value, so the slot number is put into the text; the range
    // check above limits it to existing columns. arg is applied before the audit condition is
    // appended and so cannot alter it.
    query.prepare(QStringLiteral("UPDATE Units_Pictures SET P%1Data = :Picture WHERE UnitID = :UnitID "
                                 "AND ObservCode = :Code")
                      .arg(nSlot)
                  + ObsCodes::auditCondition(m_bDoubleAuditing, m_bSecondAudit));
    query.bindValue(QStringLiteral(":Picture"), packJpegPicture(picture));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    query.bindValue(QStringLiteral(":Code"), m_sCode);
    query.exec();
}
