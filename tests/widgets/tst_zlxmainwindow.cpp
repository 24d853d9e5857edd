/*
 * Drives a ZlxMainWindow and its title bar with synthetic events and checks geometry, cursor
 * shapes, button images and saved settings. A test that needs a starting state writes it with
 * store(), constructs the frame, which reads it, and then acts through hover(), mouse() or QTest
 * clicks. The settings file outlives each frame, because the frame's destructor writes to it, so
 * init() empties it before every run. main() sets the scale factor before the application object
 * exists, since the sizes used here need a large logical screen.
 */
#include "widgets/zlxmainwindow.h"
#include "widgets/zlxmainwindowtitlebar.h"

#include <QHoverEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

namespace {
// QSettings can be neither copied nor moved, so returning it by value relies on C++17's guaranteed
// elision. XDG_CONFIG_HOME must be set, and the path must be the one the frame itself uses.
QSettings iniFile()
{
    return QSettings(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kelvaro/KelvaroZQM.conf"),
                     QSettings::IniFormat);
}

void store(const QString &sKey, const QVariant &value)
{
    QSettings settings = iniFile();
    settings.setValue(sKey, value);
    // Written out at once, so that a frame constructed next finds the value in the file.
    settings.sync();
}

// pButton is an object name. A tool button of that name must exist, because the search result is
// used without a check.
QString sheetOf(ZlxMainWindow &frame, const char *pButton)
{
    return frame.findChild<QToolButton *>(QLatin1String(pButton))->styleSheet();
}

int outerMargin(ZlxMainWindow &frame)
{
    return frame.layout()->contentsMargins().left();
}

// The parameters run from old to new, while QHoverEvent takes the new position first.
void hover(ZlxMainWindow &frame, const QPoint &from, const QPoint &to)
{
    QHoverEvent event(QEvent::HoverMove, to, from);
    QApplication::sendEvent(&frame, &event);
}

// pos is local to target. The global position is worked out at the moment of sending, so it takes
// in any move the window has made since the last event. buttons is what is still held after the
// event, hence NoButton on a release.
void mouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A point of the title bar that no child covers.
QPoint emptyTitleSpot(ZlxMainWindowTitleBar *bar)
{
    return QPoint(bar->menuBar()->geometry().right() + 10, bar->height() / 2);
}
} // namespace

class tst_ZlxMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Without it, the size and
    // state written by one frame's destructor would be the next frame's starting state.
    void init()
    {
        QSettings settings = iniFile();
        settings.clear();
        settings.sync();
    }

    void contentGetsTheTitleBarMenuBar()
    {
        QMenuBar *given = nullptr;
        QWidget *givenParent = nullptr;
        // The factory runs inside the constructor, so both captured pointers are set once the
        // frame exists.
        ZlxMainWindow frame([&](QMenuBar *pMenuBar, QWidget *pParent) -> QWidget * {
            given = pMenuBar;
            givenParent = pParent;
            return new QLabel(QStringLiteral("content"), pParent);
        });
        QCOMPARE(given, frame.titleBar()->menuBar());
        QCOMPARE(givenParent, &frame);
        QVERIFY(frame.findChild<QWidget *>(QStringLiteral("ContentWidget"))->isAncestorOf(frame.content()));
    }

    // The logical screen is 3200 x 2400. A saved size that is too big in one direction only is
    // dropped whole: 5000 x 1000 gives 2560 x 1920, and the height of 1000 is not kept.
    void initialSize_data()
    {
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<bool>("fits");
        QTest::newRow("larger than the screen") << QSize(5000, 5000) << false;
        QTest::newRow("wider than the screen") << QSize(5000, 1000) << false;
        QTest::newRow("fits") << QSize(2000, 1000) << true;
    }
    void initialSize()
    {
        QFETCH(QSize, saved);
        QFETCH(bool, fits);
        store(QStringLiteral("zlxmainwin/size"), saved);
        const QRect screen = QGuiApplication::screens().first()->geometry();
        const QSize expected = fits ? saved : QSize(int(screen.width() * 0.8), int(screen.height() * 0.8));
        ZlxMainWindow frame;
        QCOMPARE(frame.size(), expected);
        // Centred on the first screen: 2000 x 1000 lands at ((3200 - 2000) / 2, (2400 - 1000) / 2)
        // = (600, 700).
        QCOMPARE(frame.pos(), QPoint((screen.width() - expected.width()) / 2,
                                     (screen.height() - expected.height()) / 2));
        QCOMPARE(outerMargin(frame), 5);
        QCOMPARE(frame.minimumSize(), QSize(1366, 768));
    }

    // The drop shadow lies in the margins, darkest next to the content's
    // lower right edge and fading outwards; the content stays opaque.
    void shadowInTheMargins()
    {
        ZlxMainWindow frame;
        frame.resize(1400, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        frame.render(&image);
        const int bottom = frame.height() - 5; // first margin row
        const int x = frame.width() / 2;
        const int nearAlpha = qAlpha(image.pixel(x, bottom));
        // With a height of 900 this compares row 895, next to the content, with row 899, the
        // outermost one.
        const int farAlpha = qAlpha(image.pixel(x, frame.height() - 1));
        QVERIFY2(nearAlpha > farAlpha && farAlpha > 0, qPrintable(QStringLiteral("%1 %2").arg(nearAlpha).arg(farAlpha)));
        QVERIFY(nearAlpha <= 50);
        QCOMPARE(qAlpha(image.pixel(x, frame.height() / 2)), 255);
        QVERIFY(!frame.findChild<QWidget *>(QStringLiteral("ContentWidget"))->graphicsEffect());
    }

    // Margin, title bar state and button picture must change together: 0 and the restore picture
    // while maximised, 5 and the maximise picture after the double click.
    void maximisedAtStartAndRestoredByDoubleClick()
    {
        store(QStringLiteral("zlxmainwin/maximized"), true);
        ZlxMainWindow frame;
        frame.show();
        QVERIFY(frame.isMaximized());
        QCOMPARE(outerMargin(frame), 0);
        QVERIFY(sheetOf(frame, "ZlxBtnMax").contains(QLatin1String("a-restore-normal.png")));

        QTest::mouseDClick(frame.titleBar(), Qt::LeftButton, {}, emptyTitleSpot(frame.titleBar()));
        QCOMPARE(outerMargin(frame), 5);
        QVERIFY(!frame.titleBar()->isMaximized());
        QVERIFY(sheetOf(frame, "ZlxBtnMax").contains(QLatin1String("a-maximize-normal.png")));
    }

    void dragByTheTitleBar_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void dragByTheTitleBar()
    {
        QFETCH(bool, maximized);
        store(QStringLiteral("zlxmainwin/size"), QSize(1500, 900));
        store(QStringLiteral("zlxmainwin/maximized"), maximized);
        ZlxMainWindow frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ZlxMainWindowTitleBar *bar = frame.titleBar();
        const QPoint before = frame.pos();
        const QPoint spot = emptyTitleSpot(bar);
        mouse(bar, QEvent::MouseButtonPress, spot, Qt::LeftButton);
        mouse(bar, QEvent::MouseMove, spot + QPoint(40, 30), Qt::LeftButton);
        // The same local spot now lies further on globally if the frame has moved; the release
        // must not move it a second time.
        mouse(bar, QEvent::MouseButtonRelease, spot + QPoint(40, 30), Qt::NoButton);
        QCOMPARE(frame.pos(), maximized ? before : before + QPoint(40, 30));
    }

    // fromBottomRight counts back from the last pixel, so (3, 3) in a 1500 x 900 frame is (1496,
    // 896). fromLeft replaces x by 3, and y = -1 means that y comes from the offset too. The last
    // two rows expect the plain arrow: neither the top edge nor the strip beside the title bar
    // offers a resize.
    void edgeCursor_data()
    {
        QTest::addColumn<QPoint>("fromBottomRight"); // offsets from the frame's bottom-right corner
        QTest::addColumn<bool>("fromLeft");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("shape");
        QTest::newRow("bottom-right corner") << QPoint(3, 3) << false << -1 << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left corner") << QPoint(0, 3) << true << -1 << int(Qt::SizeBDiagCursor);
        QTest::newRow("right edge") << QPoint(3, 0) << false << 300 << int(Qt::SizeHorCursor);
        QTest::newRow("left edge") << QPoint(0, 0) << true << 300 << int(Qt::SizeHorCursor);
        QTest::newRow("bottom edge") << QPoint(700, 3) << false << -1 << int(Qt::SizeVerCursor);
        QTest::newRow("top edge") << QPoint(700, 0) << false << 2 << int(Qt::ArrowCursor);
        QTest::newRow("right edge beside the title bar") << QPoint(3, 0) << false << 20 << int(Qt::ArrowCursor);
    }
    void edgeCursor()
    {
        QFETCH(QPoint, fromBottomRight);
        QFETCH(bool, fromLeft);
        QFETCH(int, y);
        QFETCH(int, shape);
        store(QStringLiteral("zlxmainwin/size"), QSize(1500, 900));
        ZlxMainWindow frame;
        frame.show();
        const int x = fromLeft ? 3 : frame.width() - 1 - fromBottomRight.x();
        const QPoint pos(x, y < 0 ? frame.height() - 1 - fromBottomRight.y() : y);
        hover(frame, pos + QPoint(1, 1), pos);
        QCOMPARE(int(frame.cursor().shape()), shape);
    }

    // Pulling the left edge 300 pixels inwards would leave 1500 - 300 = 1200, below the minimum of
    // 1366. The edge must stop after 134 pixels while the right one stays put.
    void shrinkingFromTheLeftStopsAtTheMinimumWidth()
    {
        store(QStringLiteral("zlxmainwin/size"), QSize(1500, 900));
        ZlxMainWindow frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const int right = frame.geometry().right();
        const QPoint start(3, 400);
        hover(frame, start + QPoint(1, 0), start);
        mouse(&frame, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Movement with the button down is sent as a hover event too, not as a mouse move.
        hover(frame, start, start + QPoint(300, 0));
        mouse(&frame, QEvent::MouseButtonRelease, start + QPoint(300, 0), Qt::NoButton);
        // Keeps the event loop running until the width fits or time runs out, since the new
        // geometry need not be in place at once.
        QTRY_COMPARE(frame.width(), 1366);
        QCOMPARE(frame.geometry().right(), right);
    }

    void deactivationShowsTheInactiveImages_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QString>("maxImage");
        QTest::newRow("normal") << false << QStringLiteral("maximize");
        QTest::newRow("maximised") << true << QStringLiteral("restore");
    }
    void deactivationShowsTheInactiveImages()
    {
        QFETCH(bool, maximized);
        QFETCH(QString, maxImage);
        store(QStringLiteral("zlxmainwin/maximized"), maximized);
        ZlxMainWindow frame;
        QEvent deactivate(QEvent::WindowDeactivate);
        // Sent straight to a frame that is never shown, so the result does not depend on how the
        // window system activates windows.
        QApplication::sendEvent(&frame, &deactivate);
        QVERIFY(sheetOf(frame, "ZlxBtnClose").contains(QLatin1String("url(:/i-close-normal.png)")));
        QVERIFY(sheetOf(frame, "ZlxBtnMin").contains(QLatin1String("url(:/i-minimize-normal.png)")));
        QVERIFY(sheetOf(frame, "ZlxBtnMax").contains(QStringLiteral("url(:/i-%1-normal.png)").arg(maxImage)));
        QVERIFY(frame.titleBar()->styleSheet().contains(QLatin1String("#0063B1")));
        // Every image a sheet names is in the bundle.
        for (const char *state : {"close", "minimize", "maximize", "restore"})
            QVERIFY(QFile::exists(QStringLiteral(":/i-%1-normal.png").arg(QLatin1String(state))));

        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&frame, &activate);
        QVERIFY(sheetOf(frame, "ZlxBtnClose").contains(QLatin1String("url(:/a-close-hover.png)")));
        QVERIFY(sheetOf(frame, "ZlxBtnMax").contains(QStringLiteral("url(:/a-%1-pressed.png)").arg(maxImage)));
        // Finds inactive pictures only as long as no active picture name contains these two
        // characters.
        QVERIFY(!sheetOf(frame, "ZlxBtnMin").contains(QLatin1String("i-")));
    }

    void destructorWritesSizeAndState()
    {
        store(QStringLiteral("zlxmainwin/size"), QSize(1500, 900));
        {
            // The inner scope ends the frame, so its destructor has written the settings before
            // they are read. 1400 x 800 lies above the minimum of 1366 x 768, so the resize is not
            // clamped.
            ZlxMainWindow frame;
            frame.resize(1400, 800);
        }
        QSettings settings = iniFile();
        QCOMPARE(settings.value(QStringLiteral("zlxmainwin/size")).toSize(), QSize(1400, 800));
        // A missing key would also read as false, so its presence is checked separately.
        QVERIFY(settings.contains(QStringLiteral("zlxmainwin/maximized")));
        QCOMPARE(settings.value(QStringLiteral("zlxmainwin/maximized")).toBool(), false);
    }

    void closeButtonClosesTheFrame()
    {
        ZlxMainWindow frame;
        frame.show();
        QTest::mouseClick(frame.findChild<QToolButton *>(QStringLiteral("ZlxBtnClose")), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
    }
};

int main(int argc, char *argv[])
{
    // The offscreen screen is 800 x 600; a quarter scale gives a logical
    // screen larger than the frame's minimum size.
    qputenv("QT_SCALE_FACTOR", "0.25");
    // Qt reads the scale factor while this object is built, so the variable has to be set first.
    // 800 / 0.25 and 600 / 0.25 give the 3200 x 2400 on which the expected sizes rest.
    QApplication app(argc, argv);
    tst_ZlxMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zlxmainwindow.moc"
