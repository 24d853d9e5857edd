/*
 * Checks how a ZlcClientView tab gets plug-ins for its lots pane. One test builds the tab on a
 * window that is also a plug-in host and records each question it is asked, then compares those
 * records with what the pane ended up holding. The other tests use a plain QWidget, so the tab has
 * no host to ask.
 */
#include "core/zlcglobal.h"
#include "core/zlcpluginhost.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "widgets/grid/grid.h"

#include "lotsfixture.h"

#include <QtTest>


namespace {
// A main window as far as the tab's plug-in hand-over sees it.
class HostWindow : public QWidget, public ZlcPluginHost
{
public:
    QList<int> askedKinds;
    QStringList askedNames;

    ZqmPluginInterface *pluginByName(const QString &sName) const override
    {
        // The interface method is const, yet the question has to be recorded, hence the cast. It
        // is well defined because the test creates its HostWindow as a non-const object.
        const_cast<HostWindow *>(this)->askedNames << sName;
        return nullptr;
    }
    QList<ZqmPluginInterface *> pluginsOfType(int nKind) const override
    {
        const_cast<HostWindow *>(this)->askedKinds << nKind;
        return {};
    }
    QStringList pluginDescriptions(int nKind) const override
    {
        const_cast<HostWindow *>(this)->askedKinds << nKind;
        return nKind == 1 ? QStringList{QStringLiteral("Stock export")} : QStringList();
    }
};
}

class tst_ZlcClientViewPlugins : public QObject
{
    Q_OBJECT
    LotsFixture::Session m_session;

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        Grid::initResources();
        QVERIFY(m_session.open());
        m_session.login("all");
    }
    void cleanupTestCase() { m_session.close(); }

    void hostHandsPluginsToTheLotsPane()
    {
        HostWindow host;
        auto *pTab = new ZlcClientView(&host, QString());
        // Polled, so the test passes whether the hand-over happens in the constructor or later
        // from the event loop.
        QTRY_COMPARE(host.askedNames, QStringList{QStringLiteral("ZLBtoITAD")});
        QTRY_COMPARE(pTab->lotsView()->exportPluginDescs(), QStringList{QStringLiteral("Stock export")});
        QVERIFY(host.askedKinds.contains(3));
        QVERIFY(host.askedKinds.contains(1));
        QVERIFY(!pTab->lotsView()->itadPlugin());
    }

    void lotButtonsShowTheirPictures()
    {
        QWidget plain;
        auto *pTab = new ZlcClientView(&plain, QString());
        for (const char *pName : {"btn_AddLots", "btn_RemLots", "btn_EdtLots", "btn_TglStatus",
                                  "btn_PrtLots", "btn_UpdLots", "btn_ExpBSdx"}) {
            auto *pButton = pTab->lotsView()->findChild<QAbstractButton *>(QLatin1String(pName));
            QVERIFY2(pButton, pName);
            QVERIFY2(!pButton->icon().isNull(), pName);
        }
    }

    void aTabWithoutHostAsksNothing()
    {
        QWidget plain;
        auto *pTab = new ZlcClientView(&plain, QString());
        // Gives a delayed hand-over 200 ms to show itself; an immediate check could pass merely by
        // being too early.
        QTest::qWait(200);
        QVERIFY(pTab->lotsView()->exportPluginDescs().isEmpty());
    }
};

QTEST_MAIN(tst_ZlcClientViewPlugins)
#include "tst_zlcclientviewplugins.moc"
