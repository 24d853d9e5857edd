/*
 * Shows the rows of Clients_Formats in a two-column table and lets the user pick one. The
 * constructor builds the widgets, connects the signals and fills the table; from then on each
 * click stores the row's name and type in two members. Ok and Cancel only close the dialog, so the
 * caller reads the choice through the getters afterwards.
 */
#include "export/zlcexpseldlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "widgets/zlxframestyle.h"

namespace {

const int kRowHeight = 21;
const int kTypeColumn = 0;
const int kNameColumn = 1;
// Holds the numeric Type on the type cell beside its translated text, because the text cannot be
// turned back into the number.
const int kTypeRole = Qt::UserRole;

} // namespace

// buildForm() has to come before the style sheet and the connections, which use the widgets it
// creates.
ZlcExpSelDlg::ZlcExpSelDlg(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("ZlcExpSelDlg"));
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    m_sFormatName.clear();
    m_nFormatType = 0;
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlcExpSelDlg::OnCancel);
    connect(btn_Ok, &QPushButton::clicked, this, &ZlcExpSelDlg::OnAccept);
    connect(tbl_Formats, &QTableWidget::itemClicked, this, &ZlcExpSelDlg::OnTblFormatsItemChanged);
    fillFormats();
}

void ZlcExpSelDlg::buildForm()
{
    setWindowTitle(tr("Export"));
    setWindowIcon(QIcon(QStringLiteral(":/btns/expforms.png")));
    resize(486, 330);

    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    tbl_Formats = new QTableWidget(0, 2, frm_Main);
    tbl_Formats->setObjectName(QStringLiteral("tbl_Formats"));
    tbl_Formats->setHorizontalHeaderLabels({tr("Type"), tr("Name")});
    QFont headerFont = tbl_Formats->horizontalHeader()->font();
    headerFont.setPointSize(10);
    tbl_Formats->horizontalHeader()->setFont(headerFont);
    tbl_Formats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbl_Formats->setSelectionMode(QAbstractItemView::SingleSelection);
    tbl_Formats->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbl_Formats->setShowGrid(true);
    tbl_Formats->setWordWrap(false);
    tbl_Formats->setCornerButtonEnabled(false);
    // The last column, Name, takes the width that is left over.
    tbl_Formats->horizontalHeader()->setStretchLastSection(true);
    tbl_Formats->horizontalHeader()->setHighlightSections(false);
    tbl_Formats->verticalHeader()->setVisible(false);
    tbl_Formats->verticalHeader()->setDefaultSectionSize(kRowHeight);

    btn_Ok = new QPushButton(tr("Ok"), frm_Main);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Cancel = new QPushButton(tr("Cancel"), frm_Main);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(btn_Ok);
    pButtons->addWidget(btn_Cancel);
    auto *pFrameLayout = new QVBoxLayout(frm_Main);
    pFrameLayout->addWidget(tbl_Formats);
    pFrameLayout->addLayout(pButtons);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(frm_Main);
}

// Sorting is switched on only once the table is full, so that each row's
// two cells stay together while they are put in.
void ZlcExpSelDlg::fillFormats()
{
    tbl_Formats->setSortingEnabled(false);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("SELECT Type, Name FROM Clients_Formats"))) {
        // Some drivers cannot tell the size and report -1; the table then starts with no rows and
        // grows by one at a time in the loop.
        tbl_Formats->setRowCount(query.size() > 0 ? query.size() : 0);
        int row = 0;
        while (query.next()) {
            if (row >= tbl_Formats->rowCount())
                tbl_Formats->setRowCount(row + 1);
            const quint32 nType = query.value(0).toUInt();
            // Only Type 1 is shown as a report; 2 and any other number read "Export".
            const QString sType = nType == 1 ? tr("Report") : tr("Export");
            const QString sName = query.value(1).toString();
            for (const auto &cell : {qMakePair(kTypeColumn, sType), qMakePair(kNameColumn, sName)}) {
                auto *pItem = new QTableWidgetItem(cell.second);
                pItem->setFlags(pItem->flags() & ~Qt::ItemIsEditable);
                // The table takes ownership of the item.
                tbl_Formats->setItem(row, cell.first, pItem);
            }
            // The shown text says "Export" for plug-in formats too.
            tbl_Formats->item(row, kTypeColumn)->setData(kTypeRole, nType);
            ++row;
        }
    }
    tbl_Formats->setSortingEnabled(true);
}

void ZlcExpSelDlg::OnCancel()
{
    reject();
}

void ZlcExpSelDlg::OnAccept()
{
    accept();
}

// Clears first, so that a null item leaves nothing chosen. The row is asked of the clicked cell at
// that moment, so it holds in any sort order and for either column: a click on the Type cell of
// row 3 takes the name from column 1 of row 3 and the number from column 0.
void ZlcExpSelDlg::OnTblFormatsItemChanged(QTableWidgetItem *item)
{
    m_sFormatName.clear();
    m_nFormatType = 0;
    if (!item)
        return;
    if (const QTableWidgetItem *pName = tbl_Formats->item(item->row(), kNameColumn))
        m_sFormatName = pName->text();
    if (const QTableWidgetItem *pType = tbl_Formats->item(item->row(), kTypeColumn))
        m_nFormatType = pType->data(kTypeRole).toUInt();
}
