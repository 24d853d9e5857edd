/*
 * Lets the user pick where an item's content comes from and enter the matching resource text. The
 * combo's index is the source type code itself, and a change of it, by hand or through
 * setSourceType, runs typeChanged, which relabels the line, switches the buttons and passes the
 * code on as sourceTypeChanged. The file and preview buttons are handed out for the owner to
 * connect, while the expression builder is opened here and needs setItem first.
 */
#include "report/designer/pxditemsourcepanel.h"

#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxditemsourcetypecombo.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

// The widgets belong to the panel as their Qt parent; this struct merely points at them and
// deletes none.
struct PxdItemSourcePanel::Form
{
    QHBoxLayout *layout = nullptr;
    QLabel *label = nullptr;
    PxdItemSourceTypeCombo *comboSourceType = nullptr;
    QLabel *labelResource = nullptr;
    QLineEdit *resource = nullptr;
    QPushButton *btnSelectFile = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnExpBuild = nullptr;
};

namespace {

QPushButton *panelButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // The buttons take no focus, so a click on one leaves the cursor in the resource line.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PxdItemSourcePanel::PxdItemSourcePanel(QWidget *parent)
    : QGroupBox(parent)
    , m_form(new Form)
{
    setObjectName(QStringLiteral("PxdItemSourcePanel"));
    resize(831, 101);
    Form &f = *m_form;
    f.layout = new QHBoxLayout(this);
    f.label = new QLabel(this);
    f.label->setObjectName(QStringLiteral("label"));
    f.comboSourceType = new PxdItemSourceTypeCombo(this);
    f.comboSourceType->setObjectName(QStringLiteral("comboSourceType"));
    f.labelResource = new QLabel(this);
    f.labelResource->setObjectName(QStringLiteral("labelResource"));
    f.resource = new QLineEdit(this);
    f.resource->setObjectName(QStringLiteral("resource"));
    f.btnSelectFile = panelButton(this, "btnSelectFile");
    f.btnSelectFile->setIcon(pxdIcon("open"));
    f.btnPreview = panelButton(this, "btnPreview");
    f.btnPreview->setIcon(pxdIcon("view"));
    f.btnExpBuild = panelButton(this, "btnExpBuild");
    f.layout->addWidget(f.label);
    f.layout->addWidget(f.comboSourceType);
    f.layout->addWidget(f.labelResource);
    f.layout->addWidget(f.resource, 1);
    f.layout->addWidget(f.btnSelectFile);
    f.layout->addWidget(f.btnPreview);
    f.layout->addWidget(f.btnExpBuild);
    retranslate();

    connect(f.comboSourceType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PxdItemSourcePanel::typeChanged);
    connect(f.btnExpBuild, &QPushButton::clicked, this, &PxdItemSourcePanel::openExpressionBuilder);
    // The first state is set by hand, as for the static type, since typeChanged was connected
    // after the combo was built. It follows retranslate, which would put "Expression:" back on
    // this label.
    f.labelResource->setText(PxdItemSourceTypeCombo::resourceLabel(PagrexStaticResource) + QLatin1Char(':'));
    f.btnSelectFile->setEnabled(true);
    f.btnPreview->setEnabled(true);
    f.btnExpBuild->setEnabled(false);
    emit sourceTypeChanged(PagrexStaticResource);
}

PxdItemSourcePanel::~PxdItemSourcePanel() = default;

void PxdItemSourcePanel::retranslate()
{
    setTitle(tr("Item source"));
    m_form->label->setText(tr("Item source type:"));
    m_form->labelResource->setText(tr("Expression:"));
    m_form->btnExpBuild->setText(tr("..."));
    m_form->btnSelectFile->setText(QString());
    m_form->btnPreview->setText(QString());
}

void PxdItemSourcePanel::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void PxdItemSourcePanel::setItem(PagrexItem *item)
{
    m_pItem = item;
    // Without an item the combo keeps its previous list, and openExpressionBuilder does nothing.
    if (item)
        m_form->comboSourceType->setAvailableTypes(item->availableResources());
}

void PxdItemSourcePanel::setDocument(PxdDocument *document)
{
    m_pDocument = document;
}

void PxdItemSourcePanel::setSourceType(int code)
{
    // Setting the index already chosen emits nothing, so typeChanged does not run then.
    m_form->comboSourceType->setCurrentIndex(code);
}

int PxdItemSourcePanel::sourceType() const
{
    return m_form->comboSourceType->currentIndex();
}

void PxdItemSourcePanel::setTypeEnabled(int code, bool enabled)
{
    // QComboBox has no switch for single entries, so the flag is set in its model. A code outside
    // the list yields no entry and is ignored; a disabled entry can still be chosen through
    // setSourceType.
    auto *entries = qobject_cast<QStandardItemModel *>(m_form->comboSourceType->model());
    if (!entries)
        return;
    if (QStandardItem *entry = entries->item(code))
        entry->setEnabled(enabled);
}

void PxdItemSourcePanel::setResource(const QString &text)
{
    m_form->resource->setText(text);
}

QString PxdItemSourcePanel::resource() const
{
    return m_form->resource->text();
}

QPushButton *PxdItemSourcePanel::selectFileButton() const
{
    return m_form->btnSelectFile;
}

QPushButton *PxdItemSourcePanel::previewButton() const
{
    return m_form->btnPreview;
}

void PxdItemSourcePanel::typeChanged(int code)
{
    m_form->labelResource->setText(m_form->comboSourceType->resourceLabel() + QLatin1Char(':'));
    // The file type turns on the file and preview buttons and turns off the builder; the parameter
    // type does the reverse. A code in neither group leaves all three off.
    const bool content = code == PagrexStaticResource || code == PagrexFileResource;
    m_form->btnSelectFile->setEnabled(content);
    m_form->btnPreview->setEnabled(content);
    const bool reference = code == PagrexDataSourceResource || code == PagrexFileFromDataSourceResource
        || code == PagrexParameterResource || code == PagrexUrlFromDataSourceResource;
    m_form->btnExpBuild->setEnabled(reference);
    emit sourceTypeChanged(code);
}

void PxdItemSourcePanel::openExpressionBuilder()
{
    if (!m_pItem)
        return;
    PxdExpressionBuilderDialog builder(m_pDocument, m_pItem->availableResources(), sourceType(), parentWidget());
    builder.setExpression(resource());
    if (builder.exec() != QDialog::Accepted)
        return;
    // The text goes in before the type, so that listeners of sourceTypeChanged already read the
    // new expression; on Cancel neither is changed.
    setResource(builder.expression());
    setSourceType(builder.sourceType());
}
