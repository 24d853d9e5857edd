#include "report/engine/pagrexutils.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_PagrexUtils : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        qunsetenv("PAGREX_DIR");
        qApp->setProperty("REPORT_PATH", QVariant());
        qApp->setProperty("PAGREX_ROOT_DIR", QVariant());
        QDir::setCurrent(m_work.path());
    }

    void expandPlaceholders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reportPath");
        QTest::addColumn<QString>("expected");
        const QString temp = QDir::tempPath();
        QTest::newRow("web address untouched") << "http://x/{TEMP} " << "F" << "http://x/{TEMP} ";
        QTest::newRow("temp with blanks") << " {TEMP}/a.png " << "" << temp + "/a.png";
        QTest::newRow("windows temp") << "%TEMP%/a.png" << "" << temp + "/a.png";
        QTest::newRow("home") << "{HOME}/b" << "" << QDir::homePath() + "/b";
        QTest::newRow("lower-case temp is relative") << "{temp}" << "F" << "F/{temp}";
        QTest::newRow("unset base folder") << "{PAGREX_DIR}/img/logo.png" << "" << "/img/logo.png";
        QTest::newRow("dollar left alone") << "$P{logo}" << "F" << "$P{logo}";
        QTest::newRow("relative name from report folder") << "logo.png" << "F" << "F/logo.png";
        QTest::newRow("no report folder keeps name") << "logo.png" << "" << "logo.png";
        QTest::newRow("existing file stays") << "here.txt" << "F" << "here.txt";
        QTest::newRow("absolute path stays") << "/opt/x.png" << "F" << "/opt/x.png";
    }
    void expandPlaceholders()
    {
        QFETCH(QString, path);
        QFETCH(QString, reportPath);
        QFETCH(QString, expected);
        QFile here(m_work.filePath("here.txt"));
        QVERIFY(here.open(QIODevice::WriteOnly));
        here.close();
        if (!reportPath.isEmpty())
            qApp->setProperty("REPORT_PATH", reportPath);
        QCOMPARE(PagrexUtils::expandedFilePath(path), expected);
    }

    void rootAndBaseFolders()
    {
        qputenv("PAGREX_DIR", "/srv/pagrex");
        qApp->setProperty("PAGREX_ROOT_DIR", "/root/dir");
        QCOMPARE(PagrexUtils::expandedFilePath("{PAGREX_DIR}/a|{ROOT}/b"), QString("/srv/pagrex/a|/root/dir/b"));
    }

    void textFiles()
    {
        const QString name = m_work.filePath("lines.txt");
        QVERIFY(PagrexUtils::writeTextFile(name, "a\n\nb", "UTF-8"));
        QString text = "old";
        QVERIFY(PagrexUtils::readTextFile(name, text));
        QCOMPARE(text, QString("a\nb\n"));

        text = "kept";
        QVERIFY(!PagrexUtils::readTextFile(m_work.filePath("missing.txt"), text));
        QVERIFY(!PagrexUtils::readTextFile("  ", text));
        QCOMPARE(text, QString("kept"));
        QVERIFY(!PagrexUtils::writeTextFile(m_work.filePath("no/such/dir/x.txt"), "x", "UTF-8"));
    }

    void applicationPathProperty()
    {
        PagrexUtils::setApplicationPathProperty("REPORT_PATH", "/data/reports/a.xml");
        QCOMPARE(qApp->property("REPORT_PATH").toString(), QString("/data/reports"));
        PagrexUtils::setApplicationPathProperty("REPORT_PATH", "a.xml");
        QCOMPARE(qApp->property("REPORT_PATH").toString(), QString("."));
        PagrexUtils::setApplicationPathProperty("REPORT_PATH", QString());
        QCOMPARE(qApp->property("REPORT_PATH").toString(), QString());
    }

    void rounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("negative half goes up") << -2.5 << 0 << -2.0;
        QTest::newRow("positive half goes up") << 2.5 << 0 << 3.0;
        QTest::newRow("two decimals") << 1.235 << 2 << 1.24;
    }
    void rounding()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(PagrexUtils::roundToDecimals(x, decimals), expected);
    }

    void intLists()
    {
        QCOMPARE(PagrexUtils::joinIntList({1, 2, 3}), QString("1,2,3"));
        QCOMPARE(PagrexUtils::joinIntList({}), QString());
        QList<int> list{9};
        PagrexUtils::splitIntList(",1,,x,3", list);
        QCOMPARE(list, (QList<int>{1, 0, 3}));
    }

    void randomCodes()
    {
        const QString code = PagrexUtils::randomCode(12);
        QVERIFY(QRegularExpression("^[A-Z0-9]{12}$").match(code).hasMatch());
        QVERIFY(PagrexUtils::randomCode(0).isEmpty());
        QVERIFY(PagrexUtils::randomCode(-3).isEmpty());
    }

    void positionKeys()
    {
        const int key = PagrexUtils::packPositionKey(1234, 567);
        QCOMPARE(PagrexUtils::positionKeyX(key), 1234);
        QCOMPARE(PagrexUtils::positionKeyY(key), 567);
        // Rows order before columns.
        QVERIFY(PagrexUtils::packPositionKey(9000, 1) < PagrexUtils::packPositionKey(0, 2));
    }

    void deviation()
    {
        QCOMPARE(PagrexUtils::standardDeviation({2, 4, 4, 4, 5, 5, 7, 9}), 2.0);
        QCOMPARE(PagrexUtils::standardDeviation({}), 0.0);
    }

    void alignments_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("hPart");
        QTest::addColumn<int>("hIndex");
        QTest::addColumn<int>("vPart");
        QTest::addColumn<int>("vIndex");
        QTest::newRow("none") << 0 << int(Qt::AlignLeft) << 0 << int(Qt::AlignTop) << 0;
        QTest::newRow("right bottom") << int(Qt::AlignRight | Qt::AlignBottom)
                                      << int(Qt::AlignRight) << 2 << int(Qt::AlignBottom) << 2;
        QTest::newRow("centre wins over right") << int(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter)
                                                << int(Qt::AlignHCenter) << 1 << int(Qt::AlignVCenter) << 1;
    }
    void alignments()
    {
        QFETCH(int, flags);
        QFETCH(int, hPart);
        QFETCH(int, hIndex);
        QFETCH(int, vPart);
        QFETCH(int, vIndex);
        const Qt::Alignment alignment(flags);
        QCOMPARE(int(PagrexUtils::horizontalAlignmentPart(alignment)), hPart);
        QCOMPARE(PagrexUtils::horizontalAlignmentToIndex(alignment), hIndex);
        QCOMPARE(int(PagrexUtils::horizontalAlignmentFromIndex(hIndex)), hPart);
        QCOMPARE(int(PagrexUtils::verticalAlignmentPart(alignment)), vPart);
        QCOMPARE(PagrexUtils::verticalAlignmentToIndex(alignment), vIndex);
        QCOMPARE(int(PagrexUtils::verticalAlignmentFromIndex(vIndex)), vPart);
    }

private:
    QTemporaryDir m_work;
};

QTEST_MAIN(tst_PagrexUtils)
#include "tst_pagrexutils.moc"
