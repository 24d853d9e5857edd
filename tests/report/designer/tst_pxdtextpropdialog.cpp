/*
 * Opens the text item's property dialog by double click, works its controls and checks what ends
 * up in the item's data, its document and the modified flag. Each test places an item with
 * placeText, then hands editByDoubleClick a callback that runs while the dialog is open and
 * finishes it with OK or Cancel. The callbacks copy what they see into locals, and most checks
 * follow once the dialog is over. The cases cover content stored in the item, fetched from a URL,
 * read from a file, or merely named by a reference.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdtextpropdialog.h"

#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrextextdata.h"
#include "report/items/pagrextextitem.h"
#include "support/report/testhttpserver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

// Reads as "Stored bold" once the tags are gone, the plain text that the Text page is compared
// with.
const QString kStored = QStringLiteral("<p>Stored <b>bold</b></p>");

// Writes the item's data directly, so the dialog opens on a known state. The reference (URL, file
// name) goes into text and the content itself into sourceText. This leaves the document
// unmodified, which cancelWritesNothing depends on.
PagrexTextItem *placeText(const Designer &d, int kind, const QString &reference, const QString &content)
{
    auto *item = static_cast<PagrexTextItem *>(d.place(PagrexSection::Detail, QStringLiteral("text"), QPointF(10, 4)));
    PagrexTextData *data = item->textData();
    data->resource = kind;
    data->text = reference;
    data->sourceText = content;
    return item;
}

// Pointers to children of the open dialog. They are good only inside the callback of
// editByDoubleClick; nothing here owns them.
struct Editors
{
    QTabWidget *tab;
    QTextEdit *text;
    QPlainTextEdit *html;
};

Editors editors(QDialog *dialog)
{
    return {namedChild<QTabWidget>(dialog, "tab"), namedChild<QTextEdit>(dialog, "textEdit"),
            namedChild<QPlainTextEdit>(dialog, "htmlEdit")};
}

// Looks through all top-level widgets rather than the active modal one, so a box that is open
// without being modal counts as well.
bool messageBoxShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

class tst_PxdTextPropDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void initTestCase() { registerPagrexItems(); }
    void init() { clearSettings(); }

    void editorsKeptInStep_data()
    {
        QTest::addColumn<QString>("edit"); // "", "html" (then back to Text) or "text"
        QTest::addColumn<QString>("shownText"); // textEdit's plain text before OK
        QTest::addColumn<QString>("storedStart");
        QTest::addColumn<QString>("storedContains");
        QTest::newRow("stored HTML on both pages") << "" << "Stored bold" << "<p>Stored" << "<b>bold</b>";
        QTest::newRow("HTML page edit, back to Text") << "html" << "Edited here" << "<p>Edited"
                                                       << "<i>here</i>";
        // Typing on the Text page replaces the hand-written source by the full HTML document that
        // Qt generates, hence the DOCTYPE at the start. The two rows above keep the short "<p>"
        // source, as the rich text editor was not edited there.
        QTest::newRow("Text page edit") << "text" << "Typed" << "<!DOCTYPE HTML" << "Typed";
    }

    void editorsKeptInStep()
    {
        QFETCH(QString, edit);
        QFETCH(QString, shownText);
        QFETCH(QString, storedStart);
        QFETCH(QString, storedContains);
        Designer d = openDesigner(false);
        PagrexTextItem *item = placeText(d, PagrexStaticResource, QString(), kStored);
        QString title, htmlAtOpen, textAtOpen, shown;
        // Values are copied out because the editors belong to the dialog, and because a failing
        // QCOMPARE in here would return from the callback only, not from the test.
        editByDoubleClick(d, PagrexSection::Detail, item, [&](QDialog *dialog) {
            title = dialog->windowTitle();
            Editors e = editors(dialog);
            htmlAtOpen = e.html->toPlainText();
            textAtOpen = e.text->toPlainText();
            if (edit == QLatin1String("html")) {
                clickTab(e.tab, 1);
                retype(e.html, QStringLiteral("<p>Edited <i>here</i></p>"));
                clickTab(e.tab, 0);
            } else if (edit == QLatin1String("text")) {
                retype(e.text, QStringLiteral("Typed"));
            }
            // Read before OK, so the "html" row proves that going back to the Text page is what
            // carries the edit over, not the saving.
            shown = e.text->toPlainText();
            press(dialog, QDialogButtonBox::Ok);
        });
        QCOMPARE(title, QStringLiteral("Text properties"));
        QCOMPARE(htmlAtOpen, kStored);
        QCOMPARE(textAtOpen, QStringLiteral("Stored bold"));
        QCOMPARE(shown, shownText);
        const QString stored = item->textData()->sourceText;
        QVERIFY2(stored.startsWith(storedStart), qPrintable(stored));
        QVERIFY2(stored.contains(storedContains), qPrintable(stored));
        QCOMPARE(item->document()->toPlainText(), shownText);
        // True for the row without an edit as well: OK alone marks the document as modified.
        QVERIFY(d.doc->isModified());
    }

    void plainAndMarkdown_data()
    {
        QTest::addColumn<bool>("markdown");
        QTest::addColumn<bool>("clickPlain");
        QTest::addColumn<bool>("plain"); // cbPlain once loaded and clicked
        // The plain box is not clicked in this row; the stored markdown flag alone ticks it when
        // the dialog loads.
        QTest::newRow("stored markdown checks plain text") << true << false << true;
        QTest::newRow("plain text clicked") << false << true << true;
        QTest::newRow("neither") << false << false << false;
    }

    void plainAndMarkdown()
    {
        QFETCH(bool, markdown);
        QFETCH(bool, clickPlain);
        QFETCH(bool, plain);
        Designer d = openDesigner(false);
        PagrexTextItem *item = placeText(d, PagrexStaticResource, QString(), kStored);
        item->textData()->markdown = markdown;
        bool checked = false, textEnabled = true, markdownHidden = false;
        QString current;
        editByDoubleClick(d, PagrexSection::Detail, item, [&](QDialog *dialog) {
            auto *box = namedChild<QCheckBox>(dialog, "cbPlain");
            markdownHidden = namedChild<QCheckBox>(dialog, "cbMarkdown")->isHidden();
            if (clickPlain)
                toggle(box);
            checked = box->isChecked();
            Editors e = editors(dialog);
            current = e.tab->currentWidget()->objectName();
            textEnabled = e.tab->isTabEnabled(0);
            press(dialog, QDialogButtonBox::Ok);
        });
        // The markdown box is hidden, so the flag cannot be changed in the dialog. The last
        // comparison checks that OK carries the stored value through instead of dropping it.
        QVERIFY(markdownHidden);
        QCOMPARE(checked, plain);
        QCOMPARE(current, plain ? QStringLiteral("tabHtml") : QStringLiteral("tabDocument"));
        // Plain content has no rich text view: the Text page is turned off and the HTML page
        // becomes the current one.
        QCOMPARE(textEnabled, !plain);
        QCOMPARE(item->textData()->plain, plain);
        QCOMPARE(item->textData()->markdown, markdown);
    }

    void automaticHeightTakesSizeCorrection()
    {
        Designer d = openDesigner(false);
        PagrexTextItem *item = placeText(d, PagrexStaticResource, QString(), kStored);
        item->textData()->sizeFix = true;
        QList<bool> states;
        editByDoubleClick(d, PagrexSection::Detail, item, [&](QDialog *dialog) {
            auto *autoHeight = namedChild<QCheckBox>(dialog, "cbAutoHeight");
            auto *fix = namedChild<QCheckBox>(dialog, "cbFix");
            // Pairs of checked and enabled. At opening the size correction is on and free (true,
            // true); automatic height clears and locks it (false, false); turning that off again
            // unlocks it but does not bring the tick back (false, true).
            states << fix->isChecked() << fix->isEnabled();
            toggle(autoHeight);
            states << fix->isChecked() << fix->isEnabled();
            toggle(autoHeight);
            states << fix->isChecked() << fix->isEnabled();
            // Automatic height is on again when OK is pressed, so the data must end with
            // autoHeight set and sizeFix cleared.
            toggle(autoHeight);
            press(dialog, QDialogButtonBox::Ok);
        });
        QCOMPARE(states, (QList<bool>{true, true, false, false, false, true}));
        QVERIFY(item->textData()->autoHeight);
        QVERIFY(!item->textData()->sizeFix);
    }

    void urlIsDownloaded()
    {
        TestHttpServer server;
        TestHttpServer::Reply page;
        // The last character is sent as two UTF-8 bytes; the comparisons below expect it back as
        // one character in both editors.
        page.body = QByteArrayLiteral("<p>Served <b>page</b> \xc3\xa4</p>");
        server.setReply("/page.html", page);
        Designer d = openDesigner(false);
        PagrexTextItem *item = placeText(d, PagrexUrlResource, server.url(QStringLiteral("/page.html")), QString());
        // missingText and boxShown start with values the test would reject, so a callback that
        // never reaches its assignments cannot pass by accident.
        QString servedText, servedHtml, missingText = QStringLiteral("<unset>"), missingHtml;
        bool boxShown = true;
        editByDoubleClick(d, PagrexSection::Detail, item, [&](QDialog *dialog) {
            Editors e = editors(dialog);
            // The reply arrives through the event loop after the dialog has opened, so the editors
            // are read only once the content is there.
            QTRY_VERIFY(!e.html->toPlainText().isEmpty());
            servedText = e.text->toPlainText();
            servedHtml = e.html->toPlainText();
            // A missing page empties both editors and says nothing.
            retype(namedChild<QLineEdit>(dialog, "resource"), server.url(QStringLiteral("/missing.html")));
            // Called by name through the meta-object system, so loadContent has to remain a slot
            // or invokable method; QVERIFY catches a name that is no longer found.
            QVERIFY(QMetaObject::invokeMethod(dialog, "loadContent"));
            QTRY_VERIFY(e.html->toPlainText().isEmpty());
            // Request one was the page loaded at opening, request two is the missing one. The
            // count shows that the editors are empty after a real request and not because nothing
            // was asked for.
            QTRY_COMPARE(server.requestCount(), 2);
            missingText = e.text->toPlainText();
            missingHtml = e.html->toPlainText();
            boxShown = messageBoxShown();
            press(dialog, QDialogButtonBox::Cancel);
        });
        QCOMPARE(servedText, QString::fromUtf8("Served page \xc3\xa4"));
        QCOMPARE(servedHtml, QString::fromUtf8("<p>Served <b>page</b> \xc3\xa4</p>"));
        QCOMPARE(missingText, QString());
        QCOMPARE(missingHtml, QString());
        QVERIFY(!boxShown);
    }

    void fileIsRead_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable") << true;
        // For this row the file is never created, so the name points into an existing folder but
        // at nothing.
        QTest::newRow("unreadable") << false;
    }

    void fileIsRead()
    {
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("legend.html"));
        if (readable) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>From <b>file</b></p>");
        }
        Designer d = openDesigner(false);
        PagrexTextItem *item = placeText(d, PagrexFileResource, name, QString());
        QString text, html;
        bool boxShown = true;
        editByDoubleClick(d, PagrexSection::Detail, item, [&](QDialog *dialog) {
            Editors e = editors(dialog);
            text = e.text->toPlainText();
            clickTab(e.tab, 1);
            html = e.html->toPlainText();
            boxShown = messageBoxShown();
            press(dialog, QDialogButtonBox::Ok);
        });
        QVERIFY(!boxShown);
        QCOMPARE(text, readable ? QStringLiteral("From file") : QString());
        QVERIFY2(readable ? html.contains(QStringLiteral("file")) : html.isEmpty(), qPrintable(html));
        // The item keeps the file name as its reference after OK, even when the file could not be
        // read.
        QCOMPARE(item->textData()->text, name);
    }

    void referenceKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("data source") << int(PagrexDataSourceResource);
        QTest::newRow("parameter") << int(PagrexParameterResource);
        QTest::newRow("file name from data source") << int(PagrexFileFromDataSourceResource);
    }

    void referenceKinds()
    {
        QFETCH(int, kind);
        Designer d = openDesigner(false);
        PagrexTextItem *item = placeText(d, PagrexStaticResource, QString(), kStored);
        bool pagesEnabled = true;
        editByDoubleClick(d, PagrexSection::Detail, item, [&](QDialog *dialog) {
            Editors e = editors(dialog);
            clickTab(e.tab, 1);
            // The HTML is edited while the kind is still static, because choosing a reference kind
            // disables the pages.
            retype(e.html, QStringLiteral("<p>For the document</p>"));
            pick(namedChild<QComboBox>(dialog, "comboSourceType"), kind);
            pagesEnabled = e.tab->isEnabled();
            retype(namedChild<QLineEdit>(dialog, "resource"), QStringLiteral("Legend"));
            press(dialog, QDialogButtonBox::Ok);
        });
        QVERIFY(!pagesEnabled);
        QCOMPARE(item->textData()->resource, kind);
        QCOMPARE(item->textData()->text, QStringLiteral("Legend"));
        // The edited HTML reaches only the item's visible document. The stored source keeps its
        // old text, since for these kinds the content is named by the reference "Legend".
        QCOMPARE(item->textData()->sourceText, kStored);
        QCOMPARE(item->document()->toPlainText(), QStringLiteral("For the document"));
    }

    void cancelWritesNothing()
    {
        Designer d = openDesigner(false);
        PagrexTextItem *item = placeText(d, PagrexStaticResource, QString(), kStored);
        // The whole definition is compared as text, so a change to any stored property would show,
        // not just one to the two that are edited here.
        const QString before = d.doc->definitionXml();
        editByDoubleClick(d, PagrexSection::Detail, item, [&](QDialog *dialog) {
            retype(editors(dialog).text, QStringLiteral("Changed"));
            toggle(namedChild<QCheckBox>(dialog, "cbTemplate"));
            press(dialog, QDialogButtonBox::Cancel);
        });
        QCOMPARE(d.doc->definitionXml(), before);
        QCOMPARE(item->textData()->sourceText, kStored);
        QVERIFY(!d.doc->isModified());
    }
};

QTEST_MAIN(tst_PxdTextPropDialog)
#include "tst_pxdtextpropdialog.moc"
