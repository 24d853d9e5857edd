/*
 * Builds the controls of a tabbed form and keeps a pointer to each page and field, split in two
 * steps the way Qt's uic does it. setupUi creates the widgets without any text, lays them out page
 * by page and adds the pages to the tab widget, then hands over to retranslateUi for the captions,
 * labels and tooltips. Pointers are null until setupUi has run, and afterwards they are plain
 * references: the widgets belong to the form through Qt's parent links and go when it goes.
 */
#pragma once

#include "report/designer/pxdnamedwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace Ui {

// The print-when panel: one tab widget with the identity, print-when, HTML,
// dynamic position, dynamic style and table-of-contents pages.
class PxdPrintWhenPanelUI
{
public:
    QGridLayout *gridLayout = nullptr;
    QTabWidget *tabWidget = nullptr;
    QWidget *tabId = nullptr;
    QLabel *labelItemId = nullptr;
    QLineEdit *itemID = nullptr;
    QLabel *labelZoneId = nullptr;
    QSpinBox *zoneID = nullptr;
    QLabel *labelFunctionId = nullptr;
    QLineEdit *functionID = nullptr;
    QWidget *tabPrintWhen = nullptr;
    // The numbers in the label names do not follow the pages: label_5 stands here, label_4 on the
    // HTML page, and the position page uses label, label_2, label_3 and label_6.
    QLabel *label_5 = nullptr;
    QLineEdit *printWhen = nullptr;
    QToolButton *btnEditPrintWhen = nullptr;
    QWidget *tabHtml = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *htmlOptions = nullptr;
    QToolButton *btnEditHtmlOpt = nullptr;
    QWidget *tabDynPos = nullptr;
    QLabel *label = nullptr;
    QLineEdit *dynX = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *dynY = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *dynWidth = nullptr;
    QLabel *label_6 = nullptr;
    QLineEdit *dynHeight = nullptr;
    // Carries its own caption, so no label goes with it.
    QCheckBox *dynOffset = nullptr;
    // The page captioned "Dynamic style": fill colour, line colour and line width.
    QWidget *tabShape = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *dynFillColor = nullptr;
    QLabel *label_8 = nullptr;
    QLineEdit *dynLineColor = nullptr;
    QLabel *label_9 = nullptr;
    QLineEdit *dynLineWidth = nullptr;
    QWidget *tabTOC = nullptr;
    QLabel *label_10 = nullptr;
    QLineEdit *tocDescriptor = nullptr;

    // Expects a form without a layout, because a QWidget accepts only one and a second grid would
    // not be installed on it.
    void setupUi(QWidget *form)
    {
        // A name the caller has already given the form is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PxdPrintWhenPanelUI"));
        form->resize(799, 124);
        // Passing the form to the constructor installs the grid as its layout and makes the form
        // its owner.
        gridLayout = new QGridLayout(form);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setVerticalSpacing(3);
        // No side margins, so the tab widget reaches the form's left and right edges; 6 pixels
        // stay free above and below.
        gridLayout->setContentsMargins(0, 6, 0, 6);
        tabWidget = pxdNamed(new QTabWidget(form), "tabWidget");
        gridLayout->addWidget(tabWidget, 0, 0);

        // The page has no parent yet. It gets one from addTab at the end, while its own children
        // hang on it from the start.
        tabId = page("tabId");
        QGridLayout *idGrid = grid(tabId);
        labelItemId = pxdNamed(new QLabel(tabId), "labelItemId");
        itemID = pxdNamed(new QLineEdit(tabId), "itemID");
        labelZoneId = pxdNamed(new QLabel(tabId), "labelZoneId");
        zoneID = pxdNamed(new QSpinBox(tabId), "zoneID");
        // The spin box clamps to this range, so setting 120 would leave 99.
        zoneID->setRange(0, 99);
        labelFunctionId = pxdNamed(new QLabel(tabId), "labelFunctionId");
        functionID = pxdNamed(new QLineEdit(tabId), "functionID");
        idGrid->addWidget(labelItemId, 0, 0);
        idGrid->addWidget(itemID, 0, 1);
        idGrid->addWidget(labelZoneId, 0, 2);
        idGrid->addWidget(zoneID, 0, 3);
        idGrid->addWidget(labelFunctionId, 0, 4);
        idGrid->addWidget(functionID, 0, 5);
        // Columns 1 and 5 share the spare width equally; the labels and the zone spin box keep
        // their natural width.
        idGrid->setColumnStretch(1, 1);
        idGrid->setColumnStretch(5, 1);

        tabPrintWhen = page("tabPrintWhen");
        QGridLayout *pwGrid = grid(tabPrintWhen);
        label_5 = pxdNamed(new QLabel(tabPrintWhen), "label_5");
        printWhen = pxdNamed(new QLineEdit(tabPrintWhen), "printWhen");
        btnEditPrintWhen = pxdNamed(new QToolButton(tabPrintWhen), "btnEditPrintWhen");
        pwGrid->addWidget(label_5, 0, 0);
        pwGrid->addWidget(printWhen, 0, 1);
        pwGrid->addWidget(btnEditPrintWhen, 0, 2);

        tabHtml = page("tabHtml");
        QGridLayout *htmlGrid = grid(tabHtml);
        label_4 = pxdNamed(new QLabel(tabHtml), "label_4");
        htmlOptions = pxdNamed(new QLineEdit(tabHtml), "htmlOptions");
        btnEditHtmlOpt = pxdNamed(new QToolButton(tabHtml), "btnEditHtmlOpt");
        htmlGrid->addWidget(label_4, 0, 0);
        htmlGrid->addWidget(htmlOptions, 0, 1);
        htmlGrid->addWidget(btnEditHtmlOpt, 0, 2);

        tabDynPos = page("tabDynPos");
        QGridLayout *posGrid = grid(tabDynPos);
        label = pxdNamed(new QLabel(tabDynPos), "label");
        dynX = pxdNamed(new QLineEdit(tabDynPos), "dynX");
        label_2 = pxdNamed(new QLabel(tabDynPos), "label_2");
        dynY = pxdNamed(new QLineEdit(tabDynPos), "dynY");
        label_3 = pxdNamed(new QLabel(tabDynPos), "label_3");
        dynWidth = pxdNamed(new QLineEdit(tabDynPos), "dynWidth");
        label_6 = pxdNamed(new QLabel(tabDynPos), "label_6");
        dynHeight = pxdNamed(new QLineEdit(tabDynPos), "dynHeight");
        dynOffset = pxdNamed(new QCheckBox(tabDynPos), "dynOffset");
        // Label and field pairs fill two rows, X and Y above width and height, which keeps the
        // page low. The check box takes a fifth column in the first row only.
        posGrid->addWidget(label, 0, 0);
        posGrid->addWidget(dynX, 0, 1);
        posGrid->addWidget(label_2, 0, 2);
        posGrid->addWidget(dynY, 0, 3);
        posGrid->addWidget(dynOffset, 0, 4);
        posGrid->addWidget(label_3, 1, 0);
        posGrid->addWidget(dynWidth, 1, 1);
        posGrid->addWidget(label_6, 1, 2);
        posGrid->addWidget(dynHeight, 1, 3);

        tabShape = page("tabShape");
        QGridLayout *shapeGrid = grid(tabShape);
        label_7 = pxdNamed(new QLabel(tabShape), "label_7");
        dynFillColor = pxdNamed(new QLineEdit(tabShape), "dynFillColor");
        label_8 = pxdNamed(new QLabel(tabShape), "label_8");
        dynLineColor = pxdNamed(new QLineEdit(tabShape), "dynLineColor");
        label_9 = pxdNamed(new QLabel(tabShape), "label_9");
        dynLineWidth = pxdNamed(new QLineEdit(tabShape), "dynLineWidth");
        shapeGrid->addWidget(label_7, 0, 0);
        shapeGrid->addWidget(dynFillColor, 0, 1);
        shapeGrid->addWidget(label_8, 0, 2);
        shapeGrid->addWidget(dynLineColor, 0, 3);
        // The third pair wraps to a second row, under the fill colour.
        shapeGrid->addWidget(label_9, 1, 0);
        shapeGrid->addWidget(dynLineWidth, 1, 1);

        tabTOC = page("tabTOC");
        QGridLayout *tocGrid = grid(tabTOC);
        label_10 = pxdNamed(new QLabel(tabTOC), "label_10");
        tocDescriptor = pxdNamed(new QLineEdit(tabTOC), "tocDescriptor");
        tocGrid->addWidget(label_10, 0, 0);
        tocGrid->addWidget(tocDescriptor, 0, 1);

        // The order of these calls fixes the tab indexes 0 to 5. The captions stay empty here
        // because retranslateUi finds each tab by its page, so pages can be reordered without
        // touching it.
        tabWidget->addTab(tabId, QString());
        tabWidget->addTab(tabPrintWhen, QString());
        tabWidget->addTab(tabHtml, QString());
        tabWidget->addTab(tabDynPos, QString());
        tabWidget->addTab(tabShape, QString());
        tabWidget->addTab(tabTOC, QString());
        tabWidget->setCurrentIndex(0);
        // Has to come last: it dereferences the labels, and indexOf finds a page only after
        // addTab.
        retranslateUi(form);
    }

    // Can run again after a language change: it rewrites captions, labels and tooltips, and leaves
    // the field contents and the current tab alone.
    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(tr("Form"));
        tabWidget->setTabText(tabWidget->indexOf(tabId), tr("Identify"));
        labelItemId->setText(tr("Item ID:"));
        labelZoneId->setText(tr("Zone ID:"));
        labelFunctionId->setText(tr("Function ID:"));
        tabWidget->setTabText(tabWidget->indexOf(tabPrintWhen), tr("Print when"));
        label_5->setText(tr("Print when expression:"));
        printWhen->setToolTip(tr("Print only when expression is true"));
        printWhen->setWhatsThis(tr("Print only when expression is true"));
        // Not passed through tr, as the three dots read the same in every language.
        btnEditPrintWhen->setText(QStringLiteral("..."));
        tabWidget->setTabText(tabWidget->indexOf(tabHtml), tr("HTML"));
        label_4->setText(tr("HTML Options:"));
        btnEditHtmlOpt->setText(QStringLiteral("..."));
        tabWidget->setTabText(tabWidget->indexOf(tabDynPos), tr("Dynamic position"));
        label->setText(tr("X pos:"));
        label_2->setText(tr("Y pos:"));
        label_3->setText(tr("Width:"));
        label_6->setText(tr("Height:"));
        dynOffset->setText(tr("Offset mode"));
        tabWidget->setTabText(tabWidget->indexOf(tabShape), tr("Dynamic style"));
        label_7->setText(tr("Fill color:"));
        label_8->setText(tr("Line color:"));
        label_9->setText(tr("Line width:"));
        tabWidget->setTabText(tabWidget->indexOf(tabTOC), tr("TOC"));
        label_10->setText(tr("Table of contents descriptor:"));
    }

private:
    // The class is no QObject and so has no tr of its own. The context string must match the one
    // in the translation files; without a matching entry translate returns the English source
    // text.
    static QString tr(const char *text) { return QCoreApplication::translate("PxdPrintWhenPanelUI", text); }
    static QWidget *page(const char *name) { return pxdNamed(new QWidget, name); }
    // The constructor installs the grid on the page, which then owns it, so setupUi needs the
    // returned pointer only while it places the widgets.
    static QGridLayout *grid(QWidget *page)
    {
        auto *layout = new QGridLayout(page);
        layout->setContentsMargins(6, 3, 6, 3);
        return layout;
    }
};

} // namespace Ui
