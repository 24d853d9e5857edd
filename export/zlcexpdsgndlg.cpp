/*
 * Lists the export formats stored in Clients_Formats, shows the focused one in a form, and lets
 * the user add, edit, copy, delete, import and export them. A format's definition is XML packed
 * into the row's Data column as hex, while its usage sits apart in Params. m_nMode and
 * m_nCurrentId are the shared state: handlers change them, then call OnUpdateCtrlStates to bring
 * the controls in line. Grid moves made by code are silent, so such code loads the format itself
 * through OnFormatFocusRowChanged. Column picking is left to ZlcExportColumnLists, which reports
 * back through its changed signal.
 */
#include "export/zlcexpdsgndlg.h"
#include "export/zlcexpdsgndlgform.h"

#include "core/exportformatdata.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "export/exportformatxml.h"
#include "export/zlcexportcolumnlists.h"
#include "export/zlceditsqlquerydlg.h"
#include "export/zlcexportxmlreader.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <iterator>

namespace {

const char kBoxTitle[] = "Stalwen Manager";
// Runs parallel to kUsageCodes: entry i of one belongs to entry i of the other. The width of 17
// just fits the longest text, "Erasable devices", with 16 characters and the terminator, so a
// longer text needs a wider array.
const char kUsageTexts[][17] = {"Lots", "Units", "Selected units", "Erasable devices", "Packages", "Options menu"};
// Codes are not indexes: the sixth text, "Options menu", has index 5 but code 6. Stored formats
// carry these codes, so changing a number would alter the usage shown for existing rows.
const int kUsageCodes[] = {0, 1, 2, 3, 4, 6};
// Written by insertFormat. The list's SELECT spells the same 2 out in its text, so both must
// change together or new formats would not appear in the list.
constexpr int kFormatType = 2;

QSqlDatabase sharedDatabase()
{
    return ZlcGlobal::sharedDatabase();
}

// The remembered export folder, or the user's documents folder when none is stored. value(0)
// yields an empty string rather than failing when the platform reports no documents location.
QString startFolder()
{
    const QString sDocuments = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    return ZlcSettings::value(QStringLiteral("LastExpDir/Location"), sDocuments).toString();
}

} // namespace

// The order matters: the form's widgets must exist before the grid and the column lists are built
// into its frames, and both must exist before connectSignals hooks them up. Ownership is split:
// the form struct belongs to the unique_ptr, the objects created with this as parent to Qt.
ZlcExpDsgnDlg::ZlcExpDsgnDlg(QWidget *pParent)
    : QDialog(pParent), m_pForm(std::make_unique<ZlcExpDsgnDlgForm>())
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pForm->build(this);
    setWindowTitle(tr("Export designer"));
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_nCurrentId = 0;
    m_pForm->frm_Main->setStyleSheet(ZlxFrameStyle::sheet(m_pForm->frm_Main->objectName(), 3, QString()));
    m_pFormatsGrid = ZlxQtitanGridCfg::createGridIn(m_pForm->frm_GridFormats, "grd_Formats");
    m_pFormatsView = m_pFormatsGrid->tableView();
    m_pLists = new ZlcExportColumnLists(this, m_pGridCfg, m_pForm->frm_GridAvailFields, m_pForm->frm_GridSelFields,
                                        m_pForm->cmb_InsertExpCodeField);
    loadFormatList();
    connectSignals();
    // The list's focus sits on its first row, but nothing is shown until the
    // focus moves or a row is clicked.
    m_pFormatsView->clearSelection();
    // Overrides the mode 1 that loadFormatList sets for a filled list, because no format is shown
    // yet. An import at this point therefore starts a new format instead of replacing a stored
    // one.
    setMode(0);
    OnUpdateCtrlStates();
}

// Defined here, where ZlcExpDsgnDlgForm is a complete type, since the unique_ptr has to delete it.
ZlcExpDsgnDlg::~ZlcExpDsgnDlg() = default;

// ---- helpers ---------------------------------------------------------------

void ZlcExpDsgnDlg::inform(const QString &sText)
{
    QMessageBox::information(this, QLatin1String(kBoxTitle), sText);
}

void ZlcExpDsgnDlg::critical(const QString &sText)
{
    QMessageBox::critical(this, QLatin1String(kBoxTitle), sText);
}

// Modes are 0 for nothing shown, 1 for browsing, 2 for editing the stored format m_nCurrentId and
// 3 for entering a new one. Only the number is stored here; the controls follow at the next
// OnUpdateCtrlStates.
void ZlcExpDsgnDlg::setMode(int nMode)
{
    m_nMode = nMode;
}

// Maps the combo's text to the code that is stored. An unknown text falls back to 0, the code of
// "Lots". The texts are compared untranslated, so the combo must hold exactly the strings of
// kUsageTexts.
int ZlcExpDsgnDlg::usageCode(const QString &sUsage)
{
    for (int i = 0; i < int(std::size(kUsageTexts)); ++i) {
        if (sUsage == QLatin1String(kUsageTexts[i]))
            return kUsageCodes[i];
    }
    return 0;
}

// ---- the format list -------------------------------------------------------

void ZlcExpDsgnDlg::loadFormatList()
{
    // Every reload builds a new model and leaves m_nCurrentId alone, so callers must afterwards
    // show a format themselves, by showFirstFormat or by finding the row as insertFormat does.
    QSqlQueryModel *pOld = m_pFormatsModel;
    m_pFormatsModel = new QSqlQueryModel(this);
    m_pFormatsModel->setQuery(QStringLiteral("SELECT ID, Name FROM Clients_Formats WHERE Type = 2 ORDER BY Name"),
                              sharedDatabase());
    {
        // A new model moves the grid's focus; which format is shown is up
        // to the caller.
        const QSignalBlocker blocker(m_pFormatsView);
        m_pFormatsView->setModel(m_pFormatsModel);
    }
    // Deleted only after the view has switched to the new model, so the view is never left on a
    // destroyed one.
    delete pOld;
    // Only hidden, not dropped from the SELECT: formatIdAt reads the id from model column 0 and
    // formatNameAt the name from column 1.
    if (GridTableColumn *pId = m_pFormatsView->columnByName(QStringLiteral("ID")))
        pId->setVisible(false);
    m_pFormatsView->setReadOnly(true);
    ZlxQtitanGridCfg::setupGridOptions(m_pFormatsView, false, false, false);
    ZlxQtitanGridCfg::applyGridPalette(m_pFormatsView);
    setMode(m_pFormatsModel->rowCount() > 0 ? 1 : 0);
    OnUpdateCtrlStates();
}

// Takes a row as the view shows it and translates it to the model's row before reading. A row out
// of range, such as -1 for no focus, gives 0, which the rest of the dialog treats as "no format".
uint ZlcExpDsgnDlg::formatIdAt(int row) const
{
    if (!m_pFormatsModel || row < 0 || row >= m_pFormatsView->rowCount())
        return 0;
    return m_pFormatsModel->index(m_pFormatsView->modelRow(row), 0).data().toUInt();
}

QString ZlcExpDsgnDlg::formatNameAt(int row) const
{
    if (!m_pFormatsModel || row < 0 || row >= m_pFormatsView->rowCount())
        return QString();
    return m_pFormatsModel->index(m_pFormatsView->modelRow(row), 1).data().toString();
}

// Linear search over the view's rows; -1 when the id is not listed. focusFormatRow accepts that -1
// and clears the focus.
int ZlcExpDsgnDlg::rowOfFormat(uint nId) const
{
    for (int row = 0; row < m_pFormatsView->rowCount(); ++row) {
        if (formatIdAt(row) == nId)
            return row;
    }
    return -1;
}

// Moves the focus with the view's signals blocked, so the form does not reload. Callers that want
// the form to follow must call OnFormatFocusRowChanged afterwards. A negative row clears the
// focus.
void ZlcExpDsgnDlg::focusFormatRow(int row)
{
    const QSignalBlocker blocker(m_pFormatsView);
    if (row < 0)
        m_pFormatsView->clearFocusedRow();
    else
        m_pFormatsView->setFocusedRow(row);
}

void ZlcExpDsgnDlg::showFirstFormat()
{
    // Forgetting the current id first forces a reload even if the first row is the format shown
    // before. With an empty list formatIdAt(0) gives 0, and the form is cleared.
    m_nCurrentId = 0;
    focusFormatRow(0);
    OnFormatFocusRowChanged(0, 0);
}

void ZlcExpDsgnDlg::OnFormatFocusRowChanged(int /*oldRow*/, int newRow)
{
    const uint nId = formatIdAt(newRow);
    // Skips a format already on display. Id 0 is never skipped, so a change to no row still goes
    // through loadCurrentFormat, finds nothing and empties the form.
    if (nId != 0 && nId == m_nCurrentId)
        return;
    m_nCurrentId = nId;
    loadCurrentFormat();
    m_pLists->refillExpandedCodeChoices();
    setMode(1);
    OnUpdateCtrlStates();
}

void ZlcExpDsgnDlg::OnRowClick(RowClickEventArgs *pArgs)
{
    // A click that moved the focus has been announced by the focus change;
    // one that did not (the first row, focused from the start) shows the
    // row now. The format already shown is not read again.
    if (!pArgs || !pArgs->isDataRow() || pArgs->focusChanged())
        return;
    OnFormatFocusRowChanged(pArgs->row(), pArgs->row());
}

// ---- showing a format ------------------------------------------------------

void ZlcExpDsgnDlg::loadCurrentFormat()
{
    QSqlQuery query(sharedDatabase());
    // The size check needs a driver that reports result sizes: one that cannot returns -1, and the
    // form would be cleared for every format.
    if (!query.exec(QStringLiteral("SELECT Data, Params FROM Clients_Formats WHERE ID = %1 ").arg(m_nCurrentId))
        || query.size() != 1 || !query.next()) {
        clearForm();
        return;
    }
    // During an import m_sCurrentDefinition already holds the file's text, which must not be
    // overwritten by the stored one. The usage below is still taken from the row, because the
    // form's definition does not include it.
    if (!m_bImporting)
        m_sCurrentDefinition = unpackExportFormatData(QByteArray::fromHex(query.value(0).toByteArray()));
    const QByteArray params = QByteArray::fromHex(query.value(1).toByteArray());
    const int nUsage = int(exportFormatUsageKind(params));
    // Turns the stored code back into a combo index, so code 6 selects index 5. This relies on the
    // combo listing the usages in the order of kUsageTexts. A code not in the table leaves the
    // selection as it was.
    for (int i = 0; i < int(std::size(kUsageCodes)); ++i) {
        if (kUsageCodes[i] == nUsage)
            m_pForm->cmb_Usage->setCurrentIndex(i);
    }
    fillForm(m_sCurrentDefinition);
}

// Parses the definition and spreads it over the widgets and column lists. It sets neither the
// usage nor the mode; those are up to the caller.
void ZlcExpDsgnDlg::fillForm(const QString &sDefinition)
{
    ZlcExportXMLReader reader;
    reader.read(nullptr, sDefinition);
    m_pForm->lne_FormatName->setText(reader.name());
    m_pForm->edt_SqlQuery->setPlainText(reader.query());
    m_pForm->chk_HeaderVisible->setChecked(reader.headerVisible());
    m_pForm->lne_BackgroundColor->setText(reader.headerColor());
    m_pForm->chk_CompanyLogo->setChecked(reader.showCompanyLogo());
    m_pLists->showItems(reader.items(), reader.query());
}

void ZlcExpDsgnDlg::clearForm()
{
    m_pForm->lne_FormatName->clear();
    m_pForm->edt_SqlQuery->clear();
    m_pForm->lne_BackgroundColor->clear();
    m_pForm->chk_HeaderVisible->setChecked(false);
    m_pLists->clear();
}

// ---- add, edit, cancel -----------------------------------------------------

void ZlcExpDsgnDlg::OnAddFormat()
{
    // m_nCurrentId is deliberately not reset on the way into mode 3: OnCancelChanges uses it to
    // return to the format shown before.
    setMode(3);
    m_pFormatsView->clearSelection();
    focusFormatRow(-1);
    m_pForm->lne_FormatName->clear();
    m_pForm->edt_SqlQuery->clear();
    m_pForm->chk_HeaderVisible->setChecked(true);
    m_pForm->lne_BackgroundColor->setText(QStringLiteral("#fffb7b"));
    m_pForm->cmb_Usage->setCurrentIndex(0);
    m_pLists->clear();
    OnUpdateCtrlStates();
    // Comes after OnUpdateCtrlStates because a disabled widget does not accept the focus, and the
    // name field is disabled while browsing.
    m_pForm->lne_FormatName->setFocus();
}

void ZlcExpDsgnDlg::OnEditFormat()
{
    setMode(2);
    m_pLists->refillExpandedCodeChoices();
    OnUpdateCtrlStates();
    m_pForm->lne_FormatName->setFocus();
}

void ZlcExpDsgnDlg::OnCancelChanges()
{
    // Undoes edits by reading the stored row again, which also replaces an imported definition,
    // since m_bImporting is off here.
    loadCurrentFormat();
    // Add cleared the list's focus; the shown format's row takes it back.
    if (m_pFormatsView->focusedRow() < 0 && m_nCurrentId != 0)
        focusFormatRow(rowOfFormat(m_nCurrentId));
    setMode(1);
    OnUpdateCtrlStates();
}

// ---- saving ----------------------------------------------------------------

void ZlcExpDsgnDlg::OnSaveChanges()
{
    // Both checks run before anything is written, and a refusal leaves the mode as it is, so the
    // user can correct the form and save again.
    if (!checkQueryForSave() || !m_pLists->checkUnitIdForSave())
        return;
    if (m_nMode == 3)
        insertFormat();
    else
        updateFormat();
}

// Serialises the form as it stands now, unsaved edits included, whereas m_sCurrentDefinition keeps
// the text last loaded or imported.
QString ZlcExpDsgnDlg::formDefinition() const
{
    QString sText;
    QXmlStreamWriter writer(&sText);
    writeExportFormatXml(writer, QStringLiteral("1.0"), m_pForm->lne_FormatName->text(), m_pForm->edt_SqlQuery->toPlainText(),
                         m_pForm->chk_HeaderVisible->isChecked(), m_pForm->lne_BackgroundColor->text(), m_pForm->chk_CompanyLogo->isChecked(),
                         m_pLists->selectedItems());
    return sText;
}

// Produces the two column values as hex text, two characters per byte, the form that
// loadCurrentFormat undoes with fromHex. When the definition is too large to pack, the user is
// told and neither output is touched.
bool ZlcExpDsgnDlg::packForm(QString &sParams, QString &sData)
{
    QByteArray data;
    if (!packExportFormatData(formDefinition(), data)) {
        critical(exportFormatTooLargeText());
        return false;
    }
    const auto usage = kUsageType(usageCode(m_pForm->cmb_Usage->currentText()));
    sParams = QString::fromLatin1(packExportFormatParams(usage).toHex());
    sData = QString::fromLatin1(data.toHex());
    return true;
}

bool ZlcExpDsgnDlg::insertFormat()
{
    // A new format always starts with a visible header on white.
    m_pForm->chk_HeaderVisible->setChecked(true);
    m_pForm->lne_BackgroundColor->setText(QStringLiteral("#ffffff"));
    QString sParams;
    QString sData;
    if (!packForm(sParams, sData))
        return false;
    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("INSERT INTO Clients_Formats ( ID, Name, Type, Params, Data ) "
                                 "VALUES ( :ID, :Name, :Type, :Params, :Data )"));
    // The id is not chosen here; the key the row really got is read back with lastInsertId below.
    query.bindValue(QStringLiteral(":ID"), 0);
    query.bindValue(QStringLiteral(":Name"), m_pForm->lne_FormatName->text());
    query.bindValue(QStringLiteral(":Type"), kFormatType);
    query.bindValue(QStringLiteral(":Params"), sParams);
    query.bindValue(QStringLiteral(":Data"), sData);
    if (!query.exec()) {
        critical(sqlErrorText(query.lastError()));
        return false;
    }
    const uint nNewId = query.lastInsertId().toUInt();
    loadFormatList();
    // The list is sorted by name, so the new row can land anywhere and is looked up by its id.
    // Clearing the current id makes sure the format is read from the database; if it is not found,
    // the first row is shown. The focus handler also ends mode 3.
    m_nCurrentId = 0;
    int row = rowOfFormat(nNewId);
    if (row < 0)
        row = 0;
    focusFormatRow(row);
    OnFormatFocusRowChanged(0, row);
    OnUpdateCtrlStates();
    return true;
}

// Lets updateFormat tell an unchanged row from a deleted one. A query that fails also gives false,
// so it is reported like a missing format.
bool ZlcExpDsgnDlg::formatRowExists(uint nId) const
{
    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("SELECT ID FROM Clients_Formats WHERE ID = :ID"));
    query.bindValue(QStringLiteral(":ID"), nId);
    return query.exec() && query.next();
}

bool ZlcExpDsgnDlg::updateFormat()
{
    QString sParams;
    QString sData;
    if (!packForm(sParams, sData))
        return false;
    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("UPDATE Clients_Formats SET Name =:Name, Params =:Params, Data =:Data WHERE ID=:ID"));
    query.bindValue(QStringLiteral(":Name"), m_pForm->lne_FormatName->text());
    query.bindValue(QStringLiteral(":Params"), sParams);
    query.bindValue(QStringLiteral(":Data"), sData);
    query.bindValue(QStringLiteral(":ID"), m_nCurrentId);
    if (!query.exec()) {
        critical(sqlErrorText(query.lastError()));
        return false;
    }
    // An unchanged row counts as no affected row too; only a missing one
    // means the edits went nowhere.
    if (query.numRowsAffected() <= 0 && !formatRowExists(m_nCurrentId)) {
        critical(tr("The format no longer exists in the database."));
        return false;
    }
    inform(tr("Format updated."));
    // The grid still holds the old name at this point. If it equals the saved one, the list is
    // still right and only the form is reread. After a rename the sorted list is stale, so it is
    // rebuilt and the first format is shown, not necessarily the one just saved.
    if (formatNameAt(m_pFormatsView->focusedRow()) == m_pForm->lne_FormatName->text()) {
        loadCurrentFormat();
    } else {
        loadFormatList();
        showFirstFormat();
    }
    setMode(1);
    OnUpdateCtrlStates();
    return true;
}

// ---- copy and delete -------------------------------------------------------

void ZlcExpDsgnDlg::OnCopyFormat()
{
    if (m_nCurrentId == 0) {
        inform(tr("Please select a format to copy."));
        return;
    }
    const QString sName = formatNameAt(m_pFormatsView->focusedRow());
    if (QMessageBox::question(this, QLatin1String(kBoxTitle), tr("Do you want to make a copy of %1").arg(sName),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The copy takes two steps because the name is stored twice, in the Name column and inside the
    // packed definition. The INSERT duplicates the row under the new Name; the new row's
    // definition is then read back, renamed and written again.
    QSqlQuery copy(sharedDatabase());
    copy.prepare(QStringLiteral("INSERT INTO Clients_Formats (Name, Type, Params, Data)  SELECT CONCAT('Copy of ', "
                                "Name), Type, Params, Data  FROM Clients_Formats WHERE ID =:ID;"));
    copy.bindValue(QStringLiteral(":ID"), m_nCurrentId);
    if (!copy.exec()) {
        critical(sqlErrorText(copy.lastError()));
        return;
    }
    const uint nNewId = copy.lastInsertId().toUInt();
    QSqlQuery read(sharedDatabase());
    QString sDefinition;
    if (read.exec(QStringLiteral("SELECT Data, Params FROM Clients_Formats WHERE ID = %1 ").arg(nNewId)) && read.next())
        sDefinition = unpackExportFormatData(QByteArray::fromHex(read.value(0).toByteArray()));

    // Only the definition's name changes: the query keeps every word, the old
    // name included, and the columns keep what the designer's writer drops.
    const QString sCopy = renameExportFormatXml(sDefinition, QStringLiteral("Copy of %1").arg(sName));
    // An unreadable definition is copied as it stands rather than emptied.
    if (!sCopy.isEmpty()) {
        QByteArray data;
        if (!packExportFormatData(sCopy, data)) {
            critical(exportFormatTooLargeText());
            return;
        }
        QSqlQuery update(sharedDatabase());
        update.prepare(QStringLiteral("UPDATE Clients_Formats SET Data =:Data WHERE ID=:ID"));
        update.bindValue(QStringLiteral(":Data"), QString::fromLatin1(data.toHex()));
        update.bindValue(QStringLiteral(":ID"), nNewId);
        if (!update.exec()) {
            critical(sqlErrorText(update.lastError()));
            return;
        }
    }
    inform(tr("Copy created successfully"));
    loadFormatList();
    showFirstFormat();
}

void ZlcExpDsgnDlg::OnRemoveFormat()
{
    const QString sName = formatNameAt(m_pFormatsView->focusedRow());
    QMessageBox box(this);
    box.setIcon(QMessageBox::Question);
    box.setText(tr("Delete format."));
    box.setInformativeText(tr("Permamently delete %1?").arg(sName));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter at once deletes nothing.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    QSqlQuery query(sharedDatabase());
    query.prepare(QStringLiteral("DELETE FROM Clients_Formats WHERE ID =:ID"));
    query.bindValue(QStringLiteral(":ID"), m_nCurrentId);
    if (!query.exec()) {
        critical(tr("Error, unable to delete format."));
        return;
    }
    inform(tr("Format deleted."));
    loadFormatList();
    showFirstFormat();
}

// ---- files -----------------------------------------------------------------

void ZlcExpDsgnDlg::OnExpShortcutActivated()
{
    // Exports m_sCurrentDefinition, the text last loaded or imported; edits not yet saved are not
    // in the file.
    const QString sFile =
        QFileDialog::getSaveFileName(this, tr("Save to xml file"), startFolder(), QStringLiteral("xml (*.xml)"));
    if (sFile.isEmpty())
        return;
    QFile file(sFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream stream(&file);
    // Fixes the encoding on both the writing and the reading side; otherwise the system's locale
    // would decide, and non-ASCII names could change between machines.
    stream.setCodec("UTF-8");
    stream << m_sCurrentDefinition;
}

void ZlcExpDsgnDlg::OnImpShortcutActivated()
{
    const QString sFile =
        QFileDialog::getOpenFileName(this, tr("Open xml file"), startFolder(), QStringLiteral("Xml file (*.xml)"));
    if (sFile.isEmpty())
        return;
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        inform(tr("Unable to open file"));
        return;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    m_sCurrentDefinition = stream.readAll();
    file.close();
    // While a format is being added, or with none shown, the file becomes a new format. Otherwise
    // it replaces the form's content for the shown format and opens it for editing; the database
    // changes only when the user saves.
    if (m_nMode == 0 || m_nMode == 3 || m_nCurrentId == 0) {
        startImportedFormat();
        return;
    }
    // Has to surround just this one call: left on, later loads would keep showing the imported
    // text instead of the stored definitions.
    m_bImporting = true;
    loadCurrentFormat();
    m_bImporting = false;
    setMode(2);
    OnUpdateCtrlStates();
}

// With no stored format shown there is no row to take the imported
// definition: it becomes a new format, saved by an insert.
void ZlcExpDsgnDlg::startImportedFormat()
{
    // In mode 3 OnAddFormat has already cleared the selection and the focus.
    if (m_nMode != 3) {
        m_pFormatsView->clearSelection();
        focusFormatRow(-1);
    }
    fillForm(m_sCurrentDefinition);
    setMode(3);
    m_pLists->refillExpandedCodeChoices();
    OnUpdateCtrlStates();
}

// ---- header colour ---------------------------------------------------------

void ZlcExpDsgnDlg::OnBtnColorClicked()
{
    const QString sText = m_pForm->lne_BackgroundColor->text();
    // Reads two hex digits after the "#": "#fffb7b" gives ff, fb and 7b, which is 255, 251 and
    // 123. Digits that are missing or do not parse count as 0, so an empty field opens the colour
    // picker on black.
    const auto component = [&sText](int nFrom) { return sText.mid(nFrom, 2).toInt(nullptr, 16); };
    const QColor initial(component(1), component(3), component(5), 255);
    const QColor chosen = QColorDialog::getColor(initial, this, tr("Choose header color"));
    if (!chosen.isValid())
        return;
    // Each component is padded to two digits, so 11 becomes "0b"; without the padding the fixed
    // positions read above would shift.
    m_pForm->lne_BackgroundColor->setText(QStringLiteral("#%1%2%3")
                                     .arg(chosen.red(), 2, 16, QLatin1Char('0'))
                                     .arg(chosen.green(), 2, 16, QLatin1Char('0'))
                                     .arg(chosen.blue(), 2, 16, QLatin1Char('0')));
}

// Runs on every change of the colour text, typed or set by code. For "#fffb7b" the sheet becomes
// "QLabel {background-color:#fffb7b;margin:2px;}".
void ZlcExpDsgnDlg::OnShowColorExample()
{
    m_pForm->lbl_ColorSample->setStyleSheet(
        QStringLiteral("QLabel {background-color:%1%2").arg(m_pForm->lne_BackgroundColor->text(), QStringLiteral(";margin:2px;}")));
}

// ---- the query --------------------------------------------------------------

bool ZlcExpDsgnDlg::checkQueryForSave()
{
    const QString sRefused = tr("Unable to save the format. A valid SQL sentence is required.");
    const QString sQuery = m_pForm->edt_SqlQuery->toPlainText();
    if (sQuery.isEmpty()) {
        inform(sRefused);
        return false;
    }
    const QString sTrial = ZlcExportColumnLists::savedQueryTrial(sQuery);
    // The export dialog runs these calls as they are; a limit would break them.
    if (ZlcExportColumnLists::isStoredExportCall(sTrial))
        return true;
    QSqlQuery query(sharedDatabase());
    if (!query.exec(ZlcExportColumnLists::columnProbe(sTrial))) {
        inform(sRefused);
        return false;
    }
    return true;
}

void ZlcExpDsgnDlg::OnEditSqlQuery()
{
    auto *pEditor = new ZlcEditSqlQueryDlg(this, m_pForm->edt_SqlQuery->toPlainText());
    if (pEditor->exec() != QDialog::Accepted) {
        pEditor->deleteLater();
        return;
    }
    // Both texts are fetched before the editor is scheduled for deletion. The form keeps the
    // statement with its parameters; the substituted one serves only to find the columns.
    const QString sQuery = pEditor->query();
    QString sTrial = pEditor->substitutedQuery();
    pEditor->deleteLater();
    m_pForm->edt_SqlQuery->setPlainText(sQuery);
    // Without the sample rows the columns still come from the statement.
    if (sTrial.isEmpty())
        sTrial = sQuery;
    sTrial = ZlcExportColumnLists::sampleQuery(sTrial);
    if (ZlcExportColumnLists::isStoredExportCall(sTrial)) {
        // Such a call is not probed for columns, so the column lists stay as they are and only the
        // controls are refreshed.
        OnUpdateCtrlStates();
        return;
    }
    m_pLists->takeQueryColumns(sTrial);
}

// ---- control states --------------------------------------------------------

void ZlcExpDsgnDlg::OnUpdateCtrlStates()
{
    if (!m_pLists)
        return;
    const bool bBrowsing = m_nMode == 0 || m_nMode == 1;
    const bool bEditing = m_nMode == 2 || m_nMode == 3;
    // Edit, copy and delete need a shown format: with none (an empty list)
    // they would act on ID 0.
    const bool bShown = m_nMode == 1 && m_nCurrentId != 0;
    // Locking the list while editing keeps the focus from moving to another format, which would
    // load it over the unsaved changes.
    m_pFormatsGrid->setEnabled(bBrowsing);
    m_pForm->btn_AddFrmt->setEnabled(bBrowsing);
    for (QWidget *pWidget : {static_cast<QWidget *>(m_pForm->btn_EdtFrmt), static_cast<QWidget *>(m_pForm->btn_CopyFrmt),
                             static_cast<QWidget *>(m_pForm->btn_RemFrmt)})
        pWidget->setEnabled(bShown);
    for (QWidget *pWidget :
         {static_cast<QWidget *>(m_pForm->lne_FormatName), static_cast<QWidget *>(m_pForm->cmb_Usage),
          static_cast<QWidget *>(m_pForm->chk_HeaderVisible), static_cast<QWidget *>(m_pForm->lne_BackgroundColor),
          static_cast<QWidget *>(m_pForm->btn_ColorSample), static_cast<QWidget *>(m_pForm->chk_CompanyLogo),
          static_cast<QWidget *>(m_pForm->btn_EditSql), static_cast<QWidget *>(m_pForm->btn_InsertExpCodeField),
          static_cast<QWidget *>(m_pForm->btn_InsertTests), static_cast<QWidget *>(m_pForm->btn_InsertErasure),
          static_cast<QWidget *>(m_pForm->btn_Save), static_cast<QWidget *>(m_pForm->btn_Cancel)})
        pWidget->setEnabled(bEditing);
    m_pForm->cmb_InsertExpCodeField->setEnabled(m_nMode == 2);
    // Stays disabled in every mode: the statement is changed only through OnEditSqlQuery, which
    // also updates the columns to match.
    m_pForm->edt_SqlQuery->setEnabled(false);
    const int nSelected = m_pLists->selectedCount();
    // Moving a field needs at least two selected columns; with one there is nothing to swap it
    // with.
    m_pForm->btn_MoveFieldUp->setEnabled(bEditing && nSelected >= 2);
    m_pForm->btn_MoveFieldDown->setEnabled(bEditing && nSelected >= 2);
    m_pForm->btn_SelectField->setEnabled(bEditing && m_pLists->availableCount() >= 1);
    m_pForm->btn_UnselectField->setEnabled(bEditing && nSelected >= 1);
    m_pLists->setEditable(bEditing);
}

// ---- connections -----------------------------------------------------------

void ZlcExpDsgnDlg::connectSignals()
{
    connect(m_pFormatsView, &GridTableView::focusRowChanged, this, &ZlcExpDsgnDlg::OnFormatFocusRowChanged);
    connect(m_pFormatsView, &GridTableView::rowClicked, this, &ZlcExpDsgnDlg::OnRowClick);
    // One row per button, wired by the loop below, so a new button of the dialog needs only
    // another row. The second table does the same for buttons handled directly by the column
    // lists.
    const struct {
        QPushButton *pButton;
        void (ZlcExpDsgnDlg::*pSlot)();
    } buttons[] = {
        {m_pForm->btn_AddFrmt, &ZlcExpDsgnDlg::OnAddFormat},
        {m_pForm->btn_EdtFrmt, &ZlcExpDsgnDlg::OnEditFormat},
        {m_pForm->btn_CopyFrmt, &ZlcExpDsgnDlg::OnCopyFormat},
        {m_pForm->btn_RemFrmt, &ZlcExpDsgnDlg::OnRemoveFormat},
        {m_pForm->btn_Save, &ZlcExpDsgnDlg::OnSaveChanges},
        {m_pForm->btn_Cancel, &ZlcExpDsgnDlg::OnCancelChanges},
        {m_pForm->btn_ColorSample, &ZlcExpDsgnDlg::OnBtnColorClicked},
        {m_pForm->btn_EditSql, &ZlcExpDsgnDlg::OnEditSqlQuery},
    };
    for (const auto &button : buttons)
        connect(button.pButton, &QPushButton::clicked, this, button.pSlot);
    const struct {
        QPushButton *pButton;
        void (ZlcExportColumnLists::*pSlot)();
    } listButtons[] = {
        {m_pForm->btn_SelectField, &ZlcExportColumnLists::OnSelectField},
        {m_pForm->btn_UnselectField, &ZlcExportColumnLists::OnUnSelectField},
        {m_pForm->btn_MoveFieldUp, &ZlcExportColumnLists::OnMoveSelectedUp},
        {m_pForm->btn_MoveFieldDown, &ZlcExportColumnLists::OnMoveSelectedDown},
        {m_pForm->btn_InsertExpCodeField, &ZlcExportColumnLists::OnInsertExpandedCode},
        {m_pForm->btn_InsertTests, &ZlcExportColumnLists::OnInsertTests},
        {m_pForm->btn_InsertErasure, &ZlcExportColumnLists::OnInsertErasureFields},
    };
    for (const auto &button : listButtons)
        connect(button.pButton, &QPushButton::clicked, m_pLists, button.pSlot);
    // Selecting, removing or inserting fields changes the counts that decide which field buttons
    // are enabled, so each reported change recomputes the states.
    connect(m_pLists, &ZlcExportColumnLists::changed, this, &ZlcExpDsgnDlg::OnUpdateCtrlStates);
    connect(m_pForm->btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pForm->lne_BackgroundColor, &QLineEdit::textChanged, this, &ZlcExpDsgnDlg::OnShowColorExample);

    // Both shortcuts work in every mode, as OnUpdateCtrlStates never disables them;
    // OnImpShortcutActivated therefore sorts out the mode by itself.
    m_pImpShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+I")), this);
    m_pExpShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+E")), this);
    m_pImpShortcut->setContext(Qt::WindowShortcut);
    m_pExpShortcut->setContext(Qt::WindowShortcut);
    connect(m_pImpShortcut, &QShortcut::activated, this, &ZlcExpDsgnDlg::OnImpShortcutActivated);
    connect(m_pExpShortcut, &QShortcut::activated, this, &ZlcExpDsgnDlg::OnExpShortcutActivated);
}
