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

ZlcUnitsLookupLists::ZlcUnitsLookupLists(QObject *pParent) : QObject(pParent)
{
    m_pLots = makeList(kAllLotsList);
    m_pProducts = makeList(kProductList);
    m_pManufacturers = makeList(kManufacturerList);
    m_pPictures = makeList(kPictureList);
    m_pGrades = makeList(kGradeShowingList);
    m_pUsers = makeList(kUserShowingList);
    m_pPackages = makeList(kAllPackagesList);
    QStringList lChassis;
    for (const char *pItem : kChassisItems)
        lChassis << QLatin1String(pItem);
    m_pChassis = makeFixedList(QStringLiteral("Chassis"), lChassis);
    m_pExported = makeFixedList(QStringLiteral("Exported"), {"0", "1", "2", "3"});
    m_pPackTypes = makeFixedList(QStringLiteral("PackType"), {"Box", "Pallet", "Other"});
}

void ZlcUnitsLookupLists::load(QSqlQueryModel *pList, const QString &sQuery)
{
    pList->setQuery(sQuery, ZlcGlobal::sharedDatabase());
    if (pList->lastError().isValid())
        pList->clear();
}

QSqlQueryModel *ZlcUnitsLookupLists::makeList(const char *pQuery)
{
    auto *pList = new QSqlQueryModel(this);
    load(pList, QLatin1String(pQuery));
    return pList;
}

QStandardItemModel *ZlcUnitsLookupLists::makeFixedList(const QString &sHeader, const QStringList &lItems)
{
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
    if (!pColumn)
        return;
    pColumn->setEditorKind(GridEditorKind::ComboBox);
    pColumn->setComboList(pList, sListColumn);
    if (bPopupOnShow)
        pColumn->setComboPopupOnShow(true);
}

void ZlcUnitsLookupLists::bind(GridTableView *pView, bool bPopupOnShow, bool bChassisTyping) const
{
    setComboColumn(pView, "LotID", m_pLots, QStringLiteral("LotID"), bPopupOnShow);
    setComboColumn(pView, "ProductType", m_pProducts, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "Manufacturer", m_pManufacturers, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "Chassis", m_pChassis, QStringLiteral("Chassis"), bPopupOnShow);
    setComboColumn(pView, "Exported", m_pExported, QStringLiteral("Exported"), bPopupOnShow);
    setComboColumn(pView, "PictureID", m_pPictures, QStringLiteral("ID"), bPopupOnShow);
    setComboColumn(pView, "Grade", m_pGrades, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "RGrade", m_pGrades, QStringLiteral("Name"), bPopupOnShow);
    setComboColumn(pView, "PackGroupType", m_pPackTypes, QStringLiteral("PackType"), bPopupOnShow);
    setComboColumn(pView, "PackGroupNumber", m_pPackages, QStringLiteral("PackGroupNumber"), bPopupOnShow);
    setComboColumn(pView, "User", m_pUsers, QStringLiteral("UserName"), bPopupOnShow);
    setComboColumn(pView, "RUser", m_pUsers, QStringLiteral("UserName"), bPopupOnShow);
    if (GridTableColumn *pChassis = pView->columnByName(QStringLiteral("Chassis")); pChassis && bChassisTyping)
        pChassis->setComboTyping(true);
}
