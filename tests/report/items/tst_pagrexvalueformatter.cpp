/*
 * Runs one table of cases through PagrexValueFormatter. A row holds a data type, a value, a
 * function that sets the formatter's public fields, and the text expected. format() builds a new
 * formatter for each row, lets the row's function change it, formats, and compares, so no setting
 * leaks from one row to the next. The default locale has to be in place before the table is built,
 * because one expected text is computed from it.
 */
#include "report/engine/pagrexdata.h"
#include "report/items/pagrexvalueformatter.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QtTest>

#include <functional>

using Setup = std::function<void(PagrexValueFormatter &)>;
// Registers the function type with the meta-type system, through which addColumn and QFETCH store
// and read a table cell.
Q_DECLARE_METATYPE(Setup)

class TestPagrexValueFormatter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before format(). The values of a row must follow the order of the columns
    // added here.
    void format_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("expected");
        const Setup none = [](PagrexValueFormatter &) {};
        const Setup blank = [](PagrexValueFormatter &f) { f.blankIfZero = true; };
        const Setup twoDecimals = [](PagrexValueFormatter &f) {
            f.formatting = true;
            f.precision = 2;
        };
        QTest::newRow("zero blanked") << int(PagrexData::Num) << QVariant(0) << blank << "";
        QTest::newRow("zero kept without blankIfZero") << int(PagrexData::Num) << QVariant(0) << none << "0";
        // NaN compares unequal to zero, so blankIfZero must let it through as text.
        QTest::newRow("nan is not blanked")
            << int(PagrexData::Num) << QVariant(qQNaN()) << Setup([](PagrexValueFormatter &f) {
                   f.blankIfZero = true;
                   f.formatting = true;
               }) << "nan";
        // At two decimals 0.0001 prints as 0.00, yet it is not blanked: the zero check has to look
        // at the value, not at the rounded text.
        QTest::newRow("tiny is not zero") << int(PagrexData::Num) << QVariant(0.0001)
                                          << Setup([](PagrexValueFormatter &f) {
                                                 f.blankIfZero = true;
                                                 f.formatting = true;
                                                 f.precision = 2;
                                             }) << "0.00";
        QTest::newRow("two decimals") << int(PagrexData::Num) << QVariant(1234.5) << twoDecimals << "1234.50";
        // The expected text is computed while the table is built. With the German default set in
        // main() it is 1.234,50, against 1234.50 in the row above.
        QTest::newRow("localized") << int(PagrexData::Num) << QVariant(1234.5)
                                   << Setup([](PagrexValueFormatter &f) {
                                          f.formatting = true;
                                          f.precision = 2;
                                          f.localized = true;
                                      }) << QLocale().toString(1234.5, 'f', 2);
        // At one decimal 3.5 takes three characters, so a field of eight gets five fill characters
        // in front.
        QTest::newRow("width and fill") << int(PagrexData::Num) << QVariant(3.5)
                                        << Setup([](PagrexValueFormatter &f) {
                                               f.formatting = true;
                                               f.fieldWidth = 8;
                                               f.fillChar = QLatin1Char('0');
                                               f.precision = 1;
                                           }) << "000003.5";
        QTest::newRow("unformatted number") << int(PagrexData::Num) << QVariant(2.25) << none << "2.25";
        QTest::newRow("date default") << int(PagrexData::Date) << QVariant(QDate(2024, 3, 5)) << none << "2024-03-05";
        QTest::newRow("date format") << int(PagrexData::Date) << QVariant(QDate(2024, 3, 5))
                                     << Setup([](PagrexValueFormatter &f) { f.dateFormat = QStringLiteral("dd.MM.yy"); })
                                     << "05.03.24";
        QTest::newRow("datetime default") << int(PagrexData::DateTime)
                                          << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << none
                                          << "2024-03-05 14:07:09";
        // A time format holds the pattern before the bar and the unit of the number after it. The
        // lambda keeps only the pointer and runs after format_data() has returned, so pass string
        // literals, which live as long as the program.
        const auto timeFormat = [](const char *format) {
            return Setup([format](PagrexValueFormatter &f) { f.dateFormat = QString::fromLatin1(format); });
        };
        QTest::newRow("minutes") << int(PagrexData::Time) << QVariant(90) << timeFormat("hh:mm|m") << "01:30";
        // Blanks around the pattern and around the unit do not reach the output.
        QTest::newRow("seconds") << int(PagrexData::Time) << QVariant(90) << timeFormat(" mm:ss | s ") << "01:30";
        // The unit "ms" counts as seconds here: 90 gives 01:30, where 90 milliseconds would give
        // 00:00. Milliseconds are asked for with "z", as in the next row.
        QTest::newRow("ms counts seconds") << int(PagrexData::Time) << QVariant(90) << timeFormat("mm:ss|ms") << "01:30";
        QTest::newRow("milliseconds") << int(PagrexData::Time) << QVariant(1500) << timeFormat("ss.zzz|z") << "01.500";
        // Only the unit after the first bar counts. Read as minutes, the 2 would print 00:02.
        QTest::newRow("hours, second bar ignored") << int(PagrexData::Time) << QVariant(2) << timeFormat("hh:mm|h|m")
                                                   << "02:00";
        // With a unit it does not know, the formatter stays at midnight whatever the number is.
        QTest::newRow("unknown unit adds nothing") << int(PagrexData::Time) << QVariant(90) << timeFormat("hh:mm|x")
                                                   << "00:00";
        QTest::newRow("plain time") << int(PagrexData::Time) << QVariant(QTime(8, 5)) << timeFormat("hh:mm") << "08:05";
        // The template receives the number already formatted, so %1 becomes 1234.50 and not
        // 1234.5.
        QTest::newRow("template takes the text")
            << int(PagrexData::Num) << QVariant(1234.5)
            << Setup([](PagrexValueFormatter &f) {
                   f.formatting = true;
                   f.precision = 2;
                   f.argTemplate = QStringLiteral("Total %1 EUR");
               }) << "Total 1234.50 EUR";
        // A template with no place for the value would hide it, so the plain text is expected
        // instead.
        QTest::newRow("template without percent ignored")
            << int(PagrexData::Txt) << QVariant(QStringLiteral("abc"))
            << Setup([](PagrexValueFormatter &f) { f.argTemplate = QStringLiteral("Total"); }) << "abc";
        // Centred text gets no padding, even though it is shorter than numChars.
        QTest::newRow("centred stays") << int(PagrexData::Txt) << QVariant(QStringLiteral("abc"))
                                       << Setup([](PagrexValueFormatter &f) {
                                              f.numChars = 6;
                                              f.alignment = Qt::AlignHCenter;
                                          }) << "abc";
        // Right alignment puts the fill in front: six characters wanted less three present makes
        // three stars.
        QTest::newRow("right padded") << int(PagrexData::Txt) << QVariant(QStringLiteral("abc"))
                                      << Setup([](PagrexValueFormatter &f) {
                                             f.numChars = 6;
                                             f.alignment = Qt::AlignRight;
                                             f.fillChar = QLatin1Char('*');
                                         }) << "***abc";
        // No alignment is set here, and the fill goes behind the text: five less three makes two
        // dashes.
        QTest::newRow("left padded") << int(PagrexData::Txt) << QVariant(QStringLiteral("abc"))
                                     << Setup([](PagrexValueFormatter &f) {
                                            f.numChars = 5;
                                            f.fillChar = QLatin1Char('-');
                                        }) << "abc--";
        // numChars is a minimum width; longer text passes whole.
        QTest::newRow("never truncated") << int(PagrexData::Txt) << QVariant(QStringLiteral("abcdef"))
                                         << Setup([](PagrexValueFormatter &f) { f.numChars = 3; }) << "abcdef";
        QTest::newRow("true") << int(PagrexData::Bool) << QVariant(true) << none << "true";
        // An integer 0 stands in for the flag, so the value need not be a bool.
        QTest::newRow("false") << int(PagrexData::Bool) << QVariant(0) << none << "false";
        // Both of these types must empty the output, although the value holds text.
        QTest::newRow("image prints nothing") << int(PagrexData::Img) << QVariant(QStringLiteral("x")) << none << "";
        QTest::newRow("custom prints nothing") << int(PagrexData::Cust) << QVariant(QStringLiteral("x")) << none << "";
    }

    void format()
    {
        QFETCH(int, dataType);
        QFETCH(QVariant, value);
        QFETCH(Setup, setup);
        QFETCH(QString, expected);
        PagrexValueFormatter formatter(dataType, value);
        setup(formatter);
        // Filled beforehand, so that the rows expecting an empty text fail if format() leaves its
        // argument untouched.
        QString text = QStringLiteral("stale");
        formatter.format(text);
        QCOMPARE(text, expected);
    }
};

// The locale must be set before qExec, which calls format_data() and so computes the localized
// text. The exit code is what qExec returns, zero when all rows pass.
int main(int argc, char **argv)
{
    // A locale with its own grouping, so that the localized row differs from the plain one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication app(argc, argv);
    TestPagrexValueFormatter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagrexvalueformatter.moc"
