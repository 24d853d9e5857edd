#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "lots/zlcsafedeletewait.h"

class QWidget;
class UserEntry;

// How the units pane deletes the selected units: the rights and the
// questions, the server's in-use answers behind a progress dialog when safe
// delete is on, and the checks before any restore from the recycle bin. The
// lots pane moves the rows.
class ZlcUnitsDeletion : public QObject
{
    Q_OBJECT

public:
    // pPane parents the questions and the wait; selectedUnitIds gives the
    // UnitIDs the pane has selected whenever it is asked.
    ZlcUnitsDeletion(QWidget *pPane, const UserEntry *pUser, std::function<QStringList()> selectedUnitIds);

    // The delete button; an administrator may delete units of other users.
    void deleteSelected(bool bAdministrator);
    // The restore button of the recycle bin.
    void restoreSelected();
    // The server's in-use answer for one unit of a safe delete (0 = free).
    void unitInUseAnswer(quint32 nUnitID);

    // Other connections of the stations' and the managers' accounts, our
    // own not counted; -1 (and the database's text) when they cannot be read.
    static int connectedMachineCount(QString *pError = nullptr);
    // The checks and the question before any restore from the bin: false
    // when another machine is connected or the user is not ready.
    static bool mayStartRestore(QWidget *pParent);

signals:
    // Asks the server whether the unit is in use; the answer comes back
    // through unitInUseAnswer().
    void checkUnitInUse(quint32 nUnitID);
    void removeUnits(QString sUnitsList);
    void restoreUnits(QString sUnitsList);

private:
    bool hasUnitsOfOtherUsers(const QString &sList) const;
    bool hasAuditedUnits(const QString &sList) const;
    void startUnitsSafeDelete(const QStringList &lUnitIds);
    void sendNextCheck();
    void OnSafeDeleteTimeout();
    void OnResetSafeDeleteTimer();

    QWidget *m_pPane;
    const UserEntry *m_pUser;
    std::function<QStringList()> m_selectedUnitIds;
    ZlcSafeDeleteWait m_safeDeleteWait;
    int m_nPendingAnswers = 0;
    QList<quint32> m_lChecksToSend;
};
