/*
 * Checks PagrexDef, the object that holds a report's sections, groups, variables, sources,
 * parameters and lookups. Much of it concerns the order numbers that place sections: page and
 * report sections have fixed ones, while a detail and its groups share a block of one hundred. The
 * helpers at the top build groups with their sections, read the order numbers back in nesting
 * order, and add sources. Several tests hold a QPointer to an object before removing it, since the
 * pointer turns null once the object is deleted. The removal tests also pass in objects that the
 * definition does not hold and expect it to stay as it was.
 */
#include "report/engine/pagrexdatasourcefactory.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"

#include "support/report/pagrextestdatasource.h"
#include "support/report/pagrextesttextitem.h"

#include <QPointer>
#include <QtTest>

namespace {
using Orders = QList<int>;

// A detail with groups whose header and footer sections exist.
QList<PagrexGroup *> addGroups(PagrexDef &definition, PagrexSection *detail, const QStringList &ids)
{
    // Headers and footers must exist before renumberDetails() runs at the end, because that call
    // gives them their final order numbers.
    QList<PagrexGroup *> groups;
    for (const QString &id : ids) {
        PagrexGroup *group = definition.groups().addGroup(detail);
        group->setId(id);
        definition.groups().createGroupHeader(group);
        definition.groups().createGroupFooter(group);
        groups << group;
    }
    definition.renumberDetails();
    return groups;
}

// Lists headers from the outermost group inwards and footers from the innermost outwards, which is
// the order they take on paper. Correct nesting therefore gives a rising list such as 101, 102,
// 198, 199. Each group must have both sections, since they are dereferenced without a check.
Orders headerFooterOrders(const QList<PagrexGroup *> &groups)
{
    Orders orders;
    for (const PagrexGroup *group : groups)
        orders << group->header()->order();
    for (int i = groups.size() - 1; i >= 0; --i)
        orders << groups.at(i)->footer()->order();
    return orders;
}

PagrexDataSource *sourceIn(PagrexDef &definition, const QString &id, int type = PagrexDataSource::CustomType)
{
    // The definition is the parent, so a source that a test leaves in place is deleted with it.
    // The id is set before adding because the definition finds its sources by id.
    auto *source = new PagrexTestDataSource(&definition, type);
    source->setId(id);
    definition.sources().addDataSource(source);
    return source;
}
}

class tst_PagrexDef : public QObject
{
    Q_OBJECT
private slots:
    void newDefinition()
    {
        PagrexDef definition;
        QVERIFY(!definition.pageHeader());
        QVERIFY(!definition.pageFooter());
        QVERIFY(definition.details().isEmpty());
        QVERIFY(definition.sources().dataSources().isEmpty());
        QVERIFY(definition.error().isOk());
        QCOMPARE(definition.programContext().showInKind, 0);
        // A4 upright, in millimetres.
        QCOMPARE(definition.options().pageSize(), QSizeF(210, 297));
        QCOMPARE(definition.sources().dataSourceFactory(), PagrexDummyDataSourceFactory::sharedInstance());
        QVERIFY(definition.programContext().zintPath.isEmpty());
    }

    void errorRecord()
    {
        PagrexError error;
        error.setError("Cannot open", -1);
        QVERIFY(error.hasError());
        QCOMPARE(error.code(), -1);
        // An empty message clears the error even though the code is still -1; the message decides,
        // not the code.
        error.setError(QString(), -1);
        QVERIFY(error.isOk());
    }

    // The order numbers leave room for the details in between: page header 1 and report header 5
    // come before the first detail at 150, report footer 999995 and page footer 999999 after the
    // last.
    void singleSections_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("order");
        QTest::newRow("page header") << 0 << 0 << "PH" << 1;
        QTest::newRow("page footer") << 1 << 1 << "PF" << 999999;
        QTest::newRow("report header") << 2 << 5 << "RH" << 5;
        QTest::newRow("report footer") << 3 << 6 << "RF" << 999995;
    }
    void singleSections()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(int, order);
        PagrexDef definition;
        // The creators are called through one lambda with a common return type, so that the same
        // test body serves the four kinds of section.
        const auto create = [&]() -> PagrexSection * {
            switch (kind) {
            case 0: return definition.createPageHeader();
            case 1: return definition.createPageFooter();
            case 2: return definition.createReportHeader();
            default: return definition.createReportFooter();
            }
        };
        // A second create call must replace the first section and delete it; the QPointer turning
        // null proves the deletion. A plain pointer could not show this.
        QPointer<PagrexSection> first = create();
        PagrexSection *second = create();
        QVERIFY(first.isNull());
        QCOMPARE(second->type(), type);
        QCOMPARE(second->id(), id);
        QCOMPARE(second->order(), order);
        QCOMPARE(second->parent(), &definition);
    }

    void deleteSingleSection()
    {
        PagrexDef definition;
        // The QPointer shows that the section is really deleted and not just detached from the
        // definition.
        QPointer<PagrexSection> footer = definition.createPageFooter();
        definition.deletePageFooter();
        QVERIFY(footer.isNull());
        QVERIFY(!definition.pageFooter());
    }

    void detailsAreNumbered()
    {
        PagrexDef definition;
        PagrexSection *a = definition.addDetail();
        PagrexSection *b = definition.addDetail();
        PagrexSection *c = definition.addDetail();
        // Detail number n gets n * 100 + 50, the middle of its block, which leaves room below for
        // group headers and above for group footers. The first detail is number 1, hence 150.
        QCOMPARE((Orders{a->order(), b->order(), c->order()}), (Orders{150, 250, 350}));
        QCOMPARE((QStringList{a->id(), b->id(), c->id()}), (QStringList{"Detail1", "Detail2", "Detail3"}));
        QCOMPARE(a->type(), int(PagrexSection::Detail));

        // createSection() makes a section without adding it to the details; appendDetail() does
        // that. Renumbering then gives the fourth detail 450 but keeps the id that was set by
        // hand.
        PagrexSection *named = definition.createSection();
        named->setId("Units");
        definition.appendDetail(named);
        definition.renumberDetails();
        QCOMPARE(named->id(), QString("Units"));
        QCOMPARE(named->order(), 450);
    }

    void groupOrders()
    {
        PagrexDef definition;
        PagrexSection *detail = definition.addDetail();
        const QList<PagrexGroup *> groups = addGroups(definition, detail, {"G0", "G1"});
        // In the first detail's block a header gets 101 plus the level and a footer 199 minus the
        // level. Level 0 thus has 101 and 199, level 1 has 102 and 198, so the inner group lies
        // inside the outer one.
        QCOMPARE(headerFooterOrders(groups), (Orders{101, 102, 198, 199}));
        QCOMPARE(groups.at(1)->level(), qint16(1));
        QCOMPARE(groups.at(0)->header()->type(), int(PagrexSection::GroupHeader));
        QCOMPARE(groups.at(0)->footer()->group(), groups.at(0));

        PagrexSection *second = definition.addDetail();
        const QList<PagrexGroup *> more = addGroups(definition, second, {"H0"});
        // The second detail starts a new block at 200, and its first group is again at level 0.
        QCOMPARE(headerFooterOrders(more), (Orders{201, 299}));
        // Three groups over two details, with a header and a footer each.
        QCOMPARE(definition.groups().groupSections().size(), 6);
    }

    void groupOutsideItsDetail()
    {
        PagrexDef definition;
        PagrexSection *detail = definition.addDetail();
        // The group knows its detail but was not added through addGroup(), so its sections get the
        // edges of the block, 100 and 200, instead of 101 and 199. It lives on the stack, which is
        // why its sections are removed by hand below.
        PagrexGroup loose(detail);
        PagrexSection *header = definition.groups().createGroupHeader(&loose);
        PagrexSection *footer = definition.groups().createGroupFooter(&loose);
        QCOMPARE(header->order(), 100);
        QCOMPARE(footer->order(), 200);
        definition.groups().removeGroupHeader(&loose);
        definition.groups().removeGroupFooter(&loose);
        QVERIFY(!loose.header());
        QVERIFY(definition.groups().groupSections().isEmpty());
    }

    void removeDetailTakesItsGroups()
    {
        PagrexDef definition;
        PagrexSection *keep = definition.addDetail();
        PagrexSection *detail = definition.addDetail();
        const QList<PagrexGroup *> groups = addGroups(definition, detail, {"A", "B", "C"});
        // The section pointers are collected before the removal, because the groups they are
        // reached through must not be used afterwards.
        QList<QPointer<PagrexSection>> sections;
        for (PagrexGroup *group : groups)
            sections << group->header() << group->footer();
        // Counted before the item is added, so an equal count after the removal means that the
        // item was deleted along with its detail.
        const int itemsBefore = PagrexTestTextItem::liveCount();
        detail->addReportItem(new PagrexTestTextItem(&definition));

        definition.removeDetail(detail);
        QCOMPARE(definition.details(), QList<PagrexSection *>{keep});
        for (const QPointer<PagrexSection> &section : sections)
            QVERIFY(section.isNull());
        QVERIFY(definition.groups().groupSections().isEmpty());
        QCOMPARE(PagrexTestTextItem::liveCount(), itemsBefore);

        // A section the definition does not hold. Removing it must leave the remaining detail
        // alone.
        PagrexSection stranger;
        definition.removeDetail(&stranger);
        QCOMPARE(definition.details().size(), 1);
    }

    // The levels are given to groups A, B and C in turn. With 2, 0, 1 the sorted order is B, C, A.
    // When two groups share a level the order stays as it was, even though C has level 0 in that
    // row.
    void sortGroups_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<Orders>("sectionOrders");
        QTest::newRow("distinct levels") << QList<int>{2, 0, 1} << QStringList{"B", "C", "A"}
                                         << Orders{101, 102, 103, 197, 198, 199};
        QTest::newRow("shared level") << QList<int>{1, 1, 0} << QStringList{"A", "B", "C"}
                                      << Orders{101, 102, 103, 197, 198, 199};
    }
    void sortGroups()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QStringList, order);
        QFETCH(Orders, sectionOrders);
        PagrexDef definition;
        PagrexSection *detail = definition.addDetail();
        const QList<PagrexGroup *> groups = addGroups(definition, detail, {"A", "B", "C"});
        // Overwrites the levels that addGroups() left behind, so that the sort has something to
        // change.
        for (int i = 0; i < groups.size(); ++i)
            groups.at(i)->setLevel(qint16(levels.at(i)));
        definition.groups().sortDetailGroups(detail);
        QStringList ids;
        for (const PagrexGroup *group : detail->groups())
            ids << group->id();
        QCOMPARE(ids, order);
        // The order numbers must follow the new positions: the group sorted to the front gets 101
        // and 199, whatever it had before.
        QCOMPARE(headerFooterOrders(detail->groups()), sectionOrders);
    }

    void variables()
    {
        PagrexDef definition;
        // On the heap because the definition keeps this very object, as the lookup by id confirms
        // further down.
        auto *total = new PagrexVariable;
        total->setId("total");
        QVERIFY(definition.addVariable(total));

        // Can stay on the stack: a variable whose id is already taken is not stored. Its function,
        // expression and value are copied to the stored one, and addVariable() returns false to
        // say that nothing was added.
        PagrexVariable update;
        update.setId("total");
        update.setFunctionType("SUM");
        update.setExpression("$D{ds.price}");
        update.setCurrentValue(12.5);
        QVERIFY(!definition.addVariable(&update));
        QCOMPARE(definition.variables().size(), 1);
        QCOMPARE(definition.variables().value("total"), total);
        QCOMPARE(total->functionType(), int(PagrexVariable::Sum));
        QCOMPARE(total->expression(), QString("$D{ds.price}"));
        QCOMPARE(total->value().toDouble(), 12.5);

        // Its id is unknown to the definition, so the removal has no effect.
        PagrexVariable stranger;
        stranger.setId("other");
        definition.removeVariable(&stranger);
        QCOMPARE(definition.variableIds(), QStringList{"total"});
        definition.removeVariable(total);
        QVERIFY(definition.variables().isEmpty());
    }

    void dataSources()
    {
        PagrexDef definition;
        PagrexDataSource *units = sourceIn(definition, "units");
        PagrexDataSource *lots = sourceIn(definition, "lots");
        // A disabled source is left out of dataSourceIds() but stays in dataSources(), which still
        // counts two further down.
        lots->setEnabled(false);
        QCOMPARE(definition.sources().dataSource("units"), units);
        QVERIFY(!definition.sources().dataSource("nothing"));
        QCOMPARE(definition.sources().dataSourceIds(), QStringList{"units"});

        PagrexTestDataSource stranger;
        stranger.setId("elsewhere");
        definition.sources().removeDataSource(&stranger);
        QCOMPARE(definition.sources().dataSources().size(), 2);

        // Removing a source from the definition also deletes it, so units must not be used after
        // the next line.
        QPointer<PagrexDataSource> gone = units;
        definition.sources().removeDataSource(units);
        QVERIFY(gone.isNull());
        QCOMPARE(definition.sources().dataSources().keys(), QStringList{"lots"});
    }

    void parametersAndTables()
    {
        PagrexDef definition;
        definition.addParameter("LotID", 7);
        // With false the new values are laid over the old ones: LotID changes from 7 to 8 and
        // UnitID is added. With true, further down, the old parameters are dropped first and
        // PackageID alone remains.
        definition.mergeParameters({{"UnitID", 3}, {"LotID", 8}}, false);
        QCOMPARE(definition.parameter("LotID"), QVariant(8));
        QCOMPARE(definition.parameterNames(), (QStringList{"LotID", "UnitID"}));
        definition.mergeParameters({{"PackageID", 1}}, true);
        QCOMPARE(definition.parameterNames(), QStringList{"PackageID"});
        // A missing parameter comes back as an invalid QVariant, which sets it apart from one with
        // a value.
        QVERIFY(!definition.parameter("LotID").isValid());
        definition.removeParameter("PackageID");
        QVERIFY(definition.parameters().isEmpty());

        definition.addScript("s", "1+1");
        QCOMPARE(definition.script("s"), QString("1+1"));
        definition.removeScript("s");
        QVERIFY(definition.script("s").isEmpty());

        QObject function;
        // The table holds a pointer to the object, and a name that is not in it gives null.
        definition.lookups().setObjectTable({{"f", &function}});
        QCOMPARE(definition.lookups().itemFunction("f"), &function);
        QVERIFY(!definition.lookups().itemFunction("g"));

        definition.setProgramContext("S-1", QByteArray("\x01\x02", 2), "conn");
        QCOMPARE(definition.programContext().serverId, QString("S-1"));
        QCOMPARE(definition.programContext().codecKey, QByteArray("\x01\x02", 2));
        QCOMPARE(definition.programContext().connectionName, QString("conn"));
    }

    // The SQL source goes in every row; keepCustom decides just about the custom one. The last row
    // drops both sources but still has the parameter, because parameters depend on their own flag.
    void resetKeepsCustomSources_data()
    {
        QTest::addColumn<bool>("keepCustom");
        QTest::addColumn<bool>("clearParameters");
        QTest::addColumn<QStringList>("sourcesLeft");
        QTest::addColumn<bool>("parameterLeft");
        QTest::newRow("keep custom, keep parameters") << true << false << QStringList{"TestData"} << true;
        QTest::newRow("keep custom, clear parameters") << true << true << QStringList{"TestData"} << false;
        QTest::newRow("drop everything") << false << false << QStringList{} << true;
    }
    void resetKeepsCustomSources()
    {
        QFETCH(bool, keepCustom);
        QFETCH(bool, clearParameters);
        QFETCH(QStringList, sourcesLeft);
        QFETCH(bool, parameterLeft);
        PagrexDef definition;
        sourceIn(definition, "TestData");
        sourceIn(definition, "units", PagrexDataSource::SqlType);
        definition.addParameter("LotID", 1);
        definition.createPageHeader();
        definition.addDetail();
        auto *variable = new PagrexVariable;
        variable->setId("v");
        definition.addVariable(variable);
        definition.lookups().addStringList("l", {"x"});

        // The second argument clears the parameters and the fifth keeps custom sources; the other
        // three stay false in each row.
        definition.reset(false, clearParameters, false, false, keepCustom);
        QCOMPARE(definition.sources().dataSources().keys(), sourcesLeft);
        QCOMPARE(definition.parameter("LotID").isValid(), parameterLeft);
        // Sections and variables go regardless of the flags tried here, while the string list
        // added to the lookups survives the reset.
        QVERIFY(!definition.pageHeader());
        QVERIFY(definition.details().isEmpty());
        QVERIFY(definition.variables().isEmpty());
        QCOMPARE(definition.lookups().stringList("l"), QStringList{"x"});
    }

};

QTEST_MAIN(tst_PagrexDef)
#include "tst_pagrexdef.moc"
