#pragma once

// What the document tests share: a designer window with one document shown
// offscreen, and real mouse, key and context-menu events on the viewports
// of its design areas.

#include "designertestsupport.h"

#include "report/designer/pxddesignarea.h"
#include "report/designer/pxddesignsection.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdsectionscene.h"

#include "report/designer/pxddef.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"

#include "support/testdb.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace DocumentTest {

struct Designer
{
    std::unique_ptr<PxdMainWindow> window;
    PxdDocument *doc = nullptr;

    // The design sections as the document stacks them.
    QList<PxdDesignSection *> stacked() const
    {
        QList<PxdDesignSection *> list;
        QLayout *layout = doc->widget()->layout();
        for (int i = 0; i < layout->count(); ++i)
            list << qobject_cast<PxdDesignSection *>(layout->itemAt(i)->widget());
        return list;
    }
    PxdDesignSection *section(int type) const
    {
        for (PxdDesignSection *ds : doc->designSections()) {
            if (ds->sectionScene()->type() == type)
                return ds;
        }
        return nullptr;
    }
    PxdSectionScene *scene(int type) const { return section(type)->sectionScene(); }
    // A new item of the kind at its designer size, placed as the scene places
    // items, its geometry stored.
    PagrexItem *place(int type, const QString &tag, const QPointF &pos, bool select = true) const
    {
        PagrexItem *item = PagrexItemCreators::create(tag, doc->definition());
        item->setDefaultForEditor();
        item->setPos(pos);
        scene(type)->addSceneItem(item, true);
        item->setSelected(select);
        item->storeGeometry();
        return item;
    }
    QWidget *viewport(int type) const { return section(type)->designArea()->viewport(); }
};

// A shown window with a new report (or the document the step fills).
inline Designer openDesigner(bool snap, const std::function<bool(PxdDocument *)> &fill = {})
{
    Designer d;
    d.window = std::make_unique<PxdMainWindow>();
    d.window->setConnectionInfo(QStringLiteral("SRV-1"), QByteArray("key"), TestDb::sharedConnection());
    d.window->designerOptions().snaptogrid = snap;
    d.window->designerOptions().gridX = 6;
    d.window->designerOptions().gridY = 6;
    d.window->show();
    d.doc = new PxdDocument(d.window.get());
    d.window->addDocument(d.doc);
    if (fill) {
        if (!fill(d.doc)) {
            d.window->deleteDocument(d.doc);
            d.doc = nullptr;
            return d;
        }
    } else {
        d.doc->newReport(QStringLiteral("Test"));
    }
    d.doc->subWindow()->showMaximized();
    QApplication::setActiveWindow(d.window.get());
    return d;
}

// The item source kinds an expression builder's type combo offers.
inline QList<int> offeredSourceTypes(QWidget *builder)
{
    QList<int> offered;
    auto *types = builder->findChild<QComboBox *>(QStringLiteral("comboSt"));
    auto *model = types ? qobject_cast<QStandardItemModel *>(types->model()) : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->item(row)->isEnabled())
            offered << row;
    }
    return offered;
}

inline void mouse(QWidget *viewport, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

// Press at the first point, move through the others with the button held,
// release at the last.
inline void drag(QWidget *viewport, const QList<QPoint> &path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(viewport, QEvent::MouseButtonPress, path.first(), Qt::LeftButton, Qt::LeftButton, modifiers);
    for (int i = 1; i < path.size(); ++i)
        mouse(viewport, QEvent::MouseMove, path.at(i), Qt::NoButton, Qt::LeftButton, modifiers);
    mouse(viewport, QEvent::MouseButtonRelease, path.last(), Qt::LeftButton, Qt::NoButton, modifiers);
}

inline void click(QWidget *viewport, const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    drag(viewport, {pos}, modifiers);
}

// A move with no button, as the pointer passes over.
inline void hover(QWidget *viewport, const QPoint &pos)
{
    mouse(viewport, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

// Runs `step` on the next popup menu that opens.
inline void onNextPopup(std::function<void(QMenu *)> step)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, step]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(menu);
    });
    timer->start(10);
}

inline void openContextMenu(QWidget *viewport, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

} // namespace DocumentTest
