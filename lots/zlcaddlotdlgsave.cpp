// Saving the lot dialog: the checks in the order the user meets them, the
// new LotID and the one statement that writes the row.
#include "core/serverdatetime.h"
#include "lots/zlcaddlotdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "lots/lotparams.h"

namespace {

// The LotID handed out when neither Lots nor Zap_Lots holds a row.
const quint32 kFirstLotId = 1000;

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

} // namespace

// Checks the text as typed, without trimming. On failure sMessage holds the text checkForm shows,
// on success it is emptied. An empty number would pass, but checkForm has refused it before.
bool ZlcAddLotDlg::validateLotNumber(const QString &sNumber, QString &sMessage)
{
    // Lot numbers end up in file and folder names on the stations.
    static const QString forbidden = QStringLiteral("?:&*\"|#%<>/\\\r\n");
    // The loop runs over the forbidden characters, so the message names the first match in that
    // list, not the first in the number: "A/B?" is reported for '?'.
    for (const QChar c : forbidden) {
        if (sNumber.contains(c)) {
            sMessage = tr("Lot Number contains invalid character '%1' ").arg(c);
            return false;
        }
    }
    const QString dots = QStringLiteral("..");
    // Two dots in a row are refused wherever they stand, single dots are not: "A.1" passes, "A..1"
    // does not.
    if (sNumber.contains(dots)) {
        sMessage = tr("Lot Number contains invalid characters '%1' ").arg(dots);
        return false;
    }
    static const QStringList devices = {QStringLiteral("CON"),  QStringLiteral("AUX"),  QStringLiteral("PRN"),
                                        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("LPT1"),
                                        QStringLiteral("LPT2"), QStringLiteral("NUL")};
    // Compares the whole number without regard to case: "con" is refused, "CON-7" passes.
    if (devices.contains(sNumber, Qt::CaseInsensitive)) {
        sMessage = tr("Lot Number matches MS Windows device. (%1) ").arg(devices.join(QLatin1Char(',')));
        return false;
    }
    sMessage.clear();
    return true;
}

void ZlcAddLotDlg::OnAccept()
{
    if (!checkForm())
        return;
    // Works on a copy, so a failed save leaves m_nLotId alone and a second try at a new lot
    // fetches its LotID afresh.
    quint32 nLotId = m_nLotId;
    QString error;
    if (m_bNewLot && !takeNewLotId(ZlcGlobal::sharedDatabase(), nLotId, error)) {
        QMessageBox::information(this, boxTitle(), error);
        return;
    }
    if (!writeLot(nLotId, error)) {
        const QString text = m_bNewLot ? tr("Add new lot error\n%1") : tr("Edit lot error\n%1");
        QMessageBox::warning(this, boxTitle(), text.arg(error));
        return;
    }
    // The row exists from here on. m_nLotId has to be set before the signal that carries it, and
    // the signal goes out before accept() closes the dialog.
    m_nLotId = nLotId;
    saveRememberedSelections();
    if (m_bNewLot)
        emit OnNotifyAddLot(m_nLotId);
    accept();
}

bool ZlcAddLotDlg::checkForm()
{
    // The first refusal ends the check, so this order decides which message the user meets. The
    // duplicate question comes before the owner and customer checks; if one of those then refuses,
    // the next save asks it again.
    const QString number = m_pLneLotnum->text();
    if (number.isEmpty())
        return refuse(m_pLneLotnum, tr("Lot number is empty\nPlease type in a value"));
    QString message;
    if (!validateLotNumber(number, message))
        return refuse(m_pLneLotnum, message, true);
    if (!confirmDuplicateNumber(number))
        return false;
    if (m_pCmbLotowner->currentText().isEmpty())
        return refuse(m_pCmbLotowner, tr("Owner is empty\nPlease select a value"));
    if (m_pCmbCustsup->currentText().isEmpty())
        return refuse(m_pCmbCustsup, tr("Customer is empty\nPlease type in a value"));
    // Blanks alone would be stored as an empty description.
    if (m_pEdtDesc->toPlainText().simplified().isEmpty())
        return refuse(m_pEdtDesc, tr("Description is empty\nPlease type in a value"));
    return true;
}

// Returns false in each case, so that checkForm can show the message, move the focus and leave in
// one statement.
bool ZlcAddLotDlg::refuse(QWidget *pFocus, const QString &sText, bool bWarning)
{
    if (bWarning)
        QMessageBox::warning(this, boxTitle(), sText);
    else
        QMessageBox::information(this, boxTitle(), sText);
    pFocus->setFocus();
    return false;
}

bool ZlcAddLotDlg::confirmDuplicateNumber(const QString &sNumber)
{
    if (!lotNumberExists(sNumber))
        return true;
    const QString text = m_bNewLot
        ? tr("A lot with Lot Number %1 already exists. Do you want to create it anyway?")
        : tr("A lot with Lot Number %1 already exists. Do you want to save anyway?");
    const auto answer = QMessageBox::question(this, boxTitle(), text.arg(sNumber), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return true;
    m_pLneLotnum->setFocus();
    return false;
}

// Advisory only: nothing locks the number between this count and the write.
bool ZlcAddLotDlg::lotNumberExists(const QString &sNumber) const
{
    // An edit that keeps its number raises no question, even if another lot shares that number.
    if (!m_bNewLot && sNumber == m_sLoadedNumber)
        return false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (m_bNewLot) {
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = :Number"));
    } else {
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = :Number AND LotID <> :LotID"));
        query.bindValue(QStringLiteral(":LotID"), m_nLotId);
    }
    query.bindValue(QStringLiteral(":Number"), sNumber);
    // A query that fails counts as no duplicate, so this check alone does not stop a save.
    return query.exec() && query.next() && query.value(0).toLongLong() > 0;
}

// The highest LotID of the live and the recycle-bin lots counts, so that a
// binned lot never hands its LotID on.
bool ZlcAddLotDlg::takeNewLotId(const QSqlDatabase &db, quint32 &nLotId, QString &sError)
{
    QSqlQuery query(db);
    // MAX over an empty table gives NULL, which the outer MAX skips, so one empty table does not
    // disturb the result. With 1040 the highest in Lots and 1055 in Zap_Lots, the new lot gets
    // 1056.
    if (!query.exec(QStringLiteral("SELECT MAX(LotID) FROM (   SELECT MAX(LotID) AS LotID FROM Lots   UNION ALL"
                                   "   SELECT MAX(LotID) AS LotID FROM Zap_Lots ) t"))) {
        sError = sqlErrorText(query.lastError());
        return false;
    }
    // With both tables empty the result is NULL, which toUInt turns into 0, and the numbering
    // starts at kFirstLotId.
    const quint32 highest = query.next() ? query.value(0).toUInt() : 0;
    nLotId = highest == 0 ? kFirstLotId : highest + 1;
    return true;
}

// Both statements use the same placeholder names, so the bindings after the branch serve either
// one. Created and Uploaded are in the INSERT alone: an edit leaves them as they were.
bool ZlcAddLotDlg::writeLot(quint32 nLotId, QString &sError)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (m_bNewLot) {
        query.prepare(QStringLiteral(
            "INSERT INTO Lots ( LotID, Number, Owner, Customer, Description, Status, Params, Created, Uploaded ) "
            "VALUES ( :LotID, :Number, :Owner, :Customer, :Description, :Status, :Params, :Created, :Uploaded ) "));
        const ZlcGlobal *pGlobal = ZlcGlobal::instance();
        query.bindValue(QStringLiteral(":Created"), pGlobal ? serverDateTime() : QString());
        query.bindValue(QStringLiteral(":Uploaded"), QStringLiteral("2001-01-01 00:00:00"));
    } else {
        query.prepare(QStringLiteral("UPDATE Lots SET Number=:Number, Owner=:Owner, Customer=:Customer, "
                                     "Description=:Description, Status=:Status, Params=:Params WHERE LotID=:LotID "));
    }
    query.bindValue(QStringLiteral(":LotID"), nLotId);
    query.bindValue(QStringLiteral(":Number"), m_pLneLotnum->text());
    query.bindValue(QStringLiteral(":Owner"), m_pCmbLotowner->currentText());
    query.bindValue(QStringLiteral(":Customer"), m_pCmbCustsup->currentText());
    // Stored as one line: line breaks and runs of blanks become a single blank, in step with
    // checkForm's test for an empty description.
    query.bindValue(QStringLiteral(":Description"), m_pEdtDesc->toPlainText().simplified());
    query.bindValue(QStringLiteral(":Status"), m_nStatus);
    // The check and combo boxes are read at this moment, so the record holds what the form shows
    // when the row is written.
    query.bindValue(QStringLiteral(":Params"), LotParams::toColumn(collectParams()));
    if (query.exec())
        return true;
    sError = query.lastError().databaseText();
    return false;
}
