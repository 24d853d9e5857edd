// The global parameters dialog: saving, and the two entries that act on
// the database at once (the double-auditing switch and the advanced
// commands).
#include "admin/zlcglobalparamsdlg.h"
#include "admin/zlcglobalparamsdlg_p.h"

#include "admin/zlcadvcommandsdlg.h"
#include "admin/zlcdoubleauditing.h"
#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "widgets/grid/gridtableview.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlTableModel>

namespace {

const char kBoxTitle[] = "Stalwen Manager";
// paramValue and setParamValue address the model's columns by position, so these numbers must
// match the order of the columns in the parameters model.
enum ParamColumn { ColId = 0, ColType = 2, ColData = 3 };

} // namespace

// The dialog closes only after the auto-login user passes its check and both tables are stored; a
// refusal at either step returns early and leaves it open.
void ZlcGlobalParamsDLg::OnSave()
{
    // An edit still open in the value box finishes and reaches the model.
    m_pForm->btn_Save->setFocus();
    if (!checkAutoLoginUser())
        return;
    QString sError;
    if (!saveBoth(&sError)) {
        // The edits stay; without a word the user would think them saved.
        tell(sError);
        return;
    }
    emit OnUpdsParams();
    accept();
}

// Takes a snapshot of the model as the user sees it, edits included. The key is the row's ID and
// not its row number, because a re-read may put the rows in another order.
ZlcGlobalParamsDLg::ParamValues ZlcGlobalParamsDLg::paramValues() const
{
    ParamValues values;
    for (int nRow = 0; nRow < m_pParamsModel->rowCount(); ++nRow)
        values.insert(paramValue(nRow, ColId).toLongLong(),
                      qMakePair(paramValue(nRow, ColType), paramValue(nRow, ColData)));
    return values;
}

// The parameters are submitted first, then the fields, then the commit; the first step that fails
// fills pError. On failure the parameter edits are put back from the snapshot so that the user can
// try again.
bool ZlcGlobalParamsDLg::saveBoth(QString *pError)
{
    // Has to come before the first submitAll, since a successful one re-reads the rows and the
    // edited values could no longer be collected.
    const ParamValues edits = paramValues();
    SqlTransaction transaction(ZlcGlobal::sharedDatabase());
    if (!transaction.begin()) {
        *pError = sqlErrorText(transaction.lastError());
        return false;
    }
    if (!m_pParamsModel->submitAll()) {
        *pError = sqlErrorText(m_pParamsModel->lastError());
        transaction.rollback();
        m_pParamsModel->revertAll();
        restoreParamEdits(edits);
        return false;
    }
    // The commit is tried only when the fields went through, so bSaved is true only if both tables
    // and the commit succeeded.
    bool bSaved = m_pFieldsModel->submitAll();
    if (!bSaved)
        *pError = sqlErrorText(m_pFieldsModel->lastError());
    else if (!(bSaved = transaction.commit()))
        *pError = sqlErrorText(transaction.lastError());
    if (bSaved)
        return true;
    transaction.rollback();
    // The parameters' submit re-read the rows inside the transaction and
    // forgot its edits; read the rows as they are now and edit them again.
    m_pParamsModel->select();
    restoreParamEdits(edits);
    return false;
}

void ZlcGlobalParamsDLg::restoreParamEdits(const ParamValues &edits)
{
    for (int nRow = 0; nRow < m_pParamsModel->rowCount(); ++nRow) {
        // A row whose ID is not in the snapshot, such as one added on the server meanwhile, has no
        // edit to restore and keeps its value.
        const auto it = edits.constFind(paramValue(nRow, ColId).toLongLong());
        if (it == edits.constEnd())
            continue;
        // Only differing values are set, so untouched rows do not become pending changes. With "8"
        // in the table, a snapshot of "10" is set again and one of "8" is skipped. Data is
        // compared as text, which makes a null and an empty value equal.
        if (paramValue(nRow, ColType) != it->first)
            setParamValue(nRow, ColType, it->first);
        if (paramValue(nRow, ColData).toString() != it->second.toString())
            setParamValue(nRow, ColData, it->second);
    }
    // The edit boxes still show what they were loaded with, so the focused row is passed as old
    // and new row to fill them again.
    OnLoadParam(m_pParamsView->focusedRow(), m_pParamsView->focusedRow());
}

void ZlcGlobalParamsDLg::OnSetParamDoubleAudit()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr(kBoxTitle),
        tr("This option activates double-auditing, a set of options to perform and store two diffent audits of "
           "every unit (before and after a repair, upgrade or refurbishing process has been performed).\n\nTHIS "
           "ACTION CANNOT BE REVERTED!\n\nWE STRONGLY RECOMMEND YOU TAKE A DATABASE BACKUP BEFORE "
           "PROCEEDING.\n\nDo you want to proceed?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Disabled before processEvents below, which would otherwise deliver a second click and start
    // the switch again while this one is under way.
    m_pForm->btn_DoubleAuditing->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    ZlcDoubleAuditing switchOver(ZlcGlobal::sharedDatabase());
    const bool bOn = switchOver.run();
    if (bOn) {
        if (ZlcGlobal *pGlobal = ZlcGlobal::instance())
            pGlobal->setDoubleAuditing(true);
    }
    QApplication::restoreOverrideCursor();
    // The switch collects its messages while it runs; they are shown after the wait cursor is
    // gone, because the boxes need an answer from the user.
    const QList<ZlcDoubleAuditing::Message> messages = switchOver.messages();
    for (const ZlcDoubleAuditing::Message &message : messages) {
        if (message.bCritical)
            QMessageBox::critical(this, tr(kBoxTitle), message.sText, QMessageBox::Ok);
        else
            QMessageBox::information(this, tr(kBoxTitle), message.sText, QMessageBox::Ok);
    }
    if (bOn)
        QMessageBox::information(this, tr(kBoxTitle), tr("Update successful"), QMessageBox::Ok);
}

void ZlcGlobalParamsDLg::OnAdvShortcutActivated()
{
    auto *pDialog = new ZlcAdvCommandsDlg(this);
    pDialog->exec();
    pDialog->deleteLater();
}
