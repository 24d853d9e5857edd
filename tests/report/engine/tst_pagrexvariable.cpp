/*
 * Checks how PagrexVariable accumulates values, how names map to types, scopes and ids, and how
 * PagrexGroup notices a new group value while a data source moves. The variable cases follow one
 * path: choose a function, set the initial value if needed, call reset(), then feed update();
 * hold() takes the last value out and puts it back. Slots ending in _data supply rows to the slot
 * of the same name, which runs once per row. groupChanges() carries one group through several
 * steps, so its checks depend on their order.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"

#include "support/report/pagrextestdatasource.h"

#include <QtTest>

#include <cmath>

using Values = QList<double>;

class tst_PagrexVariable : public QObject
{
    Q_OBJECT
private slots:
    void functions_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<double>("initValue");
        QTest::addColumn<Values>("values");
        QTest::addColumn<double>("expected");
        // Counting adds one per update and ignores the value: 5 plus one update is 6, although the
        // value fed is 10.
        QTest::newRow("count from initValue") << "COUNT" << 5.0 << Values{10} << 6.0;
        QTest::newRow("count three") << "count" << 0.0 << Values{1, 1, 1} << 3.0;
        QTest::newRow("sum") << "sum" << 0.0 << Values{1.5, 2.5} << 4.0;
        QTest::newRow("sum from initValue") << "SUM" << 10.0 << Values{1} << 11.0;
        QTest::newRow("average") << "Average" << 0.0 << Values{2, 4, 9} << 5.0;
        // The deviation is taken over the whole population: the mean is 5, the squared differences
        // add up to 32, and 32 / 8 = 4 has the root 2. Dividing by 7 would give about 2.14.
        QTest::newRow("std") << "STD" << 0.0 << Values{2, 4, 4, 4, 5, 5, 7, 9} << 2.0;
        // Without an update MIN returns its own start value, not the initial value 0 set by the
        // row.
        QTest::newRow("min over no rows") << "MIN" << 0.0 << Values{} << 1.79769e+308;
        QTest::newRow("min") << "MIN" << 0.0 << Values{3, 1} << 1.0;
        QTest::newRow("max") << "MAX" << 0.0 << Values{3, 7, 1} << 7.0;
        QTest::newRow("system keeps initial") << "SYSTEM" << 42.0 << Values{1, 2} << 42.0;
        // A name that is not known falls back to counting, so 8 and 9 give 2 rather than 17.
        QTest::newRow("unknown name counts") << "total" << 0.0 << Values{8, 9} << 2.0;
    }
    void functions()
    {
        QFETCH(QString, function);
        QFETCH(double, initValue);
        QFETCH(Values, values);
        QFETCH(double, expected);
        PagrexVariable variable;
        variable.setFunctionType(function);
        variable.setInitialValue(initValue);
        // reset() must follow the two setters, because it starts the running value from what they
        // stored.
        variable.reset();
        for (double v : values)
            variable.update(v);
        QCOMPARE(variable.value().toDouble(), expected);
        QCOMPARE(variable.dataType(), int(PagrexData::Num));
    }

    void minStartValueShowsAsText()
    {
        PagrexVariable variable;
        variable.setFunctionType("min");
        variable.reset();
        QCOMPARE(variable.value().toString(), QString("1.79769e+308"));
        // Nothing here calls setInitialValue(), so the start value of MIN also shows up in
        // initialValue(), not just in the running value.
        QCOMPARE(variable.initialValue(), 1.79769e+308);
        QCOMPARE(variable.counter(), 0);
    }

    // COUNT truncates instead of rounding: 2.9 and one update give 3, where rounding 2.9 up first
    // would give 4, and 7.8 set directly becomes 7. The null QVariant still counts as a row.
    void countIsAnInteger()
    {
        PagrexVariable variable;
        variable.setInitialValue(2.9);
        variable.reset();
        variable.update(QVariant());
        QCOMPARE(variable.value().userType(), int(QMetaType::Int));
        QCOMPARE(variable.value().toInt(), 3);
        variable.setCurrentValue(7.8);
        QCOMPARE(variable.value(), QVariant(7));
    }

    // The values fed are 3 and then 4, and hold() acts on the 4. SUM goes 7, 3, 7. MIN and MAX
    // stay as they are, so MAX remains 4 even while 4 is taken out. STD is 0 for the single 3 and
    // 0.5 again for 3 and 4.
    void hold_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<double>("afterTakeOut");
        QTest::addColumn<double>("afterPutBack");
        QTest::newRow("sum undone and restored") << "SUM" << 3.0 << 7.0;
        QTest::newRow("count undone and restored") << "COUNT" << 1.0 << 2.0;
        QTest::newRow("min not undone") << "MIN" << 3.0 << 3.0;
        QTest::newRow("max not undone") << "MAX" << 4.0 << 4.0;
        QTest::newRow("std takes the sample out") << "STD" << 0.0 << 0.5;
    }
    void hold()
    {
        QFETCH(QString, function);
        QFETCH(double, afterTakeOut);
        QFETCH(double, afterPutBack);
        PagrexVariable variable;
        variable.setFunctionType(function);
        variable.reset();
        variable.update(3);
        variable.update(4);
        QCOMPARE(variable.lastAdded(), QVariant(4));
        variable.hold(PagrexVariable::TakeOut);
        QCOMPARE(variable.value().toDouble(), afterTakeOut);
        variable.hold(PagrexVariable::PutBack);
        QCOMPARE(variable.value().toDouble(), afterPutBack);
        QCOMPARE(variable.lastAdded(), QVariant(4));
    }

    // Taking out the one value leaves a counter of 0, where a plain sum / count would be 0 / 0 and
    // give NaN; the average must be 0 instead.
    void averageOfNoRowsIsZero()
    {
        PagrexVariable variable;
        variable.setFunctionType("AVERAGE");
        variable.reset();
        variable.update(5);
        variable.hold(PagrexVariable::TakeOut);
        QCOMPARE(variable.counter(), 0);
        QVERIFY(std::isfinite(variable.value().toDouble()));
        QCOMPARE(variable.value().toDouble(), 0.0);
    }

    void namesAndIds()
    {
        PagrexVariable variable;
        QCOMPARE(variable.functionTypeName(), QString("COUNT"));
        variable.setFunctionType(9);
        QCOMPARE(variable.functionTypeName(), QString());
        variable.setScope("group");
        QCOMPARE(variable.scopeName(), QString("Group"));
        variable.setScope("nowhere");
        // An unknown scope name does not keep the previous "Group" but sets the scope to 0.
        QCOMPARE(variable.scope(), 0);

        // The id "%" asks for a generated one of five capitals or digits; other text, such as
        // "total", is kept as given.
        variable.setId("%");
        QVERIFY(QRegularExpression("^[A-Z0-9]{5}$").match(variable.id()).hasMatch());
        variable.setId("total");
        QCOMPARE(variable.id(), QString("total"));

        PagrexData data;
        QCOMPARE(data.dataType(), int(PagrexData::Cust));
        QCOMPARE(data.id(), QString("0"));
        data.setDataTypeFromName("DateTime");
        QCOMPARE(data.dataTypeName(), QString("datetime"));
        // An unknown type name leaves the earlier DateTime in place, whereas the number 12 below
        // ends up reading as "cust".
        data.setDataTypeFromName("money");
        QCOMPARE(data.dataType(), int(PagrexData::DateTime));
        data.setDataType(12);
        QCOMPARE(data.dataTypeName(), QString("cust"));
    }

    void groupChanges()
    {
        PagrexDef definition;
        auto *source = new PagrexTestDataSource({"a"}, {{1}, {1}, {2}}, &definition);
        source->setErrorSink(&definition.error());
        PagrexSection *detail = definition.addDetail();
        detail->setDataSource(source);
        PagrexGroup *group = definition.groups().addGroup(detail);
        // This marker is what a group holds before its first value, so the first real value counts
        // as a change.
        QCOMPARE(group->currentValue(), QString("**CC**"));
        QVERIFY(source->open());

        QVERIFY(source->first());
        group->setValue("1");
        QVERIFY(group->changed());
        QCOMPARE(group->firstRow(), 0);
        QCOMPARE(group->rowCount(), 1);

        QVERIFY(source->next());
        group->setValue("1");
        QVERIFY(!group->changed());
        QCOMPARE(group->lastRow(), 1);
        QCOMPARE(group->rowCount(), 2);

        QVERIFY(source->next());
        group->setValue("2");
        QVERIFY(group->changed());
        // The change to "2" moves the finished group's range, rows 0 to 1, into the previous
        // fields before row 2 starts the new one. Rows are counted from 0.
        QCOMPARE(group->previousFirstRow(), 0);
        QCOMPARE(group->previousLastRow(), 1);
        QCOMPARE(group->previousFirstValue(), QString("1"));
        QCOMPARE(group->firstRow(), 2);
        QCOMPARE(group->rowCount(), 1);

        group->setOpened(true);
        // reset() restores the marker and clears the row count, but leaves the opened flag and
        // firstRow alone.
        group->reset();
        QCOMPARE(group->currentValue(), QString("**CC**"));
        QVERIFY(group->changed());
        QCOMPARE(group->rowCount(), 0);
        QVERIFY(group->opened());
        QCOMPARE(group->firstRow(), 2);
    }

    void constantGroupExpression()
    {
        PagrexGroup group(nullptr);
        group.setGroupExp("0");
        QCOMPARE(group.groupExp(), QString("%CONST"));
        group.setGroupExp("$D{ds.a}");
        QCOMPARE(group.groupExp(), QString("$D{ds.a}"));
        group.setValue("x");
        // The group was built on nullptr, so there is no row position to take and firstRow stays
        // at -1.
        QCOMPARE(group.firstRow(), -1);
    }
};

QTEST_MAIN(tst_PagrexVariable)
#include "tst_pagrexvariable.moc"
