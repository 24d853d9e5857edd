/*
 * Checks image items of a report from template XML to printed page. Most tests build a small
 * report as XML, then either read it into a definition and inspect the item's pixmap, value or SVG
 * data, or run it to a PDF, rasterise a page and look for coloured areas where the picture should
 * stand. The picture can come from the template itself, a file, a parameter or a database column.
 * The tests share a temporary directory, a two-row data source called "ds" and the item
 * registration, all set up before the first test. Those that use the database go through one named
 * private connection, which has to be closed before it is opened on another database.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagreximagedata.h"
#include "report/items/pagreximageitem.h"
#include "report/items/pagrexitemsregistration.h"

#include "imagetestsupport.h"
#include "itemstestsupport.h"
#include "support/hostilepictures.h"
#include "support/report/pagrextestdatasource.h"
#include "support/testdb.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace ItemsTest;

namespace {

// Resolution at which PDF pages are rasterised. At 100 dpi a length of 50 mm is about 197 pixels,
// so the tolerance of 2 pixels used below is roughly half a millimetre.
constexpr int kDpi = 100;

// Neither attributes nor content is escaped, so a caller passing markup, such as an SVG document,
// has to escape it first. Both go in last and through a single arg() call, so a percent sign
// followed by a digit inside them is not taken for a placeholder.
QString imageElement(const QString &attributes, const QString &content, double x = 10, double y = 5,
                     double width = 50, double height = 50)
{
    return QStringLiteral("<image id=\"pic\" posX=\"%1\" posY=\"%2\" width=\"%3\" height=\"%4\" %5>%6</image>")
        .arg(x).arg(y).arg(width).arg(height).arg(attributes, content);
}

// Gives null when there is no detail, when the first detail is empty or when its first item is of
// another type, so tests check the result before using it. The item is used while its definition
// is still alive.
PagrexImageItem *firstImage(PagrexDef &definition)
{
    const QList<PagrexSection *> details = definition.details();
    if (details.isEmpty() || details.first()->reportItems().isEmpty())
        return nullptr;
    return dynamic_cast<PagrexImageItem *>(details.first()->reportItems().first());
}

// A page header showing the two logos, and a detail over "ds".
QString logoReport()
{
    // The two logos lie 30 mm apart, at 0 to 20 mm and 50 to 70 mm, so their colours can be looked
    // for separately. A header of 30 mm plus two rows of 10 mm takes 50 of the 60 mm page height,
    // which keeps a report on one page; the batch test counts on that.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"logos\" type=\"report\">"
                          "<options><pagesize width=\"100\" height=\"60\">CUSTOM</pagesize>"
                          "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
                          "<leftmargin>0</leftmargin><rightmargin>0</rightmargin></options>"
                          "<datasources><datasource id=\"ds\" type=\"custom\"/></datasources>"
                          "<pageheader height=\"30\">%1%2</pageheader>"
                          "<details><detail datasource=\"ds\" height=\"10\"><items/></detail></details>"
                          "</Pagrex>")
        .arg(QStringLiteral("<image id=\"param\" posX=\"0\" posY=\"0\" width=\"20\" height=\"20\" aspectRatio=\"ignore\" "
                            "resource=\"param\">CompanyLogo</image>"),
             QStringLiteral("<image id=\"fixed\" posX=\"50\" posY=\"0\" width=\"20\" height=\"20\" "
                            "aspectRatio=\"ignore\">%1</image>")
                 .arg(base64Picture(Qt::blue, "PNG", 20, 20)));
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The helpers stay outside the slots section so
// that they are not run as tests.
class TestPagrexImageItem : public QObject
{
    Q_OBJECT

private:
    // Holds every picture and PDF the tests write and is deleted together with the test object.
    // Names are shared across tests, so a new file needs a name of its own unless overwriting is
    // intended.
    QTemporaryDir m_dir;
    // Numbers the PDFs, so that no run overwrites the output of an earlier one.
    int m_runs = 0;

    // Returns an empty string when the run fails, after logging the engine's message, so callers
    // only need to test for emptiness. Parameters, program context and signal connections have to
    // be in place on the engine beforehand, because the run starts here.
    QString runToPdf(Pagrex &pagrex, const QString &xml)
    {
        const QString file = m_dir.filePath(QStringLiteral("image%1.pdf").arg(++m_runs));
        pagrex.setReportXml(xml);
        pagrex.runReportToPdf(file);
        if (!pagrex.lastRunSucceeded()) {
            qWarning() << pagrex.lastErrorMessage();
            return QString();
        }
        return file;
    }

    // For reports that need no parameters or connection: the engine is new for the run and gone
    // when this returns.
    QString runToPdf(const QString &xml)
    {
        Pagrex pagrex;
        return runToPdf(pagrex, xml);
    }

    // Writes a 40 x 40 picture of one colour. The file is closed as the function returns, so its
    // bytes are on disk before a caller hands the path to a report. An empty string means it could
    // not be opened.
    QString pictureFile(const QString &name, const QColor &colour, const char *format = "PNG")
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(TestPictures::encodedImage(colour, format, 40, 40));
        return path;
    }

    // A picture that is refused or missing costs a run next to nothing.
    static void verifyCost(const HostileStreams::Cost &cost)
    {
        // Checked first because the two figures mean nothing without a measurement. A failed check
        // leaves only this helper: the calling test is marked as failed but carries on with its
        // next line.
        QVERIFY(cost.measured);
        QVERIFY2(cost.ms < 2000, qPrintable(QStringLiteral("%1 ms of processor time").arg(cost.ms)));
        // The limit is 200 MB. A 20000 x 20000 picture unpacked at 4 bytes a pixel would take 1.6
        // GB, far beyond it.
        QVERIFY2(cost.grownKb < 200 * 1024, qPrintable(QStringLiteral("peak grew %1 kB").arg(cost.grownKb)));
    }

    // Draws the item on white with one scene unit to one pixel. The item is on loan from the
    // caller but keeps the 100 x 100 scene size afterwards.
    static QImage sceneImage(PagrexImageItem *item)
    {
        QGraphicsScene scene(0, 0, 100, 100);
        scene.addItem(item);
        item->setSceneSize(QSizeF(100, 100));
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
        painter.end();
        // A scene deletes the items it still holds. Taking the item out hands it back, so that it
        // is not deleted here and then again by its owner.
        scene.removeItem(item);
        return image;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before any template is read, since the reader depends on the registered item
        // types.
        registerPagrexItems();
        // One column and two rows, so a detail over "ds" prints twice. Expected heights and page
        // counts below rest on this.
        PagrexTestDataSource::registerSource(QStringLiteral("ds"), {QStringLiteral("n")}, {{1}, {2}});
    }

    // Definition XML.

    void storedPictureIsWrittenBackAsPng_data()
    {
        // Both spellings of the attribute must end up as format 0 in the item, and 0 is what gets
        // written back.
        QTest::addColumn<QString>("format");
        QTest::newRow("bin") << "bin";
        QTest::newRow("0") << "0";
    }
    void storedPictureIsWrittenBackAsPng()
    {
        QFETCH(QString, format);
        QImage jpeg;
        // JPEG loses detail, so the reference is the decoded JPEG and not the colour it was made
        // from. Exact comparison is then possible.
        QVERIFY(jpeg.loadFromData(TestPictures::encodedImage(QColor(200, 40, 40), "JPG", 30, 20)));
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(imageElement("format=\"" + format + "\"",
                                                          base64Picture(QColor(200, 40, 40), "JPG", 30, 20)))));
        PagrexImageItem *item = firstImage(definition);
        QVERIFY(item);
        QCOMPARE(item->imageData()->format, 0);
        QCOMPARE(item->imageData()->pixmap.toImage().convertToFormat(QImage::Format_RGB32),
                 jpeg.convertToFormat(QImage::Format_RGB32));
        const QString xml = written(&definition);
        // Captures the format attribute and the element's text. The text is matched up to the next
        // angle bracket, which base64 never contains.
        const QRegularExpressionMatch element =
            QRegularExpression(QStringLiteral("<image [^>]*format=\"(\\w+)\"[^>]*>([^<]*)</image>")).match(xml);
        QVERIFY2(element.hasMatch(), qPrintable(xml));
        QCOMPARE(element.captured(1), QStringLiteral("0"));
        const QByteArray png = QByteArray::fromBase64(element.captured(2).toLatin1());
        QVERIFY(png.startsWith("\x89PNG"));
        // The second reading shows that the written PNG gives the same pixels as the first. PNG is
        // lossless, so saving a template adds no further loss to a picture that began as a JPEG.
        PagrexDef again;
        QVERIFY(readInto(&again, xml));
        QVERIFY(firstImage(again));
        QCOMPARE(firstImage(again)->imageData()->pixmap.toImage().convertToFormat(QImage::Format_RGB32),
                 jpeg.convertToFormat(QImage::Format_RGB32));
    }

    void expandingGrowsTheItem_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("autoHeight");
        QTest::newRow("ignore") << 0 << false;
        QTest::newRow("keep") << 1 << false;
        QTest::newRow("expand") << 2 << true;
    }
    void expandingGrowsTheItem()
    {
        QFETCH(int, mode);
        QFETCH(bool, autoHeight);
        PagrexImageItem item(nullptr);
        // Starts from the opposite of the expected value, so the test passes only if setting the
        // mode really writes autoHeight, to false for modes 0 and 1 as well as to true for mode 2.
        item.imageData()->autoHeight = !autoHeight;
        item.setAspectRatioMode(mode);
        QCOMPARE(item.imageData()->aspectRatioMode, mode);
        QCOMPARE(item.imageData()->autoHeight, autoHeight);
    }

    // Painting.

    // A 200 x 100 picture kept in a 50 x 50 mm box at (10, 5) mm is 50 x 25 mm.
    void keptPictureIsPlacedByItsAlignment_data()
    {
        // The picture is 25 mm high in a 50 mm box, which leaves 25 mm to share out. Top alignment
        // starts at 5 mm, middle at 5 + 12.5 = 17.5 mm and bottom at 5 + 25 = 30 mm.
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("top");
        QTest::newRow("top") << int(Qt::AlignLeft | Qt::AlignTop) << 5.0;
        QTest::newRow("middle") << int(Qt::AlignLeft | Qt::AlignVCenter) << 17.5;
        QTest::newRow("bottom") << int(Qt::AlignLeft | Qt::AlignBottom) << 30.0;
    }
    void keptPictureIsPlacedByItsAlignment()
    {
        QFETCH(int, alignment);
        QFETCH(double, top);
        // The detail is 56 mm high to hold a box that ends at 5 + 50 = 55 mm. The expected
        // rectangle covers one row, so the check relies on the first page taking just one of the
        // two.
        const QString file = runToPdf(report(
            imageElement(QStringLiteral("aspectRatio=\"keep\" alignment=\"%1\"").arg(alignment),
                         base64Picture(Qt::black, "PNG", 200, 100)),
            56));
        QVERIFY(!file.isEmpty());
        const QImage page = pdfPageImage(file, 1, kDpi);
        QVERIFY(!page.isNull());
        // The box encloses all black pixels, so a stray mark elsewhere on the page would also fail
        // the comparison.
        const QRect ink = colourBox(page, Qt::black);
        const QRect expected(pagePixels(10, kDpi), pagePixels(top, kDpi), pagePixels(50, kDpi), pagePixels(25, kDpi));
        QVERIFY2(qAbs(ink.left() - expected.left()) <= 2 && qAbs(ink.top() - expected.top()) <= 2
                     && qAbs(ink.width() - expected.width()) <= 2 && qAbs(ink.height() - expected.height()) <= 2,
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width())
                                .arg(ink.height())));
    }

    // Formats 0 and 1 hold packed pictures as the program stores them, format 2 an SVG document.
    void databaseColumnsPrint()
    {
        TESTDB_REQUIRE();
        const QString database = TestDb::createDatabase();
        QVERIFY(!database.isEmpty());
        QVERIFY(TestDb::open(TestDb::privateConnection(), database).isOpen());
        // The three columns hold different shapes of data. P1Data is a packed JPEG, P2Data is a
        // packed PNG turned into base64 and packed once more, and P3Data is the plain text of the
        // SVG. Format 1 therefore has one more layer to undo than format 0.
        const QString jpegColumn = TestPictures::stored(TestPictures::encodedImage(Qt::red, "JPG", 40, 40));
        const QString pngColumn = TestPictures::stored(TestPictures::encodedImage(Qt::green, "PNG", 40, 40));
        const QString base64Column = TestPictures::stored(pngColumn.toLatin1().toBase64());
        QSqlQuery insert(QSqlDatabase::database(TestDb::privateConnection()));
        QVERIFY(insert.prepare(QStringLiteral(
            "INSERT INTO Units_Pictures (UnitID, ObservCode, P1Data, P2Data, P3Data) VALUES (5, 'X', :a, :b, :c)")));
        insert.bindValue(QStringLiteral(":a"), jpegColumn);
        insert.bindValue(QStringLiteral(":b"), base64Column);
        insert.bindValue(QStringLiteral(":c"), QString::fromUtf8(svgRect(Qt::blue)));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        // With no margins, item positions are page positions. The pictures are 30 mm wide and
        // start at 0, 40 and 80 mm, so their centres lie at 15, 55 and 95 mm, the points sampled
        // below.
        const QString xml = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Pagrex version=\"2.20.1\" name=\"pics\" type=\"report\">"
            "<options><pagesize width=\"120\" height=\"60\">CUSTOM</pagesize>"
            "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
            "<leftmargin>0</leftmargin><rightmargin>0</rightmargin></options>"
            "<datasources><datasource id=\"pics\" type=\"sql\" connection=\"internal\">"
            "SELECT P1Data, P2Data, P3Data FROM Units_Pictures WHERE UnitID = 5</datasource></datasources>"
            "<details><detail datasource=\"pics\" height=\"40\"><items>%1%2%3</items></detail></details></Pagrex>")
            .arg(QStringLiteral("<image id=\"jpeg\" posX=\"0\" posY=\"0\" width=\"30\" height=\"30\" aspectRatio=\"ignore\" "
                                "resource=\"datasource\" format=\"0\">pics.P1Data</image>"),
                 QStringLiteral("<image id=\"b64\" posX=\"40\" posY=\"0\" width=\"30\" height=\"30\" aspectRatio=\"ignore\" "
                                "resource=\"datasource\" format=\"1\">pics.P2Data</image>"),
                 QStringLiteral("<image id=\"svg\" posX=\"80\" posY=\"0\" width=\"30\" height=\"30\" aspectRatio=\"ignore\" "
                                "resource=\"datasource\" format=\"2\">pics.P3Data</image>"));
        Pagrex pagrex;
        // The query has to see the row inserted above, so the run is given the same private
        // connection before it starts.
        pagrex.setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
        const QString file = runToPdf(pagrex, xml);
        QVERIFY(!file.isEmpty());
        const QImage page = pdfPageImage(file, 1, kDpi);
        QVERIFY(!page.isNull());
        const int centre = pagePixels(15, kDpi);
        // The differences of the three channels are added up and may reach 59, which allows for
        // JPEG loss and rasterising. Two of these colours, or one of them and white, differ by
        // 510, so a swapped or absent picture cannot pass.
        for (const auto &expected : {qMakePair(15.0, QColor(Qt::red)), qMakePair(55.0, QColor(Qt::green)),
                                     qMakePair(95.0, QColor(Qt::blue))}) {
            const QColor seen = page.pixelColor(pagePixels(expected.first, kDpi), centre);
            QVERIFY2(qAbs(seen.red() - expected.second.red()) + qAbs(seen.green() - expected.second.green())
                             + qAbs(seen.blue() - expected.second.blue()) < 60,
                     qPrintable(QStringLiteral("at %1 mm: %2").arg(expected.first).arg(seen.name())));
        }
        // Frees the connection name for later tests. A check that fails above returns before this
        // line, which is one reason the stored row case further down looks for an open connection
        // first.
        TestDb::close(TestDb::privateConnection());
    }

    // The designer draws no SVG from a column: the value only exists in a run.
    void columnSvgShowsThePlaceholderOnTheScene()
    {
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(imageElement(QStringLiteral("resource=\"datasource\" format=\"2\""),
                                                          QStringLiteral("pics.P3Data")))));
        PagrexImageItem *item = firstImage(definition);
        QVERIFY(item);
        // Stands in for what a run would fetch from the column. Loading succeeds and fills
        // svgData, so the placeholder seen below comes from how the item is drawn and not from a
        // failed load.
        item->imageData()->setValue(QString::fromUtf8(svgRect(Qt::blue)), 0);
        QVERIFY(item->loadImage(nullptr));
        QVERIFY(!item->imageData()->svgData.isEmpty());
        const QImage shown = sceneImage(item);
        QVERIFY(colourBox(shown, Qt::blue).isEmpty());
        QVERIFY(!colourBox(shown, Qt::gray, 30).isEmpty());
    }

    // "IMAGE (name)" in black on grey hatching, centred.
    void missingPictureShowsThePlaceholder()
    {
        PagrexDef definition;
        // A file that does not exist does not make the template unreadable: reading succeeds and
        // the item is left with a null pixmap.
        QVERIFY(readInto(&definition, report(imageElement(QStringLiteral("resource=\"file\""),
                                                          m_dir.filePath(QStringLiteral("none.png"))))));
        PagrexImageItem *item = firstImage(definition);
        QVERIFY(item);
        QVERIFY(item->imageData()->pixmap.isNull());
        const QImage shown = sceneImage(item);
        QVERIFY(!colourBox(shown, Qt::gray, 30).isEmpty());
        // Hatching leaves white between its lines; the caption puts black in the middle.
        QVERIFY(!colourBox(shown, Qt::white, 10).isEmpty());
        // The band from 35 to 64 pixels down is where the centred caption falls. A wide tolerance
        // accepts the softened edges of the letters as black.
        const QRect text = colourBox(shown.copy(0, 35, 100, 30), Qt::black, 60);
        QVERIFY(!text.isEmpty());
        // The hatching or the rest of the caption may also count as dark, so finding dark pixels
        // alone proves little. Clearing the name must make the dark area narrower, which shows
        // that the name itself was drawn.
        item->imageData()->text.clear();
        const QRect noText = colourBox(sceneImage(item).copy(0, 35, 100, 30), Qt::black, 60);
        QVERIFY(text.width() > noText.width());
    }

    void parameterPrintsTheCompanyLogo()
    {
        const QString logo = pictureFile(QStringLiteral("logo.png"), Qt::green);
        Pagrex pagrex;
        // The parameter's value is a file path, and the element's content names the parameter.
        // With the aspect ratio ignored, the 40 pixel picture is stretched to the full 50 mm,
        // about 197 pixels.
        pagrex.addParameter(QStringLiteral("CompanyLogo"), logo);
        const QString file = runToPdf(pagrex, report(imageElement(QStringLiteral("resource=\"param\" aspectRatio=\"ignore\""),
                                                                  QStringLiteral("CompanyLogo")), 56));
        QVERIFY(!file.isEmpty());
        const QRect ink = colourBox(pdfPageImage(file, 1, kDpi), Qt::green);
        QVERIFY(qAbs(ink.width() - pagePixels(50, kDpi)) <= 2);
    }

    // Loaded with the definition and never again: every row prints it,
    // though the file is gone before the first.
    void plainFileNameIsLoadedOnce()
    {
        const QString path = pictureFile(QStringLiteral("once.png"), Qt::green);
        Pagrex pagrex;
        // The signal comes once the definition has been read and before rows are printed. Deleting
        // the file at that moment means any later attempt to load it would leave the rows without
        // their picture.
        connect(&pagrex, &Pagrex::reportDefChange, this, [path] { QFile::remove(path); });
        const QString file = runToPdf(pagrex, report(imageElement(QStringLiteral("resource=\"file\" aspectRatio=\"ignore\""),
                                                                  path, 10, 0, 20, 20), 25));
        QVERIFY(!file.isEmpty());
        // Proves that the deletion took place; otherwise the check on the rows would say nothing
        // about loading once.
        QVERIFY(!QFile::exists(path));
        const QImage page = pdfPageImage(file, 1, kDpi);
        // The first row's picture covers 0 to 20 mm and the second 25 to 45 mm, so one box around
        // both is 45 mm high, about 177 pixels. A missing row would leave only 20 mm.
        const QRect ink = colourBox(page, Qt::green);
        // Two rows, 25 mm apart.
        QVERIFY2(qAbs(ink.height() - pagePixels(45, kDpi)) <= 2, qPrintable(QString::number(ink.height())));
    }

    // HTML.

    void htmlEmbedsThePicture()
    {
        PagrexDef definition;
        // Alignment 34 is Qt's AlignRight (2) plus AlignTop (32); the horizontal part appears as
        // align="right" in the HTML.
        QVERIFY(readInto(&definition, report(imageElement(QStringLiteral("htmlWidth=\"120\" alignment=\"34\""),
                                                          base64Picture(Qt::red, "PNG", 8, 8)))));
        PagrexImageItem *item = firstImage(definition);
        QVERIFY(item);
        const QByteArray html = item->toHtml();
        // Anchored at both ends, so any extra markup around the picture fails the test.
        const QRegularExpression shape(QStringLiteral(
            "^<div style=\"margin-top: 10px; margin-bottom: 10px;\" align=\"right\">"
            "<img src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\" width=\"120\" /></div>$"));
        const QRegularExpressionMatch match = shape.match(QString::fromLatin1(html));
        QVERIFY2(match.hasMatch(), html.constData());
        QCOMPARE(match.captured(1).toLatin1(), item->pngBase64());
        QImage embedded;
        QVERIFY(embedded.loadFromData(QByteArray::fromBase64(item->pngBase64()), "PNG"));
        QCOMPARE(embedded.pixelColor(4, 4), QColor(Qt::red));

        // Without a pixmap the item gives an HTML comment naming its id instead of an img tag with
        // no data.
        item->imageData()->pixmap = QPixmap();
        QCOMPARE(item->toHtml(), QByteArray("<!-- Invalid image. Item ID: pic -->"));
    }

    // Pictures whose headers claim 20000 x 20000 pixels, from every place a
    // template takes a picture: opened, they are missing; printed, the page
    // shows nothing where they stand, and the process's peak memory barely
    // moves. A small black picture by the same way prints black.
    void hugePicturesAreMissing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("shown");
        // The first picture claims the size in its header, the second is a valid file of that
        // size, and the small one shows that the same route does print a picture that is accepted.
        const QByteArray claiming = HostilePictures::claimingPng(20000, 20000);
        const QByteArray valid = HostilePictures::blankPng(20000, 20000, 1);
        const QByteArray small = HostilePictures::blankPng(40, 40, 1);
        // Five sources with three pictures each make 15 rows. The test compares these names
        // literally and treats any it does not recognise as a stored row, so a name changed here
        // must be changed there too.
        for (const char *source : {"template", "file", "stored row", "text item", "embedded in a text"}) {
            const QString name = QString::fromLatin1(source);
            QTest::newRow(qPrintable(name + QStringLiteral(", header claims 20000 x 20000")))
                << name << claiming << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", valid 20000 x 20000"))) << name << valid << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", small"))) << name << small << true;
        }
    }

    void hugePicturesAreMissing()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, picture);
        QFETCH(bool, shown);
        const QString attributes = QStringLiteral("aspectRatio=\"ignore\"");
        const QString path = m_dir.filePath(QStringLiteral("huge.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(picture), qint64(picture.size()));
        // Closing flushes the picture to disk before a report reads it. The file is rewritten for
        // every row, though only the file and text item sources refer to it.
        file.close();
        QString xml;
        if (source == QLatin1String("template")) {
            xml = report(imageElement(attributes, QString::fromLatin1(picture.toBase64())), 56);
            QVERIFY(xml.size() <= 2 * 1024 * 1024);
        } else if (source == QLatin1String("file")) {
            xml = report(imageElement(QStringLiteral("resource=\"file\" ") + attributes, path), 56);
        } else if (source == QLatin1String("text item") || source == QLatin1String("embedded in a text")) {
            // The text item points to the file by URL, while the embedded case carries the same
            // bytes inside the address.
            const QString address = source == QLatin1String("text item")
                ? QUrl::fromLocalFile(path).toString()
                : QStringLiteral("data:image/png;base64,") + QString::fromLatin1(picture.toBase64());
            // The HTML travels as the text of an XML element, so it is escaped below; unescaped,
            // the img tag would be read as part of the template.
            const QString html = QStringLiteral("<img src=\"%1\" width=\"150\" height=\"150\"/>").arg(address);
            xml = report(QStringLiteral("<text id=\"memo\" posX=\"10\" posY=\"5\" width=\"50\" height=\"50\" "
                                        "fontName=\"Liberation Sans\" fontSize=\"10\">%1</text>")
                             .arg(html.toHtmlEscaped()),
                         56);
        } else {
            TESTDB_REQUIRE();
            // An earlier row leaves its connection open, and the name is needed again for a new
            // database.
            if (QSqlDatabase::contains(TestDb::privateConnection()))
                TestDb::close(TestDb::privateConnection());
            const QString database = TestDb::createDatabase();
            QVERIFY(!database.isEmpty());
            QVERIFY(TestDb::open(TestDb::privateConnection(), database).isOpen());
            QSqlQuery insert(QSqlDatabase::database(TestDb::privateConnection()));
            QVERIFY(insert.prepare(QStringLiteral(
                "INSERT INTO Units_Pictures (UnitID, ObservCode, P1Data) VALUES (5, 'X', :a)")));
            insert.bindValue(QStringLiteral(":a"), TestPictures::stored(picture));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
            // Turns the standard report into one over the database by swapping the source's
            // declaration and the detail's reference to it. The search strings must match the
            // helper's output exactly, since a replacement that finds nothing changes nothing and
            // gives no error.
            xml = report(imageElement(QStringLiteral("resource=\"datasource\" format=\"0\" ") + attributes,
                                      QStringLiteral("pics.P1Data")),
                         56)
                      .replace(QStringLiteral("<datasource id=\"ds\" type=\"custom\"/>"),
                               QStringLiteral("<datasource id=\"pics\" type=\"sql\" connection=\"internal\">"
                                              "SELECT P1Data FROM Units_Pictures WHERE UnitID = 5</datasource>"))
                      .replace(QStringLiteral("datasource=\"ds\""), QStringLiteral("datasource=\"pics\""));
        }

        // Results are collected inside the measured call and checked after it, because a QVERIFY
        // in the lambda would leave only the lambda. Both reading the definition and printing
        // count towards the cost.
        bool readBack = false;
        bool missing = false;
        QString pdf;
        const HostileStreams::Cost cost = HostileStreams::costOf([&] {
            PagrexDef definition;
            readBack = readInto(&definition, xml);
            if (PagrexImageItem *item = firstImage(definition))
                missing = item->imageData()->pixmap.isNull();
            Pagrex pagrex;
            if (source == QLatin1String("stored row"))
                pagrex.setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
            pdf = runToPdf(pagrex, xml);
        });
        QVERIFY(readBack);
        // Only these two sources put a picture into the item when the template is read. A stored
        // row delivers it during the run, and the text sources have no image item, so missing
        // stays false for them.
        if (source == QLatin1String("template") || source == QLatin1String("file"))
            QCOMPARE(missing, !shown);
        // A refused picture does not fail the run: a PDF is still made, with nothing black on its
        // page.
        QVERIFY(!pdf.isEmpty());
        verifyCost(cost);
        const QImage page = pdfPageImage(pdf, 1, kDpi);
        QVERIFY(!page.isNull());
        QCOMPARE(!colourBox(page, Qt::black).isEmpty(), shown);
    }

    // A drawing the page paints straight in is read as the picture decode
    // reads it: one whose references would draw it hundreds of thousands of
    // times, or that names a picture of its own, leaves its place blank in
    // a moment; an ordinary one prints.
    void unboundedDrawingsAreNotPainted_data()
    {
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one rectangle") << svgRect(Qt::blue) << true;
        // Four levels of 30 references each multiply to 30 x 30 x 30 x 30 = 810000 drawings, from
        // a document that is itself small.
        QTest::newRow("810000 references") << HostilePictures::svgNestedUses(1000, 4, 30) << false;
        QTest::newRow("a GIF of its own") << HostilePictures::svgWithPicture(HostilePictures::gif(8000, 8000))
                                          << false;
    }

    void unboundedDrawingsAreNotPainted()
    {
        QFETCH(QByteArray, drawing);
        QFETCH(bool, shown);
        const QString xml = report(imageElement(QStringLiteral("format=\"2\" aspectRatio=\"ignore\""),
                                                QString::fromUtf8(drawing).toHtmlEscaped()),
                                   56);
        QString pdf;
        const HostileStreams::Cost cost = HostileStreams::costOf([&] { pdf = runToPdf(xml); });
        QVERIFY(!pdf.isEmpty());
        verifyCost(cost);
        const QImage page = pdfPageImage(pdf, 1, kDpi);
        QVERIFY(!page.isNull());
        // Counts any pixel clearly darker than white, whatever its colour, so even a partly
        // painted drawing is noticed. White has lightness 255 and pure blue 127; the limit of 240
        // ignores faint traces.
        int inked = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                inked += QColor(page.pixel(x, y)).lightness() < 240;
        }
        QCOMPARE(inked > 0, shown);
        if (shown)
            QVERIFY(!colourBox(page, Qt::blue).isEmpty());
    }

    // Batches.

    // The parameter's logo follows the parameter into the second report;
    // the stored one stays in both.
    void batchShowsTheNewLogo()
    {
        const QString red = pictureFile(QStringLiteral("red.png"), Qt::red);
        const QString green = pictureFile(QStringLiteral("green.png"), Qt::green);
        Pagrex pagrex;
        pagrex.addParameter(QStringLiteral("CompanyLogo"), red);
        int loads = 0;
        // The signal comes once per report in the batch. On the second one the parameter is
        // changed after that definition is loaded but before it prints, so the first page must
        // stay red and the second must turn green.
        connect(&pagrex, &Pagrex::reportDefChange, this, [&] {
            if (++loads == 2)
                pagrex.addParameter(QStringLiteral("CompanyLogo"), green);
        });
        // Both reports are the same XML, so a difference between the pages can only come from the
        // parameter.
        pagrex.setBatchSources({logoReport(), logoReport()});
        const QString file = m_dir.filePath(QStringLiteral("batch.pdf"));
        pagrex.runReportToPdf(file);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        QCOMPARE(loads, 2);
        QCOMPARE(pdfPageCount(file), 2);
        const QImage first = pdfPageImage(file, 1, kDpi);
        const QImage second = pdfPageImage(file, 2, kDpi);
        QVERIFY(!colourBox(first, Qt::red).isEmpty());
        QVERIFY(colourBox(first, Qt::green).isEmpty());
        QVERIFY(!colourBox(second, Qt::green).isEmpty());
        QVERIFY(colourBox(second, Qt::red).isEmpty());
        // The picture stored in the template must survive the change of report at its full 20 mm,
        // about 79 pixels, on both pages.
        for (const QImage &page : {first, second})
            QVERIFY(qAbs(colourBox(page, Qt::blue).width() - pagePixels(20, kDpi)) <= 2);
    }

    // The director's part of a batch, on the items of one definition.
    void clearingCachesKeepsTheStoredPicture()
    {
        Pagrex pagrex;
        const QString logo = pictureFile(QStringLiteral("cache.png"), Qt::red);
        pagrex.addParameter(QStringLiteral("CompanyLogo"), logo);
        PagrexDef *definition = pagrex.reportDef();
        // Read straight into the engine's own definition, so that the director below works on the
        // very items this test holds.
        QVERIFY(readInto(definition, logoReport()));
        const QList<PagrexItem *> items = definition->pageHeader()->reportItems();
        QCOMPARE(items.size(), 2);
        auto *parameter = dynamic_cast<PagrexImageItem *>(items.at(0));
        auto *fixed = dynamic_cast<PagrexImageItem *>(items.at(1));
        QVERIFY(parameter && fixed);
        // No report has run, so the value is set by hand; otherwise there would be nothing for the
        // director to clear.
        parameter->imageData()->setValue(logo, 0);
        QVERIFY(!fixed->imageData()->pixmap.isNull());
        PagrexDirector director(&pagrex);
        director.setDefinition(definition);
        director.clearImageCaches();
        // The parameter's value is dropped so that the next report has to fetch it again. The
        // other logo exists only in the template, so its pixmap must be kept.
        QVERIFY(!parameter->imageData()->value().isValid());
        QVERIFY(!fixed->imageData()->pixmap.isNull());
    }
};

// Creates the application object that pixmaps and graphics scenes need before any test runs. The
// moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(TestPagrexImageItem)
#include "tst_pagreximageitem.moc"
