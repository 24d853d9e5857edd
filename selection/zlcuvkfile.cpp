/*
 * Writes a text file with one line per unit, naming the user, lot, unit and audit number. With
 * double auditing on, a dialog first settles which audit is meant; otherwise the first audit is
 * used. The choice selects the columns of the SQL statement, so the later steps are the same for
 * each choice. The target is opened before the database is read and committed only after all lines
 * are written, and every early exit in between leaves an existing file alone.
 */
#include "selection/zlcuvkfile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "platform/zlcsettings.h"
#include "selection/zlcuvkfiledlg.h"

namespace {

const char kTitle[] = "Stalwen Manager";
const char kFolderKey[] = "LastUVKFileFolder";

// The user, LotID, UnitID and audit number of each listed unit for the
// audit choice; a unit without a second audit has RAudited at the
// stations' "never" date.
QString agentLinesStatement(int nAuditChoice, const QString &sUnitIdList)
{
    QString sColumns;
    QString sCondition;
    // The first audit gives a line for every unit found, with User and the number 1. The second
    // audit takes RUser and 2 and drops units whose RAudited is the "never" date. The default case
    // covers the latest audit and decides per unit: RAudited at 2001-01-01 00:00:00 gives User and
    // 1, any other date gives RUser and 2. The order of the four columns is the order in the file.
    switch (nAuditChoice) {
    case ZlcUVKFileDlg::FirstAudit:
        sColumns = QStringLiteral("User, LotID, UnitID, 1");
        break;
    case ZlcUVKFileDlg::SecondAudit:
        sColumns = QStringLiteral("RUser, LotID, UnitID, 2");
        sCondition = QStringLiteral(" AND RAudited <> '2001-01-01 00:00:00'");
        break;
    default:
        sColumns = QStringLiteral("IF(RAudited = '2001-01-01 00:00:00', User, RUser), LotID, UnitID, "
                                  "IF(RAudited = '2001-01-01 00:00:00', 1, 2)");
        break;
    }
    // The unit list is placed in the statement as text, not bound as a value, so callers must pass
    // nothing but whole numbers joined with commas.
    return QStringLiteral("SELECT %1 FROM Units WHERE UnitID IN (%2)%3").arg(sColumns, sUnitIdList, sCondition);
}

} // namespace

void ZlcUVKFile::save(QWidget *pParent, const QString &sUnitIdList)
{
    // This value stands when double auditing is off and no question is asked.
    int nAuditChoice = ZlcUVKFileDlg::FirstAudit;
    if (ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing()) {
        auto *pDialog = new ZlcUVKFileDlg(pParent);
        pDialog->setModal(true);
        const bool bAccepted = pDialog->exec() == QDialog::Accepted;
        // The choice is read and the deletion scheduled before the result is tested, so a
        // cancelled dialog is freed as well.
        nAuditChoice = pDialog->auditChoice();
        pDialog->deleteLater();
        if (!bAccepted)
            return;
    }
    QString sFolder = ZlcSettings::value(QLatin1String(kFolderKey)).toString();
    if (sFolder.isEmpty())
        sFolder = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    const QString sFile = QFileDialog::getSaveFileName(pParent, tr("Save to text file"),
                                                       QStringLiteral("%1/%2.txt").arg(sFolder, QStringLiteral("UnitList")),
                                                       QStringLiteral("txt (*.txt)"));
    if (sFile.isEmpty())
        return;
    // Written aside and put in place only when complete: a failed read
    // leaves a file the user had there as it was.
    QSaveFile file(sFile);
    // Opening first means that a place that cannot be written to is reported before the query is
    // run.
    if (!file.open(QIODevice::WriteOnly)) {
        QMessageBox::information(pParent, QLatin1String(kTitle), tr("Unable to save file"));
        return;
    }
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.setForwardOnly(true);
    if (!query.exec(agentLinesStatement(nAuditChoice, sUnitIdList))) {
        file.cancelWriting();
        QMessageBox::information(pParent, QLatin1String(kTitle),
                                 tr("Unable to save file") + QStringLiteral("\n\n") + sqlErrorText(query.lastError()));
        return;
    }
    // The agents read Windows text in the stations' 8-bit encoding; the
    // user names are plain ASCII.
    QByteArray lines;
    // A unit 345 of lot 12, audited first by "anna", becomes "anna,12,345,1" followed by a
    // carriage return and line feed. The lines are gathered in memory and written in one go.
    while (query.next())
        lines += QStringLiteral("%1,%2,%3,%4")
                     .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString())
                     .toLatin1()
                 + "\r\n";
    // A short write ends the condition before commit() is tried. The data then stays in the
    // temporary file, which QSaveFile discards when it goes out of scope.
    if (file.write(lines) != lines.size() || !file.commit()) {
        QMessageBox::information(pParent, QLatin1String(kTitle), tr("Unable to save file"));
        return;
    }
    // The folder is remembered only after a successful save, so a failed attempt does not change
    // where the next dialog opens.
    ZlcSettings::setValue(QLatin1String(kFolderKey), QFileInfo(sFile).absolutePath());
    QMessageBox::information(pParent, QLatin1String(kTitle), tr("File successfully saved."));
}
