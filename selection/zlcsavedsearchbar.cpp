/*
 * Shows the saved searches in a combo box over a table model and passes on the units a search
 * finds. The constructor only builds the widgets; loadSavedSearches() creates the model, and has
 * to run before a button is used, because the slots read the model without testing it. Run, edit
 * and delete get their search from chosenSearchId(), where 0 means none. Running and editing both
 * leave the search itself to ZlcAdvSearchDlg and emit its result.
 */
#include "selection/zlcsavedsearchbar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlTableModel>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "core/zlcusers.h"
#include "selection/zlcadvsearchdlg.h"
#include "widgets/zlxdialogsize.h"

namespace {

const char kTitle[] = "Stalwen Manager";

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QLatin1String(kTitle), sText);
}

// At the end of the parent's row, the size of the tab's other header buttons.
QPushButton *iconButton(QWidget *pParent, const char *pName, const char *pIcon, const QString &sToolTip)
{
    QPushButton *pButton = ZlcPaneForm::addIconButton(pParent, pName, QLatin1String(pIcon), sToolTip);
    pButton->setFixedSize(30, 22);
    return pButton;
}

} // namespace

ZlcSavedSearchBar::ZlcSavedSearchBar(QWidget *pParent) : QFrame(pParent)
{
    buildForm();
}

void ZlcSavedSearchBar::buildForm()
{
    setObjectName(QStringLiteral("frm_AdvSearch"));
    setMinimumWidth(350);
    setMaximumWidth(600);
    // The selector names this frame by its object name, so the colour does not spread to child
    // frames; a change of the name must be made here too.
    setStyleSheet(QStringLiteral("QFrame#frm_AdvSearch{background: #EEECD1}"));
    auto *pSearchRow = new QHBoxLayout(this);
    pSearchRow->setContentsMargins(15, 0, 15, 0);
    auto *pSearchLabel = new QLabel(tr("Advanced search:"), this);
    pSearchLabel->setObjectName(QStringLiteral("label"));
    pSearchLabel->setMinimumHeight(23);
    ZlxDialogSize::keepTextWhole(pSearchLabel, 87);
    pSearchRow->addWidget(pSearchLabel);
    cmb_AdvSearches = new QComboBox(this);
    cmb_AdvSearches->setObjectName(QStringLiteral("cmb_AdvSearches"));
    cmb_AdvSearches->setEditable(true);
    cmb_AdvSearches->setMinimumHeight(23);
    cmb_AdvSearches->setMaximumWidth(400);
    QSizePolicy policy = cmb_AdvSearches->sizePolicy();
    // The stretch gives the combo the row's spare width, up to its maximum of 400.
    policy.setHorizontalStretch(10);
    cmb_AdvSearches->setSizePolicy(policy);
    pSearchRow->addWidget(cmb_AdvSearches);
    // Each button is put at the end of the row, so the order of these calls is the order on the
    // screen, and the layout and the combo must be there first.
    QPushButton *pRun = iconButton(this, "btn_RunAdvSearch", ":/btns/run.png", tr("Run the selected advanced search"));
    QPushButton *pEdit =
        iconButton(this, "btn_EditAdvSearch", ":/btns/modify.png", tr("Edit the selected advanced search"));
    QPushButton *pNew = iconButton(this, "btn_NewAdvSearch", ":/btns/add.png", tr("Add a new advanced search"));
    QPushButton *pDelete =
        iconButton(this, "btn_DelAdvSearch", ":/btns/rem.png", tr("Delete the selected advanced search"));
    connect(pRun, &QPushButton::clicked, this, &ZlcSavedSearchBar::OnRunAdvSearch);
    connect(pEdit, &QPushButton::clicked, this, &ZlcSavedSearchBar::OnEditAdvSearch);
    connect(pNew, &QPushButton::clicked, this, &ZlcSavedSearchBar::OnNewAdvSearch);
    connect(pDelete, &QPushButton::clicked, this, &ZlcSavedSearchBar::OnDelAdvSearch);
}

// A count of 1 means that SSQL is there and nothing is to be done. Otherwise one ALTER adds both
// columns, SType first because SSQL is placed after it; rows already in the table get SType 1.
void ZlcSavedSearchBar::OnTestColumnExistance()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :schema "
                                 "AND TABLE_NAME = 'Clients_Advs' AND COLUMN_NAME = 'SSQL'"));
    query.bindValue(QStringLiteral(":schema"), ZlcGlobal::instance() ? ZlcGlobal::instance()->databaseName() : QString());
    if (query.exec() && query.next() && query.value(0).toInt() == 1)
        return;
    // Older databases lack the SQL searches; what the server says is not looked at.
    QSqlQuery alter(ZlcGlobal::sharedDatabase());
    alter.exec(QStringLiteral("ALTER TABLE Clients_Advs ADD COLUMN SType tinyint(1) NOT NULL DEFAULT 1 AFTER User, "
                              "ADD COLUMN SSQL blob NULL AFTER SType"));
}

void ZlcSavedSearchBar::loadSavedSearches()
{
    // Has to come before setTable(), which reads the table's columns into the model.
    OnTestColumnExistance();
    m_pSearchUsers = new ZlcUsers(this);
    m_pSearchUsers->load();
    const UserEntry *pUser = m_pSearchUsers->user(ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString());
    m_pSearches = new QSqlTableModel(this, ZlcGlobal::sharedDatabase());
    m_pSearches->setTable(QStringLiteral("Clients_Advs"));
    // A user name that is not found is filtered like kind 2, so an unknown user does not get the
    // whole table. The other kinds read it without a filter.
    if (!pUser || pUser->kind() == 2) {
        // A table model's filter is text: the name goes in as the driver quotes a value.
        QSqlField name(QStringLiteral("User"), QVariant::String);
        // For a user "clerk" the filter ends in `User` = 'clerk'. Without a user the null name is
        // formatted as NULL, a comparison that matches no row, and only the shared searches
        // remain.
        name.setValue(pUser ? pUser->userName() : QString());
        const QString sName = ZlcGlobal::sharedDatabase().driver()->formatValue(name);
        m_pSearches->setFilter(QStringLiteral("`User` = '' OR `User` = %1").arg(sName));
    }
    m_pSearches->select();
    cmb_AdvSearches->setModel(m_pSearches);
    // Column 1 is what the combo shows, while chosenSearchId() takes the ID from column 0 of the
    // same row.
    cmb_AdvSearches->setModelColumn(1);
    // Starts with no choice, so that a button pressed at once asks for a search instead of taking
    // the first one.
    cmb_AdvSearches->setCurrentIndex(-1);
}

quint32 ZlcSavedSearchBar::chosenSearchId() const
{
    // The combo is editable: its text can be cleared while the index still points to a row, so an
    // empty text counts as no choice.
    if (cmb_AdvSearches->currentText().isEmpty())
        return 0;
    const int row = cmb_AdvSearches->currentIndex();
    if (row < 0)
        return 0;
    return m_pSearches->index(row, 0).data().toUInt();
}

void ZlcSavedSearchBar::OnRunAdvSearch()
{
    const quint32 nId = chosenSearchId();
    if (nId == 0) {
        inform(this, tr("Please choose an advanced search to run."));
        return;
    }
    // The dialog is never shown here; it only loads the search and runs it. The IDs are taken from
    // it before it is given up, and are emitted even when the list is empty.
    auto *pDialog = new ZlcAdvSearchDlg(this, nId, false);
    pDialog->findUnits();
    const QStringList found = pDialog->foundUnitIds();
    pDialog->deleteLater();
    emit unitsFound(found);
}

// Serves both editing and adding: an ID of 0 opens the dialog for a new search. Only an accepted
// dialog runs the search and emits; a cancelled one leaves the tab's units as they are.
void ZlcSavedSearchBar::runSearchDialog(quint32 nSearchId)
{
    auto *pDialog = new ZlcAdvSearchDlg(this, nSearchId, true);
    pDialog->setModal(true);
    if (pDialog->exec() == QDialog::Accepted) {
        pDialog->findUnits();
        emit unitsFound(pDialog->foundUnitIds());
    }
    pDialog->deleteLater();
    // Read again after a cancel too, so the list follows the table whatever happened in the
    // dialog.
    m_pSearches->select();
}

void ZlcSavedSearchBar::OnEditAdvSearch()
{
    const quint32 nId = chosenSearchId();
    // Without this test the 0 would reach runSearchDialog() and open a new search instead.
    if (nId == 0) {
        inform(this, tr("Please choose an advanced search to edit."));
        return;
    }
    runSearchDialog(nId);
}

void ZlcSavedSearchBar::OnNewAdvSearch()
{
    runSearchDialog(0);
}

void ZlcSavedSearchBar::OnDelAdvSearch()
{
    const quint32 nId = chosenSearchId();
    if (nId == 0) {
        inform(this, tr("Please choose an advanced search to delete."));
        return;
    }
    // Closing the box without an answer counts as No, since only Yes goes on.
    if (QMessageBox::question(this, QLatin1String(kTitle), tr("Delete the selected search?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The rows that refer to the search go first, then the search itself, so that stopping in
    // between leaves no rows pointing to a missing ID.
    query.prepare(QStringLiteral("DELETE FROM Clients_Advsl WHERE AdvSearchID = :id"));
    query.bindValue(QStringLiteral(":id"), nId);
    query.exec();
    query.prepare(QStringLiteral("DELETE FROM Clients_Advs WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), nId);
    query.exec();
    // The list is read from the server rather than changed by hand, so a search that could not be
    // deleted stays visible.
    m_pSearches->select();
}
