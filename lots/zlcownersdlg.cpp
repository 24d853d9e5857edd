/*
 * Shows the lot owners as a list beside a form for one owner and drives the form by a mode:
 * nothing selected, viewing, editing or adding. Rows and saves go through the dialog's ZlcOwners,
 * and a save or delete is followed by a reload of its data, from which the list is filled again.
 * The upload texts live twice, in the line edits and in m_lRemembered, so that switching between
 * upload targets can bring typed values back. Changes of mode or target end in updateControls,
 * which derives from both what may be used. Setting widgets from code can fire the same slots as
 * the user does, so the order of the steps matters in several places.
 */
#include "lots/zlcownersdlg.h"
#include "db/schemalengths.h"

#include "core/ownerentry.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "core/zlcowners.h"
#include "widgets/zlxdialogsize.h"
#include "widgets/zlxthemeicon.h"
#include "widgets/zlxframestyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The first three are the values passed to ZlcOwners as the upload kind and compared with an
// entry's itad(). The last three are positions in uploadFields() and m_lRemembered, so they must
// change together with the order of that list.
constexpr int kKindNone = 0;
constexpr int kKindLeasing = 1;
constexpr int kKindPlugin = 2;
constexpr int kUploadFields = 6;
constexpr int kUserField = 2;
constexpr int kDatabaseField = 4;
constexpr int kPluginField = 5;

// Besides being the plug-in name filled in for the leasing target, this text works as a marker:
// when "Other" is chosen, a remembered plug-in of exactly this name is dropped.
const char kLeasingPlugin[] = "ZLBtoITAD";
// The tables view names the common code table by this word, so an owner of
// that name could never have its own table reached there.
const char kReservedName[] = "COMMON";

QString title()
{
    return QStringLiteral("Stalwen Manager");
}

// Gives the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <class W>
W *named(W *pWidget, const char *pName)
{
    pWidget->setObjectName(QLatin1String(pName));
    return pWidget;
}

QPushButton *iconButton(QWidget *pParent, const char *pName, const char *pIcon)
{
    auto *pButton = named(new QPushButton(pParent), pName);
    pButton->setMinimumSize(30, 22);
    pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
    return pButton;
}

QPushButton *textButton(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = named(new QPushButton(sText, pParent), pName);
    pButton->setMinimumSize(90, 23);
    return pButton;
}

// Closing the box with Escape counts as No, so only a deliberate Yes goes ahead.
bool askYes(QWidget *pParent, const QString &sText)
{
    return QMessageBox::question(pParent, title(), sText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

// The owners list beside the chosen owner's name, codes and upload fields.
struct ZlcOwnersDlg::Form
{
    // These pointers own nothing: the widgets belong to their Qt parents inside the dialog. They
    // are null until buildForm has run, so no slot or helper may use the form before that.
    QFrame *frm_Main = nullptr;
    QListWidget *lst_Owners = nullptr;
    QPushButton *btn_AddOwner = nullptr;
    QPushButton *btn_EdtOwner = nullptr;
    QPushButton *btn_DelOwner = nullptr;
    QLineEdit *lne_OwnerName = nullptr;
    QCheckBox *chk_SpecDefCodes = nullptr;
    QRadioButton *rbt_UpldNo = nullptr;
    QRadioButton *rbt_UpldItad = nullptr;
    QRadioButton *rbt_UpldOther = nullptr;
    // The only caption kept here, because updateControls changes its text with the upload target.
    QLabel *lbl_User = nullptr;
    QLineEdit *lne_IP = nullptr;
    QLineEdit *lne_Port = nullptr;
    QLineEdit *lne_User = nullptr;
    QLineEdit *lne_Password = nullptr;
    QLineEdit *lne_Database = nullptr;
    QLineEdit *lne_Plugin = nullptr;
    QPushButton *btn_Accept = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Close = nullptr;
};

// The signals are connected after the form is built and the owners are loaded, so no slot can meet
// a null widget or a missing m_pOwners.
ZlcOwnersDlg::ZlcOwnersDlg(QWidget *parent)
    : QDialog(parent), m_form(new Form)
{
    Form &f = *m_form;
    // Qt needs this call for resources that are linked in from a static library. It comes before
    // buildForm, which already asks for icons by their resource paths.
    Q_INIT_RESOURCE(zlcmain);
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Owners"));
    // The style sheet is made for the frame's object name, which buildForm sets, so this cannot
    // move above that call.
    f.frm_Main->setStyleSheet(ZlxFrameStyle::sheet(f.frm_Main->objectName(), 3, QString()));

    // The list holds six entries from the start, because later code writes to fixed positions with
    // [], which does not extend a list.
    for (int i = 0; i < kUploadFields; ++i)
        m_lRemembered << QString();
    m_pOwners = new ZlcOwners(this);
    m_pOwners->load();
    connectSignals();

    fillList();
    m_nMode = NoSelection;
    updateControls();
}

// m_form is destroyed before the base class deletes the child widgets. An editingFinished sent in
// between would run OnUpldFieldsEditingFinished, which reads the fields through m_form.
ZlcOwnersDlg::~ZlcOwnersDlg()
{
    // A line edit that loses the focus on its way out reports its editing as
    // finished; let it do so while the form is still here.
    if (QWidget *pFocus = focusWidget())
        pFocus->clearFocus();
}

bool ZlcOwnersDlg::isValidLeasingSite(const QString &sSite)
{
    static const QStringList sites = {
        QStringLiteral("SPAIN"),       QStringLiteral("ITALY"),        QStringLiteral("UK"),
        QStringLiteral("GERMANY"),     QStringLiteral("FRANCE"),       QStringLiteral("BELGIUM"),
        QStringLiteral("NETHERLANDS"), QStringLiteral("IRELAND"),      QStringLiteral("POLAND"),
        QStringLiteral("PCVETT_SPAIN"), QStringLiteral("PCVETT_ITALY"), QStringLiteral("ZERKANI_PC"),
    };
    // The comparison ignores case: "spain" passes as SPAIN, and "__sbx1" passes by its prefix. An
    // empty name matches neither the list nor a prefix and is refused.
    const QString site = sSite.toUpper();
    return sites.contains(site) || site.startsWith(QLatin1String("__TEST")) || site.startsWith(QLatin1String("__SBX"));
}

// ---- the form -------------------------------------------------------------

void ZlcOwnersDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcOwnersDlg"));
    auto *pOuter = new QVBoxLayout(this);
    f.frm_Main = named(new QFrame(this), "frm_Main");
    pOuter->addWidget(f.frm_Main);
    auto *pMain = new QVBoxLayout(f.frm_Main);
    auto *pColumns = new QHBoxLayout;
    pColumns->addWidget(buildListColumn(f.frm_Main));
    pColumns->addWidget(buildDetailColumn(f.frm_Main), 1);
    pMain->addLayout(pColumns, 1);

    auto *pButtons = new QHBoxLayout;
    f.btn_Accept = textButton(f.frm_Main, "btn_Accept", tr("Save"));
    f.btn_Cancel = textButton(f.frm_Main, "btn_Cancel", tr("Cancel"));
    f.btn_Close = textButton(f.frm_Main, "btn_Close", tr("Close"));
    pButtons->addStretch(1);
    pButtons->addWidget(f.btn_Accept);
    pButtons->addWidget(f.btn_Cancel);
    pButtons->addWidget(f.btn_Close);
    pMain->addLayout(pButtons);

    const QList<QWidget *> order = {f.lst_Owners, f.btn_AddOwner, f.btn_EdtOwner, f.btn_DelOwner, f.lne_OwnerName,
                                    f.lne_IP, f.lne_Port, f.lne_User, f.lne_Password, f.lne_Database, f.lne_Plugin,
                                    f.btn_Accept, f.btn_Cancel};
    // setTabOrder links just two widgets, so the chain is built pair by pair, each field following
    // the one before it in the list.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    ZlxDialogSize::fitAtLeast(this, QSize(683, 407));
}

QWidget *ZlcOwnersDlg::buildListColumn(QWidget *pParent)
{
    Form &f = *m_form;
    auto *pColumn = new QWidget(pParent);
    auto *pLayout = new QVBoxLayout(pColumn);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto *pButtons = new QHBoxLayout;
    f.btn_AddOwner = iconButton(pColumn, "btn_AddOwner", ":/btns/add.png");
    f.btn_EdtOwner = iconButton(pColumn, "btn_EdtOwner", ":/btns/modify.png");
    f.btn_DelOwner = iconButton(pColumn, "btn_DelOwner", ":/btns/rem.png");
    pButtons->addWidget(f.btn_AddOwner);
    pButtons->addWidget(f.btn_EdtOwner);
    pButtons->addWidget(f.btn_DelOwner);
    pButtons->addStretch(1);
    pLayout->addLayout(pButtons);
    f.lst_Owners = named(new QListWidget(pColumn), "lst_Owners");
    f.lst_Owners->setMinimumWidth(200);
    f.lst_Owners->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pLayout->addWidget(f.lst_Owners, 1);
    return pColumn;
}

QWidget *ZlcOwnersDlg::buildDetailColumn(QWidget *pParent)
{
    Form &f = *m_form;
    auto *pColumn = new QWidget(pParent);
    auto *pGrid = new QGridLayout(pColumn);
    pGrid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Captures row by reference and moves it on, so calls fill the grid from top to bottom. The
    // label is returned for the one caller that has to keep it.
    auto addRow = [&](const char *pLabelName, const QString &sLabel, QWidget *pField) {
        QLabel *pLabel = named(new QLabel(sLabel, pColumn), pLabelName);
        pGrid->addWidget(pLabel, row, 0);
        pGrid->addWidget(pField, row, 1, 1, 3);
        ++row;
        return pLabel;
    };
    f.lne_OwnerName = named(new QLineEdit(pColumn), "lne_OwnerName");
    // Keeps the input within the length of the Name column, so a name cannot be typed that the
    // column has no room for.
    f.lne_OwnerName->setMaxLength(SchemaLength::Lots_Owners::Name);
    addRow("lbl_OwnerName", tr("Owner Name:"), f.lne_OwnerName);
    f.chk_SpecDefCodes = named(new QCheckBox(tr("Use specific defect codes for this owner"), pColumn), "chk_SpecDefCodes");
    pGrid->addWidget(f.chk_SpecDefCodes, row++, 1, 1, 3);

    QLabel *pUpload = named(new QLabel(tr("Upload lots:"), pColumn), "lbl_UploadLots");
    pGrid->addWidget(pUpload, row, 0);
    f.rbt_UpldNo = named(new QRadioButton(tr("No"), pColumn), "rbt_UpldNo");
    f.rbt_UpldItad = named(new QRadioButton(tr("Kelvaro Orvane"), pColumn), "rbt_UpldItad");
    f.rbt_UpldOther = named(new QRadioButton(tr("Other"), pColumn), "rbt_UpldOther");
    pGrid->addWidget(f.rbt_UpldNo, row, 1);
    pGrid->addWidget(f.rbt_UpldItad, row, 2);
    pGrid->addWidget(f.rbt_UpldOther, row, 3);
    ++row;

    f.lne_IP = named(new QLineEdit(pColumn), "lne_IP");
    addRow("lbl_IP", tr("Host:"), f.lne_IP);
    f.lne_Port = named(new QLineEdit(pColumn), "lne_Port");
    f.lne_Port->setMaxLength(7);
    addRow("lbl_Port", tr("Port:"), f.lne_Port);
    f.lne_User = named(new QLineEdit(pColumn), "lne_User");
    f.lbl_User = addRow("lbl_User", tr("User:"), f.lne_User);
    // Room for the longer of its two captions.
    f.lbl_User->setMinimumWidth(qMax(f.lbl_User->fontMetrics().horizontalAdvance(tr("Vettor ID:")),
                                   f.lbl_User->sizeHint().width()));
    f.lne_Password = named(new QLineEdit(pColumn), "lne_Password");
    f.lne_Password->setEchoMode(QLineEdit::Password);
    addRow("lbl_Password", tr("Password:"), f.lne_Password);
    f.lne_Database = named(new QLineEdit(pColumn), "lne_Database");
    addRow("lbl_Database", tr("Database:"), f.lne_Database);
    f.lne_Plugin = named(new QLineEdit(pColumn), "lne_Plugin");
    addRow("lbl_Plugin", tr("Plugin:"), f.lne_Plugin);
    // row now stands one past the last field. The empty row there takes the spare height, which
    // keeps the fields together at the top.
    pGrid->setRowStretch(row, 1);
    pGrid->setColumnStretch(3, 1);
    return pColumn;
}

void ZlcOwnersDlg::connectSignals()
{
    Form &f = *m_form;
    // itemClicked comes from the mouse, not from setCurrentItem or from refilling the list. Code
    // that selects a row must therefore load the owner itself, as selectByName does.
    connect(f.lst_Owners, &QListWidget::itemClicked, this, &ZlcOwnersDlg::OnItemClicked);
    connect(f.btn_AddOwner, &QPushButton::clicked, this, &ZlcOwnersDlg::OnAddOwner);
    connect(f.btn_EdtOwner, &QPushButton::clicked, this, &ZlcOwnersDlg::OnEditOwner);
    connect(f.btn_DelOwner, &QPushButton::clicked, this, &ZlcOwnersDlg::OnDelOwner);
    connect(f.btn_Accept, &QPushButton::clicked, this, &ZlcOwnersDlg::OnAccept);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlcOwnersDlg::OnCancel);
    connect(f.btn_Close, &QPushButton::clicked, this, &ZlcOwnersDlg::OnClose);
    connect(f.chk_SpecDefCodes, &QCheckBox::toggled, this, &ZlcOwnersDlg::OnCopyTablesCheckToggled);
    // A change of target sends toggled twice, from the button going off and from the one going on.
    // The slot acts on the second alone.
    for (QRadioButton *pButton : {f.rbt_UpldNo, f.rbt_UpldItad, f.rbt_UpldOther})
        connect(pButton, &QRadioButton::toggled, this, &ZlcOwnersDlg::OnUploadCheckToggled);
    for (QLineEdit *pField : uploadFields())
        connect(pField, &QLineEdit::editingFinished, this, &ZlcOwnersDlg::OnUpldFieldsEditingFinished);
    connect(f.lne_OwnerName, &QLineEdit::textChanged, this, &ZlcOwnersDlg::OnOwnerTextChanged);
}

// ---- list and state -------------------------------------------------------

void ZlcOwnersDlg::fillList()
{
    Form &f = *m_form;
    // m_sSelected is the key under which a save looks up the stored owner, so it may not outlive
    // the rows it came from. The mode and the detail fields are left as they are; the caller
    // settles them.
    m_sSelected.clear();
    f.lst_Owners->clear();
    f.lst_Owners->addItems(m_pOwners->ownerNames());
}

// Leaves no owner selected. A caller that wants one shown again follows with selectByName.
void ZlcOwnersDlg::OnReloadOwners()
{
    m_pOwners->load();
    fillList();
}

// Has to run after a change of m_nMode or of the upload target, as nothing else enables or
// disables these widgets. Example: editing an owner with the leasing target opens User, Database
// and Plugin, while host, port, password and the defect code box stay locked.
void ZlcOwnersDlg::updateControls()
{
    Form &f = *m_form;
    const bool bIdle = m_nMode == NoSelection || m_nMode == Viewing;
    const bool bOpen = m_nMode == Editing || m_nMode == Adding;
    const bool bLeasing = f.rbt_UpldItad->isChecked();
    const bool bOther = f.rbt_UpldOther->isChecked();
    f.lst_Owners->setEnabled(bIdle);
    f.btn_AddOwner->setEnabled(bIdle);
    f.btn_EdtOwner->setEnabled(m_nMode == Viewing);
    f.btn_DelOwner->setEnabled(m_nMode == Viewing);
    // The name can be typed for a new owner only. While editing it still holds the stored name,
    // which OnCancel relies on to find the owner again.
    f.lne_OwnerName->setEnabled(m_nMode == Adding);
    f.chk_SpecDefCodes->setEnabled(bOpen && !bLeasing);
    // The casts give the braced list one element type; a range-for cannot deduce one from a mix of
    // radio and push buttons.
    for (QWidget *pWidget : {static_cast<QWidget *>(f.rbt_UpldNo), static_cast<QWidget *>(f.rbt_UpldItad),
                             static_cast<QWidget *>(f.rbt_UpldOther), static_cast<QWidget *>(f.btn_Accept),
                             static_cast<QWidget *>(f.btn_Cancel)})
        pWidget->setEnabled(bOpen);
    for (QLineEdit *pField : {f.lne_IP, f.lne_Port, f.lne_Password})
        pField->setEnabled(bOpen && bOther);
    for (QLineEdit *pField : {f.lne_User, f.lne_Database, f.lne_Plugin})
        pField->setEnabled(bOpen && (bLeasing || bOther));
    f.lbl_User->setText(bLeasing ? tr("Vettor ID:") : tr("User:"));
}

// The order here is a contract: host, port, user, password, database, plug-in. addOwner and
// updateOwner pass the texts on by position, and the k...Field constants index the same order.
QList<QLineEdit *> ZlcOwnersDlg::uploadFields() const
{
    const Form &f = *m_form;
    return {f.lne_IP, f.lne_Port, f.lne_User, f.lne_Password, f.lne_Database, f.lne_Plugin};
}

QStringList ZlcOwnersDlg::uploadTexts() const
{
    QStringList texts;
    for (const QLineEdit *pField : uploadFields())
        texts << pField->text();
    return texts;
}

// value(i) yields an empty text for an entry that is not there, so a short list blanks the
// remaining fields. setText does not send editingFinished, so m_lRemembered is not touched.
void ZlcOwnersDlg::setUploadFields(const QStringList &lTexts)
{
    const QList<QLineEdit *> fields = uploadFields();
    for (int i = 0; i < fields.size(); ++i)
        fields.at(i)->setText(lTexts.value(i));
}

void ZlcOwnersDlg::clearUploadFields()
{
    for (QLineEdit *pField : uploadFields())
        pField->clear();
    // Blanks each entry instead of clearing the list, which has to keep its six positions.
    for (QString &sText : m_lRemembered)
        sText.clear();
}

// For setting the box from code: with its signals blocked, OnCopyTablesCheckToggled does not run
// and no question appears. The earlier blocking state is put back, so a call made while signals
// are already blocked does not unblock them.
void ZlcOwnersDlg::setCheckedQuietly(bool bChecked)
{
    Form &f = *m_form;
    const bool bBlocked = f.chk_SpecDefCodes->blockSignals(true);
    f.chk_SpecDefCodes->setChecked(bChecked);
    f.chk_SpecDefCodes->blockSignals(bBlocked);
}

// Checking "No" may run OnUploadCheckToggled and through it updateControls, still under the
// caller's old mode. Callers that change the mode afterwards need updateControls once more.
void ZlcOwnersDlg::clearForm()
{
    Form &f = *m_form;
    f.lne_OwnerName->clear();
    setCheckedQuietly(false);
    f.rbt_UpldNo->setChecked(true);
    clearUploadFields();
}

void ZlcOwnersDlg::OnItemClicked(QListWidgetItem *item)
{
    Form &f = *m_form;
    if (!item) {
        m_sSelected.clear();
        f.lne_OwnerName->clear();
        setCheckedQuietly(false);
        f.rbt_UpldNo->setChecked(true);
        m_nMode = NoSelection;
        updateControls();
        return;
    }
    showOwner(item->text());
}

// Fills the form from the entry held by m_pOwners, without a query of its own here, and ends in
// Viewing. The remembered texts are cleared first, so nothing of the owner shown before can come
// back through a change of target.
void ZlcOwnersDlg::showOwner(const QString &sName)
{
    Form &f = *m_form;
    clearUploadFields();
    const OwnerEntry *pOwner = m_pOwners->owner(sName);
    if (pOwner) {
        m_sSelected = pOwner->name();
        f.lne_OwnerName->setText(pOwner->name());
        // common() is 0 for an owner with its own defect code table, so the box shows the opposite
        // of the stored flag.
        setCheckedQuietly(pOwner->common() == 0);
        if (pOwner->itad() == kKindLeasing) {
            // The button goes first: its slot puts in the default plug-in name and blanks other
            // fields. The stored texts set below then replace what the slot wrote.
            f.rbt_UpldItad->setChecked(true);
            m_lRemembered[kUserField] = pOwner->user();
            m_lRemembered[kDatabaseField] = pOwner->database();
            m_lRemembered[kPluginField] = pOwner->pluginName();
            f.lne_User->setText(pOwner->user());
            f.lne_Database->setText(pOwner->database());
            f.lne_Plugin->setText(pOwner->pluginName());
        } else if (pOwner->itad() == kKindPlugin) {
            // Here too the button goes first. Its slot fills the fields from m_lRemembered, which
            // is still blank at this point, and the stored six texts follow.
            f.rbt_UpldOther->setChecked(true);
            m_lRemembered = QStringList{pOwner->host(),     pOwner->port(),     pOwner->user(),
                                        pOwner->password(), pOwner->database(), pOwner->pluginName()};
            setUploadFields(m_lRemembered);
        } else {
            f.rbt_UpldNo->setChecked(true);
            for (QLineEdit *pField : uploadFields())
                pField->clear();
        }
    }
    m_nMode = Viewing;
    updateControls();
}

// The name has to match the row's text exactly, including case. setCurrentItem only moves the
// highlight; showOwner is what loads the details.
void ZlcOwnersDlg::selectByName(const QString &sName)
{
    Form &f = *m_form;
    for (int i = 0; i < f.lst_Owners->count(); ++i) {
        QListWidgetItem *pItem = f.lst_Owners->item(i);
        if (pItem->text() == sName) {
            f.lst_Owners->setCurrentItem(pItem);
            showOwner(sName);
            return;
        }
    }
}

// ---- upload target --------------------------------------------------------

void ZlcOwnersDlg::OnUploadCheckToggled(bool bToggleOn)
{
    Form &f = *m_form;
    if (!bToggleOn)
        return;
    if (f.rbt_UpldNo->isChecked()) {
        // Blanks the screen but not m_lRemembered. A host typed under "Other" returns when the
        // user goes to "No" and back.
        for (QLineEdit *pField : uploadFields())
            pField->clear();
    } else if (f.rbt_UpldItad->isChecked()) {
        // The leasing server's host, port and password come from the server.
        f.lne_IP->clear();
        f.lne_Port->clear();
        f.lne_Password->clear();
        // User and Database keep their texts, as both targets use them. The name also goes into
        // m_lRemembered, where it replaces a plug-in remembered for "Other".
        m_lRemembered[kPluginField] = QLatin1String(kLeasingPlugin);
        f.lne_Plugin->setText(QLatin1String(kLeasingPlugin));
        // A leasing owner is given its own defect codes. If this changes the box while editing or
        // adding, OnCopyTablesCheckToggled runs but asks nothing, because the leasing button is
        // already checked.
        f.chk_SpecDefCodes->setChecked(true);
    } else if (f.rbt_UpldOther->isChecked()) {
        // Works on a copy, so dropping the leasing plug-in name leaves m_lRemembered itself
        // unchanged until a field is edited.
        QStringList texts = m_lRemembered;
        if (texts.value(kPluginField) == QLatin1String(kLeasingPlugin))
            texts[kPluginField].clear();
        setUploadFields(texts);
    }
    updateControls();
}

// Takes all six fields, not just the edited one. Finishing an edit under the leasing target
// therefore also remembers its blank host, port and password.
void ZlcOwnersDlg::OnUpldFieldsEditingFinished()
{
    m_lRemembered = uploadTexts();
}

void ZlcOwnersDlg::OnOwnerTextChanged(QString text)
{
    Form &f = *m_form;
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    // Without the block, setText would send textChanged and enter this slot again. Typing "ab1"
    // leaves "AB1" in the field.
    const bool bBlocked = f.lne_OwnerName->blockSignals(true);
    f.lne_OwnerName->setText(upper);
    f.lne_OwnerName->blockSignals(bBlocked);
}

int ZlcOwnersDlg::chosenKind() const
{
    const Form &f = *m_form;
    if (f.rbt_UpldItad->isChecked())
        return kKindLeasing;
    if (f.rbt_UpldOther->isChecked())
        return kKindPlugin;
    return kKindNone;
}

void ZlcOwnersDlg::OnCopyTablesCheckToggled(bool bToggleOn)
{
    // The box is also set while an owner is loaded or the form is cleared; a question makes sense
    // only when the user is changing something.
    if (m_nMode != Editing && m_nMode != Adding)
        return;
    // While adding, m_sSelected may still name the owner viewed before, so this value says nothing
    // about the new one. That is why the tests below look at the mode as well.
    const int nStoredCommon = m_pOwners->ownerCommon(m_sSelected);
    // Asks only when the box moves away from the stored state. With a stored 1, ticking asks and
    // unticking again is silent; with a stored 0 it is the other way round. The answer changes
    // just the box; tables are touched on saving.
    if (bToggleOn && (m_nMode == Adding || nStoredCommon != 0) && !m_form->rbt_UpldItad->isChecked()) {
        if (!askYes(this, tr("This will create a specific error code table for this owner when changes are saved.\n"
                             "Continue?")))
            setCheckedQuietly(false);
    } else if (!bToggleOn && m_nMode == Editing && nStoredCommon == 0) {
        if (!askYes(this, tr("This owner has specific error codes in use.\nIf you uncheck this checkbox all the "
                             "specific error codes for this owner\nwill be deleted when the changes are saved. "
                             "\nAre you sure?")))
            setCheckedQuietly(true);
    }
}

// ---- add, edit, save, cancel ----------------------------------------------

void ZlcOwnersDlg::OnAddOwner()
{
    // Only the highlight goes: clearSelection sends no itemClicked, so the form has to be emptied
    // by hand.
    m_form->lst_Owners->clearSelection();
    clearForm();
    // "Other" chosen later starts with an empty plug-in field.
    m_lRemembered[kPluginField] = QLatin1String(kLeasingPlugin);
    m_nMode = Adding;
    updateControls();
}

void ZlcOwnersDlg::OnEditOwner()
{
    m_nMode = Editing;
    updateControls();
}

// Returns false in every case, so validate can report a problem and fail in one statement. The
// focus moves after the message box is closed, to the field to correct.
bool ZlcOwnersDlg::refuse(const QString &sTitle, const QString &sText, QLineEdit *pFocus)
{
    QMessageBox::information(this, sTitle, sText, QMessageBox::Ok);
    if (pFocus)
        pFocus->setFocus();
    return false;
}

// Stops at the first rule broken, so the user sees one message at a time. A name already taken is
// not noticed here; that shows up when addOwner fails.
bool ZlcOwnersDlg::validate()
{
    Form &f = *m_form;
    const QString name = f.lne_OwnerName->text();
    if (name.isEmpty())
        return refuse(title(), tr("Owner Name is missing !\nPlease enter owner name"), f.lne_OwnerName);
    if (!ZlcOwners::isValidOwnerName(name.toUpper()))
        return refuse(QStringLiteral("Stalwen manager"),
                      tr("Owner name should consist only of upper-case letters, numbers and underscores."),
                      f.lne_OwnerName);
    if (name.toUpper() == QLatin1String(kReservedName))
        return refuse(title(), tr("COMMON is a reserved name."), f.lne_OwnerName);
    if (f.rbt_UpldItad->isChecked()) {
        if (f.lne_User->text().isEmpty())
            return refuse(title(),
                          tr("The Vettor Entity ID is missing.\nPlease contact Kelvaro to check the correct value."),
                          f.lne_User);
        if (!isValidLeasingSite(f.lne_Database->text()))
            return refuse(title(),
                          tr("The Database name is not valid for Orvane.\nPlease contact Kelvaro to check the valid "
                             "names."),
                          f.lne_Database);
    }
    if ((f.rbt_UpldItad->isChecked() || f.rbt_UpldOther->isChecked()) && f.lne_Plugin->text().isEmpty())
        return refuse(title(), tr("Plugin name is missing !\nPlease enter a plugin name"), f.lne_Plugin);
    return true;
}

bool ZlcOwnersDlg::addOwner(const QString &sName)
{
    const QStringList texts = uploadTexts();
    return m_pOwners->addOwner(sName, m_form->chk_SpecDefCodes->isChecked() ? 0 : 1, chosenKind(), texts.at(0), texts.at(1),
                               texts.at(2), texts.at(3), texts.at(4), texts.at(5));
}

// Id, stored flag and version are looked up by m_sSelected, so they date from the last load. The
// flag before the version tells whether the defect code choice changed: stored 1 with the box now
// ticked gives nCommon 0 and passes true.
bool ZlcOwnersDlg::updateOwner(const QString &sName)
{
    const int nId = m_pOwners->ownerId(m_sSelected);
    const int nStoredCommon = m_pOwners->ownerCommon(m_sSelected);
    const quint32 nVersion = m_pOwners->ownerUploadId(m_sSelected);
    const int nCommon = m_form->chk_SpecDefCodes->isChecked() ? 0 : 1;
    const QStringList texts = uploadTexts();
    return m_pOwners->updateOwner(nId, sName, nCommon, chosenKind(), texts.at(0), texts.at(1), texts.at(2),
                                  texts.at(3), texts.at(4), texts.at(5), false, nCommon != nStoredCommon, nVersion);
}

void ZlcOwnersDlg::OnAccept()
{
    const QString name = m_form->lne_OwnerName->text().toUpper();
    if (m_nMode == Adding) {
        if (!validate())
            return;
        if (!addOwner(name)) {
            // Refused (a second owner of the name): the input stays for another try.
            QMessageBox::critical(this, title(), m_pOwners->lastError(), QMessageBox::Ok);
            return;
        }
        // The reload comes first, so that the new row exists when selectByName looks for it.
        // showOwner then ends the Adding mode.
        OnReloadOwners();
        emit OnOwnerCreated(name);
        selectByName(name);
    } else if (m_nMode == Editing) {
        // Without a selected owner there is no key for the id, the stored flag and the version
        // that updateOwner needs.
        if (m_sSelected.isEmpty()) {
            QMessageBox::information(this, QStringLiteral("Stalwen manager"), tr("Please select owner"),
                                     QMessageBox::Ok);
            return;
        }
        if (!validate())
            return;
        if (!updateOwner(name))
            QMessageBox::critical(this, title(), m_pOwners->lastError(), QMessageBox::Ok);
        // Runs after a failed save too: the form then shows the owner as loaded again, not the
        // texts typed.
        OnReloadOwners();
        selectByName(name);
    }
}

void ZlcOwnersDlg::OnCancel()
{
    // Noted before the mode is overwritten, since it decides whether the form is emptied or the
    // owner shown again.
    const bool bAdding = m_nMode == Adding;
    fillList();
    if (bAdding) {
        m_nMode = NoSelection;
        clearForm();
    } else {
        m_nMode = NoSelection;
        // fillList has cleared m_sSelected, but the locked name field still holds the owner's
        // name. showOwner reads the entry again from m_pOwners, which discards the edits and sets
        // Viewing.
        selectByName(m_form->lne_OwnerName->text());
    }
    updateControls();
}

void ZlcOwnersDlg::OnClose()
{
    reject();
}

// ---- delete ---------------------------------------------------------------

bool ZlcOwnersDlg::ownerHasLots(const QString &sName)
{
    // Lots in the recycle bin do not count; a failed look-up does.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A statement that cannot be prepared counts as "has lots", so the owner is kept when the
    // answer is unknown.
    if (!query.prepare(QStringLiteral("SELECT LotID FROM Lots WHERE Owner = :Owner")))
        return true;
    query.bindValue(QStringLiteral(":Owner"), sName);
    // size() is 0 only for a result known to be empty. A driver that cannot report sizes gives -1,
    // which also blocks the delete.
    return !query.exec() || query.size() != 0;
}

void ZlcOwnersDlg::OnDelOwner()
{
    const QString name = m_form->lne_OwnerName->text();
    if (name.isEmpty()) {
        QMessageBox::information(this, title(), tr("Please select owner"), QMessageBox::Ok);
        return;
    }
    if (!askYes(this, tr("Delete %1, are you sure?").arg(name)))
        return;
    if (ownerHasLots(name)) {
        QMessageBox::information(
            this, title(),
            tr("One or more lots are owned by \"%1\"\nYou must change the owner in the lots before deleting \"%1\"")
                .arg(name),
            QMessageBox::Ok);
        return;
    }
    if (!m_pOwners->deleteOwner(name))
        QMessageBox::critical(this, title(), m_pOwners->lastError(), QMessageBox::Ok);
    // Done whether or not the delete worked, so the list shows what is stored now. The form is
    // emptied and the mode reset last, followed by updateControls, which locks Edit and Delete.
    m_pOwners->load();
    clearForm();
    fillList();
    m_nMode = NoSelection;
    updateControls();
}
