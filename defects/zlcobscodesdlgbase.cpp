/*
 * Runs the shared half of an observation-code editor, in which picking an area, a type and a
 * description adds a code, and selecting a listed code loads its pictures from Units_Pictures. A
 * subclass calls startForm, creates the widgets of Form and places them with the add helpers, then
 * calls initShared, fills the lists and calls connectShared. Most slots end in updateControls,
 * which derives the enabled states from m_sSelectedCode, m_bCapturing and the subclass's answers.
 * While capturing, a timer polls for phone pictures and writes new ones to the picture row of the
 * selected code. The picture queries combine the subclass's condition with the audit condition, so
 * reading, saving and deleting reach the same rows.
 */
#include "defects/zlcobscodesdlgbase.h"
#include "defects/zlcobscodesdlgbase_p.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/phonecapture.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxqlabel.h"

namespace {

// In milliseconds. Each resize event restarts the wait, so the pictures are refitted once the size
// has held still this long.
const int kResizeDelay = 50;

} // namespace

ZlcObsCodesDlgBase::ZlcObsCodesDlgBase(QWidget *pParent)
    : QDialog(pParent), m_pForm(std::make_unique<Form>())
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

// The poll timer is a child of the dialog and the members still exist while this body runs, so
// stopCapture can use them. It calls no virtual method, which matters because the subclass part is
// already gone.
ZlcObsCodesDlgBase::~ZlcObsCodesDlgBase()
{
    // A dialog destroyed while capturing must not leave its capture row.
    stopCapture();
}

// Must run before initShared, which styles frm_Main. The resize here happens before the resize
// timer exists, which is why resizeEvent checks for it.
QVBoxLayout *ZlcObsCodesDlgBase::startForm(const char *pName, int nWidth, int nHeight)
{
    setObjectName(QLatin1String(pName));
    resize(nWidth, nHeight);
    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(4, 4, 4, 4);
    m_pForm->frm_Main = new QFrame(this);
    m_pForm->frm_Main->setObjectName(QStringLiteral("frm_Main"));
    pOuter->addWidget(m_pForm->frm_Main);
    return new QVBoxLayout(m_pForm->frm_Main);
}

void ZlcObsCodesDlgBase::addCaptureRow(QVBoxLayout *pLeft)
{
    auto *pCapture = new QHBoxLayout;
    pCapture->addWidget(m_pForm->lbl_CaptID);
    pCapture->addWidget(m_pForm->lbl_CaptIDVal);
    pCapture->addStretch();
    pLeft->addLayout(pCapture);
}

void ZlcObsCodesDlgBase::addRemoveLinks(QGridLayout *pGrid)
{
    auto *pLinks = new QHBoxLayout;
    pLinks->addStretch();
    // The subclass must have created both labels by now. Their text stays unset until
    // updateControls fills the link templates.
    for (QLabel *pLink : {m_pForm->lbl_RemPic, m_pForm->lbl_RemAll}) {
        pLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pLink->setTextFormat(Qt::RichText);
        pLinks->addWidget(pLink);
    }
    // Starts at column 1 and spans kSlots columns, the same ones that addPictureFrames uses in row
    // 0, so column 0 stays free for the subclass's own content.
    pGrid->addLayout(pLinks, 1, 1, 1, kSlots);
}

void ZlcObsCodesDlgBase::addPictureFrames(QGridLayout *pGrid, QWidget *pParent)
{
    // Slot 0 gets the caption and object name with number 1 and goes into grid column 1. The
    // labels are also kept in m_pPlaceholders, which initShared hands to m_pictures, so this must
    // run before initShared.
    for (int nSlot = 0; nSlot < kSlots; ++nSlot) {
        auto *pLabel = new QLabel(tr("Picture %1").arg(nSlot + 1), pParent);
        pLabel->setObjectName(QStringLiteral("lbl_Picture%1").arg(nSlot + 1));
        pLabel->setFrameShape(QFrame::Box);
        pLabel->setAlignment(Qt::AlignCenter);
        pLabel->setMinimumSize(200, 200);
        pGrid->addWidget(pLabel, 0, nSlot + 1);
        pGrid->setColumnStretch(nSlot + 1, 1);
        m_pPlaceholders[nSlot] = pLabel;
    }
}

// The returned grid has no parent layout yet, so the caller has to put it into its form. The lists
// are stored in Form, where initShared and connectShared expect them.
QGridLayout *ZlcObsCodesDlgBase::addCodeLists(QWidget *pParent, const char *const *pCaptionNames)
{
    Form &f = *m_pForm;
    auto *pLists = new QGridLayout;
    f.lst_Area = ObsCodeLists::newList(pParent, "lst_Area", 181);
    f.lst_Type = ObsCodeLists::newList(pParent, "lst_Type", 121);
    f.lst_Desc = ObsCodeLists::newList(pParent, "lst_Desc", 313);
    f.lst_Codes = ObsCodeLists::newList(pParent, "lst_Codes", 121);
    const QString captions[] = {tr("Area:"), tr("Type:"), tr("Description:"), tr("Codes:")};
    // Column stretches in the order of the lists. They add up to 12, so the description list gets
    // about 5/12 of the width, as far as the minimum sizes allow.
    const int stretches[] = {3, 2, 5, 2};
    QListWidget *lists[] = {f.lst_Area, f.lst_Type, f.lst_Desc, f.lst_Codes};
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        auto *pCaption = new QLabel(captions[nColumn], pParent);
        if (pCaptionNames)
            pCaption->setObjectName(QLatin1String(pCaptionNames[nColumn]));
        pLists->addWidget(pCaption, 0, nColumn);
    }
    for (int nColumn = 0; nColumn < 4; ++nColumn) {
        pLists->addWidget(lists[nColumn], 1, nColumn);
        pLists->setColumnStretch(nColumn, stretches[nColumn]);
    }
    return pLists;
}

// Needs the finished form: the frame, the three cascade lists, the selected-code label and the
// picture placeholders are all used here. It must also come before the first updateControls, which
// needs the link templates.
void ZlcObsCodesDlgBase::initShared()
{
    m_pForm->frm_Main->setStyleSheet(ZlxFrameStyle::sheet(m_pForm->frm_Main->objectName(), 3, QString()));
    // Without a global object m_bDoubleAuditing stays false, and the queries are built as for a
    // single audit.
    if (ZlcGlobal *pGlobal = ZlcGlobal::instance())
        m_bDoubleAuditing = pGlobal->doubleAuditing();
    m_pForm->lbl_SelectedCode->setText(tr("No code selected"));
    // The order of this table ties a thumbnail to its slot: entry 0 serves slot 0, and
    // OnPicture1Clicked marks index 0.
    void (ZlcObsCodesDlgBase::*const clicked[kSlots])() = {&ZlcObsCodesDlgBase::OnPicture1Clicked,
                                                           &ZlcObsCodesDlgBase::OnPicture2Clicked,
                                                           &ZlcObsCodesDlgBase::OnPicture3Clicked};
    m_pictures.create(m_pPlaceholders);
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        connect(m_pictures.thumbnail(nSlot), &ZlxQLabel::clicked, this, clicked[nSlot]);
    m_pCascade = std::make_unique<ObsCodeLists::Cascade>(m_pForm->lst_Area, m_pForm->lst_Type, m_pForm->lst_Desc);
    m_pPollTimer = new QTimer(this);
    m_pPollTimer->setInterval(kPollInterval);
    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    connect(m_pPollTimer, &QTimer::timeout, this, &ZlcObsCodesDlgBase::OnPicsTimerTimeout);
    connect(m_pResizeTimer, &QTimer::timeout, this, &ZlcObsCodesDlgBase::OnResizeEnds);
    // The colour is left open in both templates. updateControls fills it in each time, so that a
    // disabled link can turn grey.
    m_sRemovePicLink = ObsCodeLists::linkTemplate("remove_pic", tr("Remove picture"));
    m_sRemoveAllLink = ObsCodeLists::linkTemplate("remove_all", tr("Remove all"));
}

// Connects every shared button except btn_Save, which is left to the subclass. Calling it twice
// would run each slot twice for one click.
void ZlcObsCodesDlgBase::connectShared()
{
    connect(m_pForm->lst_Area, &QListWidget::currentItemChanged, this, &ZlcObsCodesDlgBase::OnAreaChanged);
    connect(m_pForm->lst_Type, &QListWidget::currentItemChanged, this, &ZlcObsCodesDlgBase::OnTypeChanged);
    connect(m_pForm->lst_Desc, &QListWidget::currentItemChanged, this, &ZlcObsCodesDlgBase::OnDescChanged);
    connect(m_pForm->lst_Codes, &QListWidget::itemSelectionChanged, this, &ZlcObsCodesDlgBase::OnCodesSelChanged);
    connect(m_pForm->btn_RemCode, &QPushButton::clicked, this, &ZlcObsCodesDlgBase::OnRemoveSelectedCode);
    connect(m_pForm->btn_RemAll, &QPushButton::clicked, this, &ZlcObsCodesDlgBase::OnRemoveAllCodes);
    connect(m_pForm->lbl_RemPic, &QLabel::linkActivated, this, &ZlcObsCodesDlgBase::OnRemovePic);
    connect(m_pForm->lbl_RemAll, &QLabel::linkActivated, this, &ZlcObsCodesDlgBase::OnRemoveAllPics);
    connect(m_pForm->btn_Capture, &QPushButton::clicked, this, &ZlcObsCodesDlgBase::OnCaptureToggle);
    connect(m_pForm->btn_Cancel, &QPushButton::clicked, this, &ZlcObsCodesDlgBase::OnCancel);
}

QString ZlcObsCodesDlgBase::codeTable() const
{
    return ObsCodes::codeTable(m_sTableSuffix);
}

QStringList ZlcObsCodesDlgBase::listedCodes() const
{
    return ObsCodeLists::texts(m_pForm->lst_Codes);
}

// Callers count slots from 1 while m_pictures counts from 0, so slot 1 reads index 0. Slot 0 is
// not a valid argument.
QByteArray ZlcObsCodesDlgBase::storedPicture(int nSlot) const
{
    return m_pictures.picture(nSlot - 1);
}

ZlxQLabel *ZlcObsCodesDlgBase::thumbnail(int nSlot) const
{
    return m_pictures.thumbnail(nSlot - 1);
}

// ---- choosing -------------------------------------------------------------

void ZlcObsCodesDlgBase::OnModuleChanged(int)
{
    // The index is ignored and the areas come from m_sModule, so an override has to update
    // m_sModule before it calls this.
    m_pCascade->showAreas(codeTable(), m_sModule);
}

// The current item is null when the list loses its current entry, for example on clearing, and it
// is passed on as it is. The same holds for the type and description slots.
void ZlcObsCodesDlgBase::OnAreaChanged(QListWidgetItem *pCurrent, QListWidgetItem *)
{
    m_pCascade->showTypes(pCurrent, codeTable(), m_sModule);
}

void ZlcObsCodesDlgBase::OnTypeChanged(QListWidgetItem *pCurrent, QListWidgetItem *)
{
    m_pCascade->showGrades(pCurrent, codeTable(), m_sModule);
}

void ZlcObsCodesDlgBase::OnDescChanged(QListWidgetItem *pCurrent, QListWidgetItem *)
{
    const QString sCode = m_pCascade->codeOf(pCurrent);
    // A description without a code adds nothing, and a code that is already listed is not added a
    // second time.
    if (sCode.isEmpty() || listedCodes().contains(sCode))
        return;
    new QListWidgetItem(sCode, m_pForm->lst_Codes);
    // Set here and not reset in this class, so it tells that a code was added even if that code
    // has been removed again.
    m_bCodeAdded = true;
    updateControls();
}

// m_sSelectedCode has to be set first, because loadPictures queries by it and updateControls
// decides by it whether capture is possible.
void ZlcObsCodesDlgBase::OnCodesSelChanged()
{
    const QList<QListWidgetItem *> selected = m_pForm->lst_Codes->selectedItems();
    m_sSelectedCode = selected.isEmpty() ? QString() : selected.first()->text();
    m_pForm->lbl_SelectedCode->setText(m_sSelectedCode.isEmpty() ? tr("No code selected") : m_sSelectedCode);
    loadPictures();
    updateControls();
}

void ZlcObsCodesDlgBase::OnRemoveSelectedCode()
{
    // Deleting the item also takes it out of the list, and with no current item the delete does
    // nothing. The code's picture rows stay in the database until deletePicturesOfRemovedCodes
    // runs.
    delete m_pForm->lst_Codes->currentItem();
    updateControls();
}

void ZlcObsCodesDlgBase::OnRemoveAllCodes()
{
    m_pForm->lst_Codes->clear();
    updateControls();
}

void ZlcObsCodesDlgBase::updateControls()
{
    const bool bIdle = !m_bCapturing;
    // During a capture the lists are locked, so the selection cannot move to another code while
    // polled pictures are being saved under m_sSelectedCode.
    const bool bOpen = codesOpen() && bIdle;
    for (QListWidget *pList : {m_pForm->lst_Area, m_pForm->lst_Type, m_pForm->lst_Desc, m_pForm->lst_Codes})
        pList->setEnabled(bOpen);
    m_pForm->btn_RemCode->setEnabled(bOpen && !m_pForm->lst_Codes->selectedItems().isEmpty());
    m_pForm->btn_RemAll->setEnabled(bOpen && m_pForm->lst_Codes->count() > 0);
    const bool bCodeSelected = picturesOpen() && !m_sSelectedCode.isEmpty();
    // Does not depend on bIdle, since the same button ends a running capture.
    m_pForm->btn_Capture->setEnabled(bCodeSelected);
    m_pForm->btn_Capture->setText(m_bCapturing ? tr("Stop capturing") : tr("Capture with Android device"));
    m_pForm->lbl_CaptID->setVisible(m_bCapturing);
    m_pForm->lbl_CaptIDVal->setVisible(m_bCapturing);
    // Removing pictures needs a selected code, open pictures, open codes and no running capture.
    // With a code selected and a capture running, the capture button is still enabled but both
    // links are grey.
    const bool bLinks = bCodeSelected && bOpen;
    const QString sColour = bLinks ? QStringLiteral("#0063B1") : QStringLiteral("#999999");
    m_pForm->lbl_RemPic->setEnabled(bLinks);
    m_pForm->lbl_RemAll->setEnabled(bLinks);
    m_pForm->lbl_RemPic->setText(m_sRemovePicLink.arg(sColour));
    m_pForm->lbl_RemAll->setText(m_sRemoveAllLink.arg(sColour));
}

void ZlcObsCodesDlgBase::OnCancel()
{
    reject();
}

void ZlcObsCodesDlgBase::resizeEvent(QResizeEvent *pEvent)
{
    // The timer is null until initShared has run, and earlier resizes need no refit. Starting a
    // running timer begins the delay anew.
    QDialog::resizeEvent(pEvent);
    if (m_pResizeTimer)
        m_pResizeTimer->start(kResizeDelay);
}

// ---- thumbnails -----------------------------------------------------------

void ZlcObsCodesDlgBase::OnPicture1Clicked() { m_pictures.markOnly(0); }
void ZlcObsCodesDlgBase::OnPicture2Clicked() { m_pictures.markOnly(1); }
void ZlcObsCodesDlgBase::OnPicture3Clicked() { m_pictures.markOnly(2); }

// The stop drops a pending timeout if the slot is called directly. The frames are fitted before
// the pictures are shown in them again.
void ZlcObsCodesDlgBase::OnResizeEnds()
{
    m_pResizeTimer->stop();
    m_pictures.fitFrames();
    showPictures();
}

void ZlcObsCodesDlgBase::loadPictures()
{
    // Clearing first means that no selected code, a failed query or a missing row leaves the slots
    // empty and not filled with the previous code's pictures.
    m_pictures.clear();
    if (!m_sSelectedCode.isEmpty()) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data FROM Units_Pictures WHERE %1 AND ObservCode = :Code")
                          .arg(pictureRowsCondition())
                      + ObsCodes::auditCondition(m_bDoubleAuditing, isSecondAudit()));
        bindPictureRows(query);
        query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
        // The query is passed on right after exec, still positioned before its first row.
        if (query.exec())
            m_pictures.read(query);
    }
    showPictures();
}

void ZlcObsCodesDlgBase::showPictures()
{
    m_pictures.show();
}

void ZlcObsCodesDlgBase::deleteCodePictures()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE %1 AND ObservCode = :Code").arg(pictureRowsCondition())
                  + ObsCodes::auditCondition(m_bDoubleAuditing, isSecondAudit()));
    bindPictureRows(query);
    query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    query.exec();
}

// Only updates, so without a picture row nothing is stored; ensurePictureRow makes one before a
// capture starts. A column name cannot be bound, so it is built from the slot: slot 1 writes
// P2Data.
void ZlcObsCodesDlgBase::savePicture(int nSlot)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("UPDATE Units_Pictures SET P%1Data = :Data WHERE %2 AND ObservCode = :Code")
                      .arg(nSlot + 1)
                      .arg(pictureRowsCondition())
                  + ObsCodes::auditCondition(m_bDoubleAuditing, isSecondAudit()));
    query.bindValue(QStringLiteral(":Data"), QString::fromLatin1(m_pictures.picture(nSlot)));
    bindPictureRows(query);
    query.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    query.exec();
    // Rereads all slots from the row, so the memory then holds what was stored. A change to
    // another slot that was not yet saved is lost here.
    loadPictures();
}

void ZlcObsCodesDlgBase::OnRemovePic()
{
    const int nChosen = m_pictures.selectedWithPicture();
    if (nChosen < 0) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Please select a valid picture"));
        return;
    }
    m_pictures.setPicture(nChosen, QByteArray());
    savePicture(nChosen);
    // savePicture has just reloaded the slots, so this tests the stored state. If the picture
    // removed was the last one, the whole row goes and no empty row stays behind.
    if (m_pictures.isEmpty())
        deleteCodePictures();
}

void ZlcObsCodesDlgBase::OnRemoveAllPics()
{
    deleteCodePictures();
    m_pictures.clear();
    m_pictures.clearSelection();
    loadPictures();
}

// ---- phone capture --------------------------------------------------------

void ZlcObsCodesDlgBase::OnCaptureToggle()
{
    if (m_bCapturing) {
        stopCapture();
        updateControls();
        return;
    }
    const quint64 nCaptureId = PhoneCapture::open(m_sCaptureKey);
    if (nCaptureId != 0)
        m_pForm->lbl_CaptIDVal->setText(QString::number(nCaptureId));
    // The row has to exist before the first poll, because savePicture can only update it.
    ensurePictureRow();
    m_pPollTimer->start(kPollInterval);
    m_bCapturing = true;
    updateControls();
}

// The phone's pictures land in a pending row (UnitID 0, keyed by the
// hardware id) until Save gives it to the unit.
void ZlcObsCodesDlgBase::ensurePictureRow()
{
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QSqlQuery count(db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE %1 AND ObservCode = :Code")
                      .arg(pictureRowsCondition())
                  + ObsCodes::auditCondition(m_bDoubleAuditing, isSecondAudit()));
    bindPictureRows(count);
    count.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    // A row is inserted only when the count is known to be zero. A failed count ends here too, so
    // it cannot lead to a second row for the same code.
    if (!count.exec() || !count.next() || count.value(0).toInt() != 0)
        return;
    // The audit column exists only while double auditing is on.
    QSqlQuery insert(db);
    insert.prepare(m_bDoubleAuditing
                       ? QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, "
                                        "Refurbished) VALUES (0, :HwID, :Code, '', '', '', :Audit)")
                       : QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                        "VALUES (0, :HwID, :Code, '', '', '')"));
    insert.bindValue(QStringLiteral(":HwID"), m_sHwId);
    insert.bindValue(QStringLiteral(":Code"), m_sSelectedCode);
    if (m_bDoubleAuditing)
        insert.bindValue(QStringLiteral(":Audit"), isSecondAudit() ? 1 : 0);
    // The subclass hears only of rows that were really inserted, not of ones that already existed.
    if (insert.exec())
        pictureRowCreated(m_sSelectedCode);
}

// All slots are read before any is saved. Each one that takeCapture accepts is then saved at once,
// because the reload in savePicture would discard one taken but not written.
void ZlcObsCodesDlgBase::OnPicsTimerTimeout()
{
    QByteArray read[kSlots];
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        read[nSlot] = capturedPicture(nSlot + 1);
    for (int nSlot = 0; nSlot < kSlots; ++nSlot)
        if (m_pictures.takeCapture(nSlot, read[nSlot]))
            savePicture(nSlot);
}

QByteArray ZlcObsCodesDlgBase::capturedPicture(int nSlot) const
{
    return PhoneCapture::picture(m_sCaptureKey, nSlot);
}

// Does nothing when no capture runs, so the button and the destructor can both call it. Polling
// stops before the capture is closed, and refreshing the buttons is left to the caller.
void ZlcObsCodesDlgBase::stopCapture()
{
    if (!m_bCapturing)
        return;
    m_pPollTimer->stop();
    PhoneCapture::close(m_sCaptureKey);
    m_bCapturing = false;
}

// ---- saving ---------------------------------------------------------------

bool ZlcObsCodesDlgBase::deletePicturesOfRemovedCodes(const QString &sBefore)
{
    if (sBefore.isEmpty())
        return true;
    // With codes A, B and C before and A and C listed now, only B is left here, and only its
    // pictures are at stake.
    const QStringList lRemoved = ObsCodeLists::removedCodes(sBefore, listedCodes());
    if (lRemoved.isEmpty())
        return true;
    // Follows the table name directly, so removedRowsCondition has to supply its own WHERE, unlike
    // pictureRowsCondition, which is inserted after one.
    const QString sCondition = removedRowsCondition(ObsCodeLists::codePlaceholders(lRemoved))
        + ObsCodes::auditCondition(m_bDoubleAuditing, isSecondAudit());
    // Both statements share one condition and therefore need the same bindings. Binding them
    // through one function keeps the counted rows and the deleted rows the same.
    auto bindAll = [&](QSqlQuery &query) {
        bindRemovedRows(query);
        ObsCodeLists::bindCodes(query, lRemoved);
    };
    QSqlQuery count(ZlcGlobal::sharedDatabase());
    count.prepare(QStringLiteral("SELECT Count(*) FROM Units_Pictures ") + sCondition);
    bindAll(count);
    QSqlQuery remove(ZlcGlobal::sharedDatabase());
    remove.prepare(QStringLiteral("DELETE FROM Units_Pictures ") + sCondition);
    bindAll(remove);
    // Neither query has been executed yet. They are handed over prepared and bound, and the result
    // tells the caller whether saving may go on.
    return ObsCodeLists::confirmRemovedCodePictures(this, count, remove);
}
