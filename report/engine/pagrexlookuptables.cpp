/*
 * Keeps the tables that items and sources look up by id, and two lists of registered items. The
 * tables of models, renderers, functions and views hold bare pointers, so replacing or clearing an
 * entry deletes no object. String lists are held by value.
 */
#include "report/engine/pagrexlookuptables.h"

void PagrexLookupTables::addStringList(const QString &id, const QStringList &list)
{
    // An id that is already present gets the new list in place of the old one.
    m_stringLists.insert(id, list);
}

QStringList PagrexLookupTables::stringList(const QString &id) const
{
    // An unknown id gives an empty list.
    return m_stringLists.value(id);
}

void PagrexLookupTables::addItemModel(const QString &id, QAbstractItemModel *model)
{
    m_itemModels.insert(id, model);
}

void PagrexLookupTables::setItemModels(const ItemModelTable &models)
{
    // Replaces the whole table, including models added one by one through addItemModel().
    m_itemModels = models;
}

const PagrexLookupTables::ItemModelTable &PagrexLookupTables::itemModels() const
{
    return m_itemModels;
}

void PagrexLookupTables::setItemRenderers(const ObjectTable &renderers)
{
    m_itemRenderers = renderers;
}

const PagrexLookupTables::ObjectTable &PagrexLookupTables::itemRenderers() const
{
    return m_itemRenderers;
}

void PagrexLookupTables::setObjectTable(const ObjectTable &functions)
{
    m_itemFunctions = functions;
}

const PagrexLookupTables::ObjectTable &PagrexLookupTables::itemFunctionsRef() const
{
    return m_itemFunctions;
}

QObject *PagrexLookupTables::itemFunction(const QString &id) const
{
    // Null when the id is unknown.
    return m_itemFunctions.value(id);
}

PagrexLookupTables::ObjectTable &PagrexLookupTables::tableViews()
{
    return m_tableViews;
}

void PagrexLookupTables::addFieldItem(PagrexItem *item)
{
    // Duplicates are not filtered: an item added twice is listed twice.
    m_fieldItems.append(item);
}

const QList<PagrexItem *> &PagrexLookupTables::fieldItems() const
{
    return m_fieldItems;
}

void PagrexLookupTables::addParameterRefreshItem(PagrexItem *item)
{
    m_parameterRefreshItems.append(item);
}

const QList<PagrexItem *> &PagrexLookupTables::parameterRefreshItems() const
{
    return m_parameterRefreshItems;
}

void PagrexLookupTables::clear(bool clearItemRenderers, bool clearItemFunctions, bool clearStringLists)
{
    // This drops the pointers; the items themselves are not deleted.
    m_fieldItems.clear();
    m_parameterRefreshItems.clear();
    if (clearItemRenderers)
        m_itemRenderers.clear();
    if (clearItemFunctions)
        m_itemFunctions.clear();
    if (clearStringLists)
        m_stringLists.clear();
}
