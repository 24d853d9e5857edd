// The picture viewer through its real buttons, slider and shortcuts.
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "lots/zlcimgviewerdlg.h"

namespace {

// Encodes a solid red picture in memory, so each test fixes the pixel size that the expected label
// sizes are worked out from.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save() can encode into it, and its writes land
    // directly in bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_ZlcImgViewerDlg : public QObject
{
    Q_OBJECT

private slots:
    void zoomInSteps();
    void zoomOutSteps();
    void sliderBetweenSteps();
    void rotateAndReset();
    void notAPicture();
};

namespace {

struct Viewer {
    ZlcImgViewerDlg dialog;
    // A missed activation gives no failure here, just a warning. The key-driven tests then stall
    // at their first key, while mouse clicks still reach the buttons.
    explicit Viewer(const QByteArray &bytes) : dialog(bytes)
    {
        dialog.show();
        dialog.activateWindow();
        // Shortcuts reach only the active window.
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("viewer not active");
    }
    // Finds by object name and returns null for an unknown one, so renaming a button in the dialog
    // breaks these tests.
    QPushButton *button(const char *pName) { return dialog.findChild<QPushButton *>(QLatin1String(pName)); }
    QString levelText() { return dialog.findChild<QLabel *>(QStringLiteral("lbl_ZoomLevel"))->text(); }
    QSize labelSize() { return dialog.pictureLabel()->size(); }
};

} // namespace

void tst_ZlcImgViewerDlg::zoomInSteps()
{
    Viewer viewer(pngBytes(400, 300));
    QCOMPARE(viewer.labelSize(), QSize(400, 300));
    QPushButton *pIn = viewer.button("btn_ZoomIn");
    // The steps are powers of 1.25 rounded for the result, not rounded and multiplied again:
    // 1.25^7 is 4.768, so 4.77, whereas 3.81 * 1.25 would give 4.76. The tenth power, 9.31, is cut
    // to the upper limit 8.0.
    const double expected[] = {1.25, 1.56, 1.95, 2.44, 3.05, 3.81, 4.77, 5.96, 7.45, 8.0};
    for (double step : expected) {
        QVERIFY(pIn->isEnabled());
        QTest::mouseClick(pIn, Qt::LeftButton);
        QCOMPARE(viewer.dialog.zoom(), step);
    }
    QCOMPARE(viewer.labelSize(), QSize(3200, 2400));
    QVERIFY(!pIn->isEnabled());
    QCOMPARE(viewer.levelText(), QStringLiteral("800 %"));
    // The disabled button would swallow a click, so the slot is called directly to show that it
    // keeps the limit by itself.
    viewer.dialog.OnZoomIn();
    QCOMPARE(viewer.dialog.zoom(), 8.0);
}

void tst_ZlcImgViewerDlg::zoomOutSteps()
{
    Viewer viewer(pngBytes(400, 300));
    // Powers of 0.8, rounded the same way: 0.8^7 is 0.2097, so 0.21. The eighth, 0.168, is raised
    // to the lower limit 0.2.
    const double expected[] = {0.8, 0.64, 0.51, 0.41, 0.33, 0.26, 0.21, 0.2};
    for (double step : expected) {
        // The standard Zoom Out key.
        QTest::keySequence(&viewer.dialog, QKeySequence::ZoomOut);
        // A button's shortcut clicks it after its short press animation.
        QTRY_COMPARE(viewer.dialog.zoom(), step);
    }
    QVERIFY(!viewer.button("btn_ZoomOut")->isEnabled());
    QCOMPARE(viewer.labelSize(), QSize(80, 60));
}

void tst_ZlcImgViewerDlg::sliderBetweenSteps()
{
    Viewer viewer(pngBytes(400, 300));
    auto *pSlider = viewer.dialog.findChild<QSlider *>(QStringLiteral("hsl_Zoom"));
    // 137 lies between two steps and is taken as it is: 400 * 1.37 is 548 and 300 * 1.37 is 411.
    pSlider->setValue(137);
    QCOMPARE(viewer.levelText(), QStringLiteral("137 %"));
    QCOMPARE(viewer.labelSize(), QSize(548, 411));
    // From 1.37 the button goes to the next step up, 1.56, and does not multiply to 1.71. The
    // slider has to follow.
    QTest::mouseClick(viewer.button("btn_ZoomIn"), Qt::LeftButton);
    QCOMPARE(viewer.dialog.zoom(), 1.56);
    QCOMPARE(pSlider->value(), 156);
    pSlider->setValue(137);
    // Downwards it lands on the step below, 1.25, instead of 1.37 * 0.8.
    QTest::mouseClick(viewer.button("btn_ZoomOut"), Qt::LeftButton);
    QCOMPARE(viewer.dialog.zoom(), 1.25);
    QCOMPARE(viewer.levelText(), QStringLiteral("125 %"));
}

void tst_ZlcImgViewerDlg::rotateAndReset()
{
    Viewer viewer(pngBytes(400, 300));
    QTest::mouseClick(viewer.button("btn_RotRight"), Qt::LeftButton);
    QCOMPARE(viewer.labelSize(), QSize(300, 400));
    QTest::mouseClick(viewer.button("btn_ZoomIn"), Qt::LeftButton);
    // The zoom applies to the turned picture: 300 * 1.25 is 375 and 400 * 1.25 is 500.
    QCOMPARE(viewer.labelSize(), QSize(375, 500));
    // Resetting the zoom keeps the rotation, so the size returns to 300 x 400 and not to 400 x
    // 300.
    QTest::keyClick(&viewer.dialog, Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(viewer.dialog.zoom(), 1.0);
    QCOMPARE(viewer.labelSize(), QSize(300, 400));
    QTest::keyClick(&viewer.dialog, Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(viewer.labelSize(), QSize(400, 300));
}

void tst_ZlcImgViewerDlg::notAPicture()
{
    Viewer viewer(QByteArray("not a picture at all"));
    // Unreadable bytes still give a working dialog at zoom 1.0, with a null pixmap that zooming
    // leaves at size 0 x 0.
    QCOMPARE(viewer.dialog.zoom(), 1.0);
    QVERIFY(viewer.dialog.pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
    QTest::mouseClick(viewer.button("btn_ZoomIn"), Qt::LeftButton);
    QCOMPARE(viewer.labelSize(), QSize(0, 0));
}

QTEST_MAIN(tst_ZlcImgViewerDlg)
#include "tst_zlcimgviewerdlg.moc"
