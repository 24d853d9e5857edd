#pragma once

// What the designer tests share: the settings file as text, a clean slate
// of settings, a store in memory in place of the Secret Service, and an
// answerer for the modal dialogs and boxes the window opens.

#include "platform/zlcmemorycredentialstore.h"
#include "report/designer/pxdmainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <functional>

namespace DesignerTest {

inline QString settingsPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kelvaro/KelvaroZQM.conf");
}

inline QString settingsText()
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

inline void clearSettings()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.clear();
    settings.sync();
}

// The window's action of that text, null when none has it.
inline QAction *findAction(QWidget *window, const QString &text)
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Runs `step` on the next modal widget that opens (a dialog or a box).
inline void onNextModal(std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, step]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start(10);
}

// Clicks the button of a standard role in a message box.
inline void answerBox(QWidget *modal, QMessageBox::StandardButton button, QString *title = nullptr,
                      QString *text = nullptr)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box)
        return;
    if (title)
        *title = box->windowTitle();
    if (text)
        *text = box->text();
    if (QAbstractButton *b = box->button(button))
        b->click();
    else
        box->done(0);
}

} // namespace DesignerTest
