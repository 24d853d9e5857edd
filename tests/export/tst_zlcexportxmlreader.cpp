/*
 * Checks that export formats survive being written as XML and read back, and that the item model
 * behind them edits, moves and removes rows correctly. Items go through writeExportFormatXml into
 * a string, and ZlcExportXMLReader turns that string into a new list of items; other tests feed
 * the reader hand-made documents to pin its defaults, its version check and its behaviour on
 * errors. Nothing is shared between the tests: each builds its own reader or model. Items returned
 * by a read are deleted by the test itself, also after a read that failed halfway.
 */
#include <QSignalSpy>
#include <QXmlStreamWriter>
#include <QtTest>

#include "export/exportformatxml.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportitemmodel.h"
#include "export/zlcexportxmlreader.h"

namespace {

// Builds a one-root document around a body. The three-argument arg() replaces all markers in one
// pass, so a "%1" inside the body would stay as it is. An empty version attribute gives
// "<TovikExport >", which is still well-formed XML, so a refusal then comes from the missing
// version and not from a syntax error.
QString document(const QString &sVersionAttribute, const QString &sBody, const QString &sRoot = "TovikExport")
{
    return QStringLiteral("<?xml version=\"1.0\"?><%1 %2>%3</%1>").arg(sRoot, sVersionAttribute, sBody);
}

// Flattens an item so that two can be compared with one QCOMPARE. Positions matter: roundTrip
// clears index 7, which is text(), so a new field must go after it or that index must change too.
// The linked list and its separator are left out because the XML does not carry them.
QStringList fieldsOf(const ZlcExportItem &item)
{
    return {item.name(),      item.desc(),        item.type(),      item.width(),
            item.alignment(), item.hasDecimals(), item.transform(), item.text(),
            item.isTest() ? "1" : "0", item.isErasure() ? "1" : "0"};
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with the "_data" slot of
// the same name, so the two must be renamed together.
class tst_ZlcExportXMLReader : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void rootAndVersion_data();
    void rootAndVersion();
    void itemAttributes_data();
    void itemAttributes();
    void configDefaultsAndUnknownElements();
    void brokenDocumentKeepsCompleteItems();
    void modelFlagsAndEditing();
    void modelRowsMoveAndRemove();
};

// The first item has text, a linked list and no Transform; the second has a Transform and both
// flags set. Between them they cover what is written, what is dropped and what is left out when
// empty. The name with quotes and the description with "&" and "<" also prove that escaping is
// undone on reading.
void tst_ZlcExportXMLReader::roundTrip()
{
    ZlcExportItem first;
    first.setName("UnitID");
    first.setDesc("Unit & <id>");
    first.setType("Int");
    first.setWidth("80");
    first.setAlignment("Right");
    first.setHasDecimals("No");
    first.setText("fixed");
    first.setLinkedList("a;b");
    first.setLinkedListSeparator(";");
    ZlcExportItem second;
    second.setName("observcodes");
    second.setDesc("Codes");
    second.setType("String");
    second.setWidth("200");
    second.setAlignment("Center");
    second.setHasDecimals("Yes");
    second.setTransform("3");
    second.setIsTest(true);
    second.setIsErasure(true);

    QString sXml;
    QXmlStreamWriter writer(&sXml);
    writeExportFormatXml(writer, "1.0", "Fmt \"1\"", "SELECT * FROM Units WHERE LotID = $P{LotID}", false,
                         "#ffffff", true, {&first, &second});
    QVERIFY(sXml.startsWith("<?xml version=\"1.0\"?>"));
    QVERIFY(sXml.trimmed().endsWith("</TovikExport>"));
    QVERIFY(!sXml.contains("Transform=\"\""));  // an empty Transform is left out
    // "fixed" occurs in the input only as the text of the first item, so finding it would mean
    // that the text was written. Keep that word out of the other values. Searching for
    // "LinkedList" covers the separator's name as well.
    QVERIFY(!sXml.contains("LinkedList") && !sXml.contains("fixed"));

    ZlcExportXMLReader reader;
    QVERIFY2(reader.read(nullptr, sXml), qPrintable(reader.errorString()));
    QCOMPARE(reader.name(), QString("Fmt \"1\""));
    QCOMPARE(reader.query(), QString("SELECT * FROM Units WHERE LotID = $P{LotID}"));
    QCOMPARE(reader.headerVisible(), false);
    QCOMPARE(reader.headerColor(), QString("#ffffff"));
    QCOMPARE(reader.showCompanyLogo(), true);
    const QList<ZlcExportItem *> items = reader.items();
    QCOMPARE(items.size(), 2);
    QStringList expectedFirst = fieldsOf(first);
    expectedFirst[7].clear();  // the fixed text is not carried
    QCOMPARE(fieldsOf(*items.at(0)), expectedFirst);
    QCOMPARE(fieldsOf(*items.at(1)), fieldsOf(second));
    // The items have no QObject parent after a read with nullptr, so no parent will delete them
    // and the test has to.
    QVERIFY(!items.at(0)->parent());
    qDeleteAll(items);
}

// Accepted are versions from 1.0 upwards, with "2" showing that a minor part is not required. A
// lower version, a missing one and a foreign root with a valid version are all refused.
void tst_ZlcExportXMLReader::rootAndVersion_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("accepted");
    const QString body = "<Config><Name>N</Name></Config>";
    QTest::newRow("1.0") << document("version=\"1.0\"", body) << true;
    QTest::newRow("1.1") << document("version=\"1.1\"", body) << true;
    QTest::newRow("2") << document("version=\"2\"", body) << true;
    QTest::newRow("0.9") << document("version=\"0.9\"", body) << false;
    QTest::newRow("no version") << document("", body) << false;
    QTest::newRow("other root") << document("version=\"1.0\"", body, "OtherExport") << false;
}

void tst_ZlcExportXMLReader::rootAndVersion()
{
    QFETCH(QString, xml);
    QFETCH(bool, accepted);
    ZlcExportXMLReader reader;
    QCOMPARE(reader.read(nullptr, xml), accepted);
    // A refused document leaves the name empty although its body holds "N": nothing of Config is
    // taken over once the root has failed. The three kinds of refusal share one error text.
    QCOMPARE(reader.name(), accepted ? QString("N") : QString());
    if (!accepted)
        QCOMPARE(reader.errorString(), QString("Uncompatible TovikExport Version."));
}

// A missing attribute and an empty one give the same defaults, "Left" and "No". IsTest is true
// only for "1" and for lower-case "true"; "True" and "yes" count as false without making the read
// fail.
void tst_ZlcExportXMLReader::itemAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<QString>("hasDecimals");
    QTest::addColumn<bool>("isTest");
    QTest::newRow("missing") << "" << "Left" << "No" << false;
    QTest::newRow("empty alignment") << "Alignment=\"\" HasDecimals=\"\"" << "Left" << "No" << false;
    QTest::newRow("given") << "Alignment=\"Center\" HasDecimals=\"Yes\"" << "Center" << "Yes" << false;
    QTest::newRow("IsTest 1") << "IsTest=\"1\"" << "Left" << "No" << true;
    QTest::newRow("IsTest true") << "IsTest=\"true\"" << "Left" << "No" << true;
    QTest::newRow("IsTest True") << "IsTest=\"True\"" << "Left" << "No" << false;
    QTest::newRow("IsTest yes") << "IsTest=\"yes\"" << "Left" << "No" << false;
}

void tst_ZlcExportXMLReader::itemAttributes()
{
    QFETCH(QString, attributes);
    QFETCH(QString, alignment);
    QFETCH(QString, hasDecimals);
    QFETCH(bool, isTest);
    ZlcExportXMLReader reader;
    // The attributes are filled in before document() sees the body. The blanks around the element
    // text are there to be trimmed, while the one inside "fixed text" must stay.
    QVERIFY(reader.read(nullptr, document("version=\"1.0\"",
                                          QString("<Items><Item Name=\"A\" %1>  fixed text </Item></Items>")
                                              .arg(attributes))));
    QCOMPARE(reader.items().size(), 1);
    const ZlcExportItem *pItem = reader.items().first();
    QCOMPARE(pItem->alignment(), alignment);
    QCOMPARE(pItem->hasDecimals(), hasDecimals);
    QCOMPARE(pItem->isTest(), isTest);
    QCOMPARE(pItem->text(), QString("fixed text"));
    qDeleteAll(reader.items());
}

// Unknown elements are skipped with everything below them: Extra does not stop the read, and the
// Item inside Odd is not collected, which leaves B as the only item.
void tst_ZlcExportXMLReader::configDefaultsAndUnknownElements()
{
    const QString body = "<Extra><Deep><Deeper>x</Deeper></Deep></Extra>"
                         "<Items><Odd><Item Name=\"skipped\"/></Odd><Item Name=\"B\"/></Items>"
                         "<Config><Unknown><Name>wrong</Name></Unknown><Query>Q</Query>"
                         "<HeaderVisible>TRUE</HeaderVisible></Config>"
                         "<Config><Name>second</Name></Config>";
    ZlcExportXMLReader reader;
    QVERIFY2(reader.read(nullptr, document("version=\"1.0\"", body)), qPrintable(reader.errorString()));
    QCOMPARE(reader.name(), QString("second"));
    QCOMPARE(reader.query(), QString("Q"));  // a second Config overwrites only what it holds
    // A new reader starts with headerVisible true, as the empty reader below shows, so false here
    // proves that the element was read and its value compared case-sensitively.
    QCOMPARE(reader.headerVisible(), false);  // "TRUE" is not "true"
    QCOMPARE(reader.showCompanyLogo(), false);
    QCOMPARE(reader.items().size(), 1);
    QCOMPARE(reader.items().first()->name(), QString("B"));
    qDeleteAll(reader.items());

    // Empty input is a failed read, and the reader keeps its initial values.
    ZlcExportXMLReader empty;
    QVERIFY(!empty.read(nullptr, QString("")));
    QVERIFY(empty.headerVisible());
    QVERIFY(empty.items().isEmpty());
}

// The XML is well-formed, but an Item may hold no child element, so the read fails at B. What was
// finished before that point, the name and item A, stays available, and B does not appear in the
// list.
void tst_ZlcExportXMLReader::brokenDocumentKeepsCompleteItems()
{
    const QString xml = "<TovikExport version=\"1.0\"><Config><Name>N</Name></Config><Items>"
                        "<Item Name=\"A\"/><Item Name=\"B\"><Child/></Item></Items></TovikExport>";
    ZlcExportXMLReader reader;
    QVERIFY(!reader.read(nullptr, xml));
    QCOMPARE(reader.name(), QString("N"));
    QCOMPARE(reader.items().size(), 1);
    QCOMPARE(reader.items().first()->name(), QString("A"));
    qDeleteAll(reader.items());
}

void tst_ZlcExportXMLReader::modelFlagsAndEditing()
{
    ZlcExportItemModel editable(true);
    ZlcExportItemModel readOnly(false);
    // The first seven arguments fill columns 0 to 6 in order; the two flags have no column of
    // their own.
    for (ZlcExportItemModel *pModel : {&editable, &readOnly})
        pModel->appendItem("N", "D", "Int", "80", "Right", "No", "", false, false);
    QCOMPARE(editable.columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        // Column 0, the name, stays locked even in an editable model; a read-only model locks all
        // seven.
        QCOMPARE(bool(editable.flags(editable.index(0, c)) & Qt::ItemIsEditable), c != 0);
        QVERIFY(!(readOnly.flags(readOnly.index(0, c)) & Qt::ItemIsEditable));
    }
    QCOMPARE(editable.headerData(5, Qt::Horizontal).toString(), QString("HasDecimals"));
    QSignalSpy changed(&editable, &QAbstractItemModel::dataChanged);
    // setData uses Qt::EditRole by default, and the change must reach the item itself with exactly
    // one dataChanged. Writing with DisplayRole is refused and leaves "D" in place.
    QVERIFY(editable.setData(editable.index(0, 6), "Value 2nd audit"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editable.items().first()->transform(), QString("Value 2nd audit"));
    QVERIFY(!editable.setData(editable.index(0, 1), "x", Qt::DisplayRole));
    QCOMPARE(editable.data(editable.index(0, 1)).toString(), QString("D"));
    QVERIFY(!editable.data(editable.index(0, 1), Qt::ToolTipRole).isValid());
}

void tst_ZlcExportXMLReader::modelRowsMoveAndRemove()
{
    ZlcExportItemModel model(true);
    for (const char *pName : {"a", "b", "c"})
        model.appendItem(pName, "", "String", "100", "Left", "No", "", false, false);
    auto names = [&model] {
        QStringList list;
        for (int r = 0; r < model.rowCount(); ++r)
            list << model.data(model.index(r, 0)).toString();
        return list;
    };
    // Moving the first row up or the last row down must do nothing. Afterwards a b c becomes b a c
    // by moving row 0 down, then b c a by moving row 2 up.
    model.moveItemUp(0);
    model.moveItemDown(2);
    QCOMPARE(names(), QStringList({"a", "b", "c"}));
    model.moveItemDown(0);
    QCOMPARE(names(), QStringList({"b", "a", "c"}));
    model.moveItemUp(2);
    QCOMPARE(names(), QStringList({"b", "c", "a"}));
    // QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<ZlcExportItem> removed = model.items().at(0);
    QVERIFY(model.removeRows(0, 2));
    QCOMPARE(names(), QStringList({"a"}));
    QVERIFY(removed.isNull());  // removed rows are deleted at once

    QPointer<ZlcExportItem> replaced = model.items().at(0);
    model.setItems({new ZlcExportItem, new ZlcExportItem});
    QCOMPARE(model.rowCount(), 2);
    // Replaced items may be deleted through deleteLater(), unlike removed rows. No event loop runs
    // here, so the pending deletions have to be delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(replaced.isNull());
}

// Only a QCoreApplication is created, so this test needs no display and must not create widgets.
QTEST_GUILESS_MAIN(tst_ZlcExportXMLReader)
#include "tst_zlcexportxmlreader.moc"
