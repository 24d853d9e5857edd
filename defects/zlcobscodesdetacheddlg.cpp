// The detached device's codes editor: the form, typed codes, the no-defects
// choice, saving, and the pending picture rows that Save and Cancel settle.
#include "defects/zlcobscodesdetacheddlg.h"
#include "defects/zlcobscodesdlgbase_p.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "defects/obscodes.h"

namespace {

// Lets the user edit the codes, comment and no-defects choice of a detached device that is known
// only by its hardware id. The constructor sets the keys the base class works with, builds the
// form, fills it and connects the signals last. Codes live in the list widget until OnSave copies
// them into the result members for the caller, whereas pictures sit in database rows with UnitID
// 0. OnSave tidies those rows in one transaction and accepts only if that succeeds; reject deletes
// the rows recorded in m_lCreatedRows. The overrides near the end give the base class the SQL
// conditions, with their bindings, that select this device's rows.
const int kCommentsLength = 255;
const int kRowHeight = 23;

// The object name matters beyond lookup: the style sheets below select labels by it, as in
// #lbl_SelectedCode, so renaming a label without its style sheet loses the style.
QLabel *caption(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    return pLabel;
}

// Push buttons in a dialog are auto-default unless told otherwise, and Enter in a line edit would
// then click one of them. Here Enter in lne_ManObsCode has to add the typed code instead.
QPushButton *button(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setAutoDefault(false);
    return pButton;
}

} // namespace

ZlcObsCodesDetachedDlg::ZlcObsCodesDetachedDlg(QWidget *pParent, const QString &sHwId, quint32 nLotID,
                                               const QString &sCodes, const QString &sComments)
    : ZlcObsCodesDlgBase(pParent), m_nLotId(nLotID), m_sInitialCodes(sCodes), m_sInitialComments(sComments)
{
    // These keys are set before init(), because the module, the hardware id and the code table
    // decide what is loaded and looked up from then on.
    m_sHwId = sHwId;
    m_sCaptureKey = sHwId;
    m_sModule = QLatin1String(ObsCodes::kDetachedModule);
    buildForm();
    setWindowTitle(tr("Edit observation codes for detached device"));
    init();
    // Connected after init(), so that filling the form does not run the slots as if the user had
    // made the changes.
    connectSignals();
}

ZlcObsCodesDetachedDlg::~ZlcObsCodesDetachedDlg() = default;

// ---- form -----------------------------------------------------------------

void ZlcObsCodesDetachedDlg::buildForm()
{
    // startForm has to come first: it supplies the main layout, and the lines below already use
    // m_pForm->frm_Main as the parent. The parts then appear from top to bottom in the order they
    // are added.
    QVBoxLayout *pMain = startForm("ZlcObsCodesDetachedDlg", 1114, 669);
    m_pForm->frm_Main->setFrameShape(QFrame::Box);
    buildCodesPart(m_pForm->frm_Main);

    auto *ln_Divider = new QFrame(m_pForm->frm_Main);
    ln_Divider->setObjectName(QStringLiteral("ln_Divider"));
    ln_Divider->setFrameShape(QFrame::HLine);
    ln_Divider->setLineWidth(3);
    ln_Divider->setStyleSheet(QStringLiteral("#ln_Divider{color: #CCE0EF;\n}\n"));
    pMain->addWidget(ln_Divider);
    buildPicturesPart(m_pForm->frm_Main);

    auto *frm_Btns = new QFrame(m_pForm->frm_Main);
    frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    frm_Btns->setMaximumHeight(37);
    auto *pButtons = new QHBoxLayout(frm_Btns);
    pButtons->addStretch();
    m_pForm->btn_Save = button(frm_Btns, "btn_Save", tr("Save"));
    m_pForm->btn_Cancel = button(frm_Btns, "btn_Cancel", tr("Cancel"));
    for (QPushButton *pButton : {m_pForm->btn_Save, m_pForm->btn_Cancel}) {
        pButton->setMinimumWidth(90);
        pButtons->addWidget(pButton);
    }
    pMain->addWidget(frm_Btns);
}

void ZlcObsCodesDetachedDlg::buildCodesPart(QWidget *pParent)
{
    // The cast is unchecked, so pParent must already carry a QVBoxLayout. buildPicturesPart relies
    // on the same.
    auto *pMain = static_cast<QVBoxLayout *>(pParent->layout());
    auto *frm_Modules = new QFrame(pParent);
    frm_Modules->setObjectName(QStringLiteral("frm_Modules"));
    frm_Modules->setMaximumHeight(30);
    auto *pTop = new QHBoxLayout(frm_Modules);
    pTop->setContentsMargins(0, 0, 0, 0);
    cbx_NoObservations = new QCheckBox(tr("This unit has been inspected and no defects were found"), frm_Modules);
    cbx_NoObservations->setObjectName(QStringLiteral("cbx_NoObservations"));
    cbx_NoObservations->setMinimumHeight(kRowHeight);
    pTop->addWidget(cbx_NoObservations);
    pTop->addStretch();
    pMain->addWidget(frm_Modules);

    auto *pEntry = new QHBoxLayout;
    QLabel *lbl_EnterCode = caption(pParent, "lbl_EnterCode", tr("Enter a code or select below:"));
    lbl_EnterCode->setMinimumSize(145, kRowHeight);
    lne_ManObsCode = new QLineEdit(pParent);
    lne_ManObsCode->setObjectName(QStringLiteral("lne_ManObsCode"));
    lne_ManObsCode->setMinimumHeight(kRowHeight);
    lne_ManObsCode->setMaximumWidth(100);
    lbl_ManObsCodeError = caption(pParent, "lbl_ManObsCodeError", QString());
    lbl_ManObsCodeError->setMinimumSize(119, kRowHeight);
    lbl_ManObsCodeError->setStyleSheet(QStringLiteral("QLabel#lbl_ManObsCodeError { Color: #DF0101; }"));
    pEntry->addWidget(lbl_EnterCode);
    pEntry->addWidget(lne_ManObsCode);
    pEntry->addWidget(lbl_ManObsCodeError);
    pEntry->addStretch();
    pMain->addLayout(pEntry);

    const char *const captionNames[] = {"label", "lbl_Type", "lbl_Desc", "lbl_Codes"};
    QGridLayout *pLists = addCodeLists(pParent, captionNames);
    auto *pCodeButtons = new QVBoxLayout;
    m_pForm->btn_RemCode = button(pParent, "btn_RemCode", tr("Remove code"));
    m_pForm->btn_RemAll = button(pParent, "btn_RemAll", tr("Remove all"));
    for (QPushButton *pButton : {m_pForm->btn_RemCode, m_pForm->btn_RemAll}) {
        pButton->setMinimumSize(105, kRowHeight);
        pCodeButtons->addWidget(pButton);
    }
    pCodeButtons->addStretch();
    // Row 1, column 4 puts the two buttons to the right of the lists that addCodeLists laid out in
    // this grid.
    pLists->addLayout(pCodeButtons, 1, 4);
    pMain->addLayout(pLists, 1);

    auto *pComments = new QHBoxLayout;
    QLabel *lbl_Comments = caption(pParent, "lbl_Comments", tr("Comments:"));
    lbl_Comments->setMinimumSize(63, kRowHeight);
    lne_Comments = new QLineEdit(pParent);
    lne_Comments->setObjectName(QStringLiteral("lne_Comments"));
    // The limit holds for setText too: an initial comment of 300 characters is cut to 255 when it
    // is loaded, and Save returns the cut text.
    lne_Comments->setMaxLength(kCommentsLength);
    pComments->addWidget(lbl_Comments);
    pComments->addWidget(lne_Comments, 1);
    pMain->addLayout(pComments);
}

void ZlcObsCodesDetachedDlg::buildPicturesPart(QWidget *pParent)
{
    auto *pMain = static_cast<QVBoxLayout *>(pParent->layout());
    auto *pPhotos = new QGridLayout;
    auto *pLeft = new QVBoxLayout;
    QLabel *lbl_PicturesFor = caption(pParent, "lbl_PicturesFor", tr("PICTURES FOR SELECTED CODE:"));
    lbl_PicturesFor->setStyleSheet(QStringLiteral("#lbl_PicturesFor {\ncolor:#298FCC;\n}"));
    lbl_PicturesFor->setMinimumSize(200, kRowHeight);
    m_pForm->lbl_SelectedCode = caption(pParent, "lbl_SelectedCode", QString());
    m_pForm->lbl_SelectedCode->setStyleSheet(QStringLiteral("#lbl_SelectedCode \n{\nfont-weight: bold;\n}"));
    m_pForm->lbl_SelectedCode->setMinimumSize(105, kRowHeight);
    m_pForm->btn_Capture = button(pParent, "btn_Capture", tr("Capture with Android device"));
    m_pForm->lbl_CaptID = caption(pParent, "lbl_CaptID", tr("CaptureID:"));
    m_pForm->lbl_CaptIDVal = caption(pParent, "lbl_CaptIDVal", QString());
    m_pForm->lbl_CaptIDVal->setStyleSheet(QStringLiteral("#lbl_CaptIDVal {\nfont-size: 20px;\ncolor: #0063B1;\n}"));
    for (QLabel *pLabel : {m_pForm->lbl_CaptID, m_pForm->lbl_CaptIDVal}) {
        pLabel->setMinimumHeight(40);
        pLabel->setAlignment(Qt::AlignCenter);
    }
    pLeft->addWidget(lbl_PicturesFor);
    pLeft->addWidget(m_pForm->lbl_SelectedCode);
    pLeft->addStretch();
    pLeft->addWidget(m_pForm->btn_Capture);
    // The capture button and both CaptureID labels are stored in m_pForm before this call, which
    // is handed nothing but the layout.
    addCaptureRow(pLeft);
    pPhotos->addLayout(pLeft, 0, 0, 2, 1);
    addPictureFrames(pPhotos, pParent);
    // Both labels are created without text and are not added to a layout here. addRemoveLinks gets
    // only the grid, so they must be in m_pForm before it runs.
    m_pForm->lbl_RemPic = caption(pParent, "lbl_RemPic", QString());
    m_pForm->lbl_RemPic->setMinimumSize(111, kRowHeight);
    m_pForm->lbl_RemAll = caption(pParent, "lbl_RemAll", QString());
    m_pForm->lbl_RemAll->setMinimumSize(81, kRowHeight);
    addRemoveLinks(pPhotos);
    pMain->addLayout(pPhotos, 1);
}

void ZlcObsCodesDetachedDlg::connectSignals()
{
    connectShared();
    connect(cbx_NoObservations, &QCheckBox::toggled, this, &ZlcObsCodesDetachedDlg::OnNoObservationsToggle);
    // textEdited reports typing only, not setText. OnManualCodeEdited rewrites the field with
    // setText, and with textChanged it would call itself again.
    connect(lne_ManObsCode, &QLineEdit::textEdited, this, &ZlcObsCodesDetachedDlg::OnManualCodeEdited);
    connect(lne_ManObsCode, &QLineEdit::returnPressed, this, &ZlcObsCodesDetachedDlg::OnManualCodeEnterPressed);
    connect(m_pForm->btn_Save, &QPushButton::clicked, this, &ZlcObsCodesDetachedDlg::OnSave);
}

// ---- construction ---------------------------------------------------------

void ZlcObsCodesDetachedDlg::init()
{
    // The order counts: the owner's table must be known before OnModuleChanged offers codes from
    // it, and updateControls comes last so that it sees the filled lists.
    initShared();
    loadOwnerTable();
    loadInitialValues();
    OnModuleChanged(0);
    lne_ManObsCode->setFocus();
    updateControls();
}

void ZlcObsCodesDetachedDlg::loadOwnerTable()
{
    // There is no unit to lead to the owner, so the code table is found through the lot.
    m_sTableSuffix = ObsCodes::codeTableSuffixOfLot(m_nLotId);
}

// Empty pieces of the codes text are skipped: an empty entry would be a
// selectable code whose pictures would be kept under the code "".
void ZlcObsCodesDetachedDlg::loadInitialValues()
{
    // An item constructed with the list as its parent adds itself to that list, which then owns
    // and deletes it.
    for (const QString &sCode : ObsCodes::splitCodes(m_sInitialCodes))
        new QListWidgetItem(sCode, m_pForm->lst_Codes);
    lne_Comments->setText(m_sInitialComments);
}

// ---- typed codes ----------------------------------------------------------

void ZlcObsCodesDetachedDlg::OnManualCodeEdited(const QString &sValue)
{
    // setText moves the cursor to the end, so the position is put back. Typing b between A and C
    // gives "AbC" with the cursor at 2; the text becomes "ABC" and the cursor stays at 2, ready
    // for the next letter.
    const int nCursor = lne_ManObsCode->cursorPosition();
    lne_ManObsCode->setText(sValue.toUpper());
    lne_ManObsCode->setCursorPosition(nCursor);
}

void ZlcObsCodesDetachedDlg::OnManualCodeEnterPressed()
{
    // The text is trimmed and raised again here, so the lookup does not depend on the edit handler
    // having run.
    const QString sCode = lne_ManObsCode->text().trimmed().toUpper();
    QSqlQuery check(ZlcGlobal::sharedDatabase());
    // A code is its area, type and grade written together: area A, type 1 and grade 2 match the
    // typed "A12". The pattern also demands that Clients contains the detached module, so a code
    // known only to other modules counts as wrong.
    check.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Clients LIKE :ModulePattern AND "
                                 "CONCAT(Area, Type, Grade) = :Code")
                      .arg(codeTable()));
    check.bindValue(QStringLiteral(":ModulePattern"), QLatin1Char('%') + m_sModule + QLatin1Char('%'));
    check.bindValue(QStringLiteral(":Code"), sCode);
    // When the lookup itself fails, nothing is known about the code: it is neither added nor
    // called wrong, and the text stays in the field.
    if (!check.exec() || !check.next())
        return;
    if (check.value(0).toInt() == 0) {
        lbl_ManObsCodeError->setText(tr("Wrong code"));
        // The message goes after kErrorShown, 3000 milliseconds. With this as the context object,
        // the call is dropped if the dialog is destroyed earlier.
        QTimer::singleShot(kErrorShown, this, &ZlcObsCodesDetachedDlg::OnHideErrorLbl);
        return;
    }
    // A code already in the list is not added twice; the typed text is left as it is.
    if (listedCodes().contains(sCode))
        return;
    new QListWidgetItem(sCode, m_pForm->lst_Codes);
    lne_ManObsCode->clear();
    lne_ManObsCode->setFocus();
    updateControls();
}

void ZlcObsCodesDetachedDlg::OnHideErrorLbl()
{
    lbl_ManObsCodeError->clear();
}

// ---- no defects -----------------------------------------------------------

void ZlcObsCodesDetachedDlg::OnNoObservationsToggle(bool bToggleOn)
{
    if (bToggleOn) {
        lne_ManObsCode->clear();
        m_pForm->lst_Area->clear();
        m_pForm->lst_Type->clear();
        m_pForm->lst_Desc->clear();
        // Runs while the code list is still filled, because the removal works on the selected
        // code. Emptying the list afterwards makes all initial codes count as removed, and their
        // pictures are dealt with in OnSave.
        OnRemoveAllPics();
        m_pForm->lst_Codes->clear();
    } else {
        // Only the choices are offered again. The chosen codes cleared by ticking the box do not
        // come back.
        OnModuleChanged(0);
    }
    updateControls();
}

bool ZlcObsCodesDetachedDlg::codesOpen() const
{
    return !cbx_NoObservations->isChecked();
}

bool ZlcObsCodesDetachedDlg::picturesOpen() const
{
    // No unit is needed for pictures here, unlike in the unit's editor, which requires a unit id
    // other than 0. Only the no-defects choice closes them.
    return codesOpen();
}

void ZlcObsCodesDetachedDlg::updateControls()
{
    ZlcObsCodesDlgBase::updateControls();
    // Ticking the box removes pictures and clears the codes, so it is locked while a capture is
    // still filling a row for the selected code.
    cbx_NoObservations->setEnabled(!m_bCapturing);
    lne_ManObsCode->setEnabled(codesOpen() && !m_bCapturing);
}

// ---- saving and leaving ---------------------------------------------------

void ZlcObsCodesDetachedDlg::OnSave()
{
    // Polling ends before the rows are settled. The controls are refreshed at once because each
    // early return below leaves the dialog open, now without a capture.
    stopCapture();
    updateControls();
    // The results are filled before the database work, so they count only once accept() has been
    // reached. A later attempt overwrites them.
    m_sResultCodes = ObsCodes::joinCodes(listedCodes());
    m_sResultComments = lne_Comments->text().trimmed();
    m_bNoObservations = cbx_NoObservations->isChecked();

    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    if (!db.transaction())
        return;
    // A false result stops the save and leaves the dialog open with its codes unchanged.
    if (!deletePicturesOfRemovedCodes(m_sInitialCodes)) {
        db.rollback();
        return;
    }
    QSqlQuery drop(db);
    // Starting a capture inserts a row with three empty pictures, and one for which nothing
    // arrived is dropped here. All three must have length 0, so a row with a single picture stays.
    // LENGTH of NULL is NULL, not 0, so a NULL column also keeps its row.
    drop.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE UnitID = 0 AND HwID = :HwID AND "
                                "LENGTH(P1Data) = 0 AND LENGTH(P2Data) = 0 AND LENGTH(P3Data) = 0"));
    drop.bindValue(QStringLiteral(":HwID"), m_sHwId);
    // The commit is tried only after the delete has worked. If either fails, the deletions for
    // removed codes are rolled back with it.
    if (!drop.exec() || !db.commit()) {
        db.rollback();
        return;
    }
    accept();
}

void ZlcObsCodesDetachedDlg::reject()
{
    // Escape and closing the window end up here as well as Cancel. The capture is stopped first,
    // so no poll is left to write to rows that are about to go.
    stopCapture();
    discardPending();
    QDialog::reject();
}

// ---- picture rows ---------------------------------------------------------

QString ZlcObsCodesDetachedDlg::pictureRowsCondition() const
{
    // The condition and bindPictureRows belong together: a placeholder renamed in one must be
    // renamed in the other, or the query runs without its value.
    return QStringLiteral("HwID = :HwID");
}

void ZlcObsCodesDetachedDlg::bindPictureRows(QSqlQuery &query) const
{
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
}

QString ZlcObsCodesDetachedDlg::removedRowsCondition(const QString &sCodePlaceholders) const
{
    // Unlike pictureRowsCondition, this text brings its own WHERE. UnitID = 0 keeps rows that
    // belong to a real unit out of the deletion, even with the same hardware id. The codes
    // themselves are bound by the caller, as bindRemovedRows supplies only the hardware id.
    return QStringLiteral("WHERE ObservCode IN (%1) AND UnitID = 0 AND HwID = :HwID").arg(sCodePlaceholders);
}

void ZlcObsCodesDetachedDlg::bindRemovedRows(QSqlQuery &query) const
{
    query.bindValue(QStringLiteral(":HwID"), m_sHwId);
}

void ZlcObsCodesDetachedDlg::pictureRowCreated(const QString &sCode)
{
    // Each code is kept once, since the list later sets both the number of placeholders in
    // discardPending and the values bound to them.
    if (!m_lCreatedRows.contains(sCode))
        m_lCreatedRows << sCode;
}

// Only the rows this run inserted go: an earlier accepted run's pictures of
// the same device stay, with whatever this run captured into them.
void ZlcObsCodesDetachedDlg::discardPending()
{
    // Without codes the condition would read IN (), which is not valid SQL.
    if (m_lCreatedRows.isEmpty())
        return;
    QSqlQuery discard(ZlcGlobal::sharedDatabase());
    discard.prepare(QStringLiteral("DELETE FROM Units_Pictures WHERE HwID = :HwID AND UnitID = 0 AND ObservCode IN (%1)")
                        .arg(ObsCodeLists::codePlaceholders(m_lCreatedRows)));
    discard.bindValue(QStringLiteral(":HwID"), m_sHwId);
    // Placeholders and values come from the same list, so their numbers agree. The dialog closes
    // whatever the delete returns.
    ObsCodeLists::bindCodes(discard, m_lCreatedRows);
    discard.exec();
}
