// Dragging many selected items while the geometry editor is shown: every
// moved item reports its new place, and the dock's table follows it.
//
//   bench_geometrydock   prints the time of one mouse-move step of a
//                        200-item drag with the "Geometry editor" dock
//                        visible, until the design area and the dock's
//                        table have painted it (target: under 16 ms, one
//                        frame; the median of rounds of 50 steps).

#include "benchapp.h"
#include "benchpaint.h"
#include "designer/dragsteps.h"
#include "benchrounds.h"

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
#include <QTableView>

namespace {

constexpr int kItems = 200;
constexpr int kRounds = 21;
constexpr double kTargetMs = 16;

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
        auto *pTable = window.propertyEditor()->findChild<QTableView *>();
        if (!pTable)
            return 1;
        BenchPaintWatch painted({viewport, pTable->viewport()});
        BenchRounds::Rounds steps(
            QStringLiteral("drag step with the geometry dock until painted, %1 items").arg(kItems), QStringLiteral("ms"));
        const bool bDragged =
            steps.run(kRounds, [&] { return DragSteps::drag(ds->designArea(), items.first(), &painted); });
        if (!bDragged)
            return 1;
        steps.report(kTargetMs);
        return 0;
    });
}
