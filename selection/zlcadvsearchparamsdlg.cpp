/*
 * Asks for the dates a search condition leaves open and returns them as text. The constructor
 * builds the form, sets both fields to the current day of the search clock and disables the ones
 * not needed. The caller reads initialDate and finalDate after the dialog was accepted.
 */
#include "selection/zlcadvsearchparamsdlg.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "selection/zlcsearchclock.h"

namespace {

const int kWidth = 354;
const int kHeight = 201;

// Uses a fixed format rather than that of the user's locale, so the text is the same on every
// machine.
QString dateText(const QDateEdit *pField)
{
    const QDate date = pField->date();
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

ZlcAdvSearchParamsDlg::ZlcAdvSearchParamsDlg(QWidget *pParent, bool bInitialNeeded, bool bFinalNeeded)
    : QDialog(pParent)
{
    // Must come first: it creates the fields and buttons that the following lines use.
    buildForm();
    setupField(dte_Init, bInitialNeeded);
    setupField(dte_Fin, bFinalNeeded);
    connect(btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ZlcAdvSearchParamsDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcAdvSearchParamsDlg"));
    setWindowTitle(tr("Date parameters"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The form's size is a minimum: the fonts here are wider.
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);

    auto *pCtrls = new QFrame(pMain);
    pCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *pForm = new QFormLayout(pCtrls);
    auto *pInitLabel = new QLabel(tr("Initial date:"), pCtrls);
    pInitLabel->setObjectName(QStringLiteral("lbl_Init"));
    dte_Init = new QDateEdit(pCtrls);
    dte_Init->setObjectName(QStringLiteral("dte_Init"));
    auto *pFinLabel = new QLabel(tr("Final date:"), pCtrls);
    pFinLabel->setObjectName(QStringLiteral("lbl_Fin"));
    dte_Fin = new QDateEdit(pCtrls);
    dte_Fin->setObjectName(QStringLiteral("dte_Fin"));
    for (QDateEdit *pField : {dte_Init, dte_Fin}) {
        pField->setCalendarPopup(true);
        pField->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    pForm->addRow(pInitLabel, dte_Init);
    pForm->addRow(pFinLabel, dte_Fin);
    pMainLayout->addWidget(pCtrls, 1);

    auto *pBottom = new QFrame(pMain);
    pBottom->setObjectName(QStringLiteral("frm_bottom"));
    auto *pButtons = new QHBoxLayout(pBottom);
    pButtons->addStretch(1);
    btn_OK = ZlcPaneForm::dialogButton(pBottom, "btn_OK", tr("Ok"));
    // Enter accepts the dates as they stand, which is today for a field the user left alone.
    btn_OK->setDefault(true);
    btn_Cancel = ZlcPaneForm::dialogButton(pBottom, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(btn_OK);
    pButtons->addWidget(btn_Cancel);
    pMainLayout->addWidget(pBottom);
}

// Both kinds of field get today's date; one that is not needed also gets it as its minimum, which
// makes it look empty.
void ZlcAdvSearchParamsDlg::setupField(QDateEdit *pField, bool bNeeded)
{
    const QDate today = ZlcSearchClock::today();
    pField->setEnabled(bNeeded);
    if (!bNeeded) {
        // At its minimum the field shows the special text: a blank.
        pField->setMinimumDate(today);
        // A single space, because Qt treats an empty special text as none and would show the date.
        pField->setSpecialValueText(QStringLiteral(" "));
    }
    pField->setDate(today);
}

// A disabled field looks blank but still returns today's date, so the caller must go by what it
// asked for and not by an empty text.
QString ZlcAdvSearchParamsDlg::initialDate() const
{
    return dateText(dte_Init);
}

QString ZlcAdvSearchParamsDlg::finalDate() const
{
    return dateText(dte_Fin);
}
