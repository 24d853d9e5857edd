#pragma once

// What the main window shows while its login page is up, as lines to
// compare: the page's widgets (what each says, whether it shows and may be
// used, its style), the frames around it, and the menu bar with every entry
// of its menus and the menu left open, if any. Separators are left out: the
// first login lays the one below the tool entries, which stays.

#include "app/zlcmainwindow.h"
#include "support/mainwindowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace LoginPage {

inline QString widgetText(QWidget *pWidget)
{
    if (auto *label = qobject_cast<QLabel *>(pWidget))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(pWidget))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(pWidget))
        return combo->currentText();
    if (auto *button = qobject_cast<QAbstractButton *>(pWidget))
        return button->text();
    return QString();
}

inline QStringList shown(ZlcMainWindow &window, QMenuBar &menuBar)
{
    QStringList seen;
    QWidget *page = MainWindowFixture::area(window)->currentWidget();
    seen << QStringLiteral("page %1").arg(page ? QLatin1String(page->metaObject()->className()) : QLatin1String("none"));
    if (page) {
        for (QWidget *widget : page->findChildren<QWidget *>()) {
            if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            seen << QStringLiteral("%1 %2 \"%3\" shown %4 enabled %5 style \"%6\"")
                        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), widgetText(widget))
                        .arg(widget->isVisibleTo(&window))
                        .arg(widget->isEnabled())
                        .arg(widget->styleSheet());
        }
    }
    for (const char *frame : {"frm_Header", "frm_Status"}) {
        auto *pFrame = window.findChild<QFrame *>(QLatin1String(frame), Qt::FindDirectChildrenOnly);
        seen << QStringLiteral("%1 shown %2").arg(QLatin1String(frame)).arg(pFrame && pFrame->isVisibleTo(&window));
    }
    QWidget *popup = QApplication::activePopupWidget();
    seen << QStringLiteral("menu bar shown %1, menu open: %2")
                .arg(menuBar.isVisible())
                .arg(popup ? QLatin1String(popup->metaObject()->className()) + QLatin1Char(' ') + popup->windowTitle()
                           : QStringLiteral("none"));
    for (QAction *menu : menuBar.actions()) {
        seen << QStringLiteral("menu %1 shown %2 enabled %3").arg(menu->text()).arg(menu->isVisible()).arg(menu->isEnabled());
        for (QAction *entry : menu->menu()->actions()) {
            if (!entry->isSeparator())
                seen << QStringLiteral("  %1 shown %2 enabled %3").arg(entry->text()).arg(entry->isVisible()).arg(entry->isEnabled());
        }
    }
    return seen;
}

} // namespace LoginPage
