/*
 * Writes a defect-code table to a workbook, and refills one from a workbook or from the leasing
 * server. Export reads over the shared connection, while both refills feed ZlcDefectCodeReplacer
 * and commit only after the last row, so a refused row or a cancel ends in a rollback. Export and
 * import agree on the sheet: headers in row 1 from columnNames, codes from row 3. The server path
 * first compares version numbers, and syncOwner notes the new version on the owner only once the
 * codes are committed.
 */
#include "admin/zlcdefectcodetransfer.h"

#include "admin/zlcdefectcodereplacer.h"
#include "core/ownerentry.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "core/zlcowners.h"
#include "xlsx/xlsxdocument.h"
#include "xlsx/xlsxformat.h"
#include "xlsx/xlsxreader.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

namespace {

// Must equal the number of names in columnNames, since the loops below read headers.at(column - 1)
// for each column from 1 to 18.
const int kWorkbookColumns = 18;
// Bounds the search for the last row in importCodes, should column 1 never turn up empty.
const int kLastWorkbookRow = 65536;
const double kColumnWidths[kWorkbookColumns] = {20, 10, 20, 10, 20, 10, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 10};

const char kLeasingConnection[] = "Orvane";
// An unreachable leasing server must not hold the window longer than this.
const int kConnectTimeoutSeconds = 10;

QString title()
{
    return QStringLiteral("Stalwen Manager");
}

// Gives an empty string when the platform reports no documents location.
QString documentsFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

QString cellText(const XlsxReader &reader, int row, int column)
{
    return reader.read(row, column).toString();
}

// The leasing server's copy of the codes: opened for one run and removed
// again whatever the run's outcome.
class LeasingConnection
{
public:
    // Only registers and configures the connection; nothing is contacted until open(). The name is
    // fixed, so only one of these objects may exist at a time: Qt replaces a connection when the
    // same name is added again.
    explicit LeasingConnection(const QString &sDatabase)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QLatin1String(kLeasingConnection));
        const ZlcGlobal *pGlobal = ZlcGlobal::instance();
        if (pGlobal) {
            db.setHostName(pGlobal->itadHost());
            db.setPort(pGlobal->itadPort());
            db.setUserName(pGlobal->itadUser());
            db.setPassword(pGlobal->itadPassword());
        }
        db.setDatabaseName(sDatabase);
        // Connect options take effect only when the connection is opened, so they have to be set
        // before open().
        db.setConnectOptions(
            QStringLiteral("MYSQL_OPT_RECONNECT=1;MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(kConnectTimeoutSeconds));
    }
    ~LeasingConnection()
    {
        {
            // The inner block ends the life of this handle before removeDatabase runs. Qt expects
            // no handle or query on a connection to be left when it is removed.
            QSqlDatabase db = database();
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kLeasingConnection));
    }
    LeasingConnection(const LeasingConnection &) = delete;
    LeasingConnection &operator=(const LeasingConnection &) = delete;

    // The false stops Qt from opening the connection on lookup, so that open() alone decides when
    // to connect and the error of a failed attempt can still be read afterwards.
    QSqlDatabase database() const { return QSqlDatabase::database(QLatin1String(kLeasingConnection), false); }
    bool open()
    {
        QSqlDatabase db = database();
        if (!db.open())
            return false;
        // Sent before any other query, so that the texts read later arrive as utf8mb4.
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
        return true;
    }
};

} // namespace

ZlcDefectCodeTransfer::ZlcDefectCodeTransfer(QWidget *pView) : m_pView(pView)
{
}

// ---- workbook export --------------------------------------------------------

void ZlcDefectCodeTransfer::exportCodes(const QString &sTable)
{
    const QString fileName =
        QFileDialog::getSaveFileName(nullptr, tr("Save Excel Workbook"), documentsFolder() + QStringLiteral("//Defect codes"),
                                     tr("Excel Workbook (*.xlsx)"));
    if (fileName.isEmpty())
        return;
    XlsxDocument workbook;
    XlsxFormat header;
    header.setPatternBackgroundColor(QColor(QStringLiteral("#99ccff")));
    const XlsxFormat plain;
    for (int column = 1; column <= kWorkbookColumns; ++column)
        workbook.setColumnWidth(column, kColumnWidths[column - 1]);
    const QStringList headers = ZlcDefectCodeReplacer::columnNames();
    for (int column = 1; column <= kWorkbookColumns; ++column)
        workbook.write(1, column, headers.at(column - 1), header);

    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Field 0 of the table is its key, which is left out. Fields 1 to 18 therefore land in the
    // sheet columns of the same number, which relies on the table having its columns in the order
    // of columnNames.
    if (query.exec(QStringLiteral("SELECT * FROM %1")
                       .arg(db.driver()->escapeIdentifier(sTable, QSqlDriver::TableName)))) {
        // Row 2 stays blank between the headers and the codes; importCodes accepts sheets with or
        // without that gap.
        int row = 3;
        while (query.next()) {
            for (int column = 1; column < kWorkbookColumns; ++column)
                workbook.write(row, column, query.value(column).toString(), plain);
            // Value is written as a number, unlike the 17 texts before it.
            workbook.write(row, kWorkbookColumns, query.value(kWorkbookColumns).toDouble(), plain);
            ++row;
        }
    }
    if (workbook.save(fileName))
        QMessageBox::information(m_pView, title(), tr("Export completed successfully"), QMessageBox::Ok);
    else
        QMessageBox::critical(m_pView, title(), tr("Unable to save document"), QMessageBox::Ok);
}

// ---- workbook import --------------------------------------------------------

bool ZlcDefectCodeTransfer::hasErrorCodeHeader(const XlsxReader &reader)
{
    const QStringList headers = ZlcDefectCodeReplacer::columnNames();
    // The 18 header cells must match exactly, including case and order. Cells further to the right
    // are not looked at.
    for (int column = 1; column <= kWorkbookColumns; ++column)
        if (cellText(reader, 1, column) != headers.at(column - 1))
            return false;
    return true;
}

bool ZlcDefectCodeTransfer::importCodes(const QString &sTable)
{
    if (QMessageBox::question(m_pView, title(),
                              tr("This will replace all the current error codes with the contents of the Excel file. "
                                 "Continue? "),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    const QString fileName =
        QFileDialog::getOpenFileName(m_pView, tr("Open File"), documentsFolder(), tr("Excel Workbook(*.xlsx)"));
    if (fileName.isEmpty())
        return false;
    // A file that is not a workbook reads as empty cells and so fails the
    // header; one refused for its size is named.
    XlsxReader reader;
    if (!reader.open(fileName) && reader.wasRefused()) {
        QMessageBox::warning(m_pView, title(), reader.errorString(), QMessageBox::Ok);
        return false;
    }
    if (!hasErrorCodeHeader(reader)) {
        QMessageBox::warning(m_pView, title(), tr("This file does not contain a valid format"), QMessageBox::Ok);
        return false;
    }
    // Finds the last row with text in column 1, looking from row 3 down: with codes in rows 3 to 5
    // it goes 2, 3, 4, 5 and stops at the empty row 6. A blank first cell thus ends the import,
    // even if rows follow it.
    int lastRow = 2;
    while (lastRow <= kLastWorkbookRow && !cellText(reader, lastRow + 1, 1).isEmpty())
        ++lastRow;

    bool bFailed = false;
    ZlcDefectCodeReplacer replacer(sTable);
    // Begins only after the file has passed its checks, because begin already deletes the old rows
    // inside the transaction.
    if (!replacer.begin()) {
        QMessageBox::warning(m_pView, title(), replacer.errorText(), QMessageBox::Ok);
        bFailed = true;
    } else {
        // Starts at row 2 if the sheet has no blank row under the headers. If row 2 and row 3 are
        // both empty, firstRow is 3 and lastRow 2, so the loop does not run.
        const int firstRow = cellText(reader, 2, 1).isEmpty() ? 3 : 2;
        m_pProgress = new QProgressDialog(tr("Please wait..."), tr("Cancel"), 0, lastRow, m_pView);
        m_pProgress->setObjectName(QStringLiteral("dlg_ImportProgress"));
        m_pProgress->setWindowModality(Qt::WindowModal);
        m_pProgress->setMinimumDuration(0);
        m_pProgress->show();
        // Lets the dialog paint before the first row is stored.
        QApplication::processEvents();
        for (int row = firstRow; row <= lastRow && !bFailed && !m_pProgress->wasCanceled(); ++row) {
            QStringList texts;
            for (int column = 1; column < kWorkbookColumns; ++column)
                texts << cellText(reader, row, column);
            // An empty or non-numeric value is stored as 0.
            const double dValue = reader.read(row, kWorkbookColumns).toDouble();
            if (!replacer.insert(texts, dValue)) {
                QMessageBox::critical(m_pView, title(),
                                      tr("Row %1 produced SQL Error: %2").arg(row).arg(replacer.errorText()),
                                      QMessageBox::Ok);
                bFailed = true;
            }
            // A window-modal dialog processes the pending events itself here.
            m_pProgress->setValue(row + 1 > lastRow ? lastRow : row + 1);
        }
        // A cancel ends the loop without setting bFailed. It is turned into a failure here, before
        // the commit, so that a partly filled table is not kept.
        if (m_pProgress->wasCanceled())
            bFailed = true;
        m_pProgress->hide();
        delete m_pProgress;
        m_pProgress = nullptr;
        if (!bFailed && !replacer.commit()) {
            QMessageBox::warning(m_pView, title(), replacer.errorText(), QMessageBox::Ok);
            bFailed = true;
        }
        // Matters for a cancel, which leaves the transaction open; a refused row has already been
        // rolled back inside the replacer. It does nothing once the transaction is no longer
        // active.
        replacer.rollback();
    }
    // Follows the specific message shown above, if there was one; after a cancel this is the only
    // message.
    if (bFailed) {
        QMessageBox::warning(m_pView, title(), tr("Import could not be completed"), QMessageBox::Ok);
        return false;
    }
    QMessageBox::information(m_pView, title(), tr("Import completed successfully"), QMessageBox::Ok);
    return true;
}

// ---- synchronisation from the leasing server --------------------------------

bool ZlcDefectCodeTransfer::syncOwner(const QString &sOwner)
{
    ZlcOwners owners;
    owners.load();
    const OwnerEntry *pOwner = owners.owner(sOwner);
    // An unknown owner ends the run without a message.
    if (!pOwner)
        return false;
    const QString database = ZlcOwners::siteDatabaseName(pOwner->database());
    if (database.isEmpty()) {
        QMessageBox::information(m_pView, title(),
                                 tr("Missing/incorrect database name is configured on the Owner.\nPlease contact "
                                    "Kelvaro."),
                                 QMessageBox::Ok);
        return false;
    }
    quint32 nNewVersion = 0;
    // The owner's uploadId serves as the version of the codes stored last. syncFromOrvane tells
    // the user about its own failures, so a false needs no message here.
    if (!syncFromOrvane(m_pView, sOwner, database, pOwner->uploadId(), nNewVersion))
        return false;
    // Hands back the owner's values as they were loaded, with the new version as the last
    // argument. Were that version not stored, the next run would find the server ahead again and
    // offer the same codes.
    if (!owners.updateOwner(pOwner->id(), pOwner->name(), pOwner->common(), pOwner->itad(), pOwner->host(),
                            pOwner->port(), pOwner->user(), pOwner->password(), pOwner->database(),
                            pOwner->pluginName(), false, false, nNewVersion)) {
        // The codes are replaced; only the version could not be noted.
        QMessageBox::critical(m_pView, title(), owners.lastError(), QMessageBox::Ok);
        return false;
    }
    QMessageBox::information(m_pView, title(), tr("Import finished successfully"), QMessageBox::Ok);
    return true;
}

// Returns true only after the commit, and sets nNewVersion only then. Being up to date or
// answering No also gives false, so false does not always mean an error.
bool ZlcDefectCodeTransfer::syncFromOrvane(QWidget *pParent, const QString &sOwner, const QString &sDatabase,
                                           quint32 nStoredVersion, quint32 &nNewVersion)
{
    // Declared first so that it is destroyed last: the handle and the queries on this connection
    // have to be gone before its destructor removes it.
    LeasingConnection leasing(sDatabase);
    if (!leasing.open()) {
        QMessageBox::information(pParent, title(), sqlErrorText(leasing.database().lastError()), QMessageBox::Ok);
        QMessageBox::information(pParent, title(), tr("Unable to connect to Kelvaro Orvane server"), QMessageBox::Ok);
        return false;
    }
    QSqlDatabase remote = leasing.database();

    // 0 stands for no usable version. A failed query, a missing row and a value that is not a
    // number all end up there and stop the run before anything is changed.
    quint32 nServerVersion = 0;
    {
        QSqlQuery query(remote);
        if (query.exec(QStringLiteral("SELECT IntValue FROM GenParameters WHERE ParameterName = 'DefectCodesVersion' ")))
            while (query.next())
                nServerVersion = query.value(0).toUInt();
    }
    if (nServerVersion == 0) {
        QMessageBox::information(pParent, title(),
                                 tr("Unable to retreive DefectCodesVersion from remote server.\nPlease contact Kelvaro"),
                                 QMessageBox::Ok);
        return false;
    }
    // With 7 stored, a server at 7 or lower ends here, and a server at 8 goes on to the question.
    if (nStoredVersion >= nServerVersion) {
        QMessageBox::information(pParent, title(), tr("Defect codes are already up to date."), QMessageBox::Ok);
        return false;
    }
    if (QMessageBox::question(pParent, title(),
                              tr("Import and overwrite existing defect codes for owner %1, are you sure?").arg(sOwner),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;

    ZlcDefectCodeReplacer replacer(QStringLiteral("Clients_Errors_%1").arg(sOwner));
    if (!replacer.begin()) {
        QMessageBox::information(pParent, title(), replacer.errorText(), QMessageBox::Ok);
        return false;
    }
    // The count only sets the range of the progress dialog. If it cannot be read it stays 0 and
    // the copy still runs.
    int nCount = 0;
    {
        QSqlQuery count(remote);
        if (count.exec(QStringLiteral("SELECT COUNT(*) FROM ErrorCodes")))
            while (count.next())
                nCount = count.value(0).toInt();
    }
    QSqlQuery codes(remote);
    codes.setForwardOnly(true);
    // The list has the 17 text columns but no Value, which is why each code is inserted with 0.0
    // below.
    if (!codes.exec(QStringLiteral("SELECT Clients, Area, AreaName, Type, TypeName, Grade, Description, Transform1, "
                                   "Transform2, Transform3, Transform4, Transform5, Transform6, Transform7, "
                                   "Transform8, Transform9, Transform10 FROM ErrorCodes"))) {
        QMessageBox::information(pParent, title(), sqlErrorText(codes.lastError()), QMessageBox::Ok);
        // The old rows were deleted in begin, so leaving here has to bring them back.
        replacer.rollback();
        return false;
    }

    QProgressDialog progress(tr("Importing codes"), tr("Cancel"), 0, qMax(0, nCount), m_pView);
    progress.setObjectName(QStringLiteral("dlg_SyncProgress"));
    // The dialog appears only if the copy is expected to take longer than two seconds.
    progress.setMinimumDuration(2000);
    const QStringList columns = ZlcDefectCodeReplacer::columnNames();
    bool bFailed = false;
    int nDone = 0;
    while (!bFailed && codes.next()) {
        const QSqlRecord record = codes.record();
        QStringList texts;
        // Fields are looked up by name, so the names in the SELECT must match columnNames, while
        // their order there does not matter. A NULL gives a null string, which the replacer stores
        // as an empty one.
        for (int i = 0; i < ZlcDefectCodeReplacer::kTextColumns; ++i)
            texts << record.value(columns.at(i)).toString();
        if (!replacer.insert(texts, 0.0)) {
            QMessageBox::information(pParent, title(), replacer.errorText(), QMessageBox::Ok);
            bFailed = true;
        }
        // Capped because the server may deliver more rows than it counted a moment before.
        progress.setValue(qMin(++nDone, progress.maximum()));
        // This dialog is not made modal, so setValue does not process events for it; without this
        // call a click on Cancel would not be noticed during the loop.
        QApplication::processEvents();
        if (progress.wasCanceled())
            bFailed = true;
    }
    // A lost leasing connection ends the rows early: that is no full copy.
    if (!bFailed && codes.lastError().type() != QSqlError::NoError) {
        QMessageBox::information(pParent, title(), sqlErrorText(codes.lastError()), QMessageBox::Ok);
        bFailed = true;
    }
    progress.setValue(progress.maximum());
    progress.close();
    if (bFailed) {
        replacer.rollback();
        return false;
    }
    // Reached only when the server's rows have ended without an error and there was no cancel;
    // until then the old codes can still be restored.
    if (!replacer.commit()) {
        QMessageBox::information(pParent, title(), replacer.errorText(), QMessageBox::Ok);
        return false;
    }
    nNewVersion = nServerVersion;
    return true;
}
