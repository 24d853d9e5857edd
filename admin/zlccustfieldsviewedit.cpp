// The custom-fields tab at work: the list, the editor with its modes, the
// choices, and the transactions of the view's own connection.
#include "admin/zlccustfieldsview.h"
#include "admin/zlccustfieldsview_p.h"

#include "admin/zlccustfieldspreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSignalBlocker>
#include <QSqlRecord>

#include "admin/zlccustfieldchoicedlg.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

namespace {

// The refusal message in OnAddChoice spells this number out, so the two must change together.
const int kMaxRadioChoices = 8;
// The longest value each destination column takes, by StoreIn code.
const int kStoreInMaxLength[] = {0, 60, 80, 60, 60, 60, 255, 255, 255};

} // namespace

// ---- connections ----------------------------------------------------------

QSqlDatabase ZlcCustFieldsView::workDatabase() const
{
    // While a field is open its row and choices are uncommitted, so only the view's own connection
    // sees them. Reads made for the open field must come through here, or they would show the
    // state before the edit.
    return m_bInTransaction ? m_own.current() : ZlcGlobal::sharedDatabase();
}

// On success the caller must end the transaction, by a commit or through endTransaction. On
// failure the user has already been told and the flag stays false, so callers just return.
bool ZlcCustFieldsView::beginTransaction()
{
    QString sError;
    QSqlDatabase db = m_own.database(&sError);
    if (db.isValid() && db.transaction()) {
        // From here on workDatabase() hands out the view's own connection instead of the shared
        // one.
        m_bInTransaction = true;
        return true;
    }
    showDatabaseError(db.isValid() ? sqlErrorText(db.lastError()) : sError);
    return false;
}

void ZlcCustFieldsView::endTransaction(bool bCommit)
{
    // With nothing open this does nothing, so a caller need not know whether a transaction was
    // started.
    if (!m_bInTransaction)
        return;
    QSqlDatabase db = m_own.current();
    if (bCommit)
        db.commit();
    else
        db.rollback();
    m_bInTransaction = false;
}

// Runs the statements in list order as one unit: either all are committed, or the first failure
// rolls back those before it. It opens its own transaction, so it is called only while no field is
// open. Values are bound by position and must stand in the order of the question marks.
bool ZlcCustFieldsView::runInTransaction(const QList<QPair<QString, QVariantList>> &lStatements)
{
    if (!beginTransaction())
        return false;
    QSqlDatabase db = m_own.current();
    for (const auto &statement : lStatements) {
        QSqlQuery query(db);
        query.prepare(statement.first);
        for (const QVariant &value : statement.second)
            query.addBindValue(value);
        if (!query.exec()) {
            // The message box waits for the user, so the text is kept and the transaction rolled
            // back first. Otherwise it would stay open for as long as the box is up.
            const QString sError = sqlErrorText(query.lastError());
            endTransaction(false);
            showDatabaseError(sError);
            return false;
        }
    }
    // Commits directly because endTransaction does not report whether the commit worked. After a
    // failed commit the flag is still set, which is what lets endTransaction(false) roll back.
    if (!db.commit()) {
        const QString sError = sqlErrorText(db.lastError());
        endTransaction(false);
        showDatabaseError(sError);
        return false;
    }
    m_bInTransaction = false;
    return true;
}

void ZlcCustFieldsView::showDatabaseError(const QString &sText)
{
    QMessageBox::critical(this, tr("Stalwen Manager"), sText, QMessageBox::Ok);
}

// ---- the list -------------------------------------------------------------

void ZlcCustFieldsView::rebind(GridTableView *pView, QSqlQueryModel *pModel)
{
    // A new query can bring other columns, which the grid only reads when a
    // model is bound; the focus is set by the caller afterwards.
    const QSignalBlocker blocker(pView);
    // Detaching first makes the second call a real change of model, although the pointer is the
    // same as before. With the signals blocked, no listener hears of a row change halfway through.
    pView->setModel(nullptr);
    pView->setModel(pModel);
}

// Rereads the current client kind's fields, then brings mode, attributes, buttons and preview in
// line with them. It reads through the shared connection, so a field that is still being added is
// not in the list. The focus ends on the first row; a caller that wants another row sets it
// afterwards.
void ZlcCustFieldsView::loadFields()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT FieldID, Position, Label,  CASE Type WHEN 1 THEN 'Text edit' WHEN 2 THEN "
                                 "'Combobox'  WHEN 3 THEN 'Checbox' WHEN 4 THEN 'Radio buttons' ELSE '' END AS Type,  "
                                 "Category FROM Clients_Custom where Clients = :clients ORDER BY Position "));
    query.bindValue(QStringLiteral(":clients"), m_sClient);
    query.exec();
    m_pFieldsModel->setQuery(query);
    rebind(m_pFieldsView, m_pFieldsModel);
    setupFieldColumns();
    // With no row to focus, OnRowChanged is not called, so its work for the empty case is done
    // here: no field, default attributes, buttons refreshed.
    if (m_pFieldsView->rowCount() == 0) {
        m_nMode = Idle;
        m_nFieldId = 0;
        loadFieldAttributes();
        updateControls();
    } else {
        // Set before the focus call, because OnRowChanged returns at once in the Editing and
        // Adding modes.
        m_nMode = Viewing;
        focusFieldRow(0);
    }
    m_pPreview->rebuild(m_sClient);
}

void ZlcCustFieldsView::focusFieldRow(int nRow)
{
    // A focus that is already there moves nothing and tells nothing.
    m_pFieldsView->setFocusedRow(nRow);
    // The handler is therefore called directly, so the attributes are reloaded even when the row
    // number stays the same but another field now stands there. The -1 is a filler, as the old row
    // is ignored.
    OnRowChanged(-1, m_pFieldsView->focusedRow());
}

quint32 ZlcCustFieldsView::fieldIdAt(int nRow) const
{
    // The view's row is translated to the model's row before the record is read. A value that is
    // null or no number gives 0, which the view treats as no field.
    return m_pFieldsModel->record(m_pFieldsView->modelRow(nRow)).value(QStringLiteral("FieldID")).toUInt();
}

int ZlcCustFieldsView::fieldPositionAt(int nRow) const
{
    // This is the stored Position, which starts at 1 for the first field added, not the row
    // number, which starts at 0.
    return m_pFieldsModel->record(m_pFieldsView->modelRow(nRow)).value(QStringLiteral("Position")).toInt();
}

int ZlcCustFieldsView::choiceCount() const
{
    return m_pChoicesView->rowCount();
}

// Makes the focused row the current field and derives the mode from it. With three rows, 0 to 2
// select a field and lead to Viewing, while -1 or 3 leads to Idle with the ID 0. Attributes come
// before controls, since updateControls reads the type and the choice count just loaded.
void ZlcCustFieldsView::OnRowChanged(int nOldRow, int nNewRow)
{
    Q_UNUSED(nOldRow);
    if (m_nMode == Editing || m_nMode == Adding)
        return; // the list is locked while a field is open
    if (nNewRow >= 0 && nNewRow < m_pFieldsView->rowCount()) {
        m_nFieldId = fieldIdAt(nNewRow);
        m_nMode = Viewing;
    } else {
        m_nFieldId = 0;
        m_nMode = Idle;
    }
    loadFieldAttributes();
    updateControls();
}

void ZlcCustFieldsView::OnClientsChanged(int nIdx)
{
    // The item's data holds the client code used in the queries. It is stored first because the
    // calls below work for the client kind in m_sClient.
    m_sClient = m_pForm->cmb_Clients->itemData(nIdx).toString();
    m_pPreview->showClient(m_sClient);
    fillReservedCategories();
    loadFields();
    // The product types apply to this client kind alone; OnSave writes zeros for them with any
    // other.
    const bool bPc = m_sClient == QLatin1String("PCX");
    m_pForm->lblProdTypes->setVisible(bPc);
    m_pForm->frm_EnableProdTypes->setVisible(bPc);
}

// ---- the editor -----------------------------------------------------------

void ZlcCustFieldsView::setStoreInIndex(int nIndex)
{
    // A code outside 1 to 8, such as 9 or -1, falls back to entry 0, which validateField and
    // choiceButtonsReady treat as not chosen. This also keeps the index within the nine entries of
    // kStoreInMaxLength.
    m_pForm->cmb_StoreIn->setCurrentIndex(nIndex >= 1 && nIndex <= 8 ? nIndex : 0);
}

// Fills the attributes box from the row of m_nFieldId, or with the defaults for a new field when
// the ID is 0, and then loads the choices. Callers set m_nFieldId first and call updateControls
// afterwards.
void ZlcCustFieldsView::loadFieldAttributes()
{
    // Filling the editor for display is no type change of the field.
    m_bLoadingAttributes = true;
    QCheckBox *const products[] = {m_pForm->cbx_EnblDesktop,  m_pForm->cbx_EnblWorkst, m_pForm->cbx_EnblAllInOne,
                                   m_pForm->cbx_EnblTabletPC, m_pForm->cbx_EnblLaptop, m_pForm->cbx_EnblServer};
    if (m_nFieldId != 0) {
        QSqlQuery query(workDatabase());
        query.prepare(QStringLiteral("SELECT * FROM Clients_Custom WHERE FieldID = :id"));
        query.bindValue(QStringLiteral(":id"), m_nFieldId);
        if (query.exec() && query.next()) {
            m_pForm->lbl_PositionVal->setText(QString::number(query.value(QStringLiteral("Position")).toInt()));
            m_pForm->lne_DeviceCategory->setText(query.value(QStringLiteral("Category")).toString());
            m_pForm->lne_FieldLabel->setText(query.value(QStringLiteral("Label")).toString());
            const int nType = query.value(QStringLiteral("Type")).toInt();
            m_pForm->cmb_FieldTypes->setCurrentIndex(nType >= 1 && nType <= 4 ? nType : 0);
            m_pForm->sbx_FieldLength->setValue(query.value(QStringLiteral("Length")).toInt());
            setStoreInIndex(query.value(QStringLiteral("StoreIn")).toInt());
            m_pForm->cbx_Mandatory->setChecked(query.value(QStringLiteral("Mandatory")).toInt() != 0);
            // Paired by index with the products array above, so both must keep the same order:
            // index 1 is cbx_EnblWorkst and the Workstation column.
            const char *const columns[] = {"Desktop", "Workstation", "AllInOne", "TabletPC", "Laptop", "Server"};
            for (int nIndex = 0; nIndex < 6; ++nIndex)
                products[nIndex]->setChecked(query.value(QLatin1String(columns[nIndex])).toInt() != 0);
        }
    } else {
        // The place a new field will get: with three fields listed it shows 4, the same sum OnSave
        // uses.
        m_pForm->lbl_PositionVal->setText(QString::number(m_pFieldsView->rowCount() + 1));
        m_pForm->lne_DeviceCategory->clear();
        m_pForm->lne_FieldLabel->clear();
        m_pForm->cmb_FieldTypes->setCurrentIndex(0);
        m_pForm->sbx_FieldLength->setValue(10);
        m_pForm->cmb_StoreIn->setCurrentIndex(0);
        m_pForm->cbx_Mandatory->setChecked(false);
        // Cleared before the loop, so the six product boxes end up checked even if this change
        // runs OnSelUnselProdTypes.
        m_pForm->cbx_SelUnselAll->setChecked(false);
        for (QCheckBox *pBox : products)
            pBox->setChecked(true);
    }
    // The flag matters when OnAddField calls, because the mode is Adding by then. Without it,
    // resetting the type combobox could pass for a choice of the user and run the choice deletions
    // in OnFieldTypeChanged.
    m_bLoadingAttributes = false;
    loadChoices();
}

// Shows the choices of the current field as the open transaction sees them, including those not
// yet saved. Anything that depends on choiceCount() must run after this, since the count is taken
// from the grid's rows.
void ZlcCustFieldsView::loadChoices()
{
    QSqlQuery query(workDatabase());
    query.prepare(QStringLiteral("SELECT d.ID, d.VLabel, d.Value, d.Def FROM Clients_CustomData d  WHERE d.FieldID = "
                                 ":id ORDER BY d.ID"));
    query.bindValue(QStringLiteral(":id"), m_nFieldId);
    query.exec();
    m_pChoicesModel->setQuery(query);
    rebind(m_pChoicesView, m_pChoicesModel);
    setupChoiceColumns();
}

// Derives the enabled state of the controls from the mode, the chosen type, the focused row and
// the number of choices. It changes none of these, so it can be called again at any time, and has
// to be after one of them changes.
void ZlcCustFieldsView::updateControls()
{
    const bool bOpen = m_nMode == Editing || m_nMode == Adding;
    const int nType = fieldTypeIndex(m_pForm->cmb_FieldTypes->currentText());
    // Combobox and radio buttons are the types whose choices the administrator adds and deletes.
    const bool bChoiceType = nType == 2 || nType == 4;
    const bool bHasChoices = choiceCount() > 0;
    const int nRow = m_pFieldsView->focusedRow();
    const bool bRow = nRow >= 0 && nRow < m_pFieldsView->rowCount();
    m_pFieldsGrid->setEnabled(!bOpen);
    m_pForm->cmb_Clients->setEnabled(!bOpen);
    m_pForm->btn_NewField->setEnabled(!bOpen);
    m_pForm->btn_Save->setEnabled(bOpen);
    m_pForm->btn_Cancel->setEnabled(bOpen);
    m_pForm->btn_EditField->setEnabled(m_nMode == Viewing);
    m_pForm->btn_DelField->setEnabled(m_nMode == Viewing);
    // The ends of the list have one direction only: of three rows, row 0 can move down, row 2 can
    // move up and row 1 can do both.
    m_pForm->btn_FieldUp->setEnabled(!bOpen && bRow && nRow > 0);
    m_pForm->btn_FieldDown->setEnabled(!bOpen && bRow && nRow < m_pFieldsView->rowCount() - 1);
    m_pForm->btn_NewChoice->setEnabled(bOpen && bChoiceType);
    // Needs no choice type, unlike adding and deleting: the two fixed choices of a check box may
    // be edited, but their number stays at two.
    m_pForm->btn_EditChoice->setEnabled(bOpen && bHasChoices);
    m_pForm->btn_DelChoice->setEnabled(bOpen && bChoiceType && bHasChoices);
    m_pForm->cmb_FieldTypes->setEnabled(bOpen);
    // Only text edits and comboboxes have a length to set; OnFieldTypeChanged puts it back to 10
    // for check boxes and radio buttons.
    m_pForm->sbx_FieldLength->setEnabled(bOpen && (nType == 1 || nType == 2));
    for (QWidget *pInput : {static_cast<QWidget *>(m_pForm->lne_FieldLabel), static_cast<QWidget *>(m_pForm->lne_DeviceCategory),
                            static_cast<QWidget *>(m_pForm->cmb_StoreIn), static_cast<QWidget *>(m_pForm->cbx_Mandatory)})
        pInput->setEnabled(bOpen && nType >= 1);
    m_pChoicesGrid->setEnabled(bOpen && nType >= 2);
    for (QCheckBox *pBox : {m_pForm->cbx_SelUnselAll, m_pForm->cbx_EnblDesktop, m_pForm->cbx_EnblWorkst, m_pForm->cbx_EnblAllInOne, m_pForm->cbx_EnblTabletPC,
                            m_pForm->cbx_EnblLaptop, m_pForm->cbx_EnblServer})
        pBox->setEnabled(bOpen && nType >= 1);
}

void ZlcCustFieldsView::OnSelUnselProdTypes(bool bChecked)
{
    for (QCheckBox *pBox :
         {m_pForm->cbx_EnblDesktop, m_pForm->cbx_EnblWorkst, m_pForm->cbx_EnblAllInOne, m_pForm->cbx_EnblTabletPC, m_pForm->cbx_EnblLaptop, m_pForm->cbx_EnblServer})
        pBox->setChecked(bChecked);
}

void ZlcCustFieldsView::OnUpperCase(QString sText)
{
    // Works only as a slot called by a line edit's signal. In a direct call there is no sender,
    // and the text stays as it is.
    auto *pEdit = qobject_cast<QLineEdit *>(sender());
    if (!pEdit)
        return;
    // setText moves the cursor to the end, so without restoring it a letter typed in the middle of
    // the text would throw the user out of place.
    const int nCursor = pEdit->cursorPosition();
    pEdit->setText(sText.toUpper());
    pEdit->setCursorPosition(nCursor);
}

// ---- adding, editing, saving ----------------------------------------------

void ZlcCustFieldsView::OnAddField()
{
    // Opens a transaction, shows the defaults and inserts a placeholder row. The row is needed at
    // once because choices refer to their field by FieldID, and they can be added before Save.
    // Save later fills the row with an UPDATE, and Cancel removes it by rolling back.
    if (m_nMode != Idle && m_nMode != Viewing)
        return;
    if (!beginTransaction())
        return;
    // Set before the selection is cleared, so that a row change caused by clearing it is ignored
    // by OnRowChanged.
    m_nMode = Adding;
    m_pFieldsView->clearSelection();
    // The ID 0 makes loadFieldAttributes show the defaults; the real ID is known only after the
    // INSERT below.
    m_nFieldId = 0;
    loadFieldAttributes();
    updateControls();
    QSqlQuery query(m_own.current());
    query.prepare(QStringLiteral(
        "INSERT INTO Clients_Custom (Clients, Label, Type, Position, Length, Mandatory, Category, StoreIn, Laptop, "
        "Desktop, AllInOne, Workstation, TabletPC, Server) VALUES (:clients, '', 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, 0)"));
    query.bindValue(QStringLiteral(":clients"), m_sClient);
    if (query.exec())
        m_nFieldId = query.lastInsertId().toUInt();
    m_pForm->cmb_FieldTypes->setFocus();
}

void ZlcCustFieldsView::OnEditField()
{
    // The mode is tested first, so no transaction is begun when there is no saved field to edit.
    // If the transaction cannot start, the mode remains Viewing.
    if (m_nMode != Viewing || !beginTransaction())
        return;
    m_nMode = Editing;
    updateControls();
    m_pForm->cmb_FieldTypes->setFocus();
}

// Adapts the stored choices and the dependent inputs to the newly chosen type. The statements run
// in the open transaction, so Cancel brings back choices that a change of type removed.
void ZlcCustFieldsView::OnFieldTypeChanged(QString sFieldType)
{
    if ((m_nMode != Editing && m_nMode != Adding) || m_bLoadingAttributes)
        return;
    switch (fieldTypeIndex(sFieldType)) {
    case 0:
        m_pForm->lne_DeviceCategory->clear();
        m_pForm->lne_FieldLabel->clear();
        m_pForm->sbx_FieldLength->setValue(10);
        m_pForm->cmb_StoreIn->setCurrentIndex(0);
        for (QCheckBox *pBox : {m_pForm->cbx_Mandatory, m_pForm->cbx_SelUnselAll, m_pForm->cbx_EnblDesktop, m_pForm->cbx_EnblWorkst, m_pForm->cbx_EnblAllInOne,
                                m_pForm->cbx_EnblTabletPC, m_pForm->cbx_EnblLaptop, m_pForm->cbx_EnblServer})
            pBox->setChecked(false);
        removeAllChoices();
        break;
    case 1:
        removeAllChoices();
        break;
    case 2:
        // Only the fixed check box pair goes. Choices entered for radio buttons survive a switch
        // to a combobox, and the same holds the other way round.
        removeCheckBoxChoices();
        break;
    case 3:
        m_pForm->sbx_FieldLength->setValue(10);
        setCheckBoxChoices();
        break;
    case 4:
        m_pForm->sbx_FieldLength->setValue(10);
        removeCheckBoxChoices();
        break;
    }
    // The grid is reloaded first because updateControls counts its rows to decide on the choice
    // buttons.
    loadChoices();
    updateControls();
}

// Runs one statement with a single placeholder, which is a field's ID or a choice's ID depending
// on the SQL given. It uses the open transaction if there is one.
bool ZlcCustFieldsView::runChoiceStatement(const QString &sSql, quint32 nId)
{
    // The reload of the choices that follows shows what is there.
    QSqlQuery query(workDatabase());
    query.prepare(sSql);
    query.addBindValue(nId);
    return query.exec();
}

void ZlcCustFieldsView::removeAllChoices()
{
    runChoiceStatement(QStringLiteral("DELETE FROM Clients_CustomData WHERE FieldID = ?"), m_nFieldId);
}

void ZlcCustFieldsView::removeCheckBoxChoices()
{
    runChoiceStatement(QStringLiteral("DELETE FROM Clients_CustomData WHERE FieldID = ? AND VLabel IN ('(Unchecked)', "
                                "'(Checked)')"),
                 m_nFieldId);
}

void ZlcCustFieldsView::setCheckBoxChoices()
{
    // Old choices are deleted first, so choosing the type again does not pile up pairs. The
    // INSERTs name no columns and so depend on the number and order of the table's columns.
    const char *const statements[] = {
        "DELETE FROM Clients_CustomData WHERE FieldID = ?",
        "INSERT INTO Clients_CustomData VALUES (NULL, ?, '(Unchecked)', 0, 1)",
        "INSERT INTO Clients_CustomData  VALUES (NULL, ?, '(Checked)', 1, 0)",
    };
    // Stops at the first failure, so the pair is not added to choices that could not be deleted.
    for (const char *pStatement : statements)
        if (!runChoiceStatement(QLatin1String(pStatement), m_nFieldId))
            return;
}

// True if the category is reserved or used by another field of the same client kind. The field's
// own row is left out, so saving it with its category unchanged is accepted; another client kind
// may use the same category.
bool ZlcCustFieldsView::categoryExists()
{
    const QString sCategory = m_pForm->lne_DeviceCategory->text().trimmed();
    if (m_lReserved.contains(sCategory))
        return true;
    QSqlQuery query(workDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom WHERE Category = :category AND FieldID <> :id "
                                 "AND Clients = :clients"));
    query.bindValue(QStringLiteral(":category"), sCategory);
    query.bindValue(QStringLiteral(":id"), m_nFieldId);
    query.bindValue(QStringLiteral(":clients"), m_sClient);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Checks the form from top to bottom and stops at the first problem, so the user gets one message
// at a time and the focus on the input concerned. Nothing is written here.
bool ZlcCustFieldsView::validateField()
{
    // Returns false in every case, so a check can report and leave in one statement.
    auto refuse = [this](const QString &sMessage, QWidget *pFocus) {
        QMessageBox::information(this, tr("Stalwen Manager"), sMessage, QMessageBox::Ok);
        pFocus->setFocus();
        return false;
    };
    const int nType = fieldTypeIndex(m_pForm->cmb_FieldTypes->currentText());
    if (m_pForm->cmb_FieldTypes->currentIndex() == 0)
        return refuse(tr("Please choose a field type."), m_pForm->cmb_FieldTypes);
    if (m_pForm->lne_FieldLabel->text().trimmed().isEmpty())
        return refuse(tr("Please choose a label for the field."), m_pForm->lne_FieldLabel);
    if (m_pForm->lne_DeviceCategory->text().trimmed().isEmpty())
        return refuse(tr("Please choose a device category."), m_pForm->lne_DeviceCategory);
    if (categoryExists())
        return refuse(tr("This device category already exists.\nPlease choose another."), m_pForm->lne_DeviceCategory);
    if (m_pForm->cmb_StoreIn->currentIndex() == 0)
        return refuse(tr("Please choose a store-value-in field."), m_pForm->cmb_StoreIn);
    // A combobox needs one choice and radio buttons two. The count comes from the grid, so it
    // includes choices added since the field was opened.
    if (nType == 2 && choiceCount() == 0)
        return refuse(tr("Please add at least one choice value for the combobox."), m_pChoicesGrid);
    if (nType == 4 && choiceCount() < 2)
        return refuse(tr("Please add at least two choice values for the radiobuttons."), m_pChoicesGrid);
    return true;
}

// Writes the form into the field's row and commits it together with the choice changes made since
// the field was opened. An UPDATE serves both modes, because OnAddField has already inserted the
// row of a new field.
void ZlcCustFieldsView::OnSave()
{
    if ((m_nMode != Editing && m_nMode != Adding) || !validateField())
        return;
    const bool bPc = m_sClient == QLatin1String("PCX");
    // For other client kinds the boxes are hidden but may still be checked, so their state is
    // ignored and 0 is stored.
    auto product = [bPc](const QCheckBox *pBox) { return bPc && pBox->isChecked() ? 1 : 0; };
    const int nFocused = m_pFieldsView->focusedRow();
    // The placeholder of a new field is not in the list, so with four fields listed the new one
    // gets position 5. An edited field keeps its stored position.
    const int nPosition = m_nMode == Adding ? m_pFieldsView->rowCount() + 1 : fieldPositionAt(nFocused);
    QSqlQuery query(m_own.current());
    query.prepare(QStringLiteral(
        "UPDATE Clients_Custom SET Label = :Label, Type = :Type, Position = :Position,  Length = :Length, Mandatory = "
        ":Mandatory, Category = :Category, StoreIn = :StoreIn,  Laptop = :Laptop, Desktop = :Desktop, AllInOne = "
        ":AllInOne, Workstation = :Workstation,  TabletPC = :TabletPC, Server = :Server WHERE FieldID = :FieldID "));
    query.bindValue(QStringLiteral(":Label"), m_pForm->lne_FieldLabel->text().trimmed());
    query.bindValue(QStringLiteral(":Type"), fieldTypeIndex(m_pForm->cmb_FieldTypes->currentText()));
    query.bindValue(QStringLiteral(":Position"), nPosition);
    query.bindValue(QStringLiteral(":Length"), m_pForm->sbx_FieldLength->value());
    query.bindValue(QStringLiteral(":Mandatory"), m_pForm->cbx_Mandatory->isChecked() ? 1 : 0);
    query.bindValue(QStringLiteral(":Category"), m_pForm->lne_DeviceCategory->text().trimmed());
    query.bindValue(QStringLiteral(":StoreIn"), m_pForm->cmb_StoreIn->currentIndex());
    query.bindValue(QStringLiteral(":Laptop"), product(m_pForm->cbx_EnblLaptop));
    query.bindValue(QStringLiteral(":Desktop"), product(m_pForm->cbx_EnblDesktop));
    query.bindValue(QStringLiteral(":AllInOne"), product(m_pForm->cbx_EnblAllInOne));
    query.bindValue(QStringLiteral(":Workstation"), product(m_pForm->cbx_EnblWorkst));
    query.bindValue(QStringLiteral(":TabletPC"), product(m_pForm->cbx_EnblTabletPC));
    query.bindValue(QStringLiteral(":Server"), product(m_pForm->cbx_EnblServer));
    query.bindValue(QStringLiteral(":FieldID"), m_nFieldId);
    // A failure keeps the field open, with its transaction: Save again or Cancel.
    if (!query.exec()) {
        showDatabaseError(sqlErrorText(query.lastError()));
        return;
    }
    // Committed here and not through endTransaction, which would clear the flag even if the commit
    // failed and so cut the field off from its open transaction.
    QSqlDatabase db = m_own.current();
    if (!db.commit()) {
        showDatabaseError(sqlErrorText(db.lastError()));
        return;
    }
    // Cleared before the reload, so that workDatabase() returns the shared connection again.
    m_bInTransaction = false;
    // Remembered now, since the mode is overwritten on the next line.
    const bool bAdded = m_nMode == Adding;
    m_nMode = Viewing;
    loadFields();
    // loadFields has focused the first row; a new field has the highest position and is therefore
    // in the last one.
    if (bAdded)
        focusFieldRow(m_pFieldsView->rowCount() - 1);
}

void ZlcCustFieldsView::OnCancel()
{
    if (m_nMode != Editing && m_nMode != Adding)
        return;
    // The rollback comes before anything is reloaded, so the calls below read the stored state. It
    // undoes the placeholder row of a new field as well as every change to the choices.
    endTransaction(false);
    const bool bAdded = m_nMode == Adding;
    // Leaves the open mode first, since OnRowChanged would otherwise return without restoring the
    // attributes.
    m_nMode = Viewing;
    if (!bAdded) {
        // The list was locked during the edit, so the focused row is still that of the edited
        // field, and its stored values replace the discarded input.
        OnRowChanged(0, m_pFieldsView->focusedRow());
    } else if (m_pFieldsView->rowCount() > 0) {
        // Adding cleared the selection, so the view returns to the first field.
        focusFieldRow(0);
    } else {
        m_nMode = Idle;
        m_nFieldId = 0;
        loadFieldAttributes();
        updateControls();
    }
}

// ---- deleting and moving --------------------------------------------------

void ZlcCustFieldsView::OnDelField()
{
    if (m_nMode != Viewing)
        return;
    if (QMessageBox::question(this, tr("Stalwen Manager"), tr("Delete this field, are you sure?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Fields behind the deleted one move up by one. If position 2 of 1 to 4 is deleted, 3 becomes
    // 2 and 4 becomes 3, so the row count plus one remains the next free position.
    const int nPosition = fieldPositionAt(m_pFieldsView->focusedRow());
    // One unit: a failure leaves neither a gap in Position nor orphan choices.
    runInTransaction({
        {QStringLiteral("DELETE FROM Clients_Custom WHERE FieldID = ?"), {m_nFieldId}},
        {QStringLiteral("DELETE FROM Clients_CustomData WHERE FieldID = ?"), {m_nFieldId}},
        {QStringLiteral("UPDATE Clients_Custom SET Position = Position - 1 WHERE Position > ? and Clients = ?"),
         {nPosition, m_sClient}},
    });
    // Reloads after a failure too, so the list shows what is stored in either case.
    loadFields();
}

// Swaps the stored positions of the focused field and its neighbour; nStep is -1 for up and 1 for
// down. Moving row 2 up, with position 3, gives it position 2 and gives the field in row 1
// position 3.
void ZlcCustFieldsView::moveField(int nStep)
{
    const int nRow = m_pFieldsView->focusedRow();
    const int nOther = nRow + nStep;
    // Besides the ends of the list, this refuses to move while a field is open, when the view's
    // own connection already has a transaction running.
    if (m_nMode == Editing || m_nMode == Adding || nRow < 0 || nOther < 0 || nOther >= m_pFieldsView->rowCount())
        return;
    const int nPosition = fieldPositionAt(nRow);
    const quint32 nFieldId = fieldIdAt(nRow);
    const int nOtherPosition = fieldPositionAt(nOther);
    const quint32 nOtherFieldId = fieldIdAt(nOther);
    const QString sSwap = QStringLiteral("UPDATE Clients_Custom SET Position = ? WHERE FieldID = ? ");
    // Between the two updates both fields hold the same position, so a unique index on Position
    // would make the first one fail. The transaction keeps that state from being stored.
    const bool bMoved = runInTransaction({{sSwap, {nOtherPosition, nFieldId}}, {sSwap, {nPosition, nOtherFieldId}}});
    loadFields();
    // The focus follows the moved field, so repeated clicks carry it further. After a failure it
    // stays on the first row, where loadFields put it.
    if (bMoved)
        focusFieldRow(nOther);
}

void ZlcCustFieldsView::OnMoveUp()
{
    moveField(-1);
}

void ZlcCustFieldsView::OnMoveDown()
{
    moveField(1);
}

// ---- choices --------------------------------------------------------------

bool ZlcCustFieldsView::choiceButtonsReady()
{
    if (m_nMode != Editing && m_nMode != Adding)
        return false;
    // The destination sets the longest value a choice may have, and entry 0 has a limit of 0, so
    // no choice can be entered before one is picked.
    if (m_pForm->cmb_StoreIn->currentIndex() == 0) {
        QMessageBox::information(this, tr("Stalwen Manager"),
                                 tr("Please choose a 'Store value in' destination column first."), QMessageBox::Ok);
        m_pForm->cmb_StoreIn->setFocus();
        return false;
    }
    return true;
}

// Opens the choice dialog and tells whether it was accepted. A choice ID of 0 asks for a new
// choice. Callers go through choiceButtonsReady first, so the destination is known: entry 2, for
// example, gives a limit of 80.
bool ZlcCustFieldsView::runChoiceDialog(quint32 nChoiceId, bool bLabelReadOnly)
{
    const int nStoreIn = m_pForm->cmb_StoreIn->currentIndex();
    // The dialog is given the name of the view's own connection, the one on which the uncommitted
    // row of a new field can be seen.
    auto *pDialog = new ZlcCustFieldChoiceDlg(this, m_nFieldId, nChoiceId, kStoreInMaxLength[nStoreIn],
                                              bLabelReadOnly, m_own.name());
    const bool bAccepted = pDialog->exec() == QDialog::Accepted;
    pDialog->deleteLater();
    return bAccepted;
}

void ZlcCustFieldsView::OnAddChoice()
{
    const int nType = fieldTypeIndex(m_pForm->cmb_FieldTypes->currentText());
    if ((nType != 2 && nType != 4) || !choiceButtonsReady())
        return;
    // With seven radio choices an eighth is still accepted; with eight the dialog is not opened.
    // Comboboxes have no such limit.
    if (nType == 4 && choiceCount() >= kMaxRadioChoices) {
        QMessageBox::information(this, tr("Stalwen Manager"),
                                 tr("Radio buttons are limited to a maximum of 8 options. Please use a Combobox "
                                    "instead."),
                                 QMessageBox::Ok);
        return;
    }
    if (runChoiceDialog(0, false)) {
        loadChoices();
        // The first choice added makes the edit and delete buttons usable, so the controls are
        // refreshed as well.
        updateControls();
    }
}

void ZlcCustFieldsView::OnEditChoice()
{
    if (choiceCount() == 0 || !choiceButtonsReady())
        return;
    const int nRow = m_pChoicesView->focusedRow();
    if (nRow < 0)
        return;
    const quint32 nChoiceId =
        m_pChoicesModel->record(m_pChoicesView->modelRow(nRow)).value(QStringLiteral("ID")).toUInt();
    // The label is read-only for an existing choice. Editing leaves the number of choices as it
    // was, so reloading the grid is enough.
    if (runChoiceDialog(nChoiceId, true))
        loadChoices();
}

void ZlcCustFieldsView::OnDelChoice()
{
    const int nType = fieldTypeIndex(m_pForm->cmb_FieldTypes->currentText());
    const int nRow = m_pChoicesView->focusedRow();
    // Checks mode and type itself instead of calling choiceButtonsReady, because deleting a choice
    // does not depend on a destination column.
    if ((m_nMode != Editing && m_nMode != Adding) || (nType != 2 && nType != 4) || nRow < 0)
        return;
    const quint32 nChoiceId =
        m_pChoicesModel->record(m_pChoicesView->modelRow(nRow)).value(QStringLiteral("ID")).toUInt();
    if (QMessageBox::question(this, tr("Stalwen Manager"), tr("Delete this choice, are you sure?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Runs in the open transaction, so Cancel still restores the choice after the user has
    // confirmed.
    runChoiceStatement(QStringLiteral("DELETE FROM Clients_CustomData WHERE ID = ?"), nChoiceId);
    loadChoices();
    updateControls();
}
