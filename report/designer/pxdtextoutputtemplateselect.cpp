/*
 * Builds the dialog in code: a name field with a chooser button beside it, above Ok and Cancel. A
 * file selector is tied to the field and the button and set up for opening existing files, and
 * fileName() reads the field itself, so typed and chosen names leave by the same way.
 */
#include "report/designer/pxdtextoutputtemplateselect.h"

#include "report/designer/pxdfileselector.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The context equals the class name, so these strings are looked up in the same place as those
// passed to tr().
QString text(const char *source)
{
    return QCoreApplication::translate("PxdTextOutputTemplateSelect", source);
}

} // namespace

PxdTextOutputTemplateSelect::PxdTextOutputTemplateSelect(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdTextOutputTemplateSelect"));
    resize(602, 80);
    setWindowTitle(text("Text output template"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *row = new QHBoxLayout();
    auto *label = new QLabel(text("Text output template file:"), this);
    label->setObjectName(QStringLiteral("label_5"));
    row->addWidget(label);
    m_pFileName = new QLineEdit(this);
    m_pFileName->setObjectName(QStringLiteral("wFileName"));
    label->setBuddy(m_pFileName);
    row->addWidget(m_pFileName, 1);
    auto *select = new QToolButton(this);
    select->setObjectName(QStringLiteral("btnSelect"));
    select->setText(QStringLiteral("..."));
    // The button stays out of the Tab order, and clicking it leaves the focus where it was.
    select->setFocusPolicy(Qt::NoFocus);
    row->addWidget(select);
    layout->addLayout(row);
    // Extra height goes here, which keeps the name row at the top.
    layout->addStretch(1);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_pSelector = new PxdFileSelector(this, m_pFileName, select);
    m_pSelector->filter = QStringLiteral("*.html *.xhtml *.xml *.txt *.csv *.xls *.tpl *.tmpl");
    m_pSelector->caption = tr("Template files");
    m_pSelector->setReadOnly(0);
    m_pSelector->mode = PxdFileSelector::OpenFile;
}

QString PxdTextOutputTemplateSelect::fileName() const
{
    return m_pFileName->text();
}
