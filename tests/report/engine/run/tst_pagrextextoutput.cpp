/*
 * Runs one report through different text templates and compares the written file byte for byte, or
 * the error when the run must fail. A template is made of blocks between BEGIN and END markers;
 * each one is written when the report reaches the section it is named after. The templates are
 * built in memory, saved to a temporary folder and passed to the run together with the name of the
 * output file.
 */
#include "report/engine/pagrex.h"
#include "report/items/pagrexitemsregistration.h"

#include "outputsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace OutputSupport;

namespace {

// Since lines is placed directly before the END marker, it has to end in a line feed or the marker
// would not start a line of its own. The name is a section's code, followed where needed by detail
// and group, as in "GH.Detail1.grp1".
QByteArray block(const char *name, const QByteArray &lines)
{
    return QByteArray("<!-- BEGIN {") + name + "} -->\n" + lines + "<!-- END -->\n";
}

} // namespace

class TestPagrexTextOutput : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the files, so that each data row has its own pair, from blocks-1.tpl and
    // blocks-1.txt on, and cannot read an output left by an earlier row.
    int m_runs = 0;

private slots:
    // The items and the unit data are registered once, before any report is run; each test then
    // creates its own Pagrex.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        registerUnits();
    }

    void templateBlocks_data()
    {
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("succeeds");

        // The order of the blocks in the template does not matter: RH stands before PH here, yet
        // "page 1" is written ahead of "report head".
        const QByteArray all = block("DH", "document head\n") + block("RH", "report head\n")
            + block("PH", "page $V{pageno}\n") + block("GH.Detail1.grp1", "group $D{units.grp}\n")
            + block("D.Detail1", "$D{units.serial};$F{price};$V{count}\n")
            + block("GF.Detail1.grp1", "end of $D{units.grp}\n") + block("PF", "page end\n")
            + block("RF", "report end\n") + block("DF", "document end\n");
        QTest::newRow("all blocks in run order")
            << all
            << QByteArray("document head\r\npage 1\r\nreport head\r\ngroup A\r\nSN-1;1234567.89;1\r\n"
                          "SN-2;2.50;2\r\nend of A\r\ngroup B\r\nSN-3;3.00;3\r\nend of B\r\n"
                          "report end\r\npage end\r\ndocument end\r\n")
            << true;
        // These template lines already end in carriage return and line feed, and the output must
        // not double the carriage return.
        QTest::newRow("empty page header, lines between blocks ignored")
            << block("PH", "") + "stray words\r\n" + block("D.Detail1", "$D{units.serial}\r\n")
            << QByteArray("SN-1\r\nSN-2\r\nSN-3\r\n") << true;
        QTest::newRow("a block defined twice keeps its second text")
            << block("D.Detail1", "first\n") + block("D.Detail1", "second $D{units.serial}\nline two\n")
            << QByteArray("second SN-1\r\nline two\r\nsecond SN-2\r\nline two\r\nsecond SN-3\r\nline two\r\n")
            << true;
        // The parameter holds "1", a line feed and "2", so the one template line becomes two lines
        // in the file.
        QTest::newRow("a line feed in a value ends in carriage return too")
            << block("RH", "a$P{lines}b\n") << QByteArray("a1\r\n2b\r\n") << true;
        // Text without markers is a valid template that writes an empty file, whereas a template
        // with no content at all is an error.
        QTest::newRow("no blocks") << QByteArray("just text\nno markers\n") << QByteArray() << true;
        QTest::newRow("block still open at the end is dropped")
            << block("RH", "head\n") + "<!-- BEGIN {RF} -->\nfoot\n" << QByteArray("head\r\n") << true;
        // Blocks cannot be nested, and an END needs an open block; either mistake fails the whole
        // run, even if other blocks are well formed.
        QTest::newRow("begin inside a block")
            << QByteArray("<!-- BEGIN {RH} -->\n<!-- BEGIN {RF} -->\n<!-- END -->\n") << QByteArray() << false;
        QTest::newRow("end outside a block") << block("RH", "x\n") + "<!-- END -->\n" << QByteArray() << false;
        QTest::newRow("empty template") << QByteArray() << QByteArray() << false;
    }
    void templateBlocks()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(QByteArray, written);
        QFETCH(bool, succeeds);
        const QString base = m_dir.filePath(QStringLiteral("blocks-%1").arg(++m_runs));
        QVERIFY(writeFile(base + QStringLiteral(".tpl"), templateText));
        Pagrex pagrex;
        pagrex.addParameter(QStringLiteral("lines"), QStringLiteral("1\n2"));
        pagrex.setReportXml(fixture(QStringLiteral("text.xml")));
        pagrex.runReportToText(base + QStringLiteral(".txt"), base + QStringLiteral(".tpl"));

        QCOMPARE(pagrex.lastRunSucceeded(), succeeds);
        QCOMPARE(pagrex.lastErrorMessage(), succeeds ? QString() : QStringLiteral("Invalid text output template."));
        QCOMPARE(pagrex.output(), nullptr);
        if (!succeeds)
            return;
        // Checked separately because some rows expect no text at all: the file has to be created
        // even then.
        QVERIFY(QFileInfo::exists(base + QStringLiteral(".txt")));
        const QByteArray text = bytes(base + QStringLiteral(".txt"));
        QCOMPARE(text, written);
        // Looks at each line feed in turn and wants a carriage return before it; at > 0 keeps the
        // look back inside the text.
        for (int at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1))
            QVERIFY2(at > 0 && text.at(at - 1) == '\r', qPrintable(QString::number(at)));
    }

    // Three different causes, one message: even an output file that cannot be written is reported
    // as an invalid template.
    void failedRunsReadAsABadTemplate_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("outputName");
        QTest::newRow("missing template") << "not-there.tpl" << "out.txt";
        QTest::newRow("no template named") << QString() << "out.txt";
        QTest::newRow("output file cannot be written") << "good.tpl" << "no-folder/out.txt";
    }
    void failedRunsReadAsABadTemplate()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, outputName);
        // Written for each row, so that the third one has a valid template and can fail only
        // because of the folder that does not exist.
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("good.tpl")), block("RH", "head\n")));
        Pagrex pagrex;
        pagrex.setReportXml(fixture(QStringLiteral("text.xml")));
        // An empty name is passed on as it is; filePath() would turn it into the path of the
        // folder and test something else.
        pagrex.runReportToText(m_dir.filePath(outputName),
                               templateName.isEmpty() ? QString() : m_dir.filePath(templateName));
        QVERIFY(!pagrex.lastRunSucceeded());
        QVERIFY(pagrex.hasError());
        QCOMPARE(pagrex.lastErrorMessage(), QStringLiteral("Invalid text output template."));
        QCOMPARE(pagrex.output(), nullptr);
    }
};

QTEST_MAIN(TestPagrexTextOutput)
#include "tst_pagrextextoutput.moc"
