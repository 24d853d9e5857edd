/*
 * Drives the widgets, the proxy style, the theme icon lookup and the frame style sheet builder
 * through their public calls and synthetic events, then compares colours, positions, indexes and
 * strings with fixed expectations. The sliding cases share a small fixture with three pages; the
 * header cases share a helper that works the context menu from a timer while the click that opened
 * it is still being handled. Slots with a matching _data slot run once per data row. Geometry at
 * the start of a slide is checked before the event loop runs again, and the end state only after
 * the finishing signal.
 */
#include "widgets/zlxcmbboxtableview.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxfusionproxystyle.h"
#include "widgets/zlxheaderview.h"
#include "widgets/zlxlinkbutton.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxstackedwidget.h"
#include "widgets/zlxthemeicon.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QMenu>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QtTest>

namespace {
// A stacked widget of three plain pages, shown at a known size.
struct Pages {
    ZlxStackedWidget stack;
    Pages()
    {
        // The stack takes ownership of the pages, so nothing here deletes them.
        for (int i = 0; i < 3; ++i)
            stack.addWidget(new QWidget);
        stack.resize(300, 200);
        stack.setSpeed(30);
        // Child pages count as visible only while the stack itself is shown; without this, checks
        // that a page was hidden would pass for the wrong reason.
        stack.show();
    }
    // The spy exists only from this call on, so call it after starting a slide and before the
    // event loop runs again. A signal sent earlier is not counted, and the wait then ends with
    // false after 2000 ms.
    bool waitForSlide() { return QSignalSpy(&stack, &ZlxStackedWidget::animationFinished).wait(2000); }
};

// The parent owns the model and the model owns its items. Texts carry their zero-based place: row
// 1, column 2 holds "r1c2".
QStandardItemModel *threeColumns(QObject *parent)
{
    auto *model = new QStandardItemModel(2, 3, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            model->setItem(row, col, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(col)));
    return model;
}

// titles and checked run in parallel, one entry per action in menu order. If no menu is there when
// the timer fires, found stays false and both lists stay empty.
struct MenuSeen {
    bool found = false;
    QStringList titles;
    QList<bool> checked;
};

// Right-clicks the header; while its menu runs, records what it offers and
// clicks the entry titled sChoose (or just closes the menu).
MenuSeen rightClickHeader(ZlxHeaderView *header, const QString &sChoose = QString())
{
    MenuSeen seen;
    // Armed before the click, because the click has to stay inside the menu's own event loop until
    // this lambda ends it. The lambda fills the local result by reference, and the function
    // returns it straight after the click.
    QTimer::singleShot(50, header, [&seen, header, sChoose]() {
        auto *menu = header->findChild<QMenu *>(QStringLiteral("ZlxHeaderViewMenu"));
        if (!menu)
            return;
        seen.found = true;
        QAction *target = nullptr;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            seen.titles << action->text();
            seen.checked << action->isChecked();
            if (action->text() == sChoose)
                target = action;
        }
        // The click goes through the menu's geometry, so the action is triggered as a user would
        // do it. Without a target the menu must still be closed, or the call below would not come
        // back.
        if (target)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
        else
            menu->close();
    });
    // A header view is a scroll area, so mouse events belong to its viewport. The point (5, 5)
    // lies in the first column's section.
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    return seen;
}
} // namespace

class tst_ZlxWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Index -1 wraps round to the last page, here 2 of 0 to 2. That page starts one frame width to
    // the left, at x = -width, y = 0.
    void slideToMinusOneEntersFromTheLeft()
    {
        Pages p;
        p.stack.slideInIdx(-1);
        QVERIFY(p.stack.isSliding());
        QCOMPARE(p.stack.widget(2)->pos(), QPoint(-p.stack.frameRect().width(), 0));
        QVERIFY(p.waitForSlide());
        QCOMPARE(p.stack.currentIndex(), 2);
        // The page that was left must be hidden and moved back to the origin; otherwise it would
        // still sit outside the frame when it is shown next.
        QVERIFY(!p.stack.widget(0)->isVisible());
        QCOMPARE(p.stack.widget(0)->pos(), QPoint(0, 0));
    }

    // The second request is dropped, not queued: the stack ends on page 1, and no slide towards
    // page 2 is running once the first has finished.
    void secondSlideDuringASlideIsIgnored()
    {
        Pages p;
        p.stack.slideInIdx(1);
        p.stack.slideInIdx(2);
        QVERIFY(p.waitForSlide());
        QCOMPARE(p.stack.currentIndex(), 1);
        QVERIFY(!p.stack.isSliding());
    }

    void slideNextOnLastPage_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("expected");
        QTest::newRow("no wrap") << false << 2;
        QTest::newRow("wrap") << true << 0;
    }
    void slideNextOnLastPage()
    {
        QFETCH(bool, wrap);
        QFETCH(int, expected);
        Pages p;
        p.stack.setCurrentIndex(2);
        p.stack.setWrap(wrap);
        p.stack.slideInNext();
        // Without wrap no slide starts at all, so waiting for the signal would only time out. That
        // is why the wait sits inside the branch below, while the final index is checked for both
        // rows.
        QCOMPARE(p.stack.isSliding(), wrap);
        if (wrap) {
            // Entering from the right.
            QCOMPARE(p.stack.widget(0)->pos(), QPoint(p.stack.frameRect().width(), 0));
            QVERIFY(p.waitForSlide());
        }
        QCOMPARE(p.stack.currentIndex(), expected);
    }

    void verticalSlideMovesByOneFrameHeight()
    {
        Pages p;
        p.stack.setVerticalMode();
        p.stack.slideInNext();
        const int h = p.stack.frameRect().height();
        // The greater index enters from above.
        QCOMPARE(p.stack.widget(1)->pos(), QPoint(0, -h));
        // The group is looked up as a child of the stack while the slide runs, so this has to come
        // before the wait.
        auto *group = p.stack.findChild<QParallelAnimationGroup *>();
        QVERIFY(group);
        QCOMPARE(group->animationCount(), 2);
        for (int i = 0; i < 2; ++i) {
            auto *move = qobject_cast<QPropertyAnimation *>(group->animationAt(i));
            // Both pages travel the same distance downwards: the new one from -h to 0, the old one
            // from 0 to h. Comparing only the difference leaves open which animation comes first
            // in the group.
            QCOMPARE(move->endValue().toPoint() - move->startValue().toPoint(), QPoint(0, h));
        }
        QVERIFY(p.waitForSlide());
        QCOMPARE(p.stack.currentIndex(), 1);
    }

    void headerMenuListsAndTogglesColumns()
    {
        QTableView table;
        table.setModel(threeColumns(&table));
        // The set names columns the menu leaves out: {1} drops "B", so only "A" and "C" are
        // offered.
        auto *header = new ZlxHeaderView(&table, {1});
        table.setHorizontalHeader(header);
        table.show();

        MenuSeen first = rightClickHeader(header, QStringLiteral("C"));
        QVERIFY(first.found);
        QCOMPARE(first.titles, QStringList({QStringLiteral("A"), QStringLiteral("C")}));
        QCOMPARE(first.checked, QList<bool>({true, true}));
        QVERIFY(header->isSectionHidden(2));

        // A hidden column stays in the list, unchecked, which is how it can be brought back.
        // Choosing "C" again shows section 2.
        MenuSeen second = rightClickHeader(header, QStringLiteral("C"));
        QCOMPARE(second.checked, QList<bool>({true, false}));
        QVERIFY(!header->isSectionHidden(2));
    }

    // With every column left out, a right click still opens a menu, just one without entries. No
    // title is passed, so the helper closes it.
    void headerMenuIsEmptyWhenAllColumnsAreLeftOut()
    {
        QTableView table;
        table.setModel(threeColumns(&table));
        auto *header = new ZlxHeaderView(&table, {0, 1, 2});
        table.setHorizontalHeader(header);
        table.show();
        MenuSeen seen = rightClickHeader(header);
        QVERIFY(seen.found);
        QVERIFY(seen.titles.isEmpty());
    }

    void comboPopupShowsHiddenColumnAgainAfterClosing()
    {
        QComboBox combo;
        auto *view = new ZlxCmbBoxTableView;
        combo.setModel(threeColumns(&combo));
        combo.setView(view);
        // The column is hidden only while the popup is open. After closing, the view must show it
        // again, as the last check of this case demands.
        view->setHiddenColumn(0);
        combo.setCurrentIndex(1);
        combo.show();
        combo.showPopup();
        // Showing and hiding may need the event loop, so both states are polled, not read once.
        QTRY_VERIFY(view->isVisible());
        QVERIFY(view->isColumnHidden(0));
        combo.hidePopup();
        QTRY_VERIFY(!view->isVisible());
        QVERIFY(!view->isColumnHidden(0));
    }

    void labelClickAndSelectionFrame_data()
    {
        QTest::addColumn<bool>("selectable");
        QTest::newRow("selectable") << true;
        QTest::newRow("not selectable") << false;
    }
    // A click is reported in both rows; only a selectable label also becomes selected and draws
    // its frame.
    void labelClickAndSelectionFrame()
    {
        QFETCH(bool, selectable);
        QWidget host;
        // A white ground keeps the pixel test below clear: the frame colour can then come only
        // from the frame.
        host.setStyleSheet(QStringLiteral("background-color: white;"));
        auto *label = new ZlxQLabel(&host);
        label->setGeometry(0, 0, 60, 40);
        label->setSelectable(selectable);
        host.show();
        QSignalSpy clicked(label, &ZlxQLabel::clicked);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(30, 20));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(label->isSelected(), selectable);
        const QImage image = label->grab().toImage();
        // Pixel (1, 20) lies on the left edge, halfway down the 40 pixel height, where the
        // selection frame runs. The comparison gives a bool, so the "not selectable" row demands
        // that the frame colour is absent.
        QCOMPARE(image.pixelColor(1, 20) == QColor(QStringLiteral("#0B74CA")), selectable);

        label->clearSelection();
        QVERIFY(!label->isSelected());
    }

    void labelDoubleClick()
    {
        ZlxQLabel label;
        label.resize(60, 40);
        label.show();
        QSignalSpy doubleClicked(&label, &ZlxQLabel::doubleClicked);
        QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(doubleClicked.count(), 1);
    }

    void linkButtonColoursFollowTheMouse()
    {
        ZlxLinkButton button;
        button.setText(QStringLiteral("Open"));
        button.show();
        // QColor::name() returns lower-case hex digits, hence the conversion before comparing.
        auto colour = [&button]() { return button.palette().color(QPalette::WindowText).name().toUpper(); };
        QCOMPARE(colour(), QStringLiteral("#298FCC"));

        // Sent by hand, so the hover state does not depend on where the real pointer stands.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&button, &enter);
        QCOMPARE(colour(), QStringLiteral("#5E5E5E"));
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

        QSignalSpy clicked(&button, &ZlxLinkButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // The signal comes with the press: the count is already 1 before the button is released.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(colour(), QStringLiteral("#8D8D8D"));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // Release goes back to the idle colour, not the hover colour, although no leave event was
        // sent.
        QCOMPARE(colour(), QStringLiteral("#298FCC"));

        QEvent leave(QEvent::Leave);
        // Entering again gives the leave event a hover colour to undo; without it the button would
        // already be idle and the check would prove nothing.
        QApplication::sendEvent(&button, &enter);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(colour(), QStringLiteral("#298FCC"));
    }

    // For a combo box that is not editable, plain Fusion answers this hint with a non-zero value,
    // and the proxy must turn it into 0. The menu hint shows that another question passes through
    // unchanged.
    void proxyStyleDropsAPlainComboList()
    {
        ZlxFusionProxyStyle style(QStringLiteral("fusion"));
        QStyleOptionComboBox option;
        option.editable = false;
        QCOMPARE(style.styleHint(QStyle::SH_ComboBox_Popup, &option), 0);
        // The factory hands ownership to the caller, so the scoped pointer frees the style.
        QScopedPointer<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        QVERIFY(fusion->styleHint(QStyle::SH_ComboBox_Popup, &option) != 0);
        QCOMPARE(style.styleHint(QStyle::SH_Menu_Scrollable), fusion->styleHint(QStyle::SH_Menu_Scrollable));
    }

    // Pictures with a freedesktop counterpart come from the installed theme;
    // the others, and every picture when the theme lacks the name, stay ours.
    void themeIconsWithOwnPicturesAsFallback_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("themeName");
        QTest::newRow("menu") << ":/menu/exit.png" << "application-exit";
        QTest::newRow("tool button") << ":/btns/refresh.png" << "view-refresh";
        QTest::newRow("grid reset") << ":/btns/grdreset.png" << "edit-undo";
        QTest::newRow("save in a dialog") << ":/Images/apply.png" << "document-save";
        QTest::newRow("cancel in a dialog") << ":/Images/erase.png" << "edit-clear";
        QTest::newRow("no counterpart") << ":/btns/bsdx.png" << "";
    }

    void themeIconsWithOwnPicturesAsFallback()
    {
        QFETCH(QString, resource);
        QFETCH(QString, themeName);
        QCOMPARE(ZlxThemeIcon::themeName(resource), themeName);
        const QIcon icon = ZlxThemeIcon::icon(resource);
        // An icon taken from the theme carries its theme name, while one built from the program's
        // own picture has none. The pixmap check catches a name that resolves to no picture.
        if (!themeName.isEmpty()) {
            QCOMPARE(icon.name(), themeName);
            QVERIFY(!icon.pixmap(16, 16).isNull());
        } else {
            QVERIFY(icon.name().isEmpty());
        }
    }

    void adwaitaStandsInWithoutADesktopTheme()
    {
        // The returned icon is dropped: what counts is the theme QIcon is left with after a
        // lookup, which must have a name and hold "document-print".
        ZlxThemeIcon::icon(QStringLiteral(":/menu/exit.png"));
        QVERIFY(!QIcon::themeName().isEmpty());
        QVERIFY2(QIcon::hasThemeIcon(QStringLiteral("document-print")),
                 qPrintable(QIcon::themeName() + QStringLiteral(" has no document-print")));
    }

    void frameStyleSheet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("expected");
        // An empty colour falls back to white.
        QTest::newRow("kind 3, default colour")
            << "frm_Main" << 3 << ""
            << "QFrame#frm_Main { background-color: white; border: 1px solid #3AACEF;}";
        QTest::newRow("kind 2, own colour")
            << "frm_A" << 2 << "#123456" << "QFrame#frm_A { background-color: #123456; border: 1px solid #3AACEF;}";
        QTest::newRow("kind 1 keeps red")
            << "frm_Main" << 1 << "red"
            << "QFrame#frm_Main { background-color: red; border-top: 1px solid white; margin-left:1px; "
               "margin-right: 1px; margin-bottom: 1px; }";
        QTest::newRow("kind 0") << "f" << 0 << "" << "QFrame#f { background-color: white; }";
        // An unlisted kind gives an empty sheet, and so does an empty name, whatever the kind and
        // colour, since the selector is built from the name.
        QTest::newRow("kind 5") << "frm_Main" << 5 << "" << "";
        QTest::newRow("no name") << "" << 3 << "red" << "";
    }
    void frameStyleSheet()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, colour);
        QFETCH(QString, expected);
        // The text is compared exactly, spacing included: kinds 2 and 3 end in ";}", kinds 0 and 1
        // in "; }".
        QCOMPARE(ZlxFrameStyle::sheet(name, kind, colour), expected);
    }
};

// The widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_ZlxWidgets)
#include "tst_zlxwidgets.moc"
