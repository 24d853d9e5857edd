/*
 * Drives the barcode properties dialog through its widgets and checks what it shows and what it
 * writes to the item's data. A test places a barcode item in the detail of a fresh designer,
 * presets data fields where it needs them, opens the dialog on the item, works the widgets by
 * object name and reads the data back. Most tests show the dialog without a modal loop and own it
 * themselves; the Apply test reaches it by a double click on the item and works inside a callback.
 * That test also draws the item and has the external program zbarimg read the symbol, so it passes
 * only where zbarimg can be run.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdbarcodepropdialog.h"
#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/designer/qtcolorcombobox.h"
#include "report/items/pagrexbarcodedata.h"
#include "report/items/pagrexbarcodeitem.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

// The number stored as item data in the type list, not a row: the list has 85 entries with numbers
// up to 143, so a row has to be looked up with findData.
const int kQrCode = 58;

// The cast is unchecked, so the item must be one made under the "barcode" tag.
PagrexBarcodeData *barcodeData(PagrexItem *item)
{
    return static_cast<PagrexBarcodeData *>(item->itemData());
}

// Owns an open dialog and finds its widgets by object name. The dialog works on an item and
// document of the Designer, so a test declares its Designer first: locals are destroyed in reverse
// order and the dialog goes before them.
struct Dialog
{
    std::unique_ptr<PxdBarcodePropDialog> dialog;

    template <class T>
    T *w(const char *name) const
    {
        return namedChild<T>(dialog.get(), name);
    }
    QComboBox *types() const { return w<QComboBox>("comboBarcodeType"); }
    QComboBox *kinds() const { return w<QComboBox>("comboSourceType"); }
    QLineEdit *column() const { return w<QLineEdit>("wColumn"); }
    void press(QDialogButtonBox::StandardButton button) const { ItemDialogTest::press(dialog.get(), button); }
    // The words offered for the column field, in model order; empty when the field has no
    // completer or the completer's model is no string list.
    QStringList completions() const
    {
        QCompleter *completer = column()->completer();
        auto *model = completer ? qobject_cast<QStringListModel *>(completer->model()) : nullptr;
        return model ? model->stringList() : QStringList();
    }
};

// The symbols zbarimg reads from the item drawn at 400 x 400 on a white page.
QStringList decoded(PagrexItem *item, const QString &folder)
{
    // 480 is the 400 of the symbol plus 40 on either side: a reader needs a blank margin around a
    // QR symbol to find it.
    QImage page(480, 480, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawPixmap(40, 40, static_cast<PagrexBarcodeItem *>(item)->toPixmap(QSize(400, 400)));
    // Painting has to end before the image is saved.
    painter.end();
    const QString file = folder + QStringLiteral("/symbol.png");
    // A page that can't be written gives a word no test expects, so the comparison fails with a
    // telling text instead of an empty list.
    if (!page.save(file))
        return {QStringLiteral("unsaved")};
    QProcess zbar;
    // With --raw the program prints the bare content without the symbology in front, so a symbol
    // holding ABC comes out as the line "ABC".
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("--quiet"),
                                          QStringLiteral("--raw"), file});
    // Waits up to a minute. When the program can't be started or finds no symbol, the output is
    // empty and so is the list, which fails a comparison with the expected text.
    zbar.waitForFinished(60000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_PxdBarcodePropDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;
    // Holds symbol.png, which each call of decoded() writes anew under the same name; the folder
    // is removed with the test object.
    QTemporaryDir m_dir;

    // Uses show() and not exec(), so the call returns at once and the test can work the widgets in
    // its next lines. The Dialog is returned by move, as the unique_ptr in it can't be copied.
    static Dialog open(PagrexItem *item, const Designer &d)
    {
        Dialog g;
        g.dialog = std::make_unique<PxdBarcodePropDialog>(item, d.doc);
        g.dialog->show();
        return g;
    }
    static PagrexItem *barcode(const Designer &d)
    {
        return d.place(PagrexSection::Detail, QStringLiteral("barcode"), QPointF(30, 8));
    }

private slots:
    // Has to run before the first test, since items are created by their tag.
    void initTestCase() { registerPagrexItems(); }
    void init() { clearSettings(); }
    void cleanup()
    {
        // A failed check returns from a test at once and may leave a modal dialog up; closing them
        // one after another keeps it from blocking the tests that follow.
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
    }

    // The names are compared letter for letter with the dialog's list, so their spelling here has
    // to follow that list.
    void offersTheSymbologies_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "Code 11";
        QTest::newRow("21") << 21 << "Deutshe Post Leitcode";
        QTest::newRow("58") << 58 << "QR Code";
        QTest::newRow("last") << 143 << "UPNQR";
    }

    void offersTheSymbologies()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        Designer d = openDesigner(false);
        Dialog g = open(barcode(d), d);
        QComboBox *types = g.types();
        QCOMPARE(types->count(), 85);
        const int row = types->findData(number);
        QVERIFY(row >= 0);
        QCOMPARE(types->itemText(row), name);
        QCOMPARE(types->itemData(0).toInt(), 1);
        QCOMPARE(types->itemData(types->count() - 1).toInt(), 143);
        // Strictly rising numbers also rule out duplicates, so findData can match one row at most.
        // Together with the two checks above, all 85 numbers lie between 1 and 143.
        for (int i = 1; i < types->count(); ++i)
            QVERIFY(types->itemData(i - 1).toInt() < types->itemData(i).toInt());
    }

    void applyEncodesAndKeepsTheDialogOpen()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = barcode(d);
        // Clears what placing the item may have set, so that the flag read after Apply shows the
        // dialog's own write.
        d.doc->setModified(false);

        // The callback only collects values and the checks come after it: a failing QCOMPARE
        // inside the lambda would return from the lambda alone and let the test run on.
        QString title;
        bool openAfterApply = false;
        QStringList afterApply;
        bool modifiedAfterApply = false;
        const QString opened =
            doubleClickAt(d, PagrexSection::Detail, itemPoint(d, PagrexSection::Detail, item), [&](QDialog *dialog) {
                title = dialog->windowTitle();
                auto *types = namedChild<QComboBox>(dialog, "comboBarcodeType");
                types->setCurrentIndex(types->findData(kQrCode));
                // The resource constant serves as the row here: the source type list has its rows
                // in the order of those values.
                namedChild<QComboBox>(dialog, "comboSourceType")->setCurrentIndex(PagrexStaticResource);
                auto *code = namedChild<QLineEdit>(dialog, "staticCode");
                code->clear();
                QTest::keyClicks(code, QStringLiteral("ABC"));
                auto *buttons = namedChild<QDialogButtonBox>(dialog, "buttonBox");
                buttons->button(QDialogButtonBox::Apply)->click();
                openAfterApply = dialog->isVisible();
                // Read while the dialog is still open, which shows that Apply itself changed the
                // drawn item and not the closing of the dialog.
                afterApply = decoded(item, m_dir.path());
                modifiedAfterApply = d.doc->isModified();
                // What Apply wrote stays when the dialog is then cancelled.
                code->setText(QStringLiteral("XYZ"));
                buttons->button(QDialogButtonBox::Cancel)->click();
            });

        QCOMPARE(opened, QStringLiteral("PxdBarcodePropDialog"));
        QCOMPARE(title, QStringLiteral("Barcode properties"));
        QVERIFY(openAfterApply);
        QVERIFY(modifiedAfterApply);
        QCOMPARE(afterApply, QStringList{QStringLiteral("ABC")});
        // Checked after Cancel: the data and the drawn symbol still hold ABC, and the XYZ typed
        // after Apply has reached neither.
        QCOMPARE(barcodeData(item)->barcodeType, kQrCode);
        QCOMPARE(barcodeData(item)->value().toString(), QStringLiteral("ABC"));
        QCOMPARE(decoded(item, m_dir.path()), QStringList{QStringLiteral("ABC")});
        QVERIFY(d.doc->isModified());
    }

    void typeWithoutAnEntryStoresZero()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = barcode(d);
        // 5 is a number the type list has no entry for, so the list opens with no row chosen (-1).
        // OK then overwrites the 5 with 0 instead of keeping it.
        barcodeData(item)->barcodeType = 5;
        Dialog g = open(item, d);
        QCOMPARE(g.types()->currentIndex(), -1);
        g.press(QDialogButtonBox::Ok);
        QCOMPARE(barcodeData(item)->barcodeType, 0);
    }

    // An empty offered word means that the row checks no particular word; the whole list is
    // compared in any case. The static kind is the one that disables the column field.
    void kindSetsColumnLabelAndWordList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("columnEnabled");
        QTest::addColumn<QString>("offeredWord");
        QTest::newRow("static") << int(PagrexStaticResource) << "File name" << false << "";
        QTest::newRow("data source") << int(PagrexDataSourceResource) << "Data source column" << true << "";
        QTest::newRow("parameter") << int(PagrexParameterResource) << "Parameter ID" << true << "LotID";
        QTest::newRow("script") << int(PagrexExpressionResource) << "Script expression" << true << "pageno";
        QTest::newRow("template") << int(PagrexTemplateResource) << "Template expression" << true << "pageno";
    }

    void kindSetsColumnLabelAndWordList()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(bool, columnEnabled);
        QFETCH(QString, offeredWord);
        Designer d = openDesigner(false);
        // Gives the parameter kind a word to offer, the "LotID" its row looks for.
        d.window->reportDef()->addParameter(QStringLiteral("LotID"), 7);
        PagrexItem *item = barcode(d);
        // Opens on another kind, so that the change is what sets the field up.
        item->itemData()->resource = kind == PagrexParameterResource ? PagrexDataSourceResource : PagrexParameterResource;
        Dialog g = open(item, d);
        // A QPointer turns null when its object is deleted. No event loop runs between the change
        // of kind and the check, so the old completer has to be deleted at once; one left to
        // deleteLater() would still be found.
        QPointer<QCompleter> before = g.column()->completer();
        QVERIFY(before);

        g.kinds()->setCurrentIndex(kind);
        QCOMPARE(g.w<QLabel>("label_source")->text(), label);
        QCOMPARE(g.column()->isEnabled(), columnEnabled);
        // The old completer is gone, a new one over the kind's words took its place.
        QVERIFY(before.isNull());
        QVERIFY(g.column()->completer());
        // Compares the order of the words as well as the words.
        QCOMPARE(g.completions(), d.doc->completionList(kind));
        if (!offeredWord.isEmpty())
            QVERIFY(g.completions().contains(offeredWord));
        g.press(QDialogButtonBox::Ok);
        QCOMPARE(item->itemData()->resource, kind);
    }

    void builderOffersItsKinds()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = barcode(d);
        item->itemData()->resource = PagrexTemplateResource;
        item->setText(QStringLiteral("old"));
        Dialog g = open(item, d);

        QList<int> offered;
        int current = -1;
        QString start;
        ModalAnswerer builder;
        // Set up before the click, since the callback has to be waiting when the builder opens;
        // the variables it fills are read once the click has returned. Cancel answers any message
        // box that comes up meanwhile.
        builder.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("PxdExpressionBuilderDialog", [&](QDialog *dialog) {
            offered = offeredSourceTypes(dialog);
            current = namedChild<QComboBox>(dialog, "comboSt")->currentIndex();
            auto *editor = namedChild<QPlainTextEdit>(dialog, "editor");
            start = editor->toPlainText();
            editor->setPlainText(QStringLiteral("$P{LotID}"));
            press(dialog, QDialogButtonBox::Ok);
        });
        QTest::mouseClick(g.w<QToolButton>("btnExp"), Qt::LeftButton);

        QCOMPARE(builder.dialogs.size(), 1);
        QCOMPARE(offered, (QList<int>{1, 4, 10, 11}));
        // A row of the builder's own list, which offers four kinds, and not a resource value. The
        // dialog's own list, checked last, still stands on the template kind after the builder's
        // text was taken over.
        QCOMPARE(current, 1);
        QCOMPARE(start, QStringLiteral("old"));
        QCOMPARE(g.column()->text(), QStringLiteral("$P{LotID}"));
        QCOMPARE(g.kinds()->currentIndex(), int(PagrexTemplateResource));
    }

    void spinBoxesShowAutoAtZero_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("whitespace") << "spnWhitespace";
        QTest::newRow("height ratio") << "heightb";
        QTest::newRow("mode") << "sbMode";
        QTest::newRow("error correction") << "sbSecure";
        QTest::newRow("columns") << "sbColumns";
        QTest::newRow("version") << "sbVers";
    }

    // Sets the field under test to 0 and the other five to 3, so exactly one box may read "Auto".
    // In the "mode" row, sbMode shows Auto and the other boxes don't; after OK the data again
    // holds 0 for mode and 3 elsewhere, so the word is display only.
    void spinBoxesShowAutoAtZero()
    {
        QFETCH(QString, name);
        Designer d = openDesigner(false);
        PagrexItem *item = barcode(d);
        PagrexBarcodeData *data = barcodeData(item);
        // Pairs each box with the address of its data field. The pointers lead into the item's
        // data, so the last loop reads what OK has written there.
        const QList<std::pair<QString, qint32 *>> fields{
            {QStringLiteral("spnWhitespace"), &data->whiteSpace}, {QStringLiteral("heightb"), &data->height},
            {QStringLiteral("sbMode"), &data->mode},              {QStringLiteral("sbSecure"), &data->secure},
            {QStringLiteral("sbColumns"), &data->cols},           {QStringLiteral("sbVers"), &data->vers}};
        for (const auto &field : fields)
            *field.second = field.first == name ? 0 : 3;
        Dialog g = open(item, d);
        for (const auto &field : fields) {
            // Uses findChild, as the names are QStrings here while w() takes a plain C string.
            auto *spin = g.dialog->findChild<QSpinBox *>(field.first);
            QVERIFY(spin);
            QCOMPARE(spin->text() == QStringLiteral("Auto"), field.first == name);
        }
        g.press(QDialogButtonBox::Ok);
        for (const auto &field : fields)
            QCOMPARE(*field.second, field.first == name ? 0 : 3);
    }

    // Presets the fields, checks that the dialog shows them, then changes four of them (back
    // colour, border type, text shown, rotation). The rest are left alone and must come through OK
    // as they were.
    void appearanceRoundTrips()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = barcode(d);
        PagrexBarcodeData *data = barcodeData(item);
        data->foreColor = QColor(0x12, 0x34, 0x56);
        data->backColor = Qt::yellow;
        data->borderType = 2;
        data->borderWidth = 4;
        data->rotation = 90;
        data->showText = false;
        data->primary = QStringLiteral("3270000");
        item->itemData()->printWhen = QStringLiteral("$P{Codes}");
        Dialog g = open(item, d);
        // A colour outside the named ones comes back as a user colour.
        QCOMPARE(g.w<QtColorComboBox>("comboForeColor")->currentColor(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(g.w<QtColorComboBox>("comboBackColor")->currentColor(), QColor(Qt::yellow));
        QCOMPARE(g.w<QComboBox>("btype")->currentText(), QStringLiteral("Box"));
        QCOMPARE(g.w<QSpinBox>("bwidth")->value(), 4);
        QCOMPARE(g.w<QSpinBox>("spRotation")->value(), 90);
        QVERIFY(!g.w<QCheckBox>("cbShowText")->isChecked());
        QCOMPARE(g.w<QLineEdit>("primaryMessage")->text(), QStringLiteral("3270000"));
        // The edit is looked up inside the print-when panel, not in the dialog directly.
        QCOMPARE(namedChild<QLineEdit>(g.w<PxdPrintWhenPanel>("printWhenPanel"), "printWhen")->text(), QStringLiteral("$P{Codes}"));

        auto *back = g.w<QtColorComboBox>("comboBackColor");
        back->setCurrentColor(Qt::white);
        // Border types are rows of this list: the preset 2 showed as "Box", and row 1 is stored as
        // 1.
        g.w<QComboBox>("btype")->setCurrentIndex(1);
        // A click toggles the box, so this turns the text on because it was preset to off.
        g.w<QCheckBox>("cbShowText")->click();
        g.w<QSpinBox>("spRotation")->setValue(180);
        g.press(QDialogButtonBox::Ok);

        QCOMPARE(data->foreColor, QColor(0x12, 0x34, 0x56));
        QCOMPARE(data->backColor, QColor(Qt::white));
        QCOMPARE(data->borderType, 1);
        QCOMPARE(data->borderWidth, 4);
        QCOMPARE(data->rotation, 180);
        QVERIFY(data->showText);
        QCOMPARE(data->primary, QStringLiteral("3270000"));
        QCOMPARE(item->itemData()->printWhen, QStringLiteral("$P{Codes}"));
    }
};

// The test class with its Q_OBJECT stands in a .cpp, so the moc output is included below, after
// the class it refers to.
QTEST_MAIN(tst_PxdBarcodePropDialog)
#include "tst_pxdbarcodepropdialog.moc"
