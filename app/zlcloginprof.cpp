#include "app/zlcloginprof.h"

#include "app/zlcglobal.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const char kFieldLabelStyle[] = "color: #0063B1;\nfont-weight: bold;\nfont-size: 12px;";
const char kMinHeightStyle[] = "min-height:25px;";
const char kDefaultPort[] = "3306";

QLabel *fieldLabel(const QString &sName, const QString &sText, QWidget *parent)
{
    auto *label = new QLabel(sText, parent);
    label->setObjectName(sName);
    label->setStyleSheet(QLatin1String(kFieldLabelStyle));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *fieldEdit(const QString &sName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(sName);
    edit->setStyleSheet(QLatin1String(kMinHeightStyle));
    return edit;
}
} // namespace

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

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frm_Profile"));
    m_pFrame->setStyleSheet(QStringLiteral(
        "QFrame#frm_Profile { \n\tbackground-color: white;\n\tborder-image: url(:/logo/backgrnd_login_prof.png) 0 0 0 0 "
        "stretch stretch;\n\t}"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pFrame);

    m_pCmbProfileName = new QComboBox(m_pFrame);
    m_pCmbProfileName->setObjectName(QStringLiteral("cmb_ProfileName"));
    m_pCmbProfileName->setEditable(true);
    m_pCmbProfileName->setInsertPolicy(QComboBox::NoInsert);
    m_pCmbProfileName->setStyleSheet(QLatin1String(kMinHeightStyle));
    m_pLneDBSAddress = fieldEdit(QStringLiteral("lne_DBSAddress"), m_pFrame);
    m_pLneDBSPort = fieldEdit(QStringLiteral("lne_DBSPort"), m_pFrame);
    m_pLneDBSPort->setText(QLatin1String(kDefaultPort));
    m_pLneUser = fieldEdit(QStringLiteral("lne_User"), m_pFrame);

    m_pBtnSave = new QPushButton(QStringLiteral("Save"), m_pFrame);
    m_pBtnSave->setObjectName(QStringLiteral("btn_Save"));
    m_pBtnCancel = new QPushButton(QStringLiteral("Cancel"), m_pFrame);
    m_pBtnCancel->setObjectName(QStringLiteral("btn_Cancel"));

    m_pLblStatus = new QLabel(m_pFrame);
    m_pLblStatus->setObjectName(QStringLiteral("lbl_Status"));
    m_pLblStatus->setFont(QFont(QStringLiteral("Sans Serif")));
    m_pLblStatus->setStyleSheet(QStringLiteral("color: #DF0101;"));
    m_pLblStatus->setAlignment(Qt::AlignCenter);

    m_pLblDelProf = new QLabel(m_pFrame);
    m_pLblDelProf->setObjectName(QStringLiteral("lbl_del_prof"));
    m_pLblDelProf->setText(QStringLiteral(
        "<a href=\"delete_profile\" style=\"font-size:10px; font-family:Arial; color:#0063B1; "
        "text-decoration:underline;\">Delete profile</a>"));
    m_pLblDelProf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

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
    m_pCmbProfileName->addItems(ZlcGlobal::profileNames());
    m_pCmbProfileName->insertItem(0, QString());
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
    m_pLneDBSAddress->setText(ZlcGlobal::settingValue(sSelectedItem + QStringLiteral("/Address"), QString()).toString());
    m_pLneDBSPort->setText(ZlcGlobal::settingValue(sSelectedItem + QStringLiteral("/Port"), QString()).toString());
    m_pLneUser->setText(ZlcGlobal::settingValue(sSelectedItem + QStringLiteral("/Username"), QString()).toString());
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
    ZlcGlobal::setSettingValue(QStringLiteral("Profiles/List"), lNames.join(QLatin1Char(',')));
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
    QStringList names = ZlcGlobal::profileNames();
    names.append(name);
    names.removeDuplicates();

    ZlcGlobal::setSettingValue(name + QStringLiteral("/Address"), m_pLneDBSAddress->text().trimmed());
    ZlcGlobal::setSettingValue(name + QStringLiteral("/Port"), m_pLneDBSPort->text().toInt());
    ZlcGlobal::setSettingValue(name + QStringLiteral("/Username"), m_pLneUser->text());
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
    ZlcGlobal::removeSetting(name);
    QStringList names = ZlcGlobal::profileNames();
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
