/*
 * Shows the Clients_Pictures table as an editable grid beside the four pictures of the focused
 * row, and edits, imports, deletes and exports those pictures. The grid model turns the table's
 * Status number into two check-box columns. Focus and filter changes set m_nCurrentId and call
 * loadPictures(), which fills m_baHeld, the unpacked bytes that redrawing, editing and export work
 * from. Changed pictures go to the database through storePicture(), past the model, while cell
 * edits go through the model. An edit in the external program ends later, in onEdited(), when
 * another row may have the focus.
 */
#include "defects/zlcpicturesview.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/columnlengths.h"
#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "defects/pixmapfromdata.h"
#include "defects/zlcpictureeditcycle.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxthemeicon.h"
#include "widgets/zlxnamedwidget.h"
#include "platform/zlcsettings.h"

namespace {

// The same name saves, loads and restores the grid layout; under a new one, layouts already saved
// would no longer be found.
const char kLayoutName[] = "pictures_tbl_pictures";
const char kSplitterKey[] = "ClientsPictures/Splitter";
const char kShowEditedKey[] = "PictureEditor/ShowEdited";
const char kShowUneditedKey[] = "PictureEditor/ShowUnedited";
const char kExportFolderKey[] = "PictureEditor/ExportFolder";
const char kExportStartKey[] = "PictureExpFolder/Path";
// The grid kit's editor flags of the editable columns.
const int kEditorFlags = 48;

// Status is the sum of the two marks: 0 neither, 1 exported, 2 edited, 3 both. The SQL in filter()
// and OnExportPictures() spells these numbers out, so it has to change along with them.
const int kEditedMark = 2;
const int kExportedMark = 1;

// Indexed by slot - 1, like kExportSuffixes. storePicture() puts the name straight into its SQL
// text.
const char *const kPictureColumns[] = {"P1Data", "P2Data", "P3Data", "P4Data"};
const char kExportSuffixes[] = "abcd";

// The choices offered by the Chassis combo box. The model's setData() does not check a value
// against them.
const char *const kChassisWords[] = {"ALL IN ONE", "BLADE", "DESKTOP", "HANDHELD", "LAPTOP",
                                     "MIDI TOWER", "MINI TOWER", "RACK", "SERVER", "SFF",
                                     "TABLET", "TABLET PC", "TINY", "TOWER", "USDT"};

// Indexed by model column, so the order must follow the model's columns. setupGrid() and
// setupLookupEditors() look up grid columns by these texts and skip one they do not find, so a
// caption changed here has to be changed there too.
const char *const kCaptions[] = {"ID", "Manufacturer", "Model", "Chassis", "Edited", "Exported",
                                 "P1Data", "P2Data", "P3Data", "P4Data"};

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

// ---- the model ----------------------------------------------------------------

ZlcClientsPicturesModel::ZlcClientsPicturesModel(QObject *parent, const QSqlDatabase &db) : QSqlTableModel(parent, db)
{
}

int ZlcClientsPicturesModel::columnCount(const QModelIndex &parent) const
{
    // Status is one column in the table but two here, which makes the model one column wider. A
    // valid parent has no children, as the table is flat.
    return parent.isValid() ? 0 : 10;
}

// Columns up to Chassis are read straight from the table. Edited and Exported are worked out from
// Status: 2 gives true and false, 3 gives true for both. Roles other than display and edit get an
// empty value.
QVariant ZlcClientsPicturesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() > ColP4Data || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const int nColumn = index.column();
    if (nColumn <= ColChassis)
        return QSqlTableModel::data(index, role);
    if (nColumn == ColEdited || nColumn == ColExported) {
        const int nStatus = QSqlTableModel::data(this->index(index.row(), kStatusColumn), Qt::EditRole).toInt();
        return nColumn == ColEdited ? nStatus > 1 : (nStatus == 1 || nStatus == 3);
    }
    // P1Data .. P4Data sit one place to the right of their table position.
    return QSqlTableModel::data(this->index(index.row(), nColumn - 1), role);
}

QVariant ZlcClientsPicturesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > ColP4Data)
        return QVariant();
    return QLatin1String(kCaptions[section]);
}

// Manufacturer to Exported can be edited in the grid. The ID stays read-only, since storePicture()
// and the export find the row by it. The picture columns are read-only too, as they change only
// through the actions on the labels.
Qt::ItemFlags ZlcClientsPicturesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QSqlTableModel::flags(index);
    if (index.column() >= ColManufacturer && index.column() <= ColExported)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// A tick in Edited or Exported rewrites Status as a whole, so the mark that is not being changed
// is read first and kept. Ticking Edited on a row with Status 1 finds Exported true and writes 2 +
// 1 = 3; unticking Exported after that writes 2.
bool ZlcClientsPicturesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (role != Qt::EditRole)
        return QSqlTableModel::setData(index, value, role);
    const int nColumn = index.column();
    if (nColumn >= ColManufacturer && nColumn <= ColChassis)
        return QSqlTableModel::setData(index, value, role);
    if (nColumn != ColEdited && nColumn != ColExported)
        return false;
    const bool bEdited = nColumn == ColEdited ? value.toBool() : data(this->index(index.row(), ColEdited)).toBool();
    const bool bExported =
        nColumn == ColExported ? value.toBool() : data(this->index(index.row(), ColExported)).toBool();
    return QSqlTableModel::setData(this->index(index.row(), kStatusColumn),
                                   (bEdited ? kEditedMark : 0) + (bExported ? kExportedMark : 0), role);
}

// ---- the view -----------------------------------------------------------------

struct ZlcPicturesView::Form
{
    QFrame *frm_TopOption = nullptr;
    QCheckBox *chk_Edited = nullptr;
    QCheckBox *chk_Unedited = nullptr;
    QPushButton *btn_EdtPicture = nullptr;
    QPushButton *btn_RemPicture = nullptr;
    QPushButton *btn_ImpPicture = nullptr;
    QPushButton *btn_ExportPictures = nullptr;
    QSplitter *spl_Center = nullptr;
    QFrame *frm_TblPictures = nullptr;
    QFrame *frm_PicturesView = nullptr;
    // Frames with a placeholder text. The constructor puts a ZlxQLabel inside each, and that one
    // carries the picture, the selection and the clicks.
    QLabel *lbl_Picture[kSlots] = {};
};

// The order of the first steps matters: loadSettings() needs the widgets made by buildForm(), and
// filter() reads the check boxes that loadSettings() has set, so the first select() already
// fetches the rows the user last chose to see.
ZlcPicturesView::ZlcPicturesView(QWidget *parent)
    : QWidget(parent), m_pForm(std::make_unique<Form>())
{
    buildForm();
    setWindowTitle(QStringLiteral("Edit pictures"));
    m_pEditCycle = new ZlcPictureEditCycle(this);
    connect(m_pEditCycle, &ZlcPictureEditCycle::edited, this, &ZlcPicturesView::onEdited);
    loadSettings();

    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pView = m_pGrid->tableView();
    m_pModel = new ZlcClientsPicturesModel(m_pGrid, ZlcGlobal::sharedDatabase());
    // A changed cell is written to the database at once; the grid has no separate save step.
    m_pModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    m_pModel->setTable(QStringLiteral("Clients_Pictures"));
    m_pModel->setFilter(filter());
    m_pModel->select();
    m_pForm->frm_TblPictures->layout()->addWidget(m_pGrid);
    setupGrid();

    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcPicturesView::OnResetPicturesGrid,
                                    &ZlcPicturesView::OnSaveGridSettings,
                                    &ZlcPicturesView::OnRestoreDefaultGridSettings);
    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcPicturesView::OnPictureTableFocusChanged);
    // clicked() is not emitted by setChecked(), so setting a box from code does not run the query
    // again.
    connect(m_pForm->chk_Edited, &QCheckBox::clicked, this, &ZlcPicturesView::OnPictureLoadfilter);
    connect(m_pForm->chk_Unedited, &QCheckBox::clicked, this, &ZlcPicturesView::OnPictureLoadfilter);
    connect(m_pForm->btn_ExportPictures, &QPushButton::clicked, this, &ZlcPicturesView::OnExportPictures);

    // The slots take no argument, so entry n of each table ties label n to the slot that passes on
    // the number n + 1.
    void (ZlcPicturesView::*const clicked[])() = {&ZlcPicturesView::OnPicture1Clicked, &ZlcPicturesView::OnPicture2Clicked,
                                                  &ZlcPicturesView::OnPicture3Clicked, &ZlcPicturesView::OnPicture4Clicked};
    void (ZlcPicturesView::*const doubleClicked[])() = {
        &ZlcPicturesView::OnPicture1DoubleClicked, &ZlcPicturesView::OnPicture2DoubleClicked,
        &ZlcPicturesView::OnPicture3DoubleClicked, &ZlcPicturesView::OnPicture4DoubleClicked};
    for (int n = 0; n < kSlots; ++n) {
        m_pLabels[n] = new ZlxQLabel(m_pForm->lbl_Picture[n]);
        m_pLabels[n]->setObjectName(QStringLiteral("lbl_PictureView%1").arg(n + 1));
        m_pLabels[n]->setAlignment(Qt::AlignCenter);
        m_pLabels[n]->setToolTip(tr("Double click to edit "));
        // The label is a child of the frame without a layout, so its size has to be copied by
        // hand, here and in OnResizeEnds().
        m_pLabels[n]->resize(m_pForm->lbl_Picture[n]->size());
        connect(m_pLabels[n], &ZlxQLabel::clicked, this, clicked[n]);
        connect(m_pLabels[n], &ZlxQLabel::doubleClicked, this, doubleClicked[n]);
    }
    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    connect(m_pResizeTimer, &QTimer::timeout, this, &ZlcPicturesView::OnResizeEnds);
    connect(m_pForm->spl_Center, &QSplitter::splitterMoved, this, &ZlcPicturesView::OnSplitterMove);
    // The first row is loaded by a direct call, now that the labels loadPictures() writes to
    // exist.
    if (m_pModel->rowCount() > 0)
        OnPictureTableFocusChanged(0, 0);
    connect(m_pForm->btn_EdtPicture, &QPushButton::clicked, this, &ZlcPicturesView::OnEditPictureClicked);
    connect(m_pForm->btn_ImpPicture, &QPushButton::clicked, this, &ZlcPicturesView::OnImportPictureClicked);
    connect(m_pForm->btn_RemPicture, &QPushButton::clicked, this, &ZlcPicturesView::OnDeletePictureClicked);
    updateButtons();
}

ZlcPicturesView::~ZlcPicturesView()
{
    // The widgets are still alive here, since a QWidget deletes its children only after this body
    // has run. The grid layout is not saved at this point; OnSaveGridSettings() does that when
    // asked.
    ZlcSettings::setValue(QLatin1String(kShowEditedKey), m_pForm->chk_Edited->isChecked());
    ZlcSettings::setValue(QLatin1String(kShowUneditedKey), m_pForm->chk_Unedited->isChecked());
    ZlcSettings::setValue(QLatin1String(kSplitterKey), m_pForm->spl_Center->saveState());
}

void ZlcPicturesView::buildForm()
{
    resize(992, 514);
    auto *pOuter = new QVBoxLayout(this);
    pOuter->setSpacing(2);
    pOuter->setContentsMargins(9, 9, 9, 9);

    m_pForm->frm_TopOption = zlxNamedWidget<QFrame>(this, QStringLiteral("frm_TopOption"));
    m_pForm->frm_TopOption->setMinimumHeight(28);
    // The selector names this one frame, so the colour does not spread to the check boxes and
    // buttons inside it.
    m_pForm->frm_TopOption->setStyleSheet(QStringLiteral("QFrame#frm_TopOption { background-color: white; }"));
    auto *pTop = new QHBoxLayout(m_pForm->frm_TopOption);
    pTop->setSpacing(6);
    pTop->setContentsMargins(12, 6, 8, 0);
    m_pForm->chk_Edited = zlxNamedWidget<QCheckBox>(m_pForm->frm_TopOption, QStringLiteral("chk_Edited"));
    m_pForm->chk_Edited->setText(tr("Edited"));
    m_pForm->chk_Edited->setMinimumSize(70, 22);
    m_pForm->chk_Unedited = zlxNamedWidget<QCheckBox>(m_pForm->frm_TopOption, QStringLiteral("chk_Unedited"));
    m_pForm->chk_Unedited->setText(tr("Unedited"));
    m_pForm->chk_Unedited->setMinimumSize(90, 22);
    pTop->addWidget(m_pForm->chk_Edited);
    pTop->addWidget(m_pForm->chk_Unedited);
    pTop->addStretch();
    // Each call appends to the row, so the order of the four calls below is the order on screen,
    // to the right of the stretch.
    auto button = [this, pTop](const char *pName, const char *pIcon, const QString &sTip) {
        auto *pButton = zlxNamedWidget<QPushButton>(m_pForm->frm_TopOption, QLatin1String(pName));
        pButton->setMinimumSize(30, 22);
        pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
        pButton->setToolTip(sTip);
        pTop->addWidget(pButton);
        return pButton;
    };
    m_pForm->btn_EdtPicture = button("btn_EdtPicture", ":/btns/modify.png", tr("Edit current picture"));
    m_pForm->btn_RemPicture = button("btn_RemPicture", ":/btns/rem.png", tr("Delete current picture"));
    m_pForm->btn_ImpPicture = button("btn_ImpPicture", ":/btns/import.png", tr("Import picture"));
    m_pForm->btn_ExportPictures = button("btn_ExportPictures", ":/btns/export.png", tr("Export "));
    pOuter->addWidget(m_pForm->frm_TopOption);

    QFrame *frame = zlxNamedWidget<QFrame>(this, QStringLiteral("frame"));
    auto *pFrame = new QGridLayout(frame);
    pFrame->setSpacing(6);
    pFrame->setContentsMargins(12, 1, 8, 8);
    m_pForm->spl_Center = zlxNamedWidget<QSplitter>(frame, QStringLiteral("spl_Center"));
    m_pForm->spl_Center->setOrientation(Qt::Horizontal);
    // Neither side can be dragged shut; each stops at its minimum size.
    m_pForm->spl_Center->setChildrenCollapsible(false);
    m_pForm->frm_TblPictures = zlxNamedWidget<QFrame>(m_pForm->spl_Center, QStringLiteral("frm_TblPictures"));
    m_pForm->frm_TblPictures->setMinimumWidth(300);
    auto *pTable = new QVBoxLayout(m_pForm->frm_TblPictures);
    pTable->setContentsMargins(0, 0, 5, 0);
    m_pForm->frm_PicturesView = zlxNamedWidget<QFrame>(m_pForm->spl_Center, QStringLiteral("frm_PicturesView"));
    m_pForm->frm_PicturesView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pForm->frm_PicturesView->setStyleSheet(QStringLiteral("QFrame#frm_PicturesView { background-color: white; }"));
    auto *pPictures = new QGridLayout(m_pForm->frm_PicturesView);
    pPictures->setSpacing(6);
    pPictures->setContentsMargins(5, 0, 0, 0);
    pPictures->setColumnMinimumWidth(1, 10);
    pPictures->setRowMinimumHeight(1, 10);
    // Row 1 and column 1 stay empty and form the 10 pixel gaps set above. Slot 3, for example,
    // sits at row 2, column 0, below slot 1.
    const int places[kSlots][2] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
    for (int n = 0; n < kSlots; ++n) {
        m_pForm->lbl_Picture[n] = zlxNamedWidget<QLabel>(m_pForm->frm_PicturesView, QStringLiteral("lbl_Picture%1").arg(n + 1));
        m_pForm->lbl_Picture[n]->setText(tr("Picture %1").arg(n + 1));
        m_pForm->lbl_Picture[n]->setFrameShape(QFrame::Box);
        m_pForm->lbl_Picture[n]->setAlignment(Qt::AlignCenter);
        m_pForm->lbl_Picture[n]->setMinimumSize(200, 200);
        pPictures->addWidget(m_pForm->lbl_Picture[n], places[n][0], places[n][1]);
    }
    m_pForm->spl_Center->addWidget(m_pForm->frm_TblPictures);
    m_pForm->spl_Center->addWidget(m_pForm->frm_PicturesView);
    pFrame->addWidget(m_pForm->spl_Center, 0, 0);
    pOuter->addWidget(frame, 1);
}

void ZlcPicturesView::loadSettings()
{
    const QByteArray baSplitter = ZlcSettings::value(QLatin1String(kSplitterKey)).toByteArray();
    // Without a saved state, or with one the splitter refuses, the table and the pictures share
    // the width at about 4 to 7.
    if (baSplitter.isEmpty() || !m_pForm->spl_Center->restoreState(baSplitter))
        m_pForm->spl_Center->setSizes({400, 700});
    // With nothing saved yet, only Unedited is ticked, so the grid starts with the rows of Status
    // 0 and 1.
    m_pForm->chk_Edited->setChecked(ZlcSettings::value(QLatin1String(kShowEditedKey), false).toBool());
    m_pForm->chk_Unedited->setChecked(ZlcSettings::value(QLatin1String(kShowUneditedKey), true).toBool());
}

// Turns the two check boxes into a WHERE condition on Status. Both ticked gives an empty string,
// which for the model means no filter. Neither ticked asks for ID 0, the number this class uses
// for "no entry". A row whose Status is NULL fits neither single condition and shows only with
// both boxes ticked.
QString ZlcPicturesView::filter() const
{
    const bool bEdited = m_pForm->chk_Edited->isChecked();
    const bool bUnedited = m_pForm->chk_Unedited->isChecked();
    if (bEdited && bUnedited)
        return QString();
    if (bEdited)
        return QStringLiteral(" Status = 2 OR Status = 3 ");
    if (bUnedited)
        return QStringLiteral(" Status = 0 OR Status = 1 ");
    return QStringLiteral(" ID = 0 ");
}

// ---- the current entry --------------------------------------------------------

void ZlcPicturesView::OnPictureLoadfilter()
{
    m_pModel->setFilter(filter());
    m_pModel->select();
    if (m_pModel->rowCount() > 0) {
        // The focused row number can stay the same while the new filter puts another entry there,
        // so the IDs are compared, not the rows. If the same entry is still focused, its pictures
        // stay as they are and no query is needed.
        const int nRow = m_pView->focusedRow();
        if (nRow < 0 || !m_pView->isDataRow(nRow)) {
            m_nCurrentId = 0;
            loadPictures();
        } else {
            const quint32 nId = m_pView->modelIndex(nRow, ZlcClientsPicturesModel::ColId).data().toUInt();
            if (nId == 0 || nId != m_nCurrentId) {
                m_nCurrentId = nId;
                loadPictures();
            }
        }
    } else {
        m_nCurrentId = 0;
        loadPictures();
    }
    OnUnselectAllPictures();
}

void ZlcPicturesView::OnPictureTableFocusChanged(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    quint32 nId = 0;
    if (m_pModel->rowCount() > 0 && newRow >= 0 && m_pView->isDataRow(newRow))
        nId = m_pView->modelIndex(newRow, ZlcClientsPicturesModel::ColId).data().toUInt();
    // ID 0 goes through as well, even when it is already current, because loadPictures() then
    // clears the labels. Any other ID is loaded only when it differs from the current one.
    if (nId == 0 || nId != m_nCurrentId) {
        m_nCurrentId = nId;
        loadPictures();
    }
    OnUnselectAllPictures();
}

void ZlcPicturesView::loadPictures()
{
    // Everything is emptied first, so that with no entry, a failed query or a missing row nothing
    // of the previous entry stays on screen or in m_baHeld.
    for (int n = 0; n < kSlots; ++n) {
        m_pLabels[n]->clear();
        m_baHeld[n].clear();
        m_full[n] = QPixmap();
    }
    if (m_nCurrentId == 0)
        return;
    // The pictures are read from the database and not from the grid model, because storePicture()
    // writes past the model, whose copy may be older.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT P1Data, P2Data, P3Data, P4Data FROM Clients_Pictures WHERE ID = :ID "));
    query.bindValue(QStringLiteral(":ID"), m_nCurrentId);
    if (!query.exec() || !query.next())
        return;
    for (int n = 0; n < kSlots; ++n) {
        m_baHeld[n] = unpackStoredPicture(query.value(n).toByteArray());
        showPicture(n + 1, pixmapFromData(m_baHeld[n]));
    }
}

// Slots count from 1, the arrays from 0. A null picture leaves the label as it is, so a caller
// that wants it empty clears it first, as loadPictures() does.
void ZlcPicturesView::showPicture(int nSlot, const QPixmap &picture)
{
    m_full[nSlot - 1] = picture;
    if (picture.isNull())
        return;
    ZlxQLabel *pLabel = m_pLabels[nSlot - 1];
    // The picture is fitted into the label less 2 pixels each way, keeping its proportions: in a
    // 200 x 200 label a 400 x 300 picture becomes 198 x 148. A smaller picture is enlarged the
    // same way.
    pLabel->setPixmap(
        picture.scaled(pLabel->width() - 2, pLabel->height() - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Decodes the held bytes again, so a resize needs no query, and scales from the full picture, not
// from the reduced one in the label, which would lose detail each time.
void ZlcPicturesView::redrawPictures()
{
    for (int n = 0; n < kSlots; ++n)
        showPicture(n + 1, pixmapFromData(m_baHeld[n]));
}

// ---- the slots ----------------------------------------------------------------

void ZlcPicturesView::selectOnly(int nSlot)
{
    // This only clears the other labels and does not select the given one. With slot 0 the
    // comparison is against -1, which no index equals, so all four are cleared;
    // OnUnselectAllPictures() relies on that.
    for (int n = 0; n < kSlots; ++n)
        if (n != nSlot - 1)
            m_pLabels[n]->clearSelection();
    updateButtons();
}

void ZlcPicturesView::OnPicture1Clicked() { selectOnly(1); }
void ZlcPicturesView::OnPicture2Clicked() { selectOnly(2); }
void ZlcPicturesView::OnPicture3Clicked() { selectOnly(3); }
void ZlcPicturesView::OnPicture4Clicked() { selectOnly(4); }

void ZlcPicturesView::OnUnselectAllPictures()
{
    selectOnly(0);
}

bool ZlcPicturesView::anyPictureSelected() const
{
    return firstSelectedSlot() > 0;
}

// The number counts from 1 so that 0 can mean "none"; the button handlers use it directly as their
// condition.
int ZlcPicturesView::firstSelectedSlot() const
{
    for (int n = 0; n < kSlots; ++n)
        if (m_pLabels[n] && m_pLabels[n]->isSelected())
            return n + 1;
    return 0;
}

void ZlcPicturesView::updateButtons()
{
    const bool bRows = m_pModel && m_pModel->rowCount() > 0;
    const bool bSelected = bRows && anyPictureSelected();
    m_pForm->btn_EdtPicture->setEnabled(bSelected);
    m_pForm->btn_ImpPicture->setEnabled(bSelected);
    m_pForm->btn_RemPicture->setEnabled(bSelected);
    // Export needs only rows, not a selected picture, since it writes all the pictures of the
    // current entry.
    m_pForm->btn_ExportPictures->setEnabled(bRows);
}

void ZlcPicturesView::OnEditPictureClicked()
{
    if (const int nSlot = firstSelectedSlot())
        editPicture(nSlot);
}

void ZlcPicturesView::OnImportPictureClicked()
{
    if (const int nSlot = firstSelectedSlot())
        importPicture(nSlot);
}

void ZlcPicturesView::OnDeletePictureClicked()
{
    if (const int nSlot = firstSelectedSlot())
        deletePicture(nSlot);
}

void ZlcPicturesView::OnPicture1DoubleClicked() { editPicture(1); }
void ZlcPicturesView::OnPicture2DoubleClicked() { editPicture(2); }
void ZlcPicturesView::OnPicture3DoubleClicked() { editPicture(3); }
void ZlcPicturesView::OnPicture4DoubleClicked() { editPicture(4); }

// Writes one picture column of one entry. A column name cannot be bound as a parameter, so it is
// taken from the fixed list, which requires a slot from 1 to 4; the picture and the ID are bound.
// The entry is passed in because onEdited() may store to one that is no longer current.
void ZlcPicturesView::storePicture(quint32 nEntryId, int nSlot, const QVariant &value)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("UPDATE Clients_Pictures SET %1=:Picture WHERE ID=:ID ")
                      .arg(QLatin1String(kPictureColumns[nSlot - 1])));
    query.bindValue(QStringLiteral(":Picture"), value);
    query.bindValue(QStringLiteral(":ID"), nEntryId);
    query.exec();
}

void ZlcPicturesView::deletePicture(int nSlot)
{
    if (QMessageBox::question(nullptr, tr("Warning"),
                              tr("If you delete this picture it will no longer be available for any unit in your "
                                 "database. Are you sure?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    m_pLabels[nSlot - 1]->clear();
    m_full[nSlot - 1] = QPixmap();
    // With the held bytes gone, the export skips this slot and an attempt to edit it ends with the
    // message that there is no picture data.
    m_baHeld[nSlot - 1].clear();
    // A QVariant with a type but no value is null, so the column is set to NULL.
    storePicture(m_nCurrentId, nSlot, QVariant(QVariant::String));
}

void ZlcPicturesView::importPicture(int nSlot)
{
    const QString sFile = QFileDialog::getOpenFileName(nullptr, tr("Images"), QString(),
                                                       tr("Images (*.jpg *.png *.bmp)"));
    if (sFile.isEmpty())
        return;
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray baFile = file.readAll();
    const QPixmap picture = pixmapFromData(baFile);
    // What does not decode as a picture stores nothing: storing it would
    // empty the picture for every unit of the model.
    if (picture.isNull())
        return;
    // The file's own bytes are held, while the database gets the decoded picture packed anew. The
    // two can therefore differ until the entry is loaded again.
    m_baHeld[nSlot - 1] = baFile;
    showPicture(nSlot, picture);
    storePicture(m_nCurrentId, nSlot, packJpegPicture(picture));
}

void ZlcPicturesView::editPicture(int nSlot)
{
    if (!m_pEditCycle->edit(this, nSlot, m_baHeld[nSlot - 1])) {
        // With no editor set, edit() has just shown the options dialog, and the focus is left
        // alone; after the other failures it goes back to the grid.
        if (!m_pEditCycle->editorName().isEmpty())
            m_pGrid->setFocus();
        return;
    }
    // Noted only once the editor has been started, so that onEdited() knows where the picture
    // belongs. If slot 2 of entry 17 is being edited and the user moves on to entry 20, the save
    // still goes to entry 17.
    m_nEditedEntry[nSlot - 1] = m_nCurrentId;
}

// The picture goes to the entry and slot it was taken from, whichever
// entry is current by now.
void ZlcPicturesView::onEdited(int nSlot, const QByteArray &baFile, const QPixmap &picture)
{
    if (nSlot < 1 || nSlot > kSlots)
        return;
    const quint32 nEntryId = m_nEditedEntry[nSlot - 1];
    // The note is used up here, so a further signal for this slot stores nothing until
    // editPicture() has set a new one.
    m_nEditedEntry[nSlot - 1] = 0;
    if (nEntryId == 0)
        return;
    storePicture(nEntryId, nSlot, packJpegPicture(picture));
    // The picture is stored by now; the labels and held bytes belong to another entry and must not
    // be touched.
    if (nEntryId != m_nCurrentId)
        return;
    m_baHeld[nSlot - 1] = baFile;
    showPicture(nSlot, picture);
}

// ---- export -------------------------------------------------------------------

void ZlcPicturesView::OnExportPictures()
{
    if (m_nCurrentId == 0) {
        QMessageBox::information(this, boxTitle(), QStringLiteral("No pictures selected"));
        return;
    }
    const QString sStart = ZlcSettings::value(QLatin1String(kExportStartKey), QStringLiteral("/")).toString();
    const QString sFolder =
        QFileDialog::getExistingDirectory(this, tr("Select Pictures Export Folder"), sStart,
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (sFolder.isEmpty())
        return;
    ZlcSettings::setValue(QLatin1String(kExportFolderKey), sFolder);
    for (int n = 0; n < kSlots; ++n) {
        // An empty slot is left out but keeps its letter: entry 17 with pictures in slots 1 and 3
        // gives 17a.jpg and 17c.jpg.
        if (m_baHeld[n].isEmpty())
            continue;
        QFile file(QStringLiteral("%1/%2%3.jpg").arg(sFolder).arg(m_nCurrentId).arg(QLatin1Char(kExportSuffixes[n])));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(m_baHeld[n]);
    }
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Adds the exported mark and keeps the edited one: 0 and 1 become 1, 2 and 3 become 3.
    query.prepare(QStringLiteral(
        "UPDATE Clients_Pictures SET Status = CASE WHEN Status <= 1 THEN 1 ELSE 3 END WHERE ID=:PictureID "));
    query.bindValue(QStringLiteral(":PictureID"), m_nCurrentId);
    query.exec();
    // The UPDATE went past the model, so the rows are read again for the Exported column to show
    // the new mark.
    m_pModel->select();
}

// ---- the grid -----------------------------------------------------------------

void ZlcPicturesView::setupGrid()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    for (const char *pCaption : {"P1Data", "P2Data", "P3Data", "P4Data"})
        if (GridTableColumn *pColumn = m_pView->columnByCaption(QLatin1String(pCaption)))
            pColumn->setVisible(false);
    const QPair<const char *, GridEditorKind> editors[] = {
        {"ID", GridEditorKind::Text},         {"Model", GridEditorKind::Text},
        {"Manufacturer", GridEditorKind::ComboBox}, {"Chassis", GridEditorKind::ComboBox},
        {"Edited", GridEditorKind::CheckBox}, {"Exported", GridEditorKind::CheckBox}};
    for (const auto &editor : editors)
        if (GridTableColumn *pColumn = m_pView->columnByCaption(QLatin1String(editor.first)))
            pColumn->setEditorKind(editor.second);
    applyColumnLengths(m_pView, "Clients_Pictures");
    setupLookupEditors();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::setupColumns(m_pView, kEditorFlags);
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
    // This follows setupColumns(), so that the two check-box columns end up with this trigger
    // whatever was set for them there.
    for (const char *pCaption : {"Edited", "Exported"})
        if (GridTableColumn *pColumn = m_pView->columnByCaption(QLatin1String(pCaption)))
            pColumn->setEditTriggers(GridEditTrigger::AnyTrigger);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
}

void ZlcPicturesView::setupLookupEditors()
{
    // The two lists are built on the first call only and belong to this view; later calls just
    // attach them to the columns again. A manufacturer added in the meantime is therefore not
    // offered until the view is opened anew.
    if (!m_pManufacturers) {
        m_pManufacturers = new QSqlQueryModel(this);
        m_pManufacturers->setQuery(QStringLiteral("SELECT Name FROM Clients_Manufacturers ORDER BY Name"),
                                   ZlcGlobal::sharedDatabase());
        // QSqlQueryModel fetches rows in portions when the driver cannot tell the size of a
        // result, so the rest is fetched here to have the whole list in the combo box.
        while (m_pManufacturers->canFetchMore())
            m_pManufacturers->fetchMore();
        m_pChassis = new QStandardItemModel(0, 1, this);
        // The header gives the column the name by which setComboList() is told to use it below.
        m_pChassis->setHorizontalHeaderLabels({QStringLiteral("Chassis")});
        for (const char *pWord : kChassisWords)
            m_pChassis->appendRow(new QStandardItem(QLatin1String(pWord)));
    }
    if (GridTableColumn *pColumn = m_pView->columnByCaption(QStringLiteral("Manufacturer")))
        pColumn->setComboList(m_pManufacturers, QStringLiteral("Name"));
    if (GridTableColumn *pColumn = m_pView->columnByCaption(QStringLiteral("Chassis")))
        pColumn->setComboList(m_pChassis, QStringLiteral("Chassis"));
}

void ZlcPicturesView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcPicturesView::OnRestoreDefaultGridSettings()
{
    // This comes before setupGrid(), which loads the layout of the same name.
    // OnResetPicturesGrid() leaves this step out and so goes back to the layout as last saved.
    ZlcGridSettings::restoreDefaults(kLayoutName);
    setupGrid();
    ZlxQtitanGridCfg::resetGrid(m_pView);
}

void ZlcPicturesView::OnResetPicturesGrid()
{
    setupGrid();
    ZlxQtitanGridCfg::resetGrid(m_pView);
}

// ---- resizing -----------------------------------------------------------------

void ZlcPicturesView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resize events can arrive before the constructor has made the timer. Each start() begins the
    // 50 ms anew, so while the window is being dragged the pictures are not rescaled until the
    // movement pauses.
    if (m_pResizeTimer)
        m_pResizeTimer->start(50);
}

void ZlcPicturesView::OnSplitterMove()
{
    m_pResizeTimer->start(50);
}

void ZlcPicturesView::OnResizeEnds()
{
    // The labels get their new size first, because showPicture() scales to the size the label has
    // at that moment.
    for (int n = 0; n < kSlots; ++n)
        m_pLabels[n]->resize(m_pForm->lbl_Picture[n]->size());
    if (m_pModel->rowCount() > 0)
        redrawPictures();
}
