/*
 * Puts a plain text field above a button that opens the expression builder, and carries text and
 * source type there and back. The constructor builds the form and connects the button; the rest
 * happens in openExpressionBuilder(), which runs the builder modally and copies its result only on
 * acceptance. Nothing is written to the item here: the results stay in the editor and the owner's
 * combo.
 */
#include "report/designer/pxdfieldexpwidget.h"

#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdfieldtextedit.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// The editor above a row that ends in the "Build expression..." button.
struct PxdFieldExpWidget::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    PxdFieldTextEdit *editor = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QToolButton *btnBuildExpr = nullptr;

    // The form becomes the parent of editor and button, so Qt deletes them with it. An object name
    // the caller has already set is kept.
    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PxdFieldExpWidgetUI"));
        form->resize(561, 133);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        editor = new PxdFieldTextEdit(form);
        editor->setObjectName(QStringLiteral("editor"));
        // Expressions are plain text; pasted formatting is dropped.
        editor->setAcceptRichText(false);
        verticalLayout->addWidget(editor);
        horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnBuildExpr = new QToolButton(form);
        btnBuildExpr->setObjectName(QStringLiteral("btnBuildExpr"));
        horizontalLayout_2->addWidget(btnBuildExpr);
        verticalLayout->addLayout(horizontalLayout_2);
        retranslateUi(form);
    }

    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(QCoreApplication::translate("PxdFieldExpWidgetUI", "Form"));
        btnBuildExpr->setText(QCoreApplication::translate("PxdFieldExpWidgetUI", "Build expression..."));
    }
};

PxdFieldExpWidget::PxdFieldExpWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
    connect(m_form->btnBuildExpr, &QToolButton::clicked, this, &PxdFieldExpWidget::openExpressionBuilder);
}

// Form is complete only in this file, which unique_ptr needs for the deletion.
PxdFieldExpWidget::~PxdFieldExpWidget() = default;

PxdFieldTextEdit *PxdFieldExpWidget::editor() const
{
    return m_form->editor;
}

void PxdFieldExpWidget::hideBuildButton()
{
    m_form->btnBuildExpr->hide();
}

void PxdFieldExpWidget::openExpressionBuilder()
{
    if (!m_pItem)
        return;
    // The combo wins over the item because it may show a choice that has not been stored yet.
    const int current = m_pSourceTypeCombo ? m_pSourceTypeCombo->currentIndex() : m_pItem->itemData()->resource;
    PxdExpressionBuilderDialog builder(m_pDocument, m_pItem->availableResources(), current, parentWidget());
    builder.setExpression(m_form->editor->toPlainText());
    if (builder.exec() != QDialog::Accepted)
        return;
    // Reached only after acceptance; text and type are handed over together, since the text is
    // written for the type chosen in the builder.
    m_form->editor->setPlainText(builder.expression());
    if (m_pSourceTypeCombo)
        m_pSourceTypeCombo->setCurrentIndex(builder.sourceType());
}
