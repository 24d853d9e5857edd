/*
 * Shows server notifications as a stack of bordered blocks, newest on top, in a scroll area
 * between a heading and a Close button. The constructor builds this form once; afterwards
 * OnAddNotification() is the way in, and it cuts the texts, drops what is already shown and adds a
 * block. No list of notifications is kept: isShown() searches the widgets themselves, so the
 * duplicate check relies on the way buildBlock() and buildBlockHeader() nest and mark them.
 */
#include "app/zlcsrvnotifdlg.h"

#include "bounded/servertext.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Tells the title label of a block from its icon label, which is a QLabel too. Set in
// buildBlockHeader() and read in isShown().
const char kTitleProperty[] = "IsTitle";

} // namespace

// The icon lives in this static library; its resources are linked only when
// something names them.
static void initNotifResources()
{
    // Stands outside the unnamed namespace because Q_INIT_RESOURCE must not be used inside a
    // namespace.
    Q_INIT_RESOURCE(zlcmain);
}

ZlcSrvNotifDlg::ZlcSrvNotifDlg(QWidget *parent)
    : QDialog(parent)
{
    initNotifResources();
    buildForm();
    // With the title bar's close button gone and Escape swallowed in keyPressEvent(), the Close
    // button is the normal way out.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void ZlcSrvNotifDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcSrvNotifDlg"));
    resize(690, 374);
    setMinimumHeight(374);
    setWindowTitle(QStringLiteral("Server notifications"));

    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setObjectName(QStringLiteral("verticalLayout"));
    QMargins margins = m_pLayout->contentsMargins();
    margins.setBottom(4);
    m_pLayout->setContentsMargins(margins);
    buildTop();
    buildScrollArea();
    buildBottom();
}

void ZlcSrvNotifDlg::buildTop()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frm_Top"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMaximumHeight(46);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(frame);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *label = new QLabel(frame);
    label->setObjectName(QStringLiteral("lbl_Top"));
    label->setStyleSheet(QStringLiteral("QLabel#lbl_Top{ font-size: 14px; color: #0063B1 }"));
    label->setAlignment(Qt::AlignCenter);
    label->setText(QStringLiteral("The Stalwen Server is reporting the following issue(s):"));
    layout->addWidget(label);
    m_pLayout->addWidget(frame);
}

void ZlcSrvNotifDlg::buildScrollArea()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Needs no parent: setWidget() takes it over below, once its layout is in place.
    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);

    m_pWgtScroll = new QWidget(contents);
    m_pWgtScroll->setObjectName(QStringLiteral("wgt_Scroll"));
    m_pScrollLayout = new QVBoxLayout(m_pWgtScroll);
    m_pScrollLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_pScrollLayout->setSpacing(15);
    // Filled from the bottom up: every block added lands above the others.
    m_pScrollLayout->setDirection(QBoxLayout::BottomToTop);
    // Added first, so it stays at the bottom and takes the spare height, which pushes a few blocks
    // up to the top.
    m_pScrollLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addWidget(m_pWgtScroll, 0, 0);
    scroll->setWidget(contents);
    m_pLayout->addWidget(scroll);
}

void ZlcSrvNotifDlg::buildBottom()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frm_Bottom"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setFixedHeight(45);
    auto *layout = new QHBoxLayout(frame);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->addItem(new QSpacerItem(256, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *button = new QPushButton(QStringLiteral("Close"), frame);
    button->setObjectName(QStringLiteral("btn_Close"));
    button->setFixedSize(125, 23);
    layout->addWidget(button);
    layout->addItem(new QSpacerItem(255, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pLayout->addWidget(frame);
    connect(button, &QPushButton::clicked, this, [this](bool) { accept(); });
}

void ZlcSrvNotifDlg::keyPressEvent(QKeyEvent *pEvent)
{
    // QDialog closes on Escape, so the key is dropped here and other keys pass through.
    if (pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(pEvent);
}

// True only when one block holds both texts; the same title with another message counts as new.
bool ZlcSrvNotifDlg::isShown(const QString &sTitle, const QString &sMessage) const
{
    // Direct children only: the header, the labels and the message box derive from QFrame as well
    // and would otherwise pass for blocks.
    const QList<QFrame *> blocks = m_pWgtScroll->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QFrame *block : blocks) {
        bool titleMatches = false;
        // Searched at any depth, as the title sits inside the header frame, while the message is a
        // direct child of the block.
        const QList<QLabel *> labels = block->findChildren<QLabel *>();
        for (const QLabel *label : labels) {
            if (label->property(kTitleProperty).toBool() && label->text() == sTitle)
                titleMatches = true;
        }
        if (!titleMatches)
            continue;
        const QList<QPlainTextEdit *> messages =
            block->findChildren<QPlainTextEdit *>(QString(), Qt::FindDirectChildrenOnly);
        for (const QPlainTextEdit *message : messages) {
            if (message->toPlainText() == sMessage)
                return true;
        }
    }
    return false;
}

void ZlcSrvNotifDlg::OnAddNotification(QString sTitle, QString sMessage)
{
    // Cut before the comparison: the widgets hold the cut texts, so an overlong notification sent
    // twice would not match in its uncut form.
    sTitle = cutServerText(sTitle, ServerTextBound::kStatusLine);
    sMessage = cutServerText(sMessage, ServerTextBound::kNotice);
    if (isShown(sTitle, sMessage))
        return;
    m_pWgtScroll->setStyleSheet(QStringLiteral("background: white"));
    m_pScrollLayout->addWidget(buildBlock(sTitle, sMessage));
}

QFrame *ZlcSrvNotifDlg::buildBlock(const QString &sTitle, const QString &sMessage)
{
    // The scroll widget's layout is one of its children, so the first block is frm_2 and the next
    // frm_3. The style rule below names the frame, which keeps the border off the header and
    // labels nested in it.
    const QString name = QStringLiteral("frm_%1").arg(m_pWgtScroll->children().size() + 1);
    auto *block = new QFrame(m_pWgtScroll);
    block->setObjectName(name);
    block->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; border: 1px solid #CDE8FF; border-radius: 2px; }").arg(name));
    block->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *layout = new QVBoxLayout(block);
    layout->addWidget(buildBlockHeader(block, sTitle));

    auto *message = new QPlainTextEdit(block);
    message->setReadOnly(true);
    message->setPlainText(sMessage);
    message->setFrameShape(QFrame::NoFrame);
    // A longer message scrolls inside its own box.
    message->setFixedHeight(60);
    message->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #0063B1;  }"));
    layout->addWidget(message);
    return block;
}

QFrame *ZlcSrvNotifDlg::buildBlockHeader(QFrame *pBlock, const QString &sTitle)
{
    auto *header = new QFrame(pBlock);
    auto *layout = new QHBoxLayout(header);
    auto *icon = new QLabel(header);
    icon->setMaximumSize(32, 32);
    icon->setPixmap(QPixmap(QStringLiteral(":/btns/warning.png")).scaled(32, 32, Qt::KeepAspectRatio));
    layout->addWidget(icon);

    auto *title = new QLabel(sTitle, header);
    // Server text is shown literally; with the default format, tags in it could be rendered.
    title->setTextFormat(Qt::PlainText);
    title->setProperty(kTitleProperty, true);
    title->setStyleSheet(QStringLiteral("QLabel{ font-size: 18px; color: #0063B1;  }"));
    title->setMinimumHeight(23);
    layout->addWidget(title);
    return header;
}
