/*
 * Fills the custom field editor from Clients_Custom, reacts to the user's input, checks it and
 * saves it, and manages the field's choices in Clients_CustomData. The field's own attributes stay
 * in the inputs until save(), while changes to choices go to the database at once, through the
 * connections of the tab's transaction. The grid of choices is the working copy that the checks
 * count, so after a change to the table loadChoices has to run before updateInputs or validate.
 * The view's mode decides whether a field is open, and the slots that change choices do nothing
 * when none is. The field type, by its index, decides which inputs and choices apply: 0 is no
 * type, 2 the combobox, 3 the check box and 4 the radio buttons.
 */
#include "admin/zlccustfieldeditor.h"

#include "admin/zlccustfieldchoicedlg.h"
#include "admin/zlccustfieldstransaction.h"
#include "admin/zlccustfieldsview_p.h"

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
#include <QSqlRecord>

#include "core/sqlerrortext.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

const int kColumnActivation = 48;
// The message in OnAddChoice spells this number out, so the two must change together.
const int kMaxRadioChoices = 8;
// The longest value each destination column takes, by StoreIn code.
const int kStoreInMaxLength[] = {0, 60, 80, 60, 60, 60, 255, 255, 255};

// Categories a custom field may not take. They are in upper case because categoryExists compares
// case-sensitively and OnUpperCase raises what the user types.
const char *const kReservedCategories[] = {
    "ACCELEROM", "AUDIO",    "BATTERY",  "BCAMERA",    "BLUETOOTH", "BOARD",     "BUTTONS",     "COA",
    "CPU",       "FCAMERA",  "FLASHLIGHT", "HEADPHONES", "KEYBOARD", "LCD",       "MICROPHONE",  "NETWORK",
    "OPTICAL",   "OTHER",    "PORT",     "PRINTER",    "PROXIMITY", "RAID",      "RAM",         "SPEAKERS",
    "STORAGE",   "TELEPHONY", "TOUCHPAD", "TOUCHSCREEN", "VIBRATION", "VIDEO",    "WEBCAM",      "WIFI",
};

} // namespace

// The model is a child of the view, which deletes it in the end. The destructor still uses it, so
// the editor must go before the view's children do.
ZlcCustFieldEditor::ZlcCustFieldEditor(ZlcCustFieldsView *pView, ZlcCustFieldsView::Form &form,
                                       ZlcCustFieldsTransaction &transaction)
    : m_pView(pView), m_form(form), m_transaction(transaction), m_pChoicesModel(new QSqlQueryModel(pView))
{
}

// Until this has run, categoryExists knows just the categories in the table.
void ZlcCustFieldEditor::fillReservedCategories()
{
    for (const char *pWord : kReservedCategories)
        m_lReserved.append(QLatin1String(pWord));
}

ZlcCustFieldEditor::~ZlcCustFieldEditor()
{
    // The model holds a query on the tab's connections: let it go first.
    m_pChoicesModel->clear();
}

// Adding counts as open just like editing; the slots and updateInputs rely on this to keep a field
// that is merely shown unchanged.
bool ZlcCustFieldEditor::isFieldOpen() const
{
    return m_pView->mode() == ZlcCustFieldsView::Editing || m_pView->mode() == ZlcCustFieldsView::Adding;
}

void ZlcCustFieldEditor::bindChoices()
{
    m_form.pChoicesView->setModel(m_pChoicesModel);
}

void ZlcCustFieldEditor::connectInputs()
{
    // clicked comes from the user, not from setChecked, so resetting this box in code does not
    // overwrite the product boxes.
    connect(m_form.cbx_SelUnselAll, &QCheckBox::clicked, this, &ZlcCustFieldEditor::OnSelUnselProdTypes);
    // currentTextChanged also fires when code sets the index, which is why loadAttributes raises
    // m_bLoadingAttributes while it fills the form.
    connect(m_form.cmb_FieldTypes, &QComboBox::currentTextChanged, this, &ZlcCustFieldEditor::OnFieldTypeChanged);
    // textEdited does not fire on setText, so OnUpperCase can rewrite the text without calling
    // itself again.
    connect(m_form.lne_DeviceCategory, &QLineEdit::textEdited, this, &ZlcCustFieldEditor::OnUpperCase);
    connect(m_form.btn_NewChoice, &QPushButton::clicked, this, &ZlcCustFieldEditor::OnAddChoice);
    connect(m_form.btn_EditChoice, &QPushButton::clicked, this, &ZlcCustFieldEditor::OnEditChoice);
    connect(m_form.btn_DelChoice, &QPushButton::clicked, this, &ZlcCustFieldEditor::OnDelChoice);
}

// Looks the columns up by name and skips those the view does not have, so it can also run on a
// grid without columns.
void ZlcCustFieldEditor::setupChoiceColumns()
{
    GridTableView *pView = m_form.pChoicesView;
    ZlxQtitanGridCfg::setupColumns(pView, kColumnActivation);
    ZlxQtitanGridCfg::resetColumnEditors(pView);
    ZlxQtitanGridCfg::applyGridPalette(pView);
    // Hidden, but needed: OnEditChoice and OnDelChoice read the ID from the model's record.
    if (GridTableColumn *pId = pView->columnByName(QStringLiteral("ID")))
        pId->setVisible(false);
    const struct {
        const char *pName;
        QString sCaption;
    } captions[] = {{"VLabel", tr("Label")}, {"Value", tr("Value")}, {"Def", tr("Default")}};
    for (const auto &caption : captions)
        if (GridTableColumn *pColumn = pView->columnByName(QLatin1String(caption.pName)))
            pColumn->setCaption(caption.sCaption);
    if (GridTableColumn *pDefault = pView->columnByName(QStringLiteral("Def"))) {
        pDefault->setEditorKind(GridEditorKind::CheckBox);
        pDefault->setAlignment(Qt::AlignCenter);
        pDefault->setMaxWidth(140);
        // The tick is for display; the mark is changed in the choice dialog, which also clears it
        // on the field's other choices.
        pDefault->setEditable(false);
    }
}

// ---- the inputs -----------------------------------------------------------

void ZlcCustFieldEditor::setStoreInIndex(int nIndex)
{
    // A code outside 1 to 8, such as 12, becomes 0, which validate refuses. The upper bound
    // matches the last index of kStoreInMaxLength, which runChoiceDialog reads with this combo
    // box's index.
    m_form.cmb_StoreIn->setCurrentIndex(nIndex >= 1 && nIndex <= 8 ? nIndex : 0);
}

// Shows the current field's row, or the defaults for a new field when the id is 0, and then its
// choices. Which inputs are enabled is not touched here; that is left to updateInputs.
void ZlcCustFieldEditor::loadAttributes()
{
    // Filling the editor for display is no type change of the field.
    m_bLoadingAttributes = true;
    // Paired by index with the column names further down, so both lists must keep the same order.
    QCheckBox *const products[] = {m_form.cbx_EnblDesktop,  m_form.cbx_EnblWorkst, m_form.cbx_EnblAllInOne,
                                   m_form.cbx_EnblTabletPC, m_form.cbx_EnblLaptop, m_form.cbx_EnblServer};
    const quint32 nFieldId = m_pView->currentFieldId();
    if (nFieldId != 0) {
        QSqlQuery query(m_transaction.database());
        query.prepare(QStringLiteral("SELECT * FROM Clients_Custom WHERE FieldID = :id"));
        query.bindValue(QStringLiteral(":id"), nFieldId);
        if (query.exec() && query.next()) {
            m_form.lbl_PositionVal->setText(QString::number(query.value(QStringLiteral("Position")).toInt()));
            m_form.lne_DeviceCategory->setText(query.value(QStringLiteral("Category")).toString());
            m_form.lne_FieldLabel->setText(query.value(QStringLiteral("Label")).toString());
            const int nType = query.value(QStringLiteral("Type")).toInt();
            // The combo box index is the stored type code; an unknown code shows as 0, no type
            // chosen.
            m_form.cmb_FieldTypes->setCurrentIndex(nType >= 1 && nType <= 4 ? nType : 0);
            m_form.sbx_FieldLength->setValue(query.value(QStringLiteral("Length")).toInt());
            setStoreInIndex(query.value(QStringLiteral("StoreIn")).toInt());
            m_form.cbx_Mandatory->setChecked(query.value(QStringLiteral("Mandatory")).toInt() != 0);
            const char *const columns[] = {"Desktop", "Workstation", "AllInOne", "TabletPC", "Laptop", "Server"};
            for (int nIndex = 0; nIndex < 6; ++nIndex)
                products[nIndex]->setChecked(query.value(QLatin1String(columns[nIndex])).toInt() != 0);
        }
    } else {
        // A new field goes after the existing ones: with 5 rows in the grid it shows position 6.
        m_form.lbl_PositionVal->setText(QString::number(m_form.pFieldsView->rowCount() + 1));
        m_form.lne_DeviceCategory->clear();
        m_form.lne_FieldLabel->clear();
        m_form.cmb_FieldTypes->setCurrentIndex(0);
        m_form.sbx_FieldLength->setValue(10);
        m_form.cmb_StoreIn->setCurrentIndex(0);
        m_form.cbx_Mandatory->setChecked(false);
        m_form.cbx_SelUnselAll->setChecked(false);
        for (QCheckBox *pBox : products)
            pBox->setChecked(true);
    }
    // Must be lowered again, or OnFieldTypeChanged would go on ignoring the user's own type
    // changes.
    m_bLoadingAttributes = false;
    loadChoices();
}

// Reads the choices again on the transaction's connection, so changes that are not yet committed
// show up too.
void ZlcCustFieldEditor::loadChoices()
{
    QSqlQuery query(m_transaction.database());
    query.prepare(QStringLiteral("SELECT d.ID, d.VLabel, d.Value, d.Def FROM Clients_CustomData d  WHERE d.FieldID = "
                                 ":id ORDER BY d.ID"));
    query.bindValue(QStringLiteral(":id"), m_pView->currentFieldId());
    query.exec();
    m_pChoicesModel->setQuery(query);
    // The columns are set up after the rebinding, since the setup looks them up in the view as it
    // is then bound.
    rebindCustFieldsGrid(m_form.pChoicesView, m_pChoicesModel);
    setupChoiceColumns();
}

// Works from the type in the combo box and the rows in the grid, not from the database. For an
// open check box field (3) with its two choices, Edit and the grid are on, while New, Delete and
// the length are off.
void ZlcCustFieldEditor::updateInputs()
{
    const bool bOpen = isFieldOpen();
    const int nType = ZlcCustFieldsView::fieldTypeIndex(m_form.cmb_FieldTypes->currentText());
    const bool bChoiceType = nType == 2 || nType == 4;
    const bool bHasChoices = choiceCount() > 0;
    m_form.btn_NewChoice->setEnabled(bOpen && bChoiceType);
    // Unlike New and Delete, this does not ask for a combobox or radio type, so the values of a
    // check box's two choices can be edited.
    m_form.btn_EditChoice->setEnabled(bOpen && bHasChoices);
    m_form.btn_DelChoice->setEnabled(bOpen && bChoiceType && bHasChoices);
    m_form.cmb_FieldTypes->setEnabled(bOpen);
    // The length can be set for types 1 and 2; OnFieldTypeChanged puts it back to 10 for the
    // others.
    m_form.sbx_FieldLength->setEnabled(bOpen && (nType == 1 || nType == 2));
    // The casts give the braced list one element type, without which the loop would not compile.
    for (QWidget *pInput : {static_cast<QWidget *>(m_form.lne_FieldLabel), static_cast<QWidget *>(m_form.lne_DeviceCategory),
                            static_cast<QWidget *>(m_form.cmb_StoreIn), static_cast<QWidget *>(m_form.cbx_Mandatory)})
        pInput->setEnabled(bOpen && nType >= 1);
    m_form.grd_Choices->setEnabled(bOpen && nType >= 2);
    for (QCheckBox *pBox : {m_form.cbx_SelUnselAll, m_form.cbx_EnblDesktop, m_form.cbx_EnblWorkst, m_form.cbx_EnblAllInOne, m_form.cbx_EnblTabletPC,
                            m_form.cbx_EnblLaptop, m_form.cbx_EnblServer})
        pBox->setEnabled(bOpen && nType >= 1);
}

void ZlcCustFieldEditor::OnSelUnselProdTypes(bool bChecked)
{
    for (QCheckBox *pBox :
         {m_form.cbx_EnblDesktop, m_form.cbx_EnblWorkst, m_form.cbx_EnblAllInOne, m_form.cbx_EnblTabletPC, m_form.cbx_EnblLaptop, m_form.cbx_EnblServer})
        pBox->setChecked(bChecked);
}

// Meant to be called by a signal: sender() gives the line edit to rewrite, and a direct call finds
// none and does nothing.
void ZlcCustFieldEditor::OnUpperCase(QString sText)
{
    auto *pEdit = qobject_cast<QLineEdit *>(sender());
    if (!pEdit)
        return;
    // setText moves the cursor to the end, so its place is kept and restored; otherwise typing in
    // the middle of a word would jump.
    const int nCursor = pEdit->cursorPosition();
    pEdit->setText(sText.toUpper());
    pEdit->setCursorPosition(nCursor);
}

// Adapts the inputs and the stored choices to a type the user has just picked. Choices are deleted
// or inserted right away, not at save. Switching between combobox and radio buttons keeps the
// user's choices, while type 1 and no type drop them.
void ZlcCustFieldEditor::OnFieldTypeChanged(QString sFieldType)
{
    if (!isFieldOpen() || m_bLoadingAttributes)
        return;
    switch (ZlcCustFieldsView::fieldTypeIndex(sFieldType)) {
    case 0:
        m_form.lne_DeviceCategory->clear();
        m_form.lne_FieldLabel->clear();
        m_form.sbx_FieldLength->setValue(10);
        m_form.cmb_StoreIn->setCurrentIndex(0);
        for (QCheckBox *pBox : {m_form.cbx_Mandatory, m_form.cbx_SelUnselAll, m_form.cbx_EnblDesktop, m_form.cbx_EnblWorkst, m_form.cbx_EnblAllInOne,
                                m_form.cbx_EnblTabletPC, m_form.cbx_EnblLaptop, m_form.cbx_EnblServer})
            pBox->setChecked(false);
        removeAllChoices();
        break;
    case 1:
        removeAllChoices();
        break;
    // A change from check box to combobox removes just the two fixed choices; a change from radio
    // buttons finds none of them and keeps what is there.
    case 2:
        removeCheckBoxChoices();
        break;
    // A check box has exactly its two fixed choices, so whatever the field had before is replaced.
    case 3:
        m_form.sbx_FieldLength->setValue(10);
        setCheckBoxChoices();
        break;
    case 4:
        m_form.sbx_FieldLength->setValue(10);
        removeCheckBoxChoices();
        break;
    }
    // The reload comes first because updateInputs counts the grid's rows to enable Edit and
    // Delete.
    loadChoices();
    updateInputs();
}

// ---- checking and saving --------------------------------------------------

bool ZlcCustFieldEditor::categoryExists()
{
    const QString sCategory = m_form.lne_DeviceCategory->text().trimmed();
    // The built-in words are refused for each client, without asking the database.
    if (m_lReserved.contains(sCategory))
        return true;
    QSqlQuery query(m_transaction.database());
    // The field's own row is left out, or saving it with an unchanged category would be refused.
    // The check covers one client, so another client may use the same category.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Clients_Custom WHERE Category = :category AND FieldID <> :id "
                                 "AND Clients = :clients"));
    query.bindValue(QStringLiteral(":category"), sCategory);
    query.bindValue(QStringLiteral(":id"), m_pView->currentFieldId());
    query.bindValue(QStringLiteral(":clients"), m_pView->currentClient());
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Stops at the first problem, tells the user and moves the focus to the input concerned. It writes
// nothing, and save() does not repeat these checks, so it belongs before save().
bool ZlcCustFieldEditor::validate()
{
    // Returns false so that each check can report and leave in one statement.
    auto refuse = [this](const QString &sMessage, QWidget *pFocus) {
        QMessageBox::information(m_pView, tr("Stalwen Manager"), sMessage, QMessageBox::Ok);
        pFocus->setFocus();
        return false;
    };
    const int nType = ZlcCustFieldsView::fieldTypeIndex(m_form.cmb_FieldTypes->currentText());
    if (m_form.cmb_FieldTypes->currentIndex() == 0)
        return refuse(tr("Please choose a field type."), m_form.cmb_FieldTypes);
    if (m_form.lne_FieldLabel->text().trimmed().isEmpty())
        return refuse(tr("Please choose a label for the field."), m_form.lne_FieldLabel);
    if (m_form.lne_DeviceCategory->text().trimmed().isEmpty())
        return refuse(tr("Please choose a device category."), m_form.lne_DeviceCategory);
    if (categoryExists())
        return refuse(tr("This device category already exists.\nPlease choose another."), m_form.lne_DeviceCategory);
    if (m_form.cmb_StoreIn->currentIndex() == 0)
        return refuse(tr("Please choose a store-value-in field."), m_form.cmb_StoreIn);
    // A combobox needs one choice and radio buttons two. A check box is not tested, since
    // OnFieldTypeChanged gives it its pair.
    if (nType == 2 && choiceCount() == 0)
        return refuse(tr("Please add at least one choice value for the combobox."), m_form.grd_Choices);
    if (nType == 4 && choiceCount() < 2)
        return refuse(tr("Please add at least two choice values for the radiobuttons."), m_form.grd_Choices);
    return true;
}

// This is an UPDATE, so the row of the current field must exist by now, also for a field that is
// being added. True means that the transaction's commit succeeded too.
bool ZlcCustFieldEditor::save(int nPosition)
{
    const bool bPc = m_pView->currentClient() == QLatin1String("PCX");
    // The product flags count for the PCX client alone: with another client a ticked Laptop box is
    // still stored as 0.
    auto product = [bPc](const QCheckBox *pBox) { return bPc && pBox->isChecked() ? 1 : 0; };
    QSqlQuery query(m_transaction.current());
    query.prepare(QStringLiteral(
        "UPDATE Clients_Custom SET Label = :Label, Type = :Type, Position = :Position,  Length = :Length, Mandatory = "
        ":Mandatory, Category = :Category, StoreIn = :StoreIn,  Laptop = :Laptop, Desktop = :Desktop, AllInOne = "
        ":AllInOne, Workstation = :Workstation,  TabletPC = :TabletPC, Server = :Server WHERE FieldID = :FieldID "));
    query.bindValue(QStringLiteral(":Label"), m_form.lne_FieldLabel->text().trimmed());
    query.bindValue(QStringLiteral(":Type"), ZlcCustFieldsView::fieldTypeIndex(m_form.cmb_FieldTypes->currentText()));
    query.bindValue(QStringLiteral(":Position"), nPosition);
    query.bindValue(QStringLiteral(":Length"), m_form.sbx_FieldLength->value());
    query.bindValue(QStringLiteral(":Mandatory"), m_form.cbx_Mandatory->isChecked() ? 1 : 0);
    query.bindValue(QStringLiteral(":Category"), m_form.lne_DeviceCategory->text().trimmed());
    // The index itself is stored as the code, so the order of the combo box entries is part of the
    // saved data and must not change.
    query.bindValue(QStringLiteral(":StoreIn"), m_form.cmb_StoreIn->currentIndex());
    query.bindValue(QStringLiteral(":Laptop"), product(m_form.cbx_EnblLaptop));
    query.bindValue(QStringLiteral(":Desktop"), product(m_form.cbx_EnblDesktop));
    query.bindValue(QStringLiteral(":AllInOne"), product(m_form.cbx_EnblAllInOne));
    query.bindValue(QStringLiteral(":Workstation"), product(m_form.cbx_EnblWorkst));
    query.bindValue(QStringLiteral(":TabletPC"), product(m_form.cbx_EnblTabletPC));
    query.bindValue(QStringLiteral(":Server"), product(m_form.cbx_EnblServer));
    query.bindValue(QStringLiteral(":FieldID"), m_pView->currentFieldId());
    // A failure keeps the field open, with its transaction: Save again or Cancel.
    if (!query.exec()) {
        m_transaction.showError(sqlErrorText(query.lastError()));
        return false;
    }
    return m_transaction.commit();
}

// ---- choices --------------------------------------------------------------

int ZlcCustFieldEditor::choiceCount() const
{
    // Counts what the last loadChoices put into the grid, so a statement run since then does not
    // show yet.
    return m_form.pChoicesView->rowCount();
}

// Takes a statement with a single "?", which gets nId: a field id or a choice id, as the statement
// needs.
bool ZlcCustFieldEditor::runChoiceStatement(const QString &sSql, quint32 nId)
{
    // The reload of the choices that follows shows what is there.
    QSqlQuery query(m_transaction.database());
    query.prepare(sSql);
    query.addBindValue(nId);
    return query.exec();
}

void ZlcCustFieldEditor::removeAllChoices()
{
    runChoiceStatement(QStringLiteral("DELETE FROM Clients_CustomData WHERE FieldID = ?"), m_pView->currentFieldId());
}

// Finds the two choices by their labels, which must match the texts in setCheckBoxChoices letter
// for letter. They are therefore not translated, and OnEditChoice keeps labels read-only.
void ZlcCustFieldEditor::removeCheckBoxChoices()
{
    runChoiceStatement(QStringLiteral("DELETE FROM Clients_CustomData WHERE FieldID = ? AND VLabel IN ('(Unchecked)', "
                                "'(Checked)')"),
                 m_pView->currentFieldId());
}

void ZlcCustFieldEditor::setCheckBoxChoices()
{
    // The inserts name no columns, so their values depend on the column order of the table.
    const char *const statements[] = {
        "DELETE FROM Clients_CustomData WHERE FieldID = ?",
        "INSERT INTO Clients_CustomData VALUES (NULL, ?, '(Unchecked)', 0, 1)",
        "INSERT INTO Clients_CustomData  VALUES (NULL, ?, '(Checked)', 1, 0)",
    };
    // Stops at the first failure: if the delete fails, the fixed pair is not added beside the old
    // choices.
    for (const char *pStatement : statements)
        if (!runChoiceStatement(QLatin1String(pStatement), m_pView->currentFieldId()))
            return;
}

// A closed field is refused silently, a missing destination with a message. The destination is
// needed because it sets the longest value; index 0 would give the dialog a length of 0, and
// nothing could be typed.
bool ZlcCustFieldEditor::choiceButtonsReady()
{
    if (!isFieldOpen())
        return false;
    if (m_form.cmb_StoreIn->currentIndex() == 0) {
        QMessageBox::information(m_pView, tr("Stalwen Manager"),
                                 tr("Please choose a 'Store value in' destination column first."), QMessageBox::Ok);
        m_form.cmb_StoreIn->setFocus();
        return false;
    }
    return true;
}

// Expects a destination to be chosen, which choiceButtonsReady has checked. Destination 2, for
// example, allows 80 characters, which the dialog then lowers to its own cap of 60.
bool ZlcCustFieldEditor::runChoiceDialog(quint32 nChoiceId, bool bLabelReadOnly)
{
    const int nStoreIn = m_form.cmb_StoreIn->currentIndex();
    // The dialog gets the transaction's connection name, so that what it writes belongs to the
    // open field and not to a separate session.
    auto *pDialog = new ZlcCustFieldChoiceDlg(m_pView, m_pView->currentFieldId(), nChoiceId,
                                              kStoreInMaxLength[nStoreIn], bLabelReadOnly,
                                              m_transaction.connectionName());
    const bool bAccepted = pDialog->exec() == QDialog::Accepted;
    pDialog->deleteLater();
    return bAccepted;
}

void ZlcCustFieldEditor::OnAddChoice()
{
    const int nType = ZlcCustFieldsView::fieldTypeIndex(m_form.cmb_FieldTypes->currentText());
    if ((nType != 2 && nType != 4) || !choiceButtonsReady())
        return;
    // Tested before the dialog opens, so the user does not fill in a ninth choice for nothing.
    if (nType == 4 && choiceCount() >= kMaxRadioChoices) {
        QMessageBox::information(m_pView, tr("Stalwen Manager"),
                                 tr("Radio buttons are limited to a maximum of 8 options. Please use a Combobox "
                                    "instead."),
                                 QMessageBox::Ok);
        return;
    }
    // Id 0 asks for a new choice. The first one added also makes Edit and Delete available, hence
    // updateInputs after the reload.
    if (runChoiceDialog(0, false)) {
        loadChoices();
        updateInputs();
    }
}

void ZlcCustFieldEditor::OnEditChoice()
{
    if (choiceCount() == 0 || !choiceButtonsReady())
        return;
    const int nRow = m_form.pChoicesView->focusedRow();
    if (nRow < 0)
        return;
    // The focused row is a row of the view; modelRow turns it into the model's row, whose record
    // holds the ID.
    const quint32 nChoiceId =
        m_pChoicesModel->record(m_form.pChoicesView->modelRow(nRow)).value(QStringLiteral("ID")).toUInt();
    // The label cannot be changed here, only the value and the default mark. The number of choices
    // stays the same, so updateInputs is not needed.
    if (runChoiceDialog(nChoiceId, true))
        loadChoices();
}

// Needs no destination column, unlike adding and editing, since no value is typed. The type test
// keeps the fixed pair of a check box from being deleted singly.
void ZlcCustFieldEditor::OnDelChoice()
{
    const int nType = ZlcCustFieldsView::fieldTypeIndex(m_form.cmb_FieldTypes->currentText());
    const int nRow = m_form.pChoicesView->focusedRow();
    if (!isFieldOpen() || (nType != 2 && nType != 4) || nRow < 0)
        return;
    const quint32 nChoiceId =
        m_pChoicesModel->record(m_form.pChoicesView->modelRow(nRow)).value(QStringLiteral("ID")).toUInt();
    if (QMessageBox::question(m_pView, tr("Stalwen Manager"), tr("Delete this choice, are you sure?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting may leave fewer choices than the type needs; that is allowed while editing, and
    // validate refuses it later.
    runChoiceStatement(QStringLiteral("DELETE FROM Clients_CustomData WHERE ID = ?"), nChoiceId);
    loadChoices();
    updateInputs();
}
