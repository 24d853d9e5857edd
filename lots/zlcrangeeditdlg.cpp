/*
 * Shows a small form for one UnitID range and, on Save, puts the entered range into the list read
 * from storage and writes the whole list back. The constructor builds the widgets, reads the list
 * and finds the edited entry's index, then fills the fields, and each of these steps needs the one
 * before. OnSave turns the fields into numbers and refuses reversed or overlapping bounds. It then
 * asks about the size, and only after that changes the list. The index in m_nPosition ties these
 * steps together: it tells the overlap test which entry to skip and storeRange which entry to
 * replace, with -1 for none.
 */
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

// Start offered while no range is stored yet; the end offered with it is kTopUnitId, so the first
// range proposed runs from 1000 to 4294967295.
const quint32 kFirstProposedStart = 1000;
// The largest value a quint32 can hold, and so the upper bound of both number fields.
const quint32 kTopUnitId = 4294967295u;
const quint32 kProposedSize = 1000;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// A QDoubleValidator with no decimals stands in for QIntValidator, which works on int and so could
// not take UnitIDs above 2147483647. Standard notation keeps exponents such as 1e5 out, which the
// toUInt in OnSave could not read.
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

// Plain pointers to widgets that their Qt parents own and delete; destroying the Form frees none
// of them.
struct ZlcRangeEditDlg::Form
{
    QLineEdit *lne_Description = nullptr;
    QLineEdit *lne_RangeStart = nullptr;
    QLineEdit *lne_RangeEnd = nullptr;
    QCheckBox *cbx_Default = nullptr;
    QCheckBox *cbx_Hide = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

ZlcRangeEditDlg::ZlcRangeEditDlg(int nNewRange, quint32 nStart, QWidget *pParent)
    : QDialog(pParent), m_form(new Form), m_bNewRange(nNewRange == 1), m_nStart(nStart)
{
    // The buttons are connected last, when the list and the fields they work on are in place.
    Form &f = *m_form;
    buildForm();
    loadRanges();
    fillFields();
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlcRangeEditDlg::OnSave);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlcRangeEditDlg::OnCancel);
}

ZlcRangeEditDlg::~ZlcRangeEditDlg() = default;

void ZlcRangeEditDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcRangeEditDlg"));
    setWindowTitle(tr("Edit range"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(359, 263);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);
    auto *pFields = new QFormLayout();
    f.lne_Description = new QLineEdit(pMain);
    f.lne_Description->setObjectName(QStringLiteral("lne_Description"));
    f.lne_RangeStart = boundEdit(pMain, "lne_RangeStart");
    f.lne_RangeEnd = boundEdit(pMain, "lne_RangeEnd");
    f.cbx_Default = new QCheckBox(tr("Default"), pMain);
    f.cbx_Default->setObjectName(QStringLiteral("cbx_Default"));
    f.cbx_Hide = new QCheckBox(tr("Hide range"), pMain);
    f.cbx_Hide->setObjectName(QStringLiteral("cbx_Hide"));
    pFields->addRow(tr("Description:"), f.lne_Description);
    pFields->addRow(tr("Range start:"), f.lne_RangeStart);
    pFields->addRow(tr("Range end:"), f.lne_RangeEnd);
    pFields->addRow(QString(), f.cbx_Default);
    pFields->addRow(QString(), f.cbx_Hide);
    pMainLayout->addLayout(pFields, 1);

    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    f.btn_Save = ZlcPaneForm::dialogButton(pMain, "btn_Save", tr("Save"));
    f.btn_Cancel = ZlcPaneForm::dialogButton(pMain, "btn_Cancel", tr("Cancel"));
    for (QPushButton *pButton : {f.btn_Save, f.btn_Cancel})
        pButton->setMinimumHeight(22);
    pButtons->addWidget(f.btn_Save);
    pButtons->addWidget(f.btn_Cancel);
    pMainLayout->addLayout(pButtons);
    setTabOrder(f.lne_Description, f.lne_RangeStart);
    setTabOrder(f.lne_RangeStart, f.lne_RangeEnd);
    setTabOrder(f.lne_RangeEnd, f.cbx_Default);
    setTabOrder(f.cbx_Default, f.cbx_Hide);
    setTabOrder(f.cbx_Hide, f.btn_Save);
    setTabOrder(f.btn_Save, f.btn_Cancel);
}

// Reads the working copy of the list and looks up the edited range in it. The index stays valid
// only while the list keeps its order, which is why OnSave sorts after storeRange and not before.
void ZlcRangeEditDlg::loadRanges()
{
    ZlcUnitIdRanges::read(m_lRanges, true);
    // The lookup record carries nothing but the start, so the search relies on ranges comparing
    // equal by nStart.
    ZlcUnitIdRange wanted;
    wanted.nStart = m_nStart;
    m_nPosition = m_bNewRange ? -1 : m_lRanges.indexOf(wanted);
}

void ZlcRangeEditDlg::fillFields()
{
    Form &f = *m_form;
    if (m_bNewRange) {
        const bool bEmpty = m_lRanges.isEmpty();
        // Takes the last entry as the one with the highest end. That holds for a list saved here,
        // since OnSave sorts by start and lets no ranges overlap. With a last end of 4999 the form
        // proposes 5000 to 5999, a block of kProposedSize UnitIDs.
        const quint64 nLastEnd = bEmpty ? 0 : m_lRanges.last().nEnd;
        f.lne_RangeStart->setText(QString::number(bEmpty ? quint64(kFirstProposedStart) : nLastEnd + 1));
        f.lne_RangeEnd->setText(QString::number(bEmpty ? quint64(kTopUnitId) : nLastEnd + kProposedSize));
        return;
    }
    // The range to edit is not in the list: the fields stay blank, and storeRange appends what the
    // user enters as a further range.
    if (m_nPosition < 0)
        return;
    const ZlcUnitIdRange &range = m_lRanges.at(m_nPosition);
    f.lne_Description->setText(range.sDescription);
    f.lne_RangeStart->setText(QString::number(range.nStart));
    f.lne_RangeEnd->setText(QString::number(range.nEnd));
    f.cbx_Default->setChecked(range.nDefault == 1);
    f.cbx_Hide->setChecked(range.nHide == 1);
}

void ZlcRangeEditDlg::OnSave()
{
    Form &f = *m_form;
    const quint32 nStart = f.lne_RangeStart->text().toUInt();
    const quint32 nEnd = f.lne_RangeEnd->text().toUInt();
    // A range of one UnitID is a range: the detection makes them from
    // isolated UnitIDs, and they must save unchanged.
    if (nStart > nEnd) {
        QMessageBox::information(this, boxTitle(), tr("The range start must be less than the range end."));
        return;
    }
    // Runs after the check for reversed bounds, because the overlap test expects nStart to be no
    // greater than nEnd.
    if (overlapsOtherRange(nStart, nEnd)) {
        QMessageBox::information(this, boxTitle(), tr("The range is overlapping another range."));
        return;
    }
    if (!confirmSize(nStart, nEnd))
        return;
    storeRange(nStart, nEnd);
    // Both an appended range and an edited start can break the order that fillFields depends on
    // for its next proposal.
    std::sort(m_lRanges.begin(), m_lRanges.end(),
              [](const ZlcUnitIdRange &a, const ZlcUnitIdRange &b) { return a.nStart < b.nStart; });
    ZlcUnitIdRanges::write(m_lRanges, this);
    accept();
}

void ZlcRangeEditDlg::OnCancel()
{
    reject();
}

// Two ranges overlap when either new bound lies in the other range, or when the new range encloses
// the other one. Against a stored 2000 to 2999, 1500 to 2500 is caught by its end, while 1000 to
// 4000 has both bounds outside and is caught by the last test.
bool ZlcRangeEditDlg::overlapsOtherRange(quint32 nStart, quint32 nEnd) const
{
    for (int i = 0; i < m_lRanges.size(); ++i) {
        // An edited range may overlap its own old bounds. For a new range m_nPosition is -1, so no
        // entry is skipped.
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
    // With both bounds unchanged there is no size to confirm, so a new description or flag saves
    // without a question.
    if (!m_bNewRange && m_nPosition >= 0 && m_lRanges.at(m_nPosition).nStart == nStart
        && m_lRanges.at(m_nPosition).nEnd == nEnd)
        return true;
    // Both bounds belong to the range, hence the 1: 1000 to 1999 holds 1000 units.
    const QString sSize = QString::number(quint32(nEnd - nStart + 1));
    const QString sQuestion =
        m_bNewRange ? tr("Your are about to create a range for a maximum of %1 units. Continue?").arg(sSize)
                    : tr("The edited range will be able to contain a maximum of %1 units. Continue?").arg(sSize);
    return QMessageBox::question(this, boxTitle(), sQuestion, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void ZlcRangeEditDlg::storeRange(quint32 nStart, quint32 nEnd)
{
    Form &f = *m_form;
    ZlcUnitIdRange range;
    range.sDescription = f.lne_Description->text();
    range.nStart = nStart;
    range.nEnd = nEnd;
    range.nDefault = f.cbx_Default->isChecked() ? 1 : 0;
    range.nHide = f.cbx_Hide->isChecked() ? 1 : 0;
    // At most one range can be the default, so ticking the box takes the flag from the others.
    // Clearing the box hands it to no other range, which can leave the list without a default.
    if (range.nDefault == 1) {
        for (ZlcUnitIdRange &other : m_lRanges)
            other.nDefault = 0;
    }
    if (m_bNewRange || m_nPosition < 0)
        m_lRanges << range;
    else
        m_lRanges[m_nPosition] = range;
}
