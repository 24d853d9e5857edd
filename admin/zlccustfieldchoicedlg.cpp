/*
 * Edits the label, value and default mark of a single choice and writes them to the database. The
 * choice id steers it: 0 starts with empty inputs and inserts, another id loads its row and
 * updates it. Save trims and checks the inputs, writes the row, then takes the default mark from
 * the field's other choices, and accepts once these steps have succeeded. The statements run on
 * the connection named by the caller, and nothing is committed here.
 */
#include "admin/zlccustfieldchoicedlg.h"

#include "db/schemalengths.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "admin/maindialogframe.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"

namespace {

const int kWidth = 462;
const int kHeight = 230;
const int kLabelLength = SchemaLength::Clients_CustomData::VLabel;
const int kValueLengthCap = SchemaLength::Clients_CustomData::Value;

} // namespace

ZlcCustFieldChoiceDlg::ZlcCustFieldChoiceDlg(QWidget *pParent, quint32 nFieldId, quint32 nChoiceId,
                                             int nMaxValueLength, bool bLabelReadOnly, const QString &sConnection)
    : QDialog(pParent), m_nFieldId(nFieldId), m_nChoiceId(nChoiceId), m_sConnection(sConnection)
{
    buildForm();
    setWindowTitle(m_nChoiceId != 0 ? tr("Edit custom field choice") : tr("Add custom field choice"));
    connect(btn_Save, &QPushButton::clicked, this, &ZlcCustFieldChoiceDlg::OnSave);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The limits also cut what loadChoice puts into the inputs, not just what is typed.
    lne_Label->setMaxLength(kLabelLength);
    // The smaller limit wins: a destination column that takes 255 characters still gives the 60
    // that the choice's own Value column holds.
    lne_Value->setMaxLength(qMin(nMaxValueLength, kValueLengthCap));
    lne_Label->setReadOnly(bLabelReadOnly);
    if (m_nChoiceId != 0)
        loadChoice();
}

void ZlcCustFieldChoiceDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcCustFieldChoiceDlg"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    auto *pOuter = new QVBoxLayout(this);
    QFrame *pMain = mainDialogFrame(this);
    pOuter->addWidget(pMain);
    auto *pMainLayout = new QVBoxLayout(pMain);
    auto *pCtrls = new QFrame(pMain);
    pCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *pGrid = new QGridLayout(pCtrls);
    auto *pLabelCaption = new QLabel(tr("Label:"), pCtrls);
    pLabelCaption->setObjectName(QStringLiteral("lbl_Label"));
    lne_Label = new QLineEdit(pCtrls);
    lne_Label->setObjectName(QStringLiteral("lne_Label"));
    auto *pValueCaption = new QLabel(tr("Value:"), pCtrls);
    pValueCaption->setObjectName(QStringLiteral("lbl_Value"));
    lne_Value = new QLineEdit(pCtrls);
    lne_Value->setObjectName(QStringLiteral("lne_Value"));
    cbx_Default = new QCheckBox(tr("Default"), pCtrls);
    cbx_Default->setObjectName(QStringLiteral("cbx_Default"));
    pGrid->addWidget(pLabelCaption, 0, 0);
    pGrid->addWidget(lne_Label, 0, 1);
    pGrid->addWidget(pValueCaption, 1, 0);
    pGrid->addWidget(lne_Value, 1, 1);
    pGrid->addWidget(cbx_Default, 2, 1);
    pMainLayout->addWidget(pCtrls);
    pMainLayout->addStretch(1);
    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    btn_Save = new QPushButton(tr("Save"), pMain);
    btn_Save->setObjectName(QStringLiteral("btn_Save"));
    btn_Cancel = new QPushButton(tr("Cancel"), pMain);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    for (QPushButton *pButton : {btn_Save, btn_Cancel}) {
        pButton->setMinimumSize(80, 23);
        pButtons->addWidget(pButton);
    }
    pMainLayout->addLayout(pButtons);
}

// If the query fails or the row is gone, the inputs stay empty, and OnSave refuses them until both
// have text.
void ZlcCustFieldChoiceDlg::loadChoice()
{
    // The false keeps Qt from opening a closed connection here; the dialog works on the one its
    // caller has opened.
    QSqlQuery query(QSqlDatabase::database(m_sConnection, false));
    query.prepare(QStringLiteral("SELECT cc.VLabel, cc.Value, cc.Def FROM Clients_CustomData cc WHERE cc.ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nChoiceId);
    if (!query.exec() || !query.next())
        return;
    lne_Label->setText(query.value(0).toString());
    lne_Value->setText(query.value(1).toString());
    // A NULL reads as 0 and leaves the box unticked.
    cbx_Default->setChecked(query.value(2).toInt() != 0);
}

void ZlcCustFieldChoiceDlg::OnSave()
{
    // The trimmed texts are both checked and written, so an input of blanks counts as empty.
    const QString sLabel = lne_Label->text().trimmed();
    const QString sValue = lne_Value->text().trimmed();
    if (sLabel.isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Label cannot be empty."), QMessageBox::Ok);
        lne_Label->setFocus();
        return;
    }
    if (sValue.isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Value cannot be empty."), QMessageBox::Ok);
        lne_Value->setFocus();
        return;
    }
    // On failure the dialog stays open with the inputs untouched, so the user can correct them and
    // save again.
    if (!writeChoice(sLabel, sValue, cbx_Default->isChecked()))
        return;
    // Must follow writeChoice, which sets m_nChoiceId for a new row. With the id still 0, "ID <>
    // 0" would match the new row too and clear its own mark.
    if (cbx_Default->isChecked() && !clearOtherDefaults())
        return;
    accept();
}

// Inserts or updates depending on m_nChoiceId. The update leaves FieldID alone, so a choice stays
// with its field; the three bindings further down serve both statements.
bool ZlcCustFieldChoiceDlg::writeChoice(const QString &sLabel, const QString &sValue, bool bDefault)
{
    QSqlQuery query(QSqlDatabase::database(m_sConnection, false));
    if (m_nChoiceId != 0) {
        query.prepare(QStringLiteral("UPDATE Clients_CustomData SET VLabel = :label, Value = :value, Def = :def "
                                     "WHERE ID = :id"));
        query.bindValue(QStringLiteral(":id"), m_nChoiceId);
    } else {
        query.prepare(QStringLiteral("INSERT INTO Clients_CustomData (FieldID, VLabel, Value, Def) VALUES (:field, "
                                     ":label, :value, :def)"));
        query.bindValue(QStringLiteral(":field"), m_nFieldId);
    }
    query.bindValue(QStringLiteral(":label"), sLabel);
    query.bindValue(QStringLiteral(":value"), sValue);
    query.bindValue(QStringLiteral(":def"), bDefault ? 1 : 0);
    if (!query.exec()) {
        QMessageBox::critical(this, tr("Stalwen Manager"), sqlErrorText(query.lastError()), QMessageBox::Ok);
        return false;
    }
    // From here on a second Save updates the row it made instead of adding one more.
    if (m_nChoiceId == 0)
        m_nChoiceId = query.lastInsertId().toUInt();
    return true;
}

// With choices 4, 5 and 6 and 5 just saved as default, 4 and 6 get Def = 0. Unticking the box does
// not come here, so a field may end up with no default.
bool ZlcCustFieldChoiceDlg::clearOtherDefaults()
{
    QSqlQuery query(QSqlDatabase::database(m_sConnection, false));
    query.prepare(
        QStringLiteral("UPDATE Clients_CustomData cv SET cv.Def = 0 WHERE cv.FieldID = :field AND cv.ID <> :id"));
    query.bindValue(QStringLiteral(":field"), m_nFieldId);
    query.bindValue(QStringLiteral(":id"), m_nChoiceId);
    if (query.exec())
        return true;
    // The choice itself is already written at this point; another Save updates that same row and
    // tries this step again.
    QMessageBox::critical(this, tr("Stalwen Manager"), sqlErrorText(query.lastError()), QMessageBox::Ok);
    return false;
}
