/*
 * Checks that the designer's preferences dialog carries a PxdDesignerOptions record in both
 * directions: loadOptions fills the controls, the tests read or drive those controls by object
 * name, and storeOptions writes them into a second record. Whole records are compared as maps of
 * settings keys, so a control that leaks into a foreign field is noticed too. Modal windows are
 * answered by a handler that must be registered before the click or action that opens them. The
 * last test goes through the designer window and follows the options on to the open documents and
 * the settings store, which init() empties beforehand so that no test sees another's values.
 */
#include "documenttestsupport.h"

#include "report/designer/pxdpreferencesdialog.h"
#include "report/engine/pagrexsnapgrid.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/namedchild.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;

namespace {

// Every field of a record, by its settings key, as the shell stores them.
QVariantMap fieldsOf(const PxdDesignerOptions &options)
{
    // The record goes through its own save() into a throwaway INI file, and the keys found there
    // make up the map. A field that save() starts to write is therefore compared without any
    // change here.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("options.ini")), QSettings::IniFormat);
    options.save(settings);
    QVariantMap map;
    const QStringList keys = settings.allKeys();
    // Values are turned into strings so that two maps compare by content and not by variant type:
    // a grid step of 20 becomes "20" whether QSettings hands back a number or text.
    for (const QString &key : keys)
        map.insert(key, settings.value(key).toString());
    return map;
}

// A record in which every field differs from what the shell starts with.
PxdDesignerOptions unusualOptions()
{
    // A new option needs a non-default value here. With a default value, a control that
    // loadOptions or storeOptions forgot would still compare equal in the round trip.
    PxdDesignerOptions o;
    o.reportdir = QStringLiteral("/r");
    o.pdfdir = QStringLiteral("/pdf");
    o.svgdir = QStringLiteral("/svg");
    o.outputdir = QStringLiteral("/out");
    o.templatedir = QStringLiteral("/tpl");
    o.zintdir = QStringLiteral("/zint");
    o.defaultfontfamily = QStringLiteral("Courier New");
    o.defaultfontpointsize = 12;
    o.gridvisible = true;
    o.snaptogrid = false;
    o.gridX = 20;
    o.gridY = 30;
    o.showmaximized = true;
    o.filecounter = 77;
    o.noPrinterDialog = true;
    o.defaultPrinterName = QStringLiteral("Office");
    o.printerResolution = 1;
    o.printerDPI = 600;
    o.bpa = true;
    o.htmlOutputStrategy = 1;
    o.htmlOutputCssFile = QStringLiteral("site.css");
    o.defaultFieldText = QStringLiteral("Value");
    // The line break checks that text of more than one line survives the control as well as the
    // INI file.
    o.customSettings = QStringLiteral("a = 1\nb = 2");
    o.defaultFieldWidth = 150;
    o.defaultFieldHeight = 40;
    return o;
}

// Reads the box's inner line edit and not value(), because a box may show a word such as "-" or
// "Auto" in place of a number, and value() would not tell the two apart.
QString spinText(QWidget *dialog, const char *name)
{
    return namedChild<QSpinBox>(dialog, name)->findChild<QLineEdit *>()->text();
}

void clickButton(QWidget *dialog, QDialogButtonBox::StandardButton button)
{
    namedChild<QDialogButtonBox>(dialog, "buttons")->button(button)->click();
}

// The old contents are selected first so that the keys replace them. Typing "10" into a box that
// shows 6 would otherwise add digits to the 6.
void typeInto(QSpinBox *box, const QString &text)
{
    box->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class tst_PxdPreferencesDialog : public QObject
{
    Q_OBJECT

private slots:
    // The item types are registered once for the whole run, before a designer with reports is
    // opened.
    void initTestCase() { registerPagrexItems(); }
    // Qt Test calls this before each test function and again for each data row, so the OK row of a
    // test cannot leave stored options behind for its Cancel row.
    void init() { clearSettings(); }

    void nothingStoredShowsTheDefaults()
    {
        PxdDesignerOptions options;
        {
            // The store has just been cleared by init(), so load() finds no keys and what the
            // dialog shows below are the fallback values.
            QSettings empty = ZlcSettings::store();
            options.load(empty);
        }
        PxdPreferencesDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
        dialog.loadOptions(options);
        QCOMPARE(namedChild<QTabWidget>(&dialog, "tabWidget")->currentWidget()->objectName(),
                 QStringLiteral("tabEditor"));
        QCOMPARE(namedChild<QComboBox>(&dialog, "comboFontSize")->currentText(), QStringLiteral("10"));
        QVERIFY(!namedChild<QCheckBox>(&dialog, "cbGridVisible")->isChecked());
        QVERIFY(namedChild<QCheckBox>(&dialog, "cbGridSnap")->isChecked());
        QCOMPARE(namedChild<QSpinBox>(&dialog, "spGridX")->value(), 6);
        QCOMPARE(namedChild<QSpinBox>(&dialog, "spGridY")->value(), 6);
        // Unset field sizes appear as a dash, which is why the text is compared here and the
        // number is compared for the grid.
        QCOMPARE(spinText(&dialog, "spFieldWidth"), QStringLiteral("-"));
        QCOMPARE(spinText(&dialog, "spFieldHeight"), QStringLiteral("-"));
        QCOMPARE(namedChild<QSpinBox>(&dialog, "spCounter")->value(), 1);
        QVERIFY(namedChild<QRadioButton>(&dialog, "rbOneTableMode")->isChecked());
        QVERIFY(!namedChild<QRadioButton>(&dialog, "rbMultiTableMode")->isChecked());
        QCOMPARE(namedChild<QComboBox>(&dialog, "comboRes")->currentText(), QStringLiteral("High resolution"));
        QCOMPARE(spinText(&dialog, "spDPI"), QStringLiteral("Auto"));
        // The platform may show another family for "Arial"; OK keeps the name.
        PxdDesignerOptions stored;
        // The record is filled from the controls alone, so the font name has to come out of the
        // dialog even if the font box displays a substitute.
        dialog.storeOptions(stored);
        QCOMPARE(stored.defaultfontfamily, QStringLiteral("Arial"));
        QCOMPARE(stored.defaultfontpointsize, 10);
    }

    // Every option goes into its control and comes back unchanged; pdfdir
    // and svgdir, which have none, are never written.
    void everyOptionRoundTrips()
    {
        const PxdDesignerOptions loaded = unusualOptions();
        PxdPreferencesDialog dialog;
        dialog.loadOptions(loaded);
        QVERIFY(namedChild<QRadioButton>(&dialog, "rbMultiTableMode")->isChecked());
        QCOMPARE(namedChild<QComboBox>(&dialog, "comboRes")->currentIndex(), 1);
        PxdDesignerOptions target;
        // These differ from the "/pdf" and "/svg" of the loaded record, so a dialog that copied
        // the loaded paths into the target would be noticed.
        target.pdfdir = QStringLiteral("/kept/pdf");
        target.svgdir = QStringLiteral("/kept/svg");
        dialog.storeOptions(target);
        // The expectation starts as the full loaded record and only the two paths without a
        // control are replaced by the target's own values.
        QVariantMap expected = fieldsOf(loaded);
        expected.insert(QStringLiteral("pdfdir"), QStringLiteral("/kept/pdf"));
        expected.insert(QStringLiteral("svgdir"), QStringLiteral("/kept/svg"));
        QCOMPARE(fieldsOf(target), expected);
    }

    // Changing the font box must override the remembered name. The loaded family may not be
    // installed, so the test does not assume which entry is current after loading.
    void picksAnotherFamily()
    {
        PxdPreferencesDialog dialog;
        dialog.loadOptions(unusualOptions());
        auto *family = namedChild<QFontComboBox>(&dialog, "comboFontFamily");
        QVERIFY(family->count() > 1);
        // Picks an index that surely differs from the current one, so the selection really
        // changes: 0 becomes 1, and any other index, including -1 for no entry, becomes 0. This is
        // why at least two families are required.
        const int other = family->currentIndex() == 0 ? 1 : 0;
        family->setCurrentIndex(other);
        PxdDesignerOptions stored;
        dialog.storeOptions(stored);
        QCOMPARE(stored.defaultfontfamily, family->itemText(other));
        // The sample line must follow the choice as well. It is compared with the family of the
        // font box's current font, not with the item text.
        QCOMPARE(namedChild<QLineEdit>(&dialog, "fontTest")->font().family(), family->currentFont().family());
    }

    // The loaded grid is visible, without snapping, at 20 by 30, so the reset has to change all
    // four values. Comparing the full records afterwards shows that the other options were left
    // alone.
    void resetGridTouchesOnlyTheGrid()
    {
        const PxdDesignerOptions loaded = unusualOptions();
        PxdPreferencesDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.loadOptions(loaded);
        QTest::mouseClick(namedChild<QPushButton>(&dialog, "btnGridReset"), Qt::LeftButton);
        // Starts as a copy of the loaded record because storeOptions does not write pdfdir and
        // svgdir. With an empty record those two would differ from the expectation.
        PxdDesignerOptions stored = loaded;
        dialog.storeOptions(stored);
        PxdDesignerOptions expected = loaded;
        expected.gridvisible = false;
        expected.snaptogrid = true;
        expected.gridX = 6;
        expected.gridY = 6;
        QCOMPARE(fieldsOf(stored), fieldsOf(expected));
    }

    // A size outside the list shows in the sample at once, is stored, and
    // comes back as it was typed.
    void typedPointSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("sample");
        QTest::newRow("outside the list") << QStringLiteral("13") << 13 << 13;
        QTest::newRow("listed") << QStringLiteral("14") << 14 << 14;
        // Text without a number is stored as 0. The -1 is a marker of this table, not a size: it
        // tells the test that the sample must keep the size it had before typing.
        QTest::newRow("no number") << QStringLiteral("big") << 0 << -1;
    }
    void typedPointSize()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(int, sample);
        PxdPreferencesDialog dialog;
        dialog.loadOptions(unusualOptions());
        auto *size = namedChild<QComboBox>(&dialog, "comboFontSize");
        // Taken after loading and before typing, for the row that expects the sample to stay as it
        // is.
        const int before = namedChild<QLineEdit>(&dialog, "fontTest")->font().pointSize();
        size->lineEdit()->selectAll();
        QTest::keyClicks(size->lineEdit(), typed);
        QCOMPARE(namedChild<QLineEdit>(&dialog, "fontTest")->font().pointSize(), sample < 0 ? before : sample);
        PxdDesignerOptions options;
        dialog.storeOptions(options);
        QCOMPARE(options.defaultfontpointsize, stored);
        // A stored 0 stands for no valid size, so there is no typed number that a second dialog
        // could show again.
        if (stored == 0)
            return;
        // A fresh dialog has only the stored record to go by. It must show 13 although the list
        // lacks it, and storing once more must not round it to a listed size.
        PxdPreferencesDialog again;
        again.loadOptions(options);
        QCOMPARE(namedChild<QComboBox>(&again, "comboFontSize")->currentText(), typed);
        PxdDesignerOptions twice;
        again.storeOptions(twice);
        QCOMPARE(twice.defaultfontpointsize, stored);
    }

    // Each "..." opens the folder chooser on its own field; a chosen folder
    // replaces the text, Cancel keeps it.
    void chooseFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("choose");
        // The two lists run in parallel: the button at an index belongs to the field at the same
        // index. Each pair gives a row for choosing and one for cancelling, eight rows in all.
        const QStringList buttons = {"btnChooseDir", "btnChooseOutputDir", "btnChooseTemplateDir", "btnChooseZintDir"};
        const QStringList fields = {"pathReport", "pathOutput", "pathTemplate", "pathZint"};
        for (int i = 0; i < buttons.size(); ++i) {
            QTest::addRow("%s chosen", qPrintable(fields.at(i))) << buttons.at(i) << fields.at(i) << true;
            QTest::addRow("%s cancelled", qPrintable(fields.at(i))) << buttons.at(i) << fields.at(i) << false;
        }
    }
    void chooseFolder()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(bool, choose);
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("reports"));
        // The folder has to exist, because Qt's file dialog refuses to accept a directory that is
        // not there.
        QVERIFY(QDir().mkpath(chosen));
        PxdPreferencesDialog dialog;
        dialog.loadOptions(unusualOptions());
        // The path fields sit on the second tab, which is brought to the front so that the button
        // can be reached by a mouse click.
        namedChild<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *line = dialog.findChild<QLineEdit *>(field);
        const QString before = line->text();
        // The loaded path, such as "/r", is replaced by a folder that exists, so the chooser can
        // really start there and the start directory can be compared.
        line->setText(dir.path());

        QString caption, start;
        bool dirsOnly = false;
        // Registered before the click, since the chooser is modal and the click does not return
        // until it is closed. The captured locals are still alive when the handler runs.
        onNextModal([&](QWidget *modal) {
            auto *picker = qobject_cast<QFileDialog *>(modal);
            // Some other modal window is closed so that the test does not hang. The caption then
            // stays empty and the comparison after the click fails.
            if (!picker) {
                modal->close();
                return;
            }
            caption = picker->windowTitle();
            start = picker->directory().absolutePath();
            dirsOnly = picker->testOption(QFileDialog::ShowDirsOnly) &&
                       picker->testOption(QFileDialog::DontResolveSymlinks);
            if (!choose) {
                picker->reject();
                return;
            }
            // Types the path into the name field of Qt's own dialog, which is known by this object
            // name.
            picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen);
            // QFileDialog makes accept() protected, so it is called by name. Queuing it lets this
            // handler return before the chooser closes.
            QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
        });
        QTest::mouseClick(dialog.findChild<QToolButton *>(button), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Open Directory"));
        QCOMPARE(start, QDir(dir.path()).absolutePath());
        QVERIFY(dirsOnly);
        QCOMPARE(line->text(), choose ? chosen : dir.path());
        // The loaded path must be gone in both cases: it gave way to the temporary folder before
        // the click or to the chosen folder after it.
        QVERIFY(before != line->text());
    }

    // In the designer, OK gives every open document the new grid, marks the
    // grid actions and writes the options; Cancel changes nothing.
    void designerAppliesOnOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void designerAppliesOnOk()
    {
        QFETCH(bool, ok);
        Designer d = openDesigner(true);
        // A second document shows that the options reach all open documents and not just the
        // active one.
        auto *second = new PxdDocument(d.window.get());
        d.window->addDocument(second);
        second->newReport(QStringLiteral("Second"));
        // Puts both documents on the current options first, so that after Cancel both can be
        // expected to show the default grid of 6 by 6.
        d.window->applyOptionsToDocuments();
        const QList<PxdDocument *> docs = d.window->documents();
        QCOMPARE(docs.size(), 2);

        onNextModal([ok](QWidget *modal) {
            // The space key toggles the boxes. From the defaults this makes the grid visible and
            // switches snapping off, hence the ok and !ok in the checks below.
            QTest::keyClick(namedChild<QCheckBox>(modal, "cbGridVisible"), Qt::Key_Space);
            QTest::keyClick(namedChild<QCheckBox>(modal, "cbGridSnap"), Qt::Key_Space);
            typeInto(namedChild<QSpinBox>(modal, "spGridX"), QStringLiteral("10"));
            typeInto(namedChild<QSpinBox>(modal, "spGridY"), QStringLiteral("12"));
            clickButton(modal, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        // The dialog runs inside trigger(), so the handler has already pressed its button when
        // this call returns.
        findAction(d.window.get(), QStringLiteral("Preferences..."))->trigger();

        for (PxdDocument *doc : docs) {
            // Without this check a document with no sections would pass the inner loop without
            // testing anything.
            QVERIFY(!doc->designSections().isEmpty());
            for (PxdDesignSection *ds : doc->designSections()) {
                PxdSectionScene *scene = ds->sectionScene();
                QCOMPARE(scene->isGridVisible(), ok);
                QCOMPARE(scene->snapGrid().snapXEnabled, !ok);
                QCOMPARE(scene->snapGrid().gridX, ok ? 10 : 6);
                QCOMPARE(scene->snapGrid().gridY, ok ? 12 : 6);
            }
        }
        QCOMPARE(findAction(d.window.get(), QStringLiteral("Show grid"))->isChecked(), ok);
        QCOMPARE(findAction(d.window.get(), QStringLiteral("Snap to grid"))->isChecked(), !ok);
        QSettings settings = ZlcSettings::store();
        // As the store was empty at the start, the mere presence of the key shows whether the
        // options were written.
        QCOMPARE(settings.contains(QStringLiteral("gridX")), ok);
        if (ok) {
            QCOMPARE(settings.value(QStringLiteral("gridX")).toInt(), 10);
            QCOMPARE(settings.value(QStringLiteral("gridvisible")).toBool(), true);
            QCOMPARE(settings.value(QStringLiteral("snaptogrid")).toBool(), false);
        }
        // The dialog remembers where it was, whichever way it closed.
        QVERIFY(settings.contains(QStringLiteral("geometry/PxdPreferencesDialogUI")));
    }
};

QTEST_MAIN(tst_PxdPreferencesDialog)
#include "tst_pxdpreferencesdialog.moc"
