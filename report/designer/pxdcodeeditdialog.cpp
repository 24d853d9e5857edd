/*
 * Builds the editor dialog in code and passes text directly to and from its editor widget, so
 * code() returns the current text even after Cancel and the caller has to check the result of
 * exec().
 */
#include "report/designer/pxdcodeeditdialog.h"

#include "report/designer/pxdsqltextedit.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

// Holds plain pointers: the widgets belong to the dialog through Qt's parent links, and deleting
// the Form deletes none of them.
struct PxdCodeEditDialog::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    PxdSqlTextEdit *codeEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

PxdCodeEditDialog::PxdCodeEditDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
{
    setObjectName(QStringLiteral("PxdCodeEditDialog"));
    setWindowTitle(tr("Code editor"));
    resize(479, 300);
    Form &f = *m_form;
    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.codeEdit = new PxdSqlTextEdit(this);
    f.codeEdit->setObjectName(QStringLiteral("codeEdit"));
    f.verticalLayout->addWidget(f.codeEdit);
    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    f.verticalLayout->addWidget(f.buttonBox);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    f.codeEdit->attachHighlighter();
}

// Defined here because the unique_ptr needs the complete Form type to delete it, and the header
// just declares it.
PxdCodeEditDialog::~PxdCodeEditDialog() = default;

void PxdCodeEditDialog::setCode(const QString &text)
{
    m_form->codeEdit->setPlainText(text);
}

QString PxdCodeEditDialog::code() const
{
    return m_form->codeEdit->toPlainText();
}
