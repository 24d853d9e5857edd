/*
 * Checks that a report prints the same PDF whether the SQL query behind its detail is read forward
 * only or stays scrollable. initTestCase() fills one table with the same rows in SQLite and, where
 * a server is available, in MariaDB. Each test hands report() a piece of markup, and report()
 * builds the whole report XML around it. compareReadings() has print() run that XML twice, with
 * forward reading allowed and then switched off, and compares the text, the page images and the
 * mode the query was in. The renderer and the item function are members shared by all runs, so the
 * source they read must be set before printing.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexforwardreading.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemfunction.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/items/pagrexitemrenderer.h"
#include "report/items/pagrexitemsregistration.h"

#include "runsupport.h"
#include "support/testdb.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace RunSupport;

// A report over six units of three lots, read once by its detail, printed
// with forward reading as the run chooses it and with it switched off: the
// pages must read the same, whatever else reads the rows and however.

namespace {

const QString kSqlite = QStringLiteral("sqlite");
// source() and print() compare with this name to choose the connection; any other name is treated
// as SQLite. Both names also appear in the names of the data rows.
const QString kMariaDb = QStringLiteral("mariadb");
// The order is fixed by the key, so every run meets the units in the same sequence and the two
// prints can be compared literally.
const QString kStatement =
    QStringLiteral("SELECT UnitID, LotID, Grade, SerialNumber, Model, Picture FROM Forward_Units ORDER BY UnitID");

// One row of the table. The serial number and the model are derived from unitId in
// tableStatements(), and colour becomes the picture.
struct Unit {
    int unitId;
    int lotId;
    const char *grade;
    QRgb colour;
};
// Lots 7, 8 and 9 with three, one and two units.
const Unit kUnits[] = {{1, 7, "A", 0xff0000}, {2, 7, "B", 0x00ff00}, {3, 7, "A", 0x0000ff},
                       {4, 8, "A", 0xffff00}, {5, 9, "A", 0x00ffff}, {6, 9, "C", 0xff00ff}};

// Returns a PNG of one plain colour as hex digits, ready to stand inside an X'...' literal, which
// both databases accept as binary data.
QString pictureHex(QRgb colour)
{
    // The colours in kUnits carry no alpha byte. RGB32 ignores alpha, so they come out opaque; a
    // format with alpha would make them fully transparent.
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toHex());
}

// The statements must run in the order returned, since the insert needs the table. Both databases
// are filled from this one list, which keeps their rows identical.
QStringList tableStatements()
{
    QStringList rows;
    for (const Unit &unit : kUnits) {
        // %1 is used three times, so unit 1 becomes (1, 7, 'A', 'SN-01', 'Model 1', X'...'). The
        // zero before the number is literal, which gives two digits only while unit ids stay below
        // ten.
        rows << QStringLiteral("(%1, %2, '%3', 'SN-0%1', 'Model %1', X'%4')")
                    .arg(unit.unitId)
                    .arg(unit.lotId)
                    .arg(QLatin1String(unit.grade), pictureHex(unit.colour));
    }
    return {QStringLiteral("CREATE TABLE Forward_Units (UnitID INTEGER PRIMARY KEY, LotID INTEGER, Grade VARCHAR(2), "
                           "SerialNumber VARCHAR(20), Model VARCHAR(20), Picture BLOB)"),
            QStringLiteral("INSERT INTO Forward_Units VALUES ") + rows.join(QStringLiteral(", "))};
}

const QString kFont = QStringLiteral("fontName=\"Liberation Sans\" fontSize=\"8\"");

// Builds one field element, always 5 high. The text is put in last, so a %1 inside it survives for
// a later arg() call; itemsReadingSources_data() relies on this to fill in the source id.
QString field(const QString &id, const QString &kind, const QString &text, double x, double y, double width = 60)
{
    // Escaping lets a text hold markup characters: the script that starts with <% is written as
    // &lt;% and so does not break the XML.
    return QStringLiteral("<field id=\"%1\" posX=\"%2\" posY=\"%3\" width=\"%4\" height=\"5\" %5 ftype=\"%6\">%7</field>")
        .arg(id).arg(x).arg(y).arg(width).arg(kFont, kind, text.toHtmlEscaped());
}

// Builds a cross table with all nine cell kinds, 0 to 8. Kinds 0, 2 and 6 get a fixed title that
// can be looked for in the printed text; the others stay empty elements.
QString crossTab(const QString &source, const QString &attributes)
{
    QString cells;
    const QMap<int, QString> fixed = {{0, QStringLiteral("Corner")}, {2, QStringLiteral("Total")},
                                      {6, QStringLiteral("Sum")}};
    for (int kind = 0; kind < 9; ++kind) {
        cells += fixed.contains(kind)
                     ? QStringLiteral("<cell ct=\"%1\" %2><text>%3</text></cell>").arg(kind).arg(kFont, fixed.value(kind))
                     : QStringLiteral("<cell ct=\"%1\" %2/>").arg(kind).arg(kFont);
    }
    // The three strings must go in with one arg() call. The source may itself be "%1", and in a
    // chain of calls the next one would replace that marker with the attributes.
    return QStringLiteral("<crosstab id=\"ct\" posX=\"0\" posY=\"0\" width=\"150\" height=\"10\" colWidth=\"16\" "
                          "datasource=\"%1\" %2>%3</crosstab>")
        .arg(source, attributes, cells);
}

// Draws the serials of the source it names, read from the first row to the last.
class SerialsRenderer : public PagrexItemRenderer
{
public:
    void paint(QPainter *painter, PagrexOutput *, const QRectF &rect, const QString &) override
    {
        QStringList serials;
        PagrexDataSource *source = dataSource();
        // Going back to the first row makes the result independent of where the source stood
        // before, and it is what a forward only query cannot do once it has been read. With no
        // source or no rows only the word "graph" is drawn.
        if (source && source->first()) {
            do {
                serials << source->value(QStringLiteral("SerialNumber")).toString();
            } while (source->next());
        }
        // The font is changed on a painter that belongs to the caller, so its state is saved and
        // put back for whatever is drawn next.
        painter->save();
        painter->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("graph ") + serials.join(' '));
        painter->restore();
    }
    void paintInDesigner(QPainter *, const QRectF &, const QString &) override {}
    QString dataSourceId() const override { return sourceId; }

    // Id of the source to read, "ds" or "other". It does not appear in the report markup;
    // itemsReadingSources() sets it before each comparison.
    QString sourceId;
};

// Gives its label the serials of a source it reads by itself.
class SerialsFunction : public PagrexItemFunction
{
public:
    void call(PagrexItem *item, PagrexOutput *, PagrexEvaluator *) override
    {
        QStringList serials;
        // The source is looked up by id in the report definition the item belongs to, so nothing
        // in the label's markup tells that it will be read.
        PagrexDataSource *source = item->itemData()->reportDef->sources().dataSource(sourceId);
        if (source && source->first()) {
            do {
                serials << source->value(QStringLiteral("SerialNumber")).toString();
            } while (source->next());
        }
        // Replaces the label's own text, so the serials show up in the text and the page images
        // that are compared.
        item->setText(QStringLiteral("function ") + serials.join(' '));
    }

    QString sourceId;
};

// What one run leaves behind for the comparison. After a failed run only error and possibly
// forward are filled in; text and pages stay empty.
struct Printed {
    QString text;
    // One PGM image per page, as the bytes of the whole file, in page order.
    QList<QByteArray> pages;
    // Whether the run chose to read the detail's source forward.
    bool forward = false;
    QString error;
};

} // namespace

class TestPagrexForwardReading : public QObject
{
    Q_OBJECT

private:
    // Holds the SQLite file, the PDFs and the page images, and removes them all when the test
    // object goes.
    QTemporaryDir m_dir;
    QString m_sqliteFile;
    QString m_mariaDb;
    // Numbers the PDFs, so each run has a file name of its own and rasterPages() cannot pick up
    // page images of an earlier run.
    int m_runs = 0;
    // The model and the view are handed to every run by pointer, so they are members that outlive
    // each Pagrex object. The view is declared after the model it shows and is therefore destroyed
    // before it.
    QStandardItemModel m_model{2, 2};
    QTableView m_view;
    SerialsRenderer m_renderer;
    SerialsFunction m_function;

    // Declares an SQL source. For MariaDB it uses the program's own connection, which print()
    // supplies; for SQLite it names the driver and the file, so initTestCase() must have set
    // m_sqliteFile. The statement goes in unescaped and must not contain < or &.
    QString source(const QString &id, const QString &database, const QString &attributes = QString(),
                   const QString &statement = kStatement) const
    {
        if (database == kMariaDb) {
            return QStringLiteral("<datasource id=\"%1\" type=\"sql\" connection=\"internal\" %2>%3</datasource>")
                .arg(id, attributes, statement);
        }
        return QStringLiteral("<datasource id=\"%1\" type=\"sql\" connection=\"external\" connID=\"lite\" "
                              "driver=\"QSQLITE\" database=\"%2\" %3>%4</datasource>")
            .arg(id, m_sqliteFile, attributes, statement);
    }

    // Five 12 mm rows to a page of 200 x 90 mm; the page footer shows the
    // row the page ends on, the report footer the sections given.
    QString report(const QString &database, const QString &options, const QString &footer,
                   const QString &moreSources = QString(), const QString &groups = QString(),
                   const QString &moreDetails = QString()) const
    {
        const QString detail = field(QStringLiteral("sn"), QStringLiteral("ds"), QStringLiteral("ds.SerialNumber"), 0, 0)
            + field(QStringLiteral("model"), QStringLiteral("ds"), QStringLiteral("ds.Model"), 70, 0);
        // Refers to the detail's source from outside the detail: the first page has to name the
        // row it ends on although further rows are still to come.
        const QString pageFooter =
            field(QStringLiteral("pf"), QStringLiteral("tpl"), QStringLiteral("Page $V{pageno} ends at $D{ds.SerialNumber}"), 0, 0, 120);
        // The field with the last serial sits at 52, below the items under test, which reach down
        // to 40 at most, so neither covers the other. Without a footer the whole band is left out.
        const QString reportFooter = footer.isEmpty() ? QString()
            : QStringLiteral("<reportfooter height=\"60\">%1%2</reportfooter>")
                  .arg(field(QStringLiteral("last"), QStringLiteral("tpl"), QStringLiteral("last $D{ds.SerialNumber}"), 0, 52),
                       footer);
        // The height of 90 less two margins of 5 and a page footer of 10 leaves 70, which holds
        // five rows of 12. Without other bands the sixth unit therefore moves to a second page, so
        // a page break always falls within the rows.
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<Pagrex version=\"2.20.1\" name=\"forward\" type=\"report\">"
                   "<options><pagesize width=\"200\" height=\"90\">CUSTOM</pagesize>%1"
                   "<topmargin>5</topmargin><bottommargin>5</bottommargin>"
                   "<leftmargin>5</leftmargin><rightmargin>5</rightmargin></options>"
                   "<datasources>%2%3</datasources>"
                   "<pagefooter height=\"10\">%4</pagefooter>%5"
                   "<details><detail datasource=\"ds\" height=\"12\"><items>%6</items><groups>%7</groups></detail>"
                   "%8</details></Pagrex>")
            .arg(options, source(QStringLiteral("ds"), database), moreSources, pageFooter, reportFooter, detail, groups,
                 moreDetails);
    }

    // Prints the report once and records the result. forwardReading only permits the run to read
    // forward; whether it does so is its own choice and is noted in Printed::forward.
    Printed print(const QString &xml, const QString &database, bool forwardReading,
                  const QVariantMap &parameters = QVariantMap())
    {
        PagrexForwardReading::setEnabled(forwardReading);
        // The switch is static and outlives the run, so the guard turns it on again on every way
        // out, including the early return after a failed run.
        const auto restore = qScopeGuard([] { PagrexForwardReading::setEnabled(true); });
        Printed printed;
        const QString file = m_dir.filePath(QStringLiteral("run%1.pdf").arg(++m_runs));
        Pagrex pagrex;
        if (database == kMariaDb)
            pagrex.setProgramContext(QStringLiteral("1"), QByteArray(), TestDb::privateConnection());
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            pagrex.addParameter(it.key(), it.value());
        // These names are the ones the markup uses: model "m" and tableView "v" in the table,
        // classID "serials" in the graph and funcID "serials" in the label.
        PagrexLookupTables &lookups = pagrex.reportDef()->lookups();
        lookups.addItemModel(QStringLiteral("m"), &m_model);
        lookups.tableViews().insert(QStringLiteral("v"), &m_view);
        lookups.setItemRenderers({{QStringLiteral("serials"), &m_renderer}});
        lookups.setObjectTable({{QStringLiteral("serials"), &m_function}});
        pagrex.setReportXml(xml);
        // The first page begins once the sources are open, before any row is read.
        bool firstPage = true;
        // The mode has to be read while the run is going on, as the query belongs to the running
        // report. Only the first signal counts; later pages leave the noted value alone.
        connect(&pagrex, QOverload<int>::of(&Pagrex::pageProgress), this, [&pagrex, &printed, &firstPage] {
            // A source that is missing, is not an SQL source or has no query yet counts as not
            // forward.
            auto *sql = qobject_cast<PagrexSQLDataSource *>(pagrex.reportDef()->sources().dataSource(QStringLiteral("ds")));
            if (firstPage)
                printed.forward = sql && sql->query() && sql->query()->isForwardOnly();
            firstPage = false;
        });
        pagrex.runReportToPdf(file);
        // After a failure there may be no usable PDF, so neither the text nor the page images are
        // read.
        if (!pagrex.lastRunSucceeded()) {
            printed.error = pagrex.lastErrorMessage();
            return printed;
        }
        printed.text = pdfText(file);
        printed.pages = rasterPages(file);
        return printed;
    }

    // Every page as the reader's grey picture: what the text misses (the
    // pictures, bars and lines) must be the same too.
    QList<QByteArray> rasterPages(const QString &file) const
    {
        // The prefix contains the full PDF name, so the pattern for run1.pdf does not match the
        // images of run11.pdf.
        const QString prefix = file + QStringLiteral("-page");
        // At 40 dots per inch a page of 200 x 90 mm becomes about 315 x 142 pixels, which keeps
        // the comparison small. The grey option makes pdftoppm write .pgm files, the ending
        // searched for below.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"), file, prefix});
        QList<QByteArray> pages;
        const QFileInfo info(prefix);
        // pdftoppm pads the page numbers with zeros to equal length, so sorting by name gives the
        // page order.
        QStringList names = QDir(info.path()).entryList({info.fileName() + QStringLiteral("-*.pgm")}, QDir::Files,
                                                         QDir::Name);
        for (const QString &name : qAsConst(names)) {
            QFile page(QDir(info.path()).filePath(name));
            if (page.open(QIODevice::ReadOnly))
                pages << page.readAll();
        }
        return pages;
    }

    // Runs the report both ways and compares what they print.
    void compareReadings(const QString &xml, const QString &database, bool forward,
                         const QVariantMap &parameters = QVariantMap(), QString *printedText = nullptr)
    {
        // The first print lets the run choose, the second forces a scrollable query and serves as
        // the reference. An error in either is reported with the engine's message before anything
        // is compared.
        const Printed chosen = print(xml, database, true, parameters);
        QVERIFY2(chosen.error.isEmpty(), qPrintable(chosen.error));
        const Printed scrollable = print(xml, database, false, parameters);
        QVERIFY2(scrollable.error.isEmpty(), qPrintable(scrollable.error));
        // Two empty prints would be equal too. The serial of the last unit shows that the rows
        // were really read to the end.
        QVERIFY(scrollable.text.contains(QLatin1String("SN-06")));
        QCOMPARE(chosen.text, scrollable.text);
        QVERIFY(!scrollable.pages.isEmpty());
        // The counts are compared first because the loop takes the page at the same index from
        // both lists.
        QCOMPARE(chosen.pages.size(), scrollable.pages.size());
        for (int page = 0; page < chosen.pages.size(); ++page)
            QVERIFY2(chosen.pages.at(page) == scrollable.pages.at(page), qPrintable(QStringLiteral("page %1").arg(page + 1)));
        // The reference must really have been read the other way; otherwise the two prints would
        // show nothing about forward reading.
        QVERIFY(!scrollable.forward);
        QCOMPARE(chosen.forward, forward);
        // Written only after all checks above have passed, for callers that want to look at the
        // text as well.
        if (printedText)
            *printedText = chosen.text;
    }

    static QStringList databases() { return {kSqlite, kMariaDb}; }

    void skipWithoutServer(const QString &database)
    {
        if (database == kMariaDb && !TestDb::available())
            QSKIP("no test database server (run the test through ctest)");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Done once, before any report that uses these item kinds is loaded.
        registerPagrexItems();
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c)
                m_model.setData(m_model.index(r, c), QStringLiteral("cell%1%2").arg(r).arg(c));
        }
        m_view.setModel(&m_model);
        m_sqliteFile = m_dir.filePath(QStringLiteral("units.sqlite"));
        {
            // The inner block ends the life of the query and the database handle before
            // removeDatabase(), which Qt requires: a connection still in use is reported as such
            // and its queries stop working.
            QSqlDatabase lite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            lite.setDatabaseName(m_sqliteFile);
            QVERIFY(lite.open());
            QSqlQuery query(lite);
            for (const QString &statement : tableStatements())
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        // Without a server the SQLite file is already complete, and m_mariaDb stays empty.
        if (!TestDb::available())
            return;
        m_mariaDb = TestDb::createDatabase();
        QVERIFY(!m_mariaDb.isEmpty());
        for (const QString &statement : tableStatements()) {
            QString error;
            QVERIFY2(TestDb::rootExec(statement, m_mariaDb, &error), qPrintable(error));
        }
        // print() passes this connection to the engine by name, so it has to be open on the filled
        // database before the first MariaDB run.
        QVERIFY(TestDb::open(TestDb::privateConnection(), m_mariaDb).isOpen());
    }

    // Every kind of item that can read a source of its own, in the report
    // footer, over the detail's source or over another one: a detail that
    // reads its source once keeps reading it forward only while no item
    // reads it by itself, and only an item whose reading is someone else's
    // code keeps every source scrollable.
    void itemsReadingSources_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<bool>("forward");
        // One kind of item with the mode expected for a single pass. In item and in the parameter
        // values, %1 stands for the id of the source to read.
        struct Kind {
            const char *name;
            QString item;
            // Expected when the item reads "ds", the source the detail is reading too. False for
            // items that go through the rows themselves, true for those that only take a value
            // from it.
            bool forwardOverDetailSource;
            // Expected when the item reads "other". The detail's source is then left to the
            // detail, so only the graph and the item function, whose reading is done by code of
            // this test, still expect false.
            bool forwardOverOther;
            QVariantMap parameters;
            // Also over the program's own connection.
            bool onServer = false;
        };
        const QString box = QStringLiteral("posX=\"0\" posY=\"0\" width=\"150\" height=\"40\"");
        // Where the markup needs the font or the box as well, "%1" is passed as an argument
        // itself: one arg() call does not look again at what it inserts, so the marker is still
        // there when the source id is filled in below.
        const QList<Kind> kinds = {
            {"cross table", crossTab(QStringLiteral("%1"), QStringLiteral("columnTitleSource=\"SerialNumber\" "
                                                                          "hiddenColumns=\"Model,Picture\"")),
             false, true, {}, true},
            {"pivot cross table",
             crossTab(QStringLiteral("%1"), QStringLiteral("isPivot=\"1\" ptRow=\"LotID\" ptColumn=\"Grade\" "
                                                           "ptValue=\"UnitID\" ptAgg=\"0\"")),
             false, true, {}, true},
            {"table", QStringLiteral("<table id=\"t\" %1 model=\"m\" tableView=\"v\" datasource=\"%2\"/>")
                          .arg(box, QStringLiteral("%1")),
             false, true, {}},
            {"graph", QStringLiteral("<graph id=\"g\" %1 classID=\"serials\"/>").arg(box), false, false, {}},
            {"item function",
             QStringLiteral("<label id=\"fn\" %1 %2 funcID=\"serials\">function</label>").arg(box, kFont), false,
             false, {}},
            {"image over a column",
             QStringLiteral("<image id=\"pic\" posX=\"0\" posY=\"0\" width=\"20\" height=\"20\" resource=\"datasource\" "
                            "format=\"0\" aspectRatio=\"ignore\">%1.Picture</image>"),
             true, true, {}},
            {"field over a column", field(QStringLiteral("f"), QStringLiteral("ds"), QStringLiteral("%1.SerialNumber"), 0, 0),
             true, true, {}, true},
            {"text over a column",
             QStringLiteral("<text id=\"memo\" posX=\"0\" posY=\"0\" width=\"60\" height=\"10\" %1 "
                            "resource=\"datasource\">%2.Model</text>").arg(kFont, QStringLiteral("%1")),
             true, true, {}},
            {"barcode over a column",
             QStringLiteral("<barcode id=\"b\" posX=\"0\" posY=\"0\" width=\"60\" height=\"15\" "
                            "resource=\"datasource\">%1.SerialNumber</barcode>"),
             true, true, {}},
            {"field scanning a source",
             field(QStringLiteral("scan"), QStringLiteral("tpl"),
                   QStringLiteral("[$SCAN{%1}$D{%1.SerialNumber} $ENDSCAN{}]"), 0, 0, 150),
             false, true, {}},
            // Only the run sees which row this reads: the source answers for itself.
            {"field over a reference a parameter makes",
             field(QStringLiteral("ref"), QStringLiteral("ds"), QStringLiteral("$P{ref}"), 0, 0), true, true,
             {{QStringLiteral("ref"), QStringLiteral("%1.SerialNumber,0")}}, true},
        };
        const QString twoPasses = QStringLiteral("<doublePass>true</doublePass>");
        // Eleven kinds, two sources and one or two passes give 44 rows for SQLite; the four kinds
        // marked onServer add 16 for MariaDB.
        for (const QString &database : databases()) {
            for (const Kind &kind : kinds) {
                if (database == kMariaDb && !kind.onServer)
                    continue;
                for (const QString &read : {QStringLiteral("ds"), QStringLiteral("other")}) {
                    for (bool doublePass : {false, true}) {
                        QVariantMap parameters;
                        // The value "%1.SerialNumber,0" becomes "ds.SerialNumber,0" or
                        // "other.SerialNumber,0", so the reference exists only in the parameter
                        // and not in the report.
                        for (auto it = kind.parameters.constBegin(); it != kind.parameters.constEnd(); ++it)
                            parameters.insert(it.key(), it.value().toString().arg(read));
                        // Two passes go through the rows twice, so a scrollable query is expected
                        // whatever the item is. In one pass a cross table expects false over "ds"
                        // and true over "other".
                        const bool forward = !doublePass
                            && (read == QLatin1String("ds") ? kind.forwardOverDetailSource : kind.forwardOverOther);
                        // The graph and the item function have no %1, and arg() would warn about a
                        // missing marker. They learn their source from sourceId instead.
                        const QString item = kind.item.contains(QLatin1String("%1")) ? kind.item.arg(read) : kind.item;
                        QTest::addRow("%s, %s over %s, %s", qPrintable(database), kind.name, qPrintable(read),
                                      doublePass ? "two passes" : "one pass")
                            << database << (doublePass ? twoPasses : QString()) << item << read << parameters
                            << forward;
                    }
                }
            }
        }
    }
    void itemsReadingSources()
    {
        QFETCH(QString, database);
        QFETCH(QString, options);
        QFETCH(QString, footer);
        QFETCH(QString, read);
        QFETCH(QVariantMap, parameters);
        QFETCH(bool, forward);
        skipWithoutServer(database);
        // Set for every row, also for kinds that use neither object, so no value is left over from
        // the row before.
        m_renderer.sourceId = read;
        m_function.sourceId = read;
        // "other" is declared even when the item reads "ds". It has the same statement as "ds", so
        // it gives the same six units through a query of its own.
        const QString xml = report(database, options, footer, source(QStringLiteral("other"), database));
        compareReadings(xml, database, forward, parameters);
    }

    // The table the pivot prints over the units: the lots title the
    // columns, one unit, lot 7, is counted three times, and the detail over
    // the same source has printed all six before.
    void pivotOverTheDetailsSource_data()
    {
        QTest::addColumn<QString>("database");
        for (const QString &database : databases())
            QTest::newRow(qPrintable(database)) << database;
    }
    void pivotOverTheDetailsSource()
    {
        QFETCH(QString, database);
        skipWithoutServer(database);
        // Reading the detail's source a second time is what makes this report expect a scrollable
        // query, hence the false passed below.
        const QString pivot = crossTab(QStringLiteral("ds"), QStringLiteral("isPivot=\"1\" ptRow=\"LotID\" "
                                                                            "ptColumn=\"Grade\" ptValue=\"UnitID\" ptAgg=\"0\""));
        QString text;
        compareReadings(report(database, QString(), pivot), database, false, QVariantMap(), &text);
        // Grade A has units 1 and 3 in lot 7, unit 4 in lot 8 and unit 5 in lot 9, which gives 2 1
        // 1 and a total of 4. B is unit 2 and C is unit 6, and the sums are the lot sizes 3, 1 and
        // 2. simplified() removes the spacing that comes from the page layout.
        QVERIFY2(text.simplified().contains(QLatin1String("Corner 7 8 9 Total A 2 1 1 4 B 1 0 0 1 C 0 0 1 1 Sum 3 1 2 6")),
                 qPrintable(text));
        // The places in the text show the order of printing: the units come first, then the cross
        // table that reads the same rows again.
        const int lastUnit = text.indexOf(QLatin1String("SN-06"));
        QVERIFY2(text.indexOf(QLatin1String("SN-01")) < lastUnit && lastUnit < text.indexOf(QLatin1String("Corner")),
                 qPrintable(text));
    }

    // What else reads the detail's source out of its order: footers that
    // step back a row, a report repeated for each row of a sub source, a
    // second detail, a script that builds a row index, a variable.
    void readersOutOfTheDetailsOrder_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("moreSources");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("moreDetails");
        QTest::addColumn<bool>("forward");
        // Gives the three rows 7, 8 and 9. The statement of the detail does not refer to them, so
        // all units belong to each repetition.
        const QString lots = QStringLiteral("SELECT DISTINCT LotID FROM Forward_Units ORDER BY LotID");
        // Lot 7 is known to be over only when unit 4 has been read, yet its footer is about SN-03,
        // the row before.
        const QString groups = QStringLiteral(
                                   "<group id=\"lot\" groupExp=\"ds.LotID\"><groupheader height=\"6\">%1</groupheader>"
                                   "<groupfooter height=\"6\">%2</groupfooter></group>")
                                   .arg(field(QStringLiteral("gh"), QStringLiteral("tpl"), QStringLiteral("Lot $D{ds.LotID}"), 0, 0),
                                        field(QStringLiteral("gf"), QStringLiteral("tpl"),
                                              QStringLiteral("lot ends at $D{ds.SerialNumber}"), 0, 0));
        // Its rows also refer to "ds", which the first detail has finished reading by then, so the
        // row that source is left on must be the same in both modes.
        const QString other = QStringLiteral("<detail datasource=\"other\" height=\"8\"><items>%1</items></detail>")
                                  .arg(field(QStringLiteral("o"), QStringLiteral("tpl"),
                                             QStringLiteral("other $D{other.SerialNumber} beside $D{ds.SerialNumber}"), 0, 0, 150));
        // All five cases expect forward reading: none of them contains an item that goes through
        // the detail's source by itself.
        for (const QString &database : databases()) {
            const QByteArray tag = database.toLatin1() + ", ";
            QTest::newRow(tag + "group footers stepping back")
                << database << QString() << QString() << groups << QString() << true;
            QTest::newRow(tag + "repeated for each row of a sub source")
                << database << source(QStringLiteral("lots"), database, QStringLiteral("openRole=\"sub\""), lots)
                << field(QStringLiteral("lot"), QStringLiteral("tpl"), QStringLiteral("for lot $D{lots.LotID}"), 0, 0)
                << QString() << QString() << true;
            QTest::newRow(tag + "second detail over another source")
                << database << source(QStringLiteral("other"), database) << QString() << QString() << other << true;
            // The script joins its parts to $D{ds.SerialNumber,0}, so the reference appears only
            // once the script has run and cannot be found in the report beforehand.
            QTest::newRow(tag + "script that builds a row index")
                << database << QString()
                << field(QStringLiteral("s"), QStringLiteral("exp"),
                         QStringLiteral("'first <% '$' + 'D{ds.SerialNumber,' + '0}' %>'"), 0, 0)
                << QString() << QString() << true;
            // Prints the variable that the test adds to the report. The ids 1 to 6 add up to 21.
            QTest::newRow(tag + "sum of a column")
                << database << QString()
                << field(QStringLiteral("sum"), QStringLiteral("tpl"), QStringLiteral("sum $V{total}"), 0, 0)
                << QString() << QString() << true;
        }
    }
    void readersOutOfTheDetailsOrder()
    {
        QFETCH(QString, database);
        QFETCH(QString, moreSources);
        QFETCH(QString, footer);
        QFETCH(QString, groups);
        QFETCH(QString, moreDetails);
        QFETCH(bool, forward);
        skipWithoutServer(database);
        QString xml = report(database, QString(), footer, moreSources, groups, moreDetails);
        // report() writes the opening of the page footer exactly once, so the variable is declared
        // once, ahead of it. This is done for every case, so the sum is also collected where no
        // field prints it.
        xml.replace(QStringLiteral("<pagefooter"),
                    QStringLiteral("<variables><variable id=\"total\" funcType=\"SUM\" scope=\"report\">ds.UnitID"
                                   "</variable></variables><pagefooter"));
        compareReadings(xml, database, forward);
    }
};

// Creates the application object before the test object, which has a QTableView as a member and
// could not be constructed without it.
QTEST_MAIN(TestPagrexForwardReading)
#include "tst_pagrexforwardreading.moc"
