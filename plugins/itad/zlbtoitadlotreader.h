#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

// What an upload reads of a lot in the main database: its audited units,
// their devices and their defect pictures, each read once with a statement
// over the whole lot, inside one snapshot so that the three agree, then
// walked together unit by unit. The round trips stay the same however many
// units the lot holds.
class ZlbToITADLotReader
{
public:
    using Rows = QVector<QVector<QVariant>>;
    // The columns of a device row; DevKind is the server's reading of
    // Category (its collation decides what is 'LCD'): a DeviceKind or 0.
    enum DeviceColumn { DevUnitId, DevId, DevKind, DevCategory, DevManufacturer, DevModel, DevSerial, DevSize,
                        DevSpeed, DevInfo1, DevInfo2, DevInfo3, DevDidx, DevRefurbished, DevErased, DevTested,
                        DevType, DevData };
    enum DeviceKind { KindLcd = 1, KindCpu, KindStorage, KindBoard, KindOptical, KindKeyboard, KindWebcam, KindCoa,
                      KindBattery };
    // The columns of a picture row; DefPlace orders a unit's pictures.
    enum PictureColumn { DefUnitId, DefPlace, DefHwId, DefObservCode, DefP1Data, DefP2Data, DefP3Data };

    explicit ZlbToITADLotReader(const QSqlDatabase &db);

    // The three reads of the lot; false after a failure, told by lastError().
    bool read(quint32 nLotId);
    QSqlError lastError() const { return m_error; }

    // Steps to the next unit, in the order uploads have always taken them;
    // false past the last one.
    bool next();
    quint32 unitId() const { return m_nUnitId; }
    // The unit's column (0 is the first after its UnitID, in the order of
    // unitColumns()).
    QVariant unitValue(int column) const { return m_units.value(column + 1); }
    // Its devices in ID order, its pictures in the order a read of the unit
    // alone by its UnitID gave them.
    const Rows &devices() const { return m_unitDevices; }
    const Rows &pictures() const { return m_unitPictures; }

    // The three statements, :LotID to bind (the benchmark reads them raw).
    static QString unitsStatement();
    static QString devicesStatement();
    static QString picturesStatement();

private:
    struct Set {
        QSqlQuery query;
        int columns = 0;
        bool more = false;
    };
    static Rows takeRows(Set &set, quint32 nUnitId);
    bool failed(const QSqlQuery &query);

    QSqlDatabase m_db;
    QSqlQuery m_units;
    Set m_devices, m_pictures;
    quint32 m_nUnitId = 0;
    Rows m_unitDevices, m_unitPictures;
    QSqlError m_error;
};
