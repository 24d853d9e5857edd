#pragma once

#include <QSet>
#include <QSqlQueryModel>
#include <QStringList>

// The storage devices of a lot for the "Erasable devices" tab: the erasure
// state red where the drive is not secured and green where it is, and the
// unit's observation codes as links, blue where the code has pictures in
// the audit shown.
class ZlcErasablesModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    // Columns by position, as every query given to the model selects them.
    enum Column {
        ColUnitId = 0, ColProductType, ColUManufacturer, ColUModel, ColUSerialNumber, ColHwId, ColObservCodes,
        ColObservNotes, ColId, ColCategory, ColManufacturer, ColModel, ColSerial, ColSize, ColErased, ColTested,
        ColSoftware
    };

    explicit ZlcErasablesModel(QObject *pParent);

    // Erased 3, 5, 6, 7 and 8: erased, degaussed, destroyed, absent, erased outside.
    static bool isSecured(int erased);
    // Erased 0, 1, 2 and 4: none, not erased, failed, removed. Any other
    // state is neither secured nor not secured.
    static bool isNotSecured(int erased);

    // The picture keys (ObsCodeLinks::pictureKey) of the rows about to be
    // loaded and the audit they are shown for; painting only looks them up.
    void setDefectPictureKeys(const QStringList &lKeys, int nAudit);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QSet<QString> m_keys;
    int m_nAudit = 0;
};
