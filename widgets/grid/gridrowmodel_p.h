#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>
#include <functional>

// Internal: the row model between a bound source model and the table widget.
// It maps display rows to source rows (sorting now; filtering and grouping
// later) without copying any data: every data() call is forwarded to the
// source for the one cell asked for.
class GridRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridRowModel(QObject *pParent = nullptr);

    void setSourceModel(QAbstractItemModel *pSource);
    QAbstractItemModel *sourceModel() const { return m_pSource; }

    int sourceRow(int displayRow) const;
    int displayRow(int sourceRow) const;
    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex sourceIndex(int displayRow, int sourceColumn) const;

    // Sorts by one source column; a negative column restores model order.
    // The keys are read once per row, never per comparison.
    void sortBy(int sourceColumn, bool bDescending);
    // Drives fetchMore() to the end, for passes and counts that need every row.
    void fetchAll();

    // Decides whether a cell may be edited, on top of the source's flags.
    void setEditableCheck(std::function<bool(int sourceColumn)> check) { m_editableCheck = std::move(check); }
    void setCaptionProvider(std::function<QString(int sourceColumn)> provider) { m_captionProvider = std::move(provider); }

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

private:
    void connectSource();
    void rebuildIdentity();
    void rebuildInverse();
    void onAboutToBeReset();
    void onReset();
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onLayoutChanged();
    void onColumnsChanged();

    QPointer<QAbstractItemModel> m_pSource;
    QVector<int> m_rows;    // display row -> source row
    QVector<int> m_inverse; // source row -> display row
    int m_columnCount = 0;
    bool m_bSorted = false;
    std::function<bool(int)> m_editableCheck;
    std::function<QString(int)> m_captionProvider;
};
