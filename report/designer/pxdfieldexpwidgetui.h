/*
 * Lays out an expression field on a widget supplied by the caller: setupUi() creates the controls
 * and finishes with retranslateUi(), which sets the visible texts. The members are plain pointers,
 * null before setupUi() and owned by the form through Qt afterwards.
 */
#pragma once

#include "report/designer/pxdfieldtextedit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

// The form of the expression field: the editor above a row that ends in
// the "Build expression..." button.
class PxdFieldExpWidgetUI
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    PxdFieldTextEdit *editor = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QToolButton *btnBuildExpr = nullptr;

    // Meant to be called once per form, since it installs a new layout each time. The caller's
    // object name is kept if there is one.
    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PxdFieldExpWidgetUI"));
        form->resize(561, 133);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        editor = new PxdFieldTextEdit(form);
        editor->setObjectName(QStringLiteral("editor"));
        editor->setAcceptRichText(false);
        verticalLayout->addWidget(editor);
        horizontalLayout_2 = new QHBoxLayout;
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        // The expanding spacer comes before the button and so pushes it to the right edge.
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnBuildExpr = new QToolButton(form);
        btnBuildExpr->setObjectName(QStringLiteral("btnBuildExpr"));
        horizontalLayout_2->addWidget(btnBuildExpr);
        verticalLayout->addLayout(horizontalLayout_2);
        retranslateUi(form);
    }

    // Kept apart from setupUi() so the texts can be set again after a language change without
    // rebuilding the widgets.
    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(QCoreApplication::translate("PxdFieldExpWidgetUI", "Form"));
        btnBuildExpr->setText(QCoreApplication::translate("PxdFieldExpWidgetUI", "Build expression..."));
    }
};

} // namespace Ui
