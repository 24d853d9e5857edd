// Opening a large template in the designer against reading it with the
// engine alone, and one mouse-move step of dragging many items.
//
//   bench_designer   prints the open time, the read time, their ratio
//                    (target at most 3; the best of three interleaved
//                    rounds each) and the time of one drag step of 200
//                    items.

#include "benchapp.h"
#include "benchtimer.h"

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
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {

constexpr int kSections = 10;
constexpr int kDraggedItems = 200;
constexpr int kRounds = 3;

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

void sendMove(QWidget *viewport, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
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

        // Interleaved rounds in one process, the faster of each side
        // counting: both then read with the same heap and font state.
        double read = 0;
        double open = 0;
        PxdDocument *doc = nullptr;
        for (int round = 0; round < kRounds; ++round) {
            if (doc) {
                doc->subWindow()->close();
                QApplication::processEvents();
            }
            const double roundRead = engineReadMs(path);
            BenchTimer timer;
            doc = new PxdDocument(&window);
            window.addDocument(doc);
            if (!doc->openFile(path))
                return 1;
            doc->subWindow()->showMaximized();
            QApplication::processEvents();
            const double roundOpen = timer.elapsedMs();
            read = round == 0 ? roundRead : qMin(read, roundRead);
            open = round == 0 ? roundOpen : qMin(open, roundOpen);
        }

        BenchTimer::report(QStringLiteral("designer open, 1000 items in 10 sections"), open, QStringLiteral("ms"));
        BenchTimer::report(QStringLiteral("engine read of the same file"), read, QStringLiteral("ms"));
        BenchTimer::reportRatio(QStringLiteral("open / read"), read > 0 ? open / read : 0, 3);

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
        const QPoint start = ds->designArea()->mapFromScene(items.first()->pos() + QPointF(20, 8));
        QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        constexpr int kSteps = 50;
        BenchTimer drag;
        for (int i = 1; i <= kSteps; ++i)
            sendMove(viewport, start + QPoint(i, i % 3), Qt::LeftButton);
        const double step = drag.elapsedMs() / kSteps;
        BenchTimer::report(QStringLiteral("drag step, %1 items").arg(items.size()), step, QStringLiteral("ms"));
        return 0;
    });
}
