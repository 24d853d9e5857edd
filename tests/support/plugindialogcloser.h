#pragma once

// What the tests of plug-in runs share: the calls an in-tree test plug-in
// recorded, and a closer for its dialog.

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include "plugin/zqmplugininterface.h"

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

// Closes the test plug-in's dialog once it has run modally and, when a
// decipher answer is awaited, once that answer has reached the plug-in.
class PluginDialogCloser : public QObject
{
public:
    PluginDialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, &PluginDialogCloser::look);
        m_timer.start(10);
    }
    ZqmPluginInterface *awaitAnswerOf = nullptr;
    bool wasModal = false;
    int closed = 0;

private:
    void look()
    {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (!dialog || !dialog->isVisible() || dialog->objectName() != QLatin1String("dlg_TestUpload"))
                continue;
            if (awaitAnswerOf && calls(awaitAnswerOf).filter(QStringLiteral("OnSetBAData")).isEmpty())
                continue;
            wasModal = QApplication::activeModalWidget() == dialog;
            ++closed;
            dialog->accept();
        }
    }
    QTimer m_timer;
};

