/*
 * Runs the tab where an audit is typed by hand, from picking the lot to handing the finished audit
 * to the saver. Form builds the widgets, while the list, the input frame, the custom fields, the
 * picture and the saving are helper objects that the view connects by signals. Choosing a lot sets
 * the requirement flags, which checkMandatoryFields() joins with the configuration before a save.
 * One hardware id, made at the first observation edit or save, ties pending pictures to the audit
 * until clearForm() empties it. A save may pause for an in-use answer from outside; once it
 * reports success, the form is cleared and the list reloaded.
 */
#include "lots/zlcdetacheddevsview.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/zlccustomfield.h"
#include "core/zlcglobal.h"
#include "defects/zlcobscodesdetacheddlg.h"
#include "lots/detachedformparts.h"
#include "lots/lotparams.h"
#include "lots/zlcdetachedauditinput.h"
#include "lots/zlcdetachedauditsave.h"
#include "lots/zlcdetachedcustomfields.h"
#include "lots/zlcdetachedmodelpicture.h"
#include "lots/zlcdetachedunitslist.h"
#include "widgets/zlxcmbboxtableview.h"

namespace {

constexpr int kStylesDelayMs = 100;

// The column order is relied on: column 0 is the text the closed combo shows, column 1 the LotID
// that OnLotSelected() reads, and 1 to 4 are laid out in the popup.
const char kLots[] =
    " select concat(LotID, ' ', Customer) as data, LotID, Number, Owner, Customer from Lots where Status = 0";
// The union adds a blank name that sorts first, so index 0 is the empty choice
// OnFilterLast100Toggle() goes back to. It also removes duplicate names.
const char kManufacturers[] =
    "select '' as Name union select Name from Clients_Manufacturers where Frequent = 1 order by Name ";
const char kProductTypes[] =
    "select '' as Name union select Name from Clients_Products where Clients like '%HWX%' order by Name ";
using namespace DetachedFormParts;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

// The lot line and the list of saved audits with its filter over the input
// frame.
struct ZlcDetachedDevsView::Form
{
    QComboBox *cmb_Lots = nullptr;
    QRadioButton *rbt_FilterLastAudits = nullptr;
    QRadioButton *rbt_FilterAdv = nullptr;
    QComboBox *cmb_FilterProdType = nullptr;
    QComboBox *cmb_FilterManufacturer = nullptr;
    QPushButton *btn_ApplyFilter = nullptr;
    QPushButton *btn_CopyData = nullptr;
    QFrame *frm_ListTable = nullptr;
    ZlcDetachedAuditInput *pInput = nullptr;

    // Form is no QObject; forwarding to the view keeps its texts in the view's translation
    // context.
    static QString tr(const char *pText) { return ZlcDetachedDevsView::tr(pText); }

    void build(QWidget *pPane);
    QFrame *buildLotFrame(QWidget *pPane);
    QFrame *buildListFrame(QWidget *pPane);
    void setTabOrder();
};

void ZlcDetachedDevsView::Form::build(QWidget *pPane)
{
    pPane->setObjectName(QStringLiteral("ZlcDetachedDevsView"));
    pPane->resize(1080, 699);
    auto *pLayout = new QVBoxLayout(pPane);
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(9, 9, 9, 9);
    pLayout->addWidget(buildLotFrame(pPane));
    // Stretch 1 gives the list the spare height when the tab grows.
    pLayout->addWidget(buildListFrame(pPane), 1);
    // Has to exist before setTabOrder(), which asks it for its last widget.
    pInput = new ZlcDetachedAuditInput(pPane);
    pLayout->addWidget(pInput);
    setTabOrder();
}

QFrame *ZlcDetachedDevsView::Form::buildLotFrame(QWidget *pPane)
{
    QFrame *frm_Lot = frame(pPane, "frm_Lot");
    auto *pRow = new QHBoxLayout(frm_Lot);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->addWidget(label(frm_Lot, tr("Lot:")));
    cmb_Lots = named<QComboBox>(frm_Lot, "cmb_Lots");
    cmb_Lots->setMinimumWidth(228);
    cmb_Lots->setMaximumWidth(400);
    pRow->addWidget(cmb_Lots);
    pRow->addStretch();
    return frm_Lot;
}
QFrame *ZlcDetachedDevsView::Form::buildListFrame(QWidget *pPane)
{
    QFrame *frm_List = frame(pPane, "frm_List");
    auto *pGrid = new QGridLayout(frm_List);
    pGrid->setContentsMargins(0, 0, 0, 0);
    auto *lbl_Detached = label(frm_List, tr("Detached devices"));
    lbl_Detached->setObjectName(QStringLiteral("lbl_Detached"));
    lbl_Detached->setStyleSheet(QLatin1String(headingStyle()));
    pGrid->addWidget(lbl_Detached, 0, 0);

    auto *pFilter = new QHBoxLayout;
    rbt_FilterLastAudits = named<QRadioButton>(frm_List, "rbt_FilterLastAudits");
    rbt_FilterLastAudits->setText(tr("Last 100 saved audits"));
    // Set before any signal is connected, so no slot runs. Both radio buttons share the parent
    // frm_List and so exclude each other: checking one unchecks the other.
    rbt_FilterLastAudits->setChecked(true);
    rbt_FilterAdv = named<QRadioButton>(frm_List, "rbt_FilterAdv");
    rbt_FilterAdv->setText(tr("Filter by:"));
    cmb_FilterProdType = editableCombo(frm_List, "cmb_FilterProdType");
    cmb_FilterManufacturer = editableCombo(frm_List, "cmb_FilterManufacturer");
    for (QComboBox *pCombo : {cmb_FilterProdType, cmb_FilterManufacturer}) {
        pCombo->setMinimumWidth(150);
        pCombo->setMaximumWidth(250);
    }
    btn_ApplyFilter = named<QPushButton>(frm_List, "btn_ApplyFilter");
    btn_ApplyFilter->setText(tr("Apply"));
    pFilter->addWidget(rbt_FilterLastAudits);
    pFilter->addSpacing(20);
    pFilter->addWidget(rbt_FilterAdv);
    pFilter->addWidget(label(frm_List, tr("Product type:")));
    pFilter->addWidget(cmb_FilterProdType);
    pFilter->addWidget(label(frm_List, tr("Manufacturer:")));
    pFilter->addWidget(cmb_FilterManufacturer);
    pFilter->addWidget(btn_ApplyFilter);
    pFilter->addStretch();
    pGrid->addLayout(pFilter, 1, 0);

    // Stays empty here; initialize() hands it to ZlcDetachedUnitsList as the place for the table.
    frm_ListTable = frame(frm_List, "frm_ListTable");
    auto *pTable = new QVBoxLayout(frm_ListTable);
    pTable->setContentsMargins(0, 0, 0, 0);
    pGrid->addWidget(frm_ListTable, 2, 0);
    auto *pSide = new QVBoxLayout;
    btn_CopyData = named<QPushButton>(frm_List, "btn_CopyData");
    btn_CopyData->setText(tr("Copy data"));
    pSide->addWidget(btn_CopyData);
    pSide->addStretch();
    pGrid->addLayout(pSide, 2, 1);
    pGrid->setRowStretch(2, 1);
    return frm_List;
}

void ZlcDetachedDevsView::Form::setTabOrder()
{
    // The chain starts at the input frame's last widget, so the keyboard goes through the lower
    // form first and then to the lot and the filter above it. Eight widgets give seven links, each
    // from its predecessor.
    const QList<QWidget *> order = {pInput->lastInTabOrder(), cmb_Lots, rbt_FilterLastAudits, rbt_FilterAdv,
                                    cmb_FilterProdType, cmb_FilterManufacturer, btn_ApplyFilter, btn_CopyData};
    for (int n = 1; n < order.size(); ++n)
        QWidget::setTabOrder(order.at(n - 1), order.at(n));
}

ZlcDetachedDevsView::ZlcDetachedDevsView(QWidget *parent)
    : QWidget(parent), m_form(new Form)
{
    m_form->build(this);
    setWindowTitle(tr("Detached devices"));
    initialize();
}

ZlcDetachedDevsView::~ZlcDetachedDevsView()
{
    // The helper objects are children of this widget and are destroyed by the base class after
    // this body, so they can still be used here.
    releaseAudit();
    // A line edit that loses the focus on its way out reports its editing as
    // finished; let it do so while the form is still here.
    if (QWidget *pFocus = focusWidget())
        pFocus->clearFocus();
}

// ---- what the tests and the main window see -------------------------------

Grid *ZlcDetachedDevsView::unitsGrid() const
{
    return m_pList->grid();
}

GridTableView *ZlcDetachedDevsView::unitsTableView() const
{
    return m_pList->view();
}

QSqlQueryModel *ZlcDetachedDevsView::unitsModel() const
{
    return m_pList->model();
}

const QList<ZlcCustomField *> &ZlcDetachedDevsView::customFields() const
{
    return m_pCustomFields->fields();
}

ZlcCustFieldsDlg *ZlcDetachedDevsView::customFieldsForm() const
{
    return m_pCustomFields->form();
}

quint32 ZlcDetachedDevsView::savedUnitId() const
{
    return m_pSave->savedUnitId();
}

quint32 ZlcDetachedDevsView::pictureId() const
{
    return m_pModelPicture->pictureId();
}

// ---- construction ---------------------------------------------------------

void ZlcDetachedDevsView::initialize()
{
    Form &f = *m_form;
    // Comes first because updateListControls() asks the list's model for its row count.
    m_pList = new ZlcDetachedUnitsList(f.frm_ListTable, kListLimit);
    updateListControls();
    loadLots();
    loadChoiceLists();
    loadCustomFields();

    m_nLotId = 0;
    m_sHwId.clear();
    m_bObservationsDone = false;

    // The saver doesn't talk to the server itself: its question and its news of a new unit pass on
    // through this view's own signals, while a finished save comes back to clearAfterSave().
    m_pSave = new ZlcDetachedAuditSave(this);
    connect(m_pSave, &ZlcDetachedAuditSave::checkUnitInUse, this, &ZlcDetachedDevsView::OnCheckDeleteUnit);
    connect(m_pSave, &ZlcDetachedAuditSave::unitCreated, this, &ZlcDetachedDevsView::OnUnitCreated);
    connect(m_pSave, &ZlcDetachedAuditSave::saved, this, &ZlcDetachedDevsView::clearAfterSave);
    // Connected after the lists are filled, so that filling the combos doesn't run OnLotSelected()
    // or the other slots.
    connectSignals();
    m_pList->clearSelection();
    updateListControls();

    // OnLoadPicture() and clearForm() use this object without a test, so it must be in place
    // before the user can change the model.
    m_pModelPicture = new ZlcDetachedModelPicture(this, f.pInput->photo());
    connect(m_pModelPicture, &ZlcDetachedModelPicture::clicked, this, &ZlcDetachedDevsView::OnModelPictureClicked);
    // Fitting the picture waits until the event loop is running and the delay has passed, by when
    // the constructor has long finished.
    QTimer::singleShot(kStylesDelayMs, this, &ZlcDetachedDevsView::OnSetStyles);
}

void ZlcDetachedDevsView::loadLots()
{
    QComboBox *pLots = m_form->cmb_Lots;
    m_pLotsModel = new QSqlQueryModel(this);
    m_pLotsModel->setQuery(QLatin1String(kLots), ZlcGlobal::sharedDatabase());
    // The model may fetch its rows in batches. Taking them all now lets the popup and its sorting
    // cover the whole set of open lots.
    while (m_pLotsModel->canFetchMore())
        m_pLotsModel->fetchMore();
    m_pLotsModel->setHeaderData(1, Qt::Horizontal, tr("Lot ID"));
    // The proxy does the sorting, so a row number in the combo is a proxy row and not a row of
    // m_pLotsModel.
    m_pLotsProxy = new QSortFilterProxyModel(this);
    m_pLotsProxy->setSourceModel(m_pLotsModel);

    auto *pPopup = new ZlxCmbBoxTableView(pLots);
    pPopup->setObjectName(QStringLiteral("tbv_Lots"));
    pLots->setModel(m_pLotsProxy);
    pLots->setView(pPopup);
    pLots->setModelColumn(0);
    pPopup->setSelectionBehavior(QAbstractItemView::SelectRows);
    pPopup->verticalHeader()->hide();
    pPopup->verticalHeader()->setDefaultSectionSize(20);
    pPopup->setSortingEnabled(true);
    // Column 0 repeats the lot ID and customer for the closed combo; the popup shows them in their
    // own columns instead.
    pPopup->setHiddenColumn(0);
    for (int nColumn = 1; nColumn <= 4; ++nColumn)
        pPopup->horizontalHeader()->setSectionResizeMode(nColumn, QHeaderView::ResizeToContents);
    pPopup->horizontalHeader()->setStretchLastSection(true);
    // Starts with no lot, so the operator has to choose one. The signal isn't connected yet, and
    // m_nLotId stays 0.
    pLots->setCurrentIndex(-1);
}

void ZlcDetachedDevsView::loadChoiceLists()
{
    const Form &f = *m_form;
    // Each list is queried once and shared by the filter and the input frame.
    const QStringList lManufacturers = firstColumn(kManufacturers);
    fillCombo(f.cmb_FilterManufacturer, lManufacturers);
    const QStringList lProductTypes = firstColumn(kProductTypes);
    fillCombo(f.cmb_FilterProdType, lProductTypes);
    f.pInput->loadChoiceLists(lManufacturers, lProductTypes);
}

void ZlcDetachedDevsView::connectSignals()
{
    const Form &f = *m_form;
    connect(f.cmb_Lots, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZlcDetachedDevsView::OnLotSelected);
    // One of the two buttons is enough: choosing the other one toggles this one off and calls the
    // slot with false.
    connect(f.rbt_FilterLastAudits, &QRadioButton::toggled, this, &ZlcDetachedDevsView::OnFilterLast100Toggle);
    connect(f.btn_ApplyFilter, &QPushButton::clicked, this, &ZlcDetachedDevsView::OnFilterUnits);
    connect(f.btn_CopyData, &QPushButton::clicked, this, &ZlcDetachedDevsView::OnCopyData);
    connect(f.pInput, &ZlcDetachedAuditInput::productTypeChanged, f.pInput,
            &ZlcDetachedAuditInput::updateStylesForProductType);
    connect(f.pInput, &ZlcDetachedAuditInput::codesRequested, this, &ZlcDetachedDevsView::OnEditObservCodes);
    connect(f.pInput, &ZlcDetachedAuditInput::customFieldsRequested, this, &ZlcDetachedDevsView::OnEditCustomFields);
    connect(f.pInput, &ZlcDetachedAuditInput::saveRequested, this, &ZlcDetachedDevsView::OnSaveAudit);
    connect(f.pInput, &ZlcDetachedAuditInput::modelChanged, this, &ZlcDetachedDevsView::OnLoadPicture);
}

void ZlcDetachedDevsView::loadCustomFields()
{
    m_pCustomFields = new ZlcDetachedCustomFields(this);
}

void ZlcDetachedDevsView::OnSetStyles()
{
    m_pModelPicture->fitToPhoto();
}

// ---- the list of saved audits ---------------------------------------------

void ZlcDetachedDevsView::OnFilterUnits()
{
    const Form &f = *m_form;
    const bool bFilter = f.rbt_FilterAdv->isChecked();
    // Empty texts stand for no restriction, so what is left in the disabled combos doesn't count
    // while the last audits are shown.
    m_pList->reload(bFilter ? f.cmb_FilterProdType->currentText() : QString(),
                    bFilter ? f.cmb_FilterManufacturer->currentText() : QString());
    // After a reload no row is chosen, so a copy needs a fresh pick from the new rows.
    m_pList->clearSelection();
    updateListControls();
}

void ZlcDetachedDevsView::OnFilterLast100Toggle(bool bToggleOn)
{
    const Form &f = *m_form;
    // Both the index and the edit text are reset, because the combos are editable: with index 0
    // already current, setting it again would leave typed text in place. The list itself isn't
    // reloaded until Apply or the next save.
    if (bToggleOn) {
        f.cmb_FilterProdType->setCurrentIndex(0);
        f.cmb_FilterManufacturer->setCurrentIndex(0);
        f.cmb_FilterProdType->setEditText(QString());
        f.cmb_FilterManufacturer->setEditText(QString());
    }
    updateListControls();
}

void ZlcDetachedDevsView::updateListControls()
{
    const Form &f = *m_form;
    const bool bFilter = f.rbt_FilterAdv->isChecked();
    f.cmb_FilterProdType->setEnabled(bFilter);
    f.cmb_FilterManufacturer->setEnabled(bFilter);
    // Follows the rows in the list, not the selection; OnCopyData() tests the selection itself.
    f.btn_CopyData->setEnabled(m_pList->model()->rowCount() > 0);
}

// ---- the lot and its requirements -----------------------------------------

void ZlcDetachedDevsView::OnLotSelected()
{
    const int nRow = m_form->cmb_Lots->currentIndex();
    // The row is looked up in the proxy, since the popup can be sorted; the same number in the
    // source model could be another lot. No choice, index -1, gives lot 0.
    m_nLotId = nRow < 0 ? 0 : m_pLotsProxy->index(nRow, 1).data().toUInt();
    // Cleared before reading, so a lot without readable parameters doesn't inherit the demands of
    // the one chosen before.
    m_bObservationsRequired = m_bMainPictureRequired = m_bPackOrLocRequired = m_bAssetTagRequired = false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("select Params from Lots where LotID = :LotID "));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (nRow >= 0 && query.exec())
        while (query.next())
            readLotRequirements(query.value(0).toString());
    // Changing the lot keeps m_bObservationsDone, so a completed audit still shows as completed
    // under the new lot.
    updateObservationStatus();
}

// The flat record of older lots has the four flags at values 3, 4, 5 and
// 26; the tagged one names them. Either reading yields the same entries.
void ZlcDetachedDevsView::readLotRequirements(const QString &sParams)
{
    // takeFormat() returns the format number and leaves the remaining data here for whichever
    // reader fits. Tagged data that can't be parsed ends the method, with the four flags still
    // false from OnLotSelected().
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
    using Status = ZlcDetachedAuditInput::ObservationStatus;
    // Done outranks required: with both flags set the status is Completed, and Required shows only
    // while the work is open.
    m_form->pInput->showObservationStatus(m_bObservationsDone       ? Status::Completed
                                          : m_bObservationsRequired ? Status::Required
                                                                    : Status::NotRequired);
}

// ---- the audit in the form ------------------------------------------------

void ZlcDetachedDevsView::newHwId()
{
    // "DT" and 17 digits, 8 for the date and 9 for the time down to the millisecond, so 19
    // characters. Two ids differ as long as they aren't made in the same millisecond of the clock.
    m_sHwId = QStringLiteral("DT") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

bool ZlcDetachedDevsView::hasEnteredData() const
{
    // Custom fields count as entered as soon as their form has inputs, even if nothing was typed,
    // so merely opening that form makes OnCopyData() ask before replacing.
    return m_form->pInput->hasEnteredData() || m_pCustomFields->hasInputs();
}

void ZlcDetachedDevsView::clearForm()
{
    // The chosen lot and its requirements stay, so several devices of one lot can be entered in a
    // row. The emptied hardware id makes the next edit or save start a new one.
    m_form->pInput->clear();
    m_bObservationsDone = false;
    m_sHwId.clear();
    m_pModelPicture->clear();
    m_pCustomFields->dropForm();
    // Must follow the reset of m_bObservationsDone, or the old Completed status would remain on
    // show.
    updateObservationStatus();
}

void ZlcDetachedDevsView::clearAfterSave()
{
    clearForm();
    // Reloads with the filter now set, so the new audit appears if it matches.
    OnFilterUnits();
}

// ---- copying a saved audit ------------------------------------------------

void ZlcDetachedDevsView::OnCopyData()
{
    if (!m_pList->hasSelection()) {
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
        // Copying doesn't overwrite everything: custom fields without a StoreIn column, or with a
        // value their combo doesn't offer, keep what they hold. Clearing first stops old entries
        // from mixing with the copied unit.
        clearForm();
    }
    // The row that was checked for above, not whichever row has the focus.
    const quint32 nUnitID = m_pList->selectedUnitId();
    m_form->pInput->copyProductData(nUnitID);
    OnCopyCustomFieldValues(nUnitID);
    // The unit id was read before this, and the next copy needs a new selection.
    m_pList->clearSelection();
    OnSetStylesForProductType();
}

void ZlcDetachedDevsView::OnCopyCustomFieldValues(quint32 nUnitID)
{
    m_pCustomFields->copyValues(nUnitID);
}

void ZlcDetachedDevsView::OnSetStylesForProductType()
{
    m_form->pInput->updateStylesForProductType();
}

// ---- observation codes and custom fields ----------------------------------

void ZlcDetachedDevsView::OnEditObservCodes()
{
    Form &f = *m_form;
    // The editor is given the id, so it has to exist before the editor opens. Opening it again
    // reuses the same id, which keeps the device's pending pictures together.
    if (m_sHwId.isEmpty())
        newHwId();
    if (f.cmb_Lots->currentText().isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Please select a lot first"));
        return;
    }
    // exec() runs its own event loop, in which this view and its child dialog can be destroyed.
    // The guarded pointer then turns null, and the method leaves without touching its members
    // again.
    QPointer<ZlcObsCodesDetachedDlg> pEditor =
        new ZlcObsCodesDetachedDlg(this, m_sHwId, m_nLotId, f.pInput->codes(), f.pInput->notes());
    const int nResult = pEditor->exec();
    if (!pEditor)
        return;
    if (nResult == QDialog::Accepted) {
        f.pInput->setCodes(pEditor->codes(), pEditor->comments());
        // Done takes at least one code or the explicit mark that there are none. Accepting with
        // neither sets it back to open, even if it was done before; cancelling changes nothing.
        m_bObservationsDone = !pEditor->codes().isEmpty() || pEditor->noObservations();
        updateObservationStatus();
    }
    pEditor->deleteLater();
}

void ZlcDetachedDevsView::OnEditCustomFields()
{
    m_pCustomFields->edit();
}

// ---- the model's main picture ---------------------------------------------

void ZlcDetachedDevsView::OnLoadPicture()
{
    m_pModelPicture->load(m_form->pInput->model());
}

void ZlcDetachedDevsView::OnModelPictureClicked()
{
    const Form &f = *m_form;
    using Input = ZlcDetachedAuditInput::Input;
    // Returns true when the input is empty, after telling the operator and moving the focus there.
    // The chain below stops at the first true, so one message appears at a time.
    auto refused = [this, &f](Input input, const QString &sText) {
        if (!f.pInput->isEmpty(input))
            return false;
        QMessageBox::information(this, tr("Stalwen Manager"), sText, QMessageBox::Ok);
        f.pInput->widget(input)->setFocus();
        return true;
    };
    if (refused(Input::ProductType, tr("Please select a product type"))
        || refused(Input::Manufacturer, tr("Please select a manufacturer"))
        || refused(Input::Model, tr("Please select a model")))
        return;
    // Reached with product type, manufacturer and model all filled in.
    m_pModelPicture->edit(f.pInput->model());
}

// ---- saving ---------------------------------------------------------------

void ZlcDetachedDevsView::OnSaveAudit()
{
    // A save that is still waiting for the in-use answer ignores further clicks, so the same audit
    // isn't started twice.
    if (m_pSave->isWaiting())
        return;
    // An audit whose observations were never opened gets its id here; otherwise the existing one
    // is kept.
    if (m_sHwId.isEmpty())
        newHwId();
    // Every custom field needs its input, holding its default, to be read.
    if (!m_pCustomFields->fields().isEmpty())
        m_pCustomFields->ensureForm();
    if (!checkMandatoryFields())
        return;
    // The form isn't cleared here, because the save may have to wait for OnUnitInUseAnswer().
    // Clearing is left to the saved signal.
    m_pSave->save(audit(), m_pCustomFields->fields());
}

void ZlcDetachedDevsView::OnUnitInUseAnswer(quint32 nUnitID)
{
    m_pSave->unitInUseAnswer(nUnitID);
}

ZlcDetachedAudit ZlcDetachedDevsView::audit() const
{
    const Form &f = *m_form;
    ZlcDetachedAudit audit;
    audit.nLotId = m_nLotId;
    // checkMandatoryFields() doesn't test this requirement; it travels to the saver with the
    // audit.
    audit.bPackOrLocRequired = m_bPackOrLocRequired;
    audit.sHwId = m_sHwId;
    audit.nPictureId = m_pModelPicture->pictureId();
    // The view supplies the lot, the hardware id and the picture; the input frame adds what was
    // typed.
    f.pInput->fillAudit(audit);
    return audit;
}

bool ZlcDetachedDevsView::checkMandatoryFields()
{
    const Form &f = *m_form;
    bool bProductType = false;
    bool bManufacturer = false;
    bool bModel = false;
    bool bGrade = false;
    // The configuration adds to the lot's requirements, never takes away;
    // it is read afresh at every save.
    bool bAssetTag = m_bAssetTagRequired;
    bool bMainPicture = m_bMainPictureRequired;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // If this query fails, the lot's own requirements still apply. A name outside the six below is
    // ignored.
    if (query.exec(QStringLiteral("select Name from Clients_Config where Type = 1 and Clients like '%HWX%'"))) {
        while (query.next()) {
            const QString sName = query.value(0).toString();
            if (sName == QLatin1String("Product type"))
                bProductType = true;
            else if (sName == QLatin1String("Manufacturer"))
                bManufacturer = true;
            else if (sName == QLatin1String("Model"))
                bModel = true;
            else if (sName == QLatin1String("Grade"))
                bGrade = true;
            else if (sName == QLatin1String("Asset tag"))
                bAssetTag = true;
            else if (sName == QLatin1String("Main picture"))
                bMainPicture = true;
        }
    }
    // Returns false in each case, so a check can report and leave in one statement. The order of
    // the checks decides which message comes first: with asset tag and model both missing, the
    // asset tag is named, and the model at the next attempt.
    auto fail = [this](const QString &sText, QWidget *pFocus) {
        QMessageBox::information(this, boxTitle(), sText, QMessageBox::Ok);
        if (pFocus)
            pFocus->setFocus();
        return false;
    };
    // A lot is required whatever the configuration says.
    if (f.cmb_Lots->currentText().trimmed().isEmpty())
        return fail(tr("Please select a lot"), f.cmb_Lots);
    using Input = ZlcDetachedAuditInput::Input;
    if (bAssetTag && f.pInput->isEmpty(Input::AssetTag))
        return fail(tr("Asset tag is mandatory"), f.pInput->widget(Input::AssetTag));
    // The null focus leaves the cursor where it is, since this is settled in the observations
    // dialog and not in an input of the form.
    if (m_bObservationsRequired && !m_bObservationsDone)
        return fail(tr("Observations are mandatory. Please click on the Observations button and select at least one "
                       "defect code or mark the checkbox indicating that no defects were found."),
                    nullptr);
    if (bProductType && f.pInput->isEmpty(Input::ProductType))
        return fail(tr("Product type is mandatory"), f.pInput->widget(Input::ProductType));
    if (bManufacturer && f.pInput->isEmpty(Input::Manufacturer))
        return fail(tr("Manufacturer is mandatory"), f.pInput->widget(Input::Manufacturer));
    if (bModel && f.pInput->isEmpty(Input::Model))
        return fail(tr("Model is mandatory"), f.pInput->widget(Input::Model));
    if (bGrade && f.pInput->isEmpty(Input::Grade))
        return fail(tr("Grade is mandatory"), f.pInput->widget(Input::Grade));
    // Id 0 means that no picture is chosen.
    if (bMainPicture && m_pModelPicture->pictureId() == 0)
        return fail(tr("It is mandatory to select a picture for the model."), nullptr);
    // Reads the values through the fields' inputs, which is why OnSaveAudit() makes the form
    // before calling this. Type 1 is the text field, hence "enter"; the other types are chosen
    // from given values, hence "select". Blanks alone don't count as a value.
    for (const ZlcCustomField *pField : m_pCustomFields->fields()) {
        if (pField->mandatory() && customFieldValue(pField).trimmed().isEmpty())
            return fail(tr("Custom field %1 is mandatory. Please click the Custom fields button and %2 a value")
                            .arg(pField->label(), pField->type() == 1 ? tr("enter") : tr("select")),
                        nullptr);
    }
    return true;
}

// The pictures of a device that was never saved have no unit to go to.
void ZlcDetachedDevsView::releaseAudit()
{
    // Without an id no picture can be pending. UnitID = 0 limits the deletion to rows not yet
    // given to a unit, so pictures already attached to a saved one stay.
    if (!m_sHwId.isEmpty()) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("delete from Units_Pictures where UnitID = 0 and HwID = :HwID "));
        query.bindValue(QStringLiteral(":HwID"), m_sHwId);
        query.exec();
    }
    m_pCustomFields->release();
    m_pModelPicture->clear();
}
