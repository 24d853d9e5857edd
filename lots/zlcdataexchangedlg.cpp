/*
 * Exports the selected lot to a .bsdx file and imports such a file as a lot. Export writes the lot
 * to a temporary document, packs that into the chosen archive and remembers the folder. Import
 * first reads and checks the file, then hands the parsed JSON to the import object, which reports
 * back through two callbacks for progress and busy state. The busy flag is shared by both
 * directions, so one cannot start while the other runs.
 */
#include "lots/zlcdataexchangedlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QVariant>

#include "core/zlcglobal.h"
#include "lots/zlclotexchangefile.h"
#include "lots/zlclotexport.h"
#include "lots/zlclotimport.h"
#include "core/zlcpaneform.h"
#include "platform/zlcsettings.h"

namespace {

// Lower limit for each dimension separately: a size hint of 540 by 500 gives a dialog of 540 by
// 528.
const QSize kMinimumSize(509, 528);
// Settings key shared by export and import, so a folder used for one is offered for the other.
const char kFolderKey[] = "LastBSDXDir/Location";

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// Slashes would make folders of a lot number in the proposed file name.
QString fileNamePart(QString sNumber)
{
    // Both kinds of slash become hyphens: the lot number A/12\3 gives A-12-3.
    return sNumber.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
}

} // namespace

// The lot to export, the file to import with the choice of UnitIDs, the progress and the close button.
struct ZlcDataExchangeDlg::Form
{
    QLabel *lbl_ImpLotNumber = nullptr;
    QPushButton *btn_Export = nullptr;
    QLineEdit *lne_ImportFile = nullptr;
    QPushButton *btn_PickFile = nullptr;
    QRadioButton *rbt_UnitsMaintain = nullptr;
    QRadioButton *rbt_UnitsNewRange = nullptr;
    QPushButton *btn_Import = nullptr;
    QProgressBar *pgb_Progress = nullptr;
    QPushButton *btn_close = nullptr;
};

// The form is built before the import object, whose callbacks write to the progress bar and the
// buttons. The import object gets the dialog as its parent. A lot ID of 0 means no lot is
// selected: exporting is then refused, while importing remains possible.
ZlcDataExchangeDlg::ZlcDataExchangeDlg(QWidget *pParent, quint32 nLotID)
    : QDialog(pParent), m_form(new Form), m_nLotId(nLotID)
{
    Form &f = *m_form;
    buildForm();
    m_pImport = new ZlcLotImport(this, [this](int nDone, int nTotal) { showProgress(nDone, nTotal); },
                                 [this](bool bBusy) { setBusy(bBusy); });
    loadLotNumber();
    connect(f.btn_Export, &QPushButton::clicked, this, &ZlcDataExchangeDlg::OnExportLot);
    connect(f.btn_PickFile, &QPushButton::clicked, this, &ZlcDataExchangeDlg::OnPickFile);
    connect(f.btn_Import, &QPushButton::clicked, this, &ZlcDataExchangeDlg::OnImport);
    connect(f.btn_close, &QPushButton::clicked, this, &QDialog::close);
}

// Placed here because deleting the Form through unique_ptr needs its full definition, which the
// header lacks.
ZlcDataExchangeDlg::~ZlcDataExchangeDlg() = default;

// ---- form -----------------------------------------------------------------

void ZlcDataExchangeDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcDataExchangeDlg"));
    setWindowTitle(tr("Kelvaro Stalwen Data Exchange"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);
    pMainLayout->addWidget(buildExportBox());
    pMainLayout->addWidget(buildImportBox(), 1);

    auto *pProgressRow = new QHBoxLayout();
    auto *pProgressLabel = new QLabel(tr("Progress:"), pMain);
    pProgressLabel->setObjectName(QStringLiteral("label_2"));
    f.pgb_Progress = new QProgressBar(pMain);
    f.pgb_Progress->setObjectName(QStringLiteral("pgb_Progress"));
    f.pgb_Progress->setValue(0);
    pProgressRow->addWidget(pProgressLabel);
    pProgressRow->addWidget(f.pgb_Progress, 1);
    pMainLayout->addLayout(pProgressRow);

    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    f.btn_close = ZlcPaneForm::dialogButton(pMain, "btn_close", tr("Close"));
    pButtons->addWidget(f.btn_close);
    pMainLayout->addLayout(pButtons);

    // The size the form was drawn for, or more where this platform's fonts
    // need it; it does not change afterwards.
    setFixedSize(sizeHint().expandedTo(kMinimumSize));
}

// The box is created without a parent and receives one when buildForm() adds it to the main
// layout.
QGroupBox *ZlcDataExchangeDlg::buildExportBox()
{
    Form &f = *m_form;
    auto *pBox = new QGroupBox(tr("Export"));
    pBox->setObjectName(QStringLiteral("gbr_Export"));
    auto *pLayout = new QHBoxLayout(pBox);
    auto *pLot = new QLabel(tr("Selected Lot:"), pBox);
    pLot->setObjectName(QStringLiteral("lbl_Lot"));
    f.lbl_ImpLotNumber = new QLabel(pBox);
    f.lbl_ImpLotNumber->setObjectName(QStringLiteral("lbl_ImpLotNumber"));
    f.btn_Export = ZlcPaneForm::dialogButton(pBox, "btn_Export", tr("Export"));
    pLayout->addWidget(pLot);
    pLayout->addWidget(f.lbl_ImpLotNumber, 1);
    pLayout->addWidget(f.btn_Export);
    return pBox;
}

QGroupBox *ZlcDataExchangeDlg::buildImportBox()
{
    Form &f = *m_form;
    auto *pBox = new QGroupBox(tr("Import"));
    pBox->setObjectName(QStringLiteral("gbr_Import"));
    auto *pLayout = new QVBoxLayout(pBox);
    auto *pChoose = new QLabel(tr("Choose an Kelvaro Stalwen Data Exchange (.bsdx) file to import"), pBox);
    pChoose->setObjectName(QStringLiteral("lbl_ChooseFile"));
    pChoose->setWordWrap(true);
    pLayout->addWidget(pChoose);

    auto *pFileRow = new QHBoxLayout();
    f.lne_ImportFile = new QLineEdit(pBox);
    f.lne_ImportFile->setObjectName(QStringLiteral("lne_ImportFile"));
    f.lne_ImportFile->setPlaceholderText(tr("No file chosen"));
    f.btn_PickFile = ZlcPaneForm::dialogButton(pBox, "btn_PickFile", tr("Pick file"));
    pFileRow->addWidget(f.lne_ImportFile, 1);
    pFileRow->addWidget(f.btn_PickFile);
    pLayout->addLayout(pFileRow);

    auto *pUnitIds = new QGroupBox(tr("Choose how Unit IDs are assigned to the imported units:"), pBox);
    pUnitIds->setObjectName(QStringLiteral("grb_UnitIDs"));
    auto *pUnitIdsLayout = new QVBoxLayout(pUnitIds);
    f.rbt_UnitsMaintain = new QRadioButton(tr("Maintain Unit IDs from the import file"), pUnitIds);
    f.rbt_UnitsMaintain->setObjectName(QStringLiteral("rbt_UnitsMaintain"));
    // Keeping the file's Unit IDs is the default. The two buttons share a parent and so exclude
    // each other, which is why OnImport() needs to look at only one of them.
    f.rbt_UnitsMaintain->setChecked(true);
    f.rbt_UnitsNewRange = new QRadioButton(tr("Choose a range in which to create the new units"), pUnitIds);
    f.rbt_UnitsNewRange->setObjectName(QStringLiteral("rbt_UnitsNewRange"));
    pUnitIdsLayout->addWidget(f.rbt_UnitsMaintain);
    pUnitIdsLayout->addWidget(f.rbt_UnitsNewRange);
    pLayout->addWidget(pUnitIds);
    pLayout->addStretch(1);

    auto *pImportRow = new QHBoxLayout();
    pImportRow->addStretch(1);
    f.btn_Import = ZlcPaneForm::dialogButton(pBox, "btn_Import", tr("Import"));
    pImportRow->addWidget(f.btn_Import);
    pLayout->addLayout(pImportRow);
    return pBox;
}

// The label is more than display: OnExportLot() builds the proposed file name from it. A failed
// query or an unknown lot leaves it empty.
void ZlcDataExchangeDlg::loadLotNumber()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Number FROM Lots WHERE LotID = :LotID "));
    query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    if (!query.exec())
        return;
    while (query.next())
        m_form->lbl_ImpLotNumber->setText(query.value(0).toString());
}

quint32 ZlcDataExchangeDlg::newLotId() const
{
    return m_pImport->newLotId();
}

// The maximum is set first because QProgressBar ignores a value outside its range. With the bar
// still at the default maximum of 100, step 150 of 200 would be dropped if the value came first. A
// total of 0 turns the bar into a busy indicator.
void ZlcDataExchangeDlg::showProgress(int nDone, int nTotal)
{
    Form &f = *m_form;
    f.pgb_Progress->setMaximum(nTotal);
    f.pgb_Progress->setValue(nDone);
}

// Called directly around an export and through the callback during an import. The flag backs up
// the disabled buttons: both slots test it before they start.
void ZlcDataExchangeDlg::setBusy(bool bBusy)
{
    Form &f = *m_form;
    m_bBusy = bBusy;
    for (QPushButton *pButton : {f.btn_Export, f.btn_Import, f.btn_PickFile})
        pButton->setEnabled(!bBusy);
}

// Falls back to the user's documents folder until a folder has been stored. value(0) gives an
// empty string, not an error, when the platform names no such folder.
QString ZlcDataExchangeDlg::lastFolder() const
{
    const QString sDocuments = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    return ZlcSettings::value(QLatin1String(kFolderKey), sDocuments).toString();
}

void ZlcDataExchangeDlg::inform(const QString &sText)
{
    QMessageBox::information(this, boxTitle(), sText);
}

// ---- slots ----------------------------------------------------------------

void ZlcDataExchangeDlg::OnPickFile()
{
    const QString sFile = QFileDialog::getOpenFileName(this, tr("Open File"), lastFolder(),
                                                       ZlcLotExchangeFile::fileFilter());
    // Cancelling the dialog returns an empty name, and the path already in the edit is kept.
    if (!sFile.isEmpty())
        m_form->lne_ImportFile->setText(sFile);
}

// Each step that fails or is cancelled ends the export, and the success message comes only after
// the archive has been written. The temporary document is removed when the function returns,
// whichever way it does.
void ZlcDataExchangeDlg::OnExportLot()
{
    if (m_bBusy)
        return;
    if (m_nLotId == 0) {
        inform(tr("No Lot selected. Please select a lot before opening this dialog."));
        return;
    }
    // Lot A/12 is proposed as Lot_A-12.bsdx in the last used folder. The name is only a proposal;
    // the user may change it.
    const QString sProposed = QStringLiteral("%1/Lot_%2.bsdx")
                                  .arg(QDir(lastFolder()).absolutePath(), fileNamePart(m_form->lbl_ImpLotNumber->text()));
    const QString sFile =
        QFileDialog::getSaveFileName(this, tr("Save File"), sProposed, ZlcLotExchangeFile::fileFilter());
    if (sFile.isEmpty())
        return;

    // The document goes to a private temporary file first and the archive
    // deflates it from there, so a large lot is never held in memory whole.
    QTemporaryFile document;
    if (!document.open()) {
        QMessageBox::warning(this, boxTitle(),
                             tr("The export file could not be created. Please try exporting to another location, "
                                "or contact Kelvaro support."));
        return;
    }
    // Busy covers only the building of the document, the part that reports progress. It is
    // switched off before the result is tested, so a failed build also gives the buttons back.
    setBusy(true);
    ZlcLotExport lotExport(m_nLotId, [this](int nDone, int nTotal) { showProgress(nDone, nTotal); });
    const bool bBuilt = lotExport.writeDocument(document);
    setBusy(false);
    if (!bBuilt)
        return;
    // The flush must come first: the archive writer opens the document by name, so bytes still in
    // this object's buffer would be missing from the archive. If the flush fails, no archive is
    // written.
    if (!document.flush() || !ZlcLotExchangeFile::writeFromFile(sFile, document.fileName())) {
        QMessageBox::warning(this, boxTitle(),
                             tr("The export file could not be created. Please try exporting to another location, "
                                "or contact Kelvaro support."));
        return;
    }
    // Reached only after a successful write, so a folder where the export failed is not
    // remembered.
    ZlcSettings::setValue(QLatin1String(kFolderKey), QFileInfo(sFile).absolutePath());
    inform(tr("Export successful."));
}

// The import object is started only with a document that passed the checks of readImportFile().
// The flag it receives is true for a new range of Unit IDs and false for keeping those in the
// file.
void ZlcDataExchangeDlg::OnImport()
{
    if (m_bBusy)
        return;
    QJsonObject root;
    if (!readImportFile(root))
        return;
    m_pImport->run(root, m_form->rbt_UnitsNewRange->isChecked());
}

// Opens and checks the file; every refusal is shown here. The folder is
// remembered for every file that opened as an archive, refused or not.
bool ZlcDataExchangeDlg::readImportFile(QJsonObject &root)
{
    // Taken from the edit, so a typed path works as well as a picked one. An empty or wrong path
    // is left for the reader to judge.
    const QString sPath = m_form->lne_ImportFile->text();
    // The reader needs this installation's own setting to decide whether a file from a
    // double-auditing server can be accepted. Without a global instance it counts as off.
    const bool bDoubleAuditing = ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing();
    const ZlcLotExchangeFile::ReadResult result = ZlcLotExchangeFile::read(sPath, bDoubleAuditing, root);
    // Tested before the switch because this result must return without storing the folder.
    if (result == ZlcLotExchangeFile::NotAnArchive) {
        inform(tr("Invalid file."));
        return false;
    }
    ZlcSettings::setValue(QLatin1String(kFolderKey), QFileInfo(sPath).absolutePath());
    // Only Read returns true; the other results show their message and fall out to the common
    // false at the end.
    switch (result) {
    case ZlcLotExchangeFile::Read:
        return true;
    case ZlcLotExchangeFile::NoDocument:
        inform(tr("Unable to read Lot import file, please contact Kelvaro support."));
        break;
    case ZlcLotExchangeFile::WrongVersion:
        inform(tr("Incorrect Data Exchange file version"));
        break;
    case ZlcLotExchangeFile::FromDoubleAudit:
        inform(tr("Incompatible data: The chosen import file contains data from a server where double auditing "
                  "is enabled."));
        break;
    // Already dealt with above; listed so that the switch names this result too.
    case ZlcLotExchangeFile::NotAnArchive:
        break;
    }
    return false;
}
