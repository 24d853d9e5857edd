#include "lots/zlcaddlotdlg.h"
#include "db/schemalengths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/zlcownersdlg.h"
#include "widgets/grid/plaintextlimit.h"
#include "widgets/zlxframestyle.h"

namespace {

const int kNumberLength = SchemaLength::Lots::Number;
const int kCustomerLength = SchemaLength::Lots::Customer;
const int kDescriptionLength = SchemaLength::Lots::Description;
// No "W": the stations' session letters skip it.
const char kImageSessions[] = "ABCDEFGHIJKLMNOPQRSTUVXYZ";

// Distinct names of a one-column query, sorted as they are spelled.
QStringList distinctSorted(const QString &sSql)
{
    QStringList names;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(sSql))
        return names;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // The list has its own empty entry at the top.
        if (!name.isEmpty())
            names << name;
    }
    names.removeDuplicates();
    names.sort(Qt::CaseSensitive);
    return names;
}

} // namespace

ZlcAddLotDlg::ZlcAddLotDlg(QWidget *pParent, quint32 nLotID)
    : QDialog(pParent), m_nLotId(nLotID), m_bNewLot(nLotID == 0)
{
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    prepareForm();
    setWindowTitle(m_bNewLot ? tr("Add new lot") : tr("Edit lot"));
    m_pFrmMain->setStyleSheet(ZlxFrameStyle::sheet(m_pFrmMain->objectName(), 3, QString()));

    connect(m_pBtnSave, &QPushButton::clicked, this, &ZlcAddLotDlg::OnAccept);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &ZlcAddLotDlg::OnCancel);
    connect(m_pBtnOwners, &QPushButton::clicked, this, &ZlcAddLotDlg::OnEditOwners);
    connect(m_pCmbStatus, &QComboBox::currentTextChanged, this, &ZlcAddLotDlg::OnLotStatusChange);
    PlainTextLimit::setMaxLength(m_pEdtDesc, kDescriptionLength);
    connect(m_pEdtDesc, &QPlainTextEdit::textChanged, this, &ZlcAddLotDlg::OnDescriptionValidateInputLength);

    loadRememberedSelections();
    if (m_bNewLot)
        selectStatus(0);
    else
        loadLot();
}

// ---- lists ----------------------------------------------------------------

void ZlcAddLotDlg::prepareForm()
{
    fillOwners();
    fillCustomers();
    // The new LotID is taken when Save runs, so that a lot created
    // elsewhere while this dialog is open does not collide with it.
    m_pLneLotnum->setMaxLength(kNumberLength);
    m_pChkRemeber->setChecked(false);
    m_pChkRemeber->setVisible(m_bNewLot);
    enableOwnersButton();
    fillDefaultValueLists();
}

void ZlcAddLotDlg::fillOwners()
{
    m_pCmbLotowner->addItems(distinctSorted(QStringLiteral("SELECT Name FROM Lots_Owners")));
    m_pCmbLotowner->insertItem(0, QString());
    m_pCmbLotowner->setCurrentIndex(0);
    m_pCmbLotowner->lineEdit()->setReadOnly(true);
}

void ZlcAddLotDlg::fillCustomers()
{
    m_pCmbCustsup->addItems(distinctSorted(QStringLiteral("SELECT Customer FROM Lots")));
    m_pCmbCustsup->insertItem(0, QString());
    m_pCmbCustsup->setCurrentIndex(0);
    m_pCmbCustsup->lineEdit()->setMaxLength(kCustomerLength);
}

void ZlcAddLotDlg::enableOwnersButton()
{
    ZlcUsers users;
    users.load();
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    const UserEntry *pUser = pGlobal ? users.user(pGlobal->userName()) : nullptr;
    m_pBtnOwners->setEnabled(pUser && pUser->kind() == 0);
}

void ZlcAddLotDlg::fillDefaultValueLists()
{
    // The queries' own '' row is the empty first entry.
    fillFromQuery(m_pCmbDUser, QStringLiteral("SELECT '' As Username UNION SELECT Username FROM Users ORDER BY Username"));
    fillFromQuery(m_pCmbDKeyboard,
                  QStringLiteral("SELECT '' As Code UNION SELECT Code FROM Clients_Localizations ORDER BY Code"));
    fillFromQuery(m_pCmbDOscoa, QStringLiteral("SELECT '' As Name UNION SELECT Name FROM Clients_Os ORDER BY Name"));
    m_pCmbDWipemtd->addItems({QString(), QStringLiteral("Auto"), QStringLiteral("Clear"), QStringLiteral("Purge")});
    m_pCmbDImgsession->addItem(QString());
    for (const char letter : QByteArray(kImageSessions))
        m_pCmbDImgsession->addItem(QString(QLatin1Char(letter)));
    for (QComboBox *pCombo : {m_pCmbDUser, m_pCmbDKeyboard, m_pCmbDOscoa, m_pCmbDWipemtd, m_pCmbDImgsession}) {
        pCombo->lineEdit()->setReadOnly(true);
        pCombo->setCurrentIndex(0);
    }
}

void ZlcAddLotDlg::fillFromQuery(QComboBox *pCombo, const QString &sSql)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(sSql)) {
        pCombo->addItem(QString());
        return;
    }
    while (query.next())
        pCombo->addItem(query.value(0).toString());
}

// ---- the lot --------------------------------------------------------------

void ZlcAddLotDlg::loadLot()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT * FROM Lots WHERE LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (!query.exec() || !query.next()) {
        selectStatus(0);
        return;
    }
    const QSqlRecord row = query.record();
    m_sLoadedNumber = row.value(QStringLiteral("Number")).toString();
    m_pLneLotnum->setText(m_sLoadedNumber);
    m_pCmbLotowner->setEditText(row.value(QStringLiteral("Owner")).toString());
    m_pCmbCustsup->setEditText(row.value(QStringLiteral("Customer")).toString());
    m_pEdtDesc->setPlainText(row.value(QStringLiteral("Description")).toString());
    selectStatus(row.value(QStringLiteral("Status")).toInt() == 0 ? 0 : 2);
    applyStoredParams(row.value(QStringLiteral("Params")).toString());
}

void ZlcAddLotDlg::selectStatus(int nStatus)
{
    m_nStatus = nStatus;
    m_pCmbStatus->setCurrentText(nStatus == 0 ? QStringLiteral("Open") : QStringLiteral("Pending"));
}

void ZlcAddLotDlg::OnLotStatusChange(QString sStatus)
{
    m_nStatus = sStatus == QLatin1String("Open") ? 0 : 2;
}

void ZlcAddLotDlg::OnDescriptionValidateInputLength()
{
    PlainTextLimit::enforce(m_pEdtDesc);
}

// ---- owners ---------------------------------------------------------------

void ZlcAddLotDlg::OnEditOwners()
{
    const QString kept = m_pCmbLotowner->currentText();
    m_sNewOwner.clear();
    auto *pOwners = new ZlcOwnersDlg(this);
    connect(pOwners, &ZlcOwnersDlg::OnOwnerCreated, this, &ZlcAddLotDlg::OnNewOwner);
    pOwners->exec();
    disconnect(pOwners, nullptr, this, nullptr);
    pOwners->deleteLater();

    m_pCmbLotowner->clear();
    fillOwners();
    const QString wanted = m_sNewOwner.isEmpty() ? kept : m_sNewOwner;
    const int index = m_pCmbLotowner->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pCmbLotowner->setCurrentIndex(index < 0 ? 0 : index);
}

void ZlcAddLotDlg::OnNewOwner(QString sOwner)
{
    m_sNewOwner = sOwner;
}

void ZlcAddLotDlg::OnCancel()
{
    reject();
}
