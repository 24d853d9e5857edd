#pragma once

#include <QSqlQueryModel>
#include <QStringList>

// The units of a grid in the fixed 34-column units layout: observation codes
// as links (blue where the code has defect pictures), the Unit ID in the
// program's blue, second-audit rows green under double auditing, and each
// cell edit written straight back to Units.
class ZlcUnitsModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    // Columns by position; every query given to the model selects them in this order.
    enum Column {
        ColUnitId = 0, ColLotId, ColProductType, ColManufacturer, ColModel, ColPartNumber, ColSerialNumber,
        ColChassis, ColExported, ColPictureId, ColAssetTag, ColGrade, ColObservCodes, ColObservNotes,
        ColOsRestored, ColRGrade, ColRObservCodes, ColRObservNotes, ColWarehLocation, ColPackGroupType,
        ColPackGroupNumber, ColUser, ColRUser, ColHwId, ColCreated, ColAudited, ColRAudited, ColDiskSize, ColRam,
        ColOptical, ColProcessor, ColVideocard1, ColVideocard2, ColImei, ColumnCount
    };

    ZlcUnitsModel(QObject *pParent, bool bDoubleAuditing);

    // One key per Units_Pictures row: UnitID, HwID, code and audit digit run together.
    void setDefectPictureKeys(const QStringList &lKeys) { m_lKeys = lKeys; }
    void setGroupedByObservations(bool bGrouped) { m_bGroupedByObservations = bGrouped; }
    bool isGroupedByObservations() const { return m_bGroupedByObservations; }
    void setSorting(bool bSorting) { m_bSorting = bSorting; }
    bool isSorting() const { return m_bSorting; }

    // The anchors of a codes text, one per code, joined by single spaces.
    QString codeLinks(quint32 nUnitID, const QString &sHwID, const QString &sCodes, int nAudit) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool hasSecondAudit(int row) const;
    QString cellText(int row, int column) const;

    bool m_bDoubleAuditing;
    bool m_bSorting = false;
    bool m_bGroupedByObservations = false;
    QStringList m_lKeys;
};
