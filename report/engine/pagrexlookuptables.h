#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QObject;
class PagrexItem;

// What items and sources of a definition look up by id: the string lists and
// item models the list and model sources read, the renderers graphs draw
// with, the functions field items call, the views table items copy; and the
// items the reader registered for the evaluator and the director. None of it
// is owned: the caller keeps the models, views and objects alive.
class PagrexLookupTables
{
public:
    using ItemModelTable = QMap<QString, QAbstractItemModel *>;
    using ObjectTable = QMap<QString, QObject *>;

    void addStringList(const QString &id, const QStringList &list);
    QStringList stringList(const QString &id) const;
    void addItemModel(const QString &id, QAbstractItemModel *model);
    void setItemModels(const ItemModelTable &models);
    const ItemModelTable &itemModels() const;
    void setItemRenderers(const ObjectTable &renderers);
    const ObjectTable &itemRenderers() const;
    void setObjectTable(const ObjectTable &functions);
    const ObjectTable &itemFunctionsRef() const;
    QObject *itemFunction(const QString &id) const;
    ObjectTable &tableViews();

    void addFieldItem(PagrexItem *item);
    const QList<PagrexItem *> &fieldItems() const;
    void addParameterRefreshItem(PagrexItem *item);
    const QList<PagrexItem *> &parameterRefreshItems() const;

    // The registered items belong to the load and always go; of the caller's
    // tables only those named go, so a reload keeps what was handed in.
    // Models and views stay: the caller sets them once for many loads.
    void clear(bool clearItemRenderers, bool clearItemFunctions, bool clearStringLists);

private:
    QMap<QString, QStringList> m_stringLists;
    ItemModelTable m_itemModels;
    ObjectTable m_itemRenderers;
    ObjectTable m_itemFunctions;
    ObjectTable m_tableViews;
    QList<PagrexItem *> m_fieldItems;
    QList<PagrexItem *> m_parameterRefreshItems;
};
