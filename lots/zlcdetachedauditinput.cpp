/*
 * Puts together the input panel of a detached audit and moves values in and out of it. The
 * constructor lets Form create the widgets and forwards their signals; loadChoiceLists() then
 * fills the combo boxes, which copying and clearing rely on. Values come from the user, from
 * another unit through copyProductData(), or from setCodes(), and leave through model() and
 * fillAudit(). The widgets are the only store: nothing is cached beside them, so each getter
 * reports what the panel shows at that moment. The statements here only read from the database.
 */
#include "lots/zlcdetachedauditinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "db/schemalengths.h"
#include "lots/detachedformparts.h"
#include "lots/zlcdetachedauditsave.h"

using namespace DetachedFormParts;

namespace {

// The union adds a blank row to the codes, and the order by sorts the combined result, so the
// blank comes first. Entry 0 of a combo box then means "nothing chosen", which clear() and
// hasEnteredData() build on.
const char kKeyboards[] =
    "select '' as Code union select Code from Clients_Localizations where Frequent = 1 order by Code ";
// A union also drops duplicates: a name stored twice is offered once, and a blank name in the
// table gives no second blank entry.
const char kOperatingSystems[] = "select '' as Name union select Name from Clients_Os ";
const char kGrades[] = "select '' as Name union select Name from Clients_Grade ";
// The blank at the front is the "nothing chosen" entry. fillAudit() hands the entries of the
// filled combo box on together with the chosen value.
const char *const kChassis[] = {"",       "ALL IN ONE", "BLADE",  "DESKTOP",   "HANDHELD", "LAPTOP",
                                "MIDI TOWER", "MINI TOWER", "RACK", "SERVER", "SFF",       "TABLET",
                                "TABLET PC",  "TINY",       "TOWER", "USDT"};
const char *const kOptical[] = {"",      "N/A",    "CD-ROM",    "CDRW",   "DVD-ROM", "COMBO",
                                "DVD/RW", "DVD-RW DL", "BD-ROM", "BD-RE", "BD-R"};

// The selector holds the object name that buildSaveFrame() gives the status label. Renaming the
// label there without changing both styles here would leave the status uncoloured.
const char kRequired[] = " QLabel#lbl_ObservationStatus { Color: #DF0101; }";
const char kCompleted[] = " QLabel#lbl_ObservationStatus { Color: green; }";

// A copied value: the list's own entry when there is one, else typed in.
void setComboText(QComboBox *pCombo, const QString &sText)
{
    // The match is on the whole text and its case: with "LAPTOP" in the list, "Laptop" is not
    // found and goes in as typed text. In that case the current index stays where it was, so the
    // index alone does not tell what a combo box shows.
    const int nIndex = pCombo->findText(sText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nIndex >= 0)
        pCombo->setCurrentIndex(nIndex);
    else
        pCombo->setEditText(sText);
}

// Runs a statement of one unit; every row it returns goes to the sink.
template <class Sink> void forUnitRows(const char *pStatement, quint32 nUnitID, Sink sink)
{
    // A statement that fails or finds no row never calls the sink, so the input it would fill
    // keeps its old value. With several rows the last one wins: two rows with the sizes "256" and
    // "512", returned in that order, leave "512" in the input.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QLatin1String(pStatement));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    if (query.exec())
        while (query.next())
            sink(query);
}

// Which product inputs a product type has; the first matching row counts.
struct ProductStyle {
    // Compared as whole, case-sensitive texts, so "TABLET PC" does not match a row that lists
    // "TABLET".
    QStringList types;
    // Object names of the inputs, compared with objectName(). They have to stay the same as the
    // names given in buildProductFrame(), or the input gets no frame.
    QStringList inputs;
};

const QList<ProductStyle> &productStyles()
{
    // Built at the first call and kept, so the returned reference stays valid for later callers.
    static const QList<ProductStyle> styles = {
        {{"LAPTOP", "ALL IN ONE", "CHROMEBOOK"},
         {"cmb_Keyboard", "cbx_Webcam", "lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_HDSerial",
          "lne_VideoCard", "lne_LCDSize", "lne_Resolution", "cmb_Optical", "cmb_COA"}},
        {{"TABLET PC"},
         {"cbx_Webcam", "lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_HDSerial", "lne_VideoCard",
          "lne_LCDSize", "lne_Resolution", "cmb_Optical", "cmb_COA"}},
        {{"DESKTOP", "SERVER", "WORKSTATION"},
         {"cmb_Chassis", "lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_HDSerial", "lne_VideoCard",
          "cmb_Optical", "cmb_COA"}},
        {{"SMARTPHONE", "TABLET"}, {"lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_LCDSize", "lne_Resolution"}},
        {{"MONITOR"}, {"lne_LCDSize", "lne_Resolution"}},
    };
    return styles;
}

// The style names both class and object, which keeps the border off the child widgets inside the
// input. For the COA combo box the result is "QComboBox#cmb_COA{border: 1px solid blue}".
QString blueFrameStyle(const QWidget *pInput)
{
    // Whatever is neither a combo box nor a check box is taken for a line edit. An input of
    // another class needs its own case here, because a rule with the wrong class name matches
    // nothing.
    const char *pKind = qobject_cast<const QComboBox *>(pInput)   ? "QComboBox"
                        : qobject_cast<const QCheckBox *>(pInput) ? "QCheckBox"
                                                                  : "QLineEdit";
    return QStringLiteral("%1#%2{border: 1px solid blue}").arg(QLatin1String(pKind), pInput->objectName());
}

} // namespace

// The panel's widgets and the code that lays them out. The pointers are null until build() has
// run, and Form deletes none of them: the widgets belong to the panel's widget tree and go with
// it.
struct ZlcDetachedAuditInput::Form
{
    QComboBox *cmb_ProductType = nullptr;
    QComboBox *cmb_Manufacturer = nullptr;
    QLineEdit *lne_Model = nullptr;
    QLineEdit *lne_PartNumber = nullptr;
    QLineEdit *lne_SerialNumber = nullptr;
    QComboBox *cmb_Keyboard = nullptr;
    QCheckBox *cbx_Webcam = nullptr;
    QComboBox *cmb_Chassis = nullptr;
    QLineEdit *lne_Processor = nullptr;
    QLineEdit *lne_RamSize = nullptr;
    QLineEdit *lne_DiskSize = nullptr;
    QLineEdit *lne_HDSerial = nullptr;
    QLineEdit *lne_VideoCard = nullptr;
    QLineEdit *lne_LCDSize = nullptr;
    QLineEdit *lne_Resolution = nullptr;
    QComboBox *cmb_Optical = nullptr;
    QComboBox *cmb_COA = nullptr;
    // Starts with a caption in place of a picture; photo() hands the label out.
    QLabel *lbl_Photo = nullptr;
    // Disabled in the constructor, so the user cannot type here; setCodes() fills it.
    QLineEdit *lne_SelectedCodes = nullptr;
    QPushButton *btn_ObservCodes = nullptr;
    QLineEdit *lne_ObservNotes = nullptr;
    // Text and colour belong together and are changed in showObservationStatus().
    QLabel *lbl_ObservationStatus = nullptr;
    QLineEdit *lne_AssetTag = nullptr;
    QComboBox *cmb_Grade = nullptr;
    QPushButton *btn_CustomFields = nullptr;
    QPushButton *btn_SaveAudit = nullptr;

    // The captions are the tab's texts.
    static QString tr(const char *pText) { return ZlcDetachedAuditInput::tr(pText); }

    void build(QFrame *frm_Input);
    QFrame *buildProductFrame(QWidget *pParent);
    QFrame *buildSaveFrame(QWidget *pParent);
    void setTabOrder();
    void limitToColumns();
};

// Lays three frames side by side in the panel itself, which the constructor passes in. The stretch
// factors 3, 2 and 2 give the product frame three sevenths of the width, as far as the minimum
// sizes of the contents allow.
void ZlcDetachedAuditInput::Form::build(QFrame *frm_Input)
{
    frm_Input->setObjectName(QStringLiteral("frm_Input"));
    frm_Input->setFrameShape(QFrame::NoFrame);
    frm_Input->setMinimumWidth(1062);
    frm_Input->setMinimumHeight(470);
    auto *pRow = new QHBoxLayout(frm_Input);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->addWidget(buildProductFrame(frm_Input), 3);

    QFrame *frm_Photo = frame(frm_Input, "frm_Photo");
    auto *pPhoto = new QVBoxLayout(frm_Photo);
    lbl_Photo = named<QLabel>(frm_Photo, "lbl_Photo");
    lbl_Photo->setText(tr("Main picture"));
    lbl_Photo->setFrameShape(QFrame::Box);
    lbl_Photo->setFrameShadow(QFrame::Sunken);
    lbl_Photo->setAlignment(Qt::AlignCenter);
    lbl_Photo->setMinimumSize(250, 250);
    pPhoto->addWidget(lbl_Photo);
    pRow->addWidget(frm_Photo, 2);

    pRow->addWidget(buildSaveFrame(frm_Input), 2);
    // These two steps use the pointers set by the two frame builders, so they must stay behind
    // both; run earlier, they would work on null pointers.
    setTabOrder();
    limitToColumns();
}

// Each input holds no more than the column its text is saved in (the
// unit's, or the device row's for the parts), so the save never meets a
// text the server refuses as too long.
void ZlcDetachedAuditInput::Form::limitToColumns()
{
    namespace Unit = SchemaLength::Units;
    namespace Device = SchemaLength::Units_Devices;
    // The combo boxes in this list must be editable, since lineEdit() returns null for one that is
    // not. The limit also cuts texts set by code: a copied value longer than its limit is
    // shortened when it is put into a line edit. Several inputs share one device column, such as
    // Size for RAM, disk and LCD, because each part is a device row of its own.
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
    for (const auto &limit : limits)
        limit.first->setMaxLength(limit.second);
}

// Creates the product inputs first and then places them from a table of rows, in a grid of four
// columns: label, input, second label, second input.
QFrame *ZlcDetachedAuditInput::Form::buildProductFrame(QWidget *pParent)
{
    QFrame *frm_ProdDetails = frame(pParent, "frm_ProdDetails");
    auto *pGrid = new QGridLayout(frm_ProdDetails);
    pGrid->setVerticalSpacing(4);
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
        const char *pLabel;
        QWidget *pInput;
        const char *pSecondLabel;
        QWidget *pSecond;
    };
    // The table copies the pointers as they are now, so the inputs have to exist before it.
    // QT_TR_NOOP only marks the captions for the translation tools; the translation itself happens
    // in the loop through tr().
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
    // Row 0 holds the heading. The fourteen entries therefore take rows 1 to 14, and nRow ends at
    // 15.
    int nRow = 1;
    for (const Row &row : rows) {
        pGrid->addWidget(label(frm_ProdDetails, tr(row.pLabel)), nRow, 0);
        // A single input spans columns 1 to 3, so its right edge lines up with that of the rows
        // with two inputs.
        if (!row.pSecond) {
            pGrid->addWidget(row.pInput, nRow, 1, 1, 3);
        } else {
            pGrid->addWidget(row.pInput, nRow, 1);
            // The label is dereferenced here, so a row with a second input must pass a text, if
            // only an empty one. The keyboard row does that, because the webcam check box carries
            // its own caption.
            if (*row.pSecondLabel)
                pGrid->addWidget(label(frm_ProdDetails, tr(row.pSecondLabel)), nRow, 2);
            pGrid->addWidget(row.pSecond, nRow, 3);
        }
        ++nRow;
    }
    pGrid->setColumnStretch(1, 1);
    pGrid->setColumnStretch(3, 1);
    // nRow is now the first unused row. It takes the spare height, which keeps the input rows
    // together at the top when the panel grows.
    pGrid->setRowStretch(nRow, 1);
    return frm_ProdDetails;
}

// Stacks the observations above the save block in one column. Asset tag, grade and status sit in a
// small grid so that their labels align, and the stretch at the end takes the spare height.
QFrame *ZlcDetachedAuditInput::Form::buildSaveFrame(QWidget *pParent)
{
    QFrame *frm_Save = frame(pParent, "frm_Save");
    auto *pColumn = new QVBoxLayout(frm_Save);
    pColumn->addWidget(label(frm_Save, tr("Observations"), true));
    pColumn->addWidget(label(frm_Save, tr("Selected codes")));
    auto *pCodes = new QHBoxLayout;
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
    // The same look as showObservationStatus() gives for NotRequired: this text and no colour.
    lbl_ObservationStatus->setText(tr("Not required"));
    lne_AssetTag = named<QLineEdit>(frm_Save, "lne_AssetTag");
    cmb_Grade = editableCombo(frm_Save, "cmb_Grade");
    pGrid->addWidget(label(frm_Save, tr("Observations:")), 0, 0);
    pGrid->addWidget(lbl_ObservationStatus, 0, 1);
    pGrid->addWidget(label(frm_Save, tr("Asset tag:")), 1, 0);
    pGrid->addWidget(lne_AssetTag, 1, 1);
    pGrid->addWidget(label(frm_Save, tr("Grade:")), 2, 0);
    pGrid->addWidget(cmb_Grade, 2, 1);
    pGrid->setColumnStretch(1, 1);
    pColumn->addLayout(pGrid);

    btn_CustomFields = named<QPushButton>(frm_Save, "btn_CustomFields");
    btn_CustomFields->setText(tr("Custom fields"));
    btn_SaveAudit = named<QPushButton>(frm_Save, "btn_SaveAudit");
    btn_SaveAudit->setText(tr("Save"));
    pColumn->addWidget(btn_CustomFields);
    pColumn->addWidget(btn_SaveAudit);
    pColumn->addStretch();
    return frm_Save;
}

void ZlcDetachedAuditInput::Form::setTabOrder()
{
    // Each widget is chained to the one before it, so the 24 entries make 23 links. A new input
    // has to be entered at its place here, and btn_SaveAudit has to stay last, because
    // lastInTabOrder() returns it as the end of the chain.
    const QList<QWidget *> order = {cmb_ProductType, cmb_Manufacturer, lne_Model, lne_PartNumber, lne_SerialNumber,
                                    cmb_Keyboard, cbx_Webcam, cmb_Chassis, lne_Processor, lne_RamSize,
                                    lne_DiskSize, lne_HDSerial, lne_VideoCard, lne_LCDSize, lne_Resolution,
                                    cmb_Optical, cmb_COA, lne_SelectedCodes, btn_ObservCodes, lne_ObservNotes,
                                    lne_AssetTag, cmb_Grade, btn_CustomFields, btn_SaveAudit};
    for (int n = 1; n < order.size(); ++n)
        QWidget::setTabOrder(order.at(n - 1), order.at(n));
}

// Creates the form and connects it to the panel's signals once the widgets exist. The rest of the
// program deals with the panel and never needs to know Form.
ZlcDetachedAuditInput::ZlcDetachedAuditInput(QWidget *pParent)
    : QFrame(pParent), m_form(new Form)
{
    Form &f = *m_form;
    f.build(this);
    f.lne_SelectedCodes->setEnabled(false);
    // currentIndexChanged comes when another entry becomes current, also when code selects it. A
    // text merely set with setEditText() does not raise it.
    connect(f.cmb_ProductType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcDetachedAuditInput::productTypeChanged);
    connect(f.cmb_Manufacturer, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcDetachedAuditInput::modelChanged);
    connect(f.cmb_Chassis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcDetachedAuditInput::modelChanged);
    // editingFinished comes when the user presses Enter or leaves the input, not at each key. A
    // model set with setText(), as copyProductData() does, does not raise it.
    connect(f.lne_Model, &QLineEdit::editingFinished, this, &ZlcDetachedAuditInput::modelChanged);
    connect(f.btn_ObservCodes, &QPushButton::clicked, this, &ZlcDetachedAuditInput::codesRequested);
    connect(f.btn_CustomFields, &QPushButton::clicked, this, &ZlcDetachedAuditInput::customFieldsRequested);
    connect(f.btn_SaveAudit, &QPushButton::clicked, this, &ZlcDetachedAuditInput::saveRequested);
}

// Defined here because Form is a complete type only in this file; a smart pointer cannot delete a
// type that is merely declared.
ZlcDetachedAuditInput::~ZlcDetachedAuditInput() = default;

QLabel *ZlcDetachedAuditInput::photo() const
{
    return m_form->lbl_Photo;
}

// The end of the chain made by Form::setTabOrder(), where a surrounding form can attach its next
// widget.
QWidget *ZlcDetachedAuditInput::lastInTabOrder() const
{
    return m_form->btn_SaveAudit;
}

// Fills the combo boxes from the caller's lists, the database and the fixed lists above. Call it
// once, before values are copied in: the chassis and optical entries are appended, so a second
// call would list them twice, and setComboText() can only select entries that are already there.
void ZlcDetachedAuditInput::loadChoiceLists(const QStringList &lManufacturers, const QStringList &lProductTypes)
{
    const Form &f = *m_form;
    fillCombo(f.cmb_Manufacturer, lManufacturers);
    fillCombo(f.cmb_ProductType, lProductTypes);
    fillCombo(f.cmb_Keyboard, firstColumn(kKeyboards));
    fillCombo(f.cmb_COA, firstColumn(kOperatingSystems));
    // The first entry added to an empty combo box becomes the current one, so filling the chassis
    // list can already raise modelChanged before the user has done anything.
    for (const char *pChassis : kChassis)
        f.cmb_Chassis->addItem(QLatin1String(pChassis));
    for (const char *pOptical : kOptical)
        f.cmb_Optical->addItem(QLatin1String(pOptical));
    fillCombo(f.cmb_Grade, firstColumn(kGrades));
}

// The values follow the member order of Model: product type, manufacturer, model, chassis. All
// four are texts, so the compiler would not notice two of them swapped.
ZlcDetachedModelPicture::Model ZlcDetachedAuditInput::model() const
{
    const Form &f = *m_form;
    return {f.cmb_ProductType->currentText(), f.cmb_Manufacturer->currentText(), f.lne_Model->text(),
            f.cmb_Chassis->currentText()};
}

// Copies the inputs as they stand, without trimming or checking them. Input that must not be blank
// has to be tested beforehand, for which isEmpty() is there.
void ZlcDetachedAuditInput::fillAudit(ZlcDetachedAudit &audit) const
{
    const Form &f = *m_form;
    audit.sProductType = f.cmb_ProductType->currentText();
    audit.sManufacturer = f.cmb_Manufacturer->currentText();
    audit.sModel = f.lne_Model->text();
    audit.sPartNumber = f.lne_PartNumber->text();
    audit.sSerialNumber = f.lne_SerialNumber->text();
    audit.sChassis = f.cmb_Chassis->currentText();
    // The choices are appended, so the audit has to arrive with an empty list. The blank first
    // entry is passed on with the others.
    for (int n = 0; n < f.cmb_Chassis->count(); ++n)
        audit.lChassisChoices << f.cmb_Chassis->itemText(n);
    audit.sAssetTag = f.lne_AssetTag->text();
    audit.sGrade = f.cmb_Grade->currentText();
    audit.sCodes = f.lne_SelectedCodes->text();
    audit.sNotes = f.lne_ObservNotes->text();
    audit.sCoa = f.cmb_COA->currentText();
    audit.sKeyboard = f.cmb_Keyboard->currentText();
    audit.bWebcam = f.cbx_Webcam->isChecked();
    audit.sProcessor = f.lne_Processor->text();
    audit.sRamSize = f.lne_RamSize->text();
    audit.sDiskSize = f.lne_DiskSize->text();
    audit.sHdSerial = f.lne_HDSerial->text();
    audit.sVideoCard = f.lne_VideoCard->text();
    audit.sLcdSize = f.lne_LCDSize->text();
    audit.sResolution = f.lne_Resolution->text();
    audit.sOptical = f.cmb_Optical->currentText();
}

// Looks at the product inputs alone: asset tag, grade, codes and notes do not count. Index 0 is
// the blank entry and -1 means no entry at all, so just an index above 0 counts as a choice; texts
// of spaces count as empty.
bool ZlcDetachedAuditInput::hasEnteredData() const
{
    const Form &f = *m_form;
    // A value typed without being confirmed counts like a chosen one.
    for (QComboBox *pCombo :
         {f.cmb_ProductType, f.cmb_Manufacturer, f.cmb_Keyboard, f.cmb_Chassis, f.cmb_Optical, f.cmb_COA})
        if (pCombo->currentIndex() > 0 || !pCombo->currentText().trimmed().isEmpty())
            return true;
    for (QLineEdit *pEdit : {f.lne_Model, f.lne_PartNumber, f.lne_SerialNumber, f.lne_Processor, f.lne_RamSize,
                             f.lne_DiskSize, f.lne_HDSerial, f.lne_VideoCard, f.lne_LCDSize, f.lne_Resolution})
        if (!pEdit->text().trimmed().isEmpty())
            return true;
    return f.cbx_Webcam->isChecked();
}

// Empties the product inputs as well as asset tag, grade, codes and notes. The observation status
// and the blue frames are not reset here; they have methods of their own. A combo box whose index
// changes raises its signal while this runs, when other inputs may still hold their old values.
void ZlcDetachedAuditInput::clear()
{
    const Form &f = *m_form;
    for (QComboBox *pCombo : {f.cmb_ProductType, f.cmb_Manufacturer, f.cmb_Keyboard, f.cmb_Chassis, f.cmb_Optical,
                              f.cmb_COA, f.cmb_Grade}) {
        pCombo->setCurrentIndex(0);
        // A typed text can stand in the box while the index is already 0, and then selecting entry
        // 0 changes no index. Setting the text as well makes sure the typed one goes. With an
        // empty list itemText(0) is empty, so the box ends up blank too.
        pCombo->setEditText(pCombo->itemText(0));
    }
    f.cbx_Webcam->setChecked(false);
    for (QLineEdit *pEdit : {f.lne_Model, f.lne_PartNumber, f.lne_SerialNumber, f.lne_Processor, f.lne_RamSize,
                             f.lne_DiskSize, f.lne_HDSerial, f.lne_VideoCard, f.lne_LCDSize, f.lne_Resolution,
                             f.lne_AssetTag, f.lne_SelectedCodes, f.lne_ObservNotes})
        pEdit->clear();
}

// Takes over what describes the product, one statement per kind of part. Serial number, disk
// serial, asset tag, grade, codes and notes are left as they are. Parts the source unit lacks also
// leave their input unchanged, so values entered earlier remain unless clear() is called first.
void ZlcDetachedAuditInput::copyProductData(quint32 nUnitID)
{
    const Form &f = *m_form;
    // The values are read by position, so the order of the columns in the statement and the
    // numbers in the sink have to change together.
    forUnitRows("select ProductType, Manufacturer, Model, PartNumber, Chassis from Units where UnitID = :UnitID ",
                nUnitID, [&f](const QSqlQuery &row) {
                    setComboText(f.cmb_ProductType, row.value(0).toString());
                    setComboText(f.cmb_Manufacturer, row.value(1).toString());
                    f.lne_Model->setText(row.value(2).toString());
                    f.lne_PartNumber->setText(row.value(3).toString());
                    setComboText(f.cmb_Chassis, row.value(4).toString());
                });
    forUnitRows("select Info1 from Units_Devices where UnitID = :UnitID and Category = 'KEYBOARD' ", nUnitID,
                [&f](const QSqlQuery &row) { setComboText(f.cmb_Keyboard, row.value(0).toString()); });
    // A count returns a row even when no webcam is found. Unlike the other parts, a missing webcam
    // therefore resets its input: a count of 0 unchecks the box.
    forUnitRows("select count(*) as cnt from Units_Devices where UnitID = :UnitID and Category = 'WEBCAM' ", nUnitID,
                [&f](const QSqlQuery &row) { f.cbx_Webcam->setChecked(row.value(0).toInt() > 0); });
    forUnitRows("select Model from Units_Devices where UnitID = :UnitID and Category = 'CPU' ", nUnitID,
                [&f](const QSqlQuery &row) { f.lne_Processor->setText(row.value(0).toString()); });
    // The RAM size is read from the unit's BOARD row, not from a category for memory.
    forUnitRows("select Size from Units_Devices where UnitID = :UnitID and Category = 'BOARD' ", nUnitID,
                [&f](const QSqlQuery &row) { f.lne_RamSize->setText(row.value(0).toString()); });
    forUnitRows("select Size from Units_Devices where UnitID = :UnitID and Category = 'STORAGE' ", nUnitID,
                [&f](const QSqlQuery &row) { f.lne_DiskSize->setText(row.value(0).toString()); });
    forUnitRows("select Manufacturer, Model from Units_Devices where UnitID = :UnitID and Category = 'VIDEO' ",
                nUnitID, [&f](const QSqlQuery &row) {
                    // Trimming removes the space left over when one half is empty: no manufacturer
                    // and the model "X1" give "X1", not " X1".
                    f.lne_VideoCard->setText(
                        QStringLiteral("%1 %2").arg(row.value(0).toString(), row.value(1).toString()).trimmed());
                });
    forUnitRows("select Size, Info1 from Units_Devices where UnitID = :UnitID and Category = 'LCD' ", nUnitID,
                [&f](const QSqlQuery &row) {
                    f.lne_LCDSize->setText(row.value(0).toString());
                    f.lne_Resolution->setText(row.value(1).toString());
                });
    forUnitRows("select Info1 from Units_Devices where UnitID = :UnitID and Category = 'Optical' ", nUnitID,
                [&f](const QSqlQuery &row) { setComboText(f.cmb_Optical, row.value(0).toString()); });
    forUnitRows("select Model from Units_Devices where UnitID = :UnitID and Category = 'COA' ", nUnitID,
                [&f](const QSqlQuery &row) { setComboText(f.cmb_COA, row.value(0).toString()); });
}

// The blue frames that mark the product inputs a product type has.
void ZlcDetachedAuditInput::updateStylesForProductType()
{
    const Form &f = *m_form;
    // The inputs that can carry a frame. One named in productStyles() but missing here would
    // neither get a frame nor lose it.
    const QList<QWidget *> inputs = {f.cmb_Keyboard, f.cbx_Webcam,     f.cmb_Chassis, f.lne_Processor,
                                     f.lne_RamSize,  f.lne_DiskSize,   f.lne_HDSerial, f.lne_VideoCard,
                                     f.lne_LCDSize,  f.lne_Resolution, f.cmb_Optical, f.cmb_COA};
    // All frames go first, so those of the previous type do not linger, and a type without a row
    // ends up with none.
    for (QWidget *pInput : inputs)
        pInput->setStyleSheet(QString());
    const QString sType = f.cmb_ProductType->currentText().trimmed();
    // For "MONITOR" this frames just the LCD size and the resolution. The type is compared with
    // its case, so a typed "monitor" finds no row.
    for (const ProductStyle &style : productStyles()) {
        if (!style.types.contains(sType))
            continue;
        for (QWidget *pInput : inputs)
            if (style.inputs.contains(pInput->objectName()))
                pInput->setStyleSheet(blueFrameStyle(pInput));
        return;
    }
}

QString ZlcDetachedAuditInput::codes() const
{
    return m_form->lne_SelectedCodes->text();
}

QString ZlcDetachedAuditInput::notes() const
{
    return m_form->lne_ObservNotes->text();
}

// Replaces both texts. A caller that wants to change the codes alone has to pass notes() back in,
// or the user's comments are lost.
void ZlcDetachedAuditInput::setCodes(const QString &sCodes, const QString &sNotes)
{
    m_form->lne_SelectedCodes->setText(sCodes);
    m_form->lne_ObservNotes->setText(sNotes);
}

void ZlcDetachedAuditInput::showObservationStatus(ObservationStatus status)
{
    QLabel *pStatus = m_form->lbl_ObservationStatus;
    // The cases set text and style together, so a colour from an earlier status cannot remain
    // beside a new text; NotRequired drops the colour by setting an empty style.
    switch (status) {
    case ObservationStatus::Completed:
        pStatus->setText(tr("Completed"));
        pStatus->setStyleSheet(QLatin1String(kCompleted));
        break;
    case ObservationStatus::Required:
        pStatus->setText(tr("Required"));
        pStatus->setStyleSheet(QLatin1String(kRequired));
        break;
    case ObservationStatus::NotRequired:
        pStatus->setText(tr("Not required"));
        pStatus->setStyleSheet(QString());
        break;
    }
}

// Tells whether one of the inputs named by Input is still blank. widget() maps the same values to
// their widgets, so a new Input value needs a case in both.
bool ZlcDetachedAuditInput::isEmpty(Input input) const
{
    const Form &f = *m_form;
    switch (input) {
    case Input::AssetTag:
        return f.lne_AssetTag->text().trimmed().isEmpty();
    case Input::ProductType:
        return f.cmb_ProductType->currentText().isEmpty();
    case Input::Manufacturer:
        return f.cmb_Manufacturer->currentText().isEmpty();
    case Input::Model:
        return f.lne_Model->text().trimmed().isEmpty();
    case Input::Grade:
        return f.cmb_Grade->currentText().isEmpty();
    }
    // Reached just for a value without a case above; it is reported as empty.
    return true;
}

// Gives the widget behind an Input value, for instance to move the focus to an input that
// isEmpty() reported. The widget stays the panel's, so the caller must not delete it.
QWidget *ZlcDetachedAuditInput::widget(Input input) const
{
    const Form &f = *m_form;
    switch (input) {
    case Input::AssetTag:
        return f.lne_AssetTag;
    case Input::ProductType:
        return f.cmb_ProductType;
    case Input::Manufacturer:
        return f.cmb_Manufacturer;
    case Input::Model:
        return f.lne_Model;
    case Input::Grade:
        return f.cmb_Grade;
    }
    // A value without a case has no widget, so callers have to expect null.
    return nullptr;
}
