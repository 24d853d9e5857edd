/*
 * Checks a data source that takes its rows from a Qt item model, either found through the
 * definition's lookups by model ID or set directly. fill() builds the same three-row model for the
 * tests, and readSource() reads a small definition whose source names a model. A source has to be
 * opened before its rows are walked or read, and a missing model shows up only at that point, not
 * while the definition is read.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexsourceappearance.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexxmldefreader.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Two columns "name" and "code" with display titles, tool tips and a
// coloured cell.
void fill(QStandardItemModel &model)
{
    // The model takes ownership of the header items and cells created here, so nothing is deleted
    // by hand.
    model.setColumnCount(2);
    model.setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("name")));
    model.setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("code")));
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("The code"), Qt::ToolTipRole);
    for (const char *row : {"alpha:A1", "beta:B2", "gamma:C3"}) {
        // "alpha:A1" gives the name alpha and the code A1, with "user-A1" under the user role, so
        // a mix-up of roles shows in the value.
        const QStringList parts = QString::fromLatin1(row).split(QLatin1Char(':'));
        auto *code = new QStandardItem(parts.at(1));
        code->setData(QStringLiteral("user-") + parts.at(1), Qt::UserRole);
        model.appendRow({new QStandardItem(parts.at(0)), code});
    }
    // Row 1, column 0 is the cell "beta"; the others have no background.
    model.item(1, 0)->setBackground(QColor(Qt::yellow));
    model.setHeaderData(0, Qt::Vertical, QStringLiteral("first"), Qt::DisplayRole);
}

PagrexItemModelDataSource *readSource(PagrexDef &definition, const QString &modelId)
{
    PagrexXMLDefReader reader(&definition);
    const QString document = QStringLiteral(
        "<Pagrex version=\"2.20.1\"><parameters><par id=\"Lot\" type=\"int\">7</par></parameters>"
        "<datasources><datasource id=\"M\" type=\"model\" modelID=\"%1\" useFormatRoles=\"true\">lot $D{M.code}"
        "</datasource></datasources></Pagrex>").arg(modelId);
    // With no device given, the reader takes the document from the text. Null comes back when
    // reading fails or the source has another class, so callers check the result first.
    if (!reader.read(nullptr, document))
        return nullptr;
    auto *source = qobject_cast<PagrexItemModelDataSource *>(definition.sources().dataSource(QStringLiteral("M")));
    // Sends the source's errors to the definition, where missingModel() looks for them.
    if (source)
        source->setErrorSink(&definition.error());
    return source;
}

} // namespace

class TestPagrexItemModelDataSource : public QObject
{
    Q_OBJECT

private slots:
    void readsRegisteredModel();
    void valuesByRole_data();
    void valuesByRole();
    void navigation();
    void missingModel();
};

void TestPagrexItemModelDataSource::readsRegisteredModel()
{
    QStandardItemModel model;
    fill(model);
    PagrexDef definition;
    // The lookup gets a pointer to a local model. The model is declared before the definition and
    // so is destroyed after it.
    definition.lookups().addItemModel(QStringLiteral("grid"), &model);
    PagrexItemModelDataSource *source = readSource(definition, QStringLiteral("grid"));
    QVERIFY(source);
    QCOMPARE(source->model(), &model);
    QVERIFY(source->appearance().useFormatRoles);
    // The document only turns format roles on and lists none, so these are the roles a source has
    // by itself.
    QCOMPARE(source->appearance().formatRoles, (QList<int>{6, 7, 8, 9}));

    QSignalSpy keys(source, &PagrexDataSource::updateRequestFKey);
    QSignalSpy requests(source, &PagrexDataSource::updateRequest);
    source->link().foreignKeyValue = QStringLiteral("12");
    PagrexEvaluator evaluator;
    evaluator.setReportDef(&definition);
    // The text in the source's element holds a field reference, so it is evaluated with the
    // definition before open() announces it as the request.
    source->evaluateSpec(&evaluator);
    QVERIFY(source->open());
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.first(), (QVariantList{"M", "12"}));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().at(1).toString(), source->requestText());
    // update() announces the request again: one signal from open() and one from here make two.
    QVERIFY(source->update());
    QCOMPARE(requests.size(), 2);

    QCOMPARE(source->rowCount(), 3);
    QCOMPARE(source->columnCount(), 2);
    QCOMPARE(source->columnNames(), (QStringList{"name", "code"}));
    QCOMPARE(source->columnToolTip(1), QStringLiteral("The code"));
    QCOMPARE(source->rowTitle(0), QStringLiteral("first"));
}

void TestPagrexItemModelDataSource::valuesByRole_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("edit role") << 0 << "code" << -1 << QVariant("A1");
    QTest::newRow("role suffix ignored for the column") << 2 << "code:ed" << -1 << QVariant("C3");
    // Columns count from 0: "col0" is "name", and row 1 holds "beta" there.
    QTest::newRow("by col number") << 1 << "col0" << -1 << QVariant("beta");
    QTest::newRow("header display, any row") << 2 << "code" << -5 << QVariant("code");
    QTest::newRow("header tool tip") << 0 << "code" << -6 << QVariant("The code");
    QTest::newRow("header edit data first") << 0 << "code" << -2 << QVariant("code");
    QTest::newRow("display role") << 1 << "name" << int(Qt::DisplayRole) << QVariant("beta");
    QTest::newRow("user role") << 1 << "code" << int(Qt::UserRole) << QVariant("user-B2");
    QTest::newRow("background of a cell") << 1 << "name" << int(Qt::BackgroundRole)
                                          << QVariant(QBrush(QColor(Qt::yellow)));
    // An empty value is still a found one: the cell exists but has nothing under this role.
    QTest::newRow("no background") << 0 << "name" << int(Qt::BackgroundRole) << QVariant();
}

void TestPagrexItemModelDataSource::valuesByRole()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    QStandardItemModel model;
    fill(model);
    PagrexItemModelDataSource source;
    source.setModel(&model);
    QVERIFY(source.open());
    QVERIFY(source.seek(row));
    // Starts as false, so a true afterwards can only come from value().
    bool found = false;
    const QVariant value = source.value(column, &found, role);
    QVERIFY(found);
    // Brushes are compared by colour alone. The row without a background expects an invalid
    // variant and goes to the plain comparison.
    if (expected.userType() == qMetaTypeId<QBrush>())
        QCOMPARE(value.value<QBrush>().color(), expected.value<QBrush>().color());
    else
        QCOMPARE(value, expected);
}

void TestPagrexItemModelDataSource::navigation()
{
    QStandardItemModel model;
    fill(model);
    PagrexItemModelDataSource source;
    source.setModel(&model);
    QVERIFY(source.open());
    // open() already stands on row 0, so two steps reach row 2, the last, and a third fails.
    QVERIFY(source.next() && source.next());
    QVERIFY(!source.next());
    QVERIFY(source.cursor().atEnd);
    // The failed step sets atEnd but leaves the last row readable.
    QCOMPARE(source.value(0).toString(), QStringLiteral("gamma"));
    // With three rows the highest index is 2, so 3 is refused.
    QVERIFY(!source.seek(3));
    QVERIFY(source.first());
    QVERIFY(!source.previous());
    QVERIFY(source.cursor().atBegin);
    // Before the first row there is no cell.
    QVERIFY(source.seek(-1));
    QVERIFY(!source.isValid());
    // Starts as true, so the check below proves that value() cleared it.
    bool found = true;
    QVERIFY(!source.value(0, &found).isValid());
    QVERIFY(!found);
}

void TestPagrexItemModelDataSource::missingModel()
{
    PagrexDef definition;
    PagrexItemModelDataSource *source = readSource(definition, QStringLiteral("nope"));
    QVERIFY(source);
    QVERIFY(!source->open());
    QVERIFY(!source->cursor().opened);
    QCOMPARE(definition.error().message(), QStringLiteral("Item model not found. Data source ID: M Model ID: nope"));
    // Clears the first message, so the same text afterwards must come from next() itself.
    definition.error().setError(QString());
    QVERIFY(!source->next());
    QCOMPARE(definition.error().message(), QStringLiteral("Item model not found. Data source ID: M Model ID: nope"));
    // Without a model the row count is -1 rather than 0, and a column name is made up from its
    // index.
    QCOMPARE(source->rowCount(), -1);
    QCOMPARE(source->columnName(2), QStringLiteral("col2"));
}

QTEST_MAIN(TestPagrexItemModelDataSource)
#include "tst_pagrexitemmodeldatasource.moc"
