#include "lots/zlcdetacheddevsview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>

#include "lots/zlccustfieldsdlg.h"
#include "core/zlccustomfield.h"
#include "core/zlcglobal.h"
#include "defects/zlcobscodesdetacheddlg.h"
#include "lots/lotparams.h"
#include "core/zlcgridsettings.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxcmbboxtableview.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

constexpr int kGridStylesDelayMs = 5;
constexpr int kStylesDelayMs = 100;

const char kLayoutName[] = "detached_tbl_units";
const bool kScrollBarAlwaysOn = true;

const char kLots[] =
    " select concat(LotID, ' ', Customer) as data, LotID, Number, Owner, Customer from Lots where Status = 0";
const char kUnits[] = "select UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Audited "
                      "from Units where HwID like '%DT20%'";
const char kManufacturers[] =
    "select '' as Name union select Name from Clients_Manufacturers where Frequent = 1 order by Name ";
const char kProductTypes[] =
    "select '' as Name union select Name from Clients_Products where Clients like '%HWX%' order by Name ";
const char kKeyboards[] =
    "select '' as Code union select Code from Clients_Localizations where Frequent = 1 order by Code ";
const char kOperatingSystems[] = "select '' as Name union select Name from Clients_Os ";
const char kGrades[] = "select '' as Name union select Name from Clients_Grade ";
const char *const kChassis[] = {"",       "ALL IN ONE", "BLADE",  "DESKTOP",   "HANDHELD", "LAPTOP",
                                "MIDI TOWER", "MINI TOWER", "RACK", "SERVER", "SFF",       "TABLET",
                                "TABLET PC",  "TINY",       "TOWER", "USDT"};
const char *const kOptical[] = {"",      "N/A",    "CD-ROM",    "CDRW",   "DVD-ROM", "COMBO",
                                "DVD/RW", "DVD-RW DL", "BD-ROM", "BD-RE", "BD-R"};

const char kRequired[] = " QLabel#lbl_ObservationStatus { Color: #DF0101; }";
const char kCompleted[] = " QLabel#lbl_ObservationStatus { Color: green; }";

struct ColumnSpec {
    const char *pName;
    const char *pCaption;
    int width;
    GridEditorKind kind;
};

const ColumnSpec kColumns[] = {
    {"UnitID", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Unit ID"), 100, GridEditorKind::Text},
    {"LotID", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Lot ID"), 100, GridEditorKind::Text},
    {"ProductType", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Product type"), 200, GridEditorKind::Text},
    {"Manufacturer", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Manufacturer"), 200, GridEditorKind::Text},
    {"Model", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Model"), 200, GridEditorKind::Text},
    {"PartNumber", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Part number"), 150, GridEditorKind::Text},
    {"SerialNumber", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Serial number"), 150, GridEditorKind::Text},
    {"Audited", QT_TRANSLATE_NOOP("ZlcDetachedDevsView", "Audited"), 150, GridEditorKind::DateTime},
};

void fillCombo(QComboBox *pCombo, const QStringList &lItems)
{
    for (const QString &sItem : lItems)
        pCombo->addItem(sItem);
}

// The first column of every row; what a failing statement gives is nothing.
QStringList firstColumn(const char *pStatement)
{
    QStringList lValues;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QLatin1String(pStatement)))
        while (query.next())
            lValues << query.value(0).toString();
    return lValues;
}

// A copied value: the list's own entry when there is one, else typed in.
void setComboText(QComboBox *pCombo, const QString &sText)
{
    const int nIndex = pCombo->findText(sText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nIndex >= 0)
        pCombo->setCurrentIndex(nIndex);
    else
        pCombo->setEditText(sText);
}

// Runs a statement of one unit; every row it returns goes to the sink.
template <class Sink> void forUnitRows(const char *pStatement, quint32 nUnitID, Sink sink)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QLatin1String(pStatement));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    if (query.exec())
        while (query.next())
            sink(query);
}

} // namespace

ZlcDetachedDevsView::ZlcDetachedDevsView(QWidget *parent) : QWidget(parent)
{
    buildForm();
    setWindowTitle(tr("Detached devices"));
    initialize();
}

ZlcDetachedDevsView::~ZlcDetachedDevsView()
{
    releaseAudit();
}

// ---- construction ---------------------------------------------------------

void ZlcDetachedDevsView::initialize()
{
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pView = m_pGrid->tableView();
    frm_ListTable->layout()->addWidget(m_pGrid);
    m_pUnitsModel = new QSqlQueryModel(m_pGrid);

    OnFilterUnits();
    loadLots();
    OnInitializeUnitsTable();
    loadChoiceLists();
    loadCustomFields();

    lne_SelectedCodes->setEnabled(false);
    m_nPictureId = 0;
    m_nLotId = 0;
    m_sHwId.clear();
    m_bObservationsDone = false;

    connectSignals();
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcDetachedDevsView::OnResetUnitsGrid,
                                    &ZlcDetachedDevsView::OnSaveUnitsGridSettings,
                                    &ZlcDetachedDevsView::OnRestoreDefaultUnitsGridSettings);
    QTimer::singleShot(kGridStylesDelayMs, this, &ZlcDetachedDevsView::OnSetGridStyles);
    clearGridSelection();
    updateListControls();

    m_pMainPicture = new ZlxQLabel(lbl_Photo);
    m_pMainPicture->setObjectName(QStringLiteral("lbl_MainPicture"));
    m_pMainPicture->setAlignment(Qt::AlignCenter);
    m_pMainPicture->setSelectable(false);
    m_pMainPicture->setToolTip(tr("Click to select pictures"));
    connect(m_pMainPicture, &ZlxQLabel::clicked, this, &ZlcDetachedDevsView::OnModelPictureClicked);
    QTimer::singleShot(kStylesDelayMs, this, &ZlcDetachedDevsView::OnSetStyles);
}

void ZlcDetachedDevsView::loadLots()
{
    m_pLotsModel = new QSqlQueryModel(this);
    m_pLotsModel->setQuery(QLatin1String(kLots), ZlcGlobal::sharedDatabase());
    while (m_pLotsModel->canFetchMore())
        m_pLotsModel->fetchMore();
    m_pLotsModel->setHeaderData(1, Qt::Horizontal, tr("Lot ID"));
    m_pLotsProxy = new QSortFilterProxyModel(this);
    m_pLotsProxy->setSourceModel(m_pLotsModel);

    auto *pPopup = new ZlxCmbBoxTableView(cmb_Lots);
    pPopup->setObjectName(QStringLiteral("tbv_Lots"));
    cmb_Lots->setModel(m_pLotsProxy);
    cmb_Lots->setView(pPopup);
    cmb_Lots->setModelColumn(0);
    pPopup->setSelectionBehavior(QAbstractItemView::SelectRows);
    pPopup->verticalHeader()->hide();
    pPopup->verticalHeader()->setDefaultSectionSize(20);
    pPopup->setSortingEnabled(true);
    pPopup->setHiddenColumn(0);
    for (int nColumn = 1; nColumn <= 4; ++nColumn)
        pPopup->horizontalHeader()->setSectionResizeMode(nColumn, QHeaderView::ResizeToContents);
    pPopup->horizontalHeader()->setStretchLastSection(true);
    cmb_Lots->setCurrentIndex(-1);
}

void ZlcDetachedDevsView::loadChoiceLists()
{
    const QStringList lManufacturers = firstColumn(kManufacturers);
    fillCombo(cmb_FilterManufacturer, lManufacturers);
    fillCombo(cmb_Manufacturer, lManufacturers);
    const QStringList lProductTypes = firstColumn(kProductTypes);
    fillCombo(cmb_FilterProdType, lProductTypes);
    fillCombo(cmb_ProductType, lProductTypes);
    fillCombo(cmb_Keyboard, firstColumn(kKeyboards));
    fillCombo(cmb_COA, firstColumn(kOperatingSystems));
    for (const char *pChassis : kChassis)
        cmb_Chassis->addItem(QLatin1String(pChassis));
    for (const char *pOptical : kOptical)
        cmb_Optical->addItem(QLatin1String(pOptical));
    fillCombo(cmb_Grade, firstColumn(kGrades));
}

void ZlcDetachedDevsView::connectSignals()
{
    connect(cmb_Lots, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZlcDetachedDevsView::OnLotSelected);
    connect(rbt_FilterLastAudits, &QRadioButton::toggled, this, &ZlcDetachedDevsView::OnFilterLast100Toggle);
    connect(btn_ApplyFilter, &QPushButton::clicked, this, &ZlcDetachedDevsView::OnFilterUnits);
    connect(btn_CopyData, &QPushButton::clicked, this, &ZlcDetachedDevsView::OnCopyData);
    connect(cmb_ProductType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcDetachedDevsView::OnSetStylesForProductType);
    connect(btn_ObservCodes, &QPushButton::clicked, this, &ZlcDetachedDevsView::OnEditObservCodes);
    connect(btn_CustomFields, &QPushButton::clicked, this, &ZlcDetachedDevsView::OnEditCustomFields);
    connect(btn_SaveAudit, &QPushButton::clicked, this, &ZlcDetachedDevsView::OnSaveAudit);
    connect(cmb_Manufacturer, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcDetachedDevsView::OnLoadPicture);
    connect(cmb_Chassis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcDetachedDevsView::OnLoadPicture);
    connect(lne_Model, &QLineEdit::editingFinished, this, &ZlcDetachedDevsView::OnLoadPicture);
}

void ZlcDetachedDevsView::OnSetStyles()
{
    m_pMainPicture->resize(lbl_Photo->size());
}

// ---- the list of saved audits ---------------------------------------------

void ZlcDetachedDevsView::OnFilterUnits()
{
    QString sStatement = QLatin1String(kUnits);
    QStringList lValues;
    if (rbt_FilterAdv->isChecked()) {
        if (!cmb_FilterProdType->currentText().isEmpty()) {
            sStatement += QStringLiteral(" and ProductType = ?");
            lValues << cmb_FilterProdType->currentText();
        }
        if (!cmb_FilterManufacturer->currentText().isEmpty()) {
            sStatement += QStringLiteral(" and Manufacturer = ?");
            lValues << cmb_FilterManufacturer->currentText();
        }
    }
    sStatement += QStringLiteral(" order by Audited desc limit %1").arg(kListLimit);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(sStatement);
    for (const QString &sValue : lValues)
        query.addBindValue(sValue);
    query.exec();
    m_pUnitsModel->setQuery(query);
    while (m_pUnitsModel->canFetchMore())
        m_pUnitsModel->fetchMore();
    clearGridSelection();
    updateListControls();
}

void ZlcDetachedDevsView::OnFilterLast100Toggle(bool bToggleOn)
{
    if (bToggleOn) {
        cmb_FilterProdType->setCurrentIndex(0);
        cmb_FilterManufacturer->setCurrentIndex(0);
        cmb_FilterProdType->setEditText(QString());
        cmb_FilterManufacturer->setEditText(QString());
    }
    updateListControls();
}

void ZlcDetachedDevsView::updateListControls()
{
    const bool bFilter = rbt_FilterAdv->isChecked();
    cmb_FilterProdType->setEnabled(bFilter);
    cmb_FilterManufacturer->setEnabled(bFilter);
    btn_CopyData->setEnabled(m_pUnitsModel->rowCount() > 0);
}

void ZlcDetachedDevsView::clearGridSelection()
{
    m_pView->clearSelection();
    m_pView->clearFocusedRow();
}

// ---- the units grid -------------------------------------------------------

void ZlcDetachedDevsView::OnInitializeUnitsTable()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pUnitsModel);
    OnInitializeUnitsTableColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, false, kScrollBarAlwaysOn, kScrollBarAlwaysOn);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, GridEditTrigger::Standard);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
}

void ZlcDetachedDevsView::OnInitializeUnitsTableColumns()
{
    for (const ColumnSpec &spec : kColumns) {
        if (GridTableColumn *pColumn = m_pView->columnByName(QLatin1String(spec.pName))) {
            pColumn->setCaption(tr(spec.pCaption));
            pColumn->setWidth(spec.width);
            pColumn->setEditorKind(spec.kind);
        }
    }
}

void ZlcDetachedDevsView::OnSetGridStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcDetachedDevsView::OnResetUnitsGrid()
{
    OnInitializeUnitsTable();
}

void ZlcDetachedDevsView::OnSaveUnitsGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcDetachedDevsView::OnRestoreDefaultUnitsGridSettings()
{
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnInitializeUnitsTable();
}

// ---- the lot and its requirements -----------------------------------------

void ZlcDetachedDevsView::OnLotSelected()
{
    const int nRow = cmb_Lots->currentIndex();
    m_nLotId = nRow < 0 ? 0 : m_pLotsProxy->index(nRow, 1).data().toUInt();
    m_bObservationsRequired = m_bMainPictureRequired = m_bPackOrLocRequired = m_bAssetTagRequired = false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("select Params from Lots where LotID = :LotID "));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (nRow >= 0 && query.exec())
        while (query.next())
            readLotRequirements(query.value(0).toString());
    updateObservationStatus();
}

// The flat record of older lots has the four flags at values 3, 4, 5 and
// 26; the tagged one names them. Either reading yields the same entries.
void ZlcDetachedDevsView::readLotRequirements(const QString &sParams)
{
    QByteArray baRest;
    const quint32 nFormat = LotParams::takeFormat(sParams, baRest);
    QJsonArray entries;
    if (LotParams::isLegacy(nFormat))
        entries = LotParams::legacyEntries(nFormat, baRest);
    else if (!lotParamsFromJson(LotParams::takeDocument(baRest), entries))
        return;
    auto flag = [&entries](const char *pName) { return lotParamValue(entries, QLatin1String(pName)).toBool(); };
    m_bObservationsRequired = flag("chk_EObservs");
    m_bMainPictureRequired = flag("chk_EPicture");
    m_bPackOrLocRequired = flag("chk_EPackgel");
    m_bAssetTagRequired = flag("chk_EAssettag");
}

void ZlcDetachedDevsView::updateObservationStatus()
{
    if (m_bObservationsDone) {
        lbl_ObservationStatus->setText(tr("Completed"));
        lbl_ObservationStatus->setStyleSheet(QLatin1String(kCompleted));
    } else if (m_bObservationsRequired) {
        lbl_ObservationStatus->setText(tr("Required"));
        lbl_ObservationStatus->setStyleSheet(QLatin1String(kRequired));
    } else {
        lbl_ObservationStatus->setText(tr("Not required"));
        lbl_ObservationStatus->setStyleSheet(QString());
    }
}

// ---- the audit in the form ------------------------------------------------

void ZlcDetachedDevsView::newHwId()
{
    m_sHwId = QStringLiteral("DT") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

bool ZlcDetachedDevsView::hasEnteredData() const
{
    // A value typed without being confirmed counts like a chosen one.
    for (QComboBox *pCombo : {cmb_ProductType, cmb_Manufacturer, cmb_Keyboard, cmb_Chassis, cmb_Optical, cmb_COA})
        if (pCombo->currentIndex() > 0 || !pCombo->currentText().trimmed().isEmpty())
            return true;
    for (QLineEdit *pEdit : {lne_Model, lne_PartNumber, lne_SerialNumber, lne_Processor, lne_RamSize, lne_DiskSize,
                             lne_HDSerial, lne_VideoCard, lne_LCDSize, lne_Resolution})
        if (!pEdit->text().trimmed().isEmpty())
            return true;
    if (cbx_Webcam->isChecked())
        return true;
    for (const ZlcCustomField *pField : m_lCustomFields)
        if (pField->input())
            return true;
    return false;
}

void ZlcDetachedDevsView::clearForm()
{
    for (QComboBox *pCombo :
         {cmb_ProductType, cmb_Manufacturer, cmb_Keyboard, cmb_Chassis, cmb_Optical, cmb_COA, cmb_Grade}) {
        pCombo->setCurrentIndex(0);
        pCombo->setEditText(pCombo->itemText(0));
    }
    cbx_Webcam->setChecked(false);
    for (QLineEdit *pEdit : {lne_Model, lne_PartNumber, lne_SerialNumber, lne_Processor, lne_RamSize, lne_DiskSize,
                             lne_HDSerial, lne_VideoCard, lne_LCDSize, lne_Resolution, lne_AssetTag,
                             lne_SelectedCodes, lne_ObservNotes})
        pEdit->clear();
    m_bObservationsDone = false;
    m_sHwId.clear();
    m_nPictureId = 0;
    lbl_Photo->setText(tr("Main picture"));
    dropModelPicsDlg();
    dropCustomFieldsForm();
    updateObservationStatus();
}

// ---- copying a saved audit ------------------------------------------------

void ZlcDetachedDevsView::OnCopyData()
{
    const QList<int> rows = m_pView->selection()->modelRows();
    if (rows.isEmpty()) {
        QMessageBox::information(this, tr("Stalwen manager"),
                                 tr("No item selected.\nPlease select an item from the list"), QMessageBox::Ok);
        return;
    }
    if (hasEnteredData()) {
        if (QMessageBox::question(this, tr("Stalwen manager"),
                                  tr("This action will replace all fields data with the currently selected item.\n"
                                     "Are you sure you want to continue?"),
                                  QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        clearForm();
    }
    // The row that was checked for above, not whichever row has the focus.
    const quint32 nUnitID = m_pUnitsModel->index(rows.first(), 0).data().toUInt();
    copyProductData(nUnitID);
    OnCopyCustomFieldValues(nUnitID);
    clearGridSelection();
    OnSetStylesForProductType();
}

void ZlcDetachedDevsView::copyProductData(quint32 nUnitID)
{
    forUnitRows("select ProductType, Manufacturer, Model, PartNumber, Chassis from Units where UnitID = :UnitID ",
                nUnitID, [this](const QSqlQuery &row) {
                    setComboText(cmb_ProductType, row.value(0).toString());
                    setComboText(cmb_Manufacturer, row.value(1).toString());
                    lne_Model->setText(row.value(2).toString());
                    lne_PartNumber->setText(row.value(3).toString());
                    setComboText(cmb_Chassis, row.value(4).toString());
                });
    forUnitRows("select Info1 from Units_Devices where UnitID = :UnitID and Category = 'KEYBOARD' ", nUnitID,
                [this](const QSqlQuery &row) { setComboText(cmb_Keyboard, row.value(0).toString()); });
    forUnitRows("select count(*) as cnt from Units_Devices where UnitID = :UnitID and Category = 'WEBCAM' ", nUnitID,
                [this](const QSqlQuery &row) { cbx_Webcam->setChecked(row.value(0).toInt() > 0); });
    forUnitRows("select Model from Units_Devices where UnitID = :UnitID and Category = 'CPU' ", nUnitID,
                [this](const QSqlQuery &row) { lne_Processor->setText(row.value(0).toString()); });
    forUnitRows("select Size from Units_Devices where UnitID = :UnitID and Category = 'BOARD' ", nUnitID,
                [this](const QSqlQuery &row) { lne_RamSize->setText(row.value(0).toString()); });
    forUnitRows("select Size from Units_Devices where UnitID = :UnitID and Category = 'STORAGE' ", nUnitID,
                [this](const QSqlQuery &row) { lne_DiskSize->setText(row.value(0).toString()); });
    forUnitRows("select Manufacturer, Model from Units_Devices where UnitID = :UnitID and Category = 'VIDEO' ",
                nUnitID, [this](const QSqlQuery &row) {
                    lne_VideoCard->setText(
                        QStringLiteral("%1 %2").arg(row.value(0).toString(), row.value(1).toString()).trimmed());
                });
    forUnitRows("select Size, Info1 from Units_Devices where UnitID = :UnitID and Category = 'LCD' ", nUnitID,
                [this](const QSqlQuery &row) {
                    lne_LCDSize->setText(row.value(0).toString());
                    lne_Resolution->setText(row.value(1).toString());
                });
    forUnitRows("select Info1 from Units_Devices where UnitID = :UnitID and Category = 'Optical' ", nUnitID,
                [this](const QSqlQuery &row) { setComboText(cmb_Optical, row.value(0).toString()); });
    forUnitRows("select Model from Units_Devices where UnitID = :UnitID and Category = 'COA' ", nUnitID,
                [this](const QSqlQuery &row) { setComboText(cmb_COA, row.value(0).toString()); });
}

// ---- observation codes ----------------------------------------------------

void ZlcDetachedDevsView::OnEditObservCodes()
{
    if (m_sHwId.isEmpty())
        newHwId();
    if (cmb_Lots->currentText().isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Please select a lot first"));
        return;
    }
    QPointer<ZlcObsCodesDetachedDlg> pEditor =
        new ZlcObsCodesDetachedDlg(this, m_sHwId, m_nLotId, lne_SelectedCodes->text(), lne_ObservNotes->text());
    const int nResult = pEditor->exec();
    if (!pEditor)
        return;
    if (nResult == QDialog::Accepted) {
        lne_SelectedCodes->setText(pEditor->codes());
        lne_ObservNotes->setText(pEditor->comments());
        m_bObservationsDone = !pEditor->codes().isEmpty() || pEditor->noObservations();
        updateObservationStatus();
    }
    pEditor->deleteLater();
}

// The pictures of a device that was never saved have no unit to go to.
void ZlcDetachedDevsView::releaseAudit()
{
    if (!m_sHwId.isEmpty()) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("delete from Units_Pictures where UnitID = 0 and HwID = :HwID "));
        query.bindValue(QStringLiteral(":HwID"), m_sHwId);
        query.exec();
    }
    dropCustomFieldsForm();
    qDeleteAll(m_lCustomFields);
    m_lCustomFields.clear();
    dropModelPicsDlg();
}
