// Where the tab's units come from besides the main window: the quick
// search line and the saved advanced searches.
#include "selection/zlcselunitsview.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlTableModel>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/obscodelinks.h"
#include "lots/zlcownerlimit.h"
#include "lots/zlcunitsmodel.h"
#include "selection/zlcadvsearchdlg.h"
#include "selection/zlcconditioncheck.h"
#include "selection/zlcquicksearch.h"
#include "selection/zlcsearchtimelimit.h"

namespace {

const char kTitle[] = "Stalwen Manager";

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QLatin1String(kTitle), sText);
}

} // namespace

// ---- quick search -----------------------------------------------------------

void ZlcSelUnitsView::OnAddUnits()
{
    const QString sText = lne_AddUnits->text();
    if (bLoading || sText.isEmpty())
        return;
    ZlcOwnerLimit limit = pCurrentUser ? ZlcOwnerLimit(pCurrentUser->owners(), pCurrentUser->userName())
                                       : ZlcOwnerLimit(QStringList(), QString());
    limit.readLots(ZlcGlobal::sharedDatabase());
    const ZlcQuickSearch search(sText, cbx_DeviceSerials->isChecked(), limit);
    if (search.outcome() == ZlcQuickSearch::RefusedWords) {
        inform(this, tr("Tokens like insert, update, delete, alter etc. are not allowed."));
        return;
    }
    if (search.outcome() == ZlcQuickSearch::RefusedShape) {
        inform(this, ZlcConditionCheck::shapeMessage());
        return;
    }
    if (search.outcome() == ZlcQuickSearch::RefusedOtherRows) {
        inform(this, search.refusal());
        return;
    }
    // The search reads the grid's own columns, so the units it finds are
    // shown from its result without reading them a second time.
    const bool bHadUnits = !lUnitIds.isEmpty();
    beginLoading();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    bool bOk = query.prepare(search.gridStatement(bHadUnits ? validUnitIdList() : QString()));
    if (bOk) {
        for (const QVariant &value : search.values())
            query.addBindValue(value);
        bOk = query.exec();
    }
    if (!bOk) {
        endWaitCursor();
        bLoading = false;
        const QSqlError error = query.lastError();
        inform(this, ZlcSearchTimeLimit::stoppedAtLimit(error) ? ZlcSearchTimeLimit::stoppedMessage()
                                                                : error.databaseText());
        lne_AddUnits->clear();
        return;
    }
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    const int nBefore = lUnitIds.size();
    addNewUnitIds(found);
    if (lUnitIds.size() == nBefore) {
        // Nothing beyond the listed units: the grid already shows them.
        endWaitCursor();
        bLoading = false;
    } else {
        m_pModel->setDefectPictureKeys(ObsCodeLinks::readPictureKeys(validUnitIdList(), bDoubleAuditing));
        showUnitRows(query);
        retitle();
    }
    lne_AddUnits->clear();
}

// ---- saved searches ---------------------------------------------------------

void ZlcSelUnitsView::OnTestColumnExistance()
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

void ZlcSelUnitsView::loadSavedSearches()
{
    OnTestColumnExistance();
    m_pSearchUsers = new ZlcUsers(this);
    m_pSearchUsers->load();
    const UserEntry *pUser = m_pSearchUsers->user(ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString());
    m_pSearches = new QSqlTableModel(this, ZlcGlobal::sharedDatabase());
    m_pSearches->setTable(QStringLiteral("Clients_Advs"));
    if (!pUser || pUser->kind() == 2) {
        // A table model's filter is text: the name goes in as the driver quotes a value.
        QSqlField name(QStringLiteral("User"), QVariant::String);
        name.setValue(pUser ? pUser->userName() : QString());
        const QString sName = ZlcGlobal::sharedDatabase().driver()->formatValue(name);
        m_pSearches->setFilter(QStringLiteral("`User` = '' OR `User` = %1").arg(sName));
    }
    m_pSearches->select();
    cmb_AdvSearches->setModel(m_pSearches);
    cmb_AdvSearches->setModelColumn(1);
    cmb_AdvSearches->setCurrentIndex(-1);
}

quint32 ZlcSelUnitsView::chosenSearchId() const
{
    if (cmb_AdvSearches->currentText().isEmpty())
        return 0;
    const int row = cmb_AdvSearches->currentIndex();
    if (row < 0)
        return 0;
    return m_pSearches->index(row, 0).data().toUInt();
}

void ZlcSelUnitsView::OnRunAdvSearch()
{
    const quint32 nId = chosenSearchId();
    if (nId == 0) {
        inform(this, tr("Please choose an advanced search to run."));
        return;
    }
    auto *pDialog = new ZlcAdvSearchDlg(this, nId, false);
    pDialog->findUnits();
    const QStringList found = pDialog->foundUnitIds();
    pDialog->deleteLater();
    appendUnits(found);
}

void ZlcSelUnitsView::runSearchDialog(quint32 nSearchId)
{
    auto *pDialog = new ZlcAdvSearchDlg(this, nSearchId, true);
    pDialog->setModal(true);
    if (pDialog->exec() == QDialog::Accepted) {
        pDialog->findUnits();
        appendUnits(pDialog->foundUnitIds());
    }
    pDialog->deleteLater();
    m_pSearches->select();
}

void ZlcSelUnitsView::OnEditAdvSearch()
{
    const quint32 nId = chosenSearchId();
    if (nId == 0) {
        inform(this, tr("Please choose an advanced search to edit."));
        return;
    }
    runSearchDialog(nId);
}

void ZlcSelUnitsView::OnNewAdvSearch()
{
    runSearchDialog(0);
}

void ZlcSelUnitsView::OnDelAdvSearch()
{
    const quint32 nId = chosenSearchId();
    if (nId == 0) {
        inform(this, tr("Please choose an advanced search to delete."));
        return;
    }
    if (QMessageBox::question(this, QLatin1String(kTitle), tr("Delete the selected search?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("DELETE FROM Clients_Advsl WHERE AdvSearchID = :id"));
    query.bindValue(QStringLiteral(":id"), nId);
    query.exec();
    query.prepare(QStringLiteral("DELETE FROM Clients_Advs WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), nId);
    query.exec();
    m_pSearches->select();
}
