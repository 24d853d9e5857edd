#pragma once

// What the delete and recycle-bin tests share: lots of every status, units
// audited once, twice and never, devices with test results and data,
// pictures with their Refurbished mark, users of each kind; a reset that
// lays these rows anew before each test; row readers for comparing live and
// bin tables; and a tab with its lots pane, driven through its widgets.

#include <QApplication>
#include <QCheckBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "support/testdb.h"

namespace BinFixture {


inline const QStringList &tables()
{
    static const QStringList names{"Lots",     "Units",     "Units_Devices",     "Units_Pictures",
                                   "Zap_Lots", "Zap_Units", "Zap_Units_Devices", "Zap_Units_Pictures"};
    return names;
}

inline const char kLotColumns[] = "LotID, Number, Owner, Customer, Description, Status, Params, Created, Uploaded";
inline const char kUnitColumns[] =
    "UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, Exported, PictureID, "
    "AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, RObservNotes, RUser, RAudited, "
    "WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited";
inline const char kDeviceColumns[] = "UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, "
                                     "Info3, Didx, Refurbished, Erased, Tested, Type, Data";
inline const char kPictureColumns[] = "UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, Refurbished";

// Both picture tables get Refurbished, as a double-auditing database has it.
inline bool prepareDatabase(const QString &sName)
{
    return TestDb::rootExec(QStringLiteral("ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT NOT NULL DEFAULT 0;"
                                           "ALTER TABLE Zap_Units_Pictures ADD COLUMN Refurbished INT NOT NULL DEFAULT 0;"),
                            sName);
}

inline QString rights(int nKind)
{
    return ZlcUsers::packRights(nKind, true, true, true, true, false, false, false);
}

// 3001 closed, units 301 (audited by ann), 302 (second audit by bob), 303
// pending; 3002 open; 3003 pending; 3004 closed without units; 3005 closed
// with the pending unit 351. Bin on, safe delete off.
inline bool reset(const QString &sName)
{
    QString sql = QStringLiteral("DROP TRIGGER IF EXISTS refuse_delete;");
    for (const QString &sTable : tables())
        sql += QStringLiteral("DELETE FROM %1;").arg(sTable);
    sql += QStringLiteral(
        "DELETE FROM Clients_Params; DELETE FROM Users;"
        "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Params, Created, Uploaded) VALUES"
        " (3001, 'N1', 'OWN', 'CUST', 'closed with audits', 1, 'params-1', '2024-01-01 10:00:00', '2024-06-01 11:00:00'),"
        " (3002, 'N2', 'OWN', 'CUST', 'open', 0, '', '2024-01-02 10:00:00', '2001-01-01 00:00:00'),"
        " (3003, 'N3', 'OWN', 'CUST', 'pending', 2, '', '2024-01-03 10:00:00', '2001-01-01 00:00:00'),"
        " (3004, 'N4', 'OWN', 'CUST', 'closed empty', 1, '', '2024-01-04 10:00:00', '2001-01-01 00:00:00'),"
        " (3005, 'N5', 'OWN', 'CUST', 'closed pending', 1, '', '2024-01-05 10:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
        "Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, "
        "RObservNotes, RUser, RAudited, WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited) "
        "VALUES"
        " (301, 3001, 'DESKTOP', 'hp', 'z2', 'PN1', 'SN1', 'Tower', 1, 0, 'AT1', 'A', 'X', 'note', 'win', '', '', '',"
        "  '', '2001-01-01 00:00:00', 'W1', 'Box', 7, 'ann', 'HW1', '2024-01-01 08:00:00', '2024-02-01 09:00:00'),"
        " (302, 3001, 'LAPTOP', 'dell', 'e7', 'PN2', 'SN2', 'Laptop', 0, 0, 'AT2', 'B', '', '', '', 'C', 'Y', 'r',"
        "  'bob', '2024-03-01 09:00:00', 'W2', 'Pallet', 8, 'ann', 'HW2', '2024-01-01 08:00:00', '2024-02-02 09:00:00'),"
        " (303, 3001, 'DESKTOP', 'hp', '', '', '', '', 0, 0, '', '', '', '', '', '', '', '', '', '2001-01-01 00:00:00',"
        "  '', '', 0, '', '', '2024-01-01 08:00:00', '2001-01-01 00:00:00'),"
        " (351, 3005, 'DESKTOP', 'hp', '', '', '', '', 0, 0, '', '', '', '', '', '', '', '', '', '2001-01-01 00:00:00',"
        "  '', '', 0, 'ann', '', '2024-01-01 08:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, "
        "Didx, Refurbished, Erased, Tested, Type, Data) VALUES"
        " (301, 'STORAGE', 'wd', 'blue', 'S1', '500GB', '7200', 'i1', 'i2', 'i3', 0, 0, 1, 3, 1, 'device-data-1'),"
        " (301, 'CPU', 'intel', 'i5', '', '', '3GHz', '', '', '', 0, 1, 0, 2, 0, ''),"
        " (302, 'STORAGE', 'wd', 'red', 'S2', '1TB', '', '', '', '', 1, 0, 2, 1, 0, 'device-data-2'),"
        " (351, 'CPU', 'amd', 'r5', '', '', '', '', '', '', 0, 0, 0, 0, 0, '');"
        "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, Refurbished) VALUES"
        " (301, 'HW1', 'X', 'p1-a', 'p2-a', '', 1), (302, 'HW2', 'Y', 'p1-b', '', 'p3-b', 0);"
        "INSERT INTO Clients_Params (Name, Data) VALUES ('SafeDelete', '0'), ('RecycleBin', '1');");
    const char *users[][2] = {{"admin", "1"}, {"ann", "2"}, {"bob", "2"}};
    QStringList values;
    for (const auto &user : users)
        values << QStringLiteral("('%1', PASSWORD('secret'), '%2', '0')")
                      .arg(QLatin1String(user[0]), rights(QByteArray(user[1]).toInt()));
    sql += QStringLiteral("INSERT INTO Users (UserName, Password, Type, Owners) VALUES ") + values.join(QLatin1Char(','))
           + QLatin1Char(';');
    return TestDb::rootExec(sql, sName);
}

inline QSqlDatabase db()
{
    return QSqlDatabase::database(TestDb::sharedConnection());
}

inline bool exec(const QString &sSql)
{
    QSqlQuery query(db());
    if (query.exec(sSql))
        return true;
    qWarning("%s", qPrintable(sSql));
    return false;
}

inline QVariant scalar(const QString &sSql)
{
    QSqlQuery query(db());
    if (!query.exec(sSql) || !query.next())
        return QVariant();
    return query.value(0);
}

inline void setParam(const QString &sName, const QString &sData)
{
    exec(QStringLiteral("UPDATE Clients_Params SET Data = '%1' WHERE Name = '%2'").arg(sData, sName));
}

// The rows of a table as text, in a stable order, for whole-row comparison.
inline QStringList rows(const QString &sTable, const char *pColumns, const QString &sWhere = QStringLiteral("1"))
{
    QSqlQuery query(db());
    QStringList result;
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                        .arg(QLatin1String(pColumns), sTable, sWhere))) {
        result << QStringLiteral("query failed: ") + sTable;
        return result;
    }
    while (query.next()) {
        QStringList cells;
        for (int column = 0; column < query.record().count(); ++column)
            cells << (query.isNull(column) ? QStringLiteral("NULL") : query.value(column).toString());
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

// Lot, units, devices and pictures of one lot, from the live or the bin tables.
inline QStringList lotRows(quint32 nLotId, bool bBin)
{
    const QString zap = bBin ? QStringLiteral("Zap_") : QString();
    const QString units = QStringLiteral("UnitID IN (SELECT UnitID FROM %1Units WHERE LotID = %2)").arg(zap).arg(nLotId);
    return rows(zap + QStringLiteral("Lots"), kLotColumns, QStringLiteral("LotID = %1").arg(nLotId))
           + rows(zap + QStringLiteral("Units"), kUnitColumns, QStringLiteral("LotID = %1").arg(nLotId))
           + rows(zap + QStringLiteral("Units_Devices"), kDeviceColumns, units)
           + rows(zap + QStringLiteral("Units_Pictures"), kPictureColumns, units);
}

inline QList<int> rowCounts()
{
    QList<int> counts;
    for (const QString &sTable : tables())
        counts << scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sTable)).toInt();
    return counts;
}

// A trigger that refuses deleting the rows of sTable that match sCondition.
inline bool refuseDelete(const QString &sName, const QString &sTable, const QString &sCondition)
{
    return TestDb::rootExec(QStringLiteral("DELIMITER //\nCREATE TRIGGER refuse_delete BEFORE DELETE ON %1 FOR EACH ROW "
                                           "IF %2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; "
                                           "END IF //\nDELIMITER ;\n")
                                .arg(sTable, sCondition),
                            sName);
}

// Shows audited and pending units of the pane's lot and selects some; the
// first one given gets the focus.
inline void selectUnits(ZlcUnitsView *pUnits, const QList<uint> &ids)
{
    for (const char *pName : {"chk_ShowAudited", "chk_Show_Pending"}) {
        QCheckBox *pBox = pUnits->findChild<QCheckBox *>(QLatin1String(pName));
        if (!pBox->isChecked())
            QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
    }
    QTest::qWait(60);
    GridTableView *pUnitsView = pUnits->unitsTableView();
    pUnitsView->clearSelection();
    for (uint id : ids)
        for (int row = 0; row < pUnitsView->rowCount(); ++row)
            if (pUnitsView->modelIndex(row, 0).data(Qt::EditRole).toUInt() == id)
                pUnitsView->selectRow(row, id == ids.first() ? GridSelectMode::Replace : GridSelectMode::Add);
    QTest::qWait(30);
}

// What a bin test class holds for its run: its own database with the bin
// tables' extra column, the manager connection and the program's settings.
// Test classes derive from it and call these from their own slots.
class TestCase : public QObject
{
protected:
    // The whole of a derived initTestCase: a skip or failure here is the run's.
    void startRun()
    {
        TESTDB_REQUIRE();
        Grid::initResources();
        qRegisterMetaType<kUsageType>();
        qRegisterMetaType<kExpFileType>();
        m_sDatabase = TestDb::createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(prepareDatabase(m_sDatabase));
        m_pGlobal = std::make_unique<ZlcGlobal>();
        QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen());
    }
    // The rows laid anew, admin logged in, the live tables shown.
    bool resetRun()
    {
        if (!reset(m_sDatabase))
            return false;
        m_pGlobal->setUserName(QStringLiteral("admin"));
        m_pGlobal->setRecycleBinMode(false);
        return true;
    }
    void endRun()
    {
        TestDb::close(TestDb::sharedConnection());
        m_pGlobal.reset();
    }

    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};

// The tab as the main window opens it, all statuses shown.
struct Tab {
    QWidget window;
    ZlcClientView *pTab;
    ZlcLotsView *pLots;
    ZlcUnitsView *pUnits;
    GridTableView *pView;

    explicit Tab(bool bRecycleBin = false)
    {
        window.resize(1400, 800);
        pTab = new ZlcClientView(&window, QStringLiteral("Open:1;Closed:1;Pending:1"));
        pTab->resize(1400, 800);
        pLots = pTab->lotsView();
        pUnits = pTab->unitsView();
        pView = pLots->lotsTableView();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the tab was not exposed");
        if (bRecycleBin)
            pTab->enterRecycleBin();
        settle();
    }
    static void settle(int ms = 300) { QTest::qWait(ms); }

    int rowOf(uint nLotId) const
    {
        for (int row = 0; row < pView->rowCount(); ++row)
            if (pView->modelIndex(row, 0).data(Qt::EditRole).toUInt() == nLotId)
                return row;
        return -1;
    }
    void focusLot(uint nLotId) const
    {
        QTableView *pTable = pLots->lotsGrid()->findChild<QTableView *>();
        const QRect rect = pView->cellRect(rowOf(nLotId), pView->columnByName(QStringLiteral("Number")));
        QTest::mouseClick(pTable->viewport(), Qt::LeftButton, {},
                          pTable->viewport()->mapFrom(pLots->lotsGrid(), rect.center()));
        settle(250);
    }
    void selectUnits(const QList<uint> &ids) const { BinFixture::selectUnits(pUnits, ids); }
    void clickLots(const char *pButton) const
    {
        QTest::mouseClick(pLots->findChild<QPushButton *>(QLatin1String(pButton)), Qt::LeftButton);
    }
    void clickUnits(const char *pButton) const
    {
        QTest::mouseClick(pUnits->findChild<QPushButton *>(QLatin1String(pButton)), Qt::LeftButton);
    }
    // The pane's visible in-use progress dialog, or null.
    static QProgressDialog *progress(QWidget *pPane)
    {
        const QList<QProgressDialog *> dialogs = pPane->findChildren<QProgressDialog *>();
        for (QProgressDialog *pDialog : dialogs)
            if (pDialog->isVisible())
                return pDialog;
        return nullptr;
    }
};

} // namespace BinFixture
