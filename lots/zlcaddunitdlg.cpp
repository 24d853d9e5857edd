/*
 * Creates a run of consecutive new rows in the Units table for one lot, then previews their
 * labels. setLotId() starts the work: a timer proposes a start number from the default range or
 * from the highest UnitID stored. Edits to start or count lead to OnCalcLastNumber(), which works
 * out the final number and decides whether the OK button is enabled. OnAccept() checks the input
 * again, inserts the units one by one and hands the created UnitIDs to the label report.
 * m_chosenRange and m_bRangesInForce link the steps, since they limit both the check and the run.
 */
#include "lots/zlcaddunitdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include "core/zlcformats.h"
#include "core/zlcglobal.h"
#include "lots/zlcrangeselectdlg.h"
#include "core/zlcpaneform.h"
#include "lots/zlcunitidranges.h"
#include "lots/sessionruncontext.h"
#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/program/zlbreportrunner.h"
#include "widgets/zlxdialogsize.h"
#include "core/serverdatetime.h"
#include "widgets/zlxframestyle.h"

namespace {

constexpr int kRangeStartDelayMs = 10;

constexpr int kReportType = 1;
constexpr int kNewUnitsUsage = 5;
// The limit itself passes without a question: 10 units are added at once, 11 have to be confirmed.
constexpr int kConfirmAbove = 10;
// MySQL's error number for a duplicate key; insertUnit() uses it to tell a UnitID already taken
// from a real failure.
constexpr int kDuplicateKey = 1062;
// Goes into the Audited column of blank units through bindRunValues().
const char kNotAudited[] = "2001-01-01 00:00:00";
// The largest value 32 bits can hold, used as the end of a run when no ranges are in force.
const quint32 kTopUnitId = 4294967295u;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, boxTitle(), sText);
}

// The validator limits typed numbers to eight digits and to nMin upwards. It does not limit
// setText(), so a proposed start number may be longer than what can be typed.
QLineEdit *numberEdit(QWidget *pParent, const char *pName, int nMin)
{
    auto *pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QLatin1String(pName));
    pEdit->setMinimumSize(133, 23);
    pEdit->setValidator(new QIntValidator(nMin, 99999999, pEdit));
    return pEdit;
}

} // namespace

// The rows from "Selected Lot:" to "Print Labels:" in their frame, and the button row.
struct ZlcAddUnitDlg::Form
{
    // The pointers stay null until buildControlsFrame(), addBlockRows() and addButtonRow() create
    // the widgets. The widgets belong to their Qt parents, so destroying the Form deletes none of
    // them.
    QFrame *frm_Main = nullptr;
    QFrame *frm_Controls = nullptr;
    QFrame *frm_Btns = nullptr;
    QLabel *lbl_SelectedLotIDInfo = nullptr;
    QLineEdit *lne_StartNumber = nullptr;
    QLineEdit *lne_NumberOfUnits = nullptr;
    QPushButton *btn_SelRange = nullptr;
    // A label in spite of its prefix: the final number is calculated and cannot be edited.
    QLabel *lne_LastNumber = nullptr;
    QLabel *lbl_ErrMsg = nullptr;
    QComboBox *cmb_Formats = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

ZlcAddUnitDlg::ZlcAddUnitDlg(QWidget *pParent) : ZlcAddUnitDlg(pParent, true) {}

// With bBuildForm false the Form exists but its pointers are null. The derived dialog then has to
// build the frame, the block rows and the button row itself before it calls fillFormats(),
// initBlockControls() or connectBlockControls(), as these use the widgets unchecked.
ZlcAddUnitDlg::ZlcAddUnitDlg(QWidget *pParent, bool bBuildForm) : QDialog(pParent), m_form(new Form)
{
    if (const ZlcGlobal *pGlobal = ZlcGlobal::instance())
        m_sUser = pGlobal->userName();
    m_pFormats = new ZlcFormats(this);
    if (!bBuildForm)
        return;
    buildForm();
    fillFormats();
    initBlockControls();
    connectBlockControls();
}

// m_form is destroyed before the QWidget base deletes the child widgets, so an editingFinished
// sent during that deletion would reach OnCalcLastNumber() without a form.
ZlcAddUnitDlg::~ZlcAddUnitDlg()
{
    // A line edit that loses the focus on its way out reports its editing as
    // finished; let it do so while the form is still here.
    if (QWidget *pFocus = focusWidget())
        pFocus->clearFocus();
}

void ZlcAddUnitDlg::buildForm()
{
    QGridLayout *pGrid = buildControlsFrame("ZlcAddUnitDlg", tr("Add blank units"));
    // addBlockRows() answers 6, so the empty row 6 takes the spare height and rows 0 to 5 stay
    // together at the top.
    pGrid->setRowStretch(addBlockRows(pGrid), 1);
    addButtonRow();
    ZlxDialogSize::fitAtLeast(this, QSize(462, 296));
}

QLabel *ZlcAddUnitDlg::newFormLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setMinimumHeight(23);
    return pLabel;
}

QComboBox *ZlcAddUnitDlg::newChoiceBox(QWidget *pParent, const char *pName)
{
    auto *pBox = new QComboBox(pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setMinimumHeight(23);
    // The line edit exists only once the box is editable, so this has to come before the
    // setReadOnly() call below.
    pBox->setEditable(true);
    pBox->setInsertPolicy(QComboBox::NoInsert);
    pBox->lineEdit()->setReadOnly(true);
    return pBox;
}

// Has to run before the other form pieces: addBlockRows() puts its widgets into frm_Controls, and
// addButtonRow() appends to the layout of frm_Main. The returned grid is the one addBlockRows()
// expects.
QGridLayout *ZlcAddUnitDlg::buildControlsFrame(const char *pName, const QString &sTitle)
{
    Form &f = *m_form;
    setObjectName(QLatin1String(pName));
    setWindowTitle(sTitle);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *pOuter = new QVBoxLayout(this);
    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    f.frm_Main->setFrameShape(QFrame::Box);
    // The style sheet is built from the object name, so the name has to be set first.
    f.frm_Main->setStyleSheet(ZlxFrameStyle::sheet(f.frm_Main->objectName(), 3, QString()));
    pOuter->addWidget(f.frm_Main);
    auto *pMain = new QVBoxLayout(f.frm_Main);
    f.frm_Controls = new QFrame(f.frm_Main);
    f.frm_Controls->setObjectName(QStringLiteral("frm_Controls"));
    pMain->addWidget(f.frm_Controls, 1);
    auto *pGrid = new QGridLayout(f.frm_Controls);
    pGrid->setHorizontalSpacing(12);
    pGrid->setVerticalSpacing(12);
    // Column 2 holds no widget of its own in the shared rows; it takes the spare width and pushes
    // the range button in column 3 to the right.
    pGrid->setColumnStretch(2, 1);
    return pGrid;
}

QWidget *ZlcAddUnitDlg::controlsFrame() const
{
    return m_form->frm_Controls;
}

// Fills rows 0 to 5 and answers 6, where a derived dialog can continue with its own rows. The
// button name is a parameter so that each dialog can give the button its own object name.
int ZlcAddUnitDlg::addBlockRows(QGridLayout *pGrid, const char *pRangeButtonName)
{
    Form &f = *m_form;
    QWidget *c = f.frm_Controls;
    pGrid->addWidget(newFormLabel(c, "lbl_SelectedLotId", tr("Selected Lot:")), 0, 0);
    f.lbl_SelectedLotIDInfo = newFormLabel(c, "lbl_SelectedLotIDInfo", QString());
    pGrid->addWidget(f.lbl_SelectedLotIDInfo, 0, 1);
    pGrid->addWidget(newFormLabel(c, "lbl_StartNumber", tr("Initial number:")), 1, 0);
    f.lne_StartNumber = numberEdit(c, "lne_StartNumber", 1);
    pGrid->addWidget(f.lne_StartNumber, 1, 1);
    f.btn_SelRange = new QPushButton(tr("Select a range"), c);
    f.btn_SelRange->setObjectName(QLatin1String(pRangeButtonName));
    f.btn_SelRange->setMinimumSize(101, 23);
    f.btn_SelRange->setToolTip(tr("Select a Unit ID Range"));
    pGrid->addWidget(f.btn_SelRange, 1, 3);
    pGrid->addWidget(newFormLabel(c, "lbl_NumberOfUnits", tr("Units to add:")), 2, 0);
    // Zero is accepted here, unlike in the start field, so that editingFinished is still sent and
    // OnCalcLastNumber() can clear the final number. checkStartAndCount() refuses it later.
    f.lne_NumberOfUnits = numberEdit(c, "lne_NumberOfUnits", 0);
    pGrid->addWidget(f.lne_NumberOfUnits, 2, 1);
    pGrid->addWidget(newFormLabel(c, "lbl_LasNumber", tr("Final number:")), 3, 0);
    f.lne_LastNumber = newFormLabel(c, "lne_LastNumber", QString());
    pGrid->addWidget(f.lne_LastNumber, 3, 1);
    f.lbl_ErrMsg = new QLabel(c);
    f.lbl_ErrMsg->setObjectName(QStringLiteral("lbl_ErrMsg"));
    f.lbl_ErrMsg->setStyleSheet(QStringLiteral("color: red;\nfont-size: 13px;"));
    // Spans columns 1 to 3, so a long message does not widen the column of the number fields.
    pGrid->addWidget(f.lbl_ErrMsg, 4, 1, 1, 3);
    pGrid->addWidget(newFormLabel(c, "lbl_PrintLabels", tr("Print Labels:")), 5, 0);
    f.cmb_Formats = newChoiceBox(c, "cmb_Formats");
    f.cmb_Formats->setMinimumWidth(317);
    pGrid->addWidget(f.cmb_Formats, 5, 1, 1, 3);
    return 6;
}

void ZlcAddUnitDlg::addButtonRow()
{
    Form &f = *m_form;
    f.frm_Btns = new QFrame(f.frm_Main);
    f.frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *pButtons = new QHBoxLayout(f.frm_Btns);
    pButtons->addStretch(1);
    f.btn_Ok = ZlcPaneForm::dialogButton(f.frm_Btns, "btn_Ok", tr("Add units"));
    f.btn_Cancel = ZlcPaneForm::dialogButton(f.frm_Btns, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(f.btn_Ok);
    pButtons->addWidget(f.btn_Cancel);
    f.frm_Main->layout()->addWidget(f.frm_Btns);
}

void ZlcAddUnitDlg::fillFormats()
{
    Form &f = *m_form;
    m_pFormats->load();
    // The empty first entry is what the box starts with, and it means no labels:
    // previewNewUnitLabels() returns at once when it is chosen.
    f.cmb_Formats->addItem(QString());
    f.cmb_Formats->addItems(m_pFormats->formatNames(kReportType, kNewUnitsUsage));
}

// OK starts disabled, and OnCalcLastNumber() enables it once a start and a count give a block
// without an error. A count passed in sUnits is only shown; nothing is calculated here.
void ZlcAddUnitDlg::initBlockControls(const QString &sUnits)
{
    Form &f = *m_form;
    if (!sUnits.isEmpty())
        f.lne_NumberOfUnits->setText(sUnits);
    f.btn_Ok->setEnabled(false);
    f.lbl_ErrMsg->hide();
}

void ZlcAddUnitDlg::connectBlockControls()
{
    Form &f = *m_form;
    connect(f.lne_StartNumber, &QLineEdit::editingFinished, this, &ZlcAddUnitDlg::OnCalcLastNumber);
    connect(f.lne_NumberOfUnits, &QLineEdit::editingFinished, this, &ZlcAddUnitDlg::OnCalcLastNumber);
    connect(f.btn_SelRange, &QPushButton::clicked, this, &ZlcAddUnitDlg::OnSelectRange);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlcAddUnitDlg::OnCancel);
    // OnAccept() is virtual, so a click runs the override of a derived dialog although the
    // connection names the base class.
    connect(f.btn_Ok, &QPushButton::clicked, this, &ZlcAddUnitDlg::OnAccept);
}

void ZlcAddUnitDlg::setLotId(quint32 nLotID)
{
    Form &f = *m_form;
    m_nLotId = nLotID;
    // The label is null as long as a derived dialog has not built the shared rows.
    if (f.lbl_SelectedLotIDInfo)
        f.lbl_SelectedLotIDInfo->setText(QString::number(nLotID));
    // By name, so that a derived dialog's own slot runs.
    QTimer::singleShot(kRangeStartDelayMs, this, SLOT(OnCalculateRangeStart()));
}

// ---- ranges ---------------------------------------------------------------

bool ZlcAddUnitDlg::loadUnitIdRanges()
{
    QList<ZlcUnitIdRange> lRanges;
    // Read into a local list first, so that m_lRanges keeps its earlier content unless the result
    // is Stored.
    if (ZlcUnitIdRanges::read(lRanges) != ZlcUnitIdRanges::Stored)
        return false;
    m_lRanges = lRanges;
    return true;
}

// Replaces the list from an encoded record instead of the database. It leaves m_bRangesInForce and
// m_chosenRange as they are.
void ZlcAddUnitDlg::decodeUnitIdRanges(QByteArray record)
{
    m_lRanges = ZlcUnitIdRange::decodeList(record);
}

// With stored ranges, the first one that is marked default and not hidden becomes the chosen
// range. Without them, the start is one above the highest UnitID in the whole table.
void ZlcAddUnitDlg::OnCalculateRangeStart()
{
    if (loadUnitIdRanges()) {
        // From here on OnCalcLastNumber() and lastAllowedUnitId() hold blocks to m_chosenRange,
        // even if the loop below finds no default range.
        m_bRangesInForce = true;
        for (const ZlcUnitIdRange &range : qAsConst(m_lRanges)) {
            if (range.nDefault != 0 && range.nHide == 0) {
                m_chosenRange = range;
                proposeStartNumber(true);
                break;
            }
        }
        return;
    }
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT UnitID FROM Units WHERE UnitID = (SELECT MAX(UnitID) FROM Units)")))
        return;
    quint32 nHighest = 0;
    while (query.next())
        nHighest = query.value(0).toUInt();
    // With 5000 as the highest UnitID the proposal is 5001. An empty table leaves nHighest at 0
    // and the field untouched.
    if (nHighest > 0)
        m_form->lne_StartNumber->setText(QString::number(nHighest + 1));
}

// Proposes the number after the highest UnitID used within m_chosenRange, which the caller has to
// set first. Gaps below that highest UnitID are not offered. bDefaultRange changes only the
// wording of the message.
void ZlcAddUnitDlg::proposeStartNumber(bool bDefaultRange)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT MAX(UnitID) AS MaxID FROM Units WHERE UnitID >= :start AND UnitID <= :end "));
    query.bindValue(QStringLiteral(":start"), m_chosenRange.nStart);
    query.bindValue(QStringLiteral(":end"), m_chosenRange.nEnd);
    if (!query.exec() || !query.next())
        return;
    // MAX() over no rows still gives one row, holding null. One below the range start then stands
    // in, so that the + 1 further down yields the start itself. For a range 1000 to 1999: no units
    // gives 999 and proposes 1000, a highest of 1500 proposes 1501, and 1999 means the range is
    // full. Signed 64 bits keep a start of 0 from wrapping.
    const qint64 nHighest = query.value(0).isNull() ? qint64(m_chosenRange.nStart) - 1 : query.value(0).toLongLong();
    if (nHighest == qint64(m_chosenRange.nEnd)) {
        inform(this, bDefaultRange
                         ? tr("There are no more available UnitID's in the default range. Please choose another range.")
                         : tr("There are no more available UnitID's in this range. Please choose another range."));
        return;
    }
    m_form->lne_StartNumber->setText(QString::number(nHighest + 1));
    // setText() does not send editingFinished, so the final number and the checks have to be
    // brought up to date by hand.
    OnCalcLastNumber();
}

void ZlcAddUnitDlg::OnSelectRange()
{
    auto *pSelector = new ZlcRangeSelectDlg(this, 0);
    if (pSelector->exec() == QDialog::Accepted) {
        // If this read fails, the list loaded earlier is searched instead.
        loadUnitIdRanges();
        const quint32 nStart = pSelector->rangeStart();
        for (const ZlcUnitIdRange &range : qAsConst(m_lRanges)) {
            // The selector's choice is matched by its start number alone; with two ranges of the
            // same start the first one is taken.
            if (range.nStart == nStart) {
                m_chosenRange = range;
                proposeStartNumber(false);
                break;
            }
        }
    }
    pSelector->deleteLater();
}

bool ZlcAddUnitDlg::isUnitIdBlockFree(quint32 nStart, int nCount) const
{
    // An empty block cannot collide with a unit, and a negative count would turn into a huge
    // number in the unsigned sum below.
    if (nCount <= 0)
        return true;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT UnitID FROM Units WHERE UnitID >= :first AND UnitID <= :last"));
    query.bindValue(QStringLiteral(":first"), nStart);
    // The last UnitID belongs to the block, hence the - 1: start 1000 and count 5 check 1000 to
    // 1004. The sum is done in 64 bits so that a block near the top of the 32-bit range does not
    // wrap to a small number.
    query.bindValue(QStringLiteral(":last"), quint64(nStart) + quint64(nCount) - 1);
    return !(query.exec() && query.next());
}

// Runs after edits to start or count and after a start number is proposed from a range. Of the two
// possible errors one is shown, and existing units come before a block outside the range.
void ZlcAddUnitDlg::OnCalcLastNumber()
{
    Form &f = *m_form;
    const quint32 nStart = f.lne_StartNumber->text().toUInt();
    const quint32 nCount = f.lne_NumberOfUnits->text().toUInt();
    if (f.lne_StartNumber->text().isEmpty() || f.lne_NumberOfUnits->text().isEmpty() || nCount == 0) {
        f.lne_LastNumber->clear();
        return;
    }
    // Start 100 and count 25 end at 124. The 64-bit sum keeps the comparison with the range end
    // correct for large starts.
    const quint64 nLast = quint64(nStart) + nCount - 1;
    f.lne_LastNumber->setText(QString::number(nLast));
    QString sError;
    if (!isUnitIdBlockFree(nStart, int(nCount)))
        sError = tr("One or more unit(s) within the range already exist(s).");
    else if (m_bRangesInForce && (nStart < m_chosenRange.nStart || nLast > m_chosenRange.nEnd))
        sError = tr("One or more units are outside the chosen range.");
    f.lbl_ErrMsg->setText(sError);
    f.lbl_ErrMsg->setVisible(!sError.isEmpty());
    f.btn_Ok->setEnabled(sError.isEmpty());
}

// ---- creating -------------------------------------------------------------

void ZlcAddUnitDlg::OnCancel()
{
    reject();
}

// The message box blocks until it is closed, so the focus is set afterwards and stays on the field
// to correct.
void ZlcAddUnitDlg::refuse(const QString &sText, QWidget *pFocus)
{
    inform(nullptr, sText);
    pFocus->setFocus();
}

// nStart and nCount are both filled only when the answer is true. The first problem found ends the
// check, so the user sees one message at a time.
bool ZlcAddUnitDlg::checkStartAndCount(quint32 &nStart, int &nCount)
{
    Form &f = *m_form;
    if (f.lne_StartNumber->text().isEmpty()) {
        refuse(tr("Start Number is missing"), f.lne_StartNumber);
        return false;
    }
    nStart = f.lne_StartNumber->text().toUInt();
    // toUInt() gives 0 for text it cannot convert, so such input is refused here as well.
    if (nStart < 1) {
        refuse(tr("Start Number must be greater that zero"), f.lne_StartNumber);
        return false;
    }
    if (f.lne_NumberOfUnits->text().isEmpty()) {
        refuse(tr("Number of units is missing"), f.lne_NumberOfUnits);
        return false;
    }
    nCount = f.lne_NumberOfUnits->text().toInt();
    if (nCount < 1) {
        refuse(tr("Number of units must be greater that zero"), f.lne_NumberOfUnits);
        return false;
    }
    return true;
}

bool ZlcAddUnitDlg::confirmBlock(quint32 nStart, int nCount)
{
    Form &f = *m_form;
    if (nCount > kConfirmAbove
        && QMessageBox::question(nullptr, boxTitle(),
                                 tr("You are about to add %1 units. Are you sure?").arg(f.lne_NumberOfUnits->text()),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    // Asked again although OnCalcLastNumber() has checked the block, because another station may
    // have added units since then or while the question was open.
    if (!isUnitIdBlockFree(nStart, nCount)) {
        refuse(tr("No new units were added because one or more unit(s) within the range already exist(s).\n"
                  "Please check the UnitIDs and repeat the operation"),
               f.lne_StartNumber);
        return false;
    }
    return true;
}

void ZlcAddUnitDlg::OnAccept()
{
    quint32 nStart = 0;
    int nCount = 0;
    if (!checkStartAndCount(nStart, nCount) || !confirmBlock(nStart, nCount))
        return;
    QStringList lCreated;
    // A run that used up the UnitIDs but created some units goes on to the labels and closes the
    // dialog. A failed run, or one that created nothing, leaves the dialog open.
    if (createUnits(nStart, nCount, lastAllowedUnitId(), lCreated) == RunEnd::Failed || lCreated.isEmpty())
        return;
    // The answer is not needed: without a label format there is no preview, and the dialog closes
    // all the same.
    previewNewUnitLabels(lCreated);
    accept();
}

quint32 ZlcAddUnitDlg::lastAllowedUnitId() const
{
    return m_bRangesInForce ? m_chosenRange.nEnd : kTopUnitId;
}

ZlcAddUnitDlg::RunEnd ZlcAddUnitDlg::createUnits(quint32 nStart, int nCount, quint32 nLastAllowed,
                                                 QStringList &lCreated)
{
    QProgressDialog progress(tr("Please wait while creating units ..."), QString(), 0, nCount, this);
    progress.setWindowModality(Qt::WindowModal);
    // No cancel button, so the run ends by itself: all units created, no UnitIDs left, or an
    // error.
    progress.setCancelButton(nullptr);
    progress.show();
    // Prepared once for the whole run: preparing per unit costs the server
    // a round trip per unit on top of the insert itself.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral(
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
        "Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, "
        "RObservNotes, WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited) VALUES "
        "(:UnitID, :LotID, :ProductType, :Manufacturer, :Model, :PartNumber, :SerialNumber, :Chassis, "
        ":Exported, :PictureID, :AssetTag, :Grade, :ObservCodes, :ObservNotes, :OSRestored, :RGrade, "
        ":RObservCodes, :RObservNotes, :WarehLocation, :PackGroupType, :PackGroupNumber, :User, :HwID, "
        ":Created, :Audited)"));
    // Has to follow prepare(), which sets up the placeholders. The values stay bound from one
    // exec() to the next, so only UnitID and the values from bindUnitValues() are set again per
    // unit.
    bindRunValues(query);
    // 64 bits, so that a range ending at the highest UnitID ends the run
    // instead of wrapping round to UnitID 0.
    quint64 nUnitID = nStart;
    RunEnd end = RunEnd::AllCreated;
    // Counts the units created, not the UnitIDs tried, so a skipped number is made up for at the
    // end. With start 100, count 3 and 101 taken meanwhile, the run creates 100, 102 and 103. If
    // 102 is the last allowed, it creates 100 and 102 and ends as OutOfUnitIds.
    while (lCreated.size() < nCount) {
        if (nUnitID > nLastAllowed) {
            end = RunEnd::OutOfUnitIds;
            break;
        }
        QString sError;
        bool bDuplicate = false;
        // The cast loses nothing, since the check above keeps nUnitID within the 32-bit
        // nLastAllowed.
        if (insertUnit(query, quint32(nUnitID), sError, bDuplicate)) {
            progress.setValue(lCreated.size());
            lCreated << QString::number(nUnitID);
            // The loop keeps control of the thread, so pending events are handled here to let the
            // progress dialog repaint.
            QApplication::processEvents();
        } else if (!bDuplicate) {
            // A duplicate is another station that took this UnitID
            // meanwhile: it is skipped. Anything else ends the run.
            QMessageBox::information(this, boxTitle(), tr("Units could not be created: %1").arg(sError));
            end = RunEnd::Failed;
            break;
        }
        ++nUnitID;
    }
    // The last value set in the loop is at most nCount - 1, below the maximum at which the dialog
    // would close by itself.
    progress.close();
    if (end == RunEnd::OutOfUnitIds)
        inform(this, tr("There are no more available UnitID's in this range. Please choose another range."));
    return end;
}

// Binds the placeholders of the INSERT in createUnits() except :UnitID and :Created, which are set
// per unit. A column added to that statement needs its placeholder bound here or in
// bindUnitValues(), under exactly the same name.
void ZlcAddUnitDlg::bindRunValues(QSqlQuery &query) const
{
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    for (const char *pEmpty : {":ProductType", ":Manufacturer", ":Model", ":PartNumber", ":SerialNumber", ":Chassis",
                               ":AssetTag", ":Grade", ":ObservCodes", ":ObservNotes", ":OSRestored", ":RGrade",
                               ":RObservCodes", ":RObservNotes", ":WarehLocation", ":PackGroupType", ":HwID"})
        query.bindValue(QLatin1String(pEmpty), QStringLiteral(""));
    for (const char *pZero : {":Exported", ":PictureID", ":PackGroupNumber"})
        query.bindValue(QLatin1String(pZero), 0);
    query.bindValue(QStringLiteral(":User"), m_sUser);
    query.bindValue(QStringLiteral(":Audited"), QLatin1String(kNotAudited));
}

// Called before each insert, so a unit gets the time of its own creation and not that of the start
// of the run.
void ZlcAddUnitDlg::bindUnitValues(QSqlQuery &query)
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    query.bindValue(QStringLiteral(":Created"), pGlobal ? serverDateTime() : QString());
}

// sError and bDuplicate are written only when the insert fails; the caller sets their defaults
// before each call.
bool ZlcAddUnitDlg::insertUnit(QSqlQuery &query, quint32 nUnitID, QString &sError, bool &bDuplicate)
{
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    bindUnitValues(query);
    if (query.exec())
        return true;
    const QSqlError error = query.lastError();
    // Qt gives the native code as text, so the number is converted for the comparison.
    bDuplicate = error.nativeErrorCode() == QString::number(kDuplicateKey);
    sError = error.databaseText();
    return false;
}

// ---- labels ---------------------------------------------------------------

bool ZlcAddUnitDlg::loadLabelFormat()
{
    // Cleared first, so that a failed load cannot leave the text of an earlier format to be
    // printed.
    m_sTemplateText.clear();
    ZlbReportRunner runner(sessionRunContext(ZlcGlobal::instance()));
    if (runner.loadTemplate(m_form->cmb_Formats->currentText()))
        m_sTemplateText = runner.definition();
    // Covers both a template that does not load and one that loads with an empty definition.
    if (m_sTemplateText.isEmpty()) {
        inform(this, tr("The datasource is missing"));
        return false;
    }
    return true;
}

// The answer tells whether labels were wanted, not whether they were shown: it is also true when
// the format could not be loaded.
bool ZlcAddUnitDlg::previewNewUnitLabels(const QStringList &lUnitIds)
{
    if (m_form->cmb_Formats->currentText().isEmpty())
        return false;
    m_pReport = new Pagrex(this);
    if (!loadLabelFormat())
        return true;
    // The runner in loadLabelFormat() was local to it; only the definition text is carried over,
    // in m_sTemplateText.
    ZlbReportRunner runner(sessionRunContext(ZlcGlobal::instance()));
    runner.setDefinition(m_sTemplateText);
    // The report gets the UnitIDs as one comma-separated value, such as 100,102,103, so skipped
    // numbers get no label.
    runner.prepare(*m_pReport, {{QStringLiteral("UnitIDList"), lUnitIds.join(QLatin1Char(','))}});
    ZlbReportRunner::showPreview(*m_pReport, runner.runToPreview(*m_pReport));
    return true;
}
