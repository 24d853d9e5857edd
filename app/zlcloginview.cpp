#include "app/zlcloginview.h"

#include "app/zlcglobal.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char kFieldLabelStyle[] = "color: #0063B1;\nfont-weight: bold;\nfont-size: 12px;";
const char kMinHeightStyle[] = "min-height:25px;";
const char kInfoStyle[] = "color: #666666;";
constexpr int kFocusDelayMs = 100;

QLabel *fieldLabel(const QString &sName, const QString &sText, QWidget *parent)
{
    auto *label = new QLabel(sText, parent);
    label->setObjectName(sName);
    label->setStyleSheet(QLatin1String(kFieldLabelStyle));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
} // namespace

ZlcLoginView::ZlcLoginView(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    fillProfiles();
    m_pCmbProfileName->setCurrentText(
        ZlcGlobal::settingValue(QStringLiteral("Profiles/LastUsed"), QString()).toString());
    m_pCmbProfileName->lineEdit()->setReadOnly(true);
    updateServerLabels();

    connect(m_pCmbProfileName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcLoginView::OnProfileChanged);
    connect(m_pBtnLogin, &QPushButton::clicked, this, &ZlcLoginView::OnLogin);
    connect(m_pLnePassWord, &QLineEdit::returnPressed, this, &ZlcLoginView::OnLogin);
    connect(m_pLblProfiles, &QLabel::linkActivated, this, &ZlcLoginView::OnGotoProf);
    QTimer::singleShot(kFocusDelayMs, this, &ZlcLoginView::OnFocus);
}

void ZlcLoginView::buildForm()
{
    resize(652, 479);
    setMinimumSize(590, 417);
    setWindowIcon(QIcon(QStringLiteral(":/images/Images/login.png")));
    setWindowTitle(QStringLiteral("Login"));
    setStyleSheet(QStringLiteral("QWidget#TovikLoginView { background-color: white; }"));

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frm_Login"));
    m_pFrame->setStyleSheet(QStringLiteral(
        "QFrame#frm_Login { \n\tbackground-color: white;\n\tborder-image: url(:/logo/backgrnd_login.png) 0 0 0 0 "
        "stretch stretch;\n\t}"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pFrame);

    m_pLblLogo = new QLabel(m_pFrame);
    m_pLblLogo->setObjectName(QStringLiteral("lbl_Logo"));
    m_pLblLogo->setPixmap(QPixmap(QStringLiteral(":/Images/KelvaroZQM_Logo.png")));
    m_pLblLogo->setAlignment(Qt::AlignCenter);

    m_pLblProfileName = fieldLabel(QStringLiteral("lbl_ProfileName"), QStringLiteral("Profile:"), m_pFrame);
    m_pCmbProfileName = new QComboBox(m_pFrame);
    m_pCmbProfileName->setObjectName(QStringLiteral("cmb_ProfileName"));
    m_pCmbProfileName->setEditable(true);
    m_pCmbProfileName->setInsertPolicy(QComboBox::NoInsert);
    m_pCmbProfileName->setStyleSheet(QLatin1String(kMinHeightStyle));

    m_pLblPassword = fieldLabel(QStringLiteral("lbl_Password"), QStringLiteral("Password:"), m_pFrame);
    m_pLnePassWord = new QLineEdit(m_pFrame);
    m_pLnePassWord->setObjectName(QStringLiteral("lne_PassWord"));
    m_pLnePassWord->setEchoMode(QLineEdit::Password);
    m_pLnePassWord->setStyleSheet(QLatin1String(kMinHeightStyle));

    m_pBtnLogin = new QPushButton(QStringLiteral("Login"), m_pFrame);
    m_pBtnLogin->setObjectName(QStringLiteral("btn_Login"));
    m_pBtnLogin->setStyleSheet(QStringLiteral("height:27px;"));

    m_pLblProfiles = new QLabel(m_pFrame);
    m_pLblProfiles->setObjectName(QStringLiteral("lbl_profiles"));
    m_pLblProfiles->setText(QStringLiteral(
        "<a href=\"profiles\" style=\"font-size:10px; font-family:Arial; color:#0063B1; "
        "text-decoration:underline;\">Edit profiles</a>"));
    m_pLblProfiles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_pLblStatus = new QLabel(m_pFrame);
    m_pLblStatus->setObjectName(QStringLiteral("lbl_Status"));
    m_pLblStatus->setFont(QFont(QStringLiteral("Sans Serif")));
    m_pLblStatus->setStyleSheet(QStringLiteral("color: #DF0101;"));
    m_pLblStatus->setAlignment(Qt::AlignCenter);
    m_pLblStatus->setWordWrap(true);
    m_pLblStatus->hide();

    m_pLblServerIP = new QLabel(m_pFrame);
    m_pLblServerIP->setObjectName(QStringLiteral("lbl_ServerIP"));
    m_pLblServerIP->setStyleSheet(QLatin1String(kInfoStyle));
    m_pLblUser = new QLabel(m_pFrame);
    m_pLblUser->setObjectName(QStringLiteral("lbl_User"));
    m_pLblUser->setStyleSheet(QLatin1String(kInfoStyle));

    auto *grid = new QGridLayout(m_pFrame);
    grid->setContentsMargins(60, 30, 60, 30);
    grid->setVerticalSpacing(10);
    grid->setRowStretch(0, 1);
    grid->addWidget(m_pLblLogo, 1, 0, 1, 3);
    grid->addWidget(m_pLblProfileName, 2, 0);
    grid->addWidget(m_pCmbProfileName, 2, 1, 1, 2);
    grid->addWidget(m_pLblPassword, 3, 0);
    grid->addWidget(m_pLnePassWord, 3, 1, 1, 2);
    grid->addWidget(m_pBtnLogin, 4, 2);
    grid->addWidget(m_pLblProfiles, 5, 1, 1, 2);
    grid->addWidget(m_pLblStatus, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    grid->addWidget(m_pLblServerIP, 8, 0, 1, 3);
    grid->addWidget(m_pLblUser, 9, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

void ZlcLoginView::fillProfiles()
{
    m_pCmbProfileName->addItems(ZlcGlobal::profileNames());
    m_pCmbProfileName->insertItem(0, QString());
}

void ZlcLoginView::refreshProfiles()
{
    m_pCmbProfileName->clear();
    fillProfiles();
    // The first profile of the list stays current, as after clear() and refill.
    m_pCmbProfileName->setCurrentIndex(m_pCmbProfileName->count() > 1 ? 1 : 0);
    m_pCmbProfileName->setFocus();
}

void ZlcLoginView::updateServerLabels()
{
    QString address = QStringLiteral("-"), user = QStringLiteral("-");
    const QString profile = m_pCmbProfileName->currentText();
    if (!profile.isEmpty()) {
        address = ZlcGlobal::settingValue(profile + QStringLiteral("/Address"), QString()).toString();
        user = ZlcGlobal::settingValue(profile + QStringLiteral("/Username"), QString()).toString();
    }
    m_pLblServerIP->setText(QStringLiteral("Server IP: %1").arg(address));
    m_pLblUser->setText(QStringLiteral("User: %1").arg(user));
}

void ZlcLoginView::showStatus(const QString &sText)
{
    m_pLblStatus->setText(sText);
    m_pLblStatus->show();
}

void ZlcLoginView::OnProfileChanged()
{
    m_pLblStatus->hide();
    updateServerLabels();
}

void ZlcLoginView::OnFocus()
{
    if (!m_pCmbProfileName->currentText().isEmpty())
        m_pLnePassWord->setFocus();
    else
        m_pCmbProfileName->setFocus();
    m_pLblStatus->hide();
}

void ZlcLoginView::OnExitClicked()
{
    emit OnAppExit();
}

void ZlcLoginView::OnLogin()
{
    m_pLblStatus->hide();
    m_pLblStatus->clear();
    const QString profile = m_pCmbProfileName->currentText();
    const QString password = m_pLnePassWord->text();
    if (profile.isEmpty() || password.isEmpty()) {
        showStatus(QStringLiteral("Please select a profile and enter a password."));
        return;
    }
    QString user = ZlcGlobal::settingValue(profile + QStringLiteral("/Username"), QString()).toString();
    const QString address = ZlcGlobal::settingValue(profile + QStringLiteral("/Address"), QString()).toString();
    const int port = ZlcGlobal::settingValue(profile + QStringLiteral("/Port"), 0).toInt();

    ZlcGlobal *global = ZlcGlobal::instance();
    QString error;
    if (global && global->openDatabase(user, password, address, port, error)) {
        global->setUserName(user);
        ZlcGlobal::setSettingValue(QStringLiteral("Profiles/LastUsed"), profile);
        emit OnFinished();
        return;
    }
    showStatus(error);
    m_pLnePassWord->clear();
    m_pCmbProfileName->setFocus();
}
