#pragma once

// The reset button's menu as a user reaches it: a right click on the button,
// then a click on an entry.

#include <QApplication>
#include <QMenu>
#include <QtTest>

#include "widgets/zlxgridresetbtn.h"

namespace ResetMenu {

// Right-clicks the button and returns the menu that opened (nullptr if none).
inline QMenu *open(ZlxGridResetBtn *pButton)
{
    QTest::mouseClick(pButton, Qt::RightButton, {}, QPoint(7, 7));
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Clicks the entry with the text; closes the menu and says false when it has none.
inline bool choose(ZlxGridResetBtn *pButton, const QString &sText)
{
    QMenu *pMenu = open(pButton);
    if (!pMenu)
        return false;
    const QList<QAction *> actions = pMenu->actions();
    for (QAction *pAction : actions) {
        if (pAction->text() == sText) {
            QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pAction).center());
            return true;
        }
    }
    pMenu->close();
    return false;
}

} // namespace ResetMenu
