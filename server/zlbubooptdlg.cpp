/*
 * Lets the user edit sixteen boot flags as check boxes on three pages and turns the result into a
 * request. The block given to the constructor is decoded by ZlbConsoleMessages::bootFlags() into
 * the boxes; accepting encodes them through bootOptionsRequest() into m_baRequest, while
 * cancelling leaves m_baRequest alone. The flag index ties it together, as kOptions, m_lBoxes and
 * the decoded flags share one order.
 */
#include "server/zlbubooptdlg.h"

#include "server/zlbconsoleforms.h"
#include "server/zlbconsolemessages.h"
#include "widgets/zlxdialogsize.h"
#include "widgets/zlxframestyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Captions repeat between the BIOS and UEFI sets, such as "Disable ACPI" at 4 and 11, so the
// object name is what tells two such boxes apart.
struct BootOption {
    const char *name;
    const char *caption;
};

// The sixteen options in block order.
const BootOption kOptions[ZlbConsoleMessages::kBootFlagCount] = {
    {"chk_GensParamFesn", "Use S/N instead of HwID"},
    {"chk_GensParamHdps", "Enable High DPI Scale"},
    {"chk_BiosParamVesa", "Force VESA: 1024x768"},
    {"chk_BiosParamUefi", "Disable EFI"},
    {"chk_BiosParamAcpi", "Disable ACPI"},
    {"chk_BiosParamAspm", "Disable ASPM"},
    {"chk_BiosParamDmsg", "Disable kernel messages"},
    {"chk_BiosParamTpad", "Trackpad workaround"},
    {"chk_BiosParamTpsr", "Disable panel self refresh"},
    {"chk_UefiParamVesa", "Force VESA: 1024x768"},
    {"chk_UefiParamUefi", "Disable EFI"},
    {"chk_UefiParamAcpi", "Disable ACPI"},
    {"chk_UefiParamAspm", "Disable ASPM"},
    {"chk_UefiParamDmsg", "Disable kernel messages"},
    {"chk_UefiParamTpad", "Trackpad workaround"},
    {"chk_UefiParamTpsr", "Disable panel self refresh"},
};

struct BootPage {
    const char *entry;
    const char *title;
};

// The order must match the pages added to the stack in buildForm(), since an index into this array
// also selects the stack page.
const BootPage kPages[] = {
    {"BIOS", "PXE BIOS boot options"},
    {"UEFI", "UEFI / Apple netboot options"},
    {"Clients", "Clients boot options"},
};

} // namespace

// buildForm() comes first because the rest uses its widgets. The buttons are looked up by object
// name, so renaming btn_Cancel or btn_Accept there would break their connections. The first page
// and title are set directly, as setCurrentRow() does not emit itemClicked.
ZlbUbooptDlg::ZlbUbooptDlg(const QByteArray &baBlock, QWidget *parent)
    : QDialog(parent), m_baBlock(baBlock)
{
    buildForm();
    m_pLstOptions->setCurrentRow(0);
    m_pWgtOptions->setCurrentIndex(0);
    m_pLblPageName->setText(QLatin1String(kPages[0].title));
    m_pLstOptions->clearFocus();
    loadOptions();
    connect(m_pLstOptions, &QListWidget::itemClicked, this, &ZlbUbooptDlg::OnItemClicked);
    connect(findChild<QPushButton *>(QStringLiteral("btn_Cancel")), &QPushButton::clicked, this,
            &ZlbUbooptDlg::OnCancel);
    connect(findChild<QPushButton *>(QStringLiteral("btn_Accept")), &QPushButton::clicked, this,
            &ZlbUbooptDlg::OnAccept);
}

void ZlbUbooptDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlbUbooptDlg"));
    setWindowTitle(QStringLiteral("Boot options"));
    setFont(ZlbConsoleForms::textFont());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    QFrame *main = ZlbConsoleForms::frame(QStringLiteral("frm_Main"), QString(), this);
    main->setStyleSheet(ZlxFrameStyle::sheet(main->objectName(), 2, QString()));
    outer->addWidget(main);

    auto *grid = new QGridLayout(main);
    QFrame *header = ZlbConsoleForms::frame(QStringLiteral("frm_Header"),
                                            QStringLiteral("QFrame#frm_Header { background-color: #CCE0EF; }"), main);
    header->setFixedHeight(34);
    auto *headerLayout = new QHBoxLayout(header);
    m_pLblPageName = new QLabel(header);
    m_pLblPageName->setObjectName(QStringLiteral("lbl_PageName"));
    m_pLblPageName->setFont(ZlbConsoleForms::textFont(true));
    headerLayout->addWidget(m_pLblPageName);
    grid->addWidget(header, 0, 0, 1, 2);

    m_pLstOptions = new QListWidget(main);
    m_pLstOptions->setObjectName(QStringLiteral("lst_Options"));
    m_pLstOptions->setFixedWidth(125);
    for (const BootPage &page : kPages)
        m_pLstOptions->addItem(QLatin1String(page.entry));
    grid->addWidget(m_pLstOptions, 1, 0);

    m_pWgtOptions = new QStackedWidget(main);
    m_pWgtOptions->setObjectName(QStringLiteral("wgt_Options"));
    m_lBoxes.reserve(ZlbConsoleMessages::kBootFlagCount);
    // buildPage() assigns boxes by flag index, starting with flag 2, so the slots must exist
    // beforehand; reserve() allocates room but adds no elements.
    for (int i = 0; i < ZlbConsoleMessages::kBootFlagCount; ++i)
        m_lBoxes << nullptr;
    // Together the three lists name each flag from 0 to 15 once. A flag left out would keep its
    // null slot, which loadOptions() and OnAccept() dereference.
    m_pWgtOptions->addWidget(buildPage(QStringLiteral("wgt_PageBios"), {2, 3, 4, 5, 6, 7, 8}));
    m_pWgtOptions->addWidget(buildPage(QStringLiteral("wgt_PageUefi"), {9, 10, 11, 12, 13, 14, 15}));
    m_pWgtOptions->addWidget(buildPage(QStringLiteral("wgt_PageClients"), {0, 1}));
    grid->addWidget(m_pWgtOptions, 1, 1);

    QFrame *footer = ZlbConsoleForms::frame(QStringLiteral("frm_Footer"),
                                            QStringLiteral("QFrame#frm_Footer { background-color: #E6E6E6; }"), main);
    footer->setMinimumHeight(44);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), footer);
    cancel->setObjectName(QStringLiteral("btn_Cancel"));
    auto *accept = new QPushButton(QStringLiteral("Accept"), footer);
    accept->setObjectName(QStringLiteral("btn_Accept"));
    for (QPushButton *button : {cancel, accept}) {
        button->setMinimumSize(100, 25);
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them.
        button->setAutoDefault(false);
        footerLayout->addWidget(button);
    }
    grid->addWidget(footer, 2, 0, 1, 2);
    cancel->setFocus();

    setMinimumSize(475, 300);
    ZlxDialogSize::fitAtLeast(this, QSize(583, 408));
}

// Flag 11, for example, gives a box named chk_UefiParamAcpi, captioned "Disable ACPI" and stored
// in m_lBoxes[11], whatever its position on the page.
QWidget *ZlbUbooptDlg::buildPage(const QString &sName, const QList<int> &lFlags)
{
    auto *page = new QWidget(m_pWgtOptions);
    page->setObjectName(sName);
    auto *layout = new QVBoxLayout(page);
    for (int flag : lFlags) {
        auto *box = new QCheckBox(QLatin1String(kOptions[flag].caption), page);
        box->setObjectName(QLatin1String(kOptions[flag].name));
        layout->addWidget(box);
        m_lBoxes[flag] = box;
    }
    layout->addStretch();
    return page;
}

// An empty block returns false and leaves the boxes unticked as created; the constructor ignores
// the result, so the dialog opens either way.
bool ZlbUbooptDlg::loadOptions()
{
    if (m_baBlock.isEmpty())
        return false;
    const QVector<bool> flags = ZlbConsoleMessages::bootFlags(m_baBlock);
    // value(i) yields false past the end, so a shorter flag list unticks the remaining boxes.
    for (int i = 0; i < m_lBoxes.size(); ++i)
        m_lBoxes.at(i)->setChecked(flags.value(i));
    return true;
}

// Finds the page by the item's text, not its row: "UEFI" matches kPages[1], so stack page 1 and
// its title are shown. Text matching no entry leaves the current page.
void ZlbUbooptDlg::OnItemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    for (int i = 0; i < int(sizeof(kPages) / sizeof(kPages[0])); ++i) {
        if (item->text() == QLatin1String(kPages[i].entry)) {
            m_pWgtOptions->setCurrentIndex(i);
            m_pLblPageName->setText(QLatin1String(kPages[i].title));
            return;
        }
    }
}

void ZlbUbooptDlg::OnCancel()
{
    reject();
}

// Collects the ticks in block order, not page order. The request is stored before accept(), so it
// is complete when the dialog reports acceptance.
void ZlbUbooptDlg::OnAccept()
{
    QVector<bool> flags;
    for (QCheckBox *box : qAsConst(m_lBoxes))
        flags << box->isChecked();
    m_baRequest = ZlbConsoleMessages::bootOptionsRequest(flags);
    accept();
}
