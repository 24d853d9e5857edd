/*
 * Shows one input row per custom field in a scroll area and checks the mandatory ones on OK. The
 * frame is built first, because the rows go into the content widget created there. A row builder
 * then makes the inputs, and each is stored on its field. OK reads the values back through those
 * same field objects, so the list ties the two steps together.
 */
#include "lots/zlccustfieldsdlg.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/zlccustfieldrows.h"
#include "core/zlccustomfield.h"
#include "core/zlcglobal.h"
#include "widgets/zlxframestyle.h"

namespace {

const int kWidth = 837;
const int kHeight = 682;
const char kDetachedDevices[] = "HWX-DET";

} // namespace

ZlcCustFieldsDlg::ZlcCustFieldsDlg(const QList<ZlcCustomField *> &lFields, QWidget *pParent)
    : QDialog(pParent), m_lFields(lFields)
{
    // Registers the zlcmain resources explicitly, which Qt needs when they are linked in from a
    // static library.
    Q_INIT_RESOURCE(zlcmain);
    buildForm();
    buildRows();
    connect(btn_OK, &QPushButton::clicked, this, &ZlcCustFieldsDlg::OnOkClick);
}

void ZlcCustFieldsDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcCustFieldsDlg"));
    setWindowTitle(tr("Custom fields"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    auto *pOuter = new QVBoxLayout(this);
    auto *pMain = new QFrame(this);
    pMain->setObjectName(QStringLiteral("frm_Main"));
    pMain->setFrameShape(QFrame::StyledPanel);
    pMain->setFrameShadow(QFrame::Raised);
    pMain->setStyleSheet(ZlxFrameStyle::sheet(pMain->objectName(), 3, QString()));
    pOuter->addWidget(pMain);
    auto *pMainLayout = new QVBoxLayout(pMain);

    auto *pScroll = new QScrollArea(pMain);
    pScroll->setObjectName(QStringLiteral("sa_Fields"));
    pScroll->setFrameShape(QFrame::NoFrame);
    pScroll->setWidgetResizable(true);
    m_pContent = new QWidget();
    m_pContent->setObjectName(QStringLiteral("sa_FieldContent"));
    m_pContent->setStyleSheet(QStringLiteral("QWidget#sa_FieldContent{background-color: #fcfcfc}"));
    pScroll->setWidget(m_pContent);
    pMainLayout->addWidget(pScroll, 1);

    auto *pBottom = new QFrame(pMain);
    pBottom->setObjectName(QStringLiteral("frm_Bottom"));
    pBottom->setMinimumHeight(37);
    auto *pBottomLayout = new QHBoxLayout(pBottom);
    pBottomLayout->setContentsMargins(0, 0, 0, 0);
    pBottomLayout->addStretch(1);
    btn_OK = new QPushButton(tr("OK"), pBottom);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    btn_OK->setMinimumSize(101, 23);
    pBottomLayout->addWidget(btn_OK);
    pMainLayout->addWidget(pBottom);
}

void ZlcCustFieldsDlg::buildRows()
{
    const QString sConnection = ZlcGlobal::instance() ? ZlcGlobal::instance()->connectionName() : QString();
    // The label width is worked out before the row builder is created, since the builder takes it
    // for its rows.
    m_nLabelWidth = ZlcCustFieldRows::labelWidth(QLatin1String(kDetachedDevices), sConnection);
    m_pRowsLayout = new QVBoxLayout(m_pContent);
    ZlcCustFieldRows rows(m_pRowsLayout, m_pContent, m_nLabelWidth, ZlcCustFieldRows::fieldStyle(), sConnection);
    for (ZlcCustomField *pField : qAsConst(m_lFields)) {
        QObject *pInput = rows.addRow(pField->fieldId(), pField->label(), pField->type(), pField->length());
        // For inputs other than button groups the cast gives null and nothing is connected.
        if (auto *pGroup = qobject_cast<QButtonGroup *>(pInput))
            connect(pGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
                    &ZlcCustFieldsDlg::OnBtnGroupToggled);
        pField->setInput(pInput);
    }
    rows.finish();
}

// Stops at the first mandatory field that is blank, so the operator sees one message at a time and
// the form stays open. Spaces alone count as blank. Optional fields are skipped, and an empty list
// is accepted at once.
void ZlcCustFieldsDlg::OnOkClick()
{
    for (const ZlcCustomField *pField : qAsConst(m_lFields)) {
        if (!pField->mandatory() || !customFieldValue(pField).trimmed().isEmpty())
            continue;
        // Type 1 is asked for with "enter", the other types with "select".
        const QString sVerb = pField->type() == 1 ? tr("enter") : tr("select");
        QMessageBox::information(this, tr("Stalwen Manager"),
                                 tr("Custom field %1 is mandatory. Please %2 a value").arg(pField->label(), sVerb));
        return;
    }
    accept();
}

void ZlcCustFieldsDlg::OnBtnGroupToggled(QAbstractButton *pBtn, bool bOn)
{
    ZlcCustFieldRows::toggleGroup(pBtn, bOn);
}
