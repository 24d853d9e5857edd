/*
 * Runs one upload in a worker thread and stands between it and the user. startUpload() creates the
 * worker from the values set before, connects it and starts it; progress, messages and questions
 * then arrive as signals, and answers and cancel requests go back the same way. The dialog closes
 * once the run has reported its end and the last message box is gone, and those two can happen in
 * either order, which m_bFinished and m_bShowingMessage keep track of.
 */
#include "plugins/itad/zlbtoitaddlg.h"

#include "plugins/itad/zlbtoitadexecuter.h"
#include "plugins/itad/zlbtoitadwarndlg.h"

#include "ui_zlbtoitaddlg.h"

ZlbToITADDlg::ZlbToITADDlg(QWidget *parent) : QDialog(parent), m_pUi(new Ui::ZlbToITADDlg)
{
    m_pUi->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Lot upload"));
    connect(m_pUi->btn_Cancel, SIGNAL(clicked()), this, SLOT(OnCancelProcess()));
}

// The run must end before the dialog does: two runs on the same connection
// names must never overlap, and a running thread must never be destroyed.
ZlbToITADDlg::~ZlbToITADDlg()
{
    if (m_pWorker && m_pWorker->isRunning()) {
        emit cancelProcess();
        m_pWorker->wait();
    }
    delete m_pUi;
}

void ZlbToITADDlg::startUpload()
{
    m_bSuccess = false;
    m_bFinished = false;
    m_pWorker = new ZlbToITADExecuter(m_sMainHost, m_nMainPort, m_sMainDbName, m_sMainUser, m_sMainPassword,
                                      m_sMainServerId, m_nEntityId, m_sItadHost, m_nItadPort, m_sItadUser,
                                      m_sItadPassword, m_sItadDbName, m_nLotId, parentWidget());
    // Connected before the start, so that no early signal from the run is lost.
    connectWorker();
    m_pWorker->start(QThread::InheritPriority);
}

void ZlbToITADDlg::connectWorker()
{
    // Requests and answers for deciphering are only relayed, signal to signal; the dialog never
    // looks at the bytes. Each question signal is paired with an answer signal that leads back to
    // the worker.
    ZlbToITADExecuter *worker = m_pWorker;
    connect(worker, SIGNAL(OnTotalUnits(uint)), this, SLOT(OnStartingUpload(uint)));
    connect(worker, SIGNAL(OnUnitsProgress(uint)), this, SLOT(OnUnitsProgress(uint)));
    connect(worker, SIGNAL(OnFinishedUpload(bool)), this, SLOT(OnFinishedUpload(bool)));
    connect(worker, SIGNAL(OnInfo(QString)), this, SLOT(OnInfo(QString)));
    connect(worker, SIGNAL(OnError(QString)), this, SLOT(OnError(QString)));
    connect(this, SIGNAL(cancelProcess()), worker, SLOT(OnCancelProcess()));
    connect(worker, SIGNAL(OnGetBAData(QString, QByteArray)), this, SIGNAL(OnGetBAData(QString, QByteArray)));
    connect(this, SIGNAL(OnSetBAData(QString, QByteArray)), worker, SLOT(OnSetBAData(QString, QByteArray)));
    connect(worker, SIGNAL(OnGetUnsecUnitsAnswer(QString)), this, SLOT(OnGetUnsecAnswer(QString)));
    connect(this, SIGNAL(OnSetUnsecAnswer(bool)), worker, SLOT(OnSetUnsecUnitsListAnswer(bool)));
    connect(worker, SIGNAL(OnGetGenericYesNoAnswer(QString)), this, SLOT(OnGetGenericYesNoAnswer(QString)));
    connect(this, SIGNAL(OnSetGenericYesNoAnswer(bool)), worker, SLOT(OnSetGenericYesNoAnswer(bool)));
}

bool ZlbToITADDlg::workerRunning() const
{
    // The thread may still be running for a moment after it reported its end. m_bFinished makes it
    // count as ended, so that reject() then closes the dialog instead of canceling again.
    return m_pWorker && !m_bFinished && m_pWorker->isRunning();
}

// Escape and the window's close button end a running upload the way the
// Cancel button does; the dialog itself closes when the run reports its end.
void ZlbToITADDlg::reject()
{
    if (workerRunning()) {
        OnCancelProcess();
        return;
    }
    QDialog::reject();
}

void ZlbToITADDlg::OnStartingUpload(uint nUnitsCount)
{
    m_pUi->lbl_Desc->setText(tr("Uploading lot %1").arg(m_nLotId));
    // One step is one unit: with 250 units, 100 uploaded ones show as 40 percent. A count of 0
    // makes the range 0 to 0, which Qt draws as a busy indicator.
    m_pUi->prb_Progress->setRange(0, static_cast<int>(nUnitsCount));
    m_pUi->prb_Progress->setValue(0);
}

void ZlbToITADDlg::OnUnitsProgress(uint nUnitsUploaded)
{
    m_pUi->prb_Progress->setValue(static_cast<int>(nUnitsUploaded));
}

void ZlbToITADDlg::OnFinishedUpload(bool bSuccess)
{
    m_bSuccess = bSuccess;
    m_bFinished = true;
    // While a message box is open, closing is left to showMessage(). A failed run closes through
    // accept() as well, so the dialog's result code does not tell how the upload went.
    if (!m_bShowingMessage)
        accept();
}

void ZlbToITADDlg::OnInfo(QString sInfoMsg)
{
    showMessage(QMessageBox::Information, sInfoMsg);
}

void ZlbToITADDlg::OnError(QString sErrorMsg)
{
    showMessage(QMessageBox::Critical, sErrorMsg);
}

void ZlbToITADDlg::showMessage(QMessageBox::Icon icon, const QString &sText)
{
    // box.exec() below runs its own event loop, so this method can be entered again while a box is
    // open. The inner call only queues its text and returns, and the outer loop shows it. If B and
    // C arrive while A is open, closing A brings up B, then C, each alone and in order.
    m_lPendingMessages.append({icon, sText});
    if (m_bShowingMessage)
        return;
    m_bShowingMessage = true;
    while (!m_lPendingMessages.isEmpty()) {
        const Message message = m_lPendingMessages.takeFirst();
        QMessageBox box(message.icon, QStringLiteral("Stalwen Manager"), message.text, QMessageBox::Ok,
                        parentWidget());
        box.exec();
    }
    m_bShowingMessage = false;
    // The end of the run may have been reported while a box was open; OnFinishedUpload() did not
    // close the dialog then, so it happens here.
    if (m_bFinished)
        accept();
}

void ZlbToITADDlg::OnCancelProcess()
{
    // Only asks the run to stop; the dialog stays open until OnFinishedUpload() arrives.
    emit cancelProcess();
}

void ZlbToITADDlg::OnGetUnsecAnswer(QString sUnitsList)
{
    auto *warning = new ZlbToITADWarnDlg(sUnitsList, this);
    const bool accepted = warning->exec() == QDialog::Accepted;
    warning->deleteLater();
    // Sent for a refusal too, so the worker gets an answer to each question; anything but
    // accepting the warning counts as no.
    emit OnSetUnsecAnswer(accepted);
}

void ZlbToITADDlg::OnGetGenericYesNoAnswer(QString sQuestion)
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QStringLiteral("Stalwen Manager"), sQuestion, QMessageBox::Yes | QMessageBox::No);
    // Every outcome other than Yes is sent as false.
    emit OnSetGenericYesNoAnswer(answer == QMessageBox::Yes);
}
