/*
 * Opens the report's modal dialogs and applies their result only when they are accepted. Most go
 * through runDocumentDialog, which works on the host's active document; the detail and group
 * dialogs can also be opened for a given section, and the parameter dialog is assembled here
 * around the report definition. A double click in the data-source tree stores the clicked name
 * first and then opens the matching dialog, which preselects it.
 */
#include "report/designer/pxdreportdialogs.h"

#include "report/designer/pxddatasourcedialog.h"
#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddetaildialog.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxddocumenthost.h"
#include "report/designer/pxdgroupdialog.h"
#include "report/designer/pxdpagedialog.h"
#include "report/designer/pxdparametereditor.h"
#include "report/designer/pxdscriptdialog.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdsetzonedialog.h"
#include "report/designer/pxdvariabledialog.h"

#include "report/engine/pagrexgroup.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QTreeWidgetItem>

namespace {

// Tree item types of the data-source tree that open a dialog.
constexpr int kTreeDataSource = 1;
// Compared with the item's type() in dataSourceTreeDoubleClick, so these must equal the types the
// tree gives its items.
constexpr int kTreeVariable = 5;
constexpr int kTreeParameter = 9;

} // namespace

PxdReportDialogs::PxdReportDialogs(PxdDocumentHost &host, QWidget *window, PagrexDef *definition,
                                   QStringList &removedParameters, PxdDataSourceTree *tree)
    : m_host(host)
    , m_pWindow(window)
    , m_pDefinition(definition)
    , m_removedParameters(removedParameters)
    , m_pTree(tree)
{
}

// A report dialog for the active document, built on the stack, applied only
// when accepted.
template <typename Dialog>
void PxdReportDialogs::runDocumentDialog(const std::function<void(Dialog &)> &before,
                                         const std::function<void(Dialog &)> &onRejected)
{
    PxdDocument *doc = m_host.activeDocument();
    if (!doc)
        return;
    Dialog dialog(doc, m_pWindow);
    // An empty function counts as false, so passing {} leaves this step out, and likewise the one
    // for rejection.
    if (before)
        before(dialog);
    m_host.prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
    else if (onRejected)
        onRejected(dialog);
}

void PxdReportDialogs::detailsDialog()
{
    runDocumentDialog<PxdDetailDialog>({}, {});
}

void PxdReportDialogs::pageSettingsDialog()
{
    runDocumentDialog<PxdPageDialog>({}, {});
}

void PxdReportDialogs::variablesDialog()
{
    // The stored id outlives the dialog, so opening it again without a new double click preselects
    // the same variable.
    runDocumentDialog<PxdVariableDialog>(
        [this](PxdVariableDialog &dialog) { dialog.selectVariable(m_sCurrentVariableId); },
        [](PxdVariableDialog &dialog) { dialog.deleteTemporaryVariables(); });
}

void PxdReportDialogs::dataSourcesDialog()
{
    runDocumentDialog<PxdDataSourceDialog>(
        [this](PxdDataSourceDialog &dialog) { dialog.selectDataSource(m_sCurrentDataSourceId); },
        [](PxdDataSourceDialog &dialog) { dialog.deleteTemporarySources(); });
}

void PxdReportDialogs::editScripts()
{
    runDocumentDialog<PxdScriptDialog>({}, {});
}

void PxdReportDialogs::openDetailDialog(PxdDocument *doc, PxdSectionScene *detail)
{
    // Works on the document it is given, not on the active one.
    if (!doc)
        return;
    PxdDetailDialog dialog(doc, detail, m_pWindow);
    m_host.prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
}

void PxdReportDialogs::openGroupDialog(PxdDocument *doc, PxdSectionScene *groupSection)
{
    // The group is needed twice below, for its detail and for the preselection, so a section
    // without one opens nothing.
    if (!doc || !groupSection || !groupSection->group())
        return;
    PxdGroupDialog dialog(doc, groupSection->group()->detail(), m_pWindow);
    dialog.selectGroup(groupSection->group());
    m_host.prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
    else
        dialog.deleteTemporaryGroups();
}

void PxdReportDialogs::setZones()
{
    PxdDocument *doc = m_host.activeDocument();
    // With nothing selected there is no item to receive the zone, so the dialog is not shown.
    if (!doc || !doc->currentScene() || doc->currentScene()->selectedReportItems().isEmpty())
        return;
    PxdSetZoneDialog dialog(m_pWindow);
    m_host.prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        doc->setZoneOfSelectedItems(dialog.zoneId());
}

// Edits the report definition directly and therefore needs no active document.
void PxdReportDialogs::editParameters()
{
    QDialog dialog(m_pWindow);
    dialog.setObjectName(QStringLiteral("PxdParameterDialogUI"));
    dialog.setWindowTitle(tr("Parameters"));
    dialog.resize(559, 300);
    auto *layout = new QHBoxLayout(&dialog);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, &dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *editor = new PxdParameterEditor(m_pDefinition, &m_removedParameters, &dialog);
    // Index 0 puts the editor left of the buttons although it is created after them, and stretch 1
    // gives it the spare width.
    layout->insertWidget(0, editor, 1);
    // The list is filled before the selection, so that selectParameter has entries to look
    // through.
    editor->setParameters();
    editor->selectParameter(m_sCurrentParameterName);
    m_host.prepareDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Has to happen before the function returns, since the editor is a child of the stack dialog
    // and is destroyed with it. The tree is updated afterwards, from the stored parameters.
    editor->storeParameters();
    m_pTree->updateParameters(m_pDefinition);
}

void PxdReportDialogs::dataSourceTreeDoubleClick(QTreeWidgetItem *item, int column)
{
    if (!item || column != 0)
        return;
    switch (item->type()) {
    case kTreeDataSource:
        // Stored before the call because the dialog's preselection reads this member.
        m_sCurrentDataSourceId = item->text(0);
        dataSourcesDialog();
        break;
    case kTreeVariable:
        m_sCurrentVariableId = item->text(0);
        variablesDialog();
        break;
    case kTreeParameter:
        m_sCurrentParameterName = item->text(0);
        editParameters();
        break;
    default:
        break;
    }
}
