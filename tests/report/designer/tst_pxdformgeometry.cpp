/*
 * Checks that window sizes and splitter positions are written to the settings file and read back
 * by a later instance, first through the connection dialog and then on PxdFormGeometry itself. The
 * values lie under "geometry/" and "geometry/splitter/" followed by a name. Settings are cleared
 * and a new main window is made for each test, while the credential store in memory stays current
 * for the whole run. The last test covers the fixed layout of the button panel.
 */
#include "designertestsupport.h"

#include "report/designer/pxdconnectiondialog.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdpanelbuttons.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

#include <memory>

using namespace DesignerTest;

class tst_PxdFormGeometry : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;
    std::unique_ptr<PxdMainWindow> m_pWindow;

    // Opens the settings file anew on each call. QSettings objects for the same file in one
    // process share their data, so a value just saved is seen here.
    static QSettings ini() { return QSettings(settingsPath(), QSettings::IniFormat); }

private slots:
    void initTestCase()
    {
        ZlcCredentialStore::setCurrent(&m_store);
    }

    void init()
    {
        // Cleared before the window is built, so that its constructor already finds empty
        // settings.
        clearSettings();
        m_pWindow = std::make_unique<PxdMainWindow>();
    }

    void cleanup()
    {
        m_pWindow.reset();
    }

    void cleanupTestCase()
    {
        // The store is a member of this object, so it is taken out of use before it is destroyed.
        ZlcCredentialStore::setCurrent(nullptr);
    }

    void cancelledDialogComesBackAsLeft()
    {
        {
            PxdConnectionDialog dialog(m_pWindow.get(), m_pWindow.get());
            dialog.show();
            dialog.resize(700, 500);
            // The window system may apply a resize late, so the size is waited for before the
            // dialog is closed.
            QTRY_COMPARE(dialog.size(), QSize(700, 500));
            // Moves the splitter well away from its first-use position, whose left part is 150
            // wide.
            dialog.findChild<QSplitter *>(QStringLiteral("splitter"))->setSizes({260, 400});
            auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            buttons->button(QDialogButtonBox::Cancel)->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // The first dialog has been destroyed by now, so the values must have been stored on
        // cancelling or closing.
        const QSettings settings = ini();
        QVERIFY(settings.contains(QStringLiteral("geometry/PxdSqlConnectionDialogUI")));
        QVERIFY(settings.contains(QStringLiteral("geometry/splitter/PxdSqlConnectionDialogUI")));

        PxdConnectionDialog again(m_pWindow.get(), m_pWindow.get());
        again.show();
        QTRY_COMPARE(again.size(), QSize(700, 500));
        const QList<int> sizes = again.findChild<QSplitter *>(QStringLiteral("splitter"))->sizes();
        QCOMPARE(sizes.size(), 2);
        // The splitter fits the requested sizes to the room it has, so no exact width is expected,
        // only one that differs from the first-use 150.
        QVERIFY2(sizes.first() != 150, "the stored splitter state wins over the first-use sizes");
    }

    // Where the values go by the name handed over, and that a second
    // instance reads them back.
    void keysByName_data()
    {
        // A null and an empty name compare as equal strings, so a column of its own tells them
        // apart. Null falls back to the widget's object name, while empty is used as it is and
        // leaves keys that end in a slash.
        QTest::addColumn<bool>("nullName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("geometryKey");
        QTest::addColumn<QString>("splitterKey");
        QTest::newRow("null name: the object name") << true << QString() << "geometry/PxdGroupDialogUI"
                                                    << "geometry/splitter/PxdGroupDialogUI";
        QTest::newRow("empty name stays empty") << false << QString("") << "geometry/" << "geometry/splitter/";
        QTest::newRow("own name") << false << QString("RectPropDia") << "geometry/RectPropDia"
                                  << "geometry/splitter/RectPropDia";
    }

    void keysByName()
    {
        QFETCH(bool, nullName);
        QFETCH(QString, name);
        QFETCH(QString, geometryKey);
        QFETCH(QString, splitterKey);
        // QStringLiteral("") is empty but not null. The name is built again here so that each row
        // surely passes the kind it describes, and the next line confirms it.
        const QString given = nullName ? QString() : (name.isEmpty() ? QStringLiteral("") : name);
        QCOMPARE(given.isNull(), nullName);

        // Both widgets get the same object name; otherwise the row with the null name would save
        // under one key and restore from another.
        const auto makeWidget = [] {
            auto *widget = new QWidget;
            widget->setObjectName(QStringLiteral("PxdGroupDialogUI"));
            auto *layout = new QVBoxLayout(widget);
            auto *splitter = new QSplitter(widget);
            splitter->addWidget(new QWidget(splitter));
            splitter->addWidget(new QWidget(splitter));
            layout->addWidget(splitter);
            return std::unique_ptr<QWidget>(widget);
        };
        std::unique_ptr<QWidget> first = makeWidget();
        auto *geometry = new PxdFormGeometry(first.get(), first->findChild<QSplitter *>(), given);
        QCOMPARE(geometry->geometryKey(), geometryKey);
        QCOMPARE(geometry->splitterKey(), splitterKey);
        first->show();
        first->resize(321, 234);
        QTRY_COMPARE(first->size(), QSize(321, 234));
        geometry->save();
        QVERIFY(ini().value(geometryKey).toByteArray().size() > 0);
        QVERIFY(ini().value(splitterKey).toByteArray().size() > 0);

        std::unique_ptr<QWidget> second = makeWidget();
        // Starts at another size, so 321 by 234 can only come from the stored bytes.
        second->resize(100, 80);
        auto *restorer = new PxdFormGeometry(second.get(), second->findChild<QSplitter *>(), given);
        restorer->restore();
        QCOMPARE(second->size(), QSize(321, 234));
    }

    // With nothing stored, restore() sets the first-use sizes 150 and 400. After a save() the
    // stored state takes their place.
    void firstUseSplitterSizes()
    {
        QSplitter splitter;
        splitter.addWidget(new QWidget(&splitter));
        splitter.addWidget(new QWidget(&splitter));
        // The handle's width is added so that exactly 550 pixels remain for the two panes, the sum
        // of 150 and 400, and no rounding enters the comparison.
        splitter.resize(550 + splitter.handleWidth(), 100);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        // The first-use sizes the other way round, so restore() has to move the splitter to pass.
        splitter.setSizes({400, 150});
        auto *geometry = new PxdFormGeometry(&splitter, &splitter, QStringLiteral("Split"));
        geometry->restore();
        QCOMPARE(splitter.sizes(), QList<int>({150, 400}));
        // Once stored, the state wins.
        splitter.setSizes({300, 250});
        geometry->save();
        // Moves the splitter away from the saved 300 and 250, so a restore that did nothing would
        // be noticed.
        splitter.setSizes({100, 450});
        geometry->restore();
        QCOMPARE(splitter.sizes(), QList<int>({300, 250}));
    }

    // Bytes that Qt does not recognise as a geometry or splitter state must change nothing,
    // neither the widget's size nor the pane sizes.
    void refusedBytesAreIgnored()
    {
        QSettings settings = ini();
        settings.setValue(QStringLiteral("geometry/Broken"), QByteArray("not a geometry"));
        settings.setValue(QStringLiteral("geometry/splitter/Broken"), QByteArray("nor a state"));
        settings.sync();
        QWidget widget;
        widget.resize(222, 111);
        QSplitter splitter(&widget);
        splitter.addWidget(new QWidget(&splitter));
        splitter.addWidget(new QWidget(&splitter));
        splitter.setSizes({30, 70});
        // Read back instead of assuming 30 and 70, because the splitter may adjust what it was
        // asked for.
        const QList<int> sizes = splitter.sizes();
        auto *geometry = new PxdFormGeometry(&widget, &splitter, QStringLiteral("Broken"));
        geometry->restore();
        QCOMPARE(widget.size(), QSize(222, 111));
        QCOMPARE(splitter.sizes(), sizes);
    }

    void panelButtons()
    {
        PxdPanelButtons panel;
        QCOMPARE(panel.objectName(), QStringLiteral("PxdPanelButtonsUI"));
        QCOMPARE(panel.size(), QSize(48, 164));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Form"));
        QLayout *layout = panel.layout();
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(layout->count(), 5);
        // The three lists run in parallel by layout position. The null at index 2 stands for the
        // 20-pixel spacer between the add/remove pair and the up/down pair.
        const QList<QPushButton *> order = {panel.btnAdd, panel.btnRemove, nullptr, panel.btnUp, panel.btnDown};
        const QStringList names = {"btnAdd", "btnRemove", "", "btnUp", "btnDown"};
        const QStringList tips = {"Add", "Remove", "", "Move up", "Move down"};
        for (int i = 0; i < order.size(); ++i) {
            if (!order.at(i)) {
                QVERIFY(layout->itemAt(i)->spacerItem());
                QCOMPARE(layout->itemAt(i)->sizeHint().height(), 20);
                continue;
            }
            QCOMPARE(layout->itemAt(i)->widget(), order.at(i));
            QCOMPARE(order.at(i)->objectName(), names.at(i));
            // The buttons carry no text, so the tooltip is the only wording that tells the user
            // what they do.
            QCOMPARE(order.at(i)->text(), QString());
            QCOMPARE(order.at(i)->toolTip(), tips.at(i));
            QCOMPARE(order.at(i)->iconSize(), QSize(24, 24));
        }
        // The owner's slot sees a click.
        QSignalSpy clicked(panel.btnUp, &QPushButton::clicked);
        panel.show();
        QTest::mouseClick(panel.btnUp, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(tst_PxdFormGeometry)
#include "tst_pxdformgeometry.moc"
