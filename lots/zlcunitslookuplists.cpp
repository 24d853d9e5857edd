/*
 * Fills the value lists behind a units grid's combo editors and hangs them on its columns. The
 * constructor runs seven queries and builds three lists from fixed texts, keeping all the pointers
 * in one private struct. bind() then finds the columns by name and gives each its list, and some
 * columns share one. The accessors hand out the query lists, so that a caller can run another
 * statement into one with load() and later the first one again; the model object stays the same,
 * and the columns bound to it need no new binding.
 */
#include "lots/zlcunitslookuplists.h"

#include <QSqlError>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QStringList>

#include "core/zlcglobal.h"
#include "lots/unitsgridsql.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

using namespace UnitsGridSql;

// Plain pointers without ownership: each model has the ZlcUnitsLookupLists object as its QObject
// parent, so deleting this struct deletes no list.
struct ZlcUnitsLookupLists::Lists
{
    QSqlQueryModel *pLots = nullptr;
    QSqlQueryModel *pProducts = nullptr;
    QSqlQueryModel *pManufacturers = nullptr;
    QSqlQueryModel *pPictures = nullptr;
    QSqlQueryModel *pGrades = nullptr;
    QSqlQueryModel *pUsers = nullptr;
    QSqlQueryModel *pPackages = nullptr;
    QStandardItemModel *pChassis = nullptr;
    QStandardItemModel *pExported = nullptr;
    QStandardItemModel *pPackTypes = nullptr;
};

ZlcUnitsLookupLists::ZlcUnitsLookupLists(QObject *pParent) : QObject(pParent), m_lists(new Lists)
{
    Lists &l = *m_lists;
    // Four statements (products, manufacturers, grades, users) depend on the schema features; the
    // other three are fixed texts.
    const SchemaFeatures features = ZlcGlobal::sharedSchemaFeatures();
    l.pLots = makeList(QLatin1String(kAllLotsList));
    l.pProducts = makeList(productList(features));
    l.pManufacturers = makeList(manufacturerList(features));
    l.pPictures = makeList(QLatin1String(kPictureList));
    l.pGrades = makeList(gradeShowingList(features));
    l.pUsers = makeList(userShowingList(features));
    l.pPackages = makeList(QLatin1String(kAllPackagesList));
    QStringList lChassis;
    for (const char *pItem : kChassisItems)
        lChassis << QLatin1String(pItem);
    // For the fixed lists the header text is also the list column that bind() names, so the two
    // have to be changed together.
    l.pChassis = makeFixedList(QStringLiteral("Chassis"), lChassis);
    l.pExported = makeFixedList(QStringLiteral("Exported"), {"0", "1", "2", "3"});
    l.pPackTypes = makeFixedList(QStringLiteral("PackType"), {"Box", "Pallet", "Other"});
}

// Defaulted here and not in the header, because unique_ptr needs the complete Lists type to delete
// it.
ZlcUnitsLookupLists::~ZlcUnitsLookupLists() = default;

QSqlQueryModel *ZlcUnitsLookupLists::lots() const
{
    return m_lists->pLots;
}

QSqlQueryModel *ZlcUnitsLookupLists::products() const
{
    return m_lists->pProducts;
}

QSqlQueryModel *ZlcUnitsLookupLists::manufacturers() const
{
    return m_lists->pManufacturers;
}

QSqlQueryModel *ZlcUnitsLookupLists::pictures() const
{
    return m_lists->pPictures;
}

QSqlQueryModel *ZlcUnitsLookupLists::grades() const
{
    return m_lists->pGrades;
}

QSqlQueryModel *ZlcUnitsLookupLists::users() const
{
    return m_lists->pUsers;
}

QSqlQueryModel *ZlcUnitsLookupLists::packages() const
{
    return m_lists->pPackages;
}

void ZlcUnitsLookupLists::load(QSqlQueryModel *pList, const QString &sQuery)
{
    pList->setQuery(sQuery, ZlcGlobal::sharedDatabase());
    // clear() also resets lastError(), so afterwards a caller sees an empty list and can't tell a
    // failed statement by it.
    if (pList->lastError().isValid())
        pList->clear();
}

QSqlQueryModel *ZlcUnitsLookupLists::makeList(const QString &sQuery)
{
    auto *pList = new QSqlQueryModel(this);
    load(pList, sQuery);
    return pList;
}

QStandardItemModel *ZlcUnitsLookupLists::makeFixedList(const QString &sHeader, const QStringList &lItems)
{
    // The one column is made up front, because setHeaderData() refuses a section that does not
    // exist yet.
    auto *pList = new QStandardItemModel(0, 1, this);
    pList->setHeaderData(0, Qt::Horizontal, sHeader, Qt::EditRole);
    for (const QString &sItem : lItems)
        pList->appendRow(new QStandardItem(sItem));
    return pList;
}

void ZlcUnitsLookupLists::setComboColumn(GridTableView *pView, const char *pName, QAbstractItemModel *pList,
                                         const QString &sListColumn, bool bPopupOnShow)
{
    GridTableColumn *pColumn = pView->columnByName(QLatin1String(pName));
    // A view need not have every lookup column; a name it doesn't know is passed over.
    if (!pColumn)
        return;
    pColumn->setEditorKind(GridEditorKind::ComboBox);
    pColumn->setComboList(pList, sListColumn);
    // The popup is only ever switched on here; false leaves the column's present setting alone.
    if (bPopupOnShow)
        pColumn->setComboPopupOnShow(true);
}

void ZlcUnitsLookupLists::bind(GridTableView *pView, bool bPopupOnShow, bool bChassisTyping) const
{
    const Lists &l = *m_lists;
    setComboColumn(pView, "LotID", l.pLots, QStringLiteral("LotID"), bPopupOnShow);
    setComboColumn(pView, "ProductType", l.pProducts, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "Manufacturer", l.pManufacturers, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "Chassis", l.pChassis, QStringLiteral("Chassis"), bPopupOnShow);
    setComboColumn(pView, "Exported", l.pExported, QStringLiteral("Exported"), bPopupOnShow);
    setComboColumn(pView, "PictureID", l.pPictures, QStringLiteral("ID"), bPopupOnShow);
    // Grade and RGrade share one model, as do User and RUser below, so narrowing the list for one
    // narrows it for the other until it is loaded back.
    setComboColumn(pView, "Grade", l.pGrades, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "RGrade", l.pGrades, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "PackGroupType", l.pPackTypes, QStringLiteral("PackType"), bPopupOnShow);
    setComboColumn(pView, "PackGroupNumber", l.pPackages, QStringLiteral("PackGroupNumber"), bPopupOnShow);
    setComboColumn(pView, "User", l.pUsers, QStringLiteral("UserName"), bPopupOnShow);
    setComboColumn(pView, "RUser", l.pUsers, QStringLiteral("UserName"), bPopupOnShow);
    // The column is looked up again because setComboColumn() returns nothing, and it may be
    // missing here too.
    if (GridTableColumn *pChassis = pView->columnByName(QStringLiteral("Chassis")); pChassis && bChassisTyping)
        pChassis->setComboTyping(true);
}
