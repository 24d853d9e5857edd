/*
 * Builds the main window's foot strip and runs its alert. A timer exists only while an alert is
 * active; each tick flips the middle label between shown and hidden, and the strip's colour
 * follows the label. Taking the alert back destroys the timer and resets the text and colour, so
 * the next alert starts afresh.
 */
#include "app/zlcstatusstrip.h"

#include "core/zlcglobal.h"
#include "widgets/zlxframestyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int kAlertBlinkMs = 500;
constexpr char kAlertColour[] = "#ffff00";

} // namespace

ZlcStatusStrip::ZlcStatusStrip(QWidget *parent)
    : QFrame(parent)
{
    buildForm();
    m_pLblRecycleBin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown by the "Lots && Units" tab, for those who may open the bin.
    m_pLblRecycleBin->hide();
    // The label keeps its place in the layout while a blink hides it, so its neighbours do not
    // jump twice a second.
    QSizePolicy alertPolicy = m_pLblUVKAlert->sizePolicy();
    alertPolicy.setRetainSizeWhenHidden(true);
    m_pLblUVKAlert->setSizePolicy(alertPolicy);
    m_pLblUVKAlert->setStyleSheet(QStringLiteral("QLabel#lbl_UVKAlert { font-size:16px; color:#C70000; }"));
    connect(m_pLblRecycleBin, &QLabel::linkActivated, this, [this](const QString &) { emit binLinkActivated(); });
}

void ZlcStatusStrip::buildForm()
{
    setObjectName(QStringLiteral("frm_Status"));
    setFixedHeight(25);
    setStyleSheet(QStringLiteral(
        "#frm_Status { background-color: #F1F3F5; border-top: 1px solid white; margin-left:1px; "
        "margin-right: 1px; margin-bottom: 1px; }"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(20, 0, 20, 0);

    m_pLblStatus = new QLabel(this);
    m_pLblStatus->setObjectName(QStringLiteral("lbl_Status"));
    m_pLblStatus->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_pLblStatus->setFixedHeight(20);

    m_pLblUVKAlert = new QLabel(this);
    m_pLblUVKAlert->setObjectName(QStringLiteral("lbl_UVKAlert"));
    // Takes the spare width, which holds the status text at the left and the link at the right.
    m_pLblUVKAlert->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pLblUVKAlert->setMinimumWidth(200);
    m_pLblUVKAlert->setFixedHeight(20);
    m_pLblUVKAlert->setAlignment(Qt::AlignCenter);

    m_pLblRecycleBin = new QLabel(this);
    m_pLblRecycleBin->setObjectName(QStringLiteral("lbl_RecycleBin"));
    m_pLblRecycleBin->setFixedHeight(20);
    m_pLblRecycleBin->setMaximumWidth(100);
    m_pLblRecycleBin->setToolTip(QStringLiteral("Click to open the Recycle Bin."));
    m_pLblRecycleBin->setTextFormat(Qt::RichText);
    m_pLblRecycleBin->setText(QStringLiteral(
        "<a href=\"Recycle_bin\" style=\"text-decoration:none; font-size:12px; color:#0063B1;\">Recycle Bin</a>"));

    layout->addWidget(m_pLblStatus);
    layout->addWidget(m_pLblUVKAlert);
    layout->addWidget(m_pLblRecycleBin);
}

void ZlcStatusStrip::setBinLinkVisible(bool bVisible)
{
    m_pLblRecycleBin->setVisible(bVisible);
}

void ZlcStatusStrip::setColour(const QString &sColour)
{
    // Replaces the strip's whole style sheet, the one from buildForm included; the alert label
    // keeps its own.
    setStyleSheet(ZlxFrameStyle::sheet(QStringLiteral("frm_Status"), 1, sColour));
}

void ZlcStatusStrip::OnShowAlertLabel(QString sLabelCaption)
{
    m_pLblUVKAlert->setText(sLabelCaption);
    m_pLblUVKAlert->show(); // a blink may have left it hidden
    setColour(QLatin1String(kAlertColour));
    // An alert that arrives during another only changes the text: the running timer keeps its
    // rhythm and is not connected twice.
    if (!m_pBlinkTimer) {
        m_pBlinkTimer = new QTimer(this);
        connect(m_pBlinkTimer, &QTimer::timeout, this, &ZlcStatusStrip::OnAlertBlink);
        m_pBlinkTimer->start(kAlertBlinkMs);
    }
}

void ZlcStatusStrip::OnAlertBlink()
{
    // isHidden: the label's own state, whether or not the strip is on screen.
    const bool show = m_pLblUVKAlert->isHidden();
    // The first tick, 500 ms after the alert, finds the label shown and hides it; the next shows
    // it again, so a full blink takes one second.
    m_pLblUVKAlert->setVisible(show);
    setColour(show ? QLatin1String(kAlertColour) : QString());
}

void ZlcStatusStrip::OnHideAlertLabel()
{
    if (m_pBlinkTimer) {
        m_pBlinkTimer->stop();
        m_pBlinkTimer->deleteLater();
        // OnShowAlertLabel starts a timer only when this is null, so without the reset a later
        // alert would not blink.
        m_pBlinkTimer = nullptr;
    }
    m_pLblUVKAlert->clear();
    setColour(QString());
}
