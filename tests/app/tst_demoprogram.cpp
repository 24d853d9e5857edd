// The program folder ./run builds and starts the program from (build/bin):
// this test runs from that very folder, after the build ./run asks for, so
// the program finds there what it starts and loads. Help > Install plugins
// starts the real plug-in installer, Help > About Plugins lists the ITAD
// plug-in, and the lots pane offers the upload for a lot it may send.

#include "support/mainwindowfixture.h"

#include "plugin/zqmplugininterface.h"
#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "support/dialoganswerer.h"
#include "widgets/grid/gridtableview.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QUuid>
#include <QtTest>

#include <csignal>

#include <sys/types.h>

using namespace MainWindowFixture;

namespace {

// The ids of running processes of sProgram whose environment carries sMark.
QList<qint64> processesOf(const QString &sProgram, const QByteArray &sMark)
{
    QList<qint64> ids;
    const QString program = QFileInfo(sProgram).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool bNumber = false;
        const qint64 id = entry.toLongLong(&bNumber);
        if (!bNumber)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(id)).canonicalFilePath() != program)
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(id));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(sMark))
            ids << id;
    }
    return ids;
}

} // namespace

class tst_DemoProgram : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;

    ZlcLotsView *lotsView() const
    {
        auto *tab = m_pWindow->findChild<ZlcClientView *>();
        return tab ? tab->lotsView() : nullptr;
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")});
        QVERIFY(!m_sDatabase.isEmpty());
        m_pMenuBar = new QMenuBar;
        m_pWindow = openOfflineWindow(m_pMenuBar);
        QVERIFY(login(*m_pWindow, m_sDatabase, QStringLiteral("admin")));
        QTRY_VERIFY(lotsView());
    }

    void cleanupTestCase()
    {
        delete m_pWindow;
        delete m_pMenuBar;
        TestDb::close(sharedConnection());
    }

    void aboutPluginsListsTheItadPlugin()
    {
        QStringList rows;
        DialogAnswerer answerer(QMessageBox::Ok, "ZlcAboutPlgnsDlg", [&rows](QDialog *pDialog) {
            auto *table = pDialog->findChild<QTableWidget *>(QStringLiteral("tbl_Plugins"));
            for (int row = 0; table && row < table->rowCount(); ++row)
                rows << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 3)->text();
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
        });
        QAction *about = action(*m_pMenuBar, "act_Aboutplg");
        QVERIFY(about->isEnabled());
        QVERIFY(MainWindowFixture::clickEntry(about));
        QTRY_COMPARE(answerer.dialogsClosed, 1);
        QVERIFY2(rows.contains(QStringLiteral("ZLBtoITAD|ZQM -> ITAD Lots upload")), qPrintable(rows.join(QLatin1Char(','))));
    }

    // The ITAD plug-in is the lots pane's upload; with the ITAD target the
    // link fetches ready, a lot of an ITAD owner may be sent.
    void uploadIsOfferedForALot()
    {
        // The lots tab asks the window for its plug-ins a moment after it opens.
        QTRY_VERIFY(lotsView()->itadPlugin());
        ZqmPluginInterface *itad = lotsView()->itadPlugin();
        QCOMPARE(itad->name(), QStringLiteral("ZLBtoITAD"));
        ZlcGlobal::instance()->setItadUploadState(3);
        emit m_pWindow->OnUploadLotUpdated();
        GridTableView *lots = lotsView()->lotsTableView();
        QTRY_VERIFY(TabFixture::rowOf(lots, 1000) >= 0);
        lots->setFocusedRow(TabFixture::rowOf(lots, 1000));
        auto *upload = lotsView()->findChild<QPushButton *>(QStringLiteral("btn_UpdLots"));
        QTRY_VERIFY(upload->isEnabled());
    }

    // Last: the manager quits once the installer has started.
    void installPluginsStartsTheInstaller()
    {
        const QString installer = QCoreApplication::applicationDirPath() + QStringLiteral("/zlbpluginutil");
        QVERIFY2(QFileInfo(installer).isExecutable(), qPrintable(installer));
        // The installer inherits this mark, by which this test alone finds it.
        const QByteArray mark = "STALWEN_DEMOPROGRAM_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        const int split = mark.indexOf('=');
        qputenv(mark.left(split).constData(), mark.mid(split + 1));
        DialogAnswerer answerer(QMessageBox::Yes);
        QAction *install = action(*m_pMenuBar, "act_InstallPlugins");
        QVERIFY(install->isEnabled());
        QCOMPARE(runUntilQuit([install]() { QVERIFY(MainWindowFixture::clickEntry(install)); }, 10000), 0);
        QVERIFY2(!answerer.texts.contains(QStringLiteral("Unable to start the plugin installer application")),
                 qPrintable(answerer.texts.join(QLatin1Char(','))));
        QList<qint64> started;
        QTRY_VERIFY_WITH_TIMEOUT(!(started = processesOf(installer, mark)).isEmpty(), 10000);
        for (qint64 id : qAsConst(started))
            ::kill(pid_t(id), SIGTERM);
    }
};

QTEST_MAIN(tst_DemoProgram)
#include "tst_demoprogram.moc"
