/*
 * Asks which erasure facts an export format should get as columns and for how many disks. A static
 * table drives the form: buildForm makes one check box per table row and pairs it with its
 * translated field in m_boxes. Ok and Cancel just end the dialog. The caller then reads
 * selectedFields and numDisks from the live widgets, so it must do so before the dialog is
 * destroyed.
 */
#include "export/zlcexpersseldlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "widgets/zlxframestyle.h"

namespace {

// One check box and the column it stands for. The table is static data, so pCaption and
// pDescription are only marked for translation here and go through tr() in buildForm. pField is
// the stem of the column name and stays untranslated.
struct ErasureBox {
    const char *pObjectName;
    const char *pCaption;
    const char *pField;
    const char *pDescription;
};

// The order of the boxes is the order of the columns within a disk.
const ErasureBox kErasureBoxes[] = {
    {"chk_StorageType", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage type"), "ErsStorageType",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage type")},
    {"chk_StorageSize", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage size"), "ErsStorageSize",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage size")},
    {"chk_StorageModel", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage model"), "ErsStorageModel",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage model")},
    {"chk_StorageSerial", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage serial number"), "ErsStorageSerial",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Storage serial")},
    {"chk_ErsMethod", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure method"), "ErsEMethod",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure method")},
    {"chk_ErsResult", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure result"), "ErsEResult",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure result")},
    {"chk_ErsTime", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure timestamp"), "ErsETime",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure timestamp")},
    {"chk_ErsUser", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure user"), "ErsEUser",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure user")},
    {"chk_ErsID", QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure ID"), "ErsEID",
     QT_TRANSLATE_NOOP("ZlcExpErsSelDlg", "Erasure ID")},
};

QLabel *headingLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setStyleSheet(QStringLiteral("color:#298FCC;"));
    return pLabel;
}

QPushButton *bottomButton(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumWidth(90);
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
    // pressed in the spin box could trigger one of them.
    pButton->setAutoDefault(false);
    return pButton;
}

} // namespace

ZlcExpErsSelDlg::ZlcExpErsSelDlg(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("ZlcExpErsSelDlg"));
    // Has to come first: the style sheet and the connections below use frm_Main, btn_Ok and
    // btn_Cancel, which are null until the form is built.
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    setWindowTitle(tr("Select disk erasure fields to add to the export format"));
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_Ok, &QPushButton::clicked, this, &ZlcExpErsSelDlg::OnSave);
}

// 436 by 434 is the least size; the layout lets wider fonts grow it
// instead of cutting the captions.
void ZlcExpErsSelDlg::buildForm()
{
    setMinimumSize(436, 434);
    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    auto *pFrameLayout = new QVBoxLayout(frm_Main);
    pFrameLayout->addWidget(headingLabel(frm_Main, "lbl_Computers", tr("Erasure fields")));
    for (const ErasureBox &box : kErasureBoxes) {
        auto *pCheck = new QCheckBox(tr(box.pCaption), frm_Main);
        pCheck->setObjectName(QLatin1String(box.pObjectName));
        pFrameLayout->addWidget(pCheck);
        // The field is kept beside its check box, so selectedFields needs neither the table nor
        // another translation.
        m_boxes.append({pCheck, Field(QLatin1String(box.pField), tr(box.pDescription))});
    }
    pFrameLayout->addSpacing(8);
    auto *pDisks = new QHBoxLayout();
    pDisks->addWidget(headingLabel(frm_Main, "lbl_Computers_2", tr("Max. number of disks to be shown")));
    spn_NumDisks = new QSpinBox(frm_Main);
    spn_NumDisks->setObjectName(QStringLiteral("spn_NumDisks"));
    // The maximum is left at QSpinBox's default of 99, so the range is 1 to 99.
    spn_NumDisks->setMinimum(1);
    spn_NumDisks->setValue(1);
    spn_NumDisks->setToolTip(tr("If number exceeds the real number of disks on the machine empty columns will be shown"));
    pDisks->addWidget(spn_NumDisks);
    pDisks->addStretch(1);
    pFrameLayout->addLayout(pDisks);
    pFrameLayout->addStretch(1);

    auto *pButtons = new QHBoxLayout();
    btn_Ok = bottomButton(frm_Main, "btn_Ok", tr("Ok"));
    btn_Cancel = bottomButton(frm_Main, "btn_Cancel", tr("Cancel"));
    pButtons->addStretch(1);
    pButtons->addWidget(btn_Ok);
    pButtons->addWidget(btn_Cancel);
    pButtons->addStretch(1);
    pFrameLayout->addLayout(pButtons);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(frm_Main);
}

void ZlcExpErsSelDlg::OnSave()
{
    accept();
}

// Walks m_boxes, which buildForm filled in table order. Adding a row to the table is enough to
// have it shown and returned here.
QList<ZlcExpErsSelDlg::Field> ZlcExpErsSelDlg::selectedFields() const
{
    QList<Field> fields;
    for (const auto &box : m_boxes) {
        if (box.first->isChecked())
            fields << box.second;
    }
    return fields;
}

// The caller repeats each ticked fact for this many disks: 4 facts and 3 disks ask for 12 columns.
int ZlcExpErsSelDlg::numDisks() const
{
    return spn_NumDisks->value();
}
