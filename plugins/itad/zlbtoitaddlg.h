#pragma once

#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

namespace Ui {
class ZlbToITADDlg;
}

class ZlbToITADExecuter;

// The modal progress dialog of one upload: starts the run, shows its
// progress and messages, answers its questions, relays its deciphering
// requests, and closes when the run has ended. A running upload is only
// ever canceled, never left behind: Escape, the close button and the
// destructor all cancel it and the dialog outlives the run.
class ZlbToITADDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlbToITADDlg(QWidget *parent = nullptr);
    ~ZlbToITADDlg() override;

    void setEntityId(quint32 nId) { m_nEntityId = nId; }
    void setMainServerId(const QString &sId) { m_sMainServerId = sId; }
    void setMainHost(const QString &sHost) { m_sMainHost = sHost; }
    void setMainPort(int nPort) { m_nMainPort = nPort; }
    void setMainUser(const QString &sUser) { m_sMainUser = sUser; }
    void setMainPassword(const QString &sPassword) { m_sMainPassword = sPassword; }
    void setMainDbName(const QString &sName) { m_sMainDbName = sName; }
    void setItadHost(const QString &sHost) { m_sItadHost = sHost; }
    void setItadPort(int nPort) { m_nItadPort = nPort; }
    void setItadUser(const QString &sUser) { m_sItadUser = sUser; }
    void setItadPassword(const QString &sPassword) { m_sItadPassword = sPassword; }
    void setItadDbName(const QString &sName) { m_sItadDbName = sName; }
    void setLotId(quint32 nId) { m_nLotId = nId; }

    void startUpload();

    void reject() override;

signals:
    void cancelProcess();
    void OnGetBAData(QString sIdentifier, QByteArray baData);
    void OnSetBAData(QString sIdentifier, QByteArray baData);
    void OnSetUnsecAnswer(bool bContinue);
    void OnSetGenericYesNoAnswer(bool bAnswer);

public slots:
    void OnStartingUpload(uint nUnitsCount);
    void OnUnitsProgress(uint nUnitsUploaded);
    void OnFinishedUpload(bool bSuccess);
    void OnInfo(QString sInfoMsg);
    void OnError(QString sErrorMsg);
    void OnCancelProcess();
    void OnGetUnsecAnswer(QString sUnitsList);
    void OnGetGenericYesNoAnswer(QString sQuestion);

private:
    struct Message {
        QMessageBox::Icon icon;
        QString text;
    };

    void connectWorker();
    bool workerRunning() const;
    void showMessage(QMessageBox::Icon icon, const QString &sText);

    Ui::ZlbToITADDlg *m_pUi;
    QPointer<ZlbToITADExecuter> m_pWorker;

    quint32 m_nEntityId = 0;
    QString m_sMainServerId;
    QString m_sMainHost;
    int m_nMainPort = 0;
    QString m_sMainUser;
    QString m_sMainPassword;
    QString m_sMainDbName;
    QString m_sItadHost;
    int m_nItadPort = 0;
    QString m_sItadUser;
    QString m_sItadPassword;
    QString m_sItadDbName;
    quint32 m_nLotId = 0;

    bool m_bSuccess = false;
    bool m_bFinished = false;

    // The run's messages arrive faster than the user reads them; each box
    // waits for the one before it, and the dialog closes after the last.
    QList<Message> m_lPendingMessages;
    bool m_bShowingMessage = false;
};
