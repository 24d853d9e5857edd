#include "scale/flatoperations.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

#include "core/zlcglobal.h"
#include "app/zlcloginview.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlcexportxmlreader.h"
#include "lots/obscodelinks.h"
#include "lots/zlcclientview.h"
#include "lots/zlcdevicesmodel.h"
#include "lots/zlcdevicesview.h"
#include "lots/zlcerasabledevsview.h"
#include "lots/zlcerasablesmodel.h"
#include "lots/zlcownerlimit.h"
#include "lots/zlcrecyclebin.h"
#include "lots/zlcunitsmodel.h"
#include "lots/zlcunitsview.h"
#include "selection/zlcquicksearch.h"
#include "selection/zlcsearchtimelimit.h"
#include "selection/zlcselunitsview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

#include "benchfiledialog.h"
#include "benchsql.h"
#include "lots/lotsbenchpane.h"
#include "platform/zlcsettings.h"

namespace ScaleFlat {

using BenchRounds::timed;

bool oneRound(int nRound, const QString &sName, const std::function<double()> &fProgram,
              const std::function<double()> &fRaw, Round *pRound)
{
    if (BenchRounds::Paired::programFirst(nRound)) {
        pRound->program = fProgram();
        pRound->raw = pRound->program < 0 ? -1 : fRaw();
    } else {
        pRound->raw = fRaw();
        pRound->program = pRound->raw < 0 ? -1 : fProgram();
    }
    if (pRound->program >= 0 && pRound->raw >= 0)
        return true;
    QTextStream(stderr) << sName << ": round " << nRound + 1 << " failed\n";
    return false;
}

namespace {

// Units the devices pane is given one after another in a round, and logins
// in a round: one alone takes a millisecond or two, too little to time.
const int kDeviceUnits = 50;
const int kLogins = 20;
const quint32 kBinLot = 900;
const int kBinUnits = 500;
const quint32 kBinFirstUnit = 3000001;
// A move is timed once the server has nothing left to purge, or once it
// has been waited for this long.
const int kPurgeWaitMs = 5000;
// A serial's part: one unit at 10,000 units, 11 at 100,000, 111 at a million.
const char kSearchText[] = "SN7777";
const char kProfile[] = "Bench";
const int kSearchSeconds = 600;

QSqlDatabase db()
{
    return QSqlDatabase::database(BenchDb::sharedConnection());
}

int readRaw(const QString &sStatement, const QVariantList &values = QVariantList())
{
    return BenchSql::readAll(db(), sStatement, values);
}

bool execAll(const QStringList &statements)
{
    for (const QString &sSql : statements) {
        QSqlQuery query(db());
        if (!query.exec(sSql)) {
            QTextStream(stderr) << "statement failed: " << query.lastError().text() << '\n';
            return false;
        }
    }
    return true;
}

// The "Lots & Units" tab with no lots listed, as a frame for its panes.
struct LotsTab {
    LotsTab()
    {
        window.resize(1400, 800);
        pTab = new ZlcClientView(&window, QStringLiteral("Open:0;Closed:0;Pending:0"));
        pTab->resize(1400, 800);
        window.show();
        LotsBench::settle(300);
    }
    QWidget window;
    ZlcClientView *pTab = nullptr;
};

} // namespace

bool unitsPane(const Setup &setup, int nRound, Round *pRound)
{
    LotsTab frame;
    ZlcUnitsView *pUnits = frame.pTab->unitsView();
    pUnits->setLot(setup.nBigLot);
    LotsBench::settle(200);
    const QString sStatement = pUnits->unitsModel()->query().lastQuery();
    const auto reload = [&] {
        BenchTimer timer;
        pUnits->OnFilterUnits();
        ZlcUnitsModel *pModel = pUnits->unitsModel();
        while (pModel->rowCount() < setup.nBigLotUnits && pModel->canFetchMore())
            pModel->fetchMore();
        const double ms = timer.elapsedMs();
        LotsBench::settle(50); // the focus timers the reload starts
        return pModel->rowCount() == setup.nBigLotUnits ? ms : -1;
    };
    const auto raw = [&] { return timed([&] { return readRaw(sStatement) == setup.nBigLotUnits; }); };
    return oneRound(nRound, QStringLiteral("units pane"), reload, raw, pRound);
}

bool devicesPane(const Setup &setup, int nRound, Round *pRound)
{
    LotsTab frame;
    ZlcDevicesView *pDevices = frame.pTab->devicesView();
    // The raw side may go first: the pane's statements are taken from one
    // pass beforehand, which warms the server alike for both sides.
    QStringList statements;
    for (int i = 0; i < kDeviceUnits; ++i) {
        pDevices->setUnit(setup.nFirstUnit + i);
        statements << pDevices->devicesModel()->query().lastQuery();
    }
    LotsBench::settle(20);
    const auto show = [&] {
        BenchTimer timer;
        for (int i = 0; i < kDeviceUnits; ++i) {
            pDevices->setUnit(setup.nFirstUnit + i);
            if (pDevices->devicesModel()->rowCount() != 10
                || pDevices->devicesModel()->query().lastQuery() != statements.at(i))
                return -1.0;
        }
        const double ms = timer.elapsedMs();
        LotsBench::settle(20);
        return ms;
    };
    const auto raw = [&] {
        return timed([&] {
            for (const QString &sStatement : statements)
                if (readRaw(sStatement) != 10)
                    return false;
            return true;
        });
    };
    return oneRound(nRound, QStringLiteral("devices pane"), show, raw, pRound);
}

namespace {

QString exportDefinition()
{
    QString sItems;
    const auto add = [&sItems](const char *pName, const char *pType, const char *pAlign) {
        sItems += QStringLiteral("<Item Name=\"%1\" Desc=\"%1\" Type=\"%2\" Width=\"80\" Alignment=\"%3\" "
                                 "HasDecimals=\"No\" IsTest=\"0\" IsErasure=\"0\"/>")
                      .arg(QLatin1String(pName), QLatin1String(pType), QLatin1String(pAlign));
    };
    add("UnitID", "Int", "Right");
    for (const char *pName : {"ProductType", "Manufacturer", "Model", "SerialNumber", "AssetTag", "Grade", "User"})
        add(pName, "String", "Left");
    add("Audited", "Datetime", "Center");
    return QStringLiteral("<TovikExport version=\"1.0\"><Config><Name>Scale</Name><HeaderVisible>true</HeaderVisible>"
                          "<HeaderColor>#ddeeff</HeaderColor></Config><Items>%1</Items></TovikExport>")
        .arg(sItems);
}

} // namespace

bool exportLot(const Setup &setup, int nRound, Round *pRound)
{
    const QString sQuery = QStringLiteral("SELECT UnitID, ProductType, Manufacturer, Model, SerialNumber, AssetTag, "
                                          "Grade, User, Audited FROM Units WHERE LotID = %1 ORDER BY UnitID")
                               .arg(setup.nBigLot);
    QTemporaryDir dir;
    int nFile = 0;
    const auto write = [&] {
        // A new file each round: the dialog would ask before replacing one.
        const QString sPath = dir.filePath(QStringLiteral("lot-%1.xlsx").arg(++nFile));
        ZlcExportXMLReader reader;
        reader.read(nullptr, exportDefinition());
        BenchTimer timer;
        bool bOk = false;
        {
            const BenchFileDialogAnswer answer(sPath);
            ZlcExportRun run;
            run.reset(false, false);
            bOk = ZlcExportWriters(run).exportXlsx(reader, QStringLiteral("Scale"), sQuery,
                                                   kUsageType::OptionsMenu, QString(), QString(), false);
        }
        const double ms = timer.elapsedMs();
        qDeleteAll(reader.items());
        return bOk && QFile(sPath).size() > 0 ? ms : -1;
    };
    const auto raw = [&] { return timed([&] { return readRaw(sQuery) == setup.nBigLotUnits; }); };
    return dir.isValid() && oneRound(nRound, QStringLiteral("export"), write, raw, pRound);
}

namespace {

// The bin's lot laid anew, with ten devices and three pictures a unit, and
// the bin emptied of the last round's copy.
bool layBinLot()
{
    const QString sLot = QString::number(kBinLot);
    const QString sFirst = QString::number(kBinFirstUnit - 1);
    const QString sUnits = QString::number(kBinUnits);
    return execAll(
        {QStringLiteral("DELETE FROM Zap_Units_Pictures"), QStringLiteral("DELETE FROM Zap_Units_Devices"),
         QStringLiteral("DELETE FROM Zap_Units"), QStringLiteral("DELETE FROM Zap_Lots"),
         QStringLiteral("INSERT INTO Lots (LotID, Number, Owner, Customer, Status, Params, Created) "
                        "VALUES (%1, 'BIN', 'ACME_RECYCLING', 'C', 1, '', NOW())")
             .arg(sLot),
         QStringLiteral("INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, SerialNumber, Grade, "
                        "ObservCodes, HwID, User, Created, Audited) SELECT %2 + seq, %1, 'DESKTOP', 'HP', 'z2', "
                        "CONCAT('BN', seq), 'A', 'A010  B020', CONCAT('BHW', seq), 'user1', '2024-01-01 08:00:00', "
                        "'2024-02-01 09:00:00' FROM seq_1_to_%3")
             .arg(sLot, sFirst, sUnits),
         QStringLiteral("INSERT INTO Units_Devices (UnitID, Category, Didx, Manufacturer, Model, Serial, Size, "
                        "Erased, Tested) SELECT %1 + u.seq, 'STORAGE', 0, 'MAKER', CONCAT('Model ', d.seq), "
                        "CONCAT('S', u.seq, '-', d.seq), '1TB', 3, 2 FROM seq_1_to_%2 u CROSS JOIN seq_1_to_10 d")
             .arg(sFirst, sUnits),
         QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                        "SELECT %1 + u.seq, CONCAT('BHW', u.seq), ELT(p.seq, 'A010', 'B020', 'C030'), "
                        "REPEAT('ab', 100), '', '' FROM seq_1_to_%2 u CROSS JOIN seq_1_to_3 p")
             .arg(sFirst, sUnits)});
}

int binLotRows(const char *pPrefix)
{
    QSqlQuery query(db());
    const QString sRange = QStringLiteral("UnitID BETWEEN %1 AND %2").arg(kBinFirstUnit).arg(kBinFirstUnit + kBinUnits - 1);
    const QString sPrefix = QLatin1String(pPrefix);
    query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1Units WHERE %2) + "
                              "(SELECT COUNT(*) FROM %1Units_Devices WHERE %2) + "
                              "(SELECT COUNT(*) FROM %1Units_Pictures WHERE %2)")
                   .arg(sPrefix, sRange));
    return query.next() ? query.value(0).toInt() : -1;
}

// The statements of a move into the bin, run raw in one transaction: the
// locking reads, the copies and the deletes.
bool moveRaw()
{
    QStringList ids{QStringLiteral("0")};
    for (int i = 0; i < kBinUnits; ++i)
        ids << QString::number(kBinFirstUnit + i);
    const QString sList = ids.join(QLatin1Char(','));
    const QString sLot = QString::number(kBinLot);
    QSqlDatabase shared = db();
    if (!shared.transaction())
        return false;
    const bool bOk =
        readRaw(QStringLiteral("SELECT LotID FROM Lots WHERE LotID = %1 FOR UPDATE").arg(sLot)) == 1 &&
        readRaw(QStringLiteral("SELECT UnitID FROM Units WHERE LotID = %1 ORDER BY UnitID FOR UPDATE").arg(sLot)) ==
            kBinUnits &&
        readRaw(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'RecycleBin'")) == 1 &&
        readRaw(QStringLiteral("SELECT COUNT(*) FROM Zap_Lots WHERE LotID = %1").arg(sLot)) == 1 &&
        execAll({QStringLiteral("INSERT INTO Zap_Lots SELECT * FROM Lots WHERE LotID = %1").arg(sLot),
                 QStringLiteral("INSERT INTO Zap_Units SELECT * FROM Units WHERE UnitID IN (%1)").arg(sList),
                 QStringLiteral("INSERT INTO Zap_Units_Devices SELECT * FROM Units_Devices WHERE UnitID IN (%1)")
                     .arg(sList),
                 QStringLiteral("INSERT INTO Zap_Units_Pictures SELECT * FROM Units_Pictures WHERE UnitID IN (%1)")
                     .arg(sList),
                 QStringLiteral("DELETE FROM Units_Devices WHERE UnitID IN (%1)").arg(sList),
                 QStringLiteral("DELETE FROM Units_Pictures WHERE UnitID IN (%1)").arg(sList),
                 QStringLiteral("DELETE FROM Units WHERE UnitID IN (%1)").arg(sList),
                 QStringLiteral("DELETE FROM Lots WHERE LotID = %1").arg(sLot)});
    if (!bOk) {
        shared.rollback();
        return false;
    }
    return shared.commit();
}

// One move of the freshly laid lot, in ms: through the program's recycle
// bin, or its statements raw. -1 when it failed or left rows behind, or
// copied fewer into the bin than it removed.
double moveOnce(bool bProgram)
{
    // The lot laid anew deletes the bin's last copy, whose purge would
    // otherwise run alongside the move timed next.
    if (!layBinLot() || !LotsBench::waitForPurge(kPurgeWaitMs))
        return -1.0;
    const int nLaid = binLotRows("");
    BenchTimer timer;
    const bool bMoved = bProgram ? ZlcRecycleBin(nullptr, kBinLot).removeLot() : moveRaw();
    const double ms = timer.elapsedMs();
    if (!bMoved || binLotRows("") != 0 || binLotRows("Zap_") != nLaid) {
        QTextStream(stderr) << "the lot did not move into the bin whole\n";
        return -1.0;
    }
    return ms;
}

} // namespace

bool recycleBinMove(int nRound, Round *pRound)
{
    return oneRound(nRound, QStringLiteral("recycle-bin move"), [] { return moveOnce(true); },
                  [] { return moveOnce(false); }, pRound);
}

namespace {

// The erasable devices tab lists open lots only: the big lot is open while
// the tab is measured, and closed again after, as the other figures want it.
class OpenForAWhile
{
public:
    explicit OpenForAWhile(quint32 nLotId) : m_sLot(QString::number(nLotId))
    {
        m_bOpen = execAll({QStringLiteral("UPDATE Lots SET Status = 0 WHERE LotID = %1").arg(m_sLot)});
    }
    ~OpenForAWhile() { execAll({QStringLiteral("UPDATE Lots SET Status = 1 WHERE LotID = %1").arg(m_sLot)}); }
    bool isOpen() const { return m_bOpen; }

private:
    QString m_sLot;
    bool m_bOpen = false;
};

} // namespace

bool erasableDevices(const Setup &setup, int nRound, Round *pRound)
{
    const OpenForAWhile open(setup.nBigLot);
    if (!open.isOpen())
        return false;
    QWidget window;
    window.resize(1400, 800);
    auto *pTab = new ZlcErasableDevsView(&window, setup.nBigLot, QString());
    pTab->resize(1400, 800);
    window.show();
    LotsBench::settle(300);
    // The tab opens on its empty statement; the lot's comes with a load.
    pTab->OnLoadDevs();
    LotsBench::settle(50);
    const QString sStatement = pTab->devicesModel()->query().lastQuery();
    const int nDrives = readRaw(sStatement);
    const auto load = [&] {
        BenchTimer timer;
        pTab->OnLoadDevs();
        const QPixmap page = pTab->devicesGrid()->grab();
        const double ms = timer.elapsedMs();
        LotsBench::settle(50); // the focus timer the load starts
        return !page.isNull() && nDrives > 0 && pTab->devicesTableView()->rowCount() == nDrives ? ms : -1;
    };
    // Its second statement reads the picture keys of the units listed.
    const QString sKeys = ObsCodeLinks::pictureKeysStatement(pTab->listedUnitIds(), false);
    const int nKeys = readRaw(sKeys);
    const auto raw = [&] {
        return timed([&] { return nKeys > 0 && readRaw(sStatement) == nDrives && readRaw(sKeys) == nKeys; });
    };
    return oneRound(nRound, QStringLiteral("erasable devices"), load, raw, pRound);
}

bool login(const Setup &setup, int nRound, Round *pRound)
{
    // No handle of the shared connection is kept: each login replaces it.
    const QString sHost = db().hostName();
    const int nPort = db().port();
    ZlcSettings::setValue(QStringLiteral("Profiles/List"), QLatin1String(kProfile));
    ZlcSettings::setValue(QLatin1String(kProfile) + QStringLiteral("/Username"), setup.sUser);
    ZlcSettings::setValue(QLatin1String(kProfile) + QStringLiteral("/Address"), sHost);
    ZlcSettings::setValue(QLatin1String(kProfile) + QStringLiteral("/Port"), nPort);
    ZlcLoginView page;
    page.refreshProfiles();
    page.show();
    auto *pProfiles = page.findChild<QComboBox *>();
    auto *pPassword = page.findChild<QLineEdit *>(QStringLiteral("lne_PassWord"));
    if (!pProfiles || !pPassword)
        return false;
    pProfiles->setCurrentText(QLatin1String(kProfile));
    int nFinished = 0;
    QObject::connect(&page, &ZlcLoginView::OnFinished, [&nFinished] { ++nFinished; });
    const auto logins = [&] {
        BenchTimer timer;
        for (int i = 0; i < kLogins; ++i) {
            const int nBefore = nFinished;
            pPassword->setText(setup.sPassword);
            page.OnLogin();
            if (nFinished != nBefore + 1)
                return -1.0;
        }
        return timer.elapsedMs();
    };
    // The same connection opened and the same user read, without the page.
    const auto raw = [&] {
        return timed([&] {
            const QString sName = QStringLiteral("scale-login");
            bool bOk = true;
            for (int i = 0; i < kLogins && bOk; ++i) {
                bOk = BenchDb::openConnection(sName, nPort) &&
                      BenchSql::readAll(QSqlDatabase::database(sName),
                                        QStringLiteral("SELECT UserName, Password FROM Users WHERE UserName = ?"),
                                        {setup.sUser}) == 1;
                QSqlDatabase::removeDatabase(sName);
            }
            return bOk;
        });
    };
    return oneRound(nRound, QStringLiteral("login"), logins, raw, pRound);
}

bool quickSearch(BenchRounds::Paired *pRounds, int *pFound)
{
    // At a million units the scan can outlast the limit a user's search
    // gets by default on a loaded machine: the bench measures it whole.
    ZlcSettings::setValue(QLatin1String(ZlcSearchTimeLimit::kSettingKey), kSearchSeconds);
    ZlcSelUnitsView tab(nullptr);
    tab.resize(1400, 800);
    tab.show();
    LotsBench::settle(300);
    const auto waitForTab = [&tab] {
        while (tab.isLoading())
            QCoreApplication::processEvents();
    };
    auto *pLine = tab.findChild<QLineEdit *>(QStringLiteral("lne_AddUnits"));
    const ZlcQuickSearch search(QLatin1String(kSearchText), false,
                                ZlcOwnerLimit(QStringList{QStringLiteral("0")}, QString()));
    *pFound = readRaw(search.statement(), search.values());
    if (!pLine || *pFound <= 0)
        return false;
    const auto find = [&] {
        tab.OnRemAll();
        waitForTab();
        LotsBench::settle(30);
        BenchTimer timer;
        pLine->setText(QLatin1String(kSearchText));
        tab.OnAddUnits();
        ZlcUnitsModel *pModel = tab.unitsModel();
        while (pModel->rowCount() < *pFound && pModel->canFetchMore())
            pModel->fetchMore();
        const double ms = timer.elapsedMs();
        waitForTab();
        return pModel->rowCount() == *pFound ? ms : -1;
    };
    // The one statement the tab runs for the search, the grid's columns of
    // the units found, read raw with the search's values.
    const auto raw = [&] {
        return timed([&] { return readRaw(search.gridStatement(QString()), search.values()) == *pFound; });
    };
    return pRounds->run(
        kFlatRounds, [&] { return BenchRounds::batched(find, 25, 8); },
        [&] { return BenchRounds::batched(raw, 25, 8); });
}

} // namespace ScaleFlat
