#pragma once

// What the item and section dialog tests share: opening a dialog the way a
// user does, by a double click into a design area, and running a step on
// the dialog while it is shown modally.

#include "documenttestsupport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace ItemDialogTest {

// Runs the step once on the first modal dialog that shows while it lives;
// closes the dialog afterwards when the step left it open.
class ModalStep : public QObject
{
public:
    explicit ModalStep(std::function<void(QDialog *)> step) : m_step(std::move(step))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_timer.stop();
            opened = QString::fromLatin1(dialog->metaObject()->className());
            QPointer<QDialog> guard(dialog);
            m_step(dialog);
            if (guard && guard->isVisible())
                guard->reject();
        });
        m_timer.start(10);
    }
    QString opened;

private:
    std::function<void(QDialog *)> m_step;
    QTimer m_timer;
};

// Clicks the dialog's button of that role, as the user closes or applies it.
inline void press(QWidget *dialog, QDialogButtonBox::StandardButton button)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(box && box->button(button));
    box->button(button)->click();
}

// The viewport point that shows the item's centre.
inline QPoint itemPoint(const DocumentTest::Designer &d, int sectionType, PagrexItem *item)
{
    PxdDesignArea *area = d.section(sectionType)->designArea();
    return area->mapFromScene(item->mapToScene(item->boundingRect().center()));
}

// Double-clicks there and runs the step on the dialog that opens; returns
// the dialog's class name, empty when none opened.
inline QString doubleClick(QWidget *viewport, const QPoint &pos, std::function<void(QDialog *)> step)
{
    ModalStep modal(std::move(step));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, pos);
    return modal.opened;
}

} // namespace ItemDialogTest
