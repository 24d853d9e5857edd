#include "lots/zlcrangeeditdlg.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "lots/zlcunitidranges.h"

namespace {

const quint32 kFirstProposedStart = 1000;
const quint32 kTopUnitId = 4294967295u;
const quint32 kProposedSize = 1000;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

QLineEdit *boundEdit(QWidget *pParent, const char *pName)
{
    auto *pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QLatin1String(pName));
    pEdit->setMinimumWidth(100);
    auto *pValidator = new QDoubleValidator(1, kTopUnitId, 0, pEdit);
    pValidator->setNotation(QDoubleValidator::StandardNotation);
    pEdit->setValidator(pValidator);
    return pEdit;
}


} // namespace

ZlcRangeEditDlg::ZlcRangeEditDlg(int nNewRange, quint32 nStart, QWidget *pParent)
    : QDialog(pParent), m_bNewRange(nNewRange == 1), m_nStart(nStart)
{
    buildForm();
    loadRanges();
    fillFields();
    connect(btn_Save, &QPushButton::clicked, this, &ZlcRangeEditDlg::OnSave);
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlcRangeEditDlg::OnCancel);
}

void ZlcRangeEditDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcRangeEditDlg"));
    setWindowTitle(tr("Edit range"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(359, 263);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);
    auto *pFields = new QFormLayout();
    lne_Description = new QLineEdit(pMain);
    lne_Description->setObjectName(QStringLiteral("lne_Description"));
    lne_RangeStart = boundEdit(pMain, "lne_RangeStart");
    lne_RangeEnd = boundEdit(pMain, "lne_RangeEnd");
    cbx_Default = new QCheckBox(tr("Default"), pMain);
    cbx_Default->setObjectName(QStringLiteral("cbx_Default"));
    cbx_Hide = new QCheckBox(tr("Hide range"), pMain);
    cbx_Hide->setObjectName(QStringLiteral("cbx_Hide"));
    pFields->addRow(tr("Description:"), lne_Description);
    pFields->addRow(tr("Range start:"), lne_RangeStart);
    pFields->addRow(tr("Range end:"), lne_RangeEnd);
    pFields->addRow(QString(), cbx_Default);
    pFields->addRow(QString(), cbx_Hide);
    pMainLayout->addLayout(pFields, 1);

    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    btn_Save = ZlcPaneForm::dialogButton(pMain, "btn_Save", tr("Save"));
    btn_Cancel = ZlcPaneForm::dialogButton(pMain, "btn_Cancel", tr("Cancel"));
    for (QPushButton *pButton : {btn_Save, btn_Cancel})
        pButton->setMinimumHeight(22);
    pButtons->addWidget(btn_Save);
    pButtons->addWidget(btn_Cancel);
    pMainLayout->addLayout(pButtons);
    setTabOrder(lne_Description, lne_RangeStart);
    setTabOrder(lne_RangeStart, lne_RangeEnd);
    setTabOrder(lne_RangeEnd, cbx_Default);
    setTabOrder(cbx_Default, cbx_Hide);
    setTabOrder(cbx_Hide, btn_Save);
    setTabOrder(btn_Save, btn_Cancel);
}

void ZlcRangeEditDlg::loadRanges()
{
    ZlcUnitIdRanges::read(m_lRanges, true);
    ZlcUnitIdRange wanted;
    wanted.nStart = m_nStart;
    m_nPosition = m_bNewRange ? -1 : m_lRanges.indexOf(wanted);
}

void ZlcRangeEditDlg::fillFields()
{
    if (m_bNewRange) {
        const bool bEmpty = m_lRanges.isEmpty();
        const quint64 nLastEnd = bEmpty ? 0 : m_lRanges.last().nEnd;
        lne_RangeStart->setText(QString::number(bEmpty ? quint64(kFirstProposedStart) : nLastEnd + 1));
        lne_RangeEnd->setText(QString::number(bEmpty ? quint64(kTopUnitId) : nLastEnd + kProposedSize));
        return;
    }
    if (m_nPosition < 0)
        return;
    const ZlcUnitIdRange &range = m_lRanges.at(m_nPosition);
    lne_Description->setText(range.sDescription);
    lne_RangeStart->setText(QString::number(range.nStart));
    lne_RangeEnd->setText(QString::number(range.nEnd));
    cbx_Default->setChecked(range.nDefault == 1);
    cbx_Hide->setChecked(range.nHide == 1);
}

void ZlcRangeEditDlg::OnSave()
{
    const quint32 nStart = lne_RangeStart->text().toUInt();
    const quint32 nEnd = lne_RangeEnd->text().toUInt();
    // A range of one UnitID is a range: the detection makes them from
    // isolated UnitIDs, and they must save unchanged.
    if (nStart > nEnd) {
        QMessageBox::information(this, boxTitle(), tr("The range start must be less than the range end."));
        return;
    }
    if (overlapsOtherRange(nStart, nEnd)) {
        QMessageBox::information(this, boxTitle(), tr("The range is overlapping another range."));
        return;
    }
    if (!confirmSize(nStart, nEnd))
        return;
    storeRange(nStart, nEnd);
    std::sort(m_lRanges.begin(), m_lRanges.end(),
              [](const ZlcUnitIdRange &a, const ZlcUnitIdRange &b) { return a.nStart < b.nStart; });
    ZlcUnitIdRanges::write(m_lRanges, this);
    accept();
}

void ZlcRangeEditDlg::OnCancel()
{
    reject();
}

bool ZlcRangeEditDlg::overlapsOtherRange(quint32 nStart, quint32 nEnd) const
{
    for (int i = 0; i < m_lRanges.size(); ++i) {
        if (i == m_nPosition)
            continue;
        const ZlcUnitIdRange &other = m_lRanges.at(i);
        if (other.contains(nStart) || other.contains(nEnd) || (other.nStart >= nStart && other.nEnd <= nEnd))
            return true;
    }
    return false;
}

bool ZlcRangeEditDlg::confirmSize(quint32 nStart, quint32 nEnd)
{
    if (!m_bNewRange && m_nPosition >= 0 && m_lRanges.at(m_nPosition).nStart == nStart
        && m_lRanges.at(m_nPosition).nEnd == nEnd)
        return true;
    const QString sSize = QString::number(quint32(nEnd - nStart + 1));
    const QString sQuestion =
        m_bNewRange ? tr("Your are about to create a range for a maximum of %1 units. Continue?").arg(sSize)
                    : tr("The edited range will be able to contain a maximum of %1 units. Continue?").arg(sSize);
    return QMessageBox::question(this, boxTitle(), sQuestion, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void ZlcRangeEditDlg::storeRange(quint32 nStart, quint32 nEnd)
{
    ZlcUnitIdRange range;
    range.sDescription = lne_Description->text();
    range.nStart = nStart;
    range.nEnd = nEnd;
    range.nDefault = cbx_Default->isChecked() ? 1 : 0;
    range.nHide = cbx_Hide->isChecked() ? 1 : 0;
    if (range.nDefault == 1) {
        for (ZlcUnitIdRange &other : m_lRanges)
            other.nDefault = 0;
    }
    if (m_bNewRange || m_nPosition < 0)
        m_lRanges << range;
    else
        m_lRanges[m_nPosition] = range;
}
