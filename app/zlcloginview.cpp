#include "app/zlcloginview.h"

#include "core/zlcglobal.h"
#include "app/zlcloginform.h"
#include "platform/zlcsettings.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
const char kInfoStyle[] = "color: #666666;";
constexpr int kFocusDelayMs = 100;
} // namespace

using namespace ZlcLoginForm;

ZlcLoginView::ZlcLoginView(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    ZlcLoginForm::fillProfiles(m_pCmbProfileName);
    m_pCmbProfileName->setCurrentText(
        ZlcSettings::value(QStringLiteral("Profiles/LastUsed"), QString()).toString());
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

    m_pFrame = backgroundFrame(this, QStringLiteral("frm_Login"), QStringLiteral(":/logo/backgrnd_login.png"));

    m_pLblLogo = new QLabel(m_pFrame);
    m_pLblLogo->setObjectName(QStringLiteral("lbl_Logo"));
    m_pLblLogo->setPixmap(QPixmap(QStringLiteral(":/Images/KelvaroZQM_Logo.png")));
    m_pLblLogo->setAlignment(Qt::AlignCenter);

    m_pLblProfileName = fieldLabel(QStringLiteral("lbl_ProfileName"), QStringLiteral("Profile:"), m_pFrame);
    m_pCmbProfileName = profileCombo(m_pFrame);

    m_pLblPassword = fieldLabel(QStringLiteral("lbl_Password"), QStringLiteral("Password:"), m_pFrame);
    m_pLnePassWord = fieldEdit(QStringLiteral("lne_PassWord"), m_pFrame);
    m_pLnePassWord->setEchoMode(QLineEdit::Password);

    m_pBtnLogin = new QPushButton(QStringLiteral("Login"), m_pFrame);
    m_pBtnLogin->setObjectName(QStringLiteral("btn_Login"));
    m_pBtnLogin->setStyleSheet(QStringLiteral("height:27px;"));

    m_pLblProfiles = linkLabel(QStringLiteral("lbl_profiles"), QStringLiteral("profiles"),
                               QStringLiteral("Edit profiles"), m_pFrame);

    m_pLblStatus = statusLabel(m_pFrame);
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

void ZlcLoginView::refreshProfiles()
{
    m_pCmbProfileName->clear();
    ZlcLoginForm::fillProfiles(m_pCmbProfileName);
    // The first profile of the list stays current, as after clear() and refill.
    m_pCmbProfileName->setCurrentIndex(m_pCmbProfileName->count() > 1 ? 1 : 0);
    m_pCmbProfileName->setFocus();
}

void ZlcLoginView::updateServerLabels()
{
    QString address = QStringLiteral("-"), user = QStringLiteral("-");
    const QString profile = m_pCmbProfileName->currentText();
    if (!profile.isEmpty()) {
        address = ZlcSettings::value(profile + QStringLiteral("/Address"), QString()).toString();
        user = ZlcSettings::value(profile + QStringLiteral("/Username"), QString()).toString();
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
    QString user = ZlcSettings::value(profile + QStringLiteral("/Username"), QString()).toString();
    const QString address = ZlcSettings::value(profile + QStringLiteral("/Address"), QString()).toString();
    const int port = ZlcSettings::value(profile + QStringLiteral("/Port"), 0).toInt();

    ZlcGlobal *global = ZlcGlobal::instance();
    QString error;
    if (global && global->openDatabase(user, password, address, port, error)) {
        global->setUserName(user);
        ZlcSettings::setValue(QStringLiteral("Profiles/LastUsed"), profile);
        emit OnFinished();
        return;
    }
    showStatus(error);
    m_pLnePassWord->clear();
    m_pCmbProfileName->setFocus();
}
