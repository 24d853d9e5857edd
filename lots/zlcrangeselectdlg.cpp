/*
 * Lists the stored UnitID ranges in a grid and, on OK, works out the first free UnitID of the
 * selected one and checks that the needed units fit behind it. Data runs from storage into
 * m_lRanges, from there into the item model, and back out of the model's cells when a button asks
 * for the selected bounds. The add, edit and delete buttons change the stored list and then load
 * it again, so that the grid follows what was stored. The administrator flag decides which rows
 * and columns are shown and which buttons work, and must be known before the first load.
 */
#include "lots/zlcrangeselectdlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/zlcrangeeditdlg.h"
#include "core/zlcpaneform.h"
#include "lots/zlcunitidranges.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxthemeicon.h"

namespace {

const int kWidth = 573;
const int kHeight = 313;
const int kTableMinWidth = 393;
const int kColumnActivation = 48;
// These positions have to match the order in which showRanges fills a row and setupGrid lists its
// widths.
const int kStartColumn = 1;
const int kEndColumn = 2;
const int kDefaultColumn = 3;
const int kHideColumn = 4;
// The Audited value of a unit that counts as not yet audited; holdsAuditedUnits looks for units
// with another value.
const char kNotAudited[] = "2001-01-01 00:00:00";

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText);
}

QPushButton *iconButton(QWidget *pParent, const char *pName, const char *pIcon, const QString &sToolTip)
{
    auto *pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setFixedSize(30, 22);
    pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
    pButton->setToolTip(sToolTip);
    return pButton;
}


} // namespace

struct ZlcRangeSelectDlg::Form
{
    QPushButton *btn_AddRange = nullptr;
    QPushButton *btn_EditRange = nullptr;
    QPushButton *btn_DelRange = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

// The order of the steps matters. The form creates the model and the view, the administrator flag
// filters the rows, loading sets the header texts that setupGrid copies into the captions, and
// applyRights hides columns the view has only once its model is set.
ZlcRangeSelectDlg::ZlcRangeSelectDlg(QWidget *pParent, int nUnitsNeeded)
    : QDialog(pParent), m_form(new Form), m_nUnitsNeeded(nUnitsNeeded)
{
    Form &f = *m_form;
    buildForm();
    readMasterAdminFlag();
    loadRanges(true);
    setupGrid();
    applyRights();
    // With no rows m_nDefaultRow is 0 and equals the row count, so an empty grid gets no focused
    // row.
    if (m_pView->rowCount() > m_nDefaultRow)
        m_pView->setFocusedRow(m_nDefaultRow);
    connect(f.btn_AddRange, &QPushButton::clicked, this, &ZlcRangeSelectDlg::OnAddRange);
    connect(f.btn_EditRange, &QPushButton::clicked, this, &ZlcRangeSelectDlg::OnEditRange);
    connect(f.btn_DelRange, &QPushButton::clicked, this, &ZlcRangeSelectDlg::OnDelRange);
    connect(f.btn_Ok, &QPushButton::clicked, this, &ZlcRangeSelectDlg::OnOKClicked);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlcRangeSelectDlg::OnCancelClicked);
}

ZlcRangeSelectDlg::~ZlcRangeSelectDlg() = default;

void ZlcRangeSelectDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcRangeSelectDlg"));
    setWindowTitle(tr("Unit ID range selector"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(kWidth, kHeight);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);

    auto *pTop = new QHBoxLayout();
    auto *pTable = new QFrame(pMain);
    pTable->setObjectName(QStringLiteral("frm_TblRanges"));
    pTable->setMinimumWidth(kTableMinWidth);
    auto *pTableLayout = new QVBoxLayout(pTable);
    pTableLayout->setContentsMargins(0, 0, 0, 0);
    m_pGrid = new Grid(pTable);
    m_pGrid->setObjectName(QStringLiteral("grd_Ranges"));
    m_pGrid->setViewType(Grid::TableView);
    // Taken after the view type is set, and kept because the other methods work on this view and
    // not on the grid itself.
    m_pView = m_pGrid->tableView();
    pTableLayout->addWidget(m_pGrid);
    pTop->addWidget(pTable, 1);
    auto *pIcons = new QVBoxLayout();
    f.btn_AddRange = iconButton(pMain, "btn_AddRange", ":/btns/add.png", tr("Add a new range"));
    f.btn_EditRange = iconButton(pMain, "btn_EditRange", ":/btns/modify.png", tr("Edit the selected range"));
    f.btn_DelRange = iconButton(pMain, "btn_DelRange", ":/btns/rem.png", QString());
    pIcons->addWidget(f.btn_AddRange);
    pIcons->addWidget(f.btn_EditRange);
    pIcons->addWidget(f.btn_DelRange);
    pIcons->addStretch(1);
    pTop->addLayout(pIcons);
    pMainLayout->addLayout(pTop, 1);

    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    f.btn_Ok = ZlcPaneForm::dialogButton(pMain, "btn_Ok", tr("OK"));
    f.btn_Cancel = ZlcPaneForm::dialogButton(pMain, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(f.btn_Ok);
    pButtons->addWidget(f.btn_Cancel);
    pMainLayout->addLayout(pButtons);
    // Five columns from the start, so that setupGrid can address each of them even when no range
    // could be loaded.
    m_pModel = new QStandardItemModel(0, 5, this);
}

// A user counts as master administrator only with kind 0. Without a global object or a matching
// user entry the flag is false, and the dialog stays limited to choosing.
void ZlcRangeSelectDlg::readMasterAdminFlag()
{
    ZlcUsers users;
    users.load();
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    const UserEntry *pUser = pGlobal ? users.user(pGlobal->userName()) : nullptr;
    m_bMasterAdmin = pUser && pUser->kind() == 0;
}

// ---- the list -------------------------------------------------------------

void ZlcRangeSelectDlg::loadRanges(bool bMayDetect)
{
    QList<ZlcUnitIdRange> lStored;
    // A failed read leaves the earlier list and rows as they are and does not count as a missing
    // list, so a read error sets off no detection that would write a new one.
    switch (ZlcUnitIdRanges::read(lStored)) {
    case ZlcUnitIdRanges::ReadFailed:
        return;
    case ZlcUnitIdRanges::NotStored: {
        QList<ZlcUnitIdRange> lDetected;
        // The call with false reads back what was just stored. Should the list still be missing
        // then, the false stops a second detection and with it an endless recursion.
        if (bMayDetect && ZlcUnitIdRanges::detect(lDetected) && ZlcUnitIdRanges::storeFirst(lDetected, this))
            loadRanges(false);
        return;
    }
    case ZlcUnitIdRanges::Stored:
        m_lRanges = lStored;
        showRanges();
        return;
    }
}

void ZlcRangeSelectDlg::showRanges()
{
    // Removes the rows but keeps the columns, which the grid's captions, widths and editors were
    // set up for. Reloading after an edit therefore needs no new setupGrid.
    m_pModel->removeRows(0, m_pModel->rowCount());
    m_pModel->setHorizontalHeaderLabels(
        {tr("Description"), tr("Range start"), tr("Range end"), tr("Default"), tr("Hide")});
    m_nDefaultRow = 0;
    for (const ZlcUnitIdRange &range : qAsConst(m_lRanges)) {
        // Leaves a hidden range out of the rows while m_lRanges still holds it, so a row number is
        // no index into m_lRanges.
        if (!m_bMasterAdmin && range.nHide == 1)
            continue;
        // The row count before the append is the number this range's row will get. If a hidden
        // range is skipped ahead of the default one, the default sits in row 0 although it is
        // second in the list. When the default itself is skipped, row 0 stays chosen.
        if (range.nDefault == 1)
            m_nDefaultRow = m_pModel->rowCount();
        QList<QStandardItem *> row;
        row << new QStandardItem(range.sDescription) << new QStandardItem(QString::number(range.nStart))
            << new QStandardItem(QString::number(range.nEnd));
        // The flags go in as numbers and not as text, as values for the check box columns.
        for (qint32 nFlag : {range.nDefault, range.nHide}) {
            auto *pItem = new QStandardItem();
            pItem->setData(nFlag, Qt::DisplayRole);
            row << pItem;
        }
        m_pModel->appendRow(row);
    }
}

void ZlcRangeSelectDlg::setupGrid()
{
    m_pView->setModel(m_pModel);
    ZlxQtitanGridCfg::setupGridOptions(m_pView, false, true, true);
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
    const int widths[] = {100, 70, 70, 50, 50};
    for (int nColumn = 0; nColumn < 5; ++nColumn) {
        GridTableColumn *pColumn = m_pView->column(nColumn);
        pColumn->setCaption(m_pModel->headerData(nColumn, Qt::Horizontal).toString());
        pColumn->setWidth(widths[nColumn]);
        if (nColumn == kDefaultColumn || nColumn == kHideColumn) {
            pColumn->setEditorKind(GridEditorKind::CheckBox);
            pColumn->setAlignment(Qt::AlignCenter);
        }
    }
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
}

// Leaves the administrator's view as it is. For others it disables the editing buttons, hides the
// two flag columns and then narrows the dialog, in this order, so that the size hint is asked for
// after the columns are gone.
void ZlcRangeSelectDlg::applyRights()
{
    Form &f = *m_form;
    if (m_bMasterAdmin)
        return;
    f.btn_AddRange->setEnabled(false);
    f.btn_EditRange->setEnabled(false);
    f.btn_DelRange->setEnabled(false);
    m_pView->column(kDefaultColumn)->setVisible(false);
    m_pView->column(kHideColumn)->setVisible(false);
    resize(minimumSizeHint().width(), height());
}

// Takes the first selected row and reads its bounds from the model cells rather than from
// m_lRanges, whose indexes can differ from the rows. Without a selection the caller's values stay
// untouched.
bool ZlcRangeSelectDlg::selectedBounds(quint32 &nStart, quint32 &nEnd) const
{
    const QList<int> lRows = m_pView->selection()->modelRows();
    if (lRows.isEmpty() || lRows.first() < 0)
        return false;
    nStart = m_pModel->index(lRows.first(), kStartColumn).data().toUInt();
    nEnd = m_pModel->index(lRows.first(), kEndColumn).data().toUInt();
    return true;
}

// ---- choosing -------------------------------------------------------------

void ZlcRangeSelectDlg::OnOKClicked()
{
    quint32 nStart = 0;
    quint32 nEnd = 0;
    if (!selectedBounds(nStart, nEnd)) {
        inform(this, tr("Please select a range."));
        return;
    }
    m_nRangeStart = nStart;
    // A result of 0 is treated below as no free UnitID in the range.
    m_nNextUnitId = ZlcUnitIdRanges::nextFreeUnitId(nStart, nEnd);
    // A caller that needs no units is after the range alone, so even a full range is accepted.
    if (m_nUnitsNeeded <= 0) {
        accept();
        return;
    }
    // In 64 bits, so that a block running past the top UnitID is refused
    // instead of wrapping round to a small number that would pass.
    if (m_nNextUnitId != 0 && quint64(m_nNextUnitId) + quint64(m_nUnitsNeeded) - 1 <= quint64(nEnd)) {
        accept();
        return;
    }
    inform(this, tr("There are not enough available Units in the selected range. Please select another range."));
}

void ZlcRangeSelectDlg::OnCancelClicked()
{
    reject();
}

// ---- changing the list ----------------------------------------------------

bool ZlcRangeSelectDlg::runEditor(bool bNewRange, quint32 nStart)
{
    auto *pEditor = new ZlcRangeEditDlg(bNewRange ? 1 : 0, nStart, this);
    const bool bSaved = pEditor->exec() == QDialog::Accepted;
    // The editor is a child of this dialog and would otherwise stay in memory until the dialog
    // itself goes, one more for each edit.
    pEditor->deleteLater();
    return bSaved;
}

void ZlcRangeSelectDlg::OnAddRange()
{
    // A cancelled editor has stored nothing, so the list is read again only after a save.
    if (runEditor(true, 0))
        loadRanges(true);
}

void ZlcRangeSelectDlg::OnEditRange()
{
    quint32 nStart = 0;
    quint32 nEnd = 0;
    if (!selectedBounds(nStart, nEnd)) {
        inform(this, tr("Please select a range to edit."));
        return;
    }
    // The start alone tells the editor which range is meant.
    if (runEditor(false, nStart))
        loadRanges(true);
}

void ZlcRangeSelectDlg::OnDelRange()
{
    quint32 nStart = 0;
    quint32 nEnd = 0;
    if (!selectedBounds(nStart, nEnd)) {
        inform(this, tr("Please select a range to delete."));
        return;
    }
    if (QMessageBox::question(this, QStringLiteral("Stalwen Manager"), tr("Delete the selected range?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Asked after the user has confirmed, so the count runs only for a deletion that is really
    // wanted.
    if (holdsAuditedUnits(nStart, nEnd)) {
        inform(this, tr("This range contains audited units and cannot be deleted. Please delete the units first."));
        return;
    }
    // As in the editor, a record with just the start finds the range by equality. The whole of
    // m_lRanges is then written, including entries that showRanges may have left out.
    ZlcUnitIdRange deleted;
    deleted.nStart = nStart;
    m_lRanges.removeAll(deleted);
    ZlcUnitIdRanges::write(m_lRanges, this);
    // Reads the list back from storage, which also recomputes the default row.
    loadRanges(true);
}

bool ZlcRangeSelectDlg::holdsAuditedUnits(quint32 nStart, quint32 nEnd) const
{
    // Both bounds are part of the range. A NULL in Audited matches no comparison in SQL, so such a
    // unit is not counted.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID >= :start AND UnitID <= :end "
                                 "AND Audited <> :notAudited"));
    query.bindValue(QStringLiteral(":start"), nStart);
    query.bindValue(QStringLiteral(":end"), nEnd);
    query.bindValue(QStringLiteral(":notAudited"), QLatin1String(kNotAudited));
    return query.exec() && query.next() && query.value(0).toLongLong() > 0;
}
