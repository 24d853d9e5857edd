#include "report/engine/pagrexaltrowbackground.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsnapgrid.h"

#include "support/report/pagrextesttextitem.h"

#include <QPointer>
#include <QtTest>

class tst_PagrexSection : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        PagrexSection section;
        QCOMPARE(section.type(), int(PagrexSection::CustomSection));
        QCOMPARE(section.height(), 10.0);
        QCOMPARE(section.order(), -1);
        QCOMPARE(section.snapGrid().gridX, 6);
        QVERIFY(section.isEnabled());
        QVERIFY(section.altRowBackground().useDefaultColor);
        QCOMPARE(section.altRowBackground().color, QColor(220, 220, 220));
        QCOMPARE(section.title(), QString("Custom section"));
        QCOMPARE(section.nextItemNumber(), 0);
        QCOMPARE(section.nextItemNumber(), 1);
        QCOMPARE(section.nextItemNumber(), 2);
    }

    void snapping_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("expected");
        QTest::newRow("7") << true << 7.0 << 6.0;
        QTest::newRow("9 halfway goes to zero") << true << 9.0 << 6.0;
        QTest::newRow("10") << true << 10.0 << 12.0;
        QTest::newRow("-4") << true << -4.0 << -6.0;
        QTest::newRow("-3 halfway goes to zero") << true << -3.0 << 0.0;
        QTest::newRow("7.9 truncated first") << true << 7.9 << 6.0;
        QTest::newRow("off truncates") << false << 7.9 << 7.0;
        QTest::newRow("off truncates negative") << false << -7.9 << -7.0;
    }
    void snapping()
    {
        QFETCH(bool, on);
        QFETCH(double, c);
        QFETCH(double, expected);
        PagrexSection section;
        section.snapGrid().snapXEnabled = on;
        section.snapGrid().snapYEnabled = on;
        section.snapGrid().gridY = 6;
        QCOMPARE(section.snapGrid().snapX(c), expected);
        QCOMPARE(section.snapGrid().snapY(c), expected);
        QCOMPARE(section.snapGrid().snapToGrid(QPointF(c, c)), QPointF(expected, expected));
    }

    void axesSnapSeparately()
    {
        PagrexSection section;
        section.snapGrid().snapXEnabled = true;
        section.snapGrid().gridX = 10;
        QCOMPARE(section.snapGrid().snapToGrid(QPointF(16, 16.5)), QPointF(20, 16));
        section.snapGrid().gridX = 0;
        QCOMPARE(section.snapGrid().snapX(16.5), 16.0);
    }

    void titles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withGroup");
        QTest::addColumn<QString>("title");
        QTest::newRow("group header") << int(PagrexSection::GroupHeader) << true << "Group header [Detail1.G1]";
        QTest::newRow("group footer") << int(PagrexSection::GroupFooter) << true << "Group footer [Detail1.G1]";
        QTest::newRow("header without group") << int(PagrexSection::GroupHeader) << false << "Group header";
        QTest::newRow("detail") << int(PagrexSection::Detail) << false << "Detail [Main]";
        QTest::newRow("page header") << int(PagrexSection::PageHeader) << false << "Page header";
        QTest::newRow("report footer") << int(PagrexSection::ReportFooter) << false << "Report footer";
        QTest::newRow("unknown type") << 12 << false << "";
    }
    void titles()
    {
        QFETCH(int, type);
        QFETCH(bool, withGroup);
        QFETCH(QString, title);
        PagrexSection detail;
        detail.setId("Detail1");
        PagrexGroup *group = new PagrexGroup(&detail);
        group->setId("G1");
        detail.appendGroup(group);
        PagrexSection section;
        section.setType(type);
        section.setId("Main");
        if (withGroup)
            section.setGroup(group);
        QCOMPARE(section.title(), title);
    }

    void itemsAreLinkedAndOwned()
    {
        const int before = PagrexTestTextItem::liveCount();
        auto *section = new PagrexSection;
        auto *first = new PagrexTestTextItem(nullptr);
        auto *second = new PagrexTestTextItem(nullptr);
        section->addSceneItem(first, true);
        section->addReportItem(first);
        section->addReportItem(second);
        // An item shown in the scene as well must not be deleted twice.
        section->addItem(second);
        QCOMPARE(first->itemData()->section, section);
        QCOMPARE(section->reportItems(), (QList<PagrexItem *>{first, second}));
        QCOMPARE(PagrexTestTextItem::liveCount(), before + 2);
        section->appendGroup(new PagrexGroup(section));
        delete section;
        QCOMPARE(PagrexTestTextItem::liveCount(), before);
    }

    void groupList()
    {
        PagrexSection detail;
        auto *a = new PagrexGroup(&detail);
        auto *b = new PagrexGroup(&detail);
        detail.appendGroup(a);
        detail.appendGroup(b);
        QVERIFY(detail.takeGroup(a));
        QVERIFY(!detail.takeGroup(a));
        QCOMPARE(detail.groups(), QList<PagrexGroup *>{b});
        delete a;
    }
};

QTEST_MAIN(tst_PagrexSection)
#include "tst_pagrexsection.moc"
