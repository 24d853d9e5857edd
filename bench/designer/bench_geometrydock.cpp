// Dragging many selected items while the geometry editor is shown: every
// moved item reports its new place, and the dock's table follows it.
//
//   bench_geometrydock   prints the time of one mouse-move step of a
//                        200-item drag with the "Geometry editor" dock
//                        visible (the best of three rounds of 50 steps;
//                        target under 16 ms, one frame).

#include "benchapp.h"
#include "benchtimer.h"

#include "report/designer/pxddesignarea.h"
#include "report/designer/pxddesignsection.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdsectionscene.h"

#include "report/designer/pxddef.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexitemsregistration.h"

#include <QMdiSubWindow>
#include <QMouseEvent>

namespace {

constexpr int kItems = 200;
constexpr int kSteps = 50;
constexpr int kRounds = 3;
constexpr double kTargetMs = 16;

void sendMouse(QWidget *viewport, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Labels and fields in a grid of 10 columns, all selected.
QList<PagrexItem *> fillDetail(PxdDocument *doc, PxdSectionScene *scene)
{
    for (int i = 0; i < kItems; ++i) {
        PagrexItem *item = PagrexItemCreators::create(i % 2 ? QStringLiteral("field") : QStringLiteral("label"),
                                                      doc->definition());
        item->setDefaultForEditor();
        item->itemData()->pos = QPointF(2 + (i % 10) * 18, 2 + (i / 10) * 5);
        item->itemData()->size = QSizeF(16, 4);
        item->setText(QStringLiteral("Item %1").arg(i));
        item->updateSceneGeometry();
        scene->addSceneItem(item, true);
    }
    for (PagrexItem *item : scene->allReportItems())
        item->setSelected(true);
    return scene->selectedReportItems();
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, [] {
        registerPagrexItems();
        PxdMainWindow window;
        window.designerOptions().snaptogrid = false;
        window.show();
        window.propertyEditor()->show();
        auto *doc = new PxdDocument(&window);
        window.addDocument(doc);
        doc->newReport(QStringLiteral("Drag"));
        doc->subWindow()->showMaximized();
        PxdDesignSection *ds = nullptr;
        for (PxdDesignSection *each : doc->designSections()) {
            if (!ds && each->sectionScene()->type() == PagrexSection::Detail)
                ds = each;
        }
        if (!ds || !window.isPropertyEditorVisible())
            return 1;
        ds->sectionScene()->setHeight(110);
        doc->arrangeSections();
        doc->setCurrentDesignSection(ds);
        QApplication::processEvents();

        const QList<PagrexItem *> items = fillDetail(doc, ds->sectionScene());
        if (items.size() != kItems || !window.propertyEditor()->item())
            return 1;
        QWidget *viewport = ds->designArea()->viewport();
        double best = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QPoint start = ds->designArea()->mapFromScene(items.first()->pos() + QPointF(20, 8));
            sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
            BenchTimer drag;
            for (int i = 1; i <= kSteps; ++i) {
                sendMouse(viewport, QEvent::MouseMove, start + QPoint(i, i % 3), Qt::NoButton, Qt::LeftButton);
                // The dock's table repaints as the user would see it.
                QApplication::processEvents();
            }
            const double step = drag.elapsedMs() / kSteps;
            sendMouse(viewport, QEvent::MouseButtonRelease, start + QPoint(kSteps, kSteps % 3), Qt::LeftButton,
                      Qt::NoButton);
            best = round == 0 ? step : qMin(best, step);
        }
        BenchTimer::report(QStringLiteral("drag step with the geometry dock, %1 items").arg(kItems), best,
                           QStringLiteral("ms"));
        QTextStream(stdout) << "target drag step < " << kTargetMs << " ms: " << (best < kTargetMs ? "met" : "missed")
                            << '\n';
        return 0;
    });
}
