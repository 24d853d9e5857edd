// The detached devices tab's form: the lot line, the list of saved audits
// with its filter, and the input frame with the product data, the model
// picture and the observations and save column.
#include "lots/zlcdetacheddevsview.h"

#include "db/schemalengths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char kHeading[] = "color: #0063B1;";

// Creates the widget as a child of pParent, which then owns it. The object name matters beyond
// debugging: OnSetStylesForProductType finds the inputs by it and frameStyle puts it into the
// style sheet.
template <class Widget> Widget *named(QWidget *pParent, const char *pName)
{
    auto *pWidget = new Widget(pParent);
    pWidget->setObjectName(QLatin1String(pName));
    return pWidget;
}

// Headings get the heading colour; other labels keep the default look. The parent owns the label.
QLabel *label(QWidget *pParent, const QString &sText, bool bHeading = false)
{
    auto *pLabel = new QLabel(sText, pParent);
    if (bHeading)
        pLabel->setStyleSheet(QLatin1String(kHeading));
    return pLabel;
}

QComboBox *editableCombo(QWidget *pParent, const char *pName)
{
    auto *pCombo = named<QComboBox>(pParent, pName);
    // Has to come before the completer is touched: a combo box that is not editable has none, and
    // completer() would return null.
    pCombo->setEditable(true);
    // A typed value stays as typed: letter case counts for the product type.
    pCombo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return pCombo;
}

QFrame *frame(QWidget *pParent, const char *pName)
{
    auto *pFrame = named<QFrame>(pParent, pName);
    pFrame->setFrameShape(QFrame::NoFrame);
    return pFrame;
}

} // namespace

// Builds the three frames first, because setTabOrder and limitToColumns use the input pointers
// that the build functions fill in. Calling either of them earlier would work on pointers that are
// not set yet.
void ZlcDetachedDevsView::buildForm()
{
    setObjectName(QStringLiteral("ZlcDetachedDevsView"));
    resize(1080, 699);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(9, 9, 9, 9);
    pLayout->addWidget(buildLotFrame());
    // The list is the one part with a stretch factor, so extra window height goes to it.
    pLayout->addWidget(buildListFrame(), 1);
    pLayout->addWidget(buildInputFrame());
    setTabOrder();
    limitToColumns();
}

// Each input holds no more than the column its text is saved in (the
// unit's, or the device row's for the parts), so the save never meets a
// text the server refuses as too long.
void ZlcDetachedDevsView::limitToColumns()
{
    namespace Unit = SchemaLength::Units;
    namespace Device = SchemaLength::Units_Devices;
    // The combos are limited through their line edits, which exist because editableCombo made them
    // editable. Keyboard, optical drive and resolution share the Info1 limit, as saveDevices
    // writes each of them to Info1 of a row of its own.
    const QList<QPair<QLineEdit *, int>> limits = {
        {cmb_ProductType->lineEdit(), Unit::ProductType}, {cmb_Manufacturer->lineEdit(), Unit::Manufacturer},
        {lne_Model, Unit::Model},                         {lne_PartNumber, Unit::PartNumber},
        {lne_SerialNumber, Unit::SerialNumber},           {cmb_Chassis->lineEdit(), Unit::Chassis},
        {lne_AssetTag, Unit::AssetTag},                   {cmb_Grade->lineEdit(), Unit::Grade},
        {cmb_COA->lineEdit(), Unit::OSRestored},          {lne_Processor, Device::Model},
        {lne_RamSize, Device::Size},                      {lne_DiskSize, Device::Size},
        {lne_HDSerial, Device::Serial},                   {lne_VideoCard, Device::Model},
        {lne_LCDSize, Device::Size},                      {lne_Resolution, Device::Info1},
        {cmb_Keyboard->lineEdit(), Device::Info1},        {cmb_Optical->lineEdit(), Device::Info1}};
    // setMaxLength counts characters and also cuts a text that is already longer.
    for (const auto &limit : limits)
        limit.first->setMaxLength(limit.second);
}

// The lot combo is created empty here. Its text is the first thing checkMandatoryFields looks at,
// and a blank one refuses the save.
QFrame *ZlcDetachedDevsView::buildLotFrame()
{
    QFrame *frm_Lot = frame(this, "frm_Lot");
    auto *pRow = new QHBoxLayout(frm_Lot);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->addWidget(label(frm_Lot, tr("Lot:")));
    cmb_Lots = named<QComboBox>(frm_Lot, "cmb_Lots");
    cmb_Lots->setMinimumWidth(228);
    cmb_Lots->setMaximumWidth(400);
    pRow->addWidget(cmb_Lots);
    // Takes up the rest of the row, so that label and combo stay at the left.
    pRow->addStretch();
    return frm_Lot;
}

// A grid with the heading in row 0, the filter in row 1, and in row 2 the table frame with the
// button column beside it.
QFrame *ZlcDetachedDevsView::buildListFrame()
{
    QFrame *frm_List = frame(this, "frm_List");
    auto *pGrid = new QGridLayout(frm_List);
    pGrid->setContentsMargins(0, 0, 0, 0);
    auto *lbl_Detached = label(frm_List, tr("Detached devices"));
    lbl_Detached->setObjectName(QStringLiteral("lbl_Detached"));
    lbl_Detached->setStyleSheet(QLatin1String(kHeading));
    pGrid->addWidget(lbl_Detached, 0, 0);

    auto *pFilter = new QHBoxLayout;
    rbt_FilterLastAudits = named<QRadioButton>(frm_List, "rbt_FilterLastAudits");
    rbt_FilterLastAudits->setText(tr("Last 100 saved audits"));
    // The tab starts with the last saved audits. Both radio buttons have frm_List as parent, so Qt
    // makes them exclusive and checking one unchecks the other.
    rbt_FilterLastAudits->setChecked(true);
    rbt_FilterAdv = named<QRadioButton>(frm_List, "rbt_FilterAdv");
    rbt_FilterAdv->setText(tr("Filter by:"));
    // These two combos belong to the filter; the product type and manufacturer of the audit itself
    // are separate inputs made in buildProductFrame.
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

    // Kept as a member, with a layout free of margins, so that a widget added to it fills the
    // frame. Here it is left empty.
    frm_ListTable = frame(frm_List, "frm_ListTable");
    auto *pTable = new QVBoxLayout(frm_ListTable);
    pTable->setContentsMargins(0, 0, 0, 0);
    pGrid->addWidget(frm_ListTable, 2, 0);
    auto *pSide = new QVBoxLayout;
    btn_CopyData = named<QPushButton>(frm_List, "btn_CopyData");
    btn_CopyData->setText(tr("Copy data"));
    pSide->addWidget(btn_CopyData);
    // Pushes the copy button to the top of the side column instead of letting it float in the
    // middle.
    pSide->addStretch();
    pGrid->addLayout(pSide, 2, 1);
    // Row 2 takes all spare height; heading and filter keep their natural size.
    pGrid->setRowStretch(2, 1);
    return frm_List;
}

// Places product data, picture and save column side by side with stretch factors 3, 2 and 2, so
// the product data gets three sevenths of the spare width.
QFrame *ZlcDetachedDevsView::buildInputFrame()
{
    QFrame *frm_Input = frame(this, "frm_Input");
    // Fits the form's starting size: 1080 wide less the 9 pixel margins on both sides leaves 1062.
    frm_Input->setMinimumWidth(1062);
    frm_Input->setMinimumHeight(470);
    auto *pRow = new QHBoxLayout(frm_Input);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->addWidget(buildProductFrame(frm_Input), 3);

    QFrame *frm_Photo = frame(frm_Input, "frm_Photo");
    auto *pPhoto = new QVBoxLayout(frm_Photo);
    lbl_Photo = named<QLabel>(frm_Photo, "lbl_Photo");
    // The text stands in while there is no picture; OnLoadPicture sets the same text again before
    // each lookup.
    lbl_Photo->setText(tr("Main picture"));
    lbl_Photo->setFrameShape(QFrame::Box);
    lbl_Photo->setFrameShadow(QFrame::Sunken);
    lbl_Photo->setAlignment(Qt::AlignCenter);
    // OnLoadPicture scales the picture to the label's current size, so this minimum is also the
    // smallest area a picture is fitted into.
    lbl_Photo->setMinimumSize(250, 250);
    pPhoto->addWidget(lbl_Photo);
    pRow->addWidget(frm_Photo, 2);

    pRow->addWidget(buildSaveFrame(frm_Input), 2);
    return frm_Input;
}

// Creates all inputs first and then lays them out from a table of rows. A new input needs its
// member set before the table is built, since the table copies the pointers; it also needs an
// entry in setTabOrder, and one in limitToColumns if it takes text.
QFrame *ZlcDetachedDevsView::buildProductFrame(QWidget *pParent)
{
    QFrame *frm_ProdDetails = frame(pParent, "frm_ProdDetails");
    auto *pGrid = new QGridLayout(frm_ProdDetails);
    pGrid->setVerticalSpacing(4);
    // The heading spans all four columns of row 0, so the input rows start at row 1.
    pGrid->addWidget(label(frm_ProdDetails, tr("Product information"), true), 0, 0, 1, 4);

    cmb_ProductType = editableCombo(frm_ProdDetails, "cmb_ProductType");
    cmb_Manufacturer = editableCombo(frm_ProdDetails, "cmb_Manufacturer");
    lne_Model = named<QLineEdit>(frm_ProdDetails, "lne_Model");
    lne_PartNumber = named<QLineEdit>(frm_ProdDetails, "lne_PartNumber");
    lne_SerialNumber = named<QLineEdit>(frm_ProdDetails, "lne_SerialNumber");
    cmb_Keyboard = editableCombo(frm_ProdDetails, "cmb_Keyboard");
    cbx_Webcam = named<QCheckBox>(frm_ProdDetails, "cbx_Webcam");
    cbx_Webcam->setText(tr("Webcam"));
    cmb_Chassis = editableCombo(frm_ProdDetails, "cmb_Chassis");
    lne_Processor = named<QLineEdit>(frm_ProdDetails, "lne_Processor");
    lne_RamSize = named<QLineEdit>(frm_ProdDetails, "lne_RamSize");
    lne_DiskSize = named<QLineEdit>(frm_ProdDetails, "lne_DiskSize");
    lne_HDSerial = named<QLineEdit>(frm_ProdDetails, "lne_HDSerial");
    lne_VideoCard = named<QLineEdit>(frm_ProdDetails, "lne_VideoCard");
    lne_LCDSize = named<QLineEdit>(frm_ProdDetails, "lne_LCDSize");
    lne_Resolution = named<QLineEdit>(frm_ProdDetails, "lne_Resolution");
    cmb_Optical = editableCombo(frm_ProdDetails, "cmb_Optical");
    cmb_COA = editableCombo(frm_ProdDetails, "cmb_COA");

    // One row each; a second input sits in columns 2 and 3 of its row.
    struct Row {
        // QT_TR_NOOP only marks the text for the translation tools; the translation itself happens
        // with tr() in the loop below.
        const char *pLabel;
        QWidget *pInput;
        // Read only when pSecond is set, and must then not be null. An empty text means no label,
        // as for the webcam check box, which carries its own text.
        const char *pSecondLabel;
        // Null for a row with one input, which then spans columns 1 to 3.
        QWidget *pSecond;
    };
    const Row rows[] = {
        {QT_TR_NOOP("Product type:"), cmb_ProductType, nullptr, nullptr},
        {QT_TR_NOOP("Manufacturer:"), cmb_Manufacturer, nullptr, nullptr},
        {QT_TR_NOOP("Model:"), lne_Model, nullptr, nullptr},
        {QT_TR_NOOP("Part number:"), lne_PartNumber, nullptr, nullptr},
        {QT_TR_NOOP("Serial number:"), lne_SerialNumber, nullptr, nullptr},
        {QT_TR_NOOP("Keyboard:"), cmb_Keyboard, "", cbx_Webcam},
        {QT_TR_NOOP("Chassis:"), cmb_Chassis, nullptr, nullptr},
        {QT_TR_NOOP("Processor:"), lne_Processor, nullptr, nullptr},
        {QT_TR_NOOP("RAM size:"), lne_RamSize, QT_TR_NOOP("Disk size:"), lne_DiskSize},
        {QT_TR_NOOP("HD S/N:"), lne_HDSerial, nullptr, nullptr},
        {QT_TR_NOOP("Video card:"), lne_VideoCard, nullptr, nullptr},
        {QT_TR_NOOP("LCD Size:"), lne_LCDSize, QT_TR_NOOP("Resolution:"), lne_Resolution},
        {QT_TR_NOOP("Optical:"), cmb_Optical, nullptr, nullptr},
        {QT_TR_NOOP("COA:"), cmb_COA, nullptr, nullptr},
    };
    int nRow = 1;
    for (const Row &row : rows) {
        pGrid->addWidget(label(frm_ProdDetails, tr(row.pLabel)), nRow, 0);
        // For example, "Model:" puts its input across columns 1 to 3, while "RAM size:" keeps its
        // input in column 1, with the label "Disk size:" in column 2 and the disk input in column
        // 3.
        if (!row.pSecond) {
            pGrid->addWidget(row.pInput, nRow, 1, 1, 3);
        } else {
            pGrid->addWidget(row.pInput, nRow, 1);
            // Tests the first character, so the empty label of the keyboard row adds no widget.
            if (*row.pSecondLabel)
                pGrid->addWidget(label(frm_ProdDetails, tr(row.pSecondLabel)), nRow, 2);
            pGrid->addWidget(row.pSecond, nRow, 3);
        }
        ++nRow;
    }
    // Columns 1 and 3 share spare width equally, which keeps paired inputs about the same width;
    // the label columns do not grow.
    pGrid->setColumnStretch(1, 1);
    pGrid->setColumnStretch(3, 1);
    // After the loop nRow is the first unused row, 15 with the 14 rows above. Giving that empty
    // row the stretch keeps the inputs packed at the top.
    pGrid->setRowStretch(nRow, 1);
    return frm_ProdDetails;
}

// Stacks the observations part above the save part in one column. Apart from the two buttons and
// the status label, the inputs here are saved as columns of the unit row by saveUnit.
QFrame *ZlcDetachedDevsView::buildSaveFrame(QWidget *pParent)
{
    QFrame *frm_Save = frame(pParent, "frm_Save");
    auto *pColumn = new QVBoxLayout(frm_Save);
    pColumn->addWidget(label(frm_Save, tr("Observations"), true));
    pColumn->addWidget(label(frm_Save, tr("Selected codes")));
    auto *pCodes = new QHBoxLayout;
    // Saved as ObservCodes of the unit; the field can also be typed into directly.
    lne_SelectedCodes = named<QLineEdit>(frm_Save, "lne_SelectedCodes");
    btn_ObservCodes = named<QPushButton>(frm_Save, "btn_ObservCodes");
    btn_ObservCodes->setText(tr("Select codes"));
    pCodes->addWidget(lne_SelectedCodes, 1);
    pCodes->addWidget(btn_ObservCodes);
    pColumn->addLayout(pCodes);
    pColumn->addWidget(label(frm_Save, tr("Comments")));
    lne_ObservNotes = named<QLineEdit>(frm_Save, "lne_ObservNotes");
    pColumn->addWidget(lne_ObservNotes);
    pColumn->addSpacing(12);
    pColumn->addWidget(label(frm_Save, tr("Save the audit"), true));

    auto *pGrid = new QGridLayout;
    lbl_ObservationStatus = named<QLabel>(frm_Save, "lbl_ObservationStatus");
    // The starting text; the save does not read this label but the flags m_bObservationsRequired
    // and m_bObservationsDone.
    lbl_ObservationStatus->setText(tr("Not required"));
    lne_AssetTag = named<QLineEdit>(frm_Save, "lne_AssetTag");
    cmb_Grade = editableCombo(frm_Save, "cmb_Grade");
    pGrid->addWidget(label(frm_Save, tr("Observations:")), 0, 0);
    pGrid->addWidget(lbl_ObservationStatus, 0, 1);
    pGrid->addWidget(label(frm_Save, tr("Asset tag:")), 1, 0);
    pGrid->addWidget(lne_AssetTag, 1, 1);
    pGrid->addWidget(label(frm_Save, tr("Grade:")), 2, 0);
    pGrid->addWidget(cmb_Grade, 2, 1);
    // The input column grows, the label column keeps its width.
    pGrid->setColumnStretch(1, 1);
    pColumn->addLayout(pGrid);

    btn_CustomFields = named<QPushButton>(frm_Save, "btn_CustomFields");
    btn_CustomFields->setText(tr("Custom fields"));
    btn_SaveAudit = named<QPushButton>(frm_Save, "btn_SaveAudit");
    btn_SaveAudit->setText(tr("Save"));
    pColumn->addWidget(btn_CustomFields);
    pColumn->addWidget(btn_SaveAudit);
    // Keeps the whole column at the top when the frame is taller than its content.
    pColumn->addStretch();
    return frm_Save;
}

// Tabbing runs through the product data, then observations and save, and reaches the lot and the
// filter last, so entering one audit after another does not pass through the list controls.
void ZlcDetachedDevsView::setTabOrder()
{
    const QList<QWidget *> order = {cmb_ProductType, cmb_Manufacturer, lne_Model, lne_PartNumber, lne_SerialNumber,
                                    cmb_Keyboard, cbx_Webcam, cmb_Chassis, lne_Processor, lne_RamSize,
                                    lne_DiskSize, lne_HDSerial, lne_VideoCard, lne_LCDSize, lne_Resolution,
                                    cmb_Optical, cmb_COA, lne_SelectedCodes, btn_ObservCodes, lne_ObservNotes,
                                    lne_AssetTag, cmb_Grade, btn_CustomFields, btn_SaveAudit, cmb_Lots,
                                    rbt_FilterLastAudits, rbt_FilterAdv, cmb_FilterProdType,
                                    cmb_FilterManufacturer, btn_ApplyFilter, btn_CopyData};
    // Links the widgets pair by pair, 30 links for the 31 entries, and in this sequence because
    // each link builds on the one before. The QWidget:: prefix is required: this method has the
    // same name and hides the static one.
    for (int n = 1; n < order.size(); ++n)
        QWidget::setTabOrder(order.at(n - 1), order.at(n));
}
