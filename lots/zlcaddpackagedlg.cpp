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

ZlcAddPackageDlg::ZlcAddPackageDlg(QWidget *pParent, quint32 nPackageID)
    : QDialog(pParent), m_nPackageId(nPackageID), m_bNewPackage(nPackageID == 0)
{
    buildForm();
    prepareForm();
}

// ---- form -----------------------------------------------------------------

void ZlcAddPackageDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcAddPackageDlg"));
    resize(418, 307);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    pOuter->addWidget(frm_Main);
    auto *pMain = new QVBoxLayout(frm_Main);

    frm_Ctrls = new QFrame(frm_Main);
    frm_Ctrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *pGrid = new QGridLayout(frm_Ctrls);
    pMain->addWidget(frm_Ctrls);

    addLabel(pGrid, frm_Ctrls, "lbl_Type", tr("Type:"), 0, 0);
    cmb_PGType = new QComboBox(frm_Ctrls);
    cmb_PGType->setObjectName(QStringLiteral("cmb_PGType"));
    cmb_PGType->setEditable(true);
    cmb_PGType->lineEdit()->setMaxLength(SchemaLength::Units_Packaging::PackGroupType);
    pGrid->addWidget(cmb_PGType, 0, 1, 1, 5);

    addLabel(pGrid, frm_Ctrls, "lbl_Number", tr("Number:"), 1, 0);
    lne_PGNumber = makeEdit(frm_Ctrls, "lne_PGNumber", Qt::AlignLeft);
    pGrid->addWidget(lne_PGNumber, 1, 1, 1, 5);

    addLabel(pGrid, frm_Ctrls, "lbl_Location", tr("Location:"), 2, 0);
    lne_Location = makeEdit(frm_Ctrls, "lne_Location", Qt::AlignLeft);
    lne_Location->setMaxLength(SchemaLength::Units_Packaging::WarehLocation);
    pGrid->addWidget(lne_Location, 2, 1, 1, 5);

    addLabel(pGrid, frm_Ctrls, "lbl_Status", tr("Status:"), 3, 0);
    lbl_StatusValue = addLabel(pGrid, frm_Ctrls, "lbl_StatusValue", tr("Open"), 3, 1);

    addLabel(pGrid, frm_Ctrls, "lbl_Weight", tr("Weight:"), 4, 0);
    lne_Weight = addMeasureEdit("lne_Weight");
    pGrid->addWidget(lne_Weight, 4, 1);

    addLabel(pGrid, frm_Ctrls, "lbl_Length", tr("Length:"), 5, 0);
    lne_Length = addMeasureEdit("lne_Length");
    pGrid->addWidget(lne_Length, 5, 1);
    addLabel(pGrid, frm_Ctrls, "lbl_Width", tr("Width:"), 5, 2);
    lne_Width = addMeasureEdit("lne_Width");
    pGrid->addWidget(lne_Width, 5, 3);
    addLabel(pGrid, frm_Ctrls, "lbl_Height", tr("Height:"), 5, 4);
    lne_Height = addMeasureEdit("lne_Height");
    pGrid->addWidget(lne_Height, 5, 5);

    addLabel(pGrid, frm_Ctrls, "lbl_Comments", tr("Comments:"), 6, 0);
    edt_Comments = new QPlainTextEdit(frm_Ctrls);
    edt_Comments->setObjectName(QStringLiteral("edt_Comments"));
    edt_Comments->setMaximumHeight(41);
    edt_Comments->setTabChangesFocus(true);
    PlainTextLimit::setMaxLength(edt_Comments, kMaxCommentLength);
    pGrid->addWidget(edt_Comments, 6, 1, 1, 5);

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    btn_Save = new QPushButton(tr("Save"), frm_Main);
    btn_Save->setObjectName(QStringLiteral("btn_Save"));
    btn_Cancel = new QPushButton(tr("Cancel"), frm_Main);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    pButtons->addWidget(btn_Save);
    pButtons->addWidget(btn_Cancel);
    pMain->addLayout(pButtons);

    setTabOrder(cmb_PGType, lne_PGNumber);
    setTabOrder(lne_PGNumber, lne_Location);
    setTabOrder(lne_Location, lne_Weight);
    setTabOrder(lne_Weight, lne_Length);
    setTabOrder(lne_Length, lne_Width);
    setTabOrder(lne_Width, lne_Height);
    setTabOrder(lne_Height, edt_Comments);
    setTabOrder(edt_Comments, btn_Save);
}

QLineEdit *ZlcAddPackageDlg::addMeasureEdit(const char *pName)
{
    return makeEdit(frm_Ctrls, pName, Qt::AlignRight);
}

// ---- preparing ------------------------------------------------------------

void ZlcAddPackageDlg::prepareForm()
{
    setWindowTitle(m_bNewPackage ? tr("Add new package") : tr("Edit package"));
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    fillTypes();
    loadPackage();
    cmb_PGType->lineEdit()->setReadOnly(true);
    attachValidators();
    connectControls();
}

void ZlcAddPackageDlg::fillTypes()
{
    cmb_PGType->clear();
    cmb_PGType->addItems({QString(), QStringLiteral("Box"), QStringLiteral("Pallet"), QStringLiteral("Other")});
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
    cmb_PGType->setCurrentIndex(0);
    uint nNext = 0;
    QSqlQuery query(database());
    if (query.exec(QStringLiteral("SELECT MAX(PackGroupNumber) + 1 FROM Units_Packaging ")) && query.next())
        nNext = query.value(0).toUInt();
    lne_PGNumber->setText(QString::number(nNext));
    lbl_StatusValue->setText(QStringLiteral("Open"));
    for (QLineEdit *pEdit : {lne_Weight, lne_Length, lne_Width, lne_Height})
        pEdit->setText(formatMeasure(0.0));
    lne_Location->clear();
    edt_Comments->clear();
}

void ZlcAddPackageDlg::loadExistingPackage()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT * FROM Units_Packaging WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nPackageId);
    if (!query.exec() || !query.next())
        return;
    const QSqlRecord record = query.record();
    auto value = [&](const char *pName) { return query.value(record.indexOf(QLatin1String(pName))); };
    m_bLoaded = true;
    m_sOldType = value("PackGroupType").toString();
    m_sOldNumber = value("PackGroupNumber").toString();
    cmb_PGType->setEditText(m_sOldType);
    lne_PGNumber->setText(m_sOldNumber);
    lne_Location->setText(value("WarehLocation").toString());
    lbl_StatusValue->setText(value("Status").toString());
    lne_Weight->setText(formatMeasure(value("Weight").toDouble()));
    lne_Length->setText(formatMeasure(value("Length").toDouble()));
    lne_Width->setText(formatMeasure(value("Width").toDouble()));
    lne_Height->setText(formatMeasure(value("Height").toDouble()));
    edt_Comments->setPlainText(value("Comments").toString());
}

void ZlcAddPackageDlg::attachValidators()
{
    for (QLineEdit *pEdit : {lne_Weight, lne_Length, lne_Width, lne_Height}) {
        auto *pValidator = new QDoubleValidator(0, 999999, 2, pEdit);
        pValidator->setLocale(QLocale());
        pEdit->setValidator(pValidator);
    }
    lne_PGNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(kNumberPattern)), lne_PGNumber));
}

void ZlcAddPackageDlg::connectControls()
{
    connect(btn_Save, &QPushButton::clicked, this, &ZlcAddPackageDlg::OnSave);
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlcAddPackageDlg::OnCancel);
    connect(edt_Comments, &QPlainTextEdit::textChanged, this, &ZlcAddPackageDlg::OnCommentValidateInputLength);
}

QString ZlcAddPackageDlg::formatMeasure(double value) const
{
    return QLocale().toString(value, 'f', 2);
}

double ZlcAddPackageDlg::measureValue(const QLineEdit *pEdit) const
{
    bool bOk = false;
    const double value = QLocale().toDouble(pEdit->text(), &bOk);
    return bOk ? value : 0.0;
}

// ---- slots ----------------------------------------------------------------

void ZlcAddPackageDlg::OnCommentValidateInputLength()
{
    PlainTextLimit::enforce(edt_Comments);
}

void ZlcAddPackageDlg::OnCancel()
{
    reject();
}

void ZlcAddPackageDlg::refuse(const QString &sText, QWidget *pFocus)
{
    QMessageBox::information(this, QStringLiteral("Kelvaro ZQM"), sText, QMessageBox::Ok);
    if (pFocus)
        pFocus->setFocus();
}

bool ZlcAddPackageDlg::numberIsTaken() const
{
    QSqlQuery query(database());
    query.prepare(m_bNewPackage
                      ? QStringLiteral("SELECT COUNT(*) FROM Units_Packaging WHERE PackGroupNumber = :number")
                      : QStringLiteral("SELECT COUNT(*) FROM Units_Packaging WHERE PackGroupNumber = :number "
                                       "AND ID <> :id"));
    query.bindValue(QStringLiteral(":number"), lne_PGNumber->text());
    if (!m_bNewPackage)
        query.bindValue(QStringLiteral(":id"), m_nPackageId);
    // A failed check lets the save try; the unique key still guards it.
    if (!query.exec() || !query.next())
        return false;
    return query.value(0).toInt() > 0;
}

bool ZlcAddPackageDlg::validatePackage()
{
    if (cmb_PGType->currentText().isEmpty()) {
        refuse(tr("Please choose a type."), cmb_PGType);
        return false;
    }
    if (lne_PGNumber->text().isEmpty()) {
        refuse(tr("Please enter a package number."), lne_PGNumber);
        return false;
    }
    if (numberIsTaken()) {
        refuse(tr("There is already a package with this number. Please choose another."), lne_PGNumber);
        return false;
    }
    return true;
}

bool ZlcAddPackageDlg::writePackage()
{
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
    query.bindValue(QStringLiteral(":PackGroupType"), cmb_PGType->currentText());
    query.bindValue(QStringLiteral(":PackGroupNumber"), lne_PGNumber->text());
    query.bindValue(QStringLiteral(":WarehLocation"), lne_Location->text());
    query.bindValue(QStringLiteral(":Status"), lbl_StatusValue->text());
    query.bindValue(QStringLiteral(":Weight"), measureValue(lne_Weight));
    query.bindValue(QStringLiteral(":Length"), measureValue(lne_Length));
    query.bindValue(QStringLiteral(":Width"), measureValue(lne_Width));
    query.bindValue(QStringLiteral(":Height"), measureValue(lne_Height));
    query.bindValue(QStringLiteral(":Comments"), edt_Comments->toPlainText().simplified());
    if (query.exec())
        return true;
    qDebug() << query.lastError().text();
    return false;
}

bool ZlcAddPackageDlg::moveUnits()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Units SET PackGroupType=:pgtNew, PackGroupNumber=:pgnNew "
                                 "WHERE PackGroupType=:pgtOld AND PackGroupNumber=:pgnOld "));
    query.bindValue(QStringLiteral(":pgtNew"), cmb_PGType->currentText());
    query.bindValue(QStringLiteral(":pgnNew"), lne_PGNumber->text());
    query.bindValue(QStringLiteral(":pgtOld"), m_sOldType);
    query.bindValue(QStringLiteral(":pgnOld"), m_sOldNumber);
    if (query.exec())
        return true;
    qDebug() << query.lastError().text();
    return false;
}

void ZlcAddPackageDlg::OnSave()
{
    if (!validatePackage())
        return;
    // The dialog stays open when the save does not go through as a whole.
    SqlTransaction transaction(database());
    if (!transaction.begin() || !writePackage())
        return;
    if (!m_bNewPackage && m_bLoaded && !moveUnits())
        return;
    if (transaction.commit())
        accept();
}
