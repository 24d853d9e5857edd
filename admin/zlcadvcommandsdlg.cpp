/*
 * Merges a pasted SQL snippet into the report views and builds them again on the server. The
 * constructor reads the views' current texts into m_definitions; Run then trims the input, lets
 * checkSnippet test and possibly rewrite it, and handles one view after the other. For each view
 * the merged text is worked out first, then the view is dropped and created, with the saved text
 * as the way back. Views and saved texts are paired by index, so m_definitions must keep the order
 * of ZlcDoubleAuditing::reportViews().
 */
#include "admin/zlcadvcommandsdlg.h"

#include "admin/maindialogframe.h"
#include "admin/zlcdoubleauditing.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const int kWidth = 428;
const int kHeight = 407;
const char kBoxTitle[] = "Stalwen Manager";

bool doubleAuditingOn()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal && pGlobal->doubleAuditing();
}

} // namespace

ZlcAdvCommandsDlg::ZlcAdvCommandsDlg(QWidget *pParent) : QDialog(pParent)
{
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("Advanced commands"));
    // A failed read does not close the dialog: checkSnippet tests m_definitions again on each Run
    // and refuses there.
    if (!loadViewDefinitions())
        warn(tr("No view was found to edit. Please contact Kelvaro support."));
    connect(btn_Run, &QPushButton::clicked, this, &ZlcAdvCommandsDlg::OnUpdateViews);
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlcAdvCommandsDlg::OnCancel);
}

void ZlcAdvCommandsDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcAdvCommandsDlg"));
    auto *pOuter = new QVBoxLayout(this);
    QFrame *pMain = mainDialogFrame(this);
    pOuter->addWidget(pMain);
    auto *pLayout = new QVBoxLayout(pMain);
    ted_Sql = new QPlainTextEdit(pMain);
    ted_Sql->setObjectName(QStringLiteral("ted_Sql"));
    pLayout->addWidget(ted_Sql, 1);
    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    btn_Run = zlxNamedTextButton(pMain, "btn_Run", tr("Run"));
    btn_Cancel = zlxNamedTextButton(pMain, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(btn_Run);
    pButtons->addWidget(btn_Cancel);
    pLayout->addLayout(pButtons);
    // Where the dialog starts; wider fonts may need more.
    resize(sizeHint().expandedTo(QSize(kWidth, kHeight)));
}

bool ZlcAdvCommandsDlg::loadViewDefinitions()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    QString sError;
    return ZlcDoubleAuditing::readViewDefinitions(query, &m_definitions, &sError);
}

// For example, "SELECT a FROM t" with "*b*" finds FROM at 9, keeps the first 8 characters, turns
// the snippet into ",b " and gives "SELECT a,b FROM t".
QString ZlcAdvCommandsDlg::mergedDefinition(const QString &sSaved, const QString &sSnippet)
{
    // A whole word, so that a name such as ValidFrom never takes the snippet.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
    int nFrom = -1;
    QRegularExpressionMatchIterator it = from.globalMatch(sSaved);
    // Each match overwrites the one before, so the loop ends with the position of the last FROM.
    while (it.hasNext())
        nFrom = it.next().capturedStart();
    // Without a FROM (-1), or with one at position 0, there is no character before it to drop, so
    // the snippet is appended as it is.
    if (nFrom < 1)
        return sSaved + sSnippet;
    QString sPiece = sSnippet;
    if (!sPiece.isEmpty()) {
        sPiece[0] = QLatin1Char(',');
        sPiece[sPiece.size() - 1] = QLatin1Char(' ');
    }
    return sSaved.left(nFrom - 1) + sPiece + sSaved.mid(nFrom);
}

bool ZlcAdvCommandsDlg::hasForbiddenWord(const QString &sSnippet)
{
    // Followed by any white space or the end: a tab after DROP is no way round.
    static const QRegularExpression words(QStringLiteral("(INSERT|UPDATE|DELETE|CREATE|ALTER|DROP)(\\s|$)"));
    // Upper-casing the snippet makes the match ignore case. A longer word such as DeletedOn
    // passes, because a letter follows DELETE there.
    return words.match(sSnippet.toUpper()).hasMatch();
}

// Changes sSnippet in place for double auditing, so the caller must merge the text it gets back,
// not the one it passed in.
bool ZlcAdvCommandsDlg::checkSnippet(QString &sSnippet)
{
    if (doubleAuditingOn()) {
        sSnippet.replace(ZlcDoubleAuditing::plainDeviceJoin(), ZlcDoubleAuditing::auditDeviceJoin(),
                         Qt::CaseSensitive);
        // This looks for the audited form itself, not for a replacement having been made, so a
        // snippet that already holds it passes.
        if (!sSnippet.contains(QLatin1String("fRefurb()"), Qt::CaseSensitive)) {
            fail(tr("The SQL statement could not be updated for double auditing. Please contact Kelvaro support"));
            return false;
        }
    }
    // Both the count and the texts matter: OnUpdateViews indexes m_definitions by view, and an
    // empty text would leave nothing to recreate a dropped view from.
    bool bAllRead = m_definitions.size() == ZlcDoubleAuditing::reportViews().size();
    for (const QString &sDefinition : qAsConst(m_definitions))
        bAllRead = bAllRead && !sDefinition.isEmpty();
    if (!bAllRead) {
        warn(tr("No view was found to edit. Please contact Kelvaro support."));
        return false;
    }
    if (sSnippet.isEmpty()) {
        warn(tr("Please enter an SQL snippet to add to the view"));
        return false;
    }
    // mergedDefinition overwrites the first and last characters; the stars are there to be
    // overwritten, and without them real SQL would be lost.
    if (!sSnippet.startsWith(QLatin1Char('*')) || !sSnippet.endsWith(QLatin1Char('*'))) {
        warn(tr("Please paste the statement exactly as it was received from Kelvaro"));
        return false;
    }
    if (hasForbiddenWord(sSnippet)) {
        warn(tr("The snippet should only be a valid select statement"));
        return false;
    }
    return true;
}

void ZlcAdvCommandsDlg::OnUpdateViews()
{
    // Trimmed, so that a line break picked up while pasting does not hide the closing star.
    QString sSnippet = ted_Sql->toPlainText().trimmed();
    if (!checkSnippet(sSnippet))
        return;
    const QStringList &views = ZlcDoubleAuditing::reportViews();
    // Stops at the first view that fails and leaves the dialog open; the views before it keep
    // their new text.
    for (int nView = 0; nView < views.size(); ++nView) {
        if (!mergeViewSnippet(views.at(nView), m_definitions.at(nView), sSnippet))
            return;
    }
    QMessageBox::information(this, tr(kBoxTitle), tr("Views updated successfully"), QMessageBox::Ok);
    accept();
}

void ZlcAdvCommandsDlg::OnCancel()
{
    reject();
}

bool ZlcAdvCommandsDlg::mergeViewSnippet(const QString &sView, const QString &sSaved, const QString &sSnippet)
{
    return replaceViewWithRestore(sView, sSaved, mergedDefinition(sSaved, sSnippet));
}

bool ZlcAdvCommandsDlg::replaceViewWithRestore(const QString &sView, const QString &sSaved, const QString &sMerged)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The name goes into the text because SQL placeholders stand for values, not for identifiers.
    // If the drop fails, there is nothing to restore.
    if (!query.exec(QStringLiteral("DROP VIEW %1").arg(sView))) {
        fail(tr("Unable to drop original view"));
        return false;
    }
    if (query.exec(sMerged))
        return true;
    // Taken before the next exec, which replaces the query's last error.
    const QString sError = sqlErrorText(query.lastError());
    if (query.exec(sSaved))
        fail(tr("View could not be updated. Error message: %1").arg(sError));
    else
        fail(tr("View could not be updated and it was not possible to recreate the original view. Error message: %1")
                 .arg(sqlErrorText(query.lastError())));
    // False even when the old view is back, so that OnUpdateViews neither goes on nor reports
    // success.
    return false;
}

void ZlcAdvCommandsDlg::warn(const QString &sText)
{
    QMessageBox::warning(this, tr(kBoxTitle), sText, QMessageBox::Ok);
}

void ZlcAdvCommandsDlg::fail(const QString &sText)
{
    QMessageBox::critical(this, tr(kBoxTitle), sText, QMessageBox::Ok);
}
