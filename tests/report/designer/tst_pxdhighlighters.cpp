/*
 * Checks which colours three syntax highlighters give to SQL, script and HTML text, and how two
 * helpers of the text editors treat tabs. The highlighters leave their result in the layout of
 * each text block, and formatAt() reads it from there for a single character. spans() is driven by
 * a table: highlighterFor() picks the highlighter from the row's kind, the text is coloured at
 * once, and then each character of the span and the closing state of the block are compared. The
 * other tests send keys to real editors or set their text, then read the same formats or the plain
 * text.
 */
#include "report/designer/pxdhtmlhighlighter.h"
#include "report/designer/pxdsqleditorhighlighter.h"
#include "report/designer/pxdsqltextedit.h"
#include "report/designer/pxdtexteditkeypresseater.h"
#include "report/designer/scripthighlighter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The modifiers are a column of the tabEater() table, and a column type must be known to the
// meta-type system.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The format the highlighter left on one character, read from the block's layout.
QTextCharFormat formatAt(const QTextDocument &document, int block, int position)
{
    QTextCharFormat found;
    const QTextBlock b = document.findBlockByNumber(block);
    // Formats set by a highlighter are only additions for display. A text cursor's charFormat()
    // would not show them.
    const QVector<QTextLayout::FormatRange> ranges = b.layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges) {
        // The end of a range is exclusive, and where ranges overlap the later one wins. A
        // character outside every range gets an empty format without a foreground.
        if (position >= range.start && position < range.start + range.length)
            found = range.format;
    }
    return found;
}

QSyntaxHighlighter *highlighterFor(const QString &kind, QTextDocument *document)
{
    if (kind == QLatin1String("sql"))
        return new PxdSqlEditorHighlighter(document);
    if (kind == QLatin1String("script"))
        return new ScriptHighlighter(document);
    // Any kind other than "sql" and "script" ends up here. The document is the parent of the
    // highlighter and deletes it.
    return new PxdHtmlHighlighter(document);
}

// An invalid colour, which in the table means that the character must have no colour set.
const QColor kNone;
const QColor kHtmlComment(35, 110, 37);
const QColor kHtmlTag(136, 18, 128);
const QColor kHtmlName(153, 69, 0);
const QColor kHtmlValue(36, 36, 170);

} // namespace

class tst_PxdHighlighters : public QObject
{
    Q_OBJECT

private slots:
    // Every character of [start, start + length) of the block carries the
    // colour (none: no colour at all), weight and slant; the block ends in
    // the given state.
    void spans_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("state");

        // Held as int because a value streamed into a row must have exactly the type of its
        // column.
        const int bold = QFont::Bold;
        const int normal = QFont::Normal;
        QTest::newRow("sql lower-case keyword") << "sql" << "select 'a' from t" << 0 << 0 << 6
                                                << QColor(Qt::darkBlue) << bold << false << 0;
        QTest::newRow("sql upper-case keyword") << "sql" << "SELECT" << 0 << 0 << 6 << QColor(Qt::darkBlue) << bold
                                                << false << 0;
        // The quotation wins over the keyword inside it: the six characters from the first quote
        // on are red and not bold.
        QTest::newRow("sql keyword in a quotation") << "sql" << "x 'from' y" << 0 << 2 << 6 << QColor(Qt::red)
                                                    << normal << false << 0;
        QTest::newRow("sql text before the quotation") << "sql" << "a 'x' or 'y' b" << 0 << 0 << 2 << kNone << normal
                                                       << false << 0;
        // The span runs from the first quote of the line to the last, positions 2 to 11, and so
        // takes in the "or" between the two quotations. Only "a " before it and " b" after it stay
        // plain.
        QTest::newRow("sql two quotations are one span") << "sql" << "a 'x' or 'y' b" << 0 << 2 << 10
                                                         << QColor(Qt::red) << normal << false << 0;
        QTest::newRow("sql text after the quotations") << "sql" << "a 'x' or 'y' b" << 0 << 12 << 2 << kNone
                                                       << normal << false << 0;
        // A number is coloured over the quotation span: positions 4 and 5 have the number's
        // colour, while the blank at 6 is red again although it lies outside both pairs of quotes.
        QTest::newRow("sql number between quotations") << "sql" << "'a' 12 'b'" << 0 << 4 << 2
                                                       << QColor(Qt::darkMagenta) << normal << false << 0;
        QTest::newRow("sql quotation around the number") << "sql" << "'a' 12 'b'" << 0 << 6 << 4 << QColor(Qt::red)
                                                         << normal << false << 0;
        QTest::newRow("sql function name") << "sql" << "count(x)" << 0 << 0 << 5 << QColor(Qt::blue) << bold << true
                                           << 0;
        // The nine characters of $P{LotID} are coloured as one, braces included.
        QTest::newRow("sql reference token") << "sql" << "x = $P{LotID}" << 0 << 4 << 9 << QColor(Qt::black) << bold
                                             << false << 0;
        // State 1 says that the comment is still open at the end of the block, and the next block
        // starts from it. There "select" is part of the comment and not a keyword.
        QTest::newRow("sql open comment") << "sql" << "x /* a\nselect b" << 0 << 2 << 4 << QColor(Qt::darkGray)
                                          << normal << false << 1;
        QTest::newRow("sql open comment runs on") << "sql" << "x /* a\nselect b" << 1 << 0 << 8
                                                  << QColor(Qt::darkGray) << normal << false << 1;
        // The comment ends after position 3 of the second block, so "select" from position 5 on is
        // a keyword again and the state returns to 0.
        QTest::newRow("sql comment closes in a later block") << "sql" << "/* a\nb */ select" << 1 << 5 << 6
                                                             << QColor(Qt::darkBlue) << bold << false << 0;
        // The second slash already closes the comment, with the star serving both marks. The block
        // therefore ends in state 0 and the next line is coloured as usual.
        QTest::newRow("sql slash star slash") << "sql" << "/*/\nselect" << 0 << 0 << 3 << QColor(Qt::darkGray)
                                              << normal << false << 0;
        QTest::newRow("sql after slash star slash") << "sql" << "/*/\nselect" << 1 << 0 << 6 << QColor(Qt::darkBlue)
                                                    << bold << false << 0;
        QTest::newRow("sql line comment") << "sql" << "a // b" << 0 << 2 << 4 << QColor(Qt::darkGray) << normal
                                          << false << 0;
        QTest::newRow("script data-source token") << "script" << "$D{ds.col}" << 0 << 0 << 10 << QColor(Qt::black)
                                                  << bold << false << 0;
        QTest::newRow("script function") << "script" << "foo(" << 0 << 0 << 3 << QColor(Qt::blue) << normal << true
                                         << 0;
        QTest::newRow("script class name") << "script" << "QString s" << 0 << 0 << 7 << QColor(Qt::darkMagenta)
                                           << bold << false << 0;
        // Script keywords depend on case: "If" stays plain where "if" is bold. The SQL rows above
        // accept both spellings.
        QTest::newRow("script capital If") << "script" << "If x" << 0 << 0 << 2 << kNone << normal << false << 0;
        QTest::newRow("script keyword") << "script" << "if x" << 0 << 0 << 2 << QColor(Qt::darkBlue) << bold
                                        << false << 0;
        QTest::newRow("script string") << "script" << "a \"b\" c" << 0 << 2 << 3 << QColor(Qt::darkGreen) << normal
                                       << false << 0;
        QTest::newRow("script open comment") << "script" << "a /* b" << 0 << 2 << 4 << QColor(Qt::red) << normal
                                             << false << 1;
        // A block that ends outside a tag or comment has state -1, which is also what Qt reports
        // for a block whose state was never set.
        QTest::newRow("html comment") << "html" << "<!-- x --> y" << 0 << 0 << 10 << kHtmlComment << normal << false
                                      << -1;
        QTest::newRow("html text after a comment") << "html" << "<!-- x --> y" << 0 << 10 << 2 << kNone << normal
                                                   << false << -1;
        // The second block starts inside the comment; "b -->" makes up the five characters up to
        // and including its end.
        QTest::newRow("html comment over two lines") << "html" << "<!-- a\nb --> c" << 1 << 0 << 5 << kHtmlComment
                                                     << normal << false << -1;
        QTest::newRow("html tag name") << "html" << "<a href=\"xy\">" << 0 << 0 << 2 << kHtmlTag << normal << false
                                       << -1;
        // The name span covers positions 3 to 7, so the equals sign has the colour of the name.
        QTest::newRow("html attribute name") << "html" << "<a href=\"xy\">" << 0 << 3 << 5 << kHtmlName << normal
                                             << false << -1;
        // The value's colour starts one character after the equals sign, whatever stands there.
        // With quotes, the opening one at 8 stays plain and x, y and the closing quote at 9 to 11
        // are coloured; without them the plain character is the x itself, and only y is coloured.
        QTest::newRow("html opening quote") << "html" << "<a href=\"xy\">" << 0 << 8 << 1 << kNone << normal
                                            << false << -1;
        QTest::newRow("html double-quoted value") << "html" << "<a href=\"xy\">" << 0 << 9 << 3 << kHtmlValue
                                                  << normal << false << -1;
        QTest::newRow("html unquoted first character") << "html" << "<a href=xy>" << 0 << 8 << 1 << kNone << normal
                                                       << false << -1;
        QTest::newRow("html unquoted value") << "html" << "<a href=xy>" << 0 << 9 << 1 << kHtmlValue << normal
                                             << false << -1;
        // The tag is not closed on this line, so the block ends in state 4 instead of -1.
        QTest::newRow("html tag left open") << "html" << "<a href=\"x\"" << 0 << 9 << 2 << kHtmlValue << normal
                                            << false << 4;
        QTest::newRow("html entity") << "html" << "a &amp; b" << 0 << 2 << 5 << QColor(128, 128, 128) << normal
                                     << false << -1;
    }

    void spans()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, block);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QColor, colour);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(int, state);

        QTextDocument document;
        QSyntaxHighlighter *highlighter = highlighterFor(kind, &document);
        document.setPlainText(text);
        // A new highlighter first colours from the event loop; do it now.
        highlighter->rehighlight();
        for (int i = start; i < start + length; ++i) {
            const QTextCharFormat f = formatAt(document, block, i);
            const QByteArray where = QByteArray("at ") + QByteArray::number(i);
            // The property is tested and not the colour, because the foreground of an empty format
            // also reads as black. Weight and slant are not compared for such characters.
            if (!colour.isValid()) {
                QVERIFY2(!f.hasProperty(QTextFormat::ForegroundBrush), where.constData());
                continue;
            }
            QCOMPARE(f.foreground().color(), colour);
            QVERIFY2(f.fontWeight() == weight, where.constData());
            QVERIFY2(f.fontItalic() == italic, where.constData());
        }
        // Checked for the row's own block, which need not be the last one of the text.
        QCOMPARE(document.findBlockByNumber(block).userState(), state);
    }

    // What the user types is coloured as it is typed.
    void colouredWhileTyping()
    {
        QPlainTextEdit edit;
        // The document owns the highlighter, so no pointer has to be kept.
        new PxdSqlEditorHighlighter(edit.document());
        edit.show();
        // No rehighlight() follows: the colour has to come from the changes that the keys make.
        // Position 3 lies within "from", which is a keyword only once its last letter is there.
        QTest::keyClicks(&edit, QStringLiteral("x from"));
        QCOMPARE(formatAt(*edit.document(), 0, 3).foreground().color(), QColor(Qt::darkBlue));
        QVERIFY(!formatAt(*edit.document(), 0, 0).hasProperty(QTextFormat::ForegroundBrush));
    }

    void codeTextLosesItsTabs()
    {
        PxdSqlTextEdit edit;
        QCOMPARE(edit.font().family(), QStringLiteral("Courier"));
        QCOMPARE(edit.font().pointSize(), 10);
        QVERIFY(edit.attachHighlighter());
        // Tabs are taken out wherever they stand, at the start, between words and at the end, and
        // no blank replaces them: "a,\t\tb" becomes "a,b". The line break stays.
        edit.setCodeText(QStringLiteral("\tSELECT a,\t\tb\nFROM t\t"));
        QCOMPARE(edit.toPlainText(), QStringLiteral("SELECT a,b\nFROM t"));
        QCOMPARE(formatAt(*edit.document(), 0, 0).foreground().color(), QColor(Qt::darkBlue));
    }

    void tabEater_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("eaten");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tab, four spaces") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "    " << "ab    c";
        // Control makes no difference; the filter treats this key like a plain Tab.
        QTest::newRow("control tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier) << "    "
                                     << "ab    c";
        QTest::newRow("tab character") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "\t" << "ab\tc";
        // Shift+Tab arrives as a key of its own, so the filter lets it through and the text stays
        // "abc".
        QTest::newRow("backtab passes") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                        << "    " << "abc";
    }

    void tabEater()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, eaten);
        QFETCH(QString, expected);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QPlainTextEdit(&window);
        layout->addWidget(edit);
        // Gives the focus somewhere else to go, so that hasFocus() after a Tab shows that the key
        // has not moved on to the next widget.
        layout->addWidget(new QLineEdit(&window));
        // The editor is also the parent of the filter and deletes it.
        edit->installEventFilter(new PxdTextEditKeyPressEater(edit, eaten));
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        // The window system may hand over the focus with a delay, and the key event should not be
        // sent before it has arrived.
        QTRY_VERIFY(edit->hasFocus());
        edit->setPlainText(QStringLiteral("abc"));
        QTextCursor cursor = edit->textCursor();
        // Between "b" and "c", so that the inserted text has characters on both sides.
        cursor.setPosition(2);
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key(key), modifiers);
        QCOMPARE(edit->toPlainText(), expected);
        if (key == Qt::Key_Tab) {
            QVERIFY(edit->hasFocus());
            // The cursor stands behind what was inserted: at 6 after four spaces, at 3 after a
            // single tab character.
            QCOMPARE(edit->textCursor().position(), 2 + eaten.length());
        }
    }
};

QTEST_MAIN(tst_PxdHighlighters)
#include "tst_pxdhighlighters.moc"
