/*
 * Looks up the text of one observation code for a unit and shows it beside the code in a small
 * dialog. The lookup is a free function, so other windows can show the same text without opening
 * this dialog. The dialog builds its widgets first, then fills them once from the unit id and code
 * it was given, and writes nothing back.
 */
#include "defects/zlcunitdefectdlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "defects/obscodes.h"
#include "widgets/zlxframestyle.h"

// The table follows from the unit alone, the module from unit and code together. The second lookup
// keeps the table and the column and changes just the module.
QString defectCodeText(quint32 nUnitID, const QString &sCode)
{
    const QString sModule = ObsCodes::viewerModuleOfUnit(nUnitID, sCode);
    const QString sTable = ObsCodes::codeTable(ObsCodes::codeTableSuffixOfUnit(nUnitID));
    const QString sColumn = ObsCodes::textColumn();
    QString sText = ObsCodes::codeText(sTable, sModule, sCode, sColumn);
    // A text of blanks counts as missing. If the module is already the detached one, a second
    // query would ask the same thing again, so it is skipped.
    if (sText.trimmed().isEmpty() && sModule != QLatin1String(ObsCodes::kDetachedModule))
        sText = ObsCodes::codeText(sTable, QLatin1String(ObsCodes::kDetachedModule), sCode, sColumn);
    // The text is returned untrimmed and may still be blank, so callers must cope with an empty
    // description.
    return sText;
}

ZlcUnitDefectDlg::ZlcUnitDefectDlg(QWidget *pParent, quint32 nUnitID, const QString &sCode)
    : QDialog(pParent), m_nUnitId(nUnitID), m_sCode(sCode)
{
    // buildForm creates the two value labels that loadDescription writes to, so it has to run
    // first.
    buildForm();
    loadDescription();
}

void ZlcUnitDefectDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcUnitDefectDlg"));
    setWindowTitle(tr("Error code description"));
    auto *gridLayout_2 = new QGridLayout(this);
    auto *frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    frm_Main->setFrameShape(QFrame::StyledPanel);
    frm_Main->setFrameShadow(QFrame::Raised);
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    gridLayout_2->addWidget(frm_Main, 0, 0);
    auto *verticalLayout = new QVBoxLayout(frm_Main);

    auto *grb_Description = new QGroupBox(tr("Defect description"), frm_Main);
    grb_Description->setObjectName(QStringLiteral("grb_Description"));
    auto *gridLayout = new QGridLayout(grb_Description);
    auto caption = [grb_Description](const char *pName, const QString &sText) {
        auto *pLabel = new QLabel(sText, grb_Description);
        pLabel->setObjectName(QLatin1String(pName));
        pLabel->setStyleSheet(QStringLiteral("color:#4387cb"));
        pLabel->setMinimumSize(70, 23);
        pLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return pLabel;
    };
    gridLayout->addWidget(caption("lbl_err_code", tr("Error code:")), 0, 0);
    lbl_ErrCodeValue = new QLabel(grb_Description);
    lbl_ErrCodeValue->setObjectName(QStringLiteral("lbl_ErrCodeValue"));
    lbl_ErrCodeValue->setMinimumHeight(23);
    gridLayout->addWidget(lbl_ErrCodeValue, 0, 1);
    gridLayout->addWidget(caption("lbl_description", tr("Description:")), 1, 0);
    lbl_DescriptionValue = new QLabel(grb_Description);
    lbl_DescriptionValue->setObjectName(QStringLiteral("lbl_DescriptionValue"));
    lbl_DescriptionValue->setMinimumHeight(23);
    // A long text wraps rather than being cut; the dialog grows for it.
    lbl_DescriptionValue->setWordWrap(true);
    gridLayout->addWidget(lbl_DescriptionValue, 1, 1);
    // The captions have a fixed size, so extra width goes to the value column, where a long
    // description needs it.
    gridLayout->setColumnStretch(1, 1);
    verticalLayout->addWidget(grb_Description);

    auto *frm_Btns = new QFrame(frm_Main);
    frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *horizontalLayout = new QHBoxLayout(frm_Btns);
    horizontalLayout->addStretch();
    auto *btn_close = new QPushButton(tr("Close"), frm_Btns);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    horizontalLayout->addWidget(btn_close);
    verticalLayout->addWidget(frm_Btns);
    // There is nothing to accept here, so the button ends the dialog with the Rejected result.
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumSize(468, 150);
    resize(468, 150);
}

void ZlcUnitDefectDlg::loadDescription()
{
    lbl_ErrCodeValue->setText(m_sCode);
    lbl_DescriptionValue->setText(defectCodeText(m_nUnitId, m_sCode));
}
