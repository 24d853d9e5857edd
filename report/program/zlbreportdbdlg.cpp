/*
 * Lists the report templates stored in Clients_Formats and lets the user rename, delete, preview
 * or pick one for editing. Each row keeps its id, stored name and Params bytes in item data, and
 * the code works from these, not from the row's position. takeChosenRow() copies them to the
 * members and loadSelectedReport() adds the definition, a path that Edit, Edit a copy and Preview
 * share. The two edit buttons only accept the dialog and leave the results in the members, while
 * renaming and deleting write to the database at once.
 */
#include "report/program/zlbreportdbdlg.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/program/zlbreportcontext.h"
#include "report/program/zlbreportrunner.h"
#include "report/program/zlbreporttemplate.h"
#include "widgets/zlxteardown.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFillDelayMs = 100;
constexpr int kResizeDelayMs = 100;
constexpr int kRowHeight = 21;
constexpr int kNameColumn = 0;
constexpr int kShowInColumn = 1;
// Column 0 keeps the row's ID and the name the database holds; column 1 the Params bytes.
constexpr int kIdRole = Qt::UserRole;
// The shown text changes as soon as the user edits it; this copy still tells what the database
// holds, so the two can be compared and the old name put back.
constexpr int kStoredNameRole = Qt::UserRole + 1;
constexpr int kParamsRole = Qt::UserRole;
const char kConnection[] = "ZQM";
// Only measured for the column's width, never shown. The equals signs add some room around the
// words.
const char kWidestShowIn[] = "=Erasable=devices=";

QSqlDatabase database()
{
    return QSqlDatabase::database(QLatin1String(kConnection));
}

// Sorted as the database sorts names: letter case aside.
class NameItem : public QTableWidgetItem
{
public:
    explicit NameItem(const QString &name)
        : QTableWidgetItem(name)
    {
    }
    // Puts "beta" before "Delta"; a comparison by letter case would turn them round, as capitals
    // have the lower codes.
    bool operator<(const QTableWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// The widgets are owned by their Qt parents; this only keeps the way to them.
struct ZlbReportDbDlg::Form
{
    QFrame *frm_Main = nullptr;
    QTableWidget *tbl_Reports = nullptr;
    QPushButton *btn_Delete = nullptr;
    QPushButton *btn_Edit = nullptr;
    QPushButton *btn_EditCopy = nullptr;
    QPushButton *btn_Preview = nullptr;
    QPushButton *btn_Close = nullptr;
};

ZlbReportDbDlg::ZlbReportDbDlg(QWidget *parent)
    : QDialog(parent), m_form(new Form)
{
    Form &f = *m_form;
    buildForm();
    connect(f.btn_Close, &QPushButton::clicked, this, &ZlbReportDbDlg::OnClose);
    connect(f.btn_Delete, &QPushButton::clicked, this, &ZlbReportDbDlg::OnDelete);
    connect(f.btn_Edit, &QPushButton::clicked, this, &ZlbReportDbDlg::OnEdit);
    connect(f.btn_EditCopy, &QPushButton::clicked, this, &ZlbReportDbDlg::OnEditCopy);
    connect(f.btn_Preview, &QPushButton::clicked, this, &ZlbReportDbDlg::OnPreview);
    // A click only brings the members up to date. The buttons read the selection again, so a row
    // chosen with the keyboard works too.
    connect(f.tbl_Reports, &QTableWidget::itemClicked, this, &ZlbReportDbDlg::OnTblReportsItemChanged);
    // Also fires when code changes an item, so the slot has to tell the user's edits from the fill
    // and from its own changes.
    connect(f.tbl_Reports, &QTableWidget::cellChanged, this, &ZlbReportDbDlg::OnTblReportsCellChanged);
    // The window shows first; the list follows.
    QTimer::singleShot(kFillDelayMs, this, &ZlbReportDbDlg::OnInitializeItems);
}

ZlbReportDbDlg::~ZlbReportDbDlg()
{
    ZlxTeardown::closeDialog(this);
}

void ZlbReportDbDlg::buildForm()
{
    Form &f = *m_form;
    setWindowTitle(tr("Report database"));
    resize(588, 320);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    f.frm_Main->setFrameShape(QFrame::StyledPanel);
    f.frm_Main->setFrameShadow(QFrame::Raised);
    outer->addWidget(f.frm_Main);
    auto *main = new QVBoxLayout(f.frm_Main);
    main->setSpacing(10);
    main->setContentsMargins(10, 10, 10, 10);

    f.tbl_Reports = new QTableWidget(0, 2, f.frm_Main);
    f.tbl_Reports->setObjectName(QStringLiteral("tbl_Reports"));
    f.tbl_Reports->setHorizontalHeaderLabels({tr("Name"), tr("Show in")});
    f.tbl_Reports->setEditTriggers(QAbstractItemView::DoubleClicked);
    f.tbl_Reports->setSelectionMode(QAbstractItemView::SingleSelection);
    f.tbl_Reports->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView *header = f.tbl_Reports->horizontalHeader();
    header->setMinimumSectionSize(100);
    header->setDefaultSectionSize(125);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    QHeaderView *rows = f.tbl_Reports->verticalHeader();
    rows->setVisible(false);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setHighlightSections(false);
    main->addWidget(f.tbl_Reports);

    auto *buttons = new QHBoxLayout;
    // addButton() uses frm_Main as parent, so the frame must already exist.
    f.btn_Delete = addButton("btn_Delete", tr("Delete"));
    f.btn_Edit = addButton("btn_Edit", tr("Edit"));
    f.btn_EditCopy = addButton("btn_EditCopy", tr("Edit a copy"));
    f.btn_Preview = addButton("btn_Preview", tr("Preview"));
    f.btn_Close = addButton("btn_Close", tr("Close"));
    const QList<QPushButton *> row{f.btn_Delete, f.btn_Edit, f.btn_EditCopy, f.btn_Preview, f.btn_Close};
    // A stretch before each button but the first spreads them with equal gaps over the full width.
    for (int n = 0; n < row.size(); ++n) {
        if (n > 0)
            buttons->addStretch(1);
        buttons->addWidget(row.at(n));
    }
    main->addLayout(buttons);
}

// 100 x 25 is the designed size; a wider text makes the button wider.
QPushButton *ZlbReportDbDlg::addButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text, m_form->frm_Main);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setMinimumSize(100, 25);
    button->setMaximumHeight(25);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QString ZlbReportDbDlg::showInText(const QByteArray &params)
{
    // Params of fewer than 8 bytes give an empty cell and are not decoded.
    if (params.size() < 8)
        return QString();
    // Shorter values are filled up with zero bytes to 12 before decoding, so 8 bytes get four
    // more; longer ones pass unchanged.
    switch (decodeReportParams(params.leftJustified(12, '\0')).showInKind) {
    case 0:
        return tr("Lots");
    case 1:
        return tr("Units");
    case 2:
        return tr("Selected units");
    case 3:
        return tr("Erasable devices");
    case 4:
        return tr("Packages");
    case 5:
        return tr("New units");
    default:
        return QString();
    }
}

// Useful only after loadSelectedReport() has succeeded, which fills both the XML and the name. The
// stored name stands in as the file name.
PagrexSource ZlbReportDbDlg::reportSource() const
{
    PagrexSource source;
    source.setSourceType(PagrexSource::XmlTextSource);
    source.setXmlText(m_sDefinitionXml);
    source.setFileName(m_sSelectedName);
    return source;
}

// The list.

void ZlbReportDbDlg::OnInitializeItems()
{
    Form &f = *m_form;
    // Each setItem() below signals a cell change; the flag makes OnTblReportsCellChanged() ignore
    // them.
    m_bLoading = true;
    QSqlQuery query(database());
    if (query.exec(QStringLiteral("SELECT ID, Name, Params FROM Clients_Formats WHERE Type = 1 ORDER BY Name, ID"))) {
        // Sorting stays off while filling, or rows would move under the loop.
        f.tbl_Reports->setSortingEnabled(false);
        f.tbl_Reports->clearContents();
        // size() is -1 where the driver cannot tell the number of rows. The table then starts
        // empty and grows by one row in the loop.
        f.tbl_Reports->setRowCount(query.size() > 0 ? query.size() : 0);
        int row = 0;
        while (query.next()) {
            if (row >= f.tbl_Reports->rowCount())
                f.tbl_Reports->setRowCount(row + 1);
            const QString name = query.value(1).toString();
            auto *nameItem = new NameItem(name);
            nameItem->setData(kIdRole, query.value(0).toInt());
            nameItem->setData(kStoredNameRole, name);
            // The column holds the bytes as hexadecimal text, so "0A01" becomes two bytes.
            const QByteArray params = QByteArray::fromHex(query.value(2).toString().toLatin1());
            auto *showInItem = new QTableWidgetItem(showInText(params));
            showInItem->setData(kParamsRole, params);
            // A double click edits any cell that allows it; without this the user could type over
            // the show-in text, which is never saved.
            showInItem->setFlags(showInItem->flags() & ~Qt::ItemIsEditable);
            f.tbl_Reports->setItem(row, kNameColumn, nameItem);
            f.tbl_Reports->setItem(row, kShowInColumn, showInItem);
            ++row;
        }
        // Cuts off rows that were announced but not read.
        f.tbl_Reports->setRowCount(row);
        // From here rows can move, so a row number from the loop no longer identifies a template;
        // the id in the item does.
        f.tbl_Reports->setSortingEnabled(true);
        f.tbl_Reports->sortByColumn(kNameColumn, Qt::AscendingOrder);
    }
    // Cleared only after sorting, when the fill makes no more changes.
    m_bLoading = false;
    OnTblReportsResize();
}

void ZlbReportDbDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Waits until the layout has settled, because the slot reads the table's own width.
    QTimer::singleShot(kResizeDelayMs, this, &ZlbReportDbDlg::OnTblReportsResize);
}

void ZlbReportDbDlg::OnTblReportsResize()
{
    Form &f = *m_form;
    const int showInWidth = fontMetrics().horizontalAdvance(QLatin1String(kWidestShowIn));
    f.tbl_Reports->setColumnWidth(kShowInColumn, showInWidth);
    // The name column gets what is left, less 20 pixels: a table 560 wide with 130 for the other
    // column gives it 410.
    f.tbl_Reports->setColumnWidth(kNameColumn, f.tbl_Reports->width() - showInWidth - 20);
}

// The chosen row.

void ZlbReportDbDlg::OnTblReportsItemChanged(QTableWidgetItem *item)
{
    // Despite the slot's name this runs on a click. The result is not needed, as each button
    // checks the selection itself.
    if (item)
        takeChosenRow();
}

// On false the members keep the earlier choice, so a caller must stop there or it would act on a
// row that is no longer selected.
bool ZlbReportDbDlg::takeChosenRow()
{
    Form &f = *m_form;
    const QModelIndexList chosen = f.tbl_Reports->selectionModel()->selectedRows(kNameColumn);
    if (chosen.isEmpty())
        return false;
    const int row = chosen.first().row();
    const QTableWidgetItem *nameItem = f.tbl_Reports->item(row, kNameColumn);
    const QTableWidgetItem *showInItem = f.tbl_Reports->item(row, kShowInColumn);
    if (!nameItem || !showInItem)
        return false;
    m_nSelectedId = nameItem->data(kIdRole).toInt();
    // Taken from the stored name, so it matches the database whatever the cell shows.
    m_sSelectedName = nameItem->data(kStoredNameRole).toString();
    const ReportTemplateParams params = decodeReportParams(showInItem->data(kParamsRole).toByteArray());
    m_nShowInKind = int(params.showInKind);
    m_nDescriptionTransform = int(params.descriptionTransform);
    return true;
}

void ZlbReportDbDlg::informNoSelection(const QString &text)
{
    QMessageBox::information(this, tr("No selection"), text, QMessageBox::Ok);
    // Returns the focus to the list once the message is closed, so that the user can choose at
    // once.
    m_form->tbl_Reports->setFocus(Qt::MouseFocusReason);
}

// Renaming in place.

void ZlbReportDbDlg::OnTblReportsCellChanged(int row, int)
{
    if (m_bLoading)
        return;
    // Read from the name column whichever cell changed. The item is used from here on, not the row
    // number, because a new name can move the row while sorting is on.
    QTableWidgetItem *item = m_form->tbl_Reports->item(row, kNameColumn);
    if (!item)
        return;
    const QString newName = item->text();
    const QString oldName = item->data(kStoredNameRole).toString();
    const int id = item->data(kIdRole).toInt();
    // Ends the calls caused by this method's own changes, and those for an item that has no stored
    // name yet.
    if (oldName.isEmpty() || newName == oldName)
        return;
    // An empty name is put back without a message.
    bool restore = newName.isEmpty();
    if (!restore) {
        bool taken = false;
        // If the check itself fails, nobody knows whether the name is free, so the old one is
        // restored.
        if (!nameTakenByOther(id, newName, taken)) {
            restore = true;
        } else if (taken) {
            QMessageBox::information(this, tr("Stalwen Manager"),
                                     tr("A report named '%1' already exists.").arg(newName));
            restore = true;
        } else {
            restore = !renameTemplate(id, newName);
        }
    }
    if (restore) {
        // Arrives here again and stops at the equal names.
        item->setText(oldName);
        return;
    }
    // Done only after the database took the name. It signals again, but by then both names are
    // equal.
    item->setData(kStoredNameRole, newName);
    // Keeps the chosen template's name in step if that is the one renamed.
    if (id == m_nSelectedId)
        m_sSelectedName = newName;
}

// The database matches names without regard to case; only the exact name counts.
bool ZlbReportDbDlg::nameTakenByOther(int id, const QString &name, bool &taken) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT Name FROM Clients_Formats WHERE Type = 1 AND Name = :name AND ID <> :id"));
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":id"), id);
    // False means the question could not be answered, and taken is then left as it was.
    if (!query.exec())
        return false;
    taken = false;
    // With "LOTS" stored and "Lots" typed the query can return a row, yet taken stays false. All
    // rows are looked at, since an exact match may follow one that differs in case.
    while (query.next())
        taken = taken || query.value(0).toString() == name;
    return true;
}

// True says that the statement ran, not that a row was changed.
bool ZlbReportDbDlg::renameTemplate(int id, const QString &newName)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Clients_Formats SET Name = :name WHERE ID = :id AND Type = 1"));
    query.bindValue(QStringLiteral(":name"), newName);
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec();
}

// The buttons.

void ZlbReportDbDlg::OnClose()
{
    reject();
}

// The list query leaves the definitions out, so the one needed is fetched here. A failed
// statement, a row deleted meanwhile and an empty definition all give an empty blob and return
// false, with the previous XML still in the member; callers must not go on then.
bool ZlbReportDbDlg::loadSelectedReport()
{
    if (!takeChosenRow()) {
        informNoSelection(tr("Please select report"));
        return false;
    }
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT Data FROM Clients_Formats WHERE ID = :id AND Type = 1"));
    query.bindValue(QStringLiteral(":id"), m_nSelectedId);
    QByteArray blob;
    if (query.exec() && query.next())
        blob = QByteArray::fromHex(query.value(0).toString().toLatin1());
    if (blob.isEmpty())
        return false;
    m_sDefinitionXml = decodeReportDefinition(blob);
    return true;
}

void ZlbReportDbDlg::OnEdit()
{
    if (!loadSelectedReport())
        return;
    // Set before accept(), so that the caller can tell the two edit buttons apart when exec()
    // returns.
    m_bEditCopy = false;
    accept();
}

void ZlbReportDbDlg::OnEditCopy()
{
    if (!loadSelectedReport())
        return;
    m_bEditCopy = true;
    accept();
}

void ZlbReportDbDlg::OnDelete()
{
    if (!takeChosenRow()) {
        informNoSelection(tr("Please select a report"));
        return;
    }
    QMessageBox question(QMessageBox::Question, tr("Delete report"),
                         tr("Are you sure that you want to delete selected report ?"),
                         QMessageBox::Yes | QMessageBox::No);
    // Return and Esc both answer No, so deleting takes a deliberate choice.
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM Clients_Formats WHERE ID = :id AND Type = 1"));
    query.bindValue(QStringLiteral(":id"), m_nSelectedId);
    if (!query.exec()) {
        QMessageBox::critical(nullptr, tr("Error"),
                              tr("Unable to delete report\nMySQL ERROR: %1").arg(query.lastError().text()));
        // Nothing was deleted, so the list is left as it is.
        return;
    }
    m_form->tbl_Reports->clearContents();
    // Reads the table afresh instead of removing one row, so changes made elsewhere since the last
    // fill show up too.
    OnInitializeItems();
}

// Previews run with the context handed in: the designer hands its own and
// its test parameters.
ZlbRunContext ZlbReportDbDlg::previewContext(ZlbReportRunner::Parameters *parameters) const
{
    // Without a context the preview runs with a default one and no parameters.
    if (!m_pContext)
        return ZlbRunContext();
    const QVariantMap &values = m_pContext->reportParameters();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        parameters->append({it.key(), it.value()});
    return {m_pContext->serverId(), m_pContext->codecKey(), m_pContext->connectionName()};
}

void ZlbReportDbDlg::OnPreview()
{
    if (!loadSelectedReport())
        return;
    ZlbReportRunner::Parameters parameters;
    // previewContext() also fills parameters, so this must come before prepare() uses them.
    ZlbReportRunner runner(previewContext(&parameters));
    runner.setDefinition(m_sDefinitionXml, m_sSelectedName);
    Pagrex report;
    runner.prepare(report, parameters);
    std::unique_ptr<PagrexPreviewOutput> output = runner.runToPreview(report);
    // Checked before anything is shown. On an error the output is destroyed by the return, and an
    // empty message only means that no box appears.
    if (report.hasError()) {
        const QString message = report.lastErrorMessage();
        if (!message.isEmpty())
            QMessageBox::critical(this, tr("Stalwen Manager"), message);
        return;
    }
    // The move hands the output over, while report stays a local object that ends with this
    // method.
    ZlbReportRunner::showPreview(report, std::move(output));
}
