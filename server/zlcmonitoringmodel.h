#pragma once

#include <QDateTime>
#include <QSqlQueryModel>

// The agent log (Cust_UVKLog, read with SELECT * by column position) as the
// monitoring grid shows it: "ERROR" rows red, and bold while newer than the
// time the user last saw; the Status cell of any other row green; error
// messages on one line.
class ZlcMonitoringModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    enum Column { ColId = 0, ColTime = 1, ColStatus = 2, ColErrorCode = 3, ColErrorMessage = 4 };

    explicit ZlcMonitoringModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void setLastErrorViewed(const QDateTime &lastViewed) { m_lastErrorViewed = lastViewed; }
    QDateTime lastErrorViewed() const { return m_lastErrorViewed; }

    // 1900-01-01 00:00:00 local time: before anything the agent wrote.
    static QDateTime neverViewed();

private:
    QDateTime m_lastErrorViewed;
};
