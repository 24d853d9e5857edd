/*
 * Lets tests put export formats into the database, read them back, and operate the designer dialog
 * as a user would. A definition is built as XML, packed and stored as hex, and the reading side
 * reverses these steps. The widget helpers look children up by object name, so renaming one in the
 * dialog breaks them.
 */
#pragma once

// What the export designer tests share: stored formats made with the
// record's own packers, and the designer's widgets and grids found by
// their names and clicked where their cells are.

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QXmlStreamWriter>
#include <QtTest>

#include "core/exportformatdata.h"
#include "export/exportformatxml.h"
#include "export/zlcexpdsgndlg.h"
#include "export/zlcexportitem.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

namespace ExpDsgnFixture {

// One column of a stored definition.
struct Column {
    Column() = default;
    Column(const QString &sName, const QString &sTransform = QString(), bool bTest = false, bool bErasure = false)
        : name(sName), transform(sTransform), isTest(bTest), isErasure(bErasure)
    {
    }
    QString name;
    QString transform;
    bool isTest = false;
    bool isErasure = false;
};

inline QString definition(const QString &sName, const QString &sQuery, const QList<Column> &columns,
                          const QString &sColour = QStringLiteral("#c0c0c0"))
{
    // The writer takes pointers, so the items are allocated here and belong to this function until
    // qDeleteAll below, after the XML has been written.
    QList<ZlcExportItem *> items;
    for (const Column &column : columns) {
        auto *pItem = new ZlcExportItem;
        pItem->setName(column.name);
        // The caption differs from the name, so a test can tell which of the two a grid shows.
        pItem->setDesc(column.name + QStringLiteral(" caption"));
        pItem->setType(QStringLiteral("String"));
        pItem->setWidth(QStringLiteral("100"));
        pItem->setAlignment(QStringLiteral("Left"));
        pItem->setHasDecimals(QStringLiteral("No"));
        pItem->setTransform(column.transform);
        pItem->setIsTest(column.isTest);
        pItem->setIsErasure(column.isErasure);
        items << pItem;
    }
    QString sText;
    QXmlStreamWriter writer(&sText);
    writeExportFormatXml(writer, QStringLiteral("1.0"), sName, sQuery, true, sColour, false, items);
    qDeleteAll(items);
    return sText;
}

// A Type 2 row; its ID, 0 when the insert failed.
inline uint storeFormat(const QSqlDatabase &db, const QString &sName, kUsageType usage, const QString &sDefinition)
{
    QByteArray data;
    // Packing can fail; nothing is inserted then, and the caller sees the same 0 as for a failed
    // insert.
    if (!packExportFormatData(sDefinition, data))
        return 0;
    QSqlQuery q(db);
    // An ID of 0 makes the database assign the next number, which is read back below.
    q.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) VALUES (0, :n, 2, :p, :d)"));
    q.bindValue(QStringLiteral(":n"), sName);
    q.bindValue(QStringLiteral(":p"), QString::fromLatin1(packExportFormatParams(usage).toHex()));
    q.bindValue(QStringLiteral(":d"), QString::fromLatin1(data.toHex()));
    if (!q.exec()) {
        qWarning() << q.lastError().text();
        return 0;
    }
    return q.lastInsertId().toUInt();
}

// The stored definition of a row, empty when there is none.
inline QString storedDefinition(const QSqlDatabase &db, uint nId)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Data FROM Clients_Formats WHERE ID = :id"));
    q.bindValue(QStringLiteral(":id"), nId);
    if (!q.exec() || !q.next())
        return QString();
    // Decodes the hex before unpacking, the reverse of what storeFormat does.
    return unpackExportFormatData(QByteArray::fromHex(q.value(0).toByteArray()));
}

inline Grid *grid(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<Grid *>(QLatin1String(pName));
}

// Null when the grid isn't found, so callers have to check before using it.
inline GridTableView *view(QWidget *pDialog, const char *pName)
{
    Grid *pGrid = grid(pDialog, pName);
    return pGrid ? pGrid->tableView() : nullptr;
}

// The first column's text of every row, in display order.
inline QStringList rowTexts(GridTableView *pView, int nModelColumn = 0)
{
    QStringList texts;
    for (int row = 0; row < pView->rowCount(); ++row)
        texts << pView->modelIndex(row, nModelColumn).data().toString();
    return texts;
}

// A click on a cell of the grid's first visible column.
inline void clickRow(Grid *pGrid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    GridTableView *pView = pGrid->tableView();
    GridTableColumn *pColumn = nullptr;
    // Hidden columns have no cell to click, so the first visible one is taken.
    for (GridTableColumn *pCandidate : pView->columns()) {
        if (pCandidate->isVisible()) {
            pColumn = pCandidate;
            break;
        }
    }
    // A failed check leaves only this helper; the calling test goes on, with the failure already
    // recorded.
    QVERIFY(pColumn);
    // A table view receives its mouse events on the viewport, so a click sent to the grid itself
    // would not select a row.
    QWidget *pViewport = pGrid->findChild<QTableView *>()->viewport();
    // The cell rectangle is in the grid's coordinates and has to be converted to the viewport's,
    // or the click would miss by the height of whatever lies above it.
    const QPoint point = pViewport->mapFrom(pGrid, pView->cellRect(row, pColumn).center());
    QTest::mouseClick(pViewport, Qt::LeftButton, modifiers, point);
}

// Null unless both the name and the type match.
template <class W> W *child(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<W *>(QLatin1String(pName));
}

inline void click(QWidget *pDialog, const char *pName)
{
    auto *pButton = child<QPushButton>(pDialog, pName);
    QVERIFY2(pButton, pName);
    // Qt drops clicks on a disabled button without a sign, so the test would otherwise fail later,
    // far from the cause. The button's name serves as the failure message.
    QVERIFY2(pButton->isEnabled(), pName);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

} // namespace ExpDsgnFixture
