#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVector>
#include <functional>

#include "widgets/grid/gridrowfilters_p.h"
#include "widgets/grid/gridrowgroups_p.h"

// Internal: the row model between a bound source model and the table widget.
// It maps display rows to source rows (filtered, grouped, sorted, collapsed)
// without copying any data: every data() call is forwarded to the source for
// the one cell asked for.
//
// A display row is named by a token that survives re-sorting and regrouping:
// a data row's token is its source row (0 or more), a group row's token is
// below -1 and stands for the group's path of values, so the same group gets
// the same token after every rebuild (GridRowGroups keeps them). -1 names
// nothing.
class GridRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridRowModel(QObject *pParent = nullptr);

    void setSourceModel(QAbstractItemModel *pSource);
    QAbstractItemModel *sourceModel() const { return m_pSource; }

    // -1 for group rows and rows out of range.
    int sourceRow(int displayRow) const;
    // The display row of a token (a source row or a group token); -1 when
    // the row is filtered out, collapsed away or gone.
    int displayRow(int token) const;
    int rowToken(int displayRow) const;
    static bool isGroupToken(int token) { return token <= -2; }
    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex sourceIndex(int displayRow, int sourceColumn) const;

    // Sorts by one source column; a negative column restores model order.
    // The keys are read once per row, never per comparison.
    void sortBy(int sourceColumn, bool bDescending);
    // Groups by these source columns, outermost first (empty: no grouping).
    void setGrouping(const QVector<int> &columns);
    QVector<int> grouping() const { return m_groupColumns; }
    // Keeps only rows whose display text in the column is one of the texts;
    // an empty set removes the column's filter.
    void setFilter(int sourceColumn, const QSet<QString> &texts);
    void clearFilters();
    const GridRowFilters &filters() const { return m_filters; }
    // The distinct display texts of a column over the rows the other
    // columns' filters let through, for the filter list.
    QStringList distinctTexts(int sourceColumn);
    // Drives fetchMore() to the end, for passes and counts that need every row.
    void fetchAll();

    // Group rows.
    bool isGroupRow(int displayRow) const { return groupAt(displayRow) != nullptr; }
    // The group a display row shows; nullptr for data rows and rows out of range.
    const GridRowGroups::Group *groupAt(int displayRow) const;
    void setExpanded(int displayRow, bool bExpanded);
    void setAllExpanded(bool bExpanded);
    // The innermost group row shown above a data row hidden by a collapse,
    // as a token; -1 when the row is not grouped or not hidden by a collapse.
    int visibleGroupOf(int sourceRow) const;
    // Data rows that pass the filters, collapsed ones included.
    int dataRowCount() const { return m_dataRows; }

    // Decides whether a cell may be edited, on top of the source's flags.
    void setEditableCheck(std::function<bool(int sourceColumn)> check) { m_editableCheck = std::move(check); }
    void setCaptionProvider(std::function<QString(int sourceColumn)> provider) { m_captionProvider = std::move(provider); }
    // The text a cell shows, used for filter lists and group captions.
    void setTextProvider(GridRowFilters::TextProvider provider)
    {
        m_textProvider = std::move(provider);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // Relayed source events, after this model has followed them.
    void sourceAboutToBeReset();
    void sourceReset();
    void sourceRowsInserted(int first, int count);
    void sourceRowsRemoved(int first, int count);
    void sourceDataChanged();
    void sourceColumnsChanged();
    // Filtering or grouping moved rows after a change of the source's data.
    void rowsRearranged();

private:
    bool isStructured() const { return !m_groupColumns.isEmpty() || !m_filters.isEmpty(); }
    void connectSource();
    // Re-lays out every row from the source: filter, order, groups.
    void rebuild();
    void orderRows(QVector<int> *pRows);
    void layOut();
    void resetLayout();
    void onAboutToBeReset();
    void onReset();
    void onRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onLayoutChanged();
    void onColumnsChanged();

    QPointer<QAbstractItemModel> m_pSource;
    QVector<int> m_rows;    // display row -> token
    QVector<int> m_inverse; // source row -> display row
    QHash<int, int> m_groupRows; // group token -> display row
    int m_columnCount = 0;
    int m_dataRows = 0;
    int m_sortColumn = -1;
    bool m_bDescending = false;
    QVector<int> m_groupColumns;
    GridRowFilters m_filters;
    // The ordered rows and their groups, as the last rebuild left them.
    QVector<int> m_ordered;
    QVector<QVector<QVariant>> m_groupKeys; // per group level, by source row, during a rebuild
    GridRowGroups m_groups;
    bool m_bStructuralChange = false; // a reset around a source change is open
    bool m_bFetchingInReset = false;
    std::function<bool(int)> m_editableCheck;
    std::function<QString(int)> m_captionProvider;
    GridRowFilters::TextProvider m_textProvider;
};
