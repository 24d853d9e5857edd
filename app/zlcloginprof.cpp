#include "app/zlcloginprof.h"

#include "app/loginprofiles.h"
#include "app/zlcloginform.h"
#include "platform/zlcsettings.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const char kDefaultPort[] = "3306";
} // namespace

using namespace ZlcLoginForm;

ZlcLoginProf::ZlcLoginProf(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    m_pLneDBSPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+")), m_pLneDBSPort));
    reloadProfiles();
    m_pLblNotice->setText(QStringLiteral(
        "Passwords are never kept in a profile: you type yours at every login."));

    connect(m_pCmbProfileName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int nIndex) { OnCurrentIndexChanged(m_pCmbProfileName->itemText(nIndex)); });
    connect(m_pLblDelProf, &QLabel::linkActivated, this, &ZlcLoginProf::OnDelete);
    connect(m_pBtnSave, &QPushButton::clicked, this, &ZlcLoginProf::OnSave);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &ZlcLoginProf::OnCancel);
}

void ZlcLoginProf::buildForm()
{
    resize(652, 470);
    setMinimumSize(590, 417);
    setWindowTitle(QStringLiteral("Form"));

    m_pFrame = backgroundFrame(this, QStringLiteral("frm_Profile"), QStringLiteral(":/logo/backgrnd_login_prof.png"));

    m_pCmbProfileName = profileCombo(m_pFrame);
    m_pLneDBSAddress = fieldEdit(QStringLiteral("lne_DBSAddress"), m_pFrame);
    m_pLneDBSPort = fieldEdit(QStringLiteral("lne_DBSPort"), m_pFrame);
    m_pLneDBSPort->setText(QLatin1String(kDefaultPort));
    m_pLneUser = fieldEdit(QStringLiteral("lne_User"), m_pFrame);

    m_pBtnSave = new QPushButton(QStringLiteral("Save"), m_pFrame);
    m_pBtnSave->setObjectName(QStringLiteral("btn_Save"));
    m_pBtnCancel = new QPushButton(QStringLiteral("Cancel"), m_pFrame);
    m_pBtnCancel->setObjectName(QStringLiteral("btn_Cancel"));

    m_pLblStatus = statusLabel(m_pFrame);
    m_pLblDelProf = linkLabel(QStringLiteral("lbl_del_prof"), QStringLiteral("delete_profile"),
                              QStringLiteral("Delete profile"), m_pFrame);

    m_pLblNotice = new QLabel(m_pFrame);
    m_pLblNotice->setObjectName(QStringLiteral("lbl_Notice"));
    m_pLblNotice->setStyleSheet(QStringLiteral("color: #0063B1;\nfont-size: 11px;"));
    m_pLblNotice->setAlignment(Qt::AlignCenter);
    m_pLblNotice->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnSave);
    buttons->addWidget(m_pBtnCancel);

    auto *grid = new QGridLayout(m_pFrame);
    grid->setContentsMargins(60, 30, 60, 20);
    grid->setVerticalSpacing(10);
    grid->setRowStretch(0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_ProfileName"), QStringLiteral("Profile Name:"), m_pFrame), 1, 0);
    grid->addWidget(m_pCmbProfileName, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_MainServerAddress"), QStringLiteral("Main Server IP Address:"),
                               m_pFrame), 2, 0);
    grid->addWidget(m_pLneDBSAddress, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_Port"), QStringLiteral("Port:"), m_pFrame), 3, 0);
    grid->addWidget(m_pLneDBSPort, 3, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_User"), QStringLiteral("User:"), m_pFrame), 4, 0);
    grid->addWidget(m_pLneUser, 4, 1);
    grid->addLayout(buttons, 5, 1);
    grid->addWidget(m_pLblDelProf, 6, 1);
    grid->addWidget(m_pLblStatus, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
    grid->addWidget(m_pLblNotice, 9, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void ZlcLoginProf::reloadProfiles()
{
    m_pCmbProfileName->clear();
    ZlcLoginForm::fillProfiles(m_pCmbProfileName);
    m_pCmbProfileName->setCurrentIndex(0);
}

void ZlcLoginProf::resetForm()
{
    reloadProfiles();
    m_pLneDBSAddress->clear();
    m_pLneDBSPort->setText(QLatin1String(kDefaultPort));
    m_pLneUser->clear();
}

void ZlcLoginProf::OnCurrentIndexChanged(const QString &sSelectedItem)
{
    if (sSelectedItem.isEmpty())
        return;
    m_pLneDBSAddress->setText(ZlcSettings::value(sSelectedItem + QStringLiteral("/Address"), QString()).toString());
    m_pLneDBSPort->setText(ZlcSettings::value(sSelectedItem + QStringLiteral("/Port"), QString()).toString());
    m_pLneUser->setText(ZlcSettings::value(sSelectedItem + QStringLiteral("/Username"), QString()).toString());
}

QWidget *ZlcLoginProf::firstEmptyField() const
{
    if (m_pCmbProfileName->currentText().isEmpty())
        return m_pCmbProfileName;
    const QList<QLineEdit *> fields{m_pLneDBSAddress, m_pLneDBSPort, m_pLneUser};
    for (QLineEdit *field : fields) {
        if (field->text().isEmpty())
            return field;
    }
    return nullptr;
}

void ZlcLoginProf::storeProfileList(const QStringList &lNames)
{
    ZlcSettings::setValue(QStringLiteral("Profiles/List"), lNames.join(QLatin1Char(',')));
}

void ZlcLoginProf::OnSave()
{
    m_pLblStatus->clear();
    if (QWidget *empty = firstEmptyField()) {
        m_pLblStatus->setText(QStringLiteral("Please fill in all the fields"));
        empty->setFocus();
        return;
    }
    const QString name = m_pCmbProfileName->currentText();
    QStringList names = LoginProfiles::names();
    names.append(name);
    names.removeDuplicates();

    ZlcSettings::setValue(name + QStringLiteral("/Address"), m_pLneDBSAddress->text().trimmed());
    ZlcSettings::setValue(name + QStringLiteral("/Port"), m_pLneDBSPort->text().toInt());
    ZlcSettings::setValue(name + QStringLiteral("/Username"), m_pLneUser->text());
    storeProfileList(names);

    resetForm();
    emit OnGotoLogin();
}

void ZlcLoginProf::OnDelete()
{
    m_pLblStatus->clear();
    const QString name = m_pCmbProfileName->currentText();
    if (name.isEmpty()) {
        m_pLblStatus->setText(QStringLiteral("Nothing to delete"));
        return;
    }
    ZlcSettings::remove(name);
    QStringList names = LoginProfiles::names();
    names.removeAll(name);
    storeProfileList(names);

    resetForm();
    m_pLblStatus->setText(QStringLiteral("The profile has been deleted"));
}

void ZlcLoginProf::OnCancel()
{
    m_pLblStatus->clear();
    resetForm();
    emit OnGotoLogin();
}

void ZlcLoginProf::OnExitClicked()
{
    emit OnAppExit();
}
