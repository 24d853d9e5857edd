#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QThread>

#include <atomic>

// One upload of one lot into an ITAD database, on a thread of its own with
// two connections of its own. The object stays on the thread that made it
// (the user interface's): whatever the run needs from the user or the host
// goes through a slot of this object that a timer started on the worker
// calls there, and the worker waits in a nested loop for the answer.
class ZlbToITADExecuter : public QThread
{
    Q_OBJECT
public:
    // Delay of the timers that hand a request over to the user interface.
    static constexpr int kRequestIntervalMs = 10;

    ZlbToITADExecuter(const QString &sMainHost, int nMainPort, const QString &sMainDbName, const QString &sMainUser,
                      const QString &sMainPassword, const QString &sMainServerId, quint32 nEntityId,
                      const QString &sItadHost, int nItadPort, const QString &sItadUser,
                      const QString &sItadPassword, const QString &sItadDbName, quint32 nLotId,
                      QObject *parent = nullptr);

    // Never 0: a 0 ms single shot is a queued call that can be answered
    // before the worker waits for the answer.
    void setRequestInterval(int nMs) { m_nRequestIntervalMs = nMs > 0 ? nMs : 1; }

    // For the run's own steps, on the worker thread: whether the user has
    // canceled, and the host's plain text of an enciphered piece (empty when
    // the host cannot decipher it or the wait was canceled).
    bool canceled() const { return m_bCancel.load(); }
    QByteArray decipher(const QByteArray &baData);
    // A device record's stored data as the ITAD database receives it,
    // deciphered through the host where it is enciphered.
    QByteArray convertDeviceData(quint32 nType, QByteArray baData);

signals:
    void OnTotalUnits(uint nUnitsCount);
    void OnUnitsProgress(uint nUnitsUploaded);
    void OnInfo(QString sErrorMsg);
    void OnError(QString sErrorMsg);
    void OnFinishedUpload(bool bSuccess);
    void OnGetBAData(QString sIdentifier, QByteArray baData);
    void OnReceivedBAData();
    void OnGetUnsecUnitsAnswer(QString sUnitsList);
    void OnReceivedContinueUnsecUnitsAnswer();
    void OnGetGenericYesNoAnswer(QString sQuestion);
    void OnReceivedGenericYesNoAnswer();

public slots:
    void OnCancelProcess();
    void OnSetBAData(QString sIdentifier, QByteArray baData);
    void OnSetUnsecUnitsListAnswer(bool bContinue);
    void OnSetGenericYesNoAnswer(bool bAnswer);
    void OnSendBAData();
    void OnSendUnsecUnitsList();
    void OnSendGenericYesNoQuestion();

protected:
    void run() override;

private:
    bool connectMainDatabase();
    bool connectItadDatabase();
    bool openConnection(const QString &sName, const QString &sHost, int nPort, const QString &sDbName,
                        const QString &sUser, const QString &sPassword);
    void closeConnections();
    bool uploadLot();
    bool isLotUploaded();
    bool collectUnsecuredUnits();
    void emitTotalUnits();
    bool finishUpload();
    void markLotUploaded();
    bool waitForAnswer(const char *pReceivedSignal, const char *pSendSlot);
    bool waitForBAData();
    QSqlDatabase mainDb() const;
    QSqlDatabase itadDb() const;

    std::atomic_bool m_bOk{true};
    std::atomic_bool m_bCancel{false};
    int m_nRequestIntervalMs = kRequestIntervalMs;

    quint32 m_nEntityId;
    QString m_sMainServerId;
    QString m_sMainHost;
    int m_nMainPort;
    QString m_sMainUser;
    QString m_sMainPassword;
    QString m_sMainDbName;
    QString m_sItadHost;
    int m_nItadPort;
    QString m_sItadUser;
    QString m_sItadPassword;
    QString m_sItadDbName;
    quint32 m_nLotId;

    QString m_sLotNumber;
    quint32 m_nItadLotId = 0;
    QString m_sUnsecUnits;
    bool m_bContinue = false;
    QString m_sQuestion;
    bool m_bYesNoAnswer = false;
    QString m_sRequestId;
    QByteArray m_baRequest;
    QByteArray m_baAnswer;
};
