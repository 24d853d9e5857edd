/*
 * Edits connection profiles kept in ZlcSettings: a profile has the keys name/Address, name/Port
 * and name/Username, and Profiles/List holds the names. Picking an entry loads its values into the
 * fields; saving writes them back under the name in the combo box, so the same form creates and
 * changes profiles. Save and Cancel empty the form and emit OnGotoLogin, while Delete stays on the
 * page. The widgets are reached through m_form, which buildForm() has to fill before other code
 * touches it.
 */
#include "app/zlcloginprof.h"

#include "app/zlcloginform.h"
#include "core/loginprofiles.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxteardown.h"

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

// Plain pointers that own nothing: the frame belongs to the page and the other widgets to the
// frame.
struct ZlcLoginProf::Form {
    QFrame *pFrame = nullptr;
    QComboBox *pCmbProfileName = nullptr;
    QLineEdit *pLneDBSAddress = nullptr;
    QLineEdit *pLneDBSPort = nullptr;
    QLineEdit *pLneUser = nullptr;
    QPushButton *pBtnSave = nullptr;
    QPushButton *pBtnCancel = nullptr;
    QLabel *pLblStatus = nullptr;
    QLabel *pLblDelProf = nullptr;
    QLabel *pLblNotice = nullptr;
};

ZlcLoginProf::ZlcLoginProf(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    buildForm();
    // Limits typing to digits, which is what lets OnSave() turn the text into a number. setText()
    // is not held back by a validator.
    m_form->pLneDBSPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+")), m_form->pLneDBSPort));
    // Has to run before the combo box is connected: filling it makes the first profile current for
    // a moment, and the slot would then put that profile's values over the default port.
    reloadProfiles();
    m_form->pLblNotice->setText(QStringLiteral(
        "Passwords are never kept in a profile: you type yours at every login."));

    // The signal carries the index, so the text is looked up here. After clear() the index is -1,
    // itemText() gives an empty string and the slot returns at once.
    connect(m_form->pCmbProfileName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int nIndex) { OnCurrentIndexChanged(m_form->pCmbProfileName->itemText(nIndex)); });
    connect(m_form->pLblDelProf, &QLabel::linkActivated, this, &ZlcLoginProf::OnDelete);
    connect(m_form->pBtnSave, &QPushButton::clicked, this, &ZlcLoginProf::OnSave);
    connect(m_form->pBtnCancel, &QPushButton::clicked, this, &ZlcLoginProf::OnCancel);
}

ZlcLoginProf::~ZlcLoginProf()
{
    // Called while m_form is still alive. QWidget would delete the children itself, but only after
    // the members are gone, and the lambda on the combo box reads m_form.
    ZlxTeardown::deleteChildren(this);
}

void ZlcLoginProf::buildForm()
{
    resize(652, 470);
    setMinimumSize(590, 417);
    setWindowTitle(QStringLiteral("Form"));

    m_form->pFrame = backgroundFrame(this, QStringLiteral("frm_Profile"), QStringLiteral(":/logo/backgrnd_login_prof.png"));

    m_form->pCmbProfileName = profileCombo(m_form->pFrame);
    m_form->pLneDBSAddress = fieldEdit(QStringLiteral("lne_DBSAddress"), m_form->pFrame);
    m_form->pLneDBSPort = fieldEdit(QStringLiteral("lne_DBSPort"), m_form->pFrame);
    m_form->pLneDBSPort->setText(QLatin1String(kDefaultPort));
    m_form->pLneUser = fieldEdit(QStringLiteral("lne_User"), m_form->pFrame);

    m_form->pBtnSave = new QPushButton(QStringLiteral("Save"), m_form->pFrame);
    m_form->pBtnSave->setObjectName(QStringLiteral("btn_Save"));
    m_form->pBtnCancel = new QPushButton(QStringLiteral("Cancel"), m_form->pFrame);
    m_form->pBtnCancel->setObjectName(QStringLiteral("btn_Cancel"));

    m_form->pLblStatus = statusLabel(m_form->pFrame);
    m_form->pLblDelProf = linkLabel(QStringLiteral("lbl_del_prof"), QStringLiteral("delete_profile"),
                              QStringLiteral("Delete profile"), m_form->pFrame);

    m_form->pLblNotice = new QLabel(m_form->pFrame);
    m_form->pLblNotice->setObjectName(QStringLiteral("lbl_Notice"));
    m_form->pLblNotice->setStyleSheet(QStringLiteral("color: #0063B1;\nfont-size: 11px;"));
    m_form->pLblNotice->setAlignment(Qt::AlignCenter);
    m_form->pLblNotice->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_form->pBtnSave);
    buttons->addWidget(m_form->pBtnCancel);

    auto *grid = new QGridLayout(m_form->pFrame);
    grid->setContentsMargins(60, 30, 60, 20);
    grid->setVerticalSpacing(10);
    grid->setRowStretch(0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_ProfileName"), QStringLiteral("Profile Name:"), m_form->pFrame), 1, 0);
    grid->addWidget(m_form->pCmbProfileName, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_MainServerAddress"), QStringLiteral("Main Server IP Address:"),
                               m_form->pFrame), 2, 0);
    grid->addWidget(m_form->pLneDBSAddress, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_Port"), QStringLiteral("Port:"), m_form->pFrame), 3, 0);
    grid->addWidget(m_form->pLneDBSPort, 3, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_User"), QStringLiteral("User:"), m_form->pFrame), 4, 0);
    grid->addWidget(m_form->pLneUser, 4, 1);
    grid->addLayout(buttons, 5, 1);
    grid->addWidget(m_form->pLblDelProf, 6, 1);
    grid->addWidget(m_form->pLblStatus, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
    grid->addWidget(m_form->pLblNotice, 9, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void ZlcLoginProf::reloadProfiles()
{
    m_form->pCmbProfileName->clear();
    ZlcLoginForm::fillProfiles(m_form->pCmbProfileName);
    // On an empty combo box the added names make index 0 current, and the empty entry inserted
    // before them pushes that to 1. Going back to 0 leaves no profile selected.
    m_form->pCmbProfileName->setCurrentIndex(0);
}

void ZlcLoginProf::resetForm()
{
    // Must come before the fields are emptied: the refill fires currentIndexChanged for the first
    // profile, which loads its values, and the empty entry chosen afterwards does not clear them.
    reloadProfiles();
    m_form->pLneDBSAddress->clear();
    m_form->pLneDBSPort->setText(QLatin1String(kDefaultPort));
    m_form->pLneUser->clear();
}

void ZlcLoginProf::OnCurrentIndexChanged(const QString &sSelectedItem)
{
    if (sSelectedItem.isEmpty())
        return;
    m_form->pLneDBSAddress->setText(ZlcSettings::value(sSelectedItem + QStringLiteral("/Address"), QString()).toString());
    m_form->pLneDBSPort->setText(ZlcSettings::value(sSelectedItem + QStringLiteral("/Port"), QString()).toString());
    m_form->pLneUser->setText(ZlcSettings::value(sSelectedItem + QStringLiteral("/Username"), QString()).toString());
}

QWidget *ZlcLoginProf::firstEmptyField() const
{
    if (m_form->pCmbProfileName->currentText().isEmpty())
        return m_form->pCmbProfileName;
    // The list follows the rows of the form, so the focus goes to the topmost gap.
    const QList<QLineEdit *> fields{m_form->pLneDBSAddress, m_form->pLneDBSPort, m_form->pLneUser};
    for (QLineEdit *field : fields) {
        if (field->text().isEmpty())
            return field;
    }
    return nullptr;
}

void ZlcLoginProf::storeProfileList(const QStringList &lNames)
{
    // The whole list is written as one string: A and B become "A,B".
    ZlcSettings::setValue(QStringLiteral("Profiles/List"), lNames.join(QLatin1Char(',')));
}

void ZlcLoginProf::OnSave()
{
    m_form->pLblStatus->clear();
    if (QWidget *empty = firstEmptyField()) {
        m_form->pLblStatus->setText(QStringLiteral("Please fill in all the fields"));
        empty->setFocus();
        return;
    }
    const QString name = m_form->pCmbProfileName->currentText();
    // Saving B when the list is A, B gives A, B, B. removeDuplicates() keeps the first of each, so
    // an existing profile holds its place and a new name goes to the end.
    QStringList names = LoginProfiles::names();
    names.append(name);
    names.removeDuplicates();

    ZlcSettings::setValue(name + QStringLiteral("/Address"), m_form->pLneDBSAddress->text().trimmed());
    // Stored as a number, so 03306 is kept as 3306.
    ZlcSettings::setValue(name + QStringLiteral("/Port"), m_form->pLneDBSPort->text().toInt());
    ZlcSettings::setValue(name + QStringLiteral("/Username"), m_form->pLneUser->text());
    storeProfileList(names);

    resetForm();
    emit OnGotoLogin();
}

void ZlcLoginProf::OnDelete()
{
    m_form->pLblStatus->clear();
    // Copied before resetForm(), which clears the combo box the name comes from.
    const QString name = m_form->pCmbProfileName->currentText();
    if (name.isEmpty()) {
        m_form->pLblStatus->setText(QStringLiteral("Nothing to delete"));
        return;
    }
    ZlcSettings::remove(name);
    QStringList names = LoginProfiles::names();
    names.removeAll(name);
    storeProfileList(names);

    resetForm();
    m_form->pLblStatus->setText(QStringLiteral("The profile has been deleted"));
}

void ZlcLoginProf::OnCancel()
{
    m_form->pLblStatus->clear();
    resetForm();
    emit OnGotoLogin();
}

void ZlcLoginProf::OnExitClicked()
{
    emit OnAppExit();
}
