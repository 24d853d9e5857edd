#pragma once

#include <QDialog>

#include <memory>

#include "core/ownconnection.h"
#include "lots/zlclotexchangefile.h"

class QGroupBox;
class QIODevice;
class QJsonArray;
class QJsonObject;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSqlQuery;

// "Kelvaro Stalwen Data Exchange": moves a lot between two sites. Export
// writes the dialog's lot with its units, devices and defect pictures to a
// lot exchange file; import reads such a file and inserts its content as a
// new lot under a new LotID, the units keeping their UnitIDs or numbered
// from a UnitID range the user picks.
//
// The import is one transaction on a connection of the dialog's own, which
// never reconnects by itself: it commits the whole lot or nothing, and a
// connection lost half-way fails it instead of going on in a new session.
class ZlcDataExchangeDlg : public QDialog
{
    Q_OBJECT

public:
    // nLotID is the lot the export writes; 0 when no lot was focused.
    ZlcDataExchangeDlg(QWidget *pParent, quint32 nLotID);
    ~ZlcDataExchangeDlg() override;

    quint32 lotId() const { return m_nLotId; }
    // The LotID of the last import's lot; 0 until an import inserted one.
    quint32 newLotId() const { return m_nNewLotId; }

public slots:
    void OnExportLot();
    void OnPickFile();
    void OnImport();

private:
    struct ImportRun;

    void buildForm();
    QGroupBox *buildExportBox();
    QGroupBox *buildImportBox();
    void loadLotNumber();
    void setBusy(bool bBusy);
    QString lastFolder() const;

    // export
    // The whole "Lot.json" text, written to out as the rows are read.
    bool writeLotDocument(QIODevice &out);
    bool writeUnits(QIODevice &out);
    bool addUnitDevices(quint32 nUnitId, QJsonObject &unit);
    bool addUnitPictures(quint32 nUnitId, QJsonObject &unit);
    // One of the unit's tables as the array pKey of the unit object.
    bool addUnitRows(const char *pSql, quint32 nUnitId, const QVector<ZlcLotExchangeFile::Column> &columns,
                     const char *pKey, QJsonObject &unit);

    // import
    bool readImportFile(QJsonObject &root);
    bool startImport();
    bool prepareImportQueries();
    bool importLot(const QJsonObject &root);
    bool lotNumberConfirmed(const QString &sNumber);
    bool importUnits(const QJsonArray &units);
    bool unitIdsExist(const QJsonArray &units);
    bool importUnit(quint32 nUnitId, const QJsonObject &unit);
    bool importDevice(quint32 nUnitId, const QJsonObject &device);
    bool importPicture(quint32 nUnitId, const QJsonObject &picture);
    // Runs a statement of the import; a refused one is shown with the
    // database's text, as a critical box when bCritical.
    bool insertRow(QSqlQuery &query, bool bCritical = false);

    void inform(const QString &sText);

    quint32 m_nLotId;
    quint32 m_nNewLotId = 0;
    bool m_bBusy = false;
    // Set when the user declined to go on, so that no failure message follows.
    bool m_bQuietFailure = false;
    ZlcOwnConnection m_importConnection;
    // The connection's transaction and statements while an import runs.
    std::unique_ptr<ImportRun> m_pImport;

    QLabel *lbl_ImpLotNumber = nullptr;
    QPushButton *btn_Export = nullptr;
    QLineEdit *lne_ImportFile = nullptr;
    QPushButton *btn_PickFile = nullptr;
    QRadioButton *rbt_UnitsMaintain = nullptr;
    QRadioButton *rbt_UnitsNewRange = nullptr;
    QPushButton *btn_Import = nullptr;
    QProgressBar *pgb_Progress = nullptr;
    QPushButton *btn_close = nullptr;
};
