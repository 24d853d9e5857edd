/*
 * Runs a tab that lists packages, shows the units and pictures of the selected one, and lets the
 * user add, edit, delete, open, close, print or export it. The filter controls become an SQL
 * condition for the packages grid; a new selection there sets the current package, which in turn
 * loads the units, the buttons and the pictures. The current package and unit IDs are the shared
 * state, with 0 meaning none, and the actions work on them. Widgets are built and restored before
 * their signals are connected, and the first load waits for the event loop.
 */
#include "lots/zlcpackagesview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "defects/obscodes.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "export/zlcexportdlg.h"
#include "lots/zlcaddpackagedlg.h"
#include "lots/zlcpackagepictures.h"
#include "lots/zlcpackagesgrids.h"
#include "lots/zlcprintrequests.h"
#include "lots/zlcunitsmodel.h"
#include "platform/zlcsettings.h"
#include "print/zlcprintdlg.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxdialogsize.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxthemeicon.h"

namespace {

constexpr int kFirstLoadDelayMs = 20;

const char kTitle[] = "Stalwen Manager";
// Read in the constructor and written by saveShowPictures(); both must use the same key.
const char kShowPicturesKey[] = "PackageShowPictures";
const char kCaptionStyle[] = "color: #0063B1;";

// UNION drops duplicates, so the first part gives a single row with lot 0 and an empty text
// however many lots exist. Sorted by LotID it comes first and serves as "no lot filter"; only lots
// with Status 0 follow.
const char kLotsStatement[] =
    " SELECT 0 AS LotID, '' AS Description FROM Lots  UNION SELECT LotID, concat(Number, '  -  ', Customer, "
    "'  -  ', Description) AS Description  FROM Lots WHERE Status = 0 ORDER BY LotID";

// Looks the connection up at each call instead of keeping a copy; the false argument means that it
// is not opened here.
QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

// The number after the ":" of one part of the tab parameters; 0 without one.
uint partValue(const QString &sPart)
{
    // For "LotID:12" the colon is at 5 and the text from 6 on gives 12. Text that is not a number
    // also gives 0, because toUInt() does.
    const int colon = sPart.indexOf(QLatin1Char(':'));
    return colon < 0 ? 0 : sPart.mid(colon + 1).toUInt();
}

// With a QSplitter as parent the frame becomes a pane of it without a call to addWidget(), so the
// order of creation decides the order of the panes.
QFrame *makeFrame(QWidget *pParent, const char *pName, QFrame::Shape shape = QFrame::NoFrame)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    pFrame->setFrameShape(shape);
    return pFrame;
}

QLabel *makeCaption(QWidget *pParent, const char *pName, const QString &sText, int minWidth)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setFixedHeight(23);
    pLabel->setStyleSheet(QLatin1String(kCaptionStyle));
    ZlxDialogSize::keepTextWhole(pLabel, minWidth);
    return pLabel;
}

QCheckBox *makeStatusBox(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setFixedHeight(23);
    pBox->setStyleSheet(QLatin1String(kCaptionStyle));
    ZlxDialogSize::keepTextWhole(pBox, 60);
    return pBox;
}

QLabel *makePictureFrame(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setMinimumSize(200, 200);
    pLabel->setFrameShape(QFrame::Box);
    pLabel->setAlignment(Qt::AlignCenter);
    pLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return pLabel;
}

// Only Yes counts; closing the box by any other way is a refusal.
bool confirm(QWidget *pParent, const QString &sText)
{
    return QMessageBox::question(pParent, ZlcPackagesView::tr(kTitle), sText, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::NoButton)
           == QMessageBox::Yes;
}

// Releases the units and deletes the package in one transaction, so units should not be left
// pointing at a deleted package. Units refer to a package by type and number, while the package
// row itself is found by its ID, which is why all three are needed. True only when both statements
// and the commit succeed.
bool releaseAndDeletePackage(quint32 nPackageId, const QString &sType, int nNumber)
{
    QSqlDatabase db = database();
    SqlTransaction transaction(db);
    if (!transaction.begin())
        return false;
    QSqlQuery release(db);
    // An empty type and number 0 mark a unit that is in no package; OnRemUnitFromPackage() writes
    // the same values.
    release.prepare(QStringLiteral("UPDATE Units SET PackGroupType = '', PackGroupNumber = 0 "
                                   "WHERE PackGroupType = :type AND PackGroupNumber = :number"));
    release.bindValue(QStringLiteral(":type"), sType);
    release.bindValue(QStringLiteral(":number"), nNumber);
    if (!transaction.exec(release))
        return false;
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM Units_Packaging WHERE ID = :id"));
    remove.bindValue(QStringLiteral(":id"), nPackageId);
    return transaction.exec(remove) && transaction.commit();
}

// The status is stored as the text "Open" or "Closed", the very words that packagesFilter() and
// the selection handler compare with.
void writePackageStatus(quint32 nPackageId, const QString &sStatus)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Units_Packaging SET Status = :status WHERE ID = :id "));
    query.bindValue(QStringLiteral(":status"), sStatus);
    query.bindValue(QStringLiteral(":id"), nPackageId);
    query.exec();
}

} // namespace

// The filter and button line over the content, which splits into the two
// grids on the left and the pictures on the right.
struct ZlcPackagesView::Form
{
    QCheckBox *chk_ShowOpen = nullptr;
    QCheckBox *chk_ShowClosed = nullptr;
    QComboBox *cmb_Lots = nullptr;
    QPushButton *btn_AddPck = nullptr;
    QPushButton *btn_EdtPck = nullptr;
    QPushButton *btn_DelPck = nullptr;
    QPushButton *btn_TglStatusPck = nullptr;
    QPushButton *btn_PrtPck = nullptr;
    QPushButton *btn_ExpPck = nullptr;
    QPushButton *btn_RefreshPackages = nullptr;
    QCheckBox *chk_ShowPictures = nullptr;
    QSplitter *spl_Horizontal = nullptr;
    QSplitter *spl_Main = nullptr;
    // The two holders get their layouts in build(); ZlcPackagesGrids puts its grids into those
    // layouts.
    QFrame *frm_TblPackages = nullptr;
    QFrame *frm_TblUnits = nullptr;
    QPushButton *btn_RemUnit = nullptr;
    QPushButton *btn_RefreshUnits = nullptr;
    QFrame *frm_Pictures = nullptr;
    // Counted from 0 here, whereas pictureLabel() and its companions count slots from 1.
    QLabel *pictureFrames[ZlcPackagePictures::kSlots] = {};

    // The icon buttons' tool tips are the tab's texts.
    static QString tr(const char *pText) { return ZlcPackagesView::tr(pText); }

    // Fills in all the pointers above, so it has to run before any other use of the form.
    void build(QWidget *pPane);
    QFrame *buildTopButtons(QWidget *pPane);
    QFrame *buildUnitsHeader(QWidget *pParent);
    QFrame *buildPictureFrame(QWidget *pParent);
    QString packagesFilter(int nLotFilter) const;
};

void ZlcPackagesView::Form::build(QWidget *pPane)
{
    pPane->setObjectName(QStringLiteral("ZlcPackagesView"));
    pPane->resize(1108, 552);
    auto *pLayout = new QVBoxLayout(pPane);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->addWidget(buildTopButtons(pPane));

    QFrame *pContent = makeFrame(pPane, "frm_Content");
    pContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *pContentGrid = new QGridLayout(pContent);
    pContentGrid->setObjectName(QStringLiteral("gridLayout_2"));
    pContentGrid->setContentsMargins(0, 0, 0, 0);
    spl_Horizontal = new QSplitter(Qt::Horizontal, pContent);
    spl_Horizontal->setObjectName(QStringLiteral("spl_Horizontal"));
    // Dragging a handle stops at a pane's minimum size instead of hiding the pane.
    spl_Horizontal->setChildrenCollapsible(false);
    pContentGrid->addWidget(spl_Horizontal);

    // Created before the picture frame, which makes it the left pane.
    QFrame *pGrids = makeFrame(spl_Horizontal, "frm_Grids");
    auto *pGridsLayout = new QGridLayout(pGrids);
    pGridsLayout->setObjectName(QStringLiteral("gridLayout_5"));
    pGridsLayout->setContentsMargins(0, 0, 0, 0);
    spl_Main = new QSplitter(Qt::Vertical, pGrids);
    spl_Main->setObjectName(QStringLiteral("spl_Main"));
    spl_Main->setChildrenCollapsible(false);
    pGridsLayout->addWidget(spl_Main);

    // The first child of spl_Main, so the packages sit above the units.
    QFrame *pPackages = makeFrame(spl_Main, "frm_Packages", QFrame::StyledPanel);
    auto *pPackagesLayout = new QVBoxLayout(pPackages);
    pPackagesLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pPackagesLayout->setSpacing(2);
    pPackagesLayout->setContentsMargins(0, 0, 0, 0);
    frm_TblPackages = makeFrame(pPackages, "frm_TblPackages", QFrame::StyledPanel);
    frm_TblPackages->setMinimumHeight(100);
    // The grid is added later through this frame's layout(), so the frame must have one before
    // setupView() runs.
    auto *pTblPackages = new QGridLayout(frm_TblPackages);
    pTblPackages->setObjectName(QStringLiteral("gridLayout_4"));
    pTblPackages->setSpacing(6);
    pTblPackages->setContentsMargins(12, 1, 8, 8);
    pPackagesLayout->addWidget(frm_TblPackages);

    QFrame *pUnits = makeFrame(spl_Main, "frm_Units", QFrame::StyledPanel);
    auto *pUnitsLayout = new QVBoxLayout(pUnits);
    pUnitsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    pUnitsLayout->setSpacing(2);
    pUnitsLayout->setContentsMargins(0, 0, 0, 0);
    pUnitsLayout->addWidget(buildUnitsHeader(pUnits));
    frm_TblUnits = makeFrame(pUnits, "frm_TblUnits", QFrame::StyledPanel);
    frm_TblUnits->setMinimumHeight(100);
    auto *pTblUnits = new QGridLayout(frm_TblUnits);
    pTblUnits->setObjectName(QStringLiteral("gridLayout_3"));
    pTblUnits->setSpacing(6);
    pTblUnits->setContentsMargins(12, 1, 8, 8);
    pUnitsLayout->addWidget(frm_TblUnits);

    // Comes after frm_Grids in the same splitter and so lands on the right.
    frm_Pictures = buildPictureFrame(spl_Horizontal);
    pLayout->addWidget(pContent);
}

QFrame *ZlcPackagesView::Form::buildTopButtons(QWidget *pPane)
{
    QFrame *pFrame = makeFrame(pPane, "frm_BtnsTop");
    // Leaves room for the top margin of 6 and controls 23 high, 29 in all. A taller control or a
    // larger margin needs a higher frame.
    pFrame->setFixedHeight(31);
    auto *pLayout = new QHBoxLayout(pFrame);
    pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(12, 6, 8, 0);

    pLayout->addWidget(makeCaption(pFrame, "lbl_Pckg", tr("Packages"), 60));
    chk_ShowOpen = makeStatusBox(pFrame, "chk_ShowOpen", tr("Open"));
    pLayout->addWidget(chk_ShowOpen);
    chk_ShowClosed = makeStatusBox(pFrame, "chk_ShowClosed", tr("Closed"));
    pLayout->addWidget(chk_ShowClosed);
    pLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    pLayout->addWidget(makeCaption(pFrame, "label", tr("Packages containing units of this lot:"), 190));
    cmb_Lots = new QComboBox(pFrame);
    cmb_Lots->setObjectName(QStringLiteral("cmb_Lots"));
    cmb_Lots->setMinimumSize(200, 23);
    cmb_Lots->setMaximumSize(500, 23);
    cmb_Lots->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Editable with a read-only line edit: the text shows in an edit field, yet the user can only
    // choose from the list.
    cmb_Lots->setEditable(true);
    cmb_Lots->lineEdit()->setReadOnly(true);
    pLayout->addWidget(cmb_Lots);
    pLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Each row ties a button to the form member that connectControls() later uses. QT_TR_NOOP only
    // marks the texts for the translation tools, so the static table holds the source texts. The
    // tool tip and icon of btn_TglStatusPck are replaced by updateButtons().
    static const ZlcPaneForm::IconButton<Form> buttons[] = {
        {&Form::btn_AddPck, "btn_AddPck", ":/btns/add.png", QT_TR_NOOP("Add a new package")},
        {&Form::btn_EdtPck, "btn_EdtPck", ":/btns/modify.png", QT_TR_NOOP("Edit the package")},
        {&Form::btn_DelPck, "btn_DelPck", ":/btns/rem.png", QT_TR_NOOP("Delete the package")},
        {&Form::btn_TglStatusPck, "btn_TglStatusPck", ":/btns/openlot.png", QT_TR_NOOP("Close the package")},
        {&Form::btn_PrtPck, "btn_PrtPck", ":/btns/print.png", QT_TR_NOOP("Print a report (CTRL + P)")},
        {&Form::btn_ExpPck, "btn_ExpPck", ":/btns/expforms.png",
         QT_TR_NOOP("Export the units in the package to a file")},
        {&Form::btn_RefreshPackages, "btn_RefreshPackages", ":/btns/refresh.png", QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, pFrame, buttons);
    chk_ShowPictures = new QCheckBox(tr("Show pictures"), pFrame);
    chk_ShowPictures->setObjectName(QStringLiteral("chk_ShowPictures"));
    chk_ShowPictures->setFixedHeight(23);
    pLayout->addWidget(chk_ShowPictures);
    return pFrame;
}

QFrame *ZlcPackagesView::Form::buildUnitsHeader(QWidget *pParent)
{
    QFrame *pFrame = makeFrame(pParent, "frm_BtnsUnits", QFrame::StyledPanel);
    pFrame->setFixedHeight(31);
    auto *pLayout = new QHBoxLayout(pFrame);
    pLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(12, 6, 8, 0);
    QLabel *pCaption = makeCaption(pFrame, "lbl_Units", tr("Units"), 0);
    pLayout->addWidget(pCaption);
    pLayout->addSpacerItem(new QSpacerItem(616, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    static const ZlcPaneForm::IconButton<Form> buttons[] = {
        {&Form::btn_RemUnit, "btn_RemUnit", ":/btns/rem.png", QT_TR_NOOP("Remove the selected unit from the package")},
        {&Form::btn_RefreshUnits, "btn_RefreshUnits", ":/btns/refresh.png", QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, pFrame, buttons);
    return pFrame;
}

QFrame *ZlcPackagesView::Form::buildPictureFrame(QWidget *pParent)
{
    QFrame *pFrame = makeFrame(pParent, "frm_Pictures");
    pFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Two pictures at their minimum of 200, the gap of 10 and the left margin of 9 take 419 before
    // the layout's own spacing, so 500 leaves some room.
    pFrame->setMinimumWidth(500);
    auto *pGrid = new QGridLayout(pFrame);
    pGrid->setObjectName(QStringLiteral("gridLayout"));
    pGrid->setContentsMargins(9, 0, 0, 0);
    const char *const names[ZlcPackagePictures::kSlots] = {"lbl_Picture1", "lbl_Picture2", "lbl_Picture3",
                                                           "lbl_Picture4"};
    for (int nSlot = 0; nSlot < ZlcPackagePictures::kSlots; ++nSlot) {
        pictureFrames[nSlot] = makePictureFrame(pFrame, names[nSlot], tr("Picture %1").arg(nSlot + 1));
        // Pictures use the even rows and columns, leaving row 1 and column 1 to the spacers: slots
        // 0 to 3 go to (0,0), (0,2), (2,0) and (2,2).
        pGrid->addWidget(pictureFrames[nSlot], (nSlot / 2) * 2, (nSlot % 2) * 2);
    }
    pGrid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    pGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    return pFrame;
}

// Turns the two status boxes and the lot into the condition for loadPackages(). The result goes
// straight into SQL; it is made of fixed texts and an integer, with no text typed by the user.
QString ZlcPackagesView::Form::packagesFilter(int nLotFilter) const
{
    const bool bOpen = chk_ShowOpen->isChecked();
    const bool bClosed = chk_ShowClosed->isChecked();
    // With both boxes off the user asks for no packages at all, so the lot does not matter. The
    // condition still has to be valid SQL, because the query is run in any case.
    if (!bOpen && !bClosed)
        return QStringLiteral(" ID IS NULL ");
    QString sFilter = bOpen && bClosed ? QStringLiteral(" ID <> 0 ")
                      : bOpen          ? QStringLiteral(" Status = 'Open' ")
                                       : QStringLiteral(" Status = 'Closed' ");
    // With only Open checked and lot 7 this gives Status = 'Open' and PackGroupNumber IN (...
    // LotID = 7). The chained arg() calls work because the first text holds no percent sign that
    // the second could replace.
    if (nLotFilter > 0)
        sFilter = QStringLiteral("%1 and PackGroupNumber IN (SELECT DISTINCT PackGroupNumber FROM Units WHERE "
                                 "LotID = %2) ")
                      .arg(sFilter)
                      .arg(nLotFilter);
    return sFilter;
}

// The steps depend on each other: the grids need the built frames, restoring needs the lots list,
// and the pictures need the check box set. Signals are connected after all that, so setting the
// controls starts no reloads.
ZlcPackagesView::ZlcPackagesView(QWidget *pParent, const QString &sParams)
    : QWidget(pParent), m_form(new Form), m_sTabParams(sParams)
{
    m_form->build(this);
    setWindowTitle(tr("Packages"));

    const bool bShowPictures = ZlcSettings::value(QLatin1String(kShowPicturesKey), false).toBool();
    m_form->chk_ShowPictures->setChecked(bShowPictures);
    // Must be known before setupView(), which hands it to the grids. Without a global object it is
    // false.
    m_bDoubleAuditing = ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing();

    setupView();
    restoreTabParams();
    setupPictureLabels();
    // Fires from the event loop, after the constructor is done. It has to come after
    // connectControls(): OnFilterPackages() disconnects and reconnects the selection handler, and
    // running it earlier would leave that handler connected twice.
    QTimer::singleShot(kFirstLoadDelayMs, this, &ZlcPackagesView::OnFilterPackages);
    connectControls();
    updateButtons();
}

ZlcPackagesView::~ZlcPackagesView()
{
    // Child objects are deleted by the base class after this body, so the pictures object can
    // still be asked here.
    saveShowPictures();
}

void ZlcPackagesView::saveShowPictures()
{
    ZlcSettings::setValue(QLatin1String(kShowPicturesKey), m_pPictures->isShown());
}

// Gives text such as "LotID:12;Open:1;Closed:0". restoreTabParams() goes by the position of the
// three parts and not by their names, so both must change together.
QString ZlcPackagesView::tabParams() const
{
    return QStringLiteral("LotID:%1;Open:%2;Closed:%3")
        .arg(m_nLotFilter)
        .arg(m_form->chk_ShowOpen->isChecked() ? 1 : 0)
        .arg(m_form->chk_ShowClosed->isChecked() ? 1 : 0);
}

GridTableView *ZlcPackagesView::packagesTableView() const
{
    return m_pGrids->packagesView();
}

GridTableView *ZlcPackagesView::unitsTableView() const
{
    return m_pGrids->unitsView();
}

Grid *ZlcPackagesView::packagesGrid() const
{
    return m_pGrids->packagesGrid();
}

Grid *ZlcPackagesView::unitsGrid() const
{
    return m_pGrids->unitsGrid();
}

ZlxQLabel *ZlcPackagesView::pictureLabel(int nSlot) const
{
    return m_pPictures->pictureLabel(nSlot);
}

QPixmap ZlcPackagesView::picture(int nSlot) const
{
    return m_pPictures->picture(nSlot);
}

QString ZlcPackagesView::pictureTempFile(int nSlot) const
{
    return m_pPictures->pictureTempFile(nSlot);
}

// ---- construction steps ---------------------------------------------------

void ZlcPackagesView::setupView()
{
    Form &f = *m_form;
    // The grids object is a child of the packages frame, so it goes away with the tab's widgets
    // and is not deleted by hand.
    m_pGrids = new ZlcPackagesGrids(f.frm_TblPackages, f.frm_TblUnits, m_bDoubleAuditing);
    connect(m_pGrids, &ZlcPackagesGrids::packagesReloadRequested, this, &ZlcPackagesView::OnFilterPackages);
    m_pLotsList = new QSqlQueryModel(this);
    m_pLotsList->setQuery(QLatin1String(kLotsStatement), database());
    // The model may move the current index, which has no effect yet because the box is not
    // connected.
    f.cmb_Lots->setModel(m_pLotsList);
    // The user sees the description, while the lot ID is read from column 0 of the same row.
    f.cmb_Lots->setModelColumn(1);
    f.cmb_Lots->lineEdit()->setReadOnly(true);
}

// The check box already holds the saved choice and is not wired yet.
void ZlcPackagesView::setupPictureLabels()
{
    Form &f = *m_form;
    // The lambda reads m_nCurrentPackage at each call, so the pictures follow later selections
    // without being told the ID.
    m_pPictures = new ZlcPackagePictures(this, f.frm_Pictures, f.pictureFrames, f.chk_ShowPictures->isChecked(),
                                         [this] { return m_nCurrentPackage; });
}

void ZlcPackagesView::restoreTabParams()
{
    Form &f = *m_form;
    // A tab opened without saved parameters starts with the open packages of all lots.
    if (m_sTabParams.isEmpty()) {
        f.chk_ShowOpen->setChecked(true);
        f.chk_ShowClosed->setChecked(false);
        return;
    }
    const QStringList parts = m_sTabParams.split(QLatin1Char(';'));
    // Text with any other number of parts is ignored as a whole, and the controls stay as they
    // were built.
    if (parts.size() != 3)
        return;
    const uint nLot = partValue(parts.at(0));
    // Row 0 is the empty lot, so the search starts at 1. A lot that is no longer in the list, for
    // instance because its Status is not 0 now, leaves the filter as it was.
    for (int row = 1; nLot != 0 && row < m_pLotsList->rowCount(); ++row) {
        if (m_pLotsList->index(row, 0).data().toUInt() == nLot) {
            // Set directly because the combo box is not connected yet and its handler will not run
            // for the next line.
            m_nLotFilter = int(nLot);
            f.cmb_Lots->setCurrentIndex(row);
            break;
        }
    }
    f.chk_ShowOpen->setChecked(partValue(parts.at(1)) == 1);
    f.chk_ShowClosed->setChecked(partValue(parts.at(2)) == 1);
}

void ZlcPackagesView::connectControls()
{
    const Form &f = *m_form;
    GridTableView *pPackages = packagesTableView();
    GridTableView *pUnits = unitsTableView();
    // OnFilterPackages() breaks and restores this very connection, so the two places must name the
    // same signal and slot.
    connect(pPackages, &GridTableView::selectionChanged, this, &ZlcPackagesView::OnPackageRowSelectionChanged);
    connect(pPackages, &GridTableView::rowDblClicked, this, &ZlcPackagesView::OnPackageRowDblClick);
    connect(pUnits, &GridTableView::editorLinkActivated, this, &ZlcPackagesView::OnActivateEditorLink);
    connect(pUnits, &GridTableView::focusRowChanged, this, &ZlcPackagesView::OnUnitsFocusRowChanged);
    connect(f.chk_ShowOpen, &QCheckBox::toggled, this, &ZlcPackagesView::OnChkOpenToggled);
    connect(f.chk_ShowClosed, &QCheckBox::toggled, this, &ZlcPackagesView::OnChkClosedToggled);
    connect(f.cmb_Lots, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcPackagesView::OnCmbLotsCurIdxChanged);
    connect(f.btn_AddPck, &QPushButton::clicked, this, &ZlcPackagesView::OnAddPackage);
    connect(f.btn_EdtPck, &QPushButton::clicked, this, &ZlcPackagesView::OnEdtPackage);
    connect(f.btn_DelPck, &QPushButton::clicked, this, &ZlcPackagesView::OnDelPackage);
    connect(f.btn_PrtPck, &QPushButton::clicked, this, &ZlcPackagesView::OnPrtPackage);
    connect(f.btn_ExpPck, &QPushButton::clicked, this, &ZlcPackagesView::OnExpPackage);
    connect(f.btn_TglStatusPck, &QPushButton::clicked, this, &ZlcPackagesView::OnTogglePckStatus);
    connect(f.btn_RemUnit, &QPushButton::clicked, this, &ZlcPackagesView::OnRemUnitFromPackage);
    connect(f.btn_RefreshPackages, &QPushButton::clicked, this, &ZlcPackagesView::OnRefreshPackages);
    connect(f.btn_RefreshUnits, &QPushButton::clicked, this, &ZlcPackagesView::OnRefreshUnits);
    connect(f.chk_ShowPictures, &QCheckBox::toggled, this, &ZlcPackagesView::OnShowPictures);
    // Dragging the splitter changes the room for the pictures but not the size of the tab, so
    // resizeEvent() does not see it.
    connect(f.spl_Horizontal, &QSplitter::splitterMoved, m_pPictures, &ZlcPackagePictures::scheduleRescale);
}

// ---- filtering ------------------------------------------------------------

void ZlcPackagesView::OnFilterPackages()
{
    const QString sFilter = m_form->packagesFilter(m_nLotFilter);
    GridTableView *pPackages = packagesTableView();
    // The reload must not drive the units grid; the refresh below does.
    disconnect(pPackages, &GridTableView::selectionChanged, this, &ZlcPackagesView::OnPackageRowSelectionChanged);
    m_pGrids->loadPackages(sFilter);
    connect(pPackages, &GridTableView::selectionChanged, this, &ZlcPackagesView::OnPackageRowSelectionChanged);
    // Puts the focus on the first visible column in the order the view returns them; hidden ones
    // such as ID are passed over.
    const QList<GridTableColumn *> columns = pPackages->columns();
    for (GridTableColumn *pColumn : columns) {
        if (pColumn->isVisible()) {
            pPackages->setFocusedColumn(pColumn);
            break;
        }
    }
    pPackages->refreshSelection();
}

void ZlcPackagesView::OnRefreshPackages()
{
    OnFilterPackages();
}

void ZlcPackagesView::runGuardedFilter()
{
    // A call that arrives while the filter is running is dropped, not queued, so a control changed
    // as a result of the reload cannot start a second one inside it. Direct calls of
    // OnFilterPackages() do not pass through this guard.
    if (m_bFilterGuard)
        return;
    m_bFilterGuard = true;
    OnFilterPackages();
    m_bFilterGuard = false;
}

void ZlcPackagesView::OnChkOpenToggled(bool toggledOn)
{
    Q_UNUSED(toggledOn)
    runGuardedFilter();
}

void ZlcPackagesView::OnChkClosedToggled(bool toggledOn)
{
    Q_UNUSED(toggledOn)
    runGuardedFilter();
}

void ZlcPackagesView::OnCmbLotsCurIdxChanged(int index)
{
    // Index -1 (nothing chosen) and row 0 (the empty lot) both mean no lot filter.
    m_nLotFilter = index <= 0 ? 0 : m_pLotsList->index(index, 0).data().toInt();
    runGuardedFilter();
}

// ---- selection ------------------------------------------------------------

void ZlcPackagesView::clearCurrentPackage()
{
    // Type and number keep their old values, so they may be used only while m_nCurrentPackage is
    // not 0.
    m_nCurrentPackage = 0;
    m_bCurrentOpen = false;
}

// The one place where the current package changes to another: it stores the row's values, then
// loads what depends on them. A missing selection object is treated like an empty one.
void ZlcPackagesView::OnPackageRowSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection)
{
    Q_UNUSED(oldSelection)
    QString sFilter;
    const QList<int> rows = newSelection ? newSelection->modelRows() : QList<int>();
    if (rows.isEmpty()) {
        // Nothing was selected before either, so the units grid needs no query.
        if (m_nCurrentPackage == 0)
            return;
        // Asks for units without an ID, which empties the grid through the normal load.
        sFilter = QStringLiteral(" UnitID IS NULL ");
        clearCurrentPackage();
    } else {
        const QSqlQueryModel *pModel = m_pGrids->packagesModel();
        // If several rows are selected, only the first one counts.
        const int row = rows.first();
        // The columns are read by their position in the packages statement: 0 is the ID, 1 the
        // type, 2 the number and 4 the status.
        const quint32 nId = pModel->index(row, 0).data().toUInt();
        // The same package again changes nothing, which spares three sub-loads. OnRefreshUnits()
        // clears the ID beforehand to get past this test.
        if (nId == m_nCurrentPackage)
            return;
        m_nCurrentPackage = nId;
        m_sCurrentType = pModel->index(row, 1).data().toString();
        m_nCurrentNumber = pModel->index(row, 2).data().toInt();
        m_bCurrentOpen = pModel->index(row, 4).data().toString() == QLatin1String("Open");
        sFilter = QStringLiteral(" PackGroupNumber = %1").arg(m_nCurrentNumber);
    }
    // The order matters: the focused unit is read from the new rows, the buttons depend on that
    // unit, and the pictures ask for the package ID stored above.
    m_pGrids->loadUnits(sFilter);
    readFocusedUnit(unitsTableView()->focusedRow());
    updateButtons();
    m_pPictures->load();
}

void ZlcPackagesView::OnRefreshUnits()
{
    // Without this the handler would take the selection for the package already shown and return
    // early. The pictures are read again as well.
    clearCurrentPackage();
    OnPackageRowSelectionChanged(packagesTableView()->selection(), packagesTableView()->selection());
}

void ZlcPackagesView::readFocusedUnit(int row)
{
    GridTableView *pUnits = unitsTableView();
    // Starts from 0, so a row out of range or one that is not a data row leaves no unit chosen,
    // and the remove button stays off.
    m_nCurrentUnit = 0;
    if (row >= 0 && row < pUnits->rowCount() && pUnits->isDataRow(row))
        m_nCurrentUnit = pUnits->modelIndex(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt();
}

void ZlcPackagesView::OnUnitsFocusRowChanged(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    readFocusedUnit(newRow);
    updateButtons();
}

// Editing and removing units need an open package, the other actions any package. The toggle
// button shows the action it will perform, not the present state. With no package m_bCurrentOpen
// is false, so the button shows "open" but is disabled.
void ZlcPackagesView::updateButtons()
{
    Form &f = *m_form;
    const bool bPackage = m_nCurrentPackage != 0;
    f.btn_EdtPck->setEnabled(bPackage && m_bCurrentOpen);
    for (QPushButton *pButton : {f.btn_DelPck, f.btn_PrtPck, f.btn_ExpPck, f.btn_TglStatusPck})
        pButton->setEnabled(bPackage);
    f.btn_RemUnit->setEnabled(bPackage && m_bCurrentOpen && m_nCurrentUnit != 0);
    if (m_bCurrentOpen) {
        f.btn_TglStatusPck->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/closelot.png")));
        f.btn_TglStatusPck->setToolTip(tr("Close the selected package"));
    } else {
        f.btn_TglStatusPck->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/openlot.png")));
        f.btn_TglStatusPck->setToolTip(tr("Open the selected package"));
    }
}

// ---- pictures -------------------------------------------------------------

void ZlcPackagesView::OnShowPictures(bool toggleOn)
{
    // Changes only what is shown; the setting is written by saveShowPictures().
    m_pPictures->setShown(toggleOn);
}

void ZlcPackagesView::resizeEvent(QResizeEvent *pEvent)
{
    // A resize can arrive before setupPictureLabels() has created the object.
    if (m_pPictures)
        m_pPictures->scheduleRescale();
    QWidget::resizeEvent(pEvent);
}

// ---- add and edit ---------------------------------------------------------

void ZlcPackagesView::runPackageDialog(quint32 nPackageID)
{
    // ID 0 asks for a new package, any other value for the existing one. The lists are reloaded
    // only after the dialog was accepted.
    auto *pDialog = new ZlcAddPackageDlg(this, nPackageID);
    const int result = pDialog->exec();
    pDialog->deleteLater();
    if (result == QDialog::Accepted)
        OnFilterPackages();
}

void ZlcPackagesView::OnAddPackage()
{
    runPackageDialog(0);
}

void ZlcPackagesView::OnEdtPackage()
{
    // The button is enabled only for a current, open package, so the ID is not 0 and the dialog
    // does not start a new package by mistake.
    runPackageDialog(m_nCurrentPackage);
}

void ZlcPackagesView::OnPackageRowDblClick(RowClickEventArgs *args)
{
    if (!args || !args->isDataRow())
        return;
    // A double click does not go through the edit button, so the rule that only open packages can
    // be edited is checked again here.
    if (!m_bCurrentOpen) {
        QMessageBox::information(this, tr(kTitle), tr("The package is Closed and cannot be edited"));
        return;
    }
    // Edits the current package from the selection; the clicked row itself is not looked up.
    runPackageDialog(m_nCurrentPackage);
}

// ---- delete, close, re-open -----------------------------------------------

void ZlcPackagesView::OnDelPackage()
{
    if (m_nCurrentPackage == 0)
        return;
    // Only for the question: type "Box" and number 15 read as "(Box 15)".
    const QString sPackage = QStringLiteral("(%1 %2)").arg(m_sCurrentType).arg(m_nCurrentNumber);
    if (!confirm(this, tr("Do you want to delete package %1 and release all the units it contains?").arg(sPackage)))
        return;
    if (releaseAndDeletePackage(m_nCurrentPackage, m_sCurrentType, m_nCurrentNumber))
        OnFilterPackages();
}

void ZlcPackagesView::OnTogglePckStatus()
{
    if (m_nCurrentPackage == 0)
        return;
    // Each direction has its own question, and refusing either one leaves the status alone.
    if (m_bCurrentOpen ? !confirmClosePackage() : !confirm(this, tr("Re-open the package?")))
        return;
    // Writes the opposite of the current state, so m_bCurrentOpen must still describe the package
    // before the change.
    writePackageStatus(m_nCurrentPackage, m_bCurrentOpen ? QStringLiteral("Closed") : QStringLiteral("Open"));
    OnFilterPackages();
}

bool ZlcPackagesView::confirmClosePackage()
{
    return confirm(this, tr("Do you want to close this Package?"));
}

void ZlcPackagesView::OnRemUnitFromPackage()
{
    if (m_nCurrentUnit == 0)
        return;
    if (!confirm(this, tr("Do you want to remove this unit from its current package?")))
        return;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Units SET PackGroupType = '', PackGroupNumber = 0 WHERE UnitID = :unit "));
    query.bindValue(QStringLiteral(":unit"), m_nCurrentUnit);
    if (!query.exec())
        return;
    // The selected package is still the same, so its units come back only through the refresh that
    // clears the current package first.
    OnRefreshUnits();
}

// ---- print and export -----------------------------------------------------

void ZlcPackagesView::OnPrtPackage()
{
    if (m_nCurrentPackage == 0)
        return;
    auto *pDialog = new ZlcPrintDlg(this, kUsageType::Packages);
    const int result = pDialog->exec();
    // The dialog is destroyed only once control is back in the event loop, so its choices can
    // still be read below.
    pDialog->deleteLater();
    if (result != QDialog::Accepted)
        return;
    ZlcPrintRequests::single(this, *pDialog, kUsageType::Packages, QString::number(m_nCurrentPackage), this);
}

void ZlcPackagesView::OnExpPackage()
{
    if (m_nCurrentPackage == 0)
        return;
    auto *pDialog = new ZlcExportDlg(this, kUsageType::Packages, true);
    const int result = pDialog->exec();
    pDialog->deleteLater();
    if (result != QDialog::Accepted)
        return;
    // The tab only collects the choices; the export itself is up to whoever is connected to the
    // signal. The package travels as its ID in text form.
    emit OnExport(pDialog->formatName(), kUsageType::Packages, QString::number(m_nCurrentPackage),
                  pDialog->isZip(), pDialog->isOpenFile(), pDialog->expFileType(), pDialog->isOnly1stAudit(),
                  pDialog->isOnly2ndAudit());
}

// ---- code links -----------------------------------------------------------

void ZlcPackagesView::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    // The link is looked up for the focused unit, so without one there is nothing to show.
    if (!args || !args->column() || m_nCurrentUnit == 0)
        return;
    const QString sCode = args->text();
    const int nAudit = args->column()->caption() == QLatin1String("Observations") ? 0 : 1;
    QDialog *pDialog = nullptr;
    // A code with pictures for this audit opens the picture dialog, any other the plain one. Both
    // are run and disposed of in the same way through the base pointer.
    if (defectHasPictures(m_nCurrentUnit, sCode, nAudit))
        pDialog = new ZlcUnitDefectPictures(this, m_nCurrentUnit, sCode, nAudit);
    else
        pDialog = new ZlcUnitDefectDlg(this, m_nCurrentUnit, sCode);
    pDialog->exec();
    pDialog->deleteLater();
}

bool ZlcPackagesView::defectHasPictures(quint32 nUnitID, const QString &sCode, int nAudit) const
{
    // The audit number becomes a flag: 1 gives true and 0 gives false.
    return ObsCodes::unitHasPictureRow(nUnitID, sCode, m_bDoubleAuditing, nAudit == 1);
}
