/*
 * Runs reports through Pagrex into SVG, image and other file outputs and checks what lands on
 * disk: file names, page sizes, texts, error messages and stated resolution. Most tests take a
 * fresh numbered folder under one temporary directory, run a fixture report and read the files
 * back, SVG through a small stream reader and images through QImage or an outside program. The
 * expected numbers rest on the six rows registered before the first test. The last test looks at
 * object lifetime instead: a preview output must still be there after another run has replaced it.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagreximageoutput.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexitemsregistration.h"

#include "outputsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>

using namespace OutputSupport;

namespace {

// What a page of an SVG file shows.
struct SvgPage
{
    // Carries the parser's error text instead when the file is not well-formed XML, so a
    // comparison of the view box shows the reason.
    QString viewBox;
    QString title;
    QString description;
    bool whiteFramedSheet = false;
    QStringList texts;
};

// Reads the file in one forward pass. A file that cannot be opened gives an empty SvgPage, which
// then fails the caller's comparison of the view box.
SvgPage readSvg(const QString &file)
{
    SvgPage page;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return page;
    QXmlStreamReader xml(&in);
    // The fill and stroke in force, by nesting depth of the groups.
    QList<QPair<QString, QString>> paint{{QString(), QString()}};
    while (!xml.atEnd()) {
        xml.readNext();
        // Each group start appends one entry and each group end removes one, so the initial empty
        // pair stays at the bottom and last() always has something to return.
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            paint.removeLast();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString name = xml.name().toString();
        if (name == QLatin1String("svg")) {
            page.viewBox = a.value(QStringLiteral("viewBox")).toString();
        } else if (name == QLatin1String("title")) {
            page.title = xml.readElementText();
        } else if (name == QLatin1String("desc")) {
            page.description = xml.readElementText();
        } else if (name == QLatin1String("g")) {
            // A group starts from its parent's paint and overrides only the attributes it states.
            // With fill #ffffff outside and only a stroke of #000000 inside, the inner pair is
            // #ffffff and #000000.
            QPair<QString, QString> inherited = paint.last();
            if (a.hasAttribute(QStringLiteral("fill")))
                inherited.first = a.value(QStringLiteral("fill")).toString();
            if (a.hasAttribute(QStringLiteral("stroke")))
                inherited.second = a.value(QStringLiteral("stroke")).toString();
            paint.append(inherited);
        } else if (name == QLatin1String("rect") && !page.whiteFramedSheet && a.value(QStringLiteral("x")) == QLatin1String("0")
                   && a.value(QStringLiteral("y")) == QLatin1String("0")
                   && page.viewBox == QStringLiteral("0 0 %1 %2").arg(a.value(QStringLiteral("width")),
                                                                       a.value(QStringLiteral("height")))) {
            // Reached only for a rectangle at 0,0 that covers the whole view box: width 794 and
            // height 1123 must rebuild "0 0 794 1123". The colours come from the enclosing groups;
            // the rectangle's own attributes are not looked at. Once one sheet qualifies, later
            // rectangles are skipped, so they cannot reset the flag.
            page.whiteFramedSheet = paint.last().first == QLatin1String("#ffffff")
                && paint.last().second == QLatin1String("#000000");
        } else if (name == QLatin1String("text")) {
            // Text inside child elements is gathered too, and simplified() drops the white space
            // around and between the pieces, so the texts compare as plain words.
            page.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        }
    }
    if (xml.hasError())
        page.viewBox = QStringLiteral("XML error: ") + xml.errorString();
    return page;
}

using Member = std::function<void(Pagrex &, const QString &folder)>;

// Notes the height of every page image it is given to draw on.
class MeasuringImageOutput : public PagrexImageOutput
{
public:
    // One entry for each call of customizePainter, so the length of the list also tells how often
    // a painter was set up.
    QList<int> pageHeights;

    void customizePainter(QPainter *painter) override { pageHeights << painter->device()->height(); }
};

} // namespace

// QTest keeps column values as meta types, so Member has to be declared as one before addColumn
// and QFETCH can use it. The macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Member)

class TestPagrexFileOutputs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Counts over all tests and data rows, so no two runs share a folder. The tests compare
    // complete folder listings, and a file left by an earlier row would break them.
    int m_runs = 0;

    QString folder(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        // Six rows fill three pages of two rows each, or one endless page of 10 + 6 * 20 + 15 =
        // 145 mm. Changing the number means changing the expected files, texts and heights below.
        registerRows(6);
    }

    // An empty error means that the run must succeed. In an expected error, %1 stands for the
    // output folder, which is known only once the row runs.
    void pagesToFiles_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("doublePass");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("error");

        const QStringList pages{"report_p1.svg", "report_p2.svg", "report_p3.svg"};
        QTest::newRow("svg pages") << "pages.xml" << QString() << "report.svg" << pages << QString();
        QTest::newRow("image base name ends at the first dot")
            << "pages.xml" << QString() << "sheet.final.png"
            << QStringList{"sheet_p1.png", "sheet_p2.png", "sheet_p3.png"} << QString();
        QTest::newRow("image without a suffix")
            << "pages.xml" << QString() << "nosuffix" << QStringList() << "File is not writable: %1/nosuffix";
        QTest::newRow("endless image") << "endless.xml" << QString() << "all.png" << QStringList{"all.png"}
                                       << QString();
        QTest::newRow("endless image of a double pass")
            << "endless.xml" << "<doublePass>true</doublePass>" << "all.png" << QStringList{"all.png"} << QString();
        // The message names the file of the first page, not the target that was passed in.
        QTest::newRow("svg page into a folder that is not there")
            << "pages.xml" << QString() << "missing/report.svg" << QStringList()
            << "File is not writable: %1/missing/report_p1.svg";
    }
    void pagesToFiles()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QString, doublePass);
        QFETCH(QString, target);
        QFETCH(QStringList, files);
        QFETCH(QString, error);
        const QString out = folder(QStringLiteral("pages-%1").arg(++m_runs));
        Pagrex pagrex;
        // The fixture holds a placeholder comment where report options go; an empty string just
        // takes it out.
        pagrex.setReportXml(fixture(fixtureName).replace(QLatin1String("<!--options-->"), doublePass));
        const bool svg = target.endsWith(QLatin1String(".svg"));
        if (svg)
            pagrex.runReportToSVG(out + QLatin1Char('/') + target);
        else
            pagrex.runReportToImage(out + QLatin1Char('/') + target);

        QCOMPARE(pagrex.lastRunSucceeded(), error.isEmpty());
        QCOMPARE(pagrex.lastErrorMessage(), QString(error).replace(QLatin1String("%1"), out));
        // Sorting by name puts page n at index n - 1, which the loop below relies on. For the
        // failing rows the list is empty: nothing may be left behind, and the loop does not run.
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), files);
        const PagrexUnitConverter screen;
        for (int page = 1; page <= files.size(); ++page) {
            const QString file = out + QLatin1Char('/') + files.at(page - 1);
            if (svg) {
                const SvgPage shown = readSvg(file);
                // 210 by 297 mm at 96 dots per inch is 793.7 by 1122.5, rounded to 794 by 1123.
                QCOMPARE(shown.viewBox, QStringLiteral("0 0 794 1123"));
                QCOMPARE(shown.title, QStringLiteral("pages"));
                QCOMPARE(shown.description, QStringLiteral("pages page %1").arg(page));
                QVERIFY(shown.whiteFramedSheet);
                // Two rows to a page: page 2 shows rows 3 and 4.
                QCOMPARE(shown.texts, (QStringList{"Row", QString::number(2 * page - 1), "Row",
                                                   QString::number(2 * page)}));
                int xmllint = -1;
                run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}, &xmllint);
                QCOMPARE(xmllint, 0);
                continue;
            }
            const QImage image(file);
            QVERIFY2(!image.isNull(), qPrintable(file));
            QCOMPARE(image.width(), screen.mmToPixel(210));
            // Endless: 10 mm top margin, six 20 mm rows, 15 mm bottom margin.
            const int height = fixtureName == QLatin1String("endless.xml") ? screen.mmToPixel(145)
                                                                           : screen.mmToPixel(297);
            QCOMPARE(image.height(), height);
            // Two pixels in from the top left corner and, with the size minus 3, equally far in
            // from the bottom right one.
            QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
            QCOMPARE(image.pixelColor(image.width() - 3, image.height() - 3), QColor(Qt::white));
        }
    }

    void batchPagesGoOnNumbering_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("svg") << "svg";
        QTest::newRow("png") << "png";
    }
    void batchPagesGoOnNumbering()
    {
        QFETCH(QString, suffix);
        const QString out = folder(QStringLiteral("batch-%1").arg(++m_runs));
        Pagrex pagrex;
        // Two reports of three pages each make the six files expected below.
        pagrex.setBatchSources({fixture(QStringLiteral("pages.xml")), fixture(QStringLiteral("pages.xml"))});
        if (suffix == QLatin1String("svg"))
            pagrex.runReportToSVG(out + QStringLiteral("/batch.svg"));
        else
            pagrex.runReportToImage(out + QStringLiteral("/batch.png"));
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        QStringList files;
        for (int page = 1; page <= 6; ++page)
            files << QStringLiteral("batch_p%1.%2").arg(page).arg(suffix);
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), files);
        // File 5 is the second page of the second report, so it shows rows 3 and 4: the file
        // numbers go on while the rows start again.
        if (suffix == QLatin1String("svg"))
            QCOMPARE(readSvg(out + QStringLiteral("/batch_p5.svg")).texts, (QStringList{"Row", "3", "Row", "4"}));
    }

    void endlessPageIsAsTallAsTheFirstPassFoundIt_data()
    {
        QTest::addColumn<QString>("doublePass");
        QTest::addColumn<int>("pageHeight");
        // The cast matters because QTest wants a value of exactly the column's type.
        QTest::newRow("single pass: room enough") << QString() << int(PagrexImageOutput::kEndlessPageHeight);
        // 10 mm top margin and six 20 mm rows, then the 15 mm bottom margin.
        QTest::newRow("double pass: the content") << "<doublePass>true</doublePass>"
                                                  << PagrexUnitConverter().mmToPixel(145);
    }
    void endlessPageIsAsTallAsTheFirstPassFoundIt()
    {
        QFETCH(QString, doublePass);
        QFETCH(int, pageHeight);
        const QString file = folder(QStringLiteral("measured-%1").arg(++m_runs)) + QStringLiteral("/all.png");
        Pagrex pagrex;
        pagrex.setReportXml(fixture(QStringLiteral("endless.xml")).replace(QLatin1String("<!--options-->"), doublePass));
        auto *out = new MeasuringImageOutput;
        // The recorded heights are read after the run, so the output has to outlive it, and the
        // test deletes it at the end.
        out->setAutoDelete(false);
        out->setFileName(file);
        pagrex.setOutput(out);
        QVERIFY2(pagrex.runReport(), qPrintable(pagrex.lastErrorMessage()));
        // A list of exactly one height also proves that the endless report was drawn on a single
        // page.
        QCOMPARE(out->pageHeights, QList<int>{pageHeight});
        // The file is 145 mm high in both rows, so after a single pass the saved image is shorter
        // than the page it was drawn on.
        QCOMPARE(QImage(file).height(), PagrexUnitConverter().mmToPixel(145));
        delete out;
    }

    void imagesStateTheirResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("file");
        // The target is page.png, but a paged report adds the page number, giving page_p1.png; the
        // endless report keeps the name as it is.
        for (int dpi : {96, 120, 300}) {
            for (const char *suffix : {"png", "jpg", "bmp"})
                QTest::addRow("%d dpi, %s", dpi, suffix) << dpi << "pages.xml" << QStringLiteral("page_p1.%1").arg(QLatin1String(suffix));
        }
        QTest::newRow("300 dpi, endless") << 300 << "endless.xml" << "page.png";
    }
    // An image says the resolution it was drawn at, as an outside reader
    // reads it, so that a page prints at its own size.
    void imagesStateTheirResolution()
    {
        QFETCH(int, dpi);
        QFETCH(QString, fixtureName);
        QFETCH(QString, file);
        const QString out = folder(QStringLiteral("resolution-%1").arg(++m_runs));
        const QString suffix = QFileInfo(file).suffix();
        Pagrex pagrex;
        pagrex.setReportXml(fixture(fixtureName).replace(QLatin1String("<!--options-->"), QString()));
        auto *output = new PagrexImageOutput;
        output->setAutoDelete(false);
        output->setResolution(dpi);
        output->setFileName(out + QStringLiteral("/page.") + suffix);
        pagrex.setOutput(output);
        QVERIFY2(pagrex.runReport(), qPrintable(pagrex.lastErrorMessage()));
        delete output;
        const QString path = out + QLatin1Char('/') + file;
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        // The pixel width grows with the resolution: 210 mm is about 794 pixels at 96 dpi and
        // about 2480 at 300.
        QCOMPARE(image.width(), PagrexUnitConverter::initWithDpi(dpi).mmToPixel(210));
        int exitCode = -1;
        // Pillow reports 0 0 when the file states no resolution. Rounding is needed because PNG,
        // for one, stores whole pixels per metre: 96 dpi becomes 3780, which reads back as 96.012.
        const QString stated = run(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("import sys\nfrom PIL import Image\n"
                                                   "x, y = Image.open(sys.argv[1]).info.get('dpi', (0, 0))\n"
                                                   "print(round(x), round(y))"),
                                    path},
                                   &exitCode)
                                   .trimmed();
        QCOMPARE(exitCode, 0);
        // arg() fills both places, so 300 gives "300 300": the two axes must agree.
        QCOMPARE(stated, QStringLiteral("%1 %1").arg(dpi));
    }

    void previewOutputOutlivesTheOtherMembers_data()
    {
        QTest::addColumn<Member>("member");
        // Each lambda is wrapped in Member because the column takes that type and not the lambda's
        // own.
        QTest::newRow("pdf") << Member([](Pagrex &p, const QString &f) { p.runReportToPdf(f + "/r.pdf"); });
        QTest::newRow("svg") << Member([](Pagrex &p, const QString &f) { p.runReportToSVG(f + "/r.svg"); });
        QTest::newRow("image") << Member([](Pagrex &p, const QString &f) { p.runReportToImage(f + "/r.png"); });
        QTest::newRow("text") << Member([](Pagrex &p, const QString &f) { p.runReportToText(f + "/r.txt", f + "/none"); });
        QTest::newRow("html") << Member([](Pagrex &p, const QString &f) { p.runReportToHtml(f + "/r.html"); });
        QTest::newRow("HTML") << Member([](Pagrex &p, const QString &f) { p.runReportToHTML(f + "/s.html", 1, "@"); });
        QTest::newRow("excel") << Member([](Pagrex &p, const QString &f) { p.runReportToExcelHtml(f + "/r.xls"); });
    }
    void previewOutputOutlivesTheOtherMembers()
    {
        QFETCH(Member, member);
        const QString out = folder(QStringLiteral("frame-%1").arg(++m_runs));
        Pagrex pagrex;
        pagrex.setReportXml(fixture(QStringLiteral("pages.xml")));
        pagrex.runReportToPreview();
        // A QPointer turns null when its object is deleted, which is how the checks below tell a
        // living output from a dead one.
        QPointer<PagrexOutput> preview = pagrex.output();
        QVERIFY(qobject_cast<PagrexPreviewOutput *>(preview.data()));
        QVERIFY(!preview->autoDelete());
        QCOMPARE(qobject_cast<PagrexPreviewOutput *>(preview.data())->pageCount(), 3);

        QPointer<PagrexOutput> during;
        int typeDuring = -1;
        // Connected after the preview run, so it notes only the output of the member under test.
        // The type is taken here because that output is expected to be gone once the member
        // returns.
        connect(&pagrex, &Pagrex::reportStarts, this, [&]() {
            during = pagrex.output();
            typeDuring = during ? during->outputType() : -1;
        });
        member(pagrex, out);
        QVERIFY(typeDuring > PagrexOutput::PreviewOutput);
        // The member's own output was deleted with its run, and Pagrex holds no output afterwards:
        // the preview is not put back, yet it lives on with its three pages.
        QVERIFY(during.isNull());
        QCOMPARE(pagrex.output(), nullptr);
        QVERIFY(!preview.isNull());
        QCOMPARE(qobject_cast<PagrexPreviewOutput *>(preview.data())->pageCount(), 3);
        // The preview does not delete itself and Pagrex no longer refers to it, so the test has
        // to.
        delete preview.data();
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included here, after
// the class.
QTEST_MAIN(TestPagrexFileOutputs)
#include "tst_pagrexfileoutputs.moc"
