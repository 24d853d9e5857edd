#include "report/designer/pxdlabelpropdialog.h"

#include "report/designer/pxdcondformatbutton.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdlabeloptwidget.h"
#include "report/designer/pxdlanguage.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/designer/pxdspectextoptwidget.h"
#include "report/designer/pxdtextpropertymanager.h"

#include "report/engine/pagrexreportoptions.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

PxdLabelPropDialog::PxdLabelPropDialog(PagrexItem *item, PxdDocument *document)
    : QDialog(document)
    , m_pItem(dynamic_cast<PagrexLabelItem *>(item))
    , m_pDocument(document)
    , m_pLanguage(new PxdLanguage(this))
{
    buildForm();
    if (m_pItem) {
        loadTexts();
        m_pGeneral->loadItem(m_pItem);
        m_pPrintWhen->loadItem(m_pItem, m_pDocument);
        m_pSpecial->loadItem(m_pItem);
        m_pCondFormat->setCode(m_pItem->labelData()->cfCode);
    }
    PxdFormGeometry::keep(this);
}

void PxdLabelPropDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdLabelPropDialogUI"));
    setWindowTitle(QCoreApplication::translate("PxdLabelPropDialogUI", "Label properties"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    m_pTabLabel = new QTabWidget(this);
    m_pTabLabel->setObjectName(QStringLiteral("tabLabel"));
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("tab"));
    m_pTabLabel->addTab(placeholder, QCoreApplication::translate("PxdLabelPropDialogUI", "Label"));

    m_pTabOpt = new QTabWidget(this);
    m_pTabOpt->setObjectName(QStringLiteral("tabOpt"));
    m_pTabOpt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pGeneral = new PxdLabelOptWidget;
    m_pGeneral->setObjectName(QStringLiteral("tabGeneral"));
    m_pGeneral->hideFieldOptions();
    m_pTabOpt->addTab(m_pGeneral, QCoreApplication::translate("PxdLabelPropDialogUI", "General"));
    m_pSpecial = new PxdSpecTextOptWidget;
    m_pSpecial->setObjectName(QStringLiteral("tabSpecial"));
    m_pTabOpt->addTab(m_pSpecial, QCoreApplication::translate("PxdLabelPropDialogUI", "Text"));
    m_pTabOpt->setCurrentIndex(0);

    m_pPrintWhen = new PxdPrintWhenPanel(this);
    m_pPrintWhen->setObjectName(QStringLiteral("printWhenPanel"));

    auto *buttonRow = new QHBoxLayout;
    m_pCondFormat = new PxdCondFormatButton(this);
    m_pCondFormat->setObjectName(QStringLiteral("btnCondFormat"));
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtons->setObjectName(QStringLiteral("buttonBox"));
    buttonRow->addWidget(m_pCondFormat);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_pButtons);

    layout->addWidget(m_pTabLabel, 10);
    layout->addWidget(m_pTabOpt, 1);
    layout->addWidget(m_pPrintWhen, 1);
    layout->addLayout(buttonRow, 1);
    setTabOrder(m_pTabLabel, m_pTabOpt);
    setTabOrder(m_pTabOpt, m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &PxdLabelPropDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &PxdLabelPropDialog::reject);
    resize(505, 326);
}

void PxdLabelPropDialog::loadTexts()
{
    const PagrexReportOptions &options = m_pDocument->definition()->options();
    m_pLanguage->currentLanguage = options.currentLanguage();
    m_pLanguage->languages = options.languages();
    m_pLanguage->tabWidget = m_pTabLabel;
    QMap<QString, QString> &translations = m_pItem->labelData()->translations;
    m_pLanguage->createLanguageTabs(m_pDocument, m_pItem, nullptr, tr("Label"), false, translations, nullptr, this);
    m_pLanguage->transferTexts(0, translations);
}

void PxdLabelPropDialog::accept()
{
    if (!m_pItem) {
        QDialog::accept();
        return;
    }
    m_pLanguage->transferTexts(1, m_pItem->labelData()->translations);
    m_pPrintWhen->applyToItem(m_pItem);
    storeOptions();
    m_pItem->update();
    // A label that neither wraps nor grows by itself is widened to its text.
    const PagrexLabelData *data = m_pItem->labelData();
    if (!data->autoHeight && !data->wordbreak)
        m_pItem->adjustSizeInDesigner();
    if (PxdMainWindow *window = m_pDocument->mainWindow()) {
        auto *manager = qobject_cast<PxdTextPropertyManager *>(window->propertyManager(QStringLiteral("pmtxt")));
        if (manager)
            manager->updateAlignment(Qt::Alignment(data->style.alignment));
    }
    m_pDocument->setDocumentModified();
    QDialog::accept();
}

void PxdLabelPropDialog::storeOptions()
{
    m_pGeneral->applyToItem(m_pItem);
    m_pSpecial->applyToItem(m_pItem);
    PagrexLabelData *data = m_pItem->labelData();
    data->cfCode = m_pCondFormat->code();
    data->cf = !data->cfCode.isEmpty();
}

void PxdLabelPropDialog::reject()
{
    QDialog::reject();
}
