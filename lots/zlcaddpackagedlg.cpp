/*
 * Builds the package form in code, fills it from the package's row or with defaults for a new one,
 * and writes it back to Units_Packaging. The constructor does the building and loading; afterwards
 * the widgets held in Form are the working copy, and saving reads them directly. Loading an
 * existing row also notes its type and number, because units refer to their package by that pair
 * and moveUnits needs the old values to find them. OnSave ties the steps together: validate, write
 * the row, move the units, commit.
 */
#include "lots/zlcaddpackagedlg.h"
#include "db/schemalengths.h"

#include <QComboBox>
#include <QDebug>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "widgets/grid/plaintextlimit.h"
#include "widgets/zlxframestyle.h"

namespace {

// The form allows less than the column holds.
const int kMaxCommentLength = 200;
// Package numbers are stored unsigned; nine digits always fit.
const char kNumberPattern[] = "[0-9]{0,9}";

// The false argument keeps Qt from opening a closed connection here: the connection is used as it
// is, and queries on a closed one simply fail.
QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

QLabel *addLabel(QGridLayout *pGrid, QWidget *pParent, const char *pName, const QString &sText, int row, int column)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pGrid->addWidget(pLabel, row, column);
    return pLabel;
}

QLineEdit *makeEdit(QWidget *pParent, const char *pName, Qt::Alignment alignment)
{
    auto *pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QLatin1String(pName));
    pEdit->setAlignment(alignment | Qt::AlignVCenter);
    return pEdit;
}

} // namespace

// Holds plain pointers and owns nothing: the widgets belong to their Qt parents and are deleted
// with the dialog.
struct ZlcAddPackageDlg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_Ctrls = nullptr;
    QComboBox *cmb_PGType = nullptr;
    QLineEdit *lne_PGNumber = nullptr;
    QLineEdit *lne_Location = nullptr;
    QLabel *lbl_StatusValue = nullptr;
    QLineEdit *lne_Weight = nullptr;
    QLineEdit *lne_Length = nullptr;
    QLineEdit *lne_Width = nullptr;
    QLineEdit *lne_Height = nullptr;
    QPlainTextEdit *edt_Comments = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

// An ID of 0 is what marks a new package. The mode is fixed here and decides later between INSERT
// and UPDATE.
ZlcAddPackageDlg::ZlcAddPackageDlg(QWidget *pParent, quint32 nPackageID)
    : QDialog(pParent), m_form(new Form), m_nPackageId(nPackageID), m_bNewPackage(nPackageID == 0)
{
    buildForm();
    prepareForm();
}

// Defined here and not in the header, because unique_ptr can delete Form only where the struct is
// complete.
ZlcAddPackageDlg::~ZlcAddPackageDlg() = default;

// ---- form -----------------------------------------------------------------

void ZlcAddPackageDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcAddPackageDlg"));
    resize(418, 307);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    pOuter->addWidget(f.frm_Main);
    auto *pMain = new QVBoxLayout(f.frm_Main);

    f.frm_Ctrls = new QFrame(f.frm_Main);
    f.frm_Ctrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *pGrid = new QGridLayout(f.frm_Ctrls);
    pMain->addWidget(f.frm_Ctrls);

    addLabel(pGrid, f.frm_Ctrls, "lbl_Type", tr("Type:"), 0, 0);
    f.cmb_PGType = new QComboBox(f.frm_Ctrls);
    f.cmb_PGType->setObjectName(QStringLiteral("cmb_PGType"));
    // The box has to be editable: lineEdit() is null otherwise, and the calls on it here and in
    // prepareForm would crash. prepareForm makes the edit read-only, so the user still picks from
    // the list.
    f.cmb_PGType->setEditable(true);
    f.cmb_PGType->lineEdit()->setMaxLength(SchemaLength::Units_Packaging::PackGroupType);
    pGrid->addWidget(f.cmb_PGType, 0, 1, 1, 5);

    addLabel(pGrid, f.frm_Ctrls, "lbl_Number", tr("Number:"), 1, 0);
    f.lne_PGNumber = makeEdit(f.frm_Ctrls, "lne_PGNumber", Qt::AlignLeft);
    pGrid->addWidget(f.lne_PGNumber, 1, 1, 1, 5);

    addLabel(pGrid, f.frm_Ctrls, "lbl_Location", tr("Location:"), 2, 0);
    f.lne_Location = makeEdit(f.frm_Ctrls, "lne_Location", Qt::AlignLeft);
    f.lne_Location->setMaxLength(SchemaLength::Units_Packaging::WarehLocation);
    pGrid->addWidget(f.lne_Location, 2, 1, 1, 5);

    addLabel(pGrid, f.frm_Ctrls, "lbl_Status", tr("Status:"), 3, 0);
    f.lbl_StatusValue = addLabel(pGrid, f.frm_Ctrls, "lbl_StatusValue", tr("Open"), 3, 1);

    addLabel(pGrid, f.frm_Ctrls, "lbl_Weight", tr("Weight:"), 4, 0);
    f.lne_Weight = addMeasureEdit("lne_Weight");
    pGrid->addWidget(f.lne_Weight, 4, 1);

    addLabel(pGrid, f.frm_Ctrls, "lbl_Length", tr("Length:"), 5, 0);
    f.lne_Length = addMeasureEdit("lne_Length");
    pGrid->addWidget(f.lne_Length, 5, 1);
    addLabel(pGrid, f.frm_Ctrls, "lbl_Width", tr("Width:"), 5, 2);
    f.lne_Width = addMeasureEdit("lne_Width");
    pGrid->addWidget(f.lne_Width, 5, 3);
    addLabel(pGrid, f.frm_Ctrls, "lbl_Height", tr("Height:"), 5, 4);
    f.lne_Height = addMeasureEdit("lne_Height");
    pGrid->addWidget(f.lne_Height, 5, 5);

    addLabel(pGrid, f.frm_Ctrls, "lbl_Comments", tr("Comments:"), 6, 0);
    f.edt_Comments = new QPlainTextEdit(f.frm_Ctrls);
    f.edt_Comments->setObjectName(QStringLiteral("edt_Comments"));
    f.edt_Comments->setMaximumHeight(41);
    // Tab moves on to the next field instead of putting a tab character into the comment.
    f.edt_Comments->setTabChangesFocus(true);
    PlainTextLimit::setMaxLength(f.edt_Comments, kMaxCommentLength);
    pGrid->addWidget(f.edt_Comments, 6, 1, 1, 5);

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    f.btn_Save = new QPushButton(tr("Save"), f.frm_Main);
    f.btn_Save->setObjectName(QStringLiteral("btn_Save"));
    f.btn_Cancel = new QPushButton(tr("Cancel"), f.frm_Main);
    f.btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    pButtons->addWidget(f.btn_Save);
    pButtons->addWidget(f.btn_Cancel);
    pMain->addLayout(pButtons);

    setTabOrder(f.cmb_PGType, f.lne_PGNumber);
    setTabOrder(f.lne_PGNumber, f.lne_Location);
    setTabOrder(f.lne_Location, f.lne_Weight);
    setTabOrder(f.lne_Weight, f.lne_Length);
    setTabOrder(f.lne_Length, f.lne_Width);
    setTabOrder(f.lne_Width, f.lne_Height);
    setTabOrder(f.lne_Height, f.edt_Comments);
    setTabOrder(f.edt_Comments, f.btn_Save);
}

// Needs frm_Ctrls to exist already, as it becomes the parent. The validator is added later by
// attachValidators.
QLineEdit *ZlcAddPackageDlg::addMeasureEdit(const char *pName)
{
    return makeEdit(m_form->frm_Ctrls, pName, Qt::AlignRight);
}

// ---- preparing ------------------------------------------------------------

void ZlcAddPackageDlg::prepareForm()
{
    // The order matters. fillTypes clears the type box and would wipe a loaded type if it ran
    // after loadPackage. The signals are connected last, so filling the comment field while
    // loading does not call the length slot.
    Form &f = *m_form;
    setWindowTitle(m_bNewPackage ? tr("Add new package") : tr("Edit package"));
    // The sheet is made from the frame's object name, which buildForm therefore has to set first.
    f.frm_Main->setStyleSheet(ZlxFrameStyle::sheet(f.frm_Main->objectName(), 3, QString()));
    fillTypes();
    loadPackage();
    f.cmb_PGType->lineEdit()->setReadOnly(true);
    attachValidators();
    connectControls();
}

void ZlcAddPackageDlg::fillTypes()
{
    Form &f = *m_form;
    f.cmb_PGType->clear();
    // The empty first entry is what a new package starts with; validatePackage refuses it, so the
    // user has to make a choice.
    f.cmb_PGType->addItems({QString(), QStringLiteral("Box"), QStringLiteral("Pallet"), QStringLiteral("Other")});
}

void ZlcAddPackageDlg::loadPackage()
{
    if (m_bNewPackage)
        loadNewPackage();
    else
        loadExistingPackage();
}

void ZlcAddPackageDlg::loadNewPackage()
{
    Form &f = *m_form;
    f.cmb_PGType->setCurrentIndex(0);
    uint nNext = 0;
    QSqlQuery query(database());
    // Suggests the highest number plus one: 41 leads to 42. On an empty table MAX is NULL, NULL +
    // 1 is NULL too, and toUInt makes it 0; a failed query also leaves 0. It is only a suggestion,
    // which the user can change and numberIsTaken checks on saving.
    if (query.exec(QStringLiteral("SELECT MAX(PackGroupNumber) + 1 FROM Units_Packaging ")) && query.next())
        nNext = query.value(0).toUInt();
    f.lne_PGNumber->setText(QString::number(nNext));
    // Left untranslated on purpose of the data: writePackage stores the label's text in Status,
    // and the dialog for predefined units lists packages with Status = 'Open'.
    f.lbl_StatusValue->setText(QStringLiteral("Open"));
    for (QLineEdit *pEdit : {f.lne_Weight, f.lne_Length, f.lne_Width, f.lne_Height})
        pEdit->setText(formatMeasure(0.0));
    f.lne_Location->clear();
    f.edt_Comments->clear();
}

// If the row cannot be read, the method leaves early with m_bLoaded still false and the old type
// and number empty. OnSave then skips moveUnits.
void ZlcAddPackageDlg::loadExistingPackage()
{
    Form &f = *m_form;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT * FROM Units_Packaging WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nPackageId);
    if (!query.exec() || !query.next())
        return;
    const QSqlRecord record = query.record();
    // Looks columns up by name, so the SELECT * does not depend on their order. An unknown name
    // gives index -1 and an invalid value, which reads as an empty text or 0.
    auto value = [&](const char *pName) { return query.value(record.indexOf(QLatin1String(pName))); };
    m_bLoaded = true;
    // These two keep the values from the database while the user edits the fields. moveUnits finds
    // the package's units by them.
    m_sOldType = value("PackGroupType").toString();
    m_sOldNumber = value("PackGroupNumber").toString();
    // Shows the stored type even if it is not among the list's entries. The current index does not
    // follow, which is why validating and saving read currentText().
    f.cmb_PGType->setEditText(m_sOldType);
    f.lne_PGNumber->setText(m_sOldNumber);
    f.lne_Location->setText(value("WarehLocation").toString());
    f.lbl_StatusValue->setText(value("Status").toString());
    f.lne_Weight->setText(formatMeasure(value("Weight").toDouble()));
    f.lne_Length->setText(formatMeasure(value("Length").toDouble()));
    f.lne_Width->setText(formatMeasure(value("Width").toDouble()));
    f.lne_Height->setText(formatMeasure(value("Height").toDouble()));
    f.edt_Comments->setPlainText(value("Comments").toString());
}

void ZlcAddPackageDlg::attachValidators()
{
    Form &f = *m_form;
    // The validators limit what is typed, not what setText puts in. They use the same default
    // locale as formatMeasure and measureValue, so the decimal sign accepted here is the one read
    // back on saving. Each validator is owned by its edit.
    for (QLineEdit *pEdit : {f.lne_Weight, f.lne_Length, f.lne_Width, f.lne_Height}) {
        auto *pValidator = new QDoubleValidator(0, 999999, 2, pEdit);
        pValidator->setLocale(QLocale());
        pEdit->setValidator(pValidator);
    }
    // The pattern also matches an empty text, so the test for a missing number is left to
    // validatePackage.
    f.lne_PGNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(kNumberPattern)), f.lne_PGNumber));
}

void ZlcAddPackageDlg::connectControls()
{
    Form &f = *m_form;
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlcAddPackageDlg::OnSave);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlcAddPackageDlg::OnCancel);
    connect(f.edt_Comments, &QPlainTextEdit::textChanged, this, &ZlcAddPackageDlg::OnCommentValidateInputLength);
}

// Gives two decimals in the default locale: 1234.5 becomes "1,234.50" in US English and "1.234,50"
// in German. A stored value with more decimals is rounded for display, and saving writes the
// rounded one: 1.256 comes back as 1.26.
QString ZlcAddPackageDlg::formatMeasure(double value) const
{
    return QLocale().toString(value, 'f', 2);
}

// The counterpart of formatMeasure. An empty or unreadable text counts as 0.0, so a measure left
// blank does not stop the save.
double ZlcAddPackageDlg::measureValue(const QLineEdit *pEdit) const
{
    bool bOk = false;
    const double value = QLocale().toDouble(pEdit->text(), &bOk);
    return bOk ? value : 0.0;
}

// ---- slots ----------------------------------------------------------------

void ZlcAddPackageDlg::OnCommentValidateInputLength()
{
    PlainTextLimit::enforce(m_form->edt_Comments);
}

void ZlcAddPackageDlg::OnCancel()
{
    reject();
}

// pFocus may be null; the message is then shown without moving the focus.
void ZlcAddPackageDlg::refuse(const QString &sText, QWidget *pFocus)
{
    QMessageBox::information(this, QStringLiteral("Kelvaro ZQM"), sText, QMessageBox::Ok);
    if (pFocus)
        pFocus->setFocus();
}

// The type plays no part: a Box 42 blocks a Pallet 42. An edit leaves its own row out of the
// count, otherwise saving without a new number would be refused.
bool ZlcAddPackageDlg::numberIsTaken() const
{
    QSqlQuery query(database());
    query.prepare(m_bNewPackage
                      ? QStringLiteral("SELECT COUNT(*) FROM Units_Packaging WHERE PackGroupNumber = :number")
                      : QStringLiteral("SELECT COUNT(*) FROM Units_Packaging WHERE PackGroupNumber = :number "
                                       "AND ID <> :id"));
    query.bindValue(QStringLiteral(":number"), m_form->lne_PGNumber->text());
    if (!m_bNewPackage)
        query.bindValue(QStringLiteral(":id"), m_nPackageId);
    // A failed check lets the save try; the unique key still guards it.
    if (!query.exec() || !query.next())
        return false;
    return query.value(0).toInt() > 0;
}

// Goes from the plain field checks to the database query, so numberIsTaken runs only with a type
// and a number filled in. The measures, location and comments may stay empty.
bool ZlcAddPackageDlg::validatePackage()
{
    Form &f = *m_form;
    if (f.cmb_PGType->currentText().isEmpty()) {
        refuse(tr("Please choose a type."), f.cmb_PGType);
        return false;
    }
    if (f.lne_PGNumber->text().isEmpty()) {
        refuse(tr("Please enter a package number."), f.lne_PGNumber);
        return false;
    }
    if (numberIsTaken()) {
        refuse(tr("There is already a package with this number. Please choose another."), f.lne_PGNumber);
        return false;
    }
    return true;
}

// Both statements share their placeholder names apart from :ID, which the UPDATE alone has. The
// INSERT names no ID, so the database has to supply it. An error goes to the debug output, and
// false makes OnSave stop before the commit.
bool ZlcAddPackageDlg::writePackage()
{
    Form &f = *m_form;
    QSqlQuery query(database());
    if (m_bNewPackage) {
        query.prepare(QStringLiteral(
            "INSERT INTO Units_Packaging (PackGroupType, PackGroupNumber, WarehLocation, Status, Weight, Length, "
            "Width, Height, Comments) VALUES(:PackGroupType, :PackGroupNumber, :WarehLocation, :Status, :Weight, "
            ":Length, :Width, :Height, :Comments)"));
    } else {
        query.prepare(QStringLiteral(
            "UPDATE Units_Packaging SET PackGroupType=:PackGroupType, PackGroupNumber=:PackGroupNumber, "
            "WarehLocation=:WarehLocation, Status=:Status, Weight=:Weight, Length=:Length, Width=:Width, "
            "Height=:Height, Comments=:Comments WHERE ID=:ID"));
        query.bindValue(QStringLiteral(":ID"), m_nPackageId);
    }
    query.bindValue(QStringLiteral(":PackGroupType"), f.cmb_PGType->currentText());
    query.bindValue(QStringLiteral(":PackGroupNumber"), f.lne_PGNumber->text());
    query.bindValue(QStringLiteral(":WarehLocation"), f.lne_Location->text());
    // Comes from a label the user cannot edit, so saving an edit writes back the status that was
    // loaded.
    query.bindValue(QStringLiteral(":Status"), f.lbl_StatusValue->text());
    query.bindValue(QStringLiteral(":Weight"), measureValue(f.lne_Weight));
    query.bindValue(QStringLiteral(":Length"), measureValue(f.lne_Length));
    query.bindValue(QStringLiteral(":Width"), measureValue(f.lne_Width));
    query.bindValue(QStringLiteral(":Height"), measureValue(f.lne_Height));
    query.bindValue(QStringLiteral(":Comments"), f.edt_Comments->toPlainText().simplified());
    if (query.exec())
        return true;
    qDebug() << query.lastError().text();
    return false;
}

// Units point to their package by type and number, not by ID, so a changed pair has to be carried
// over to them. Turning Box 12 into Pallet 15 rewrites the units that hold Box and 12. If the pair
// is unchanged, the same values are written again.
bool ZlcAddPackageDlg::moveUnits()
{
    Form &f = *m_form;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Units SET PackGroupType=:pgtNew, PackGroupNumber=:pgnNew "
                                 "WHERE PackGroupType=:pgtOld AND PackGroupNumber=:pgnOld "));
    query.bindValue(QStringLiteral(":pgtNew"), f.cmb_PGType->currentText());
    query.bindValue(QStringLiteral(":pgnNew"), f.lne_PGNumber->text());
    query.bindValue(QStringLiteral(":pgtOld"), m_sOldType);
    query.bindValue(QStringLiteral(":pgnOld"), m_sOldNumber);
    if (query.exec())
        return true;
    qDebug() << query.lastError().text();
    return false;
}

// Validation with its message boxes comes before the transaction starts, so no transaction is held
// open while the user reads them. The commit is reached only after both writes have succeeded.
void ZlcAddPackageDlg::OnSave()
{
    if (!validatePackage())
        return;
    // The dialog stays open when the save does not go through as a whole.
    SqlTransaction transaction(database());
    if (!transaction.begin() || !writePackage())
        return;
    // A new package has no old type and number to look units up by, so the step is for edits
    // alone.
    if (!m_bNewPackage && m_bLoaded && !moveUnits())
        return;
    if (transaction.commit())
        accept();
}
