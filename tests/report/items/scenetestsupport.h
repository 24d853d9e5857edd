/*
 * Lets an item test work a PagrexSection with the mouse and then check the notifications or the
 * pixels. SceneFixture owns a CountingSection and the view that shows it. Hover, click and drag
 * all go through send, which turns a scene point into a mouse event on the viewport, while
 * rendered paints the section directly without the view. The counters run on from construction, so
 * a test compares or resets them around the step it checks.
 */
#pragma once

// A section scene with a 10-pixel grid in an offscreen view, driven by
// mouse events as a user would: the designer's canvas for item tests.

#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsnapgrid.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace ItemsTest {

// Counts the notifications the designer's scene would act on.
class CountingSection : public PagrexSection
{
public:
    void sectionModified() override { ++modified; }
    void itemChanged(PagrexItem *) override { ++changed; }
    int modified = 0;
    int changed = 0;
};

class SceneFixture
{
public:
    SceneFixture()
        : section(new CountingSection)
        , view(new QGraphicsView(section))
    {
        section->setSceneRect(0, 0, 300, 200);
        section->snapGrid().gridX = 10;
        section->snapGrid().gridY = 10;
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->setFixedSize(320, 220);
        view->show();
    }
    ~SceneFixture()
    {
        // The view goes first because it still refers to the section as its scene.
        delete view;
        delete section;
    }
    bool exposed() { return QTest::qWaitForWindowExposed(view); }

    void send(QEvent::Type type, const QPointF &scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = view->mapFromScene(scenePoint);
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void hover(const QPointF &p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, modifiers);
    }
    void click(const QPointF &p)
    {
        // The buttons argument is the state after the event: left is down at the press and already
        // gone at the release.
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        hover(from, modifiers);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        // The stop halfway gives two moves with the button held: a drag from 0 to 100 passes 50
        // first.
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    QImage rendered()
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Source and target are the same size, so one scene unit is one pixel.
        section->render(&painter, QRectF(0, 0, 300, 200), QRectF(0, 0, 300, 200));
        return image;
    }

    CountingSection *section;
    QGraphicsView *view;
};

} // namespace ItemsTest
