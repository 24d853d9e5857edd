/*
 * Lets the user edit the SELECT statement of an export format and try it on real data. The buttons
 * insert $P{...} parameters at the cursor, and query() hands the text back with these still in it.
 * Test works on a copy: substitutedQuery() puts IDs found in the database in place of the
 * parameters, and the result goes through the query model and a sorting proxy into the table. A
 * parameter for which no sample exists stops the test with a message. OK and Cancel only close the
 * dialog; neither runs nor checks the statement.
 */
#include "export/zlceditsqlquerydlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"

namespace {

const int kRowHeight = 20;
const int kButtonWidth = 90;

QFrame *plainFrame(QWidget *pParent, const char *pName)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    pFrame->setFrameShape(QFrame::NoFrame);
    return pFrame;
}

// Constructing the layout with the frame as its parent also installs it there, so the widgets
// added later become children of that frame.
template <class Layout> Layout *innerLayout(QWidget *pFrame)
{
    auto *pLayout = new Layout(pFrame);
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(2, 4, 2, 4);
    return pLayout;
}

QPushButton *button(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    return pButton;
}

} // namespace

// Plain pointers to the widgets that other methods need. The widgets belong to their Qt parents,
// so destroying the Form deletes none of them.
struct ZlcEditSqlQueryDlg::Form
{
    QFrame *frm_format = nullptr;
    QLabel *lbl_query = nullptr;
    QPlainTextEdit *edt_SqlQuery = nullptr;
    QPushButton *btn_UnitID = nullptr;
    QPushButton *btn_LotID = nullptr;
    QPushButton *btn_UnitIDList = nullptr;
    QPushButton *btn_PackageNum = nullptr;
    QPushButton *btn_test_query = nullptr;
    QTableView *tbl_view_exp = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

ZlcEditSqlQueryDlg::ZlcEditSqlQueryDlg(QWidget *pParent, const QString &sQuery)
    : QDialog(pParent), m_pForm(std::make_unique<Form>()), m_sQuery(sQuery)
{
    setObjectName(QStringLiteral("ZlcEditSqlQueryDlg"));
    // Has to run before the lines below, as the Form's pointers are null until then.
    buildForm();
    m_pForm->edt_SqlQuery->setPlainText(sQuery);
    m_pModel = new QSqlQueryModel(this);
    m_pProxy = new QSortFilterProxyModel(this);
    // The query model cannot sort by itself. The proxy reorders its rows for the view when a
    // header is clicked, without running the statement again.
    m_pProxy->setSourceModel(m_pModel);
    m_pForm->tbl_view_exp->setModel(m_pProxy);
    connect(m_pForm->btn_LotID, &QPushButton::clicked, this, &ZlcEditSqlQueryDlg::OnBtnParamLotsId);
    connect(m_pForm->btn_UnitIDList, &QPushButton::clicked, this, &ZlcEditSqlQueryDlg::OnBtnParamUnitsList);
    connect(m_pForm->btn_UnitID, &QPushButton::clicked, this, &ZlcEditSqlQueryDlg::OnBtnParamUnitsId);
    connect(m_pForm->btn_PackageNum, &QPushButton::clicked, this, &ZlcEditSqlQueryDlg::OnBtnParamPackage);
    connect(m_pForm->btn_test_query, &QPushButton::clicked, this, &ZlcEditSqlQueryDlg::OnExecuteQuery);
    connect(m_pForm->btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pForm->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Form is a complete type, because the unique_ptr needs that to delete it.
ZlcEditSqlQueryDlg::~ZlcEditSqlQueryDlg() = default;

// Stacks four frames inside frm_format: the editor, the parameter buttons, the Test button and the
// result table. OK and Cancel sit below them, directly in the dialog.
void ZlcEditSqlQueryDlg::buildForm()
{
    Form &f = *m_pForm;
    setWindowTitle(tr("New Export Fomat"));
    resize(663, 588);

    f.frm_format = plainFrame(this, "frm_format");
    QFrame *frm_query = plainFrame(f.frm_format, "frm_query");
    f.lbl_query = new QLabel(tr("Select statement:"), frm_query);
    f.lbl_query->setObjectName(QStringLiteral("lbl_query"));
    f.edt_SqlQuery = new QPlainTextEdit(frm_query);
    f.edt_SqlQuery->setObjectName(QStringLiteral("edt_SqlQuery"));
    auto *pQueryLayout = innerLayout<QVBoxLayout>(frm_query);
    pQueryLayout->addWidget(f.lbl_query);
    pQueryLayout->addWidget(f.edt_SqlQuery);

    QFrame *frm_param_btns = plainFrame(f.frm_format, "frm_param_btns");
    auto *label_2 = new QLabel(tr("Insert parameter:"), frm_param_btns);
    label_2->setObjectName(QStringLiteral("label_2"));
    f.btn_UnitID = button(frm_param_btns, "btn_UnitID", tr("Unit ID"));
    f.btn_LotID = button(frm_param_btns, "btn_LotID", tr("Lot ID"));
    f.btn_UnitIDList = button(frm_param_btns, "btn_UnitIDList", tr("Selected units"));
    f.btn_PackageNum = button(frm_param_btns, "btn_PackageNum", tr("Package #"));
    auto *pParamLayout = innerLayout<QHBoxLayout>(frm_param_btns);
    pParamLayout->addWidget(label_2);
    for (QPushButton *pButton : {f.btn_UnitID, f.btn_LotID, f.btn_UnitIDList, f.btn_PackageNum})
        pParamLayout->addWidget(pButton);
    pParamLayout->addStretch();

    QFrame *frm_test = plainFrame(f.frm_format, "frm_test");
    f.btn_test_query = button(frm_test, "btn_test_query", tr("Test"));
    auto *pTestLayout = innerLayout<QHBoxLayout>(frm_test);
    pTestLayout->addWidget(f.btn_test_query);
    pTestLayout->addStretch();

    QFrame *frm_tbl = plainFrame(f.frm_format, "frm_tbl");
    f.tbl_view_exp = new QTableView(frm_tbl);
    f.tbl_view_exp->setObjectName(QStringLiteral("tbl_view_exp"));
    f.tbl_view_exp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.tbl_view_exp->setSelectionMode(QAbstractItemView::NoSelection);
    f.tbl_view_exp->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.tbl_view_exp->setSortingEnabled(true);
    f.tbl_view_exp->verticalHeader()->setVisible(false);
    // The minimum is lowered along with the default, so that a larger minimum from the style does
    // not stand in the way of 20-pixel rows.
    f.tbl_view_exp->verticalHeader()->setMinimumSectionSize(kRowHeight);
    f.tbl_view_exp->verticalHeader()->setDefaultSectionSize(kRowHeight);
    auto *pTableLayout = innerLayout<QVBoxLayout>(frm_tbl);
    pTableLayout->addWidget(f.tbl_view_exp);

    auto *pFormatLayout = new QVBoxLayout(f.frm_format);
    pFormatLayout->setContentsMargins(0, 0, 0, 0);
    // The editor and the table both have stretch 1 and share the spare height equally; the two
    // button rows between them keep their own height.
    pFormatLayout->addWidget(frm_query, 1);
    pFormatLayout->addWidget(frm_param_btns);
    pFormatLayout->addWidget(frm_test);
    pFormatLayout->addWidget(frm_tbl, 1);

    f.btn_Ok = button(this, "btn_Ok", tr("OK"));
    f.btn_Cancel = button(this, "btn_Cancel", tr("Cancel"));
    for (QPushButton *pButton : {f.btn_Ok, f.btn_Cancel})
        pButton->setMinimumWidth(kButtonWidth);
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(f.btn_Ok);
    pButtons->addWidget(f.btn_Cancel);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(f.frm_format, 1);
    pLayout->addLayout(pButtons);
}

// Gives the text as it stands in the editor, also after Cancel, so the caller has to look at the
// dialog's result before using it.
QString ZlcEditSqlQueryDlg::query() const
{
    return m_pForm->edt_SqlQuery->toPlainText();
}

void ZlcEditSqlQueryDlg::insertText(const QString &sText)
{
    // Replaces the selection if there is one. The focus then returns to the editor so that typing
    // can go on behind the inserted text.
    m_pForm->edt_SqlQuery->insertPlainText(sText);
    m_pForm->edt_SqlQuery->setFocus();
}

void ZlcEditSqlQueryDlg::OnBtnParamLotsId()
{
    // The spaces at both ends keep the condition apart from its neighbours: inserted right after
    // "WHERE" it still reads as a separate word.
    insertText(QStringLiteral(" LotID=$P{LotID} "));
}

void ZlcEditSqlQueryDlg::OnBtnParamUnitsList()
{
    // The parentheses belong to the inserted text because the parameter becomes a bare list such
    // as 3,7,9.
    insertText(QStringLiteral(" UnitID IN($P{UnitIDList}) "));
}

void ZlcEditSqlQueryDlg::OnBtnParamUnitsId()
{
    insertText(QStringLiteral(" UnitID=$P{UnitID} "));
}

void ZlcEditSqlQueryDlg::OnBtnParamPackage()
{
    // The column is called ID here, unlike the parameter; the sample for it is likewise read from
    // Units_Packaging.ID.
    insertText(QStringLiteral(" ID=$P{PackageID} "));
}

// Returns the first value of the first row. "0" stands both for a statement that failed and for
// one without rows, and substitute() treats it as no sample.
QString ZlcEditSqlQueryDlg::sampleId(const QString &sStatement)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(sStatement) || !query.next())
        return QStringLiteral("0");
    return query.value(0).toString();
}

// Joins up to five unit IDs with commas, for example "3,7,9". Without an ORDER BY the database
// decides which five; "0" again means that there are none.
QString ZlcEditSqlQueryDlg::sampleUnitIdList()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT UnitID FROM Units LIMIT 5")))
        return QStringLiteral("0");
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids.isEmpty() ? QStringLiteral("0") : ids.join(QLatin1Char(','));
}

// Replaces every occurrence of the parameter in sText. When the sample is "0" it shows sMissing,
// leaves the text alone and returns false, which makes the caller give up.
bool ZlcEditSqlQueryDlg::substitute(QString &sText, const QString &sParameter, const QString &sSample,
                                    const QString &sMissing)
{
    if (sSample == QLatin1String("0")) {
        inform(sMissing);
        return false;
    }
    sText.replace(sParameter, sSample);
    return true;
}

// Returns a runnable copy of the statement and leaves the editor untouched. An empty result means
// that a sample was missing, already reported to the user, or that the editor is empty.
QString ZlcEditSqlQueryDlg::substitutedQuery()
{
    QString sText = query();
    const QString sLot = QStringLiteral("$P{LotID}");
    const QString sUnitList = QStringLiteral("$P{UnitIDList}");
    // The closing brace is part of the search text, so this does not match the start of
    // $P{UnitIDList} and the order of the replacements does not matter.
    const QString sUnit = QStringLiteral("$P{UnitID}");
    const QString sPackage = QStringLiteral("$P{PackageID}");
    // Each sample is looked up only if its parameter occurs, so a statement about units can be
    // tested while there are no lots.
    if (sText.contains(sLot)
        && !substitute(sText, sLot,
                       sampleId(QStringLiteral("SELECT LotID FROM Lots WHERE LotID = (SELECT MIN(LotID) FROM Lots)")),
                       tr("No lots available")))
        return QString();
    if (sText.contains(sUnitList) && !substitute(sText, sUnitList, sampleUnitIdList(), tr("No units available")))
        return QString();
    if (sText.contains(sUnit)
        && !substitute(sText, sUnit,
                       sampleId(QStringLiteral(
                           "SELECT UnitID FROM Units WHERE UnitID = (SELECT MIN(UnitID) FROM Units)")),
                       tr("No units available")))
        return QString();
    if (sText.contains(sPackage)
        && !substitute(sText, sPackage,
                       sampleId(QStringLiteral(
                           "SELECT ID FROM Units_Packaging WHERE ID = (SELECT MIN(ID) FROM Units_Packaging)")),
                       tr("No packages available")))
        return QString();
    // Needs no lookup, as it is a fixed 0 in the test; none of the buttons inserts this parameter.
    sText.replace(QStringLiteral("$P{Refurbished}"), QStringLiteral("0"));
    return sText;
}

void ZlcEditSqlQueryDlg::OnExecuteQuery()
{
    const QString sText = substitutedQuery();
    // Nothing to run, and where a sample was missing the message has already been shown. The table
    // keeps its earlier result.
    if (sText.isEmpty())
        return;
    // Replaces the model's previous result, and the view follows through the proxy.
    m_pModel->setQuery(sText, ZlcGlobal::sharedDatabase());
    const QString sError = sqlErrorText(m_pModel->lastError());
    // An error whose text comes back empty is passed over, so that no blank message box appears.
    if (m_pModel->lastError().isValid() && !sError.isEmpty())
        inform(sError);
}

void ZlcEditSqlQueryDlg::inform(const QString &sText)
{
    QMessageBox::information(this, QStringLiteral("Stalwen Manager"), sText);
}
