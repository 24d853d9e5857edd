/*
 * Creates a run of units that share values chosen beforehand, such as product type, model, grade
 * and package. The base dialog supplies the block rows, the range checks and the creation loop;
 * this class adds the value rows, checks the required ones and binds them to the query. Choices
 * are read from the database once, in the constructor. OnAccept leads through checking,
 * confirming, creating and previewing the labels. A package and a warehouse location exclude each
 * other, which the two change slots keep up in the form and bindRunValues enforces in the data.
 */
#include "lots/zlcaddpredefvalsunitsdlg.h"
#include "core/serverdatetime.h"
#include "db/schemalengths.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include "core/zlcglobal.h"
#include "defects/zlceditobscodesdlg.h"
#include "widgets/zlxdialogsize.h"

namespace {

// Starts with an empty entry because the chassis is optional: checkValues does not ask for it.
const char *const kChassis[] = {"",      "ALL IN ONE", "BLADE",  "DESKTOP", "HANDHELD", "LAPTOP",
                                "MIDI TOWER", "MINI TOWER", "RACK", "SERVER", "SFF",   "TABLET",
                                "TABLET PC", "TINY", "TOWER", "USDT"};

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// An empty first entry, then the first column of every row.
void fillFromQuery(QComboBox *pBox, const QString &sQuery)
{
    // Added before the query runs, so a failed query still leaves the empty choice.
    pBox->addItem(QString());
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(sQuery))
        return;
    while (query.next())
        pBox->addItem(query.value(0).toString());
}

// A value for a text column: an empty text binds as '', never as NULL.
QString columnText(const QString &sText)
{
    return sText.isNull() ? QStringLiteral("") : sText;
}

// nMaxLength: the length of the column the text is stored in, 0 for none.
QLineEdit *textEdit(QWidget *pParent, const char *pName, int nMaxLength = 0)
{
    auto *pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QLatin1String(pName));
    // With 0 the edit keeps Qt's own default limit.
    if (nMaxLength > 0)
        pEdit->setMaxLength(nMaxLength);
    pEdit->setMinimumHeight(23);
    return pEdit;
}

} // namespace

// The values every unit of a run takes, below the shared rows.
struct ZlcAddPredefValsUnitsDlg::Form
{
    QComboBox *cmb_ProdType = nullptr;
    QComboBox *cmb_Manufacturer = nullptr;
    QLineEdit *lne_Model = nullptr;
    QLineEdit *lne_PartNumber = nullptr;
    QComboBox *cmb_Grade = nullptr;
    QComboBox *cmb_Chassis = nullptr;
    QLineEdit *lne_Observations = nullptr;
    QToolButton *btn_Observations = nullptr;
    QLineEdit *lne_Comments = nullptr;
    QLineEdit *lne_AssetTag = nullptr;
    // The item's text is the package number and its data the package type; bindRunValues needs
    // both.
    QComboBox *cmb_Package = nullptr;
    QLineEdit *lne_WhLoc = nullptr;
};

ZlcAddPredefValsUnitsDlg::ZlcAddPredefValsUnitsDlg(QWidget *pParent)
    : ZlcAddUnitDlg(pParent, false), m_form(new Form)
{
    // buildForm comes first, since the later steps work on its widgets. Connecting last keeps the
    // filling of the boxes from calling this class's slots.
    buildForm();
    fillFormats();
    fillChoices();
    initBlockControls(QStringLiteral("1"));
    connectControls();
}

// m_form is destroyed right after this body, while the widgets live on until the base class
// destructor deletes them. An editingFinished sent in between would run OnWhLocChanged without a
// form.
ZlcAddPredefValsUnitsDlg::~ZlcAddPredefValsUnitsDlg()
{
    // A line edit that loses the focus on its way out reports its editing as
    // finished; let it do so while the form is still here.
    if (QWidget *pFocus = focusWidget())
        pFocus->clearFocus();
}

void ZlcAddPredefValsUnitsDlg::buildForm()
{
    QGridLayout *pGrid = buildControlsFrame("ZlcAddPredefValsUnitsDlg", tr("Add units with predefined values"));
    // The inner call runs first and returns the row at which the value rows go on. The result is
    // the first free row; it takes the stretch, so the rows above stay together when the dialog
    // grows.
    const int nRow = addValueRows(pGrid, addBlockRows(pGrid, "btn_SelectRange"));
    pGrid->setRowStretch(nRow, 1);
    addButtonRow();
    setMinimumSize(462, 629);
    ZlxDialogSize::fitAtLeast(this, QSize(462, 691));
}

int ZlcAddPredefValsUnitsDlg::addValueRows(QGridLayout *pGrid, int nRow)
{
    Form &f = *m_form;
    QWidget *c = controlsFrame();
    struct Row {
        const char *pLabelName;
        QString sLabel;
        QWidget *pField;
    };
    // Building the table also creates the widgets and stores them in the form. The entries are
    // evaluated in order, so the creation order, and with it Qt's default tab order, follows the
    // rows.
    const Row rows[] = {
        {"lbl_ProdType", tr("Product type:"), f.cmb_ProdType = newChoiceBox(c, "cmb_ProdType")},
        {"lbl_Manufacturer", tr("Manufacturer:"), f.cmb_Manufacturer = newChoiceBox(c, "cmb_Manufacturer")},
        {"lbl_Model", tr("Model:"), f.lne_Model = textEdit(c, "lne_Model", SchemaLength::Units::Model)},
        {"lbl_PartNumber", tr("Part number:"), f.lne_PartNumber = textEdit(c, "lne_PartNumber", SchemaLength::Units::PartNumber)},
        {"lbl_Grade", tr("Grade:"), f.cmb_Grade = newChoiceBox(c, "cmb_Grade")},
        {"lbl_Chassis", tr("Chassis:"), f.cmb_Chassis = newChoiceBox(c, "cmb_Chassis")},
        {"lbl_Observations", tr("Observations:"), newObservationsField(c)},
        {"lbl_Comments", tr("Comments:"), f.lne_Comments = textEdit(c, "lne_Comments")},
        {"lbl_AssetTag", tr("Asset tag:"), f.lne_AssetTag = textEdit(c, "lne_AssetTag", SchemaLength::Units::AssetTag)},
        {"lbl_Package", tr("Package number:"), f.cmb_Package = newChoiceBox(c, "cmb_Package")},
        {"lbl_WhLoc", tr("Warehouse location:"), f.lne_WhLoc = textEdit(c, "lne_WhLoc", SchemaLength::Units::WarehLocation)},
    };
    for (const Row &row : rows) {
        pGrid->addWidget(newFormLabel(c, row.pLabelName, row.sLabel), nRow, 0);
        pGrid->addWidget(row.pField, nRow, 1, 1, 3);
        ++nRow;
    }
    return nRow;
}

// Wraps the edit and its button in one widget, so that addValueRows can place the pair like a
// single field.
QWidget *ZlcAddPredefValsUnitsDlg::newObservationsField(QWidget *pParent)
{
    Form &f = *m_form;
    auto *pField = new QWidget(pParent);
    auto *pLayout = new QHBoxLayout(pField);
    pLayout->setContentsMargins(0, 0, 0, 0);
    f.lne_Observations = textEdit(pField, "lne_Observations");
    f.btn_Observations = new QToolButton(pField);
    f.btn_Observations->setObjectName(QStringLiteral("btn_Observations"));
    f.btn_Observations->setText(QStringLiteral("..."));
    f.btn_Observations->setToolTip(tr("Edit observations"));
    pLayout->addWidget(f.lne_Observations, 1);
    pLayout->addWidget(f.btn_Observations);
    return pField;
}

void ZlcAddPredefValsUnitsDlg::fillChoices()
{
    Form &f = *m_form;
    fillFromQuery(f.cmb_ProdType, QStringLiteral("SELECT Name FROM Clients_Products ORDER BY Name"));
    fillFromQuery(f.cmb_Manufacturer, QStringLiteral("SELECT Name FROM Clients_Manufacturers ORDER BY Name"));
    fillFromQuery(f.cmb_Grade, QStringLiteral("SELECT Name FROM Clients_Grade ORDER BY Name"));
    for (const char *pChassis : kChassis)
        f.cmb_Chassis->addItem(QLatin1String(pChassis));
    f.cmb_Package->addItem(QString());
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Closed packages are not offered. The type goes along as item data, so no second query is
    // needed when the units are written.
    if (query.exec(QStringLiteral("SELECT PackGroupNumber, PackGroupType FROM Units_Packaging "
                                  "WHERE Status = 'Open' ORDER BY PackGroupNumber"))) {
        while (query.next())
            f.cmb_Package->addItem(QString::number(query.value(0).toUInt()), query.value(1).toString());
    }
}

void ZlcAddPredefValsUnitsDlg::connectControls()
{
    Form &f = *m_form;
    connectBlockControls();
    connect(f.btn_Observations, &QToolButton::clicked, this, &ZlcAddPredefValsUnitsDlg::OnEditObservations);
    // The package box and the location edit clear each other without going round in circles:
    // clear() sends no editingFinished, and resetting the box sends index 0, which OnPalletChanged
    // ignores.
    connect(f.cmb_Package, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcAddPredefValsUnitsDlg::OnPalletChanged);
    connect(f.lne_WhLoc, &QLineEdit::editingFinished, this, &ZlcAddPredefValsUnitsDlg::OnWhLocChanged);
}

// ---- package, location and codes ------------------------------------------

bool ZlcAddPredefValsUnitsDlg::isPackageChosen() const
{
    // Index 0 is the empty entry, and -1 means no selection; neither counts as a package.
    return m_form->cmb_Package->currentIndex() > 0;
}

void ZlcAddPredefValsUnitsDlg::OnPalletChanged(int nIndex)
{
    if (nIndex > 0)
        m_form->lne_WhLoc->clear();
}

void ZlcAddPredefValsUnitsDlg::OnWhLocChanged()
{
    Form &f = *m_form;
    // Leaving an empty location field must not drop the package, since the field is empty whenever
    // a package has just been chosen.
    if (!f.lne_WhLoc->text().isEmpty())
        f.cmb_Package->setCurrentIndex(0);
}

void ZlcAddPredefValsUnitsDlg::OnEditObservations()
{
    Form &f = *m_form;
    // UnitID 0: the editor works on the text alone and saves nothing.
    auto *pEditor = new ZlcEditObsCodesDlg(this, 0, f.lne_Observations->text(), false, false);
    // The text is taken over only on OK; cancelling leaves the field as it was.
    if (pEditor->exec() == QDialog::Accepted)
        f.lne_Observations->setText(pEditor->returnCodesField());
    // The editor is a child of this dialog, so without this each opening would leave one more
    // behind until the dialog goes.
    pEditor->deleteLater();
}

// ---- creating -------------------------------------------------------------

bool ZlcAddPredefValsUnitsDlg::checkValues()
{
    // These four values are required. The others may stay empty and are then stored as an empty
    // text, or as 0 for the package number.
    Form &f = *m_form;
    if (f.cmb_ProdType->currentText().isEmpty()) {
        refuse(tr("Please choose a Product type"), f.cmb_ProdType);
        return false;
    }
    if (f.cmb_Manufacturer->currentText().isEmpty()) {
        refuse(tr("Please choose a Manufacturer"), f.cmb_Manufacturer);
        return false;
    }
    // Not trimmed: a model of blanks passes and is stored empty.
    if (f.lne_Model->text().isEmpty()) {
        refuse(tr("Please choose a Model"), f.lne_Model);
        return false;
    }
    if (f.cmb_Grade->currentText().isEmpty()) {
        refuse(tr("Please choose a Grade"), f.cmb_Grade);
        return false;
    }
    return true;
}

void ZlcAddPredefValsUnitsDlg::OnAccept()
{
    quint32 nStart = 0;
    int nCount = 0;
    // Evaluated from left to right: the start and count are needed by confirmBlock, and the user
    // is asked to confirm only a run that has passed the checks.
    if (!checkStartAndCount(nStart, nCount) || !checkValues() || !confirmBlock(nStart, nCount))
        return;
    QStringList lCreated;
    const RunEnd end = createUnits(nStart, nCount, lastAllowedUnitId(), lCreated);
    // A run cut short at the range's end keeps and shows what it made.
    if (end != RunEnd::Failed && !lCreated.isEmpty()) {
        previewNewUnitLabels(lCreated);
        emit OnUnitsCreated();
        if (end == RunEnd::AllCreated)
            QMessageBox::information(this, boxTitle(), tr("Units successfully added."));
    }
    // Runs after a failed or shortened run as well, but not after refused input, which has
    // returned above.
    OnCalculateRangeStart();
}

void ZlcAddPredefValsUnitsDlg::bindRunValues(QSqlQuery &query) const
{
    const Form &f = *m_form;
    // The base class binds its own values first; the placeholders below come on top of them.
    ZlcAddUnitDlg::bindRunValues(query);
    // Decided once for the three columns that depend on it. With Pallet 42 chosen, WarehLocation
    // is empty, PackGroupType is "Pallet" and PackGroupNumber is 42. Without a package the
    // location is stored, the type is empty and the number is 0.
    const bool bPackage = isPackageChosen();
    const QList<QPair<const char *, QString>> texts{
        {":AssetTag", f.lne_AssetTag->text().trimmed()},
        {":ProductType", f.cmb_ProdType->currentText()},
        {":Manufacturer", f.cmb_Manufacturer->currentText()},
        {":Model", f.lne_Model->text().trimmed()},
        {":PartNumber", f.lne_PartNumber->text().trimmed()},
        {":Chassis", f.cmb_Chassis->currentText()},
        {":Grade", f.cmb_Grade->currentText()},
        {":ObservCodes", f.lne_Observations->text().trimmed()},
        {":ObservNotes", f.lne_Comments->text().trimmed()},
        // A unit goes into a package or onto a warehouse location, never both.
        {":WarehLocation", bPackage ? QString() : f.lne_WhLoc->text().trimmed()},
        {":PackGroupType", bPackage ? f.cmb_Package->currentData().toString() : QString()},
    };
    // columnText matters for the QString() cases above: they are null strings and would otherwise
    // be bound as NULL.
    for (const auto &text : texts)
        query.bindValue(QLatin1String(text.first), columnText(text.second));
    query.bindValue(QStringLiteral(":PackGroupNumber"), bPackage ? f.cmb_Package->currentText().toUInt() : 0u);
}

void ZlcAddPredefValsUnitsDlg::bindUnitValues(QSqlQuery &query)
{
    // The units are audited as they are made, by the server's clock.
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    query.bindValue(QStringLiteral(":Created"), pGlobal ? serverDateTime() : QString());
    query.bindValue(QStringLiteral(":Audited"), pGlobal ? serverDateTime() : QString());
    // Takes the workstation's clock, unlike the two times above. The result is "ZQM" and 17 digits
    // from year to millisecond; at 14:07:09.123 it ends in 140709123.
    query.bindValue(QStringLiteral(":HwID"), QStringLiteral("ZQM%1").arg(QDateTime::currentDateTime().toString(
                                                 QStringLiteral("yyyyMMddhhmmsszzz"))));
}
