/*
 * Logs the user in with a stored profile and a typed password. The text in the combo box names the
 * profile, and with it name/Username, name/Address and name/Port are read from ZlcSettings, the
 * first two also for the info labels. OnLogin() passes them with the password to
 * ZlcGlobal::openDatabase(); success stores the profile as last used and emits OnFinished, failure
 * shows the error and waits for another try. The page asks its container to switch to the editor
 * and is told to refill its list on the way back.
 */
#include "app/zlcloginview.h"

#include "core/zlcglobal.h"
#include "app/zlcloginform.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxteardown.h"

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

// Shortcuts to the child widgets; the Qt parent chain owns them, not this struct.
struct ZlcLoginView::Form {
    QFrame *pFrame = nullptr;
    QLabel *pLblProfileName = nullptr;
    QComboBox *pCmbProfileName = nullptr;
    QLabel *pLblPassword = nullptr;
    QLineEdit *pLnePassWord = nullptr;
    QPushButton *pBtnLogin = nullptr;
    QLabel *pLblProfiles = nullptr;
    QLabel *pLblStatus = nullptr;
    QLabel *pLblServerIP = nullptr;
    QLabel *pLblUser = nullptr;
    QLabel *pLblLogo = nullptr;
};

ZlcLoginView::ZlcLoginView(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    buildForm();
    ZlcLoginForm::fillProfiles(m_form->pCmbProfileName);
    // On an editable combo box setCurrentText() writes just the visible text and leaves the index
    // as it is, so the other methods go by currentText() and not by the index.
    m_form->pCmbProfileName->setCurrentText(
        ZlcSettings::value(QStringLiteral("Profiles/LastUsed"), QString()).toString());
    // The shared combo box is editable for the sake of the editor. Here typing is shut off, so the
    // name comes from the list or from the last-used setting.
    m_form->pCmbProfileName->lineEdit()->setReadOnly(true);
    // The combo box is not connected yet, so the labels need this first call.
    updateServerLabels();

    connect(m_form->pCmbProfileName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcLoginView::OnProfileChanged);
    connect(m_form->pBtnLogin, &QPushButton::clicked, this, &ZlcLoginView::OnLogin);
    connect(m_form->pLnePassWord, &QLineEdit::returnPressed, this, &ZlcLoginView::OnLogin);
    // A signal wired to a signal: the href that the link sends along is dropped.
    connect(m_form->pLblProfiles, &QLabel::linkActivated, this, &ZlcLoginView::OnGotoProf);
    // With this as context, the call is cancelled if the page is gone before the 100 ms are up.
    QTimer::singleShot(kFocusDelayMs, this, &ZlcLoginView::OnFocus);
}

ZlcLoginView::~ZlcLoginView()
{
    // Runs while m_form still exists; QWidget's own deletion of children would come after it has
    // been destroyed.
    ZlxTeardown::deleteChildren(this);
}

void ZlcLoginView::buildForm()
{
    resize(652, 479);
    setMinimumSize(590, 417);
    setWindowIcon(QIcon(QStringLiteral(":/images/Images/login.png")));
    setWindowTitle(QStringLiteral("Login"));
    setStyleSheet(QStringLiteral("QWidget#TovikLoginView { background-color: white; }"));

    m_form->pFrame = backgroundFrame(this, QStringLiteral("frm_Login"), QStringLiteral(":/logo/backgrnd_login.png"));

    m_form->pLblLogo = new QLabel(m_form->pFrame);
    m_form->pLblLogo->setObjectName(QStringLiteral("lbl_Logo"));
    m_form->pLblLogo->setPixmap(QPixmap(QStringLiteral(":/Images/KelvaroZQM_Logo.png")));
    m_form->pLblLogo->setAlignment(Qt::AlignCenter);

    m_form->pLblProfileName = fieldLabel(QStringLiteral("lbl_ProfileName"), QStringLiteral("Profile:"), m_form->pFrame);
    m_form->pCmbProfileName = profileCombo(m_form->pFrame);

    m_form->pLblPassword = fieldLabel(QStringLiteral("lbl_Password"), QStringLiteral("Password:"), m_form->pFrame);
    m_form->pLnePassWord = fieldEdit(QStringLiteral("lne_PassWord"), m_form->pFrame);
    m_form->pLnePassWord->setEchoMode(QLineEdit::Password);

    m_form->pBtnLogin = new QPushButton(QStringLiteral("Login"), m_form->pFrame);
    m_form->pBtnLogin->setObjectName(QStringLiteral("btn_Login"));
    m_form->pBtnLogin->setStyleSheet(QStringLiteral("height:27px;"));

    m_form->pLblProfiles = linkLabel(QStringLiteral("lbl_profiles"), QStringLiteral("profiles"),
                               QStringLiteral("Edit profiles"), m_form->pFrame);

    m_form->pLblStatus = statusLabel(m_form->pFrame);
    m_form->pLblStatus->setWordWrap(true);
    // A hidden widget takes no room in the grid, so the row appears only together with a message.
    m_form->pLblStatus->hide();

    m_form->pLblServerIP = new QLabel(m_form->pFrame);
    m_form->pLblServerIP->setObjectName(QStringLiteral("lbl_ServerIP"));
    m_form->pLblServerIP->setStyleSheet(QLatin1String(kInfoStyle));
    m_form->pLblUser = new QLabel(m_form->pFrame);
    m_form->pLblUser->setObjectName(QStringLiteral("lbl_User"));
    m_form->pLblUser->setStyleSheet(QLatin1String(kInfoStyle));

    auto *grid = new QGridLayout(m_form->pFrame);
    grid->setContentsMargins(60, 30, 60, 30);
    grid->setVerticalSpacing(10);
    grid->setRowStretch(0, 1);
    grid->addWidget(m_form->pLblLogo, 1, 0, 1, 3);
    grid->addWidget(m_form->pLblProfileName, 2, 0);
    grid->addWidget(m_form->pCmbProfileName, 2, 1, 1, 2);
    grid->addWidget(m_form->pLblPassword, 3, 0);
    grid->addWidget(m_form->pLnePassWord, 3, 1, 1, 2);
    grid->addWidget(m_form->pBtnLogin, 4, 2);
    grid->addWidget(m_form->pLblProfiles, 5, 1, 1, 2);
    grid->addWidget(m_form->pLblStatus, 6, 0, 1, 3);
    grid->setRowStretch(7, 1);
    grid->addWidget(m_form->pLblServerIP, 8, 0, 1, 3);
    grid->addWidget(m_form->pLblUser, 9, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

void ZlcLoginView::refreshProfiles()
{
    // Each step that moves the index also runs OnProfileChanged(): clear() turns the labels to
    // "-", and the refill then shows the data of the first profile.
    m_form->pCmbProfileName->clear();
    ZlcLoginForm::fillProfiles(m_form->pCmbProfileName);
    // The first profile of the list stays current, as after clear() and refill.
    m_form->pCmbProfileName->setCurrentIndex(m_form->pCmbProfileName->count() > 1 ? 1 : 0);
    m_form->pCmbProfileName->setFocus();
}

void ZlcLoginView::updateServerLabels()
{
    QString address = QStringLiteral("-"), user = QStringLiteral("-");
    const QString profile = m_form->pCmbProfileName->currentText();
    if (!profile.isEmpty()) {
        // A profile without a stored address gets an empty text; the dash is left for the case
        // that no profile is chosen.
        address = ZlcSettings::value(profile + QStringLiteral("/Address"), QString()).toString();
        user = ZlcSettings::value(profile + QStringLiteral("/Username"), QString()).toString();
    }
    m_form->pLblServerIP->setText(QStringLiteral("Server IP: %1").arg(address));
    m_form->pLblUser->setText(QStringLiteral("User: %1").arg(user));
}

void ZlcLoginView::showStatus(const QString &sText)
{
    m_form->pLblStatus->setText(sText);
    m_form->pLblStatus->show();
}

void ZlcLoginView::OnProfileChanged()
{
    // A message still on show belongs to an attempt with the profile chosen before.
    m_form->pLblStatus->hide();
    updateServerLabels();
}

void ZlcLoginView::OnFocus()
{
    // With a profile already filled in, only the password is left to type.
    if (!m_form->pCmbProfileName->currentText().isEmpty())
        m_form->pLnePassWord->setFocus();
    else
        m_form->pCmbProfileName->setFocus();
    m_form->pLblStatus->hide();
}

void ZlcLoginView::OnExitClicked()
{
    emit OnAppExit();
}

void ZlcLoginView::OnLogin()
{
    m_form->pLblStatus->hide();
    m_form->pLblStatus->clear();
    const QString profile = m_form->pCmbProfileName->currentText();
    const QString password = m_form->pLnePassWord->text();
    if (profile.isEmpty() || password.isEmpty()) {
        showStatus(QStringLiteral("Please select a profile and enter a password."));
        return;
    }
    // The settings are read again at each attempt, so a profile changed in the editor is used with
    // its new values.
    QString user = ZlcSettings::value(profile + QStringLiteral("/Username"), QString()).toString();
    const QString address = ZlcSettings::value(profile + QStringLiteral("/Address"), QString()).toString();
    // A port missing from the settings becomes 0.
    const int port = ZlcSettings::value(profile + QStringLiteral("/Port"), 0).toInt();

    ZlcGlobal *global = ZlcGlobal::instance();
    QString error;
    if (global && global->openDatabase(user, password, address, port, error)) {
        global->setUserName(user);
        // Stored only after the database has opened, so a failed try does not change which profile
        // is offered at the next start.
        ZlcSettings::setValue(QStringLiteral("Profiles/LastUsed"), profile);
        emit OnFinished();
        return;
    }
    showStatus(error);
    // The profile stays chosen, but the password has to be typed anew.
    m_form->pLnePassWord->clear();
    m_form->pCmbProfileName->setFocus();
}
