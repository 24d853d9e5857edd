#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "lots/zlcsafedeletewait.h"

class QWidget;

// How the lots pane deletes lots and works the recycle bin: the questions
// before a lot goes, the wait for the server's in-use answer when safe
// delete is on, the units moved to the bin and back, and the bin's purge,
// emptying and restore. The database work itself is the recycle bin's.
class ZlcLotDeletion : public QObject
{
    Q_OBJECT

public:
    // pPane parents the questions and the wait; focusedLot names the lot
    // the pane has in focus whenever it is asked (0 for none).
    ZlcLotDeletion(QWidget *pPane, std::function<quint32()> focusedLot);

    // The delete button: in the bin a purge, else the removal of a closed
    // lot (nStatus 1) into the bin.
    void deleteLot(int nStatus);
    // The server's in-use answer to the check of a lot (0 = free).
    void lotInUseAnswer(quint32 nLotID);
    void removeUnits(const QString &sUnitsList);
    void restoreUnitsFromBin(const QString &sUnitsList);
    void emptyBin();
    void restoreLot();

signals:
    // Asks the server whether the lot is in use; the answer comes back
    // through lotInUseAnswer().
    void checkLotInUse(quint32 nLotID);
    // The list changed; bAnnounce: the focused lot is told again even if it stays.
    void listChanged(bool bAnnounce);
    // A lot went to the bin, after listChanged; the stations hear of it.
    void lotRemoved(quint32 nLotID);

private:
    bool askYesNo(const QString &sText);
    void inform(const QString &sText);
    bool lotHasAuditedUnits() const;
    void removeLotAndNotify();
    void startLotSafeDelete();
    void OnSafeDeleteTimeout();
    void OnResetSafeDeleteTimer();
    void purgeFocusedLot();

    QWidget *m_pPane;
    std::function<quint32()> m_focusedLot;
    ZlcSafeDeleteWait m_safeDeleteWait;
};
