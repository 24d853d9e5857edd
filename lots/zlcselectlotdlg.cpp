/*
 * Lets the user choose one lot with Status 0 from a combo box filled by a query. Each change of
 * the combo's row copies that row's LotID and Number out of the model into m_nLot and m_sLotText,
 * which the accessors return. OK closes the dialog only while m_nLot is not 0; Cancel rejects it
 * whatever is chosen. The form has to be built before the lots are loaded, because loading fills
 * the combo box that buildForm creates.
 */
#include "lots/zlcselectlotdlg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"

namespace {

const int kWidth = 534;
const int kHeight = 126;
// Counted from 0 in the query's columns LotID, Number, Description.
const int kDescriptionColumn = 2;

} // namespace

ZlcSelectLotDlg::ZlcSelectLotDlg(QWidget *pParent) : QDialog(pParent)
{
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    loadLots();
    // Connected after loading, so the row the combo takes while its model is set does not run the
    // slot; m_nLot keeps its initial 0, which agrees with the blank row.
    connect(m_pCmbLots, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcSelectLotDlg::OnLotsComboChanged);
}

void ZlcSelectLotDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcSelectLotDlg"));
    setWindowTitle(tr("Select destination Lot"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    // The same height as the minimum, so only the width can be changed.
    setMaximumHeight(kHeight);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);
    layout()->setContentsMargins(0, 0, 0, 0);
    pMainLayout->setSpacing(6);
    pMainLayout->setContentsMargins(9, 0, 9, 2);

    auto *pControls = new QFrame(pMain);
    pControls->setObjectName(QStringLiteral("frm_Controls"));
    pControls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *pControlsLayout = new QGridLayout(pControls);
    auto *pLabel = new QLabel(tr("Destination Lot:"), pControls);
    pLabel->setObjectName(QStringLiteral("lbl_Lots"));
    pLabel->setFixedHeight(23);
    // The form's 95 pixels are too narrow for this text in this platform's fonts.
    pLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pControlsLayout->addWidget(pLabel, 0, 0);
    m_pCmbLots = new QComboBox(pControls);
    m_pCmbLots->setObjectName(QStringLiteral("cmb_Lots"));
    m_pCmbLots->setEditable(true);
    m_pCmbLots->setFixedHeight(23);
    m_pCmbLots->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pControlsLayout->addWidget(m_pCmbLots, 0, 1);
    pMainLayout->addWidget(pControls);

    auto *pButtons = new QFrame(pMain);
    pButtons->setObjectName(QStringLiteral("frm_Btns"));
    pButtons->setMaximumHeight(37);
    auto *pButtonsLayout = new QGridLayout(pButtons);
    pButtonsLayout->setSpacing(6);
    pButtonsLayout->setContentsMargins(2, 4, 1, 4);
    auto *pOk = new QPushButton(tr("OK"), pButtons);
    pOk->setObjectName(QStringLiteral("btn_Ok"));
    pOk->setMinimumWidth(90);
    auto *pCancel = new QPushButton(tr("Cancel"), pButtons);
    pCancel->setObjectName(QStringLiteral("btn_Cancel"));
    pCancel->setMinimumWidth(90);
    pButtonsLayout->addItem(new QSpacerItem(61, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    pButtonsLayout->addWidget(pOk, 0, 1);
    pButtonsLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2);
    pButtonsLayout->addWidget(pCancel, 0, 3);
    pButtonsLayout->addItem(new QSpacerItem(61, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
    pMainLayout->addWidget(pButtons);

    connect(pOk, &QPushButton::clicked, this, &ZlcSelectLotDlg::OnOK);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ZlcSelectLotDlg::loadLots()
{
    // The blank first row (present whenever there is any lot) lets the
    // choice start empty.
    m_pLotsModel = new QSqlQueryModel(this);
    // The first SELECT yields a blank row for each row of Lots, and union drops duplicates,
    // leaving one. The order applies to the whole union and puts the blank Number ahead of the
    // others, so the blank row is row 0, as OnLotsComboChanged expects. A lot with Number 12 and
    // Description North is listed as "12 - North".
    m_pLotsModel->setQuery(QStringLiteral(" SELECT 0 AS LotID, '' AS Number, '' AS Description from Lots  union "
                                          "select LotID, Number, concat(Number, ' - ', Description) as Description  "
                                          "from Lots where Status = 0  order by Number"),
                           ZlcGlobal::sharedDatabase());
    m_pCmbLots->setModel(m_pLotsModel);
    m_pCmbLots->setModelColumn(kDescriptionColumn);
}

void ZlcSelectLotDlg::OnLotsComboChanged(int selectedIndex)
{
    if (selectedIndex == 0) {
        m_nLot = 0;
        return;
    }
    // A combo without a current row reports -1, for which the model has no record to read.
    if (selectedIndex < 0 || selectedIndex >= m_pLotsModel->rowCount()) {
        m_nLot = 0;
        m_sLotText.clear();
        return;
    }
    const QSqlRecord row = m_pLotsModel->record(selectedIndex);
    // Columns 0 and 1 are LotID and Number; the combo shows only column 2, so both are read from
    // the model.
    m_nLot = row.value(0).toUInt();
    m_sLotText = row.value(1).toString();
}

void ZlcSelectLotDlg::OnOK()
{
    // 0 is the LotID of the blank row and the initial value, so it means that no lot is chosen;
    // the dialog then stays open after the message.
    if (m_nLot != 0) {
        accept();
        return;
    }
    QMessageBox::information(this, QStringLiteral("Stalwen Manager"), tr("Please select a Lot"));
}
