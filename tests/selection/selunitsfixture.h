#pragma once

// What the "Selected units" tab tests share: a database of this binary with
// units over lots of two owners in the three statuses (audited never, once
// and twice; a smartphone; devices of both audits; pictures of a code),
// packages open and closed, code tables, users of every kind, right and
// owner list; the globals and the shared connection on it; and a tab
// offscreen with what the tests read and click in it.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "lots/zlcunitsmodel.h"
#include "selection/zlcselunitsview.h"
#include "support/sessionfixture.h"
#include "support/testdb.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace SelUnitsFixture {

inline bool fillDatabase(const QString &sName)
{
    QString sql = QStringLiteral(
        "ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT NOT NULL DEFAULT 0;"
        "INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA'), (3, 'GAMMA');"
        "INSERT INTO Lots (LotID, Number, Owner, Status, Created) VALUES"
        " (1000, 'L-1000', 'ALPHA', 0, NOW()), (1001, 'L-1001', 'ALPHA', 1, NOW()),"
        " (1002, 'L-1002', 'GAMMA', 2, NOW()), (1003, 'L-1003', 'GAMMA', 0, NOW()),"
        " (2000, 'L-2000', 'ALPHA', 0, NOW());"
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, SerialNumber, AssetTag, Grade, "
        "ObservCodes, RGrade, RObservCodes, User, RUser, HwID, PackGroupType, PackGroupNumber, Created, Audited, "
        "RAudited) VALUES"
        " (1001, 1000, 'DESKTOP', 'hp', 'xAb12y', 'S1', 'T1', 'A', 'X Y', '', '', 'ann', '', 'HW1', 'Box', 7,"
        "  '2024-01-01 08:00:00', '2024-02-01 09:00:00', '2001-01-01 00:00:00'),"
        " (1002, 1000, 'LAPTOP', 'dell', 'm2', 'ab12-serial', 'T2', 'OLDG', '', 'B', 'X', 'bob', 'ann', 'HW2', '', 0,"
        "  '2023-01-01 08:00:00', '2023-02-01 09:00:00', '2024-03-01 09:00:00'),"
        " (1003, 1002, 'SMARTPHONE', 'apple', 'm3', 'S3', 'TAG-AB12', 'A', '', '', '', 'ann', '', 'HW3', 'Pallet', 8,"
        "  '2024-01-01 08:00:00', '2001-01-01 00:00:00', '2001-01-01 00:00:00'),"
        " (1004, 1001, 'DESKTOP', 'hp', 'zz', 'S4', 'T4', 'A', '', '', '', 'ann', '', 'HW4', '', 0,"
        "  '2024-01-01 08:00:00', '2024-02-02 09:00:00', '2001-01-01 00:00:00'),"
        " (1005, 1003, 'DESKTOP', 'lenovo', 'plain', 'S5', 'T5', 'A', '', '', '', 'bob', '', 'HW5', '', 0,"
        "  '2024-01-01 08:00:00', '2024-05-02 09:00:00', '2001-01-01 00:00:00'),"
        " (1006, 1003, 'TABLET', 'apple', 'tab', 'S6', 'T6', 'A', '', '', '', 'bob', '', 'HW6', '', 0,"
        "  '2024-01-01 08:00:00', '2024-05-02 09:00:00', '2001-01-01 00:00:00'),"
        " (10010, 1000, 'DESKTOP', 'hp', 'm10', 'S10', 'T10', 'A', '', '', '', 'ann', '', 'HW10', '', 0,"
        "  '2024-01-01 08:00:00', '2023-06-01 09:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Info1, Info2, "
        "Refurbished, Erased, Tested) VALUES"
        " (1001, 'STORAGE', 0, 'wd', 'd1', 'DS1', '500GB', '', '', 0, 0, 0),"
        " (1001, 'CPU', 0, 'intel', 'i5', '', '', '', '', 0, 0, 0),"
        " (1002, 'STORAGE', 0, 'wd', 'd2', 'DS2', '250GB', '', '', 0, 0, 0),"
        " (1002, 'STORAGE', 0, 'wd', 'd2', 'DS2', '1TB', '', '', 1, 0, 0),"
        " (1002, 'CPU', 0, 'intel', 'i3', '', '', '', '', 0, 0, 0),"
        " (1002, 'CPU', 0, 'intel', 'i9', '', '', '', '', 1, 0, 0),"
        " (1002, 'VIDEO', 1, 'nv', 'gt2', '', '', '', '', 1, 0, 0),"
        " (1003, 'BOARD', 0, 'apple', 'b', '', '4GB', '', '356000', 0, 0, 0),"
        " (1005, 'STORAGE', 0, 'wd', 'd5', 'devab12', '1TB', '', '', 1, 0, 0),"
        " (1006, 'BOARD', 0, 'apple', 'b', '', '2GB', '', 'imeiAB12', 0, 0, 0),"
        " (1001, 'BOARD', 0, 'hp', 'b', '', '8GB', '', '999000', 0, 0, 0);"
        "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, Refurbished) VALUES (1001, 'HW1', 'X', 0),"
        " (1002, 'HW2', 'X', 1);"
        "INSERT INTO Clients_Grade (Name) VALUES ('A'), ('B');"
        "INSERT INTO Units_Packaging (PackGroupType, PackGroupNumber, Status) VALUES ('Box', 7, 'Open'),"
        " ('Pallet', 8, 'Closed');");
    return TestDb::rootExec(sql, sName);
}

// Users of every kind, right and owner list; ann and bob may edit units,
// chief is an administrator limited to owner 3, and every one may use all
// formats.
inline QList<SessionFixture::User> users()
{
    SessionFixture::Rights viewer;
    viewer.bEditUnits = false;
    const SessionFixture::Rights editor;
    return {{"manager", 0, "", viewer, "0"}, {"admin", 1, "0", viewer, "0"}, {"ann", 2, "0", editor, "0"},
            {"bob", 2, "0", editor, "0"},    {"reader", 2, "0", viewer, "0"}, {"clerk", 2, "3", viewer, "0"},
            {"nobody", 2, "", viewer, "0"},  {"chief", 1, "3", viewer, "0"}};
}

inline QVariant scalar(const QString &sSql)
{
    return TestDb::scalar(sSql, TestDb::sharedConnection());
}

// The program's session on a database of this binary filled as above.
class Session : public SessionFixture
{
public:
    bool open() { return SessionFixture::open(users(), fillDatabase); }

    // A test starts with nothing kept of the one before: layout, zoom,
    // pinning, hidden user columns; the login forgets the site and the audits.
    static void forgetSettings()
    {
        for (const char *pKey : {"units_tbl_units_zoomf", "units_tbl_units_pin", "UserColHidden"})
            ZlcSettings::remove(QLatin1String(pKey));
        ZlxQtitanGridCfg::removeLayout(QStringLiteral("units_tbl_units"));
    }
};

// A tab offscreen, shown, with what the tests read and click in it.
struct Tab {
    std::unique_ptr<ZlcSelUnitsView> pView;
    GridTableView *pGrid = nullptr;

    Tab() : pView(std::make_unique<ZlcSelUnitsView>(nullptr)), pGrid(pView->unitsTableView())
    {
        pView->show();
    }
    // Adds units and waits until the reload has put the focus back.
    void add(const QStringList &lUnits) const
    {
        pView->appendUnits(lUnits);
        settle();
    }
    void settle() const
    {
        QTRY_VERIFY(!pView->isLoading());
        QTest::qWait(40);
    }
    int rowOf(uint nUnitId) const
    {
        for (int row = 0; row < pGrid->rowCount(); ++row)
            if (pGrid->isDataRow(row)
                && pGrid->modelIndex(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt() == nUnitId)
                return row;
        return -1;
    }
    void focus(uint nUnitId) const
    {
        pGrid->setFocusedRow(rowOf(nUnitId));
        QTRY_COMPARE(pView->focusedUnitId(), nUnitId);
    }
    QStringList shownUnits() const
    {
        QStringList units;
        for (int row = 0; row < pGrid->rowCount(); ++row)
            if (pGrid->isDataRow(row))
                units << pGrid->modelIndex(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toString();
        return units;
    }
    QString cell(uint nUnitId, int column, int role = Qt::DisplayRole) const
    {
        return pGrid->modelIndex(rowOf(nUnitId), column).data(role).toString();
    }
    GridTableColumn *column(const char *pName) const { return pGrid->columnByName(QLatin1String(pName)); }
    QPushButton *button(const char *pName) const { return pView->findChild<QPushButton *>(QLatin1String(pName)); }
    QLineEdit *searchLine() const { return pView->findChild<QLineEdit *>(QStringLiteral("lne_AddUnits")); }
};

inline QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.toUInt() < b.toUInt(); });
    return list;
}

} // namespace SelUnitsFixture
