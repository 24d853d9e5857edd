/*
 * Tests how a report definition is written as XML and whether the reader takes the result back.
 * The larger tests read a template file into a definition, write it out through written() and
 * compare the text with a second pass or with exact fragments. The smaller ones call single
 * attribute operations through attributesOf(), which strips the surrounding element. The template
 * is loaded once in initTestCase(), after the item kind and the source it needs are registered.
 * Exact text matters throughout, down to number formats and attribute order.
 */
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexvariable.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/engine/pagrexxmldefwriter.h"

#include "sourcestestsupport.h"
#include "support/report/pagrextestdatasource.h"
#include "support/testenv.h"

#include <QBrush>
#include <QFile>
#include <QFont>
#include <QPen>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Gives an empty string if the file cannot be opened, which initTestCase() turns into a failure.
QString fixture(const QString &name)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/report/engine/sources/data/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool readInto(PagrexDef *definition, const QString &text)
{
    PagrexXMLDefReader reader(definition);
    return reader.read(nullptr, text);
}

// Writing is not purely a read of the definition: a detail without a source is given one on the
// way, as detailWithoutSourceTakesFirstSource() shows.
QString written(PagrexDef *definition)
{
    QString text;
    PagrexXMLDefWriter writer(&text);
    writer.setDefinition(definition);
    writer.writeReport();
    return text;
}

// The attributes a writer operation puts on an element, as written.
QString attributesOf(const std::function<void(PagrexXMLWriter &)> &write)
{
    QString text;
    PagrexXMLWriter writer(&text);
    // Formatting would add line breaks and indentation to the text under comparison.
    writer.setAutoFormatting(false);
    writer.writeStartElement(QStringLiteral("e"));
    write(writer);
    writer.writeEndElement();
    // Cuts the opening <e with its space and a closing /> at the very end, so an element without
    // attributes becomes an empty string. If the operation writes child elements, the text ends in
    // </e>, which does not match and stays.
    static const QRegularExpression kShell(QStringLiteral("^<e ?|/>$"));
    return text.remove(kShell);
}

} // namespace

using AttributeWrite = std::function<void(PagrexXMLWriter &)>;
// Lets QVariant hold the function type, which QTest::addColumn() and QFETCH need to carry a lambda
// as test data.
Q_DECLARE_METATYPE(AttributeWrite)

class TestPagrexXMLWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripIsByteStable_data();
    void roundTripIsByteStable();
    void writtenForms();
    void itemsByZValueKeepStackingOrder();
    void detailWithoutSourceTakesFirstSource();
    void emptyDefinition();
    void unnamedTypeAndSourceKind();
    void attributeOperations_data();
    void attributeOperations();
    void numbersIgnoreLocale();
    void attributesReadBack();

private:
    // Text of the template, filled once in initTestCase() and only read after that.
    QString m_fixture;
};

void TestPagrexXMLWriter::initTestCase()
{
    PagrexWritableTestItem::registerKind();
    // The template refers to a source of this id, so it has to be registered before any test reads
    // the text.
    PagrexTestDataSource::registerSource(QStringLiteral("MemRows"), {QStringLiteral("v")}, {{1}});
    m_fixture = fixture(QStringLiteral("roundtrip.xml"));
    QVERIFY(!m_fixture.isEmpty());
}

void TestPagrexXMLWriter::roundTripIsByteStable_data()
{
    QTest::addColumn<bool>("inScene");
    QTest::newRow("designer scene") << true;
    QTest::newRow("plain definition") << false;
}

void TestPagrexXMLWriter::roundTripIsByteStable()
{
    QFETCH(bool, inScene);
    // The return type is spelled out because the two branches return different pointer types,
    // which could not be deduced as one.
    const auto make = [inScene]() -> std::unique_ptr<PagrexDef> {
        if (inScene)
            return std::make_unique<PagrexSceneTestDef>();
        return std::make_unique<PagrexDef>();
    };
    auto first = make();
    QVERIFY(readInto(first.get(), m_fixture));
    // The first output, not the template, is the reference: the template may be laid out
    // differently from what the writer produces. Once written, the text must survive another read
    // and write unchanged.
    const QString once = written(first.get());
    auto second = make();
    QVERIFY2(readInto(second.get(), once), qPrintable(once));
    const QString twice = written(second.get());
    // Equal texts alone do not prove much, since anything dropped by the first read is missing
    // from both. The checks that follow look for the content itself.
    QCOMPARE(twice, once);

    // Nothing of the template is lost on the way.
    for (const char *id : {"Lines", "Codes", "Labels", "Model", "MemRows"})
        QVERIFY2(second->sources().dataSource(QLatin1String(id)), id);
    QCOMPARE(second->variables().size(), 3);
    // The reader hands the script back unescaped, while writtenForms() expects the same line with
    // &lt; and &amp; in the file.
    QVERIFY(second->script(QStringLiteral("fmt")).contains(QLatin1String("x < 1 && x > 0")));
    QVERIFY(second->pageHeader() && second->pageFooter() && second->reportHeader() && second->reportFooter());
    QCOMPARE(second->details().size(), 2);
    QCOMPARE(second->details().first()->groups().size(), 2);
    QVERIFY(second->details().first()->groups().first()->header());
    QCOMPARE(once.count(QLatin1String("<wtext ")), 7);
    // Positions are written with three decimals.
    QVERIFY(once.contains(QLatin1String("posX=\"3.333\"")));
    // The parameters element is read, never written.
    QVERIFY(!once.contains(QLatin1String("<parameters")));
}

void TestPagrexXMLWriter::writtenForms()
{
    PagrexSceneTestDef definition;
    QVERIFY(readInto(&definition, m_fixture));
    const QString text = written(&definition);
    // Keeps the whole output on disk, so that a missing fragment can be compared with what was
    // written. The test does not depend on this file.
    QFile dump(TestEnv::outputPath(QStringLiteral("writtenForms.xml")));
    if (dump.open(QIODevice::WriteOnly))
        dump.write(text.toUtf8());
    QVERIFY(text.startsWith(QLatin1String("<?xml version=\"1.0\"?>\n<Pagrex version=\"2.20.1\" name=\"Round trip\" type=\"label\">")));
    // Each entry is one complete tag, so it fixes the order of the attributes and which of them
    // are left out. Section heights have three decimals, whereas initial values use the shortest
    // form with up to six digits: the largest double becomes 1.79769e+308. An element with no text
    // can end in /> or in a separate end tag, as the report footer and the Labels source show.
    const QStringList expected = {
        QStringLiteral("<pageheader id=\"PH\" height=\"12.250\" printWhen=\"@ODD\">"),
        QStringLiteral("<pagefooter id=\"PF\" height=\"8.000\" breakRole=\"spd\">"),
        QStringLiteral("<reportheader id=\"RH\" height=\"20.000\" breakRole=\"so\" orphanedTolerance=\"2.5\" htmlOpt=\"class=a\" descriptor=\"Start\">"),
        QStringLiteral("<reportfooter id=\"RF\" height=\"5.000\" anchorToPageFooter=\"true\" notAlone=\"true\" altBackRowMode=\"even\" useDefaultAltBackRowColor=\"1\" altBackRowColor=\"#102030\"/>"),
        QStringLiteral("<variable id=\"cnt\" type=\"num\" funcType=\"count\" scope=\"report\" initValue=\"3\">$D{Lines.a}</variable>"),
        QStringLiteral("<variable id=\"low\" type=\"num\" funcType=\"min\" scope=\"group\" initValue=\"1.79769e+308\">$D{Lines.b}</variable>"),
        QStringLiteral("<variable id=\"total\" type=\"num\" funcType=\"sum\" scope=\"page\" initValue=\"2.5\">$D{Lines.c}</variable>"),
        QStringLiteral("<datasource id=\"Lines\" allowEmpty=\"true\" enabled=\"true\" type=\"txt\" openRole=\"begin\" source=\"file\" briefDesc=\"Text lines\" columnDelimiter=\"custom\" customDelimChar=\"#\" hasColumnHeader=\"true\" encoding=\"UTF-8\">{CURR}/lines.txt</datasource>"),
        QStringLiteral("<datasource id=\"Codes\" allowEmpty=\"false\" enabled=\"true\" type=\"xml\" openRole=\"begin\" source=\"static\">&lt;rows&gt;&lt;row&gt;&lt;d&gt;1&lt;/d&gt;&lt;/row&gt;&lt;/rows&gt;</datasource>"),
        QStringLiteral("<datasource id=\"Labels\" allowEmpty=\"true\" enabled=\"false\" type=\"list\" openRole=\"begin\" source=\"static\" columnDelimiter=\"semicolon\" listID=\"labels\"></datasource>"),
        QStringLiteral("<datasource id=\"Model\" parentID=\"Lines\" allowEmpty=\"true\" primaryKeyColumn=\"2\" enabled=\"true\" type=\"model\" openRole=\"child\" source=\"static\" modelID=\"grid\" useFormatRoles=\"true\">$D{Lines.a}</datasource>"),
        QStringLiteral("<datasource id=\"MemRows\" allowEmpty=\"true\" enabled=\"true\" type=\"custom\" openRole=\"begin\" source=\"parameter\">Title</datasource>"),
        QStringLiteral("<detail id=\"Detail1\" height=\"6.500\" autoHeight=\"true\" hideIfBlank=\"true\" startsOnNewPage=\"true\" datasource=\"Codes\" pageBreakExp=\"$V{cnt} &gt; 10\">"),
        QStringLiteral("<detail id=\"Second\" height=\"4.000\" altBackRowMode=\"odd\" useDefaultAltBackRowColor=\"1\" altBackRowColor=\"#dcdcdc\" datasource=\"Lines\" datasource2=\"Model\">"),
        QStringLiteral("<group id=\"G1\" groupExp=\"$D{Lines.a}\" resetVariables=\"cnt\" reprintHeader=\"true\" startsOnNewPage=\"false\" pageBreakExp=\"@FIRST\">"),
        QStringLiteral("<group id=\"G2\" groupExp=\"%CONST\" resetVariables=\"\" reprintHeader=\"false\" startsOnNewPage=\"true\"/>"),
        QStringLiteral("<script id=\"fmt\">function f(x) { return x &lt; 1 &amp;&amp; x &gt; 0; }</script>"),
    };
    // The fragments may appear in any order; the failure message names the one that is missing.
    for (const QString &line : expected)
        QVERIFY2(text.contains(line), qPrintable(line));
    // Nested elements are indented by four spaces a level.
    QVERIFY(text.contains(QLatin1String("\n    <datasources>\n        <datasource id=\"Codes\"")));
}

void TestPagrexXMLWriter::itemsByZValueKeepStackingOrder()
{
    PagrexSceneTestDef definition;
    QVERIFY(readInto(&definition, m_fixture));
    const QString text = written(&definition);
    const int a = text.indexOf(QLatin1String("<wtext id=\"A\""));
    const int b = text.indexOf(QLatin1String("<wtext id=\"B\""));
    const int c = text.indexOf(QLatin1String("<wtext id=\"C\""));
    // indexOf() returns -1 for a missing item, which could pass the order check below, so presence
    // is tested first.
    QVERIFY(a > 0 && b > 0 && c > 0);
    QVERIFY2(c < a && a < b, "C (z -1) first, then A and B in the order they were added");
}

void TestPagrexXMLWriter::detailWithoutSourceTakesFirstSource()
{
    PagrexDef definition;
    auto *source = new PagrexTestDataSource(&definition);
    source->setId(QStringLiteral("S1"));
    definition.sources().addDataSource(source);
    PagrexSection *detail = definition.addDetail();
    // Confirms that the detail starts without a source, so the id seen later can only come from
    // the writing.
    QVERIFY(detail->dataSourceId().isEmpty());
    QVERIFY(written(&definition).contains(QLatin1String("datasource=\"S1\"")));
    // The choice is stored in the definition too, not just in the text.
    QCOMPARE(detail->dataSourceId(), QStringLiteral("S1"));
}

void TestPagrexXMLWriter::emptyDefinition()
{
    PagrexDef definition;
    const QString text = written(&definition);
    // The four containers are written even when empty, but a section that does not exist leaves no
    // element at all.
    for (const char *element : {"<datasources/>", "<variables/>", "<scripts/>", "<details/>"})
        QVERIFY2(text.contains(QLatin1String(element)), element);
    for (const char *element : {"<pageheader", "<pagefooter", "<reportheader", "<reportfooter", "<parameters"})
        QVERIFY2(!text.contains(QLatin1String(element)), element);
    QVERIFY(!text.contains(QLatin1String("encoding=")));
}

void TestPagrexXMLWriter::unnamedTypeAndSourceKind()
{
    PagrexDef definition;
    auto *source = new PagrexTestDataSource(&definition, 7);
    source->setId(QStringLiteral("Odd"));
    // A kind without a name becomes an empty source attribute. The element and its location are
    // still written, so the rest of the source is kept.
    source->origin().kind = 9;
    source->origin().location = QStringLiteral("somewhere");
    definition.sources().addDataSource(source);
    QVERIFY(written(&definition).contains(
        QLatin1String("<datasource id=\"Odd\" allowEmpty=\"true\" enabled=\"true\" type=\"custom\" openRole=\"begin\" source=\"\">somewhere</datasource>")));
}

void TestPagrexXMLWriter::attributeOperations_data()
{
    using W = AttributeWrite;
    QTest::addColumn<W>("write");
    QTest::addColumn<QString>("expected");

    // Plain flags are written as 1 and 0, unlike the true and false of the section attributes in
    // writtenForms().
    QTest::newRow("bool") << W([](PagrexXMLWriter &w) { w.writeBoolAttribute("a", true); w.writeBoolAttribute("b", false); })
                          << "a=\"1\" b=\"0\"";
    // Six significant digits are kept and trailing zeros dropped, so 1234567 is rounded to
    // 1.23457e+06 and a third to 0.333333.
    QTest::newRow("general double") << W([](PagrexXMLWriter &w) {
        w.writeDoubleAttribute("a", 15); w.writeDoubleAttribute("b", 0.1); w.writeDoubleAttribute("c", 1234567);
        w.writeDoubleAttribute("d", 1.0 / 3); })
                                    << "a=\"15\" b=\"0.1\" c=\"1.23457e+06\" d=\"0.333333\"";
    // Geometry uses a fixed three decimals instead, zeros included.
    QTest::newRow("three decimals") << W([](PagrexXMLWriter &w) {
        w.writePosition(QPointF(7.5, -1)); w.writeSize(QSizeF(12.25, 0)); w.writeLineWidth(0.3); })
                                    << "posX=\"7.500\" posY=\"-1.000\" width=\"12.250\" height=\"0.000\" lineWidth=\"0.300\"";
    QTest::newRow("points") << W([](PagrexXMLWriter &w) { w.writeFromPoint(QPointF(1, 2)); w.writeToPoint(QPointF(3, 4)); })
                            << "fromX=\"1.000\" fromY=\"2.000\" toX=\"3.000\" toY=\"4.000\"";
    // 33 is Qt::AlignLeft (1) plus Qt::AlignTop (32). It is treated as the default and not
    // written.
    QTest::newRow("alignment 33 left out") << W([](PagrexXMLWriter &w) { w.writeAlignment(33); }) << "";
    // 132 is Qt::AlignHCenter (4) plus Qt::AlignVCenter (128), which is written as the plain sum
    // of the flags.
    QTest::newRow("alignment 132") << W([](PagrexXMLWriter &w) { w.writeAlignment(132); }) << "alignment=\"132\"";
    // Style attributes are left out unless they are set, so a plain font needs just its name and
    // size.
    QTest::newRow("plain font") << W([](PagrexXMLWriter &w) { w.writeFont(QFont("Liberation Sans", 10)); })
                                << "fontName=\"Liberation Sans\" fontSize=\"10\"";
    // The capitalization goes out as the number of the enum value, and QFont::SmallCaps is 3.
    QTest::newRow("styled font") << W([](PagrexXMLWriter &w) {
        QFont font("Liberation Serif", 12, QFont::Bold, true);
        font.setUnderline(true);
        font.setStrikeOut(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        font.setCapitalization(QFont::SmallCaps);
        w.writeFont(font); })
                                 << "fontName=\"Liberation Serif\" fontSize=\"12\" fontWeight=\"bold\" fontItalic=\"true\" "
                                    "fontUnderline=\"true\" fontStrikeOut=\"true\" letterSpacing=\"1.5\" capital=\"3\"";
    // Setting a pixel size makes QFont report -1 as its point size, and that is what gets written.
    // Weights become names: 90 is written as black and 57 as normal. The attribute named then
    // separates the two fonts in the output.
    QTest::newRow("weights") << W([](PagrexXMLWriter &w) {
        QFont font("Liberation Sans", 9);
        font.setPixelSize(14);
        font.setWeight(90);
        w.writeFont(font);
        font.setWeight(57);
        w.writeAttribute("then", "");
        w.writeFont(font); })
                             << "fontName=\"Liberation Sans\" fontSize=\"-1\" fontWeight=\"black\" then=\"\" "
                                "fontName=\"Liberation Sans\" fontSize=\"-1\" fontWeight=\"normal\"";
    // The color is written without its alpha of 10, and the pen's width is not written here;
    // writeLineWidth() does that separately.
    QTest::newRow("pen") << W([](PagrexXMLWriter &w) { w.writePen(QPen(QColor(255, 0, 0, 10), 1, Qt::NoPen)); })
                         << "lineColor=\"#ff0000\" lineStyle=\"nopen\"";
    // A custom dash pattern has no name in the format and falls back to solid.
    QTest::newRow("pen custom style") << W([](PagrexXMLWriter &w) { w.writePen(QPen(QBrush(Qt::blue), 1, Qt::CustomDashLine)); })
                                      << "lineColor=\"#0000ff\" lineStyle=\"solid\"";
    // Color digits come out in lower case, whatever the case of the input.
    QTest::newRow("brush") << W([](PagrexXMLWriter &w) { w.writeBrush(QBrush(QColor("#00FF7f"), Qt::DiagCrossPattern)); })
                           << "fillStyle=\"diagcross\" fillColor=\"#00ff7f\"";
    // A gradient cannot be expressed by style and color, so it becomes a solid fill in black.
    QTest::newRow("brush gradient") << W([](PagrexXMLWriter &w) { w.writeBrush(QBrush(QLinearGradient())); })
                                    << "fillStyle=\"solid\" fillColor=\"#000000\"";
}

void TestPagrexXMLWriter::attributeOperations()
{
    QFETCH(AttributeWrite, write);
    QFETCH(QString, expected);
    QCOMPARE(attributesOf(write), expected);
}

void TestPagrexXMLWriter::numbersIgnoreLocale()
{
    // A default-constructed QLocale takes on the current default, which is put back afterwards.
    const QLocale saved;
    // German uses a decimal comma and a dot between thousands, so a writer that followed the
    // locale would give 2,5 and not 2.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = attributesOf([](PagrexXMLWriter &w) {
        w.writeDoubleAttribute("a", 2.5);
        w.writeSize(QSizeF(1234.5, 0.125));
        w.writeTypedValue("par", "x", 0.5);
    });
    // Restored before the comparison: a failing QCOMPARE returns at once and would leave the
    // German locale set for later tests.
    QLocale::setDefault(saved);
    // The typed value adds a child element, so attributesOf() leaves the end of the text in place.
    QCOMPARE(text, QStringLiteral("a=\"2.5\" width=\"1234.500\" height=\"0.125\"><par id=\"x\" type=\"double\">0.5</par></e>"));
}

void TestPagrexXMLWriter::attributesReadBack()
{
    // Parameter lists: a hash table goes out sorted, whatever its own order.
    QString text;
    {
        PagrexXMLWriter writer(&text);
        writer.writeStartElement("label");
        QFont font("Liberation Mono", 11, QFont::DemiBold);
        writer.writeFont(font);
        writer.writeAlignment(Qt::AlignRight | Qt::AlignBottom);
        writer.writePen(QPen(QColor("#123456"), 1, Qt::DashDotLine));
        writer.writeBrush(QBrush(QColor("#abcdef"), Qt::Dense3Pattern));
        QHash<QString, QVariant> parameters;
        // The numbers are padded to two digits, so the order of the names as text is also their
        // numeric order: p02 sorts before p10.
        for (int i = 0; i < 20; ++i)
            parameters.insert(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), i);
        parameters.insert(QStringLiteral("Title"), QStringLiteral("x"));
        // A null variant has no type name, so the type is written as an empty attribute and the
        // entry is still kept.
        parameters.insert(QStringLiteral("Empty"), QVariant());
        writer.writeParameterList(parameters);
        writer.writeEndElement();
    }
    QVERIFY(text.contains(QLatin1String("<par id=\"Title\" type=\"QString\">x</par>")));
    QVERIFY(text.contains(QLatin1String("<par id=\"Empty\" type=\"\"></par>")));
    // Sorting goes by character code, which places capitals before small letters: Empty, Title,
    // then p00 to p19.
    QVERIFY(text.indexOf(QLatin1String("\"Empty\"")) < text.indexOf(QLatin1String("\"Title\"")));
    QVERIFY(text.indexOf(QLatin1String("\"Title\"")) < text.indexOf(QLatin1String("\"p00\"")));
    for (int i = 1; i < 20; ++i)
        QVERIFY(text.indexOf(QStringLiteral("\"p%1\"").arg(i - 1, 2, 10, QLatin1Char('0')))
                < text.indexOf(QStringLiteral("\"p%1\"").arg(i, 2, 10, QLatin1Char('0'))));

    PagrexDef definition;
    PagrexXMLDefReader reader(&definition);
    reader.addData(text);
    // Moves to the label element, whose attributes the next four reads take their values from.
    QVERIFY(reader.readNextStartElement());
    QFont font;
    reader.readFont(font);
    QCOMPARE(font.family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(font.pointSize(), 11);
    QCOMPARE(font.weight(), int(QFont::DemiBold));
    QCOMPARE(reader.readAlignment(), int(Qt::AlignRight | Qt::AlignBottom));
    QPen pen;
    reader.readPen(pen);
    QCOMPARE(pen.color(), QColor("#123456"));
    QCOMPARE(pen.style(), Qt::DashDotLine);
    QBrush brush;
    reader.readBrush(brush);
    QCOMPARE(brush.color(), QColor("#abcdef"));
    QCOMPARE(brush.style(), Qt::Dense3Pattern);
    QVariantMap read;
    // Has to come last: it moves on to the child elements, after which the attributes of label are
    // no longer the current ones.
    reader.readParameterList(read);
    QCOMPARE(read.value("Title"), QVariant(QStringLiteral("x")));
    // The type written beside the value brings back the integer 7 and not the text 7.
    QCOMPARE(read.value("p07"), QVariant(7));
    // Twenty numbered entries plus Title and Empty.
    QCOMPARE(read.size(), 22);
}

QTEST_MAIN(TestPagrexXMLWriter)
#include "tst_pagrexxmlwriter.moc"
