/*
 * Runs whole reports through PagrexDirector and checks what reaches the output. The helpers at the
 * top assemble report XML from small pieces, and Run reads it into a definition, connects an
 * output and a director, and offers the results. By default the output records its events with
 * page, rectangle and text, so a test can compare pages and positions; CountingNullOutput stands
 * in where calls alone matter. The rows come from sources that initTestCase() registers once under
 * fixed ids, and the XML refers to them by id. Much of the arithmetic rests on one page layout:
 * the body starts at 20 mm and is 60 mm high between page header and footer.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexrunprogress.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexxmldefreader.h"

#include "support/report/pagrexrecordingoutput.h"
#include "support/report/pagrextestdatasource.h"
#include "support/report/pagrextesttextitem.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using Rows = PagrexTestDataSource::Rows;

// A file that cannot be opened gives an empty string, so the problem shows up later, when the XML
// is read.
QString fixture(const QString &name)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/report/engine/data/director/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The tests depend on this exact text. Some cut it at "<pagefooter" to drop the footer, which
// works because the footer comes last, and one replaces the end of the footer. Run::layout() skips
// the ids "ph" and "pf".
const QString kPageSections = QStringLiteral(
    "<pageheader height=\"10\"><testtext id=\"ph\" posX=\"30\" width=\"40\" height=\"5\">page</testtext></pageheader>"
    "<pagefooter height=\"10\"><testtext id=\"pf\" posX=\"30\" width=\"40\" height=\"5\">$V{pageno}</testtext></pagefooter>");

QString detail(const QString &source, const QString &items, const QString &attributes = QString(),
               const QString &groups = QString())
{
    // Adds the default height unless the caller gave one. The search respects case, so
    // autoHeight="true" does not count as a height and such a detail still gets 10 mm.
    const QString height = attributes.contains(QLatin1String("height=")) ? QString() : QStringLiteral("height=\"10\"");
    // All arguments go into one arg() call, which fills the markers in a single pass; a percent
    // sign followed by a digit inside the items or groups is therefore not taken for a marker.
    return QStringLiteral("<details><detail datasource=\"%1\" %2 %3><items>%4</items>"
                          "<groups>%5</groups></detail></details>")
        .arg(source, height, attributes, items, groups);
}

QString item(const QString &id, const QString &text, const QString &attributes = QString())
{
    // The same rule as in detail(): lineHeight and autoHeight do not replace the default height of
    // 5 mm.
    const QString height = attributes.contains(QLatin1String("height=")) ? QString() : QStringLiteral("height=\"5\"");
    return QStringLiteral("<testtext id=\"%1\" posX=\"30\" width=\"40\" %2 %3>%4</testtext>")
        .arg(id, height, attributes, text);
}

// The page template filled in; sources default to one custom source per id.
QString report(const QString &sections, const QStringList &sources, const QString &options = QString(),
               const QString &variables = QString(), const QString &type = QStringLiteral("report"))
{
    QString sourceXml;
    // An entry that begins with "<" is taken as finished XML, for sources that need a role, a
    // parent or allowEmpty; anything else is an id to be wrapped.
    for (const QString &source : sources)
        sourceXml += source.startsWith(QLatin1Char('<'))
            ? source : QStringLiteral("<datasource id=\"%1\" type=\"custom\"/>").arg(source);
    QString text = fixture(QStringLiteral("report.xml"));
    text.replace(QLatin1String("%TYPE%"), type);
    text.replace(QLatin1String("%OPTIONS%"), options);
    text.replace(QLatin1String("%SOURCES%"), sourceXml);
    text.replace(QLatin1String("%VARIABLES%"), variables);
    // Filled in last, so that the text of the sections is not searched for the other placeholders.
    text.replace(QLatin1String("%SECTIONS%"), sections);
    return text;
}

// One column counting from 1, so a printed value is also the row's number: numbered(3) gives 1, 2,
// 3.
Rows numbered(int count)
{
    Rows rows;
    for (int n = 1; n <= count; ++n)
        rows.append({n});
    return rows;
}

// A null output that counts what the run asks of it.
class CountingNullOutput : public PagrexNullOutput
{
public:
    CountingNullOutput()
        : PagrexNullOutput(nullptr)
    {
    }
    // The overrides count and do nothing more; the base class versions are not called.
    void begin() override { ++begins; }
    void end() override { ++ends; }
    void newPage() override { ++newPages; }
    int begins = 0;
    int ends = 0;
    int newPages = 0;
};

// Ten pixels a millimetre: positions read back exactly.
constexpr int kDpi = 254;

// One report object with its definition read from XML, an output and a director.
struct Run
{
    // Takes ownership of the output passed in, so a test may go on reading its own pointer for as
    // long as the Run exists. Without one, a recording output is made.
    explicit Run(const QString &xml, PagrexOutput *out = nullptr)
        : output(out ? out : new PagrexRecordingOutput(kDpi))
    {
        // The unique_ptr owns the output, so automatic deletion is switched off before the report
        // gets to know it.
        output->setAutoDelete(false);
        PagrexXMLDefReader reader(report.reportDef());
        loaded = reader.read(nullptr, xml);
        // Must follow the read, since the options come from the XML. The output then knows them
        // before the run starts, as doublePassHandsEndlessHeight() checks.
        output->setReportOptions(report.reportDef()->options());
        report.setOutput(output.get());
        director = new PagrexDirector(&report);
        director->setDefinition(report.reportDef());
        director->counters().resetPages();
    }
    bool run() { return ok = director->run(); }
    // Null when the test passed in a CountingNullOutput, so recording() and layout() are meant for
    // the default output.
    PagrexRecordingOutput *recording() const { return qobject_cast<PagrexRecordingOutput *>(output.get()); }
    QString error() const { return report.reportDef()->error().message(); }
    PagrexTestTextItem *testItem(const QString &id) const
    {
        const PagrexDef *def = report.reportDef();
        // A copy of the list, so adding the other sections below leaves the definition alone. Page
        // and report sections are null when the report has none, which the loop has to allow for.
        QList<PagrexSection *> sections = def->details();
        sections << def->pageHeader() << def->pageFooter() << def->reportHeader() << def->reportFooter()
                 << def->groups().groupSections();
        for (const PagrexSection *section : sections) {
            if (!section)
                continue;
            for (PagrexItem *candidate : section->reportItems()) {
                // The cast relies on the reports here using testtext items for the ids that are
                // looked up.
                if (candidate->itemData()->id() == id)
                    return static_cast<PagrexTestTextItem *>(candidate);
            }
        }
        return nullptr;
    }
    // "page:text@y" of every item outside the page header and footer, y in mm;
    // a "*" marks a row whose left edge is shaded.
    QStringList layout() const
    {
        QStringList lines;
        const PagrexRecordingOutput *out = recording();
        for (const PagrexRecordingOutput::Event &event : out->items()) {
            if (event.id == QLatin1String("ph") || event.id == QLatin1String("pf"))
                continue;
            const double y = out->toMm(event.rect.top());
            const QImage page = out->pages().value(event.page);
            // The probe lies at 11 mm from the left and 1 mm below the item's top. The items start
            // at posX 30, so their text does not cover this point and the row's background shows.
            const QPoint probe(qRound(out->toPixels(11)), qRound(event.rect.top() + out->toPixels(1)));
            // valid() also covers a page without an image: value() then returns an empty image, in
            // which no point is valid.
            const bool shaded = page.valid(probe) && page.pixelColor(probe) == QColor(220, 220, 220);
            // Positions are rounded to a tenth of a millimetre, so 69.5 stays visible while a
            // whole number prints as "20".
            lines << QStringLiteral("%1:%2@%3%4").arg(event.page).arg(event.text)
                         .arg(std::round(y * 10) / 10).arg(shaded ? "*" : "");
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the output goes before the report.
    Pagrex report;
    std::unique_ptr<PagrexOutput> output;
    PagrexDirector *director;
    bool loaded = false;
    bool ok = false;
};

} // namespace

class TestPagrexDirector : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, which is why they can count on the registered
    // sources. A slot with the suffix _data supplies the rows for the slot of the same name.
    void initTestCase();
    void groupsNestInOrder();
    void groupHeaderReprintedOnEveryPage();
    void groupStartsOnNewPage_data();
    void groupStartsOnNewPage();
    void groupResetsNamedVariables_data();
    void groupResetsNamedVariables();
    void groupFooterRowFollowsTrimming_data();
    void groupFooterRowFollowsTrimming();
    void pageRangeStopsOrSkips_data();
    void pageRangeStopsOrSkips();
    void doublePassKnowsPageCount();
    void doublePassHandsEndlessHeight();
    void nullOutputMakesNoPages();
    void tableOfContents_data();
    void tableOfContents();
    void labelSheets_data();
    void labelSheets();
    void layout_data();
    void layout();
    void childSourceFollowsParent();
    void childSourceIsNotSteppedDirectly();
    void subReportRepeats_data();
    void subReportRepeats();
    void errors_data();
    void errors();
    void textDocumentGetsPageFrame();
    void recordGuardStopsEndlessLoop();
    void cancelFromEventLoop();
    void rowKeywords();
};

void TestPagrexDirector::initTestCase()
{
    PagrexTestTextItem::registerKind();
    const QStringList places = {"country", "city", "n"};
    // Bonn appears in both countries on neighbouring rows, 3 and 4. The city value does not change
    // there, so a city group can break at that point only because the country around it does.
    PagrexTestDataSource::registerSource("Places", places,
        {{"DE", "Berlin", 1}, {"DE", "Berlin", 2}, {"DE", "Bonn", 3}, {"FR", "Bonn", 4}, {"FR", "Paris", 5}});
    // At six rows a page, 30 rows make exactly five pages.
    PagrexTestDataSource::registerSource("Rows", {"n"}, numbered(30));
    PagrexTestDataSource::registerSource("Fourteen", {"n"}, numbered(14));
    PagrexTestDataSource::registerSource("One", {"n"}, numbered(1));
    PagrexTestDataSource::registerSource("Two", {"n"}, numbered(2));
    PagrexTestDataSource::registerSource("Three", {"n"}, numbered(3));
    PagrexTestDataSource::registerSource("ThreeMore", {"n"}, numbered(3));
    PagrexTestDataSource::registerSource("Sub", {"n"}, numbered(3));
    PagrexTestDataSource::registerSource("Labels48", {"n"}, numbered(48));
    // A sheet holds 24 labels: 48 fill two sheets exactly, and 54 leave six for a third.
    PagrexTestDataSource::registerSource("Labels54", {"n"}, numbered(54));
    PagrexTestDataSource::registerSource("Empty", {"n"}, {});
    PagrexTestDataSource::registerSource("Parent", {"id", "name"}, {{1, "a"}, {2, "b"}, {3, "c"}});
    // Column 0 links each child row to a parent id. Parent 2 has no child row, which tests what is
    // printed for a parent without children.
    PagrexTestDataSource::registerSource("Child", {"pid", "item"}, {{1, "x"}, {1, "y"}, {3, "z"}},
                                         [](PagrexTestDataSource *s) { s->setForeignKeyColumn(0); });
    // The callback sets up the source beyond its columns and rows. This one has no rows of its own
    // and is switched to endless.
    PagrexTestDataSource::registerSource("Endless", {"n"}, {},
                                         [](PagrexTestDataSource *s) { s->setEndless(true); });
    // Has a row, so a failure can come just from opening it and not from missing data.
    PagrexTestDataSource::registerSource("Broken", {"n"}, numbered(1),
                                         [](PagrexTestDataSource *s) { s->setOpenError("disk on fire"); });
}

// Footers innermost first, headers outermost first; a running SUM in a
// header leaves out the row that opens the group.
void TestPagrexDirector::groupsNestInOrder()
{
    Run r(fixture("groups.xml"));
    QVERIFY(r.loaded);
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    QStringList sequence;
    for (const PagrexRecordingOutput::Event &event : r.recording()->items()) {
        if (event.id != "ph" && event.id != "pf")
            sequence << event.id + "=" + event.text;
    }
    // The number is the running sum: 1, 3, 6, 10, 15. At row 4 the country changes, so both
    // footers close although the city is still Bonn, and the header of FR shows 6, without the 4
    // of the row that opens it.
    const QStringList expected = {
        "hc=DE:0", "hcity=Berlin", "d=1:1", "d=2:3", "fcity=Berlin",
        "hcity=Bonn", "d=3:6", "fcity=Bonn", "fc=DE",
        "hc=FR:6", "hcity=Bonn", "d=4:10", "fcity=Bonn",
        "hcity=Paris", "d=5:15", "fcity=Paris", "fc=FR"};
    QCOMPARE(sequence, expected);
}

void TestPagrexDirector::groupHeaderReprintedOnEveryPage()
{
    // The constant expression 0 means that the group does not change, so headers after the first
    // can come only from reprinting.
    const QString group = "<group id=\"G\" groupExp=\"0\" reprintHeader=\"true\">"
                          "<groupheader height=\"10\">" + item("gh", "head") + "</groupheader></group>";
    Run r(report(kPageSections + detail("Fourteen", item("d", "$D{Fourteen.n}"), QString(), group),
                 {"Fourteen"}));
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    // 60 mm between page header and footer: the header and five rows a page.
    QCOMPARE(r.layout().filter(QRegularExpression("^\\d+:head@")),
             QStringList({"0:head@20", "1:head@20", "2:head@20"}));
    // Entries five and six of the list lie on either side of the first page break: row 5 ends page
    // 0 and row 6 starts page 1. Fourteen rows split into 5, 5 and 4, hence two new pages.
    QCOMPARE(r.recording()->pagedTexts("d").mid(4, 2), QStringList({"0:5", "1:6"}));
    QCOMPARE(r.recording()->count(PagrexRecordingOutput::NewPage), 2);
}

// The first group must not leave an empty page in front of it: without a report header DE starts
// on page 0. With one, something is already on the page, so DE moves to page 1 and FR to page 2.
void TestPagrexDirector::groupStartsOnNewPage_data()
{
    QTest::addColumn<bool>("reportHeader");
    QTest::addColumn<QStringList>("headerPages");
    QTest::newRow("no report header") << false << QStringList({"0:DE", "1:FR"});
    QTest::newRow("report header") << true << QStringList({"1:DE", "2:FR"});
}

void TestPagrexDirector::groupStartsOnNewPage()
{
    QFETCH(bool, reportHeader);
    QFETCH(QStringList, headerPages);
    const QString group = "<group id=\"C\" groupExp=\"Places.country\" startsOnNewPage=\"true\">"
                          "<groupheader height=\"5\">" + item("gh", "$D{Places.country}") + "</groupheader></group>";
    const QString header = reportHeader ? "<reportheader height=\"10\">" + item("rh", "title") + "</reportheader>"
                                        : QString();
    Run r(report(kPageSections + header + detail("Places", item("d", "$D{Places.n}"), QString(), group),
                 {"Places"}));
    QVERIFY(r.run());
    QCOMPARE(r.recording()->pagedTexts("gh"), headerPages);
}

// The list is split at commas and blanks are not removed, so in "a, b" the second name does not
// match variable b. DE has three rows and FR two: a restarts and shows 2, while b counts on to 5.
void TestPagrexDirector::groupResetsNamedVariables_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("footers");
    QTest::newRow("comma") << "a,b" << QStringList({"3/3", "2/2"});
    QTest::newRow("comma and blank") << "a, b" << QStringList({"3/3", "2/5"});
}

void TestPagrexDirector::groupResetsNamedVariables()
{
    QFETCH(QString, names);
    QFETCH(QStringList, footers);
    const QString group = "<group id=\"C\" groupExp=\"Places.country\" resetVariables=\"" + names + "\">"
                          "<groupfooter height=\"5\">" + item("gf", "$V{a}/$V{b}") + "</groupfooter></group>";
    const QString variables = "<variable id=\"a\" funcType=\"count\">Places.n</variable>"
                              "<variable id=\"b\" funcType=\"count\">Places.n</variable>";
    Run r(report(detail("Places", item("d", "$D{Places.n}"), QString(), group), {"Places"}, QString(),
                 variables));
    QVERIFY(r.run());
    QCOMPARE(r.recording()->texts("gf"), footers);
}

// Shows which row a group footer sees. With trimming, DE's footer prints its own last row, 3;
// without, it prints 4, the row that ended the group. The current row stays 2 in both cases, the
// zero-based index of row 3. The last group has no row after it, so its footer is the same either
// way.
void TestPagrexDirector::groupFooterRowFollowsTrimming_data()
{
    QTest::addColumn<QString>("trimming");
    QTest::addColumn<QStringList>("footers");
    QTest::newRow("trimming") << "true" << QStringList({"3/2", "5/4"});
    QTest::newRow("no trimming") << "false" << QStringList({"4/2", "5/4"});
}

void TestPagrexDirector::groupFooterRowFollowsTrimming()
{
    QFETCH(QString, trimming);
    QFETCH(QStringList, footers);
    const QString group = "<group id=\"C\" groupExp=\"Places.country\">"
                          "<groupfooter height=\"5\">" + item("gf", "$D{Places.n}/$V{currentrow}")
                          + "</groupfooter></group>";
    Run r(report(detail("Places", item("d", "$D{Places.n}"), QString(), group), {"Places"},
                 "<dataTrimming>" + trimming + "</dataTrimming>"));
    QVERIFY(r.run());
    QCOMPARE(r.recording()->texts("gf"), footers);
}

void TestPagrexDirector::pageRangeStopsOrSkips_data()
{
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QStringList>("painted");
    QTest::addColumn<int>("continued");
    QStringList withFooter, withoutFooter;
    // Pages 2 and 3 at six rows a page hold rows 7 to 18, and they become pages 0 and 1 of the
    // output. At seven rows a page, below, they hold 8 to 21.
    for (int n = 7; n <= 18; ++n)
        withFooter << QStringLiteral("%1:%2").arg(n <= 12 ? 0 : 1).arg(n);
    for (int n = 8; n <= 21; ++n)
        withoutFooter << QStringLiteral("%1:%2").arg(n <= 14 ? 0 : 1).arg(n);
    // Six rows a page with a footer, seven without.
    // With a footer, row 19 is still laid out on the skipped page 4 that
    // follows page 3's footer before the run notices it is over.
    QTest::newRow("page footer") << true << withFooter << 6 + 1;
    // Rows laid out but not painted: the seven of page 1 and the nine from 22 to 30, since without
    // a page footer the run goes on to the last row.
    QTest::newRow("no page footer") << false << withoutFooter << 7 + 9;
}

void TestPagrexDirector::pageRangeStopsOrSkips()
{
    QFETCH(bool, footer);
    QFETCH(QStringList, painted);
    QFETCH(int, continued);
    QString sections = kPageSections;
    // Without the footer its 10 mm fall to the body, which makes room for the seventh row.
    if (!footer)
        sections = sections.left(sections.indexOf("<pagefooter"));
    Run r(report(sections + detail("Rows", item("d", "$D{Rows.n}")), {"Rows"}));
    r.output->pageSelection().setPageRange(2, 3);
    QVERIFY(r.run());
    const PagrexRecordingOutput *out = r.recording();
    QCOMPARE(out->count(PagrexRecordingOutput::Begin), 1);
    // Two painted pages need a single page change, since the first one comes with the beginning of
    // the output.
    QCOMPARE(out->count(PagrexRecordingOutput::NewPage), 1);
    QCOMPARE(out->count(PagrexRecordingOutput::End), 1);
    QCOMPARE(out->pagedTexts("d"), painted);
    QCOMPARE(r.testItem("d")->continuationPaints(), continued);
    // The footers keep the page numbers of the full report, though the output counts its own pages
    // from 0.
    if (footer)
        QCOMPARE(out->texts("pf"), QStringList({"2", "3"}));
}

void TestPagrexDirector::doublePassKnowsPageCount()
{
    QString sections = kPageSections;
    // Must match the end of kPageSections to the letter; otherwise nothing is replaced and the
    // footers lack the total.
    sections.replace("$V{pageno}</testtext></pagefooter>", "$V{pageno}/$V{pagecount}</testtext></pagefooter>");
    Run r(report(sections + detail("Rows", item("d", "$D{Rows.n}")), {"Rows"},
                 "<doublePass>true</doublePass>"));
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    // The total is already right on page 1, which takes a first pass over the 30 rows at six a
    // page. The output sees just the second pass: one beginning and four new pages.
    QCOMPARE(r.recording()->texts("pf"), QStringList({"1/5", "2/5", "3/5", "4/5", "5/5"}));
    QCOMPARE(r.recording()->count(PagrexRecordingOutput::NewPage), 4);
    QCOMPARE(r.recording()->count(PagrexRecordingOutput::Begin), 1);
    QCOMPARE(r.director->pageCount(), 5);
}

void TestPagrexDirector::doublePassHandsEndlessHeight()
{
    Run r(report(kPageSections + detail("Rows", item("d", "$D{Rows.n}")), {"Rows"},
                 "<doublePass>true</doublePass><endless>true</endless>"));
    // Checked before the run: the flag comes from the options that the constructor of Run hands to
    // the output.
    QVERIFY(r.output->runFlags().endless);
    QVERIFY(r.run());
    // Top margin, page header and 30 rows of 10 mm on one endless page.
    QCOMPARE(r.recording()->contentHeight(), 10.0 + 10.0 + 300.0);
    QCOMPARE(r.recording()->count(PagrexRecordingOutput::NewPage), 0);
}

void TestPagrexDirector::nullOutputMakesNoPages()
{
    auto *out = new CountingNullOutput;
    Run r(report(kPageSections + detail("Rows", item("d", "$D{Rows.n}")), {"Rows"}), out);
    QVERIFY(r.run());
    // The director still counts five pages for 30 rows, although it asks this output for no new
    // page. Beginning and end are still announced once each.
    QCOMPARE(r.director->pageNumber(), 5);
    QCOMPARE(out->newPages, 0);
    QCOMPARE(out->begins, 1);
    QCOMPARE(out->ends, 1);
}

void TestPagrexDirector::tableOfContents_data()
{
    QTest::addColumn<QString>("tocFile");
    QTest::addColumn<QString>("written");
    const QString heading = "index\tgroupLevel\tdescription\tpageNumber\tglobalPageNumber\r\n";
    // Grouping is by city alone, so rows 3 and 4 form a single Bonn group and there are three
    // entries. The index rises by four from one to the next, which fits a header, two rows and a
    // footer per city.
    const QString lines = "1\t2\tCity Berlin\t1\t1\r\n5\t2\tCity Bonn\t1\t1\r\n9\t2\tCity Paris\t1\t1\r\n";
    QTest::newRow("plain name") << "toc.txt" << heading + lines;
    // The folders in the name are dropped, so the same file must appear in the temporary folder
    // and nothing outside it.
    QTest::newRow("climbs out") << "../elsewhere/toc.txt" << heading + lines;
    QTest::newRow("no name") << "" << QString();
}

// The temporary folder is a private one for each row.
void TestPagrexDirector::tableOfContents()
{
    QFETCH(QString, tocFile);
    QFETCH(QString, written);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkdir("tmp"));
    const QString tempPath = root.filePath("tmp");
    // On Unix, Qt takes its temporary folder from this variable, so changing it for the run shows
    // what the report writes there.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempPath.toLocal8Bit());
    const QString group = "<group id=\"city\" groupExp=\"Places.city\">"
                          "<groupheader height=\"5\" descriptor=\"City $D{Places.city}\">" + item("gh", "h")
                          + "</groupheader><groupfooter height=\"5\"/></group>";
    QString sections = kPageSections.left(kPageSections.indexOf("<pagefooter"));
    Run r(report(sections + detail("Places", item("d", "$D{Places.n}"), "height=\"5\"", group), {"Places"},
                 "<tocGen>true</tocGen><tocSectionTypes>2</tocSectionTypes><tocFile>" + tocFile + "</tocFile>"));
    const bool ok = r.run();
    // Put back before the first check that follows the run: a failing QVERIFY leaves the function
    // at once, and the later tests would keep the changed folder.
    qputenv("TMPDIR", oldTemp);
    QVERIFY(r.loaded);
    QVERIFY(ok);
    const QStringList files = QDir(tempPath).entryList(QDir::Files);
    // This is where "../elsewhere/toc.txt" would lead if it were followed from the temporary
    // folder.
    QVERIFY(!QFileInfo::exists(root.filePath("elsewhere/toc.txt")));
    // With no name given, no file at all is expected, so there is nothing to read.
    if (written.isEmpty()) {
        QCOMPARE(files, QStringList());
        return;
    }
    QCOMPARE(files, QStringList({"toc.txt"}));
    QFile file(QDir(tempPath).filePath("toc.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), written);
}

void TestPagrexDirector::labelSheets_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<QStringList>("lastSheet");
    // Label cells as "column,row" from the top left.
    QTest::newRow("horizontal 54") << "horizontal" << "Labels54" << 3
                                   << QStringList({"0,0", "1,0", "2,0", "0,1", "1,1", "2,1"});
    QTest::newRow("vertical 54") << "vertical" << "Labels54" << 3
                                 << QStringList({"0,0", "0,1", "0,2", "0,3", "0,4", "0,5"});
    // Two full sheets and no empty third one: the second must contain all 24 cells, row by row.
    QStringList full;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 3; ++column)
            full << QStringLiteral("%1,%2").arg(column).arg(row);
    QTest::newRow("horizontal 48") << "horizontal" << "Labels48" << 2 << full;
}

void TestPagrexDirector::labelSheets()
{
    QFETCH(QString, direction);
    QFETCH(QString, source);
    QFETCH(int, sheets);
    QFETCH(QStringList, lastSheet);
    QString xml = fixture("labels.xml");
    xml.replace("%DIRECTION%", direction).replace("%SOURCE%", source);
    Run r(xml);
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    const PagrexRecordingOutput *out = r.recording();
    QCOMPARE(out->count(PagrexRecordingOutput::NewPage), sheets - 1);
    // One page footer fewer than there are sheets: the last sheet has none, even when it is full.
    QCOMPARE(out->items("pf").size(), sheets - 1);
    QStringList cells;
    for (const PagrexRecordingOutput::Event &event : out->items("label")) {
        if (event.page != sheets - 1)
            continue;
        // Turns a position back into a cell: the labels start at 10 mm and repeat every 25 mm
        // across and 9 mm down. A left edge at 60 mm gives (60 - 10) / 25 = column 2, and rounding
        // absorbs small deviations.
        const int column = qRound((out->toMm(event.rect.left()) - 10) / 25);
        const int row = qRound((out->toMm(event.rect.top()) - 10) / 9);
        cells << QStringLiteral("%1,%2").arg(column).arg(row);
    }
    // For vertical sheets the order of painting is left out of the comparison; which cells are
    // filled is what counts.
    if (direction == "vertical")
        std::sort(cells.begin(), cells.end());
    QCOMPARE(cells, lastSheet);
    QCOMPARE(out->texts("label").size(), source == "Labels54" ? 54 : 48);
}

void TestPagrexDirector::layout_data()
{
    QTest::addColumn<QString>("sections");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("expected");

    // Ends at 65 mm and so leaves 15 mm of the body. That is enough for the 10 mm group header but
    // not for a detail row as well, so the break role decides: with "spd" the header goes to the
    // next page with its row, with "so" it stays behind.
    const QString tall = "<reportheader height=\"45\">" + item("rh", "R") + "</reportheader>";
    const auto groupWith = [](const QString &role) {
        return "<group id=\"G\" groupExp=\"0\"><groupheader height=\"10\" breakRole=\"" + role + "\">"
               + item("gh", "G") + "</groupheader></group>";
    };
    QTest::newRow("spd header moves with its detail")
        << kPageSections + tall + detail("Two", item("d", "D$D{Two.n}"), QString(), groupWith("spd"))
        << QStringList{"Two"} << QString()
        << QStringList({"0:R@20", "1:G@20", "1:D1@30", "1:D2@40"});
    QTest::newRow("so header stays alone")
        << kPageSections + tall + detail("Two", item("d", "D$D{Two.n}"), QString(), groupWith("so"))
        << QStringList{"Two"} << QString()
        << QStringList({"0:R@20", "0:G@65", "1:D1@20", "1:D2@30"});

    // Ends at 60 mm, with 20 mm left in which the 10 mm row would fit. A tolerance of 20 sends the
    // row to the next page, while 10 lets it stay.
    const QString header40 = "<reportheader height=\"40\">" + item("rh", "R") + "</reportheader>";
    QTest::newRow("orphaned tolerance 20")
        << kPageSections + header40 + detail("One", item("d", "D"), "orphanedTolerance=\"20\"")
        << QStringList{"One"} << QString() << QStringList({"0:R@20", "1:D@20"});
    QTest::newRow("orphaned tolerance 10")
        << kPageSections + header40 + detail("One", item("d", "D"), "orphanedTolerance=\"10\"")
        << QStringList{"One"} << QString() << QStringList({"0:R@20", "0:D@60"});

    // The page footer starts at 80 mm, so a section of 10 mm right above it would start at 70; the
    // expected 69.5 leaves half a millimetre between them.
    QTest::newRow("anchored to the page footer")
        << kPageSections + detail("One", item("d", "D"))
               + "<reportfooter height=\"10\" anchorToPageFooter=\"true\">" + item("rf", "F") + "</reportfooter>"
        << QStringList{"One"} << QString() << QStringList({"0:D@20", "0:F@69.5"});

    // The item of row 1 is not printed, so the row takes no height and row 2 moves up to the top
    // of the body.
    QTest::newRow("blank row hidden without background")
        << kPageSections + detail("Two", item("d", "D$D{Two.n}", "printWhen=\"$D{Two.n} == 2\""),
                                  "hideIfBlank=\"true\" altBackRowMode=\"even\"")
        << QStringList{"Two"} << QString() << QStringList({"0:D2@20"});

    // One arg() call fills both markers, giving the two details the same mode. Rows count from 0
    // and the count restarts with the second detail: if it ran on, B1 would be row 3 and, in even
    // mode, unshaded.
    const QString twoDetails = "<details>"
        "<detail datasource=\"Three\" height=\"5\" altBackRowMode=\"%1\"><items>" + item("a", "A$D{Three.n}")
        + "</items></detail>"
        "<detail datasource=\"ThreeMore\" height=\"5\" altBackRowMode=\"%1\"><items>" + item("b", "B$D{ThreeMore.n}")
        + "</items></detail></details>";
    QTest::newRow("even rows shaded")
        << kPageSections + twoDetails.arg("even") << QStringList{"Three", "ThreeMore"} << QString()
        << QStringList({"0:A1@20*", "0:A2@25", "0:A3@30*", "0:B1@35*", "0:B2@40", "0:B3@45*"});
    QTest::newRow("odd rows shaded")
        << kPageSections + twoDetails.arg("odd") << QStringList{"Three", "ThreeMore"} << QString()
        << QStringList({"0:A1@20", "0:A2@25*", "0:A3@30", "0:B1@35", "0:B2@40*", "0:B3@45"});

    // Z2 comes first in the XML, so the zone number must decide the order. It starts at 28 mm: 20,
    // plus 6 for Z1, plus a gap of 2, twice the zone spacing.
    QTest::newRow("zone 1 above zone 2")
        << kPageSections + detail("One", item("z2", "Z2", "zoneID=\"2\" height=\"8\"")
                                             + item("z1", "Z1", "zoneID=\"1\" height=\"6\""),
                                  "autoHeight=\"true\"")
        << QStringList{"One"} << "<zoneSpacing>1</zoneSpacing>" << QStringList({"0:Z1@20", "0:Z2@28"});

    // Twenty lines of 5 mm need 100 mm, and the body holds twelve of them. The other eight take 40
    // mm on page 1 and end at 60; the zone spacing of 2 puts the report footer at 62.
    QStringList lines;
    for (int n = 1; n <= 20; ++n)
        lines << QString::number(n);
    QTest::newRow("breaking item continues on the next page")
        << kPageSections
               + detail("One", item("t", lines.join('|'), "canBreak=\"true\" autoHeight=\"true\" lineHeight=\"5\""),
                        "autoHeight=\"true\"")
               + "<reportfooter height=\"10\">" + item("rf", "F") + "</reportfooter>"
        << QStringList{"One"} << "<zoneSpacing>2</zoneSpacing><zoneBreak>true</zoneBreak>"
        << QStringList({"0:" + lines.mid(0, 12).join('|') + "@20", "1:" + lines.mid(12).join('|') + "@20",
                        "1:F@62"});
}

void TestPagrexDirector::layout()
{
    QFETCH(QString, sections);
    QFETCH(QStringList, sources);
    QFETCH(QString, options);
    QFETCH(QStringList, expected);
    Run r(report(sections, sources, options));
    QVERIFY(r.loaded);
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    // Compares the complete list, so an extra, missing or misplaced item fails the row too.
    QCOMPARE(r.layout(), expected);
}

void TestPagrexDirector::childSourceFollowsParent()
{
    const QStringList sources = {
        "<datasource id=\"Parent\" type=\"custom\"/>",
        "<datasource id=\"Child\" type=\"custom\" openRole=\"child\" parentID=\"Parent\" allowEmpty=\"true\"/>"};
    Run r(report(detail("Parent", item("d", "$D{Parent.name}-$D{Child.item}")), sources));
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    // The detail prints one row per child, repeating the parent's name. Parent b has no child but
    // still gets its row, with N/A in place of the value, since the child source may be empty.
    QCOMPARE(r.recording()->texts("d"), QStringList({"a-x", "a-y", "b-N/A", "c-z"}));
    const auto *child = qobject_cast<PagrexTestDataSource *>(r.report.reportDef()->sources().dataSource("Child"));
    QVERIFY(child);
    // The child was opened again for each parent row with that parent's id as its key, including
    // 2, which finds nothing.
    QCOMPARE(child->foreignKeysSeen(), QStringList({"1", "2", "3"}));
}

void TestPagrexDirector::childSourceIsNotSteppedDirectly()
{
    const QStringList sources = {
        "<datasource id=\"Parent\" type=\"custom\"/>",
        "<datasource id=\"Child\" type=\"custom\" openRole=\"child\" parentID=\"Parent\"/>"};
    Run r(report(detail("Child", item("d", "$D{Child.item}")), sources));
    QVERIFY(r.run());
    // Only begin sources step through the tree: the child's second row never comes.
    QCOMPARE(r.recording()->texts("d"), QStringList({"x"}));
}

// The sub source has three rows, and the report is repeated for each. One repetition takes 30 mm:
// header and two rows. On shared pages two of them fill the 60 mm body and the third goes to page
// 1; otherwise every repetition starts at 20 mm on its own page.
void TestPagrexDirector::subReportRepeats_data()
{
    QTest::addColumn<QString>("onNewPage");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("same pages") << "false"
        << QStringList({"0:R1@20", "0:D1@30", "0:D2@40", "0:R2@50", "0:D1@60", "0:D2@70",
                        "1:R3@20", "1:D1@30", "1:D2@40"});
    QTest::newRow("new pages") << "true"
        << QStringList({"0:R1@20", "0:D1@30", "0:D2@40", "1:R2@20", "1:D1@30", "1:D2@40",
                        "2:R3@20", "2:D1@30", "2:D2@40"});
}

void TestPagrexDirector::subReportRepeats()
{
    QFETCH(QString, onNewPage);
    QFETCH(QStringList, expected);
    const QStringList sources = {"<datasource id=\"Sub\" type=\"custom\" openRole=\"sub\"/>", "Two"};
    Run r(report(kPageSections + "<reportheader height=\"10\">" + item("rh", "R$D{Sub.n}") + "</reportheader>"
                     + detail("Two", item("d", "D$D{Two.n}")),
                 sources, "<subReportOnNewPage>" + onNewPage + "</subReportOnNewPage>"));
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    QCOMPARE(r.layout(), expected);
}

// An empty message means that the run must end without an error. The last column names an item
// that must be painted exactly once; when it is empty, painting is not checked.
void TestPagrexDirector::errors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("nullOutput");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("drawn");

    const QString plain = detail("Places", item("d", "$D{Places.n}"));
    QTest::newRow("no source") << report(detail("", item("d", "x")), {}) << false
                               << "No datasource is defined." << "";
    QTest::newRow("empty begin source")
        << report(detail("Empty", item("d", "x")), {"<datasource id=\"Empty\" type=\"custom\" allowEmpty=\"false\"/>"})
        << false
                                        << "Data not found in datasource: Empty" << "";
    // Differs from the row above in allowEmpty: the run succeeds, and the report footer is printed
    // although there are no data.
    QTest::newRow("empty allowed")
        << report(detail("Empty", item("d", "x")) + "<reportfooter height=\"10\">" + item("rf", "F")
                      + "</reportfooter>",
                  {"<datasource id=\"Empty\" type=\"custom\" allowEmpty=\"true\"/>"})
        << false << "" << "rf";
    // No source has the id "P", so the child has no parent to follow.
    QTest::newRow("orphan child")
        << report(plain, {"Places", "<datasource id=\"Child\" type=\"custom\" openRole=\"child\" parentID=\"P\"/>"})
        << false << "Invalid child data source, \"P\" parent id not found" << "";
    // The error is recorded, but the run does not stop at it: the item in the second zone is still
    // painted.
    QTest::newRow("cross table in a zone")
        << report(detail("One", item("x", "X", "zoneID=\"1\" typeCode=\"0x2000a\"") + item("z2", "Z2", "zoneID=\"2\""),
                         "autoHeight=\"true\""), {"One"})
        << false << "Cross-Tab item is unsupported in zones." << "z2";
    // At 90 mm the section cannot fit into a 60 mm body on any page, so moving it to a new page
    // would not help.
    QTest::newRow("detail taller than the body")
        << report(kPageSections + "<details><detail datasource=\"One\" height=\"90\"><items>" + item("d", "D")
                      + "</items></detail></details>", {"One"})
        << false << "Invalid section size: detail" << "";
    QTest::newRow("source fails to open") << report(detail("Broken", item("d", "x")), {"Broken"}) << false
                                          << "Cannot open datasource \"Broken\"\nError: disk on fire" << "";
    // The expression is escaped for the XML and appears decoded in the message.
    QTest::newRow("script group fails")
        << report(detail("Places", item("d", "x"), QString(),
                         "<group id=\"G\" groupExp=\"&lt;% throw 'bad' %&gt;\"/>"), {"Places"})
        << false << "Invalid group column or expression: <% throw 'bad' %>\nGroup ID: G\nValue: " << "";
    QTest::newRow("variable fails with alert")
        << report(plain, {"Places"}, "<varErrorAlert>true</varErrorAlert>",
                  "<variable id=\"v\" funcType=\"SUM\">Places.nosuch</variable>")
        << false << "Variable error in v" << "";
    QTest::newRow("text document without painter")
        << report(plain, {"Places"}, QString(), QString(), "textdoc") << true
        << "The current report does not support this output type." << "";
}

void TestPagrexDirector::errors()
{
    QFETCH(QString, xml);
    QFETCH(bool, nullOutput);
    QFETCH(QString, message);
    QFETCH(QString, drawn);
    // Run takes ownership of the null output. Its recording() is null then, so a row that uses it
    // must leave the last column empty.
    Run r(xml, nullOutput ? new CountingNullOutput : nullptr);
    QVERIFY(r.loaded);
    // The result is not checked, since some rows expect success and others a failure.
    r.run();
    // The failing group's value is whatever the script engine made of the error.
    if (message.endsWith("Value: "))
        QCOMPARE(r.error().left(message.size()), message);
    else
        QCOMPARE(r.error(), message);
    if (!drawn.isEmpty())
        QCOMPARE(r.recording()->items(drawn).size(), 1);
}

// The document's content comes with the text items; the frame is here.
void TestPagrexDirector::textDocumentGetsPageFrame()
{
    Run r(report(kPageSections + detail("Places", item("d", "$D{Places.n}")), {"Places"}, QString(), QString(),
                 "textdoc"));
    QVERIFY(r.run());
    QCOMPARE(r.error(), QString());
    QCOMPARE(r.director->pageCount(), 1);
    QCOMPARE(r.recording()->texts("ph"), QStringList({"page"}));
    QCOMPARE(r.recording()->texts("pf"), QStringList({"1"}));
    // The five rows are gone through, as the row counter shows below, but their items are not
    // painted one by one as in an ordinary report.
    QCOMPARE(r.recording()->texts("d"), QStringList());
    QCOMPARE(r.director->rowCounter(), 5);
}

void TestPagrexDirector::recordGuardStopsEndlessLoop()
{
    auto *out = new CountingNullOutput;
    // A detail without items keeps the long run cheap: it goes through about a million rows.
    Run r(report(kPageSections + "<details><detail id=\"D\" datasource=\"Endless\" height=\"1\"/></details>",
                 {"Endless"}),
          out);
    int details = 0;
    // Connected before the run. The id "D" singles out the detail from the page sections in the
    // progress signal.
    connect(r.director->progress(), &PagrexRunProgress::sectionProgress, this, [&details](const QString &id) {
        if (id == QLatin1String("D"))
            ++details;
    });
    r.run();
    QCOMPARE(r.error(), QString("Too much processed data records. Endless loop is probably happening."));
    // Pins the point at which the guard stops the run, just past one million rows.
    QCOMPARE(details, 1000002);
    // The output is closed properly even though the run ends with an error.
    QCOMPARE(out->ends, 1);
    QCOMPARE(out->newPages, 0);
}

void TestPagrexDirector::cancelFromEventLoop()
{
    auto *out = new CountingNullOutput;
    Run r(report(kPageSections + "<details><detail datasource=\"Endless\" height=\"10\"/></details>", {"Endless"}),
          out);
    // Lets the event loop work during the run. Without it the timer could not fire while run() is
    // busy, and the endless source would go on until the record guard stops it.
    r.director->progress()->setProcessEvents(true);
    QTimer::singleShot(50, r.director, &PagrexDirector::cancel);
    r.run();
    QCOMPARE(r.error(), QString("Report process cancelled."));
    QCOMPARE(out->ends, 1);
    // More than one page shows that the run was well under way when it was cancelled.
    QVERIFY(r.director->pageNumber() > 1);
}

// The counter starts at 0, so the first row is odd. @NEXT on the last row
// finds no row and finishes the run, which the next item sees.
void TestPagrexDirector::rowKeywords()
{
    Run r(report(detail("Three", item("even", "E$D{Three.n}", "printWhen=\"@EVEN\"")
                                     + item("odd", "O$D{Three.n}", "printWhen=\"@ODD\"")),
                 {"Three"}));
    QVERIFY(r.run());
    QCOMPARE(r.recording()->texts("even"), QStringList({"E2"}));
    QCOMPARE(r.recording()->texts("odd"), QStringList({"O1", "O3"}));

    // The order of the items matters. In the first pass "d" prints 1 and @NEXT moves on to row 2,
    // which "d" therefore does not show. In the second pass "d" prints 3, @NEXT finds no further
    // row, and "fin" after it sees the finished run while row 3 is still readable. The result of
    // @NEXT keeps "skip" itself from printing.
    Run next(report(detail("Three", item("d", "$D{Three.n}") + item("skip", "s", "printWhen=\"@NEXT\"")
                                        + item("fin", "f$D{Three.n}", "printWhen=\"@ISFINISHED\"")),
                    {"Three"}));
    QVERIFY(next.run());
    QCOMPARE(next.recording()->texts("d"), QStringList({"1", "3"}));
    QCOMPARE(next.recording()->texts("skip"), QStringList());
    QCOMPARE(next.recording()->texts("fin"), QStringList({"f3"}));
}

QTEST_MAIN(TestPagrexDirector)
#include "tst_pagrexdirector.moc"
