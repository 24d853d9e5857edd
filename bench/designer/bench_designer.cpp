// Opening a large template in the designer against reading it with the
// engine alone, and one mouse-move step of dragging many items.
//
//   bench_designer   prints the open time, the read time and their ratio
//                    (target: the open at most 3 x the read, the median of
//                    paired rounds, the open first in one round and the
//                    read in the next), then the time of one drag step of
//                    200 items until the design area has painted it
//                    (target: under 16 ms, one frame; the median of rounds
//                    of 50 steps).

#include "benchapp.h"
#include "benchpaint.h"
#include "designer/dragsteps.h"
#include "benchrounds.h"

#include "report/designer/pxddesignarea.h"
#include "report/designer/pxddesignsection.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/engine/pagrexxmldefwriter.h"
#include "report/items/pagrexitemsregistration.h"

#include <QDockWidget>
#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

constexpr int kSections = 10;
constexpr int kDraggedItems = 200;
constexpr int kRounds = 21;
constexpr double kOpenTarget = 3;
constexpr double kFrameMs = 16;

// Ten details, 1000 labels and fields in all: 200 in the first (the ones
// dragged), 100 in eight others, and one empty.
int itemsOf(int section)
{
    return section == 0 ? kDraggedItems : (section == kSections - 1 ? 0 : 100);
}

QString writeTemplate(const QString &path)
{
    PagrexDef definition;
    definition.createPageHeader();
    definition.createPageFooter();
    for (int s = 0; s < kSections; ++s) {
        PagrexSection *detail = definition.addDetail();
        detail->setHeight(110);
        for (int i = 0; i < itemsOf(s); ++i) {
            PagrexItem *item = PagrexItemCreators::create(i % 2 ? QStringLiteral("field") : QStringLiteral("label"),
                                                          &definition);
            item->itemData()->pos = QPointF(2 + (i % 10) * 18, 2 + (i / 10) * 5);
            item->itemData()->size = QSizeF(16, 4);
            item->setText(QStringLiteral("Item %1").arg(i));
            item->setZValue(i);
            detail->addReportItem(item);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    PagrexXMLDefWriter writer;
    writer.setDefinition(&definition);
    writer.writeReport(&file);
    return path;
}

double engineReadMs(const QString &path)
{
    BenchTimer timer;
    PagrexDef definition;
    PagrexSource source;
    source.setFileName(path);
    source.setReportDef(&definition);
    PagrexXMLDefReader reader(&definition);
    source.load(&reader);
    return timer.elapsedMs();
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, [] {
        registerPagrexItems();
        QTemporaryDir dir;
        const QString path = writeTemplate(dir.filePath(QStringLiteral("large.xml")));
        if (path.isEmpty())
            return 1;
        PxdMainWindow window;
        window.designerOptions().snaptogrid = false;
        for (QDockWidget *dock : window.findChildren<QDockWidget *>())
            dock->hide(); // the geometry dock stays out of the drag
        window.show();
        QApplication::processEvents(); // the window's own first paint is not the document's

        // Paired rounds in one process: both sides then read with the same
        // heap and font state.
        PxdDocument *doc = nullptr;
        const auto open = [&] {
            if (doc) {
                doc->subWindow()->close();
                QApplication::processEvents();
            }
            BenchTimer timer;
            doc = new PxdDocument(&window);
            window.addDocument(doc);
            if (!doc->openFile(path))
                return -1.0;
            doc->subWindow()->showMaximized();
            QApplication::processEvents();
            return timer.elapsedMs();
        };
        BenchRounds::Paired opens(QStringLiteral("open / read"),
                                  QStringLiteral("designer open, 1000 items in 10 sections"),
                                  QStringLiteral("engine read of the same file"));
        if (!opens.run(kRounds, open, [&] { return engineReadMs(path); }))
            return 1;
        opens.report(kOpenTarget);

        // Every item of the first detail selected, the press on one's body.
        PxdDesignSection *ds = nullptr;
        for (PxdDesignSection *each : doc->designSections()) {
            if (!ds && each->sectionScene()->type() == PagrexSection::Detail)
                ds = each;
        }
        if (!ds)
            return 1;
        for (PagrexItem *item : ds->sectionScene()->allReportItems())
            item->setSelected(true);
        const QList<PagrexItem *> items = ds->sectionScene()->selectedReportItems();
        QWidget *viewport = ds->designArea()->viewport();
        BenchPaintWatch painted({viewport});
        QApplication::processEvents();
        BenchRounds::Rounds steps(QStringLiteral("drag step until painted, %1 items").arg(items.size()),
                                  QStringLiteral("ms"));
        const bool bDragged =
            steps.run(kRounds, [&] { return DragSteps::drag(ds->designArea(), items.first(), &painted); });
        if (!bDragged)
            return 1;
        steps.report(kFrameMs);
        return 0;
    });
}
