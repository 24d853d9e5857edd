#include "report/designer/pxdprintwhenpanel.h"

#include "report/designer/pxdcodeeditdialog.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdmainwindow.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemfunction.h"
#include "report/items/pagrexshapedata.h"

PxdPrintWhenPanel::PxdPrintWhenPanel(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    connect(btnEditPrintWhen, &QToolButton::clicked, this, &PxdPrintWhenPanel::editPrintWhen);
    connect(btnEditHtmlOpt, &QToolButton::clicked, this, &PxdPrintWhenPanel::editHtmlOpt);
    setPanelMode(0);
}

void PxdPrintWhenPanel::setPanelMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    const bool section = mode == 2;
    tabWidget->setTabEnabled(tabWidget->indexOf(tabId), !section);
    tabWidget->setTabEnabled(tabWidget->indexOf(tabDynPos), !section);
    tabWidget->setTabEnabled(tabWidget->indexOf(tabHtml), true);
    tabWidget->setTabEnabled(tabWidget->indexOf(tabPrintWhen), true);
    tabWidget->setTabEnabled(tabWidget->indexOf(tabShape), mode == 1);
    tabWidget->setTabEnabled(tabWidget->indexOf(tabTOC), section);
    if (section)
        tabWidget->setCurrentWidget(tabPrintWhen);
}

void PxdPrintWhenPanel::loadItem(PagrexItem *item, PxdDocument *document)
{
    m_pItem = item;
    m_pDocument = document;
    if (!item)
        return;
    const PagrexItemData *data = item->itemData();
    printWhen->setText(data->printWhen);
    zoneID->setValue(data->zoneId);
    itemID->setText(data->id());
    htmlOptions->setText(data->htmlOptions);
    functionID->setText(data->funcId);
    dynX->setText(data->dynPosX);
    dynY->setText(data->dynPosY);
    dynWidth->setText(data->dynWidth);
    dynHeight->setText(data->dynHeight);
    dynOffset->setChecked(data->dynOffset);
    applyFunctionKind(data->funcId);
}

void PxdPrintWhenPanel::applyFunctionKind(const QString &functionId)
{
    if (functionId.isEmpty() || !m_pDocument || !m_pDocument->mainWindow())
        return;
    const PagrexDef *definition = m_pDocument->mainWindow()->reportDef();
    auto *function = definition ? qobject_cast<PagrexItemFunction *>(definition->itemFunction(functionId)) : nullptr;
    if (!function)
        return;
    if (function->kind == 0) {
        functionID->hide();
        labelFunctionId->hide();
    } else if (function->kind == 1) {
        functionID->setReadOnly(true);
    }
}

void PxdPrintWhenPanel::applyToItem(PagrexItem *item)
{
    if (!item)
        return;
    PagrexItemData *data = item->itemData();
    data->printWhen = printWhen->text();
    data->zoneId = zoneID->value();
    data->htmlOptions = htmlOptions->text();
    data->funcId = functionID->text();
    data->dynPosX = dynX->text();
    data->dynPosY = dynY->text();
    data->dynWidth = dynWidth->text();
    data->dynHeight = dynHeight->text();
    data->dynOffset = dynOffset->isChecked();
    data->setId(itemID->text());
}

void PxdPrintWhenPanel::loadShapeStyle(PagrexItem *item, PxdDocument *document)
{
    if (item) {
        m_pItem = item;
        m_pDocument = document;
    }
    const auto *shape = item ? dynamic_cast<const PagrexShapeData *>(item->itemData()) : nullptr;
    if (!shape)
        return;
    dynFillColor->setText(shape->dynFillColor);
    dynLineColor->setText(shape->dynLineColor);
    dynLineWidth->setText(shape->dynLineWidth);
}

void PxdPrintWhenPanel::applyShapeStyle(PagrexItem *item)
{
    auto *shape = item ? dynamic_cast<PagrexShapeData *>(item->itemData()) : nullptr;
    if (!shape)
        return;
    shape->dynFillColor = dynFillColor->text();
    shape->dynLineColor = dynLineColor->text();
    shape->dynLineWidth = dynLineWidth->text();
}

void PxdPrintWhenPanel::editPrintWhen()
{
    const QList<int> scriptOnly{PagrexExpressionResource};
    PxdExpressionBuilderDialog builder(m_pDocument, scriptOnly, PagrexExpressionResource, parentWidget());
    builder.setExpression(printWhen->text());
    if (builder.exec() == QDialog::Accepted)
        printWhen->setText(builder.expression());
}

void PxdPrintWhenPanel::editHtmlOpt()
{
    PxdCodeEditDialog editor(parentWidget());
    editor.setCode(htmlOptions->text());
    if (editor.exec() == QDialog::Accepted)
        htmlOptions->setText(editor.code());
}
