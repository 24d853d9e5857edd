#pragma once

#include <QSqlQueryModel>
#include <QStringList>

// A query model with a tick column in front (column 0) over rows whose
// column 1 is an ID. The ticked rows are not kept in the query result but
// in a list of ID texts, in the form Users stores them in its Owners and
// Formats columns: the IDs of the ticked rows, or the single entry "0" for
// every row (also those added later). Whenever every row counts as ticked,
// the list is exactly "0"; a model without rows therefore ends with "0".
// IDs that match no row stay in the list unless it collapses to "0".
class ZlcUsrCheckModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit ZlcUsrCheckModel(QObject *pParent = nullptr);
    ~ZlcUsrCheckModel() override;

    // Column 0 is a bool for display and edit; the rest is the query's.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Only the edit role on column 0: true ticks the row, false unticks it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Takes the list as the ticked IDs (collapsed to "0" when that covers
    // every row) and repaints every cell.
    void setCheckedNames(const QStringList &lNames);
    // The ticked IDs in ascending text order ("1", "12", "3"); the model's
    // own list is left sorted.
    QStringList sortedCheckedNames();
    bool isRowChecked(int nRow) const;
    void collapseCheckedNames();

protected:
    QString rowId(int nRow) const;

private:
    QStringList m_lChecked;
};
