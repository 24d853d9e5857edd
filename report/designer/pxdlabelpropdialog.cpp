/*
 * Edits a label in a dialog with one text page per language above the option pages. The
 * constructor builds the form and fills it from the item; accept writes texts and options back,
 * lets the label adjust its size where needed, and passes the alignment on to the main window's
 * text property manager. PxdLanguage makes and reads the language pages, while the foot and the
 * closing acceptItem come from the base class.
 */
#include "report/designer/pxdlabelpropdialog.h"

#include "report/designer/pxdcondformatbutton.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdlabeloptwidget.h"
#include "report/designer/pxdlanguage.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdspectextoptwidget.h"
#include "report/designer/pxdtextpropertymanager.h"

#include "report/engine/pagrexreportoptions.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

struct PxdLabelPropDialog::Form
{
    QTabWidget *tabLabel = nullptr;
    QTabWidget *tabOpt = nullptr;
    PxdLabelOptWidget *general = nullptr;
    PxdSpecTextOptWidget *special = nullptr;
};

// An item that is no label leaves m_pItem null: the dialog then opens unfilled, and accept just
// closes it.
PxdLabelPropDialog::PxdLabelPropDialog(PagrexItem *item, PxdDocument *document)
    : PxdItemPropDialog(item, document)
    , m_form(new Form)
    , m_pItem(dynamic_cast<PagrexLabelItem *>(item))
    , m_pLanguage(new PxdLanguage(this))
{
    buildForm();
    if (m_pItem) {
        loadTexts();
        m_form->general->loadItem(m_pItem);
        loadPrintWhen();
        m_form->special->loadItem(m_pItem);
        condFormatButton()->setCode(m_pItem->labelData()->cfCode);
    }
    PxdFormGeometry::keep(this);
}

PxdLabelPropDialog::~PxdLabelPropDialog() = default;

void PxdLabelPropDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdLabelPropDialogUI"));
    setWindowTitle(QCoreApplication::translate("PxdLabelPropDialogUI", "Label properties"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    f.tabLabel = new QTabWidget(this);
    f.tabLabel->setObjectName(QStringLiteral("tabLabel"));
    // Stands in until createLanguageTabs deletes it and adds the real pages; it remains when the
    // item is no label.
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("tab"));
    f.tabLabel->addTab(placeholder, QCoreApplication::translate("PxdLabelPropDialogUI", "Label"));

    f.tabOpt = new QTabWidget(this);
    f.tabOpt->setObjectName(QStringLiteral("tabOpt"));
    // The fixed height leaves the extra space to the text pages when the dialog grows.
    f.tabOpt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    f.general = new PxdLabelOptWidget;
    f.general->setObjectName(QStringLiteral("tabGeneral"));
    f.general->hideFieldOptions();
    f.tabOpt->addTab(f.general, QCoreApplication::translate("PxdLabelPropDialogUI", "General"));
    f.special = new PxdSpecTextOptWidget;
    f.special->setObjectName(QStringLiteral("tabSpecial"));
    f.tabOpt->addTab(f.special, QCoreApplication::translate("PxdLabelPropDialogUI", "Text"));
    f.tabOpt->setCurrentIndex(0);

    layout->addWidget(f.tabLabel, 10);
    layout->addWidget(f.tabOpt, 1);
    addFoot(layout, CondFormatButton, 1);
    setTabOrder(f.tabLabel, f.tabOpt);
    setTabOrder(f.tabOpt, buttonBox());
    resize(505, 326);
}

void PxdLabelPropDialog::loadTexts()
{
    const PagrexReportOptions &options = document()->definition()->options();
    // These three have to be set before the pages are created: languages helps decide which pages
    // there are, tabWidget says where they go, and currentLanguage which one transferTexts brings
    // to the front.
    m_pLanguage->currentLanguage = options.languages().current();
    m_pLanguage->languages = options.languages().codes();
    m_pLanguage->tabWidget = m_form->tabLabel;
    QMap<QString, QString> &translations = m_pItem->labelData()->translations;
    m_pLanguage->createLanguageTabs(document(), m_pItem, nullptr, tr("Label"), false, translations, nullptr, this);
    m_pLanguage->transferTexts(0, translations);
}

void PxdLabelPropDialog::accept()
{
    if (!m_pItem) {
        QDialog::accept();
        return;
    }
    m_pLanguage->transferTexts(1, m_pItem->labelData()->translations);
    storeOptions();
    // A label that neither wraps nor grows by itself is widened to its text.
    const PagrexLabelData *data = m_pItem->labelData();
    // Tested after storeOptions, so the two flags are the ones just chosen in the dialog.
    if (!data->autoHeight && !data->wordbreak)
        m_pItem->adjustSizeInDesigner();
    // The document may have no main window, and the manager may be missing or of another type; the
    // alignment update is then left out.
    if (PxdMainWindow *window = document()->mainWindow()) {
        auto *manager = qobject_cast<PxdTextPropertyManager *>(window->propertyManager(QStringLiteral("pmtxt")));
        if (manager)
            manager->updateAlignment(Qt::Alignment(data->style.alignment));
    }
    acceptItem();
}

void PxdLabelPropDialog::storeOptions()
{
    m_form->general->applyToItem(m_pItem);
    m_form->special->applyToItem(m_pItem);
    PagrexLabelData *data = m_pItem->labelData();
    data->cfCode = condFormatButton()->code();
    // Derived from the code on each store, so an empty code gives false and the two agree.
    data->cf = !data->cfCode.isEmpty();
}
