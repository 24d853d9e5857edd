/*
 * Lets the user pick a workbook, a column, a field and a range of rows, and turns the cells into a
 * list of UnitIDs. OnImport drives the work: checkInput copies the form into members, readColumn
 * collects m_lValues from them, and these are either the UnitIDs themselves or values that
 * lookUpUnitIds resolves through the database. The dialog is accepted once m_lUnitIds is filled,
 * possibly with nothing; input errors and refused files leave it open.
 */
#include "selection/zlcimpselunitsdlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "lots/zlcownerlimit.h"
#include "selection/zlcimportcell.h"
#include "widgets/zlxdialogsize.h"
#include "widgets/zlxteardown.h"
#include "xlsx/xlsxreader.h"
#include "platform/zlcsettings.h"

namespace {

const int kWidth = 544;
const int kHeight = 385;
const char kTitle[] = "Stalwen Manager";
const char kLocationKey[] = "ImpSelUnits/Location";
// The server takes at most 65,535 placeholders in one statement; a full
// sheet column would pass that with one statement for all its values.
const int kValuesPerStatement = 1000;

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QLatin1String(kTitle), sText);
}

QLabel *formLabel(QWidget *pParent, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setMinimumHeight(23);
    return pLabel;
}

// A sign is allowed here, so "-5" counts as an integer although ZlcImportCell::unitId refuses it
// later.
bool isInteger(const QString &sText)
{
    bool bOk = false;
    sText.toLongLong(&bOk);
    return bOk;
}

} // namespace

// Plain pointers for access: the widgets are children of the dialog, which deletes them.
struct ZlcImpSelUnitsDlg::Form
{
    QPushButton *btn_SelectFile = nullptr;
    QLabel *lbl_FileName = nullptr;
    QComboBox *cmb_ExcelCol = nullptr;
    QComboBox *cmb_WbField = nullptr;
    QComboBox *cmb_StartRow = nullptr;
    QLineEdit *lne_EndRow = nullptr;
    QPushButton *btn_Import = nullptr;
    QPushButton *btn_Close = nullptr;
};

// The widgets must exist before they are filled and connected, so buildForm comes first.
ZlcImpSelUnitsDlg::ZlcImpSelUnitsDlg(QWidget *parent) : QDialog(parent), m_form(new Form)
{
    Form &f = *m_form;
    buildForm();
    fillChoices();
    setWindowTitle(tr("Import to selected units"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ZlxDialogSize::fitAtLeast(this, QSize(kWidth, kHeight));
    connect(f.btn_SelectFile, &QPushButton::clicked, this, &ZlcImpSelUnitsDlg::OnSelectFile);
    connect(f.btn_Import, &QPushButton::clicked, this, &ZlcImpSelUnitsDlg::OnImport);
    connect(f.btn_Close, &QPushButton::clicked, this, &ZlcImpSelUnitsDlg::reject);
}

ZlcImpSelUnitsDlg::~ZlcImpSelUnitsDlg()
{
    ZlxTeardown::closeDialog(this);
}

// Creates and arranges the widgets, without choices or connections; fillChoices and the
// constructor add those. The labels and inputs share a grid whose second column takes the spare
// width.
void ZlcImpSelUnitsDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcImpSelUnitsDlg"));
    auto *pOuter = new QVBoxLayout(this);
    auto *pForm = new QGridLayout;
    pForm->setColumnStretch(1, 1);
    pOuter->addLayout(pForm);

    pForm->addWidget(formLabel(this, tr("File:")), 0, 0);
    auto *pFileRow = new QVBoxLayout;
    f.btn_SelectFile = new QPushButton(tr("Select Excel file to import"), this);
    f.btn_SelectFile->setObjectName(QStringLiteral("btn_SelectFile"));
    pFileRow->addWidget(f.btn_SelectFile, 0, Qt::AlignLeft);
    f.lbl_FileName = new QLabel(tr("No file selected"), this);
    f.lbl_FileName->setObjectName(QStringLiteral("lbl_FileName"));
    f.lbl_FileName->setWordWrap(true);
    f.lbl_FileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pFileRow->addWidget(f.lbl_FileName);
    pForm->addLayout(pFileRow, 0, 1);

    pForm->addWidget(formLabel(this, tr("Excel column:")), 1, 0);
    f.cmb_ExcelCol = new QComboBox(this);
    f.cmb_ExcelCol->setObjectName(QStringLiteral("cmb_ExcelCol"));
    pForm->addWidget(f.cmb_ExcelCol, 1, 1, Qt::AlignLeft);

    pForm->addWidget(formLabel(this, tr("Stalwen field:")), 2, 0);
    f.cmb_WbField = new QComboBox(this);
    f.cmb_WbField->setObjectName(QStringLiteral("cmb_WbField"));
    pForm->addWidget(f.cmb_WbField, 2, 1, Qt::AlignLeft);

    pForm->addWidget(formLabel(this, tr("Start at row:")), 3, 0);
    f.cmb_StartRow = new QComboBox(this);
    f.cmb_StartRow->setObjectName(QStringLiteral("cmb_StartRow"));
    f.cmb_StartRow->setEditable(true);
    pForm->addWidget(f.cmb_StartRow, 3, 1, Qt::AlignLeft);

    pForm->addWidget(formLabel(this, tr("End at row:")), 4, 0);
    f.lne_EndRow = new QLineEdit(this);
    f.lne_EndRow->setObjectName(QStringLiteral("lne_EndRow"));
    f.lne_EndRow->setPlaceholderText(tr("To end of file"));
    pForm->addWidget(f.lne_EndRow, 4, 1, Qt::AlignLeft);
    // Takes up the spare height, which keeps the buttons at the lower edge.
    pOuter->addStretch(1);

    auto *pButtons = new QHBoxLayout;
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.btn_Import = ZlcPaneForm::dialogButton(this, "btn_Import", tr("Start import"));
    pButtons->addWidget(f.btn_Import);
    f.btn_Close = ZlcPaneForm::dialogButton(this, "btn_Close", tr("Close"));
    pButtons->addWidget(f.btn_Close);
    pOuter->addLayout(pButtons);
}

// The positions of the entries carry meaning, since checkInput reads the index and not the text.
// Entry 1 of the columns is A, entry 3 is C, just as the reader counts sheet columns from 1. The
// fields must stay in the order of Target's values. The blank entry at index 0 makes the user
// choose.
void ZlcImpSelUnitsDlg::fillChoices()
{
    Form &f = *m_form;
    f.cmb_ExcelCol->addItem(QString());
    for (char column = 'A'; column <= 'Z'; ++column)
        f.cmb_ExcelCol->addItem(QString(QLatin1Char(column)));
    f.cmb_WbField->addItems({QString(), tr("Unit ID"), tr("Serial number"), tr("Asset tag")});
    f.cmb_StartRow->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Index 1 is the entry "2", so row 1 is left out unless the user changes it.
    f.cmb_StartRow->setCurrentIndex(1);
}

void ZlcImpSelUnitsDlg::OnSelectFile()
{
    // The former choice is dropped first: after a cancelled dialog or an unusable file no file is
    // selected, and checkInput asks for one.
    m_sFileName.clear();
    m_form->lbl_FileName->setText(tr("No file selected"));
    // Without a remembered folder the first documents folder is offered; value(0) gives an empty
    // path if the system names none.
    const QString sFolder =
        ZlcSettings::value(QLatin1String(kLocationKey),
                                QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0))
            .toString();
    const QString sChosen =
        QFileDialog::getOpenFileName(this, tr("Open Excel file"), sFolder, tr("Excel Workbook(*.xlsx)"));
    if (sChosen.isEmpty())
        return;
    // The folder is remembered before the file is tested, so a wrong file still brings the user
    // back to the same place.
    ZlcSettings::setValue(QLatin1String(kLocationKey), QFileInfo(sChosen).absolutePath());
    if (!opensAsWorkbook(sChosen))
        return;
    m_sFileName = sChosen;
    m_form->lbl_FileName->setText(QFileInfo(sChosen).absoluteFilePath());
}

// A file that is no workbook would read as empty cells and import nothing
// without a word; the user learns which file it was instead.
bool ZlcImpSelUnitsDlg::opensAsWorkbook(const QString &sFileName)
{
    XlsxReader reader;
    if (reader.open(sFileName))
        return true;
    // A workbook past the reader's bounds is still a workbook: the import
    // names the bound it passed.
    if (reader.wasRefused())
        return true;
    inform(this, tr("Unable to open file") + QLatin1Char('\n') +
                     tr("%1 is not an Excel workbook (.xlsx).").arg(sFileName));
    m_form->btn_SelectFile->setFocus();
    return false;
}

// Stops at the first problem, names it and returns false. The members are written at the end, once
// every field has passed, so a failed check leaves the values of the previous run untouched.
bool ZlcImpSelUnitsDlg::checkInput()
{
    Form &f = *m_form;
    if (m_sFileName.isEmpty()) {
        inform(this, tr("Please select a file"));
        f.btn_SelectFile->setFocus();
        return false;
    }
    if (f.cmb_ExcelCol->currentText().isEmpty()) {
        inform(this, tr("Please choose an Excel source column"));
        f.cmb_ExcelCol->setFocus();
        return false;
    }
    if (f.cmb_WbField->currentText().isEmpty()) {
        inform(this, tr("Please choose a Stalwen field"));
        f.cmb_WbField->setFocus();
        return false;
    }
    bool bOk = false;
    // The box is editable, so its text can be something other than one of the three entries.
    const int nStartRow = f.cmb_StartRow->currentText().toInt(&bOk);
    if (!bOk) {
        inform(this, tr("Please select/enter a valice start row value."));
        f.lne_EndRow->setFocus();
        return false;
    }
    // A blank end row is a valid choice and means reading on to the first empty cell.
    const QString sEndRow = f.lne_EndRow->text().trimmed();
    int nEndRow = 0;
    if (!sEndRow.isEmpty()) {
        nEndRow = sEndRow.toInt(&bOk);
        if (!bOk) {
            inform(this, tr("Please enter a valid end row value (or leave blank for end of file)."));
            f.lne_EndRow->setFocus();
            return false;
        }
    }
    m_nStartRow = nStartRow;
    m_bToEndOfFile = sEndRow.isEmpty();
    m_nEndRow = nEndRow;
    m_nColumn = f.cmb_ExcelCol->currentIndex();
    m_target = Target(f.cmb_WbField->currentIndex());
    return true;
}

void ZlcImpSelUnitsDlg::OnImport()
{
    if (!checkInput())
        return;
    // The dialog stays open after a failed import, so a second attempt must not add to the results
    // of the first.
    m_lValues.clear();
    m_lUnitIds.clear();
    m_nSkipped = 0;
    // The file may have been changed or removed since it was chosen, so it is tested again.
    if (!opensAsWorkbook(m_sFileName))
        return;
    switch (readColumn()) {
    case ColumnRead::Read:
        break;
    case ColumnRead::NoNumberAtStart:
        m_lValues.clear();
        inform(this, tr("The column containing UnitID's must only contain numbers."));
        return;
    case ColumnRead::Refused:
        m_lValues.clear();
        inform(this, m_sRefusal);
        return;
    }
    if (m_target == UnitIdTarget) {
        m_lUnitIds = m_lValues;
    } else {
        ZlcOwnerLimit limit = ZlcOwnerLimit::forCurrentUser();
        limit.readUnits(ZlcGlobal::sharedDatabase());
        m_lUnitIds = lookUpUnitIds(m_target, m_lValues, limit);
    }
    // Only a UnitID column counts skipped cells, so the message does not appear for serial numbers
    // or asset tags.
    if (m_nSkipped > 0)
        inform(this, ZlcImportCell::skippedCellsText(m_lUnitIds.size(), m_nSkipped));
    QDialog::accept();
}

// Fills m_lValues from the chosen column and tells OnImport how it ended. For UnitIDs it keeps the
// cleaned number and counts what is none; for the other fields it keeps each non-empty text as it
// reads after trimming.
ZlcImpSelUnitsDlg::ColumnRead ZlcImpSelUnitsDlg::readColumn()
{
    // A workbook that does not open reads as empty cells, unless it was
    // refused for its size: that one is named.
    XlsxReader reader;
    if (!reader.open(m_sFileName) && reader.wasRefused()) {
        m_sRefusal = reader.errorString();
        return ColumnRead::Refused;
    }
    // Below the sheet's last row every cell is empty and adds nothing, so an
    // end row far beyond it need not be walked to.
    const int nLastRow = reader.dimension().lastRow;
    // The two modes treat a gap differently. With "x" in row 2, nothing in row 3 and "y" in row 4,
    // reading to the end of file stops at row 3 and gives just "x"; with end row 4 the gap is
    // passed over and both are read. With an end row of 100000 and a last row of 50, the loop ends
    // after row 50.
    for (int row = m_nStartRow;; ++row) {
        if (!m_bToEndOfFile && (row > m_nEndRow || row > nLastRow))
            break;
        const QString sText = ZlcImportCell::text(reader, row, m_nColumn, ZlcImportCell::Spacing::Trimmed);
        if (sText.isEmpty()) {
            if (m_bToEndOfFile)
                break;
            continue;
        }
        if (m_target != UnitIdTarget) {
            m_lValues << sText;
            continue;
        }
        // Text in the start row suggests a heading or the wrong column, so the import stops. In
        // later rows the same text is merely counted as skipped.
        if (row == m_nStartRow && !isInteger(sText))
            return ColumnRead::NoNumberAtStart;
        const QString sUnitId = ZlcImportCell::unitId(sText);
        if (sUnitId.isEmpty())
            ++m_nSkipped;
        else
            m_lValues << sUnitId;
    }
    return ColumnRead::Read;
}

// Finds the units whose serial number or asset tag is among the values, within the limit given.
// The result does not follow the order of the values, and a value without a unit adds nothing. If
// a statement fails, the result is empty, even if earlier statements found units.
QStringList ZlcImpSelUnitsDlg::lookUpUnitIds(Target target, const QStringList &lValues, const ZlcOwnerLimit &limit)
{
    // The column name comes only from this fixed mapping.
    QString sColumn;
    if (target == SerialNumberTarget)
        sColumn = QStringLiteral("SerialNumber");
    else if (target == AssetTagTarget)
        sColumn = QStringLiteral("AssetTag");
    if (sColumn.isEmpty() || lValues.isEmpty())
        return QStringList();
    // A value twice in the column is looked up once, so that statements of
    // their own do not give its units twice.
    QStringList distinct = lValues;
    distinct.removeDuplicates();
    QStringList found;
    // 2500 distinct values take three statements, with 1000, 1000 and 500 placeholders.
    for (int first = 0; first < distinct.size(); first += kValuesPerStatement) {
        const QStringList chunk = distinct.mid(first, kValuesPerStatement);
        QStringList marks;
        for (int i = 0; i < chunk.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.setForwardOnly(true);
        // Three serial numbers give "SerialNumber IN (?,?,?)". The cell texts never become part of
        // the statement; they are bound below, one for each mark.
        const QString sValues = QStringLiteral("%1 IN (%2)").arg(sColumn, marks.join(QLatin1Char(',')));
        if (!query.prepare(QStringLiteral("SELECT UnitID FROM Units WHERE ") + limit.unitsCondition(sValues)))
            return QStringList();
        for (const QString &sValue : chunk)
            query.addBindValue(sValue);
        if (!query.exec())
            return QStringList();
        while (query.next())
            found << QString::number(query.value(0).toUInt());
    }
    return found;
}
