#pragma once

// What the tests of plug-in runs share: the calls an in-tree test plug-in
// recorded, and the answer to its dialog.

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QVariant>

#include "plugin/zqmplugininterface.h"
#include "support/modalanswerer.h"

inline QStringList calls(ZqmPluginInterface *pPlugin)
{
    return pPlugin->property("calls").toStringList();
}

// Clears what the plug-ins recorded and the decipher requests set on them.
inline void forgetCalls(const QList<ZqmPluginInterface *> &plugins)
{
    for (ZqmPluginInterface *pPlugin : plugins) {
        pPlugin->setProperty("calls", QVariant());
        pPlugin->setProperty("baRequest", QVariant());
    }
}

inline QStringList allCalls(const QList<ZqmPluginInterface *> &plugins)
{
    QStringList result;
    for (ZqmPluginInterface *pPlugin : plugins)
        result << calls(pPlugin);
    return result;
}

// Accepts the test plug-in's dialog, wherever it shows, once it has opened
// and, when pAwaitAnswerOf is given, once that plug-in's decipher answer has
// reached it; pWasModal tells whether the dialog ran modally. The dialogs
// accepted are kept in the answerer's dialogs.
inline void acceptPluginDialog(ModalAnswerer &answerer, bool *pWasModal,
                               ZqmPluginInterface *pAwaitAnswerOf = nullptr)
{
    answerer.onEveryDialog(
        "QDialog",
        [pWasModal](QDialog *pDialog) {
            *pWasModal = QApplication::activeModalWidget() == pDialog;
            pDialog->accept();
        },
        ModalAnswerer::Match::AnyWindow,
        [pAwaitAnswerOf](QWidget *pWidget) {
            return pWidget->objectName() == QLatin1String("dlg_TestUpload")
                && (!pAwaitAnswerOf || !calls(pAwaitAnswerOf).filter(QStringLiteral("OnSetBAData")).isEmpty());
        });
}
