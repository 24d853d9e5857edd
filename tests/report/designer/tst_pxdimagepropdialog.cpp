/*
 * Drives the image properties dialog through its widgets and checks what OK writes into the image
 * item and what Cancel leaves alone. Two picture files written once at the start serve as input,
 * and a fresh designer with one image in its Detail section is built inside the test functions.
 * One test reaches the dialog by a double click and works inside a callback while the dialog is
 * up; the others construct it through open() and go on in straight line code. Expected values are
 * then read from the item itself, from its image data or from the document's modified flag, not
 * from the widgets alone.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdimagepropdialog.h"
#include "report/designer/pxditemsourcepanel.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/items/pagreximagedata.h"
#include "report/items/pagrexitemsregistration.h"
#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

// Compared as a whole with the filter list the file chooser received, so a reordered or added
// extension in the dialog has to be repeated here. Formats 0 and 1 share this filter, format 2
// uses the SVG one.
const char kImageFilter[] = "Images (*.png *.jpg *.jpeg *.gif *.xpm *.bmp *.pbm *.ppm *.tiff *.svg)";
const char kSvgFilter[] = "SVG files (*.svg *.SVG)";

// A blue band over the whole drawing, twice as wide as high.
const char kSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">\n"
                    "<rect x=\"0\" y=\"0\" width=\"200\" height=\"100\" fill=\"#0000ff\"/>\n"
                    "</svg>\n";

// The cast is unchecked: the item must have been placed as an "image", otherwise the returned
// pointer refers to data of another type.
PagrexImageData *imageData(PagrexItem *item)
{
    return static_cast<PagrexImageData *>(item->itemData());
}

// The ratio of 4:1 makes scaling visible: fitted into a width of 160 the height becomes 160 * 100
// / 400 = 40, while the picture stored in the item has to stay 400 x 100.
QPixmap stripe()
{
    QPixmap pixmap(400, 100);
    pixmap.fill(Qt::red);
    return pixmap;
}

// Owns the dialog, so it can be moved but not copied. The tests declare it after their Designer;
// locals are destroyed in reverse order, so the dialog goes while the document it was given still
// exists.
struct Dialog
{
    std::unique_ptr<PxdImagePropDialog> dialog;

    // Finds a widget by type and object name below the dialog, which ties the tests to the object
    // names used in the form.
    template <class T>
    T *w(const char *name) const
    {
        return namedChild<T>(dialog.get(), name);
    }
    // The source type combo and the resource line are looked up below this panel instead of below
    // the whole dialog, so they are tied to the panel they belong to.
    PxdItemSourcePanel *panel() const { return w<PxdItemSourcePanel>("isPanel"); }
    QComboBox *kinds() const { return namedChild<QComboBox>(panel(), "comboSourceType"); }
    QLineEdit *resource() const { return namedChild<QLineEdit>(panel(), "resource"); }
    // Qt::ReturnByValue selects the overload that returns a pixmap instead of a pointer. A label
    // without a picture gives a null pixmap and so a size of 0 x 0, which fails a comparison
    // instead of crashing.
    QSize previewSize() const
    {
        return w<QLabel>("lblPreview")->pixmap(Qt::ReturnByValue).size();
    }
    QImage preview() const
    {
        return w<QLabel>("lblPreview")->pixmap(Qt::ReturnByValue).toImage();
    }
    // The qualified name is needed because this member hides the free function of the same name;
    // an unqualified call would find just the member and not compile.
    void press(QDialogButtonBox::StandardButton button) const { ItemDialogTest::press(dialog.get(), button); }
};

} // namespace

class tst_PxdImagePropDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;
    // Holds the two source files for the lifetime of the test object and removes them with it. The
    // tests read these files and don't write to them, so their order doesn't matter.
    QTemporaryDir m_dir;
    QString m_sPng;
    QString m_sSvg;

    // Uses show() and not exec(), so control comes back at once and the test can operate the
    // widgets in sequence without a callback.
    static Dialog open(PagrexItem *item, const Designer &d)
    {
        Dialog g;
        g.dialog = std::make_unique<PxdImagePropDialog>(item, d.doc);
        g.dialog->show();
        return g;
    }
    PagrexItem *image(const Designer &d) const
    {
        return d.place(PagrexSection::Detail, QStringLiteral("image"), QPointF(30, 8));
    }

private slots:
    void initTestCase()
    {
        // Comes first because the tests place their items by type name.
        registerPagrexItems();
        m_sPng = m_dir.filePath(QStringLiteral("stripe.png"));
        // A failure here makes Qt Test skip the test functions, so none of them runs against a
        // missing file.
        QVERIFY(stripe().save(m_sPng));
        m_sSvg = m_dir.filePath(QStringLiteral("band.svg"));
        // The file is closed when this local goes out of scope, which flushes the bytes before the
        // first test reads them.
        QFile svg(m_sSvg);
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write(kSvg);
    }
    // Runs before each test function and data row, so settings stored by an earlier one can't
    // influence the next.
    void init() { clearSettings(); }
    // A failed check returns from the test early and can leave a modal dialog up, which would
    // block the tests after it. Closing one may uncover another below it, hence the loop.
    void cleanup()
    {
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
    }

    // The values are collected inside the callback and compared after it. A failed QCOMPARE
    // returns just from the lambda, here before OK is pressed, and the dialog would stay open.
    void choosingAPictureStoresIt()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        // Clears the flag after the item was placed, so that the final isModified() check speaks
        // for the dialog alone.
        d.doc->setModified(false);

        QString title, caption, shownLabel;
        QStringList filters;
        QSize preview;
        const QString opened =
            doubleClickAt(d, PagrexSection::Detail, itemPoint(d, PagrexSection::Detail, item), [&](QDialog *dialog) {
                title = dialog->windowTitle();
                shownLabel = namedChild<QLabel>(dialog, "lblPreview")->text();
                auto *panel = namedChild<PxdItemSourcePanel>(dialog, "isPanel");
                // Has to exist before the click, because the click brings up the file chooser and
                // the answer must be ready by then. Caption and filters can be read as soon as the
                // click returns.
                ModalAnswerer picker;
                picker.pickEveryFile(m_dir.path(), m_sPng);
                QTest::mouseClick(panel->selectFileButton(), Qt::LeftButton);
                caption = picker.pickerCaption;
                filters = picker.pickerFilters;
                preview = namedChild<QLabel>(dialog, "lblPreview")->pixmap(Qt::ReturnByValue).size();
                press(dialog, QDialogButtonBox::Ok);
            });

        QCOMPARE(opened, QStringLiteral("PxdImagePropDialog"));
        QCOMPARE(title, QStringLiteral("Image properties"));
        QCOMPARE(shownLabel, QStringLiteral("IMAGE"));
        QCOMPARE(caption, QStringLiteral("Select image file"));
        QCOMPARE(filters, QStringList{QLatin1String(kImageFilter)});
        QCOMPARE(preview, QSize(160, 40));
        // Choosing a file keeps the resource static: the path goes into the item's text and the
        // picture itself, unscaled, into its data. The 160 x 40 version belongs to the preview.
        QCOMPARE(item->itemData()->resource, int(PagrexStaticResource));
        QCOMPARE(item->text(), m_sPng);
        QCOMPARE(imageData(item)->pixmap.size(), QSize(400, 100));
        QVERIFY(d.doc->isModified());
    }

    // The format number doubles as the row of the format combo. Plain literals streamed into a row
    // are stored as QString, which is what the caption and filter columns expect.
    void chooserFollowsTheFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("svg");
        QTest::addColumn<QSize>("preview");
        QTest::newRow("binary") << 0 << "Select image file" << kImageFilter << false << QSize(160, 40);
        QTest::newRow("base64") << 1 << "Select image file" << kImageFilter << false << QSize(160, 40);
        QTest::newRow("svg") << 2 << "Select SVG file" << kSvgFilter << true << QSize(160, 160);
    }

    void chooserFollowsTheFormat()
    {
        QFETCH(int, format);
        QFETCH(QString, caption);
        QFETCH(QString, filter);
        QFETCH(bool, svg);
        QFETCH(QSize, preview);
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        Dialog g = open(item, d);
        // Set before the click, since the caption and the filter of the chooser are expected to
        // match the format current at that moment.
        g.w<QComboBox>("comboFormat")->setCurrentIndex(format);

        const QString target = svg ? m_sSvg : m_sPng;
        {
            // The inner block ends the answerer's life before the text and the preview are
            // examined.
            ModalAnswerer picker;
            picker.pickEveryFile(m_dir.path(), target);
            QTest::mouseClick(g.panel()->selectFileButton(), Qt::LeftButton);
            QCOMPARE(picker.pickerCaption, caption);
            QCOMPARE(picker.pickerFilters, QStringList{filter});
        }
        QCOMPARE(g.resource()->text(), target);
        QCOMPARE(g.previewSize(), preview);
        if (svg) {
            // The drawing fills the top of the square, scaled to 160 x 80.
            const QImage shown = g.preview();
            // With the band covering rows 0 to 79, (80, 40) is its middle and (80, 120) the middle
            // of the empty lower half. Checking both catches a drawing that is stretched over the
            // square or centred in it.
            QCOMPARE(shown.pixelColor(80, 40), QColor(Qt::blue));
            QCOMPARE(shown.pixelColor(80, 120), QColor(Qt::white));
        }
    }

    void cancelledChooserChangesNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("binary") << 0;
        QTest::newRow("svg") << 2;
    }

    // Covers two cancels in one dialog: first that of the file chooser, then that of the
    // properties dialog itself.
    void cancelledChooserChangesNothing()
    {
        QFETCH(int, format);
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        // The item gets a pixmap as well as SVG bytes, so both formats have something to preview.
        item->setText(m_sPng);
        imageData(item)->pixmap = stripe();
        imageData(item)->format = format;
        imageData(item)->svgData = kSvg;
        d.doc->setModified(false);
        Dialog g = open(item, d);
        const QImage before = g.preview();
        // Without this, two null images would compare equal below and the test would pass without
        // any preview.
        QVERIFY(!before.isNull());

        ModalAnswerer cancel;
        cancel.pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("QFileDialog");
        QTest::mouseClick(g.panel()->selectFileButton(), Qt::LeftButton);
        // Proves that the chooser did open; unchanged widgets would mean nothing if the click had
        // been ignored.
        QCOMPARE(cancel.dialogs.size(), 1);
        QCOMPARE(g.resource()->text(), m_sPng);
        QCOMPARE(g.preview(), before);

        // Cancelling the dialog itself leaves the item as it was.
        g.resource()->setText(m_sSvg);
        // Text and kind are both changed first, so that Cancel has something to discard. The enum
        // value serves as the combo row, which requires the rows to follow the enum's order.
        g.kinds()->setCurrentIndex(PagrexFileResource);
        g.press(QDialogButtonBox::Cancel);
        QCOMPARE(item->text(), m_sPng);
        QCOMPARE(item->itemData()->resource, int(PagrexStaticResource));
        QCOMPARE(imageData(item)->pixmap.size(), QSize(400, 100));
        QVERIFY(!d.doc->isModified());
    }

    void svgBytesAreStoredOnlyInSvgFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("stored");
        QTest::newRow("binary") << 0 << false;
        QTest::newRow("base64") << 1 << false;
        QTest::newRow("svg") << 2 << true;
    }

    // The item starts with other SVG bytes. In formats 0 and 1 these must survive OK, neither
    // replaced by the loaded file nor cleared; in format 2 they must equal the file byte for byte.
    void svgBytesAreStoredOnlyInSvgFormat()
    {
        QFETCH(int, format);
        QFETCH(bool, stored);
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        const QByteArray old("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        imageData(item)->svgData = old;
        Dialog g = open(item, d);
        g.w<QComboBox>("comboFormat")->setCurrentIndex(format);
        g.resource()->setText(m_sSvg);
        // The path was set as text and not chosen, so this click is the step that asks for the
        // file to be loaded.
        QTest::mouseClick(g.panel()->previewButton(), Qt::LeftButton);
        g.press(QDialogButtonBox::Ok);

        QCOMPARE(imageData(item)->format, format);
        QCOMPARE(imageData(item)->svgData, stored ? QByteArray(kSvg) : old);
    }

    // Kinds whose picture comes from a data source, directly or through a file name, lose the
    // stored pixmap on OK. The URL from a data source is the exception and keeps it.
    void kindDecidesTheStoredPicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("kept");
        QTest::newRow("static") << int(PagrexStaticResource) << true;
        QTest::newRow("data source") << int(PagrexDataSourceResource) << false;
        QTest::newRow("file") << int(PagrexFileResource) << true;
        QTest::newRow("file name from data source") << int(PagrexFileFromDataSourceResource) << false;
        QTest::newRow("parameter") << int(PagrexParameterResource) << true;
        QTest::newRow("URL") << int(PagrexUrlResource) << true;
        QTest::newRow("URL from data source") << int(PagrexUrlFromDataSourceResource) << true;
    }

    void kindDecidesTheStoredPicture()
    {
        QFETCH(int, kind);
        QFETCH(bool, kept);
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        imageData(item)->pixmap = stripe();
        Dialog g = open(item, d);
        g.kinds()->setCurrentIndex(kind);
        // The same text is used for each kind, so a different outcome can come from the kind
        // alone. The tests create no file of that name, so the kept pixmap is the one set above.
        g.resource()->setText(QStringLiteral("units.picture"));
        g.press(QDialogButtonBox::Ok);

        QCOMPARE(item->itemData()->resource, kind);
        QCOMPARE(item->text(), QStringLiteral("units.picture"));
        QCOMPARE(imageData(item)->pixmap.isNull(), !kept);
        if (kept)
            QCOMPARE(imageData(item)->pixmap.size(), QSize(400, 100));
    }

    void internalDocumentCannotBeChosen()
    {
        Designer d = openDesigner(false);
        Dialog g = open(image(d), d);
        auto *model = qobject_cast<QStandardItemModel *>(g.kinds()->model());
        QVERIFY(model);
        QList<int> offered;
        // The barred kind keeps its row and is merely disabled. Removing it could shift later rows
        // and break the use of enum values as row numbers.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->item(row)->isEnabled())
                offered << row;
        }
        // The parentheses keep the commas inside the braces from being taken as separators between
        // macro arguments.
        QCOMPARE(offered, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        QVERIFY(!(model->item(PagrexInternalResource)->flags() & Qt::ItemIsSelectable));
    }

    void aspectModeSetsAutomaticHeight_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("autoHeight");
        QTest::newRow("ignore") << "rbIgnoreAspect" << int(Qt::IgnoreAspectRatio) << false;
        QTest::newRow("keep") << "rbKeepAspect" << int(Qt::KeepAspectRatio) << false;
        QTest::newRow("expand") << "rbExpandAspect" << int(Qt::KeepAspectRatioByExpanding) << true;
    }

    void aspectModeSetsAutomaticHeight()
    {
        QFETCH(QString, radio);
        QFETCH(int, mode);
        QFETCH(bool, autoHeight);
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        // Start from the opposite, so that the dialog has to switch it.
        item->itemData()->autoHeight = !autoHeight;
        // Preselects a mode other than the one under test: the rows for ignore and keep start from
        // expand, the expand row starts from keep. A click without effect therefore can't pass.
        imageData(item)->aspectRatioMode = autoHeight ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding;
        Dialog g = open(item, d);
        QVERIFY(g.w<QGroupBox>("gbAspect")->isEnabled());
        auto *button = g.dialog->findChild<QRadioButton *>(radio);
        QVERIFY(button);
        // A radio button reacts to clicks on its indicator and label alone. It may be stretched
        // wider than these, so the click goes near the left edge instead of the centre.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
        QVERIFY(button->isChecked());
        g.press(QDialogButtonBox::Ok);

        QCOMPARE(imageData(item)->aspectRatioMode, mode);
        QCOMPARE(item->itemData()->autoHeight, autoHeight);
    }

    // Combo rows 0, 1 and 2 stand for left, centre, right and for top, middle, bottom. The sizes
    // include "40%" and "8em" because they are stored as typed text, not as numbers.
    void htmlOutputAndTransformation_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("alignment");
        QTest::newRow("empty") << "" << "" << 0 << 0 << false << false << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("centre bottom") << "120" << "40%" << 1 << 2 << true << true
                                       << int(Qt::AlignHCenter | Qt::AlignBottom);
        QTest::newRow("right middle") << "" << "8em" << 2 << 1 << false << true
                                      << int(Qt::AlignRight | Qt::AlignVCenter);
    }

    void htmlOutputAndTransformation()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(bool, smooth);
        QFETCH(bool, pinned);
        QFETCH(int, alignment);
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        // Filled beforehand so that the row with empty sizes has to erase real values. Alignment
        // and transformation likewise start from values that differ from the expected ones.
        imageData(item)->htmlWidth = "300";
        imageData(item)->htmlHeight = "200";
        imageData(item)->alignment = Qt::AlignRight | Qt::AlignBottom;
        imageData(item)->transformMode = smooth ? Qt::FastTransformation : Qt::SmoothTransformation;
        Dialog g = open(item, d);
        QCOMPARE(g.w<QLineEdit>("wHtmlWidth")->text(), QStringLiteral("300"));
        QCOMPARE(g.w<QComboBox>("comboHAlign")->currentIndex(), 2);
        QCOMPARE(g.w<QComboBox>("comboVAlign")->currentIndex(), 2);

        // Typing adds to what a field holds; without clearing, "300" followed by "120" would give
        // "300120".
        for (const char *name : {"wHtmlWidth", "wHtmlHeight"})
            g.w<QLineEdit>(name)->clear();
        QTest::keyClicks(g.w<QLineEdit>("wHtmlWidth"), width);
        QTest::keyClicks(g.w<QLineEdit>("wHtmlHeight"), height);
        g.w<QComboBox>("comboHAlign")->setCurrentIndex(horizontal);
        g.w<QComboBox>("comboVAlign")->setCurrentIndex(vertical);
        g.w<QRadioButton>(smooth ? "rbSmoothTran" : "rbFastTran")->click();
        g.w<QCheckBox>("cbPinToRight")->setChecked(pinned);
        g.press(QDialogButtonBox::Ok);

        QCOMPARE(imageData(item)->htmlWidth, width.toLatin1());
        QCOMPARE(imageData(item)->htmlHeight, height.toLatin1());
        QCOMPARE(imageData(item)->alignment, alignment);
        QCOMPARE(imageData(item)->transformMode, int(smooth ? Qt::SmoothTransformation : Qt::FastTransformation));
        // The pin is read from the item itself, unlike the settings above, which live in its image
        // data.
        QCOMPARE(item->pinToRight(), pinned);
    }

    // Checks both directions: the stored condition has to appear in the nested panel, and the
    // edited one has to come back on OK.
    void printConditionGoesThroughThePanel()
    {
        Designer d = openDesigner(false);
        PagrexItem *item = image(d);
        item->itemData()->printWhen = QStringLiteral("$P{Logo} == 1");
        Dialog g = open(item, d);
        auto *panel = g.w<PxdPrintWhenPanel>("printWhenPanel");
        auto *printWhen = namedChild<QLineEdit>(panel, "printWhen");
        QCOMPARE(printWhen->text(), QStringLiteral("$P{Logo} == 1"));
        printWhen->setText(QStringLiteral("$P{Logo} == 2"));
        g.press(QDialogButtonBox::Ok);
        QCOMPARE(item->itemData()->printWhen, QStringLiteral("$P{Logo} == 2"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PxdImagePropDialog)
#include "tst_pxdimagepropdialog.moc"
