/*
 * Builds an error dialog in code and fills its title and text labels. The constructor lays out the
 * form once, so the two show methods only swap texts and can be called again on the same dialog;
 * neither opens it, which is left to the caller. Network codes get their wording from a switch,
 * service refusals from the type and the server id, and both paths end in showTexts.
 */
#include "app/unsvclient.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// A frame's own sheet, scoped to its object name so that its children keep
// theirs; no name, no sheet.
QString frameSheet(const QString &sPattern, const QWidget *pFrame)
{
    // The object name must be set before this call. For frm_Main the selector becomes
    // QFrame#frm_Main; a bare QFrame selector would also match the labels inside, since QLabel
    // derives from QFrame, and give them the border.
    const QString name = pFrame->objectName();
    return name.isEmpty() ? QString() : sPattern.arg(name);
}

QFont centuryGothic(int nPoints, bool bBold)
{
    QFont font(QStringLiteral("Century Gothic"), nPoints);
    font.setBold(bBold);
    return font;
}

} // namespace

UNSVClient::UNSVClient(QWidget *parent)
    : QDialog(parent)
{
    // Creates the labels that showTexts writes to; until then their pointers are null.
    buildForm();
}

void UNSVClient::buildForm()
{
    setObjectName(QStringLiteral("UNSVClient"));
    resize(424, 324);
    setWindowTitle(QStringLiteral("Dialog"));

    auto *main = new QFrame(this);
    main->setObjectName(QStringLiteral("frm_Main"));
    main->setGeometry(4, 4, 417, 317);
    main->setFrameShape(QFrame::NoFrame);
    main->setFrameShadow(QFrame::Plain);
    main->setStyleSheet(
        frameSheet(QStringLiteral("QFrame#%1 { background-color: white; border: 1px solid #3AACEF;}"), main));

    auto *header = new QFrame(main);
    header->setObjectName(QStringLiteral("frm_Header"));
    header->setGeometry(4, 4, 408, 44);
    header->setFixedHeight(44);

    m_pLblTitle = new QLabel(header);
    m_pLblTitle->setObjectName(QStringLiteral("lbl_Title"));
    m_pLblTitle->setGeometry(10, 8, 385, 30);
    m_pLblTitle->setFixedHeight(30);
    m_pLblTitle->setFont(centuryGothic(14, true));
    m_pLblTitle->setStyleSheet(QStringLiteral("color: #298FCC;"));
    m_pLblTitle->setAlignment(Qt::AlignCenter);
    m_pLblTitle->setText(QStringLiteral("SERVICE ERROR"));

    m_pLblText = new QLabel(main);
    m_pLblText->setObjectName(QStringLiteral("lbl_Text"));
    m_pLblText->setGeometry(4, 56, 408, 205);
    m_pLblText->setFrameShape(QFrame::NoFrame);
    m_pLblText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pLblText->setStyleSheet(QStringLiteral("QLabel#lbl_Text { color: red; font-size: 14px; }"));

    buildBottom(main);
}

void UNSVClient::buildBottom(QWidget *pMain)
{
    auto *bottom = new QFrame(pMain);
    bottom->setObjectName(QStringLiteral("frm_Bottom"));
    bottom->setGeometry(4, 268, 409, 44);
    bottom->setFixedHeight(44);
    bottom->setStyleSheet(frameSheet(QStringLiteral("QFrame#%1 { background-color: #E6E6E6; }"), bottom));

    auto *layout = new QHBoxLayout(bottom);
    layout->setObjectName(QStringLiteral("horizontalLayout_5"));
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 8, 0);
    // Spacers with nearly equal width hints, 209 and 207, stand on both sides of the fixed-size
    // button and keep it near the middle.
    layout->addItem(new QSpacerItem(209, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

    m_pBtnClose = new QPushButton(QStringLiteral("Close"), bottom);
    m_pBtnClose->setObjectName(QStringLiteral("btn_Close"));
    m_pBtnClose->setFixedSize(130, 30);
    m_pBtnClose->setFont(centuryGothic(10, false));
    layout->addWidget(m_pBtnClose);
    layout->addItem(new QSpacerItem(207, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

    connect(m_pBtnClose, &QPushButton::clicked, this, &UNSVClient::OnClose);
}

QString UNSVClient::networkErrorText(int nError)
{
    // Codes 1 to 6 have their own text. Any other value, such as 0 or 7, takes the default, so the
    // label is never left blank.
    switch (nError) {
    case 1:
        return QStringLiteral("The service console\nrefused connection or timed out\nPlease check if\n"
                              "service console is started");
    case 2:
        return QStringLiteral("Operation timed out\nPlease check if\nservice console is started");
    case 3:
        return QStringLiteral(
            "An error occurred with the network\nPlease check your network cable or wifi connection");
    case 4:
        return QStringLiteral(
            "The service console closed the connection\nPlease check if\nservice console is started");
    case 5:
        return QStringLiteral(
            "The service console address was not found\nPlease check your network configuration");
    case 6:
        return QStringLiteral("An unidentified error occurred\nPlease try again");
    default:
        return QStringLiteral("Unknown error while connecting\nPlease check if\nservice console is started");
    }
}

void UNSVClient::showNetworkError(int nError)
{
    showTexts(QStringLiteral("SERVICE NETWORK ERROR"), networkErrorText(nError));
}

void UNSVClient::showServiceError(quint32 nType, quint32 nCount, const QString &sServerId)
{
    // Only type 5 adds the line about contacting support; the other types show the bare text.
    Q_UNUSED(nCount)
    const QString text = nType == 5 ? QStringLiteral("Unknown error\nPlease contact Kelvaro support")
                                    : QStringLiteral("Unknown error");
    // An empty id keeps the title now on the label, which is the one from buildForm unless an
    // earlier call changed it. An id of "A7" gives "SERVICE ERROR - A7".
    const QString title = sServerId.isEmpty() ? m_pLblTitle->text()
                                              : QStringLiteral("SERVICE ERROR - %1").arg(sServerId);
    showTexts(title, text);
}

void UNSVClient::showTexts(const QString &sTitle, const QString &sText)
{
    m_pLblTitle->setText(sTitle);
    m_pLblText->setText(sText);
    // repaint() draws a visible label at once, where update() would wait for the event loop.
    m_pLblTitle->repaint();
    m_pLblText->repaint();
}

void UNSVClient::OnClose()
{
    // Closing by the button gives Accepted as the dialog's result.
    accept();
}
