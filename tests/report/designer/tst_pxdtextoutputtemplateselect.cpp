/*
 * Checks the dialog that asks for a text output template, first alone and then as the opening step
 * of a text run from the designer. A modal dialog blocks the code that opens it, so the tests arm
 * their answers before the click, exec or action that opens one and compare after control has come
 * back. The dialog tests use a one-shot onNextModal, while the run test keeps a TextRunScript
 * alive, which answers a whole chain of dialogs and records them in order in met.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdtextoutputtemplateselect.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Answers what a text run opens, in order: the template dialog with the
// typed name and OK, a file dialog with the output file, a box with OK.
// Keeps the classes, captions and box texts it met.
struct TextRunScript {
    TextRunScript(const QString &typed, const QString &output)
    {
        const auto match = ModalAnswerer::Match::ActiveModal;
        answerer.onEvery<PxdTextOutputTemplateSelect>(
            [this, typed](PxdTextOutputTemplateSelect *modal) {
                met << QStringLiteral("template");
                QTest::keyClicks(namedChild<QLineEdit>(modal, "wFileName"), typed);
                namedChild<QDialogButtonBox>(modal, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            },
            match);
        answerer.onEvery<QFileDialog>(
            [this, output](QFileDialog *picker) {
                met << picker->windowTitle();
                picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(output);
                // Queued, so the dialog closes from its event loop after this handler has
                // returned.
                QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
            },
            match);
        answerer.onEvery<QMessageBox>(
            [this](QMessageBox *box) {
                met << box->windowTitle() + QLatin1String(": ") + box->text();
                // A box without an OK button is ended through done, as the run would otherwise go
                // on waiting for it.
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->done(0);
            },
            match);
        // Catch-all for a modal of another kind. Its class name goes into met, so an unexpected
        // dialog shows up in the final comparison instead of blocking the run.
        answerer.onEvery<QWidget>(
            [this](QWidget *modal) {
                met << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            },
            match);
    }
    // Declared before answerer and so destroyed after it: the handlers registered there write to
    // met through the captured this.
    QStringList met;
    ModalAnswerer answerer;
};

} // namespace

class tst_PxdTextOutputTemplateSelect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerPagrexItems();
        clearSettings();
    }

    void form()
    {
        PxdTextOutputTemplateSelect dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("PxdTextOutputTemplateSelect"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text output template"));
        QVERIFY(dialog.width() >= 602);
        auto *name = namedChild<QLineEdit>(&dialog, "wFileName");
        QVERIFY(!name->isReadOnly());
        QCOMPARE(namedChild<QToolButton>(&dialog, "btnSelect")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.fileName(), QString());
    }

    // "..." offers existing template files and puts the chosen one into the
    // field, which is what the dialog hands on.
    void chooserPutsTheFileIntoTheField()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("rows.tpl"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file stays empty but has to exist, because a file dialog in ExistingFile mode does
        // not accept a name that is missing on disk.
        file.close();

        PxdTextOutputTemplateSelect dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QString caption;
        QStringList filters;
        bool opensExisting = false;
        onNextModal([&](QWidget *modal) {
            auto *picker = qobject_cast<QFileDialog *>(modal);
            // With another kind of modal, caption and filters stay empty, so the comparisons below
            // fail rather than the test hanging.
            if (!picker) {
                modal->close();
                return;
            }
            caption = picker->windowTitle();
            filters = picker->nameFilters();
            opensExisting = picker->acceptMode() == QFileDialog::AcceptOpen &&
                            picker->fileMode() == QFileDialog::ExistingFile;
            picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen);
            QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
        });
        QTest::mouseClick(namedChild<QToolButton>(&dialog, "btnSelect"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Template files"));
        // One entry with all the patterns, so the user sees every template type at once and has no
        // filter to switch.
        QCOMPARE(filters, QStringList{QStringLiteral("*.html *.xhtml *.xml *.txt *.csv *.xls *.tpl *.tmpl")});
        QVERIFY(opensExisting);
        QCOMPARE(namedChild<QLineEdit>(&dialog, "wFileName")->text(), chosen);
        QCOMPARE(dialog.fileName(), chosen);
    }

    // A typed name is handed on as it stands, even one that names no file;
    // OK and Cancel end the dialog as accepted and rejected.
    void typedNameIsHandedOn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("missing file, OK") << QStringLiteral("/no/such/folder/page.html") << true;
        // An empty name is no reason to refuse OK here; the text run is what stops on it, as
        // textRunAsksForTheTemplate shows.
        QTest::newRow("empty, OK") << QString() << true;
        QTest::newRow("name, Cancel") << QStringLiteral("page.html") << false;
    }
    void typedNameIsHandedOn()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        PxdTextOutputTemplateSelect dialog;
        onNextModal([&](QWidget *modal) {
            QTest::keyClicks(namedChild<QLineEdit>(modal, "wFileName"), typed);
            auto *buttons = namedChild<QDialogButtonBox>(modal, "buttonBox");
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(dialog.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Holds for the Cancel row too: fileName still gives "page.html" after a rejected dialog,
        // so a caller needs the result of exec to tell the two apart.
        QCOMPARE(dialog.fileName(), typed);
    }

    // A text run asks for the template first: OK with an empty name ends the
    // run there; a typed name naming no file goes on to the run itself,
    // which then finds no template.
    void textRunAsksForTheTemplate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("met");
        // The list is the full sequence expected: after an empty name neither the file dialog nor
        // a message box may follow the template dialog.
        QTest::newRow("empty name") << QString() << QStringList{QStringLiteral("template")};
        QTest::newRow("missing file")
            << QStringLiteral("/no/such/folder/rows.tpl")
            << QStringList{QStringLiteral("template"), QStringLiteral("Save to Text file"),
                           QStringLiteral("Report error: Invalid text output template.")};
    }
    void textRunAsksForTheTemplate()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, met);
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("out.txt"));
        Designer d = openDesigner(false);
        QVERIFY(!d.doc->isModified());
        // Has to exist before the trigger, since the dialogs are answered while trigger is still
        // running.
        TextRunScript script(typed, output);
        findAction(d.window.get(), QStringLiteral("Text file..."))->trigger();
        QCOMPARE(script.met, met);
    }
};

QTEST_MAIN(tst_PxdTextOutputTemplateSelect)
#include "tst_pxdtextoutputtemplateselect.moc"
