/*
 * Checks how PagrexXMLDefReader turns report XML into a PagrexDef. One fixture file is read and
 * compared in full, edited copies of it test element order and repeated ids, and small inline
 * documents test errors, versions and attribute encodings. For the encodings, a row names a probe,
 * readBack() runs it on the XML, and the result comes back as one string to compare. Custom data
 * sources and item kinds come from registries shared by the whole process, so initTestCase() fills
 * them first, and tests that alter them put them back.
 */
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdatasourcetypecreators.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourcenotes.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexvariable.h"
#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexxmldefreader.h"

#include "support/report/pagrextestdatasource.h"
#include "support/report/pagrextesttextitem.h"
#include "support/testenv.h"

#include <QBrush>
#include <QFile>
#include <QFont>
#include <QPen>
#include <QtTest>

#include <functional>

namespace {

// Returns an empty string when the file cannot be opened; initTestCase() checks for that, so a
// missing fixture is reported there first.
QString fixtureText()
{
    QFile file(TestEnv::sourcePath("tests/report/engine/data/unitlist.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList itemIds(const PagrexSection *section)
{
    QStringList ids;
    for (const PagrexItem *item : section->reportItems())
        ids << item->itemData()->id();
    return ids;
}

// Wraps the body in a root whose version the reader accepts, so that a row tests its own element
// and not the version check.
QString document(const QString &body)
{
    return QStringLiteral("<Pagrex version=\"2.20.1\" name=\"t\" type=\"report\">%1</Pagrex>").arg(body);
}

// A reader standing on the first element of a fragment, for the attribute operations.
struct FragmentReader
{
    // The default font is set before reading because readFont() falls back to it, which is where
    // the "DejaVu Sans/13" of the "no fontName" row comes from. The last call moves the reader
    // onto the element, since the attribute operations work on the current one.
    explicit FragmentReader(const QString &fragment)
        : reader(&definition)
    {
        definition.options().setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 13));
        reader.addData(fragment);
        reader.readNextStartElement();
    }
    // Must stay above reader: members are built in order of declaration and destroyed in reverse,
    // so the definition exists for as long as the reader that points to it.
    PagrexDef definition;
    PagrexXMLDefReader reader;
};

// Returns the probe's reading of the XML as text, which lets rows about fonts, pens, parameters
// and sources share one expected column. The probe must be a key of the map: for another name
// value() gives an empty std::function, and calling that throws.
QString readBack(const QString &probe, const QString &xml)
{
    using Probe = std::function<QString(const QString &)>;
    static const QMap<QString, Probe> kProbes = {
        {"weight", [](const QString &x) {
             FragmentReader f(x);
             QFont font;
             f.reader.readFont(font);
             return QString::number(font.weight());
         }},
        {"font", [](const QString &x) {
             FragmentReader f(x);
             // Starts from a family and size that no row expects, so a font left untouched by
             // readFont() cannot pass.
             QFont font(QStringLiteral("Courier"), 7);
             f.reader.readFont(font);
             return QStringLiteral("%1/%2").arg(font.family()).arg(font.pointSize());
         }},
        {"pen", [](const QString &x) {
             FragmentReader f(x);
             // Starts as DashLine, which is 2, so the expected 1 (DotLine) and 0 (NoPen) both
             // prove that the style was written.
             QPen pen(Qt::DashLine);
             f.reader.readPen(pen);
             return QString::number(pen.style());
         }},
        {"brush", [](const QString &x) {
             FragmentReader f(x);
             // Starts as SolidPattern, which is 1; an expected 0 therefore means that NoBrush was
             // set, not that the brush was left alone.
             QBrush brush(Qt::SolidPattern);
             f.reader.readBrush(brush);
             return QString::number(brush.style());
         }},
        {"alignment", [](const QString &x) {
             FragmentReader f(x);
             return QString::number(f.reader.readAlignment());
         }},
        {"parameter", [](const QString &x) {
             PagrexDef definition;
             PagrexXMLDefReader(&definition).read(nullptr, document(x));
             const QVariant v = definition.parameter("v");
             // The type name is part of the result because the text alone would hide it: a string
             // "5" and a number 5 print the same.
             return QStringLiteral("%1:%2").arg(v.typeName(), v.toString());
         }},
        {"pageHeaderHeight", [](const QString &x) {
             PagrexDef definition;
             PagrexXMLDefReader(&definition).read(nullptr, document(x));
             // Tells a missing header ("none") from one that is there with height 0.
             return definition.pageHeader() ? QString::number(definition.pageHeader()->height()) : "none";
         }},
        {"groupExp", [](const QString &x) {
             PagrexDef definition;
             PagrexXMLDefReader(&definition).read(nullptr, document(x));
             // The XML has to contain a detail with a group: value(0) on an empty list gives a
             // null pointer, which is used here without a check.
             return definition.details().value(0)->groups().value(0)->groupExp();
         }},
        {"source", [](const QString &x) {
             PagrexDef definition;
             PagrexXMLDefReader(&definition).read(nullptr, document(x));
             const PagrexDataSource *s = definition.sources().dataSource("Mem");
             if (!s)
                 return QStringLiteral("none");
             // The order is allowEmpty, spec, location, so "true|1;2;3|q" means that empty data is
             // allowed, the content is 1;2;3 and it was found under q.
             return QStringLiteral("%1|%2|%3")
                 .arg(s->link().allowEmpty ? "true" : "false", s->origin().spec, s->origin().location);
         }},
        {"sqlSource", [](const QString &x) {
             PagrexDef definition;
             PagrexXMLDefReader(&definition).read(nullptr, document(x));
             const PagrexDataSource *s = definition.sources().dataSource("Q");
             if (!s)
                 return QStringLiteral("none");
             // The order is connection kind, connection id, record filter, forced update on
             // stepping back, and the SQL text.
             return QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(QString::number(s->origin().connectionKind), s->origin().connectionId, s->origin().recordFilter,
                      s->link().forceUpdateOnStepBack ? "true" : "false", s->origin().spec);
         }},
    };
    return kProbes.value(probe)(xml);
}

} // namespace

class tst_PagrexXMLDefReader : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the other tests. A custom source element yields an object when its
    // id is registered here, so the ids used in the XML below have to match these. "Late" is
    // registered so that its absence in errors() comes from the aborted read and not from a
    // missing registration.
    void initTestCase()
    {
        PagrexTestTextItem::registerKind();
        PagrexTestDataSource::registerSource("Units", {"UnitID", "Serial"}, {{1, "S1"}});
        PagrexTestDataSource::registerSource("Mem", {"a"}, {{1}});
        PagrexTestDataSource::registerSource("Late", {"a"}, {{1}});
        QVERIFY(!fixtureText().isEmpty());
    }

    // Reads the whole fixture once and follows it from the options down to the group sections.
    // Later checks reuse pointers fetched earlier, such as units and header, to show that objects
    // are linked to each other and do not merely carry equal ids.
    void fixture()
    {
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        QVERIFY2(reader.read(nullptr, fixtureText()), qPrintable(reader.errorString()));
        QVERIFY(!definition.error().hasError());

        const PagrexReportOptions &options = definition.options();
        QCOMPARE(options.name(), QString("Unit list"));
        QCOMPARE(options.reportType(), int(PagrexReportOptions::Label));
        QCOMPARE(options.orientation(), int(PagrexReportOptions::Landscape));
        QCOMPARE(options.margins().top, 7.5);

        QCOMPARE(definition.parameter("LotID"), QVariant(42));
        QCOMPARE(definition.parameter("Title"), QVariant("Units of lot"));
        QCOMPARE(definition.parameters().size(), 2);

        // The registered source is there, "TestData" (nobody makes it) is not.
        QCOMPARE(definition.sources().dataSources().keys(), QStringList{"Units"});
        PagrexDataSource *units = definition.sources().dataSource("Units");
        QVERIFY(qobject_cast<PagrexTestDataSource *>(units));
        QCOMPARE(units->notes().briefDescription, QString("Units of the lot"));
        QVERIFY(!units->link().allowEmpty);
        // The parameter reference stays as written; reading does not replace $P{LotID} with 42.
        QCOMPARE(units->origin().spec, QString("units of $P{LotID}"));

        const PagrexDef::VariableTable &variables = definition.variables();
        QCOMPARE(variables.keys(), (QStringList{"unitCount", "weight"}));
        QCOMPARE(variables.value("unitCount")->functionType(), int(PagrexVariable::Count));
        QCOMPARE(variables.value("unitCount")->scope(), int(PagrexVariable::PageScope));
        QCOMPARE(variables.value("unitCount")->initialValue(), 5.0);
        QCOMPARE(variables.value("weight")->functionType(), int(PagrexVariable::Sum));
        QCOMPARE(variables.value("weight")->initialValue(), 1.5);
        QCOMPARE(variables.value("weight")->expression(), QString("Units.Weight"));
        // Reading stores the initial value 1.5 but does not start the variable, so its running
        // value is still 0.
        QCOMPARE(variables.value("weight")->value(), QVariant(0));
        QCOMPARE(definition.script("twice"), QString("2 * $D{Units.Weight}"));

        // htmltext and page went with their contents: no report header or footer.
        QVERIFY(!definition.reportHeader());
        QVERIFY(!definition.reportFooter());
        PagrexSection *header = definition.pageHeader();
        QVERIFY(header);
        QCOMPARE(header->height(), 12.5);
        QCOMPARE(header->tagName(), QString("pageheader"));
        QCOMPARE(itemIds(header), QStringList{"title"});
        const PagrexItemData *title = header->reportItems().first()->itemData();
        QCOMPARE(title->pos, QPointF(1, 2));
        QCOMPARE(title->size, QSizeF(30, 5));
        QCOMPARE(title->text, QString("$P{Title}"));
        // An item points back to the section that holds it.
        QCOMPARE(title->section, header);

        QCOMPARE(definition.details().size(), 1);
        PagrexSection *detail = definition.details().first();
        QCOMPARE(detail->id(), QString("Detail1"));
        QCOMPARE(detail->order(), 150);
        QCOMPARE(detail->dataSourceId(), QString("Units"));
        // The id in the file has been resolved to the very object in the source table.
        QCOMPARE(detail->dataSource(), units);
        QCOMPARE(detail->paging().pageBreakExp, QString("@NEXT"));
        QCOMPARE(itemIds(detail), QStringList{"serial"});

        // Only the dynamic item waits for parameter refresh.
        PagrexItem *serial = detail->reportItems().first();
        QCOMPARE(definition.lookups().parameterRefreshItems(), QList<PagrexItem *>{serial});

        const QList<PagrexGroup *> &groups = detail->groups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0)->id(), QString("G1"));
        QVERIFY(groups.at(0)->reprintHeader());
        QCOMPARE(groups.at(1)->groupExp(), QString("%CONST"));
        QStringList sections;
        // The sections are listed in nesting order, outer header first and outer footer last.
        // Header orders count up from 101 and footer orders count down from 199, so with the
        // detail at 150 sorting by order puts G1 around G2 and G2 around the detail: 101, 102,
        // 150, 198, 199.
        for (const PagrexSection *s : {groups.at(0)->header(), groups.at(1)->header(),
                                       groups.at(1)->footer(), groups.at(0)->footer()})
            sections << QStringLiteral("%1:%2").arg(s->id()).arg(s->order());
        QCOMPARE(sections, (QStringList{"GH_G1:101", "GH_G2:102", "GF_G2:198", "GF_G1:199"}));
        QCOMPARE(itemIds(groups.at(0)->header()), QStringList{"lot"});
        QCOMPARE(groups.at(1)->footer()->height(), 0.0);
    }

    // Both rows are made by editing the fixture text, so the searches rely on its exact
    // indentation of four spaces.
    void dataSourceOrder_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("brief");
        const QString text = fixtureText();
        const int from = text.indexOf("    <datasources>");
        // The cut runs from the indentation of the opening tag through the line break after the
        // closing one, so the block can be moved as whole lines.
        const int to = text.indexOf("</datasources>") + QString("</datasources>\n").size();
        const QString block = text.mid(from, to - from);

        QString after = text;
        // The block is moved behind the details. A detail looks up its source while it is being
        // read, so here it finds none and stays unlinked.
        after.remove(from, to - from);
        after.insert(after.indexOf("</Pagrex>"), block);
        QTest::newRow("datasources after details") << after << false << "Units of the lot";

        QString twice = text;
        // Adds a second element with the id "Units" at the end of the block. The later description
        // replaces the first, while the detail can still be linked.
        twice.insert(twice.indexOf("    </datasources>"),
                     "        <datasource id=\"Units\" type=\"custom\" briefDesc=\"second\">again</datasource>\n");
        QTest::newRow("one id twice") << twice << true << "second";
    }
    void dataSourceOrder()
    {
        QFETCH(QString, xml);
        QFETCH(bool, linked);
        QFETCH(QString, brief);
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        QVERIFY2(reader.read(nullptr, xml), qPrintable(reader.errorString()));
        QCOMPARE(definition.sources().dataSources().size(), 1);
        PagrexDataSource *units = definition.sources().dataSource("Units");
        QCOMPARE(units->notes().briefDescription, brief);
        // The same object took the second element's values.
        QCOMPARE(definition.findChildren<PagrexTestDataSource *>().size(), 1);
        const PagrexSection *detail = definition.details().first();
        // The id is kept even when the lookup found nothing, so the section still records which
        // source it wants.
        QCOMPARE(detail->dataSourceId(), QString("Units"));
        QCOMPARE(detail->dataSource(), linked ? units : nullptr);
    }

    // Line and column show where reading stopped, and sources lists what had been stored by then.
    // An error ends the read but does not undo it.
    void errors_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("sources");

        // The version is checked as soon as the root's start tag has been read, so neither of
        // these valid elements may leave a trace. The column is then the length of that tag: 25
        // characters for the Report root, 23 for version 10.0.
        const QString rest = "<pageheader height=\"5\"/>"
                             "<datasources><datasource id=\"Mem\" type=\"custom\"/></datasources>";
        const QString refused = "Uncompatible Pagrex file version.";
        QTest::newRow("root Report") << "<Report version=\"2.20.1\">" + rest + "</Report>"
                                     << refused << 1 << 25 << QStringList();
        QTest::newRow("version 10.0") << "<Pagrex version=\"10.0\">" + rest + "</Pagrex>"
                                      << refused << 1 << 23 << QStringList();
        // Refused, although "2.0" is accepted. The results match a comparison as text, where
        // "10.0" and "2" both sort before "2.0" and "3" sorts after it.
        QTest::newRow("version 2") << "<Pagrex version=\"2\">" + rest + "</Pagrex>"
                                   << refused << 1 << 20 << QStringList();
        QTest::newRow("no version") << "<Pagrex>" + rest + "</Pagrex>"
                                    << refused << 1 << 8 << QStringList();
        QTest::newRow("type SQL")
            << "<Pagrex version=\"2.5\">\n<datasources>\n"
               "<datasource id=\"Mem\" type=\"custom\"/>\n"
               "<datasource id=\"Q\" type=\"SQL\">select 1</datasource>\n"
               "<datasource id=\"Late\" type=\"custom\"/>\n"
               "</datasources>\n<pageheader/>\n</Pagrex>"
            << "Invalid datasource type: SQL" << 4 << 30 << QStringList{"Mem"};
        // A variable's content must be plain text. The 22 characters up to the end of <b/> are
        // consumed before the error is raised.
        QTest::newRow("element in variable")
            << "<Pagrex version=\"3\">\n<variables>\n<variable id=\"v\">a<b/></variable>\n"
               "</variables>\n<pageheader/>\n</Pagrex>"
            << "Expected character data." << 3 << 22 << QStringList();
        // The root is complete and valid, yet the read fails, because the reader goes on to the
        // end of the document and meets the r of "rest".
        QTest::newRow("text after root")
            << "<Pagrex version=\"2.20.1\"></Pagrex>\nrest"
            << "Extra content at end of document." << 2 << 1 << QStringList();
    }
    void errors()
    {
        QFETCH(QString, xml);
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QStringList, sources);
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        QVERIFY(!reader.read(nullptr, xml));
        QCOMPARE(reader.errorString(), message);
        QCOMPARE(int(reader.lineNumber()), line);
        QCOMPARE(int(reader.columnNumber()), column);
        QCOMPARE(definition.sources().dataSources().keys(), sources);
        // Holds for all rows: the header either follows the point of failure or is absent from the
        // document.
        QVERIFY(!definition.pageHeader());
    }

    void acceptedVersions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("2.0") << "2.0";
        QTest::newRow("2.5") << "2.5";
        QTest::newRow("3") << "3";
    }
    void acceptedVersions()
    {
        QFETCH(QString, version);
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        QVERIFY(reader.read(nullptr, QString("<Pagrex version=\"%1\"><pageheader/></Pagrex>").arg(version)));
        QVERIFY(definition.pageHeader());
    }

    // Covers the overload that takes a device, which the test opens itself before the call.
    void readsFromDevice()
    {
        QFile file(TestEnv::sourcePath("tests/report/engine/data/unitlist.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        QVERIFY(reader.read(&file));
        QCOMPARE(definition.details().size(), 1);
    }

    // Each row holds a probe name for readBack(), the XML and the expected text. The bare <e>
    // elements go to one attribute operation, while the others are full body elements that
    // readBack() wraps with document().
    void encodings_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        // The value is matched by case: "bold" gives 75, the bold weight, while "Bold" leaves the
        // normal 50.
        QTest::newRow("fontWeight Bold") << "weight" << "<e fontName=\"A\" fontWeight=\"Bold\"/>" << "50";
        QTest::newRow("fontWeight bold") << "weight" << "<e fontName=\"A\" fontWeight=\"bold\"/>" << "75";
        // Without fontName the default font of the options applies as a whole, so the size is 13
        // and not the 0 of the attribute.
        QTest::newRow("no fontName") << "font" << "<e fontSize=\"0\"/>" << "DejaVu Sans/13";
        QTest::newRow("fontName") << "font" << "<e fontName=\"Serif\" fontSize=\"9\"/>" << "Serif/9";
        // Upper case "TRUE" is not taken as true, so the parameter is a bool with the value false.
        QTest::newRow("bool TRUE")
            << "parameter" << "<parameters><par id=\"v\" type=\"bool\">TRUE</par></parameters>" << "bool:false";
        // A type name the reader does not map gives a string parameter, so the 5 is kept as text.
        QTest::newRow("qlonglong 5")
            << "parameter" << "<parameters><parameter id=\"v\" type=\"qlonglong\">5</parameter></parameters>"
            << "QString:5";
        QTest::newRow("numeric") << "parameter"
                                 << "<parameters><par id=\"v\" type=\"numeric\">2.5</par></parameters>"
                                 << "double:2.5";
        QTest::newRow("lineStyle dotted") << "pen" << "<e lineStyle=\"dotted\"/>" << "1";
        QTest::newRow("lineStyle none") << "pen" << "<e lineStyle=\"none\"/>" << "0";
        // "dotted" is a line style but not a fill style, so the brush ends up as 0, NoBrush.
        QTest::newRow("fillStyle dotted") << "brush" << "<e fillStyle=\"dotted\"/>" << "0";
        QTest::newRow("fillStyle diagcross") << "brush" << "<e fillStyle=\"diagcross\"/>" << "14";
        // A numeric alignment is taken over as the Qt flags it is: 132 = 128 + 4, centred both
        // ways.
        QTest::newRow("alignment 132") << "alignment" << "<e alignment=\"132\"/>" << "132";
        QTest::newRow("no alignment") << "alignment" << "<e/>" << "1";
        QTest::newRow("alignmentH center") << "alignment" << "<e alignmentH=\"center\"/>" << "4";
        // The two attributes are combined as flags: 4 for the horizontal centre plus 64 for the
        // bottom gives 68. Without any attribute the result is 1, left.
        QTest::newRow("alignmentH and V")
            << "alignment" << "<e alignmentH=\"center\" alignmentV=\"bottom\"/>" << "68";
        QTest::newRow("section without height") << "pageHeaderHeight" << "<pageheader/>" << "0";
        QTest::newRow("groupExp 0") << "groupExp"
                                    << "<details><detail><groups><group id=\"g\" groupExp=\"0\"/></groups></detail></details>"
                                    << "%CONST";
        // The first placeholder takes extra attributes and the second the element's text.
        const QString source = "<datasources><datasource id=\"Mem\" type=\"custom\" %1>%2</datasource></datasources>";
        QTest::newRow("emptyIsForbidden") << "source" << source.arg("emptyIsForbidden=\"true\"", "s")
                                          << "false|s|";
        // Empty data is allowed by default, as the parameter rows below show. emptyIsForbidden
        // turns that off, but an explicit allowEmpty overrides it.
        QTest::newRow("both, allowEmpty wins")
            << "source" << source.arg("emptyIsForbidden=\"true\" allowEmpty=\"true\"", "s") << "true|s|";
        // With source="parameter" the text names a parameter. It is trimmed from " q " to "q" and
        // kept as the location, and the parameter's value becomes the spec.
        QTest::newRow("source parameter")
            << "source"
            << "<parameters><par id=\"q\" type=\"QString\">1;2;3</par></parameters>"
                   + source.arg("source=\"parameter\"", " q ")
            << "true|1;2;3|q";
        // An unknown parameter is no error here: the spec is empty and the location keeps the name
        // that was looked for.
        QTest::newRow("source parameter unknown")
            << "source" << source.arg("source=\"parameter\"", "nosuch") << "true||nosuch";
        const QString sql = "<datasources><datasource id=\"Q\" type=\"sql\" %1>SELECT 1</datasource></datasources>";
        // "external" maps to connection kind 1, against 0 when the attribute is missing. The
        // filter comes back with its &gt; already decoded to >.
        QTest::newRow("sql connection settings")
            << "sqlSource"
            << sql.arg("connection=\"external\" connID=\"ext\" recordFilter=\"a &gt; 1\" "
                       "forceUpdateOnStepBackRel=\"true\"")
            << "1|ext|a > 1|true|SELECT 1";
        QTest::newRow("sql connection defaults") << "sqlSource" << sql.arg("") << "0|||false|SELECT 1";
    }
    void encodings()
    {
        QFETCH(QString, probe);
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        QCOMPARE(readBack(probe, xml), expected);
    }

    void sourcesByType()
    {
        // "list" has a class, "txt" is made to have none: its element is dropped quietly.
        PagrexDataSourceTypeCreators::unregisterCreator(PagrexDataSource::TextType);
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        // The outcome is only stored here and checked after the creator is registered again. A
        // failing QVERIFY2 leaves the function at once, and the shared registry would then lack
        // the text type for the tests that follow.
        const bool ok = reader.read(nullptr, document(
            "<datasources>"
            "<datasource id=\"Rows\" type=\"list\" source=\"file\" enabled=\"false\">rows.txt</datasource>"
            "<datasource id=\"Text\" type=\"txt\">a;b</datasource>"
            "<datasource id=\"Sub\" type=\"list\" openRole=\"child\" parentID=\"Rows\"/>"
            "<datasource id=\"Orphan\" type=\"list\" openRole=\"child\" parentID=\"Nobody\"/>"
            "</datasources><pageheader/>"));
        PagrexDataSourceTypeCreators::registerCreator(PagrexDataSource::TextType, [](PagrexDef *d) {
            // The cast makes the lambda return the base class pointer instead of a
            // PagrexTextDataSource pointer.
            return static_cast<PagrexDataSource *>(new PagrexTextDataSource(d));
        });
        QVERIFY2(ok, qPrintable(reader.errorString()));
        QVERIFY(definition.pageHeader());
        // "Text" is dropped without failing the read, and the elements after it are still handled.
        // The keys come back sorted, so "Orphan" is first although it was written last.
        QCOMPARE(definition.sources().dataSources().keys(), (QStringList{"Orphan", "Rows", "Sub"}));
        PagrexDataSource *rows = definition.sources().dataSource("Rows");
        QCOMPARE(rows->type(), int(PagrexDataSource::ListType));
        QCOMPARE(rows->origin().location, QString("rows.txt"));
        // With source="file" the text is stored as the location and the spec stays empty.
        QVERIFY(rows->origin().spec.isEmpty());
        QVERIFY(!rows->isEnabled());
        QCOMPARE(definition.sources().dataSource("Sub")->link().parent, rows);
        // A parentID that matches no source leaves the parent null, but the source itself is kept
        // and enabled.
        QVERIFY(!definition.sources().dataSource("Orphan")->link().parent);
        QVERIFY(definition.sources().dataSource("Orphan")->isEnabled());
    }

    void fieldItemsListedBeforeRead()
    {
        // A "field" tag goes to the field list as soon as it is made; the test
        // kind stands in for the field kind here.
        PagrexItemCreators::registerCreator("field", [](PagrexDef *d) -> PagrexItem * {
            return new PagrexTestTextItem(d);
        });
        PagrexDef definition;
        PagrexXMLDefReader reader(&definition);
        QVERIFY(reader.read(nullptr, document("<pageheader><field id=\"f\">x</field>"
                                              "<testtext id=\"t\"/></pageheader>")));
        PagrexItemCreators::unregisterCreator("field");
        // The list holds one item although the header has two, because the "testtext" element is
        // not a field.
        QCOMPARE(definition.lookups().fieldItems().size(), 1);
        QCOMPARE(definition.lookups().fieldItems().first()->itemData()->id(), QString("f"));
    }

    // The nested row puts another <a> inside the skipped one, so stopping at the first closing
    // </a> would be too early; depth has to be tracked. The unclosed row runs out of input inside
    // the element, and the skip must end there instead of looping.
    void skipUnknownElementStops_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("next");
        QTest::newRow("nested") << "<r><a><b><a/></b>t</a><c/></r>" << "c";
        QTest::newRow("empty") << "<r><a/><c/></r>" << "c";
        QTest::newRow("unclosed") << "<r><a><b>" << "";
    }
    void skipUnknownElementStops()
    {
        QFETCH(QString, xml);
        QFETCH(QString, next);
        QXmlStreamReader reader(xml);
        reader.readNextStartElement();
        // The first call enters <r> and this one <a>, because skipUnknownElement() expects the
        // reader to stand on the start tag to be skipped.
        reader.readNextStartElement();
        QCOMPARE(reader.name().toString(), QString("a"));
        skipUnknownElement(&reader);
        // If the skip ended exactly on the matching </a>, the next start tag is <c>. After the
        // unclosed input there is none, and the name is empty.
        reader.readNextStartElement();
        QCOMPARE(reader.name().toString(), next);
    }
};

QTEST_MAIN(tst_PagrexXMLDefReader)
#include "tst_pagrexxmldefreader.moc"
