#pragma once

// What the item and section dialog tests share: opening a dialog by a
// double click on the scene, answering the dialog from inside its modal
// loop, and driving combos, tabs and button boxes from the keyboard and
// mouse.

#include "documenttestsupport.h"

#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace ItemDialogTest {

using DocumentTest::Designer;

// The viewport point that shows the item's centre.
inline QPoint itemPoint(const Designer &d, int sectionType, PagrexItem *item)
{
    PxdDesignArea *area = d.section(sectionType)->designArea();
    return area->mapFromScene(item->mapToScene(item->boundingRect().center()));
}

// Double-clicks that point of the section's design area, runs `step` on the
// dialog that opens and returns once that dialog has closed: the dialog's
// class name, empty when none opened.
inline QString doubleClickAt(const Designer &d, int sectionType, const QPoint &at,
                             std::function<void(QDialog *)> step)
{
    QString opened;
    ModalAnswerer modal;
    modal.then<QDialog>([&opened, step](QDialog *dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        QPointer<QDialog> guard(dialog);
        step(dialog);
        // A step that failed half way must not leave the dialog open.
        if (guard && guard->isVisible())
            guard->reject();
    });
    QWidget *viewport = d.section(sectionType)->designArea()->viewport();
    DocumentTest::mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    DocumentTest::mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    DocumentTest::mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    DocumentTest::mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    return opened;
}

// Double-clicks the item where the user sees it and runs `step` on the
// dialog that opens. False when none opened.
inline bool editByDoubleClick(const Designer &d, int sectionType, PagrexItem *item,
                              std::function<void(QDialog *)> step)
{
    auto *view = d.section(sectionType)->designArea();
    const QPoint at = view->mapFromScene(item->mapToScene(QPointF(4, 4)));
    return !doubleClickAt(d, sectionType, at, std::move(step)).isEmpty();
}

inline void press(QDialog *dialog, QDialogButtonBox::StandardButton button)
{
    namedChild<QDialogButtonBox>(dialog, "buttonBox")->button(button)->click();
}

// Chooses the entry from the keyboard, as a user steps through the list:
// Home, then Down until the entry is current (disabled entries are skipped).
inline void pick(QComboBox *combo, int index)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentIndex() < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// The entries a user can reach by stepping through the combo.
inline QList<int> reachable(QComboBox *combo)
{
    QList<int> seen;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    seen << combo->currentIndex();
    for (int i = 0; i < combo->count(); ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
        if (combo->currentIndex() != seen.last())
            seen << combo->currentIndex();
    }
    return seen;
}

// Brings a page of a tab widget to the front by clicking its tab.
inline void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Clicks a check box on its indicator, where a click toggles it.
inline void toggle(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

inline QStringList pageTitles(QTabWidget *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Replaces the text of an editor as the user does: select all, type.
template <typename Edit>
void retype(Edit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

} // namespace ItemDialogTest
