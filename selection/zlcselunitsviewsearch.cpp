// The quick search line: the units whose UnitID, model, serial number or
// asset tag (ticked, a device's serial too) contain what was typed, or that
// meet the condition written after "sql:", within the user's owners.
#include "selection/zlcselunitsview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "lots/obscodelinks.h"
#include "lots/zlcownerlimit.h"
#include "lots/zlcunitsmodel.h"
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
