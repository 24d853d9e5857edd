#pragma once

// What the designer tests share: the settings file as text, a clean slate
// of settings, a store in memory in place of the Secret Service, and an
// answerer for the modal dialogs and boxes the window opens.

#include "platform/zlcmemorycredentialstore.h"
#include "report/designer/pxdmainwindow.h"
#include "support/modalanswerer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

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
    auto *answerer = new ModalAnswerer;
    answerer->setParent(qApp);
    answerer->then<QWidget>([answerer, step](QWidget *modal) {
        answerer->deleteLater();
        step(modal);
    });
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

// Opens the menu bar's menu of the first text, then each submenu of the
// path, by mouse, and clicks the last entry; false when an entry is
// missing or a menu does not open. A dialog the entry opens runs inside.
inline bool clickMenuPath(QMainWindow *window, const QStringList &path)
{
    QMenuBar *bar = window->menuBar();
    QWidget *container = bar;
    QList<QAction *> actions = bar->actions();
    for (int i = 0; i < path.size(); ++i) {
        QAction *hit = nullptr;
        for (QAction *a : qAsConst(actions)) {
            if (a->text() == path.at(i))
                hit = a;
        }
        if (!hit)
            return false;
        const QRect place = container == bar ? bar->actionGeometry(hit)
                                             : static_cast<QMenu *>(container)->actionGeometry(hit);
        if (i + 1 == path.size()) {
            QTest::mouseClick(container, Qt::LeftButton, Qt::NoModifier, place.center());
            return true;
        }
        QTest::mousePress(container, Qt::LeftButton, Qt::NoModifier, place.center());
        QMenu *menu = hit->menu();
        if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return false;
        QTest::mouseRelease(container, Qt::LeftButton, Qt::NoModifier, place.center());
        container = menu;
        actions = menu->actions();
    }
    return false;
}

// Clicks the tool-bar button of the action with that text; false when no
// tool bar of the window shows it.
inline bool clickToolButton(QMainWindow *window, const QString &text)
{
    const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    for (QToolBar *bar : bars) {
        for (QAction *a : bar->actions()) {
            if (a->text() != text)
                continue;
            if (QWidget *button = bar->widgetForAction(a)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
    }
    return false;
}

} // namespace DesignerTest
