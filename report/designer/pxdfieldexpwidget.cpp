#include "report/designer/pxdfieldexpwidget.h"

#include "report/designer/pxdexpressionbuilderdialog.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <QComboBox>

PxdFieldExpWidget::PxdFieldExpWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    connect(btnBuildExpr, &QToolButton::clicked, this, &PxdFieldExpWidget::openExpressionBuilder);
}

void PxdFieldExpWidget::hideBuildButton()
{
    btnBuildExpr->hide();
}

void PxdFieldExpWidget::openExpressionBuilder()
{
    if (!m_pItem)
        return;
    const int current = m_pSourceTypeCombo ? m_pSourceTypeCombo->currentIndex() : m_pItem->itemData()->resource;
    PxdExpressionBuilderDialog builder(m_pDocument, m_pItem->availableResources(), current, parentWidget());
    builder.setExpression(editor->toPlainText());
    if (builder.exec() != QDialog::Accepted)
        return;
    editor->setPlainText(builder.expression());
    if (m_pSourceTypeCombo)
        m_pSourceTypeCombo->setCurrentIndex(builder.sourceType());
}
