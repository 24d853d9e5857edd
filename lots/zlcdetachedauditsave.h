#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "lots/zlcsafedeletewait.h"

class QSqlError;
class QSqlQuery;
class QWidget;
class SqlTransaction;
class ZlcCustomField;

// What the detached devices form holds when its audit is saved, as typed.
struct ZlcDetachedAudit {
    quint32 nLotId = 0;
    // The lot wants the unit put into a package or a location after the save.
    bool bPackOrLocRequired = false;
    QString sHwId;
    quint32 nPictureId = 0;
    QString sProductType;
    QString sManufacturer;
    QString sModel;
    QString sPartNumber;
    QString sSerialNumber;
    QString sChassis;
    // Every entry of the chassis list: a listed chassis makes a computer.
    QStringList lChassisChoices;
    QString sAssetTag;
    QString sGrade;
    QString sCodes;
    QString sNotes;
    QString sCoa;
    QString sKeyboard;
    bool bWebcam = false;
    QString sProcessor;
    QString sRamSize;
    QString sDiskSize;
    QString sHdSerial;
    QString sVideoCard;
    QString sLcdSize;
    QString sResolution;
    QString sOptical;
};

// How the detached devices tab saves a hand audit: the question about an
// audit of the same serial number (and who may overwrite it), the server's
// in-use check before an overwrite when safe delete is on, then one
// transaction that removes an overwritten unit, writes the unit, its device
// rows and custom-field rows and binds the device's pending pictures; after
// the commit the unit is reported and put into a package or a location.
class ZlcDetachedAuditSave : public QObject
{
    Q_OBJECT

public:
    // Test seam: runs between picking the lot's pending unit and taking it.
    using PendingUnitHook = std::function<void(quint32 nUnitID)>;
    static void setPendingUnitHook(const PendingUnitHook &hook);

    // pPane parents the questions, the wait and the saved-audit dialog.
    explicit ZlcDetachedAuditSave(QWidget *pPane);

    // An overwrite waits for the server's answer; no other save starts meanwhile.
    bool isWaiting() const { return m_overwriteWait.isRunning(); }
    quint32 savedUnitId() const { return m_nSavedUnitId; }

    // Saves the audit with the values of the custom fields' inputs.
    void save(const ZlcDetachedAudit &audit, const QList<ZlcCustomField *> &lCustomFields);
    // The server's in-use answer for the unit of a waiting overwrite: 0 when
    // it is free.
    void unitInUseAnswer(quint32 nUnitID);

signals:
    // Asks the server whether the unit about to be overwritten is in use.
    void checkUnitInUse(quint32 nUnitID);
    void unitCreated(quint32 nUnitID, quint32 nLotID, QString sUser);
    // The audit is stored; the form may start the next one.
    void saved();

private:
    int checkDuplicateSerial(quint32 &nExistingUnitId);
    bool mayOverwrite(const QString &sAuditUser) const;
    void startOverwriteCheck(quint32 nExistingUnitId);
    void endOverwriteCheck();
    void OnOverwriteCheckTick();
    void saveAndClear(quint32 nExistingUnitId);
    bool saveAudit(quint32 nExistingUnitId);
    void OnShowAuditSaveDlg();
    bool deleteExistingUnit(QWidget *pParent, quint32 nUnitID);
    bool saveUnit();
    quint32 nextUnitID(bool bAutoCreate);
    bool saveDevices();
    bool insertDevice(const QString &sCategory, const QString &sManufacturer, const QString &sModel,
                      const QString &sSerial, const QString &sSize, const QString &sSpeed, const QString &sInfo1,
                      const QString &sInfo2, const QString &sInfo3, quint32 nErased, quint32 nType,
                      const QString &sData);
    bool saveCustomFieldRows();
    bool bindPictures();
    bool execSaveStatement(QSqlQuery &query);
    void reportFailure(const QSqlError &error);
    bool isComputer() const;

    QWidget *m_pPane;
    ZlcDetachedAudit m_audit;
    QList<ZlcCustomField *> m_lCustomFields;
    quint32 m_nSavedUnitId = 0;
    // the open transaction and the device statement of a save that runs
    SqlTransaction *m_pTransaction = nullptr;
    QSqlQuery *m_pSaveStatement = nullptr;
    // an overwrite waiting for the server's in-use answer
    quint32 m_nCheckedUnitId = 0;
    ZlcSafeDeleteWait m_overwriteWait;
};
