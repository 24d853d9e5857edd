/*
 * Checks how report options are defaulted, changed through setters, read from XML and written
 * back. The helpers wrap child elements in a small document for reading, and take written text
 * apart by element name. The round-trip tests join both directions: they write options, strip the
 * outer tags, read the children again and compare. Elements are applied in the order in which they
 * stand, which matters for paper size and orientation. Several tests fix the lenient handling of
 * odd input, such as unknown names or empty values.
 */
#include "report/engine/pagrexpagesize.h"
#include "report/engine/pagrexreportoptions.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest>

namespace {

// Reads an options element the way the definition reader hands it over;
// stoppedAtEnd tells whether reading ended on the options end tag.
PagrexReportOptions readOptions(const QString &children, bool *stoppedAtEnd = nullptr)
{
    // Starts from default options, so whatever the children leave out keeps its default. The
    // children are inserted as raw XML and must already be escaped.
    PagrexReportOptions options;
    // The extra element after options shows an overrun: a reader that goes too far ends up on it
    // or beyond, and the end-tag check fails.
    QXmlStreamReader reader("<Pagrex><options>" + children + "</options><after/></Pagrex>");
    // The first call enters the root and the second reaches options, because read() is handed a
    // reader already standing on the start tag.
    reader.readNextStartElement();
    reader.readNextStartElement();
    if (reader.name() == QLatin1String("options"))
        options.read(reader);
    // The reader must stop on the end tag of options, not beyond.
    const bool atEnd = reader.isEndElement() && reader.name() == QLatin1String("options");
    if (stoppedAtEnd)
        *stoppedAtEnd = atEnd;
    return options;
}

QString writeOptions(const PagrexReportOptions &options)
{
    // No document header is written, so the text begins with the options start tag; the round-trip
    // tests rely on this when they cut at the first '>'.
    QString text;
    QXmlStreamWriter writer(&text);
    options.write(writer);
    return text;
}

QStringList childNames(const QString &xml)
{
    QStringList names;
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    // Lists direct children only, in document order. Skipping each element to its end keeps nested
    // tags out, and the loop stops at the parent's end tag.
    while (reader.readNextStartElement()) {
        names << reader.name().toString();
        reader.skipCurrentElement();
    }
    return names;
}

QString childText(const QString &xml, const QString &name)
{
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        if (reader.name() == name)
            return reader.readElementText();
        reader.skipCurrentElement();
    }
    // A marker instead of an empty string, so that a missing element can be told from one that is
    // present but empty, such as fontstyle in the defaults.
    return QStringLiteral("<absent>");
}

} // namespace

class tst_PagrexReportOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        // Goes through an empty options element, so this also proves that reading nothing changes
        // nothing.
        const PagrexReportOptions options = readOptions(QString());
        QCOMPARE(options.pageSizeId(), 0);
        QCOMPARE(options.orientation(), 0);
        QCOMPARE(options.pageSize(), QSizeF(210, 297));
        QCOMPARE(options.margins().top, 15.0);
        QCOMPARE(options.margins().bottom, 15.0);
        QCOMPARE(options.margins().left, 20.0);
        QCOMPARE(options.margins().right, 20.0);
        QCOMPARE(options.defaultFont().family(), QString("Arial"));
        QCOMPARE(options.defaultFont().pointSize(), 10);
        QCOMPARE(options.backColor(), QColor(Qt::white));
        QCOMPARE(options.encoding(), QString("UTF-8"));
        QVERIFY(options.runSwitches().dataTrimming);
        QCOMPARE(options.languages().codes(), QString("00"));
        QCOMPARE(options.languages().current(), QString("00"));
        QCOMPARE(options.htmlOptions().bodyStyle, QString("{DEFAULT}"));
        // Width and height of -1 make the size invalid, which serves as "no label size set".
        QCOMPARE(options.labelLayout().size, QSizeF(-1, -1));
        QCOMPARE(options.name(), QString("Untitled"));
        // The page less its margins: 210 - 20 - 20 = 170 and 297 - 15 - 15 = 267.
        QCOMPARE(options.printableSize(), QSizeF(170, 267));
    }

    void read_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<int>("pageSizeId");
        QTest::addColumn<QSizeF>("pageSize");
        // Names match in any case, and for a known paper the size comes from the table, whatever
        // the attributes say.
        QTest::newRow("named paper ignores attributes")
            << "<pagesize width='100' height='50'>a5</pagesize>" << 9 << QSizeF(148, 210);
        // A name not in the table becomes id 30, the custom paper, and only then do the attributes
        // count.
        QTest::newRow("unknown paper is custom")
            << "<pagesize width='100' height='50'>B11</pagesize>" << 30 << QSizeF(100, 50);
        // The orientation is already known when the paper is read, so the table size 210 x 297 is
        // turned at once.
        QTest::newRow("landscape then A4")
            << "<orientation>landscape</orientation><pagesize>A4</pagesize>" << 0 << QSizeF(297, 210);
        // A custom size read after the orientation is taken as already turned and stays 100 x 50.
        // In the next row the orientation comes later and exchanges the sides to 50 x 100, so the
        // order of the two elements changes the result.
        QTest::newRow("landscape then custom keeps attributes")
            << "<orientation>landscape</orientation><pagesize width='100' height='50'>CUSTOM</pagesize>"
            << 30 << QSizeF(100, 50);
        QTest::newRow("landscape after custom exchanges")
            << "<pagesize width='100' height='50'>custom</pagesize><orientation>landscape</orientation>"
            << 30 << QSizeF(50, 100);
        // This paper is wider than high in the table itself, without any landscape setting.
        QTest::newRow("ledger is stored wide") << "<pagesize>Ledger</pagesize>" << 28 << QSizeF(432, 279);
        QTest::newRow("any other orientation text is landscape")
            << "<orientation>upright</orientation>" << 0 << QSizeF(297, 210);
    }
    void read()
    {
        QFETCH(QString, children);
        QFETCH(int, pageSizeId);
        QFETCH(QSizeF, pageSize);
        bool stoppedAtEnd = false;
        const PagrexReportOptions options = readOptions(children, &stoppedAtEnd);
        // Checked before the values, because a reader left in the wrong place would spoil whatever
        // follows the options in a definition.
        QVERIFY(stoppedAtEnd);
        QCOMPARE(options.pageSizeId(), pageSizeId);
        QCOMPARE(options.pageSize(), pageSize);
    }

    void readSwitches_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<bool>("doublePass");
        QTest::addColumn<bool>("dataTrimming");
        // Only the word true, in any case, switches on; 1 counts as false. Trimming is on by
        // default, so it shows as true in the rows that do not mention it.
        QTest::newRow("1 is not true") << "<doublePass>1</doublePass>" << false << true;
        QTest::newRow("True in any case") << "<doublePass>True</doublePass>" << true << true;
        QTest::newRow("trimming off") << "<dataTrimming>false</dataTrimming>" << false << false;
        // The unknown element has to be skipped with its whole content. Otherwise the nested tag
        // would upset the reading position and doublePass might be missed.
        QTest::newRow("unknown elements skipped")
            << "<bogus><deep>1</deep></bogus><doublePass>TRUE</doublePass>" << true << true;
    }
    void readSwitches()
    {
        QFETCH(QString, children);
        QFETCH(bool, doublePass);
        QFETCH(bool, dataTrimming);
        bool stoppedAtEnd = false;
        const PagrexReportOptions options = readOptions(children, &stoppedAtEnd);
        QVERIFY(stoppedAtEnd);
        QCOMPARE(options.runSwitches().doublePass, doublePass);
        QCOMPARE(options.runSwitches().dataTrimming, dataTrimming);
    }

    void readValues()
    {
        // Mixes good values with odd ones: an empty number in a list, an empty language, letters
        // for a number, a font size of 0 and a role of 2. None of them stops the reading of the
        // elements after it.
        const PagrexReportOptions options = readOptions(
            "<tocSectionTypes>4,,2</tocSectionTypes><language></language>"
            "<topmargin>12.5</topmargin><columns>x</columns><fontname>Courier</fontname>"
            "<fontsize>0</fontsize><fontstyle>BI</fontstyle><backcolor>#102030</backcolor>"
            "<labelWidth>40</labelWidth><labelHeight>20.5</labelHeight>"
            "<labelDirection>horizontal</labelDirection><langrole>2</langrole>");
        // The empty part becomes 0 and keeps its place. The extra parentheses stop the macro from
        // splitting the braced list at its commas.
        QCOMPARE(options.tocSwitches().sectionTypes, (QList<int>{4, 0, 2}));
        QCOMPARE(options.languages().codes(), QString("00"));
        QCOMPARE(options.margins().top, 12.5);
        // Text that is no number gives 0, not the former value.
        QCOMPARE(options.columns(), 0);
        QCOMPARE(options.defaultFont().family(), QString("Courier"));
        // A size of 0 is not taken over; the default of 10 stays.
        QCOMPARE(options.defaultFont().pointSize(), 10);
        QCOMPARE(options.defaultFont().weight(), int(QFont::Bold));
        QVERIFY(options.defaultFont().italic());
        QCOMPARE(options.backColor(), QColor(0x10, 0x20, 0x30));
        QCOMPARE(options.labelLayout().size, QSizeF(40, 20.5));
        QCOMPARE(options.labelLayout().direction, 0);
        // The 2 is not kept as read but becomes 1.
        QCOMPARE(options.languages().role(), 1);
    }

    void languages_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<QString>("expectedCurrent");
        // "00" stands for no language yet, so the first code replaces it. A current code that is
        // in the new list stays, and an empty list sets both values back to "00".
        QTest::newRow("none yet takes the first") << "00" << "hu,en" << "hu";
        QTest::newRow("contained stays") << "en" << "hu,en" << "en";
        QTest::newRow("empty list") << "en" << "" << "00";
    }
    void languages()
    {
        QFETCH(QString, current);
        QFETCH(QString, languages);
        QFETCH(QString, expectedCurrent);
        PagrexReportLanguages options;
        // Has to come first: setCodes() compares the current language with the new list and
        // decides whether it may stay.
        options.setCurrent(current);
        options.setCodes(languages);
        QCOMPARE(options.current(), expectedCurrent);
        QCOMPARE(options.codes(), languages.isEmpty() ? QString("00") : languages);
    }

    void orientationOfPapers()
    {
        PagrexReportOptions custom;
        custom.setPageSizeName("CUSTOM", QSizeF(100, 50));
        // For a custom paper each call exchanges the sides, even if the orientation is already 1:
        // 100 x 50 becomes 50 x 100, and the second call turns it back.
        custom.setOrientation(1);
        QCOMPARE(custom.pageSize(), QSizeF(50, 100));
        custom.setOrientation(1);
        QCOMPARE(custom.pageSize(), QSizeF(100, 50));

        PagrexReportOptions named;
        // The size passed along is ignored for a known name. Repeated landscape calls therefore
        // give the same 420 x 297, unlike with the custom paper above.
        named.setPageSizeName("a3", QSizeF(1, 1));
        QCOMPARE(named.pageSizeId(), 8);
        named.setOrientation(1);
        named.setOrientation(1);
        QCOMPARE(named.pageSize(), QSizeF(420, 297));
        // The second argument is the orientation; 0 undoes the landscape set before, so the paper
        // stands upright at 216 x 279.
        named.setPageSizeId(2, 0);
        QCOMPARE(named.pageSize(), QSizeF(216, 279));
        // Changes the height alone; the width of the former paper stays.
        named.setPageHeight(500);
        QCOMPARE(named.pageHeight(), 500.0);
        QCOMPARE(named.pageWidth(), 216.0);
    }

    void pageSizeLookups()
    {
        QCOMPARE(pageSizeTable().size(), 31);
        // Position in the table and id are different things: B10 stands at position 12 but has id
        // 16. An index must not be used as an id.
        QCOMPARE(pageSizeTable().at(12).name, QString("B10"));
        QCOMPARE(pageSizeName(16), QString("B10"));
        // An id that is not in the table gets the name of the custom paper.
        QCOMPARE(pageSizeName(99), QString("CUSTOM"));
        int id = -5;
        QSizeF size(7, 8);
        // On failure the id is left alone, but the size is still turned for orientation 1, so 7 x
        // 8 comes back as 8 x 7. Callers must not expect an unchanged size.
        QVERIFY(!pageSizeByName("nope", 1, id, size));
        QCOMPARE(id, -5);
        QCOMPARE(size, QSizeF(8, 7));
    }

    void reportTypeNames()
    {
        PagrexReportOptions options;
        // Names are read in any case and given back in lower case. An unknown name falls back to
        // report, whereas an unknown number is kept out of the names and gives an empty string.
        options.setReportTypeName("LABEL");
        QCOMPARE(options.reportType(), 2);
        QCOMPARE(options.reportTypeName(), QString("label"));
        options.setReportTypeName("poster");
        QCOMPARE(options.reportTypeName(), QString("report"));
        options.setReportType(9);
        QCOMPARE(options.reportTypeName(), QString());
    }

    void writeDefaults()
    {
        const QString xml = writeOptions(PagrexReportOptions());
        // The 26 elements written even for untouched options, in their fixed order. Others appear
        // only when their value differs from the default.
        const QStringList expected = {
            "encoding", "language", "langrole", "orientation", "pagesize", "topmargin",
            "bottommargin", "leftmargin", "rightmargin", "backcolor", "columns", "columnspace",
            "zoneSpacing", "zoneBreak", "varErrorAlert", "fontname", "fontsize", "fontstyle",
            "htmlBodyStyle", "labelColumnCount", "labelRowCount", "labelHGap", "labelVGap",
            "labelWidth", "labelHeight", "labelDirection"};
        QCOMPARE(childNames(xml), expected);
        // Page sizes carry three decimals, while the label sizes below are written as short
        // numbers.
        QVERIFY(xml.contains("<pagesize width=\"210.000\" height=\"297.000\">A4</pagesize>"));
        QCOMPARE(childText(xml, "labelWidth"), QString("-1"));
        QCOMPARE(childText(xml, "labelHeight"), QString("-1"));
        QCOMPARE(childText(xml, "backcolor"), QString("#ffffff"));
        QCOMPARE(childText(xml, "fontstyle"), QString());
        // Trimming is on by default, so only switching it off is written. Writing it in both cases
        // would alter the text of every default definition.
        QCOMPARE(childText(xml, "dataTrimming"), QString("<absent>"));
    }

    void writeEverything()
    {
        PagrexReportOptions options;
        options.setCustomData("c");
        PagrexHtmlOptions html;
        html.head = "h";
        options.setHtmlOptions(html);
        PagrexRunSwitches run;
        run.doublePass = true;
        run.subReportOnNewPage = true;
        run.dataTrimming = false;
        run.updateOnlyCurrentDataSourceVariables = true;
        options.setRunSwitches(run);
        PagrexTocSwitches toc;
        toc.gen = true;
        toc.reset = true;
        toc.file = "toc.txt";
        toc.sectionTypes = {4, 0, 2};
        options.setTocSwitches(toc);
        options.setEndless(true);
        PagrexLabelLayout label;
        label.direction = 1;
        options.setLabelLayout(label);
        QFont font("Arial", 9);
        // The style is stored as letters, not as a weight, so 63 is written as B and returns as
        // QFont::Bold below. The oblique style likewise becomes I.
        font.setWeight(63);
        font.setStyle(QFont::StyleOblique);
        font.setUnderline(true);
        font.setStrikeOut(true);
        options.setDefaultFont(font);
        const QString xml = writeOptions(options);
        const QStringList names = childNames(xml);
        // The 26 default elements plus 11 optional ones: ten in the slice checked next and endless
        // at the end.
        QCOMPARE(names.size(), 37);
        // Index 18 follows fontstyle, the 18th element. The slice holds eleven names because
        // htmlBodyStyle, which is always written, stands among the ten optional ones.
        QCOMPARE(names.mid(18, 11), (QStringList{"customdata", "htmlBodyStyle", "htmlHead", "doublePass",
                                                 "subReportOnNewPage", "dataTrimming",
                                                 "updateOnlyCurrentDataSourceVariables", "tocGen",
                                                 "tocReset", "tocFile", "tocSectionTypes"}));
        QCOMPARE(names.last(), QString("endless"));
        QCOMPARE(childText(xml, "dataTrimming"), QString("false"));
        QCOMPARE(childText(xml, "tocSectionTypes"), QString("4,0,2"));
        QCOMPARE(childText(xml, "fontstyle"), QString("BIUS"));
        QCOMPARE(childText(xml, "labelDirection"), QString("vertical"));

        // Cuts off the options start tag and end tag, since readOptions() puts its own around the
        // children.
        const PagrexReportOptions back = readOptions(xml.mid(xml.indexOf('>') + 1).chopped(QString("</options>").size()));
        QCOMPARE(back.defaultFont().weight(), int(QFont::Bold));
        QVERIFY(!back.runSwitches().dataTrimming);
        QVERIFY(back.endless());
        QCOMPARE(back.tocSwitches().sectionTypes, (QList<int>{4, 0, 2}));
    }

    // Every group a template stores comes back whole from what was written.
    void groupsRoundTrip()
    {
        PagrexReportOptions options;
        // The four margins differ from each other and from the defaults, so a side that is lost or
        // exchanged is noticed.
        PagrexPageMargins margins;
        margins.top = 5.5;
        margins.bottom = 6;
        margins.left = 7.25;
        margins.right = 8;
        options.setMargins(margins);
        PagrexLabelLayout label;
        label.rowCount = 7;
        label.columnCount = 3;
        label.hGap = 2.5;
        label.vGap = 1.5;
        label.size = QSizeF(63.5, 38.1);
        label.direction = PagrexLabelLayout::Vertical;
        options.setLabelLayout(label);
        PagrexReportLanguages languages;
        languages.setCodes("hu,en");
        languages.setRole(1);
        options.setLanguages(languages);
        PagrexRunSwitches run;
        run.doublePass = true;
        run.zoneBreak = true;
        run.subReportOnNewPage = true;
        run.dataTrimming = false;
        run.updateOnlyCurrentDataSourceVariables = true;
        run.varErrorAlert = true;
        options.setRunSwitches(run);
        PagrexHtmlOptions html;
        html.bodyStyle = "margin:0";
        // Markup as a value has to be escaped on writing; left raw, it would be read as a child
        // element and not as text.
        html.head = "<title>t</title>";
        options.setHtmlOptions(html);
        PagrexTocSwitches toc;
        toc.gen = true;
        toc.reset = true;
        toc.file = "contents.txt";
        toc.sectionTypes = {1, 3};
        options.setTocSwitches(toc);

        const QString xml = writeOptions(options);
        const PagrexReportOptions back = readOptions(xml.mid(xml.indexOf('>') + 1).chopped(QString("</options>").size()));
        QCOMPARE(back.margins(), margins);
        QCOMPARE(back.labelLayout(), label);
        QCOMPARE(back.languages(), languages);
        // The current language has no element of its own. It matches again because reading the
        // codes picks the first one, just as setCodes() did above.
        QCOMPARE(back.languages().current(), QString("hu"));
        QCOMPARE(back.runSwitches(), run);
        QCOMPARE(back.htmlOptions(), html);
        QCOMPARE(back.tocSwitches(), toc);
        // Writing the copy once more also covers values that are not compared one by one, and
        // shows that saving repeatedly does not drift.
        QCOMPARE(writeOptions(back), xml);
    }

    void writeNumbersUnderGermanLocale_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("written");
        QTest::newRow("half") << 12.5 << "12.5";
        // At most six significant digits are written, so 12.3456789 is rounded to 12.3457, and a
        // whole number gets no decimal point.
        QTest::newRow("six digits") << 12.3456789 << "12.3457";
        QTest::newRow("whole") << 15.0 << "15";
    }
    void writeNumbersUnderGermanLocale()
    {
        QFETCH(double, margin);
        QFETCH(QString, written);
        // A default-constructed QLocale holds the current default, which is put back below.
        const QLocale saved;
        // German uses a decimal comma. Both writing and reading take place under it, so a number
        // formatted or parsed by locale in either direction would show.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        PagrexReportOptions options;
        PagrexPageMargins margins;
        margins.top = margin;
        options.setMargins(margins);
        options.setPageSizeName("CUSTOM", QSizeF(100.25, 50));
        const QString xml = writeOptions(options);
        const QString childrenXml = xml.mid(xml.indexOf('>') + 1).chopped(QString("</options>").size());
        const PagrexReportOptions back = readOptions(childrenXml);
        // Restored before the first comparison, because a failing check returns from the function
        // at once and would leave the German locale to the tests after it.
        QLocale::setDefault(saved);
        QCOMPARE(childText(xml, "topmargin"), written);
        QVERIFY(xml.contains("width=\"100.250\" height=\"50.000\""));
        QCOMPARE(back.margins().top, written.toDouble());
        QCOMPARE(back.pageSize(), QSizeF(100.25, 50));
    }
};

// The macro also creates the application object, which the QFont values in these tests need.
QTEST_MAIN(tst_PagrexReportOptions)
#include "tst_pagrexreportoptions.moc"
