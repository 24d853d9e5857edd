/*
 * Runs one image session: it lists the images this imaging server offers, lets the user narrow the
 * list and pick one, activates it for the session and sends the restore command. A click in the
 * table sets m_nSelectedImage; activation writes that number into the session's database row, then
 * tells the server and locks the choice. Restoring is possible only while the session is active.
 * m_sImageList, read from the database, is the base of each table filter, and an update notice
 * reads it again and may end the activation.
 */
#include "server/zlbsessionview.h"

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "net/cnsvclient.h"
#include "platform/zlcsettings.h"
#include "server/zlbconsoleforms.h"
#include "server/zlbconsolemessages.h"
#include "widgets/zlxheaderview.h"
#include "widgets/zlxteardown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>

namespace Forms = ZlbConsoleForms;
namespace Msg = ZlbConsoleMessages;

namespace {

// The button's caption is compared with these texts in full to tell the state, so the caption
// given in buildCommands() must equal the first one exactly.
const char kActivate[] = "Activate";
const char kDeactivate[] = "Deactivate";
const char kRestoreQuestion[] =
    "This action will transfer selected image to all machines that are currently connnected to the LAN and "
    "running the Stalwen Client. Are you sure that you want to continue ?";

// Columns of OSImages whose texts form the image's shown name.
constexpr int kNameColumn = 12;
// Both are positions in the table's own column order, so a column added in front of them in
// OSImages would shift them. The filter columns are looked up by name instead.
constexpr int kVersionColumn = 13;

// The same value serves as the key of OSImages_Services and as the SIPA of the session rows, so
// both tables have to use one identifier for a server.
QString imagingServerAddress()
{
    return ZlcGlobal::instance()->serviceId();
}

// The image list goes into the statement as it stands, so it must be a
// list of numbers and nothing else.
bool isIdList(const QString &sList)
{
    // Accepts one or more numbers of up to ten digits, separated by commas, with optional spaces.
    // "4, 7" passes; an empty text, "4,,7" and "4) OR (1" do not.
    static const QRegularExpression list(QStringLiteral("^\\s*\\d{1,10}(\\s*,\\s*\\d{1,10})*\\s*$"));
    return list.match(sList).hasMatch();
}

// The distinct texts of a column, first occurrence first.
QStringList uniqueTexts(const QSqlTableModel *pModel, const QString &sColumn)
{
    const int column = pModel->fieldIndex(sColumn);
    QStringList texts;
    // fieldIndex() gives -1 for an unknown column, and the empty result then leaves the combo
    // without entries.
    if (column < 0)
        return texts;
    for (int row = 0; row < pModel->rowCount(); ++row) {
        const QString text = pModel->index(row, column).data().toString();
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

// Adds the texts with a blank entry in front, which applyImageFilter() reads as "no restriction".
// Without texts the combo stays empty, and its empty current text means the same.
void fillFilterCombo(QComboBox *pCombo, const QStringList &lTexts)
{
    if (lTexts.isEmpty())
        return;
    pCombo->addItems(lTexts);
    pCombo->insertItem(0, QString());
    // The first text became current when the empty combo was filled and moved to index 1 when the
    // blank went in, so the blank has to be selected explicitly.
    pCombo->setCurrentIndex(0);
}


// The style names the frame by its object name, so the background is not passed on to the widgets
// inside it.
QFrame *sheetFrame(const QString &sName, const char *pColour, QWidget *pParent)
{
    return Forms::frame(
        sName, QStringLiteral("QFrame#%1 { background-color: %2; }").arg(sName, QLatin1String(pColour)), pParent);
}

} // namespace

// Only refers to the widgets, which their Qt parents own. The pointers are set by the build
// functions, so nothing may use them before buildForm() has run.
struct ZlbSessionView::Form
{
    QComboBox *pCmbCategory = nullptr;
    QComboBox *pCmbManuf = nullptr;
    QComboBox *pCmbModel = nullptr;
    QTableView *pTblImages = nullptr;
    QLabel *pLblImageNameVal = nullptr;
    QLabel *pLblName = nullptr;
    QPushButton *pBtnActivate = nullptr;
    QPushButton *pBtnDelete = nullptr;
    QPushButton *pBtnRestore = nullptr;
    QPushButton *pBtnClose = nullptr;
    QComboBox *pCmbEraseFilter = nullptr;
    QComboBox *pCmbUserFilter = nullptr;
    QCheckBox *pChkNameFilter = nullptr;
};

// Builds the form first, then brings it into the inactive state: Restore off, Close on, which is
// also what lockChoice(false) sets. The erase choices are numbered by position, from 0 for "No" to
// 3 for "Purge", and OnRestore() sends that number.
ZlbSessionView::ZlbSessionView(const QString &sName, CNSVClient *pClient, QWidget *parent)
    : QWidget(parent),
      m_sName(sName),
      m_sConnectionName(ZlcGlobal::instance()->connectionName()),
      m_pClient(pClient),
      m_form(new Form)
{
    Form &f = *m_form;
    buildForm();
    setWindowTitle(QStringLiteral("Image Session ") + m_sName);
    f.pLblName->setText(QStringLiteral("Send only if this session ( %1 ) is selected:").arg(m_sName));
    f.pLblImageNameVal->setText(QString());
    f.pBtnRestore->setEnabled(false);
    f.pBtnClose->setEnabled(true);
    f.pCmbEraseFilter->addItems(
        {QStringLiteral("No"), QStringLiteral("Auto"), QStringLiteral("Clear"), QStringLiteral("Purge")});
    f.pCmbEraseFilter->setCurrentIndex(0);
    f.pBtnDelete->hide();

    connect(f.pChkNameFilter, &QCheckBox::clicked, this, &ZlbSessionView::OnGroupFilterClicked);
    connect(f.pBtnActivate, &QPushButton::clicked, this, &ZlbSessionView::OnActivate);
    connect(f.pBtnRestore, &QPushButton::clicked, this, &ZlbSessionView::OnRestore);
    connect(f.pBtnClose, &QPushButton::clicked, this, &ZlbSessionView::OnClose);
    connect(f.pTblImages, &QTableView::clicked, this, &ZlbSessionView::OnTableImagesClicked);

    loadImages();
    // textActivated() is emitted when the user picks an entry, not when code changes the combo, so
    // filling or resetting the combos runs no query.
    connect(f.pCmbCategory, &QComboBox::textActivated, this,
            &ZlbSessionView::OnCmbCategoryCurrentIndexChanged);
    connect(f.pCmbManuf, &QComboBox::textActivated, this,
            &ZlbSessionView::OnCmbManufCurrentIndexChanged);
    connect(f.pCmbModel, &QComboBox::textActivated, this,
            &ZlbSessionView::OnCmbModelCurrentIndexChanged);
}

ZlbSessionView::~ZlbSessionView()
{
    // Has to come before the children are deleted, because it reads the table's header.
    saveHeaderState();
    ZlxTeardown::deleteChildren(this);
}

// The session name is part of the key, so each session keeps its own column layout.
QString ZlbSessionView::headerSettingKey() const
{
    return QStringLiteral("Images/tbl_Images_") + m_sName;
}

// Also gives up the model, so it belongs at the very end of the page's life: setImageFilter() and
// the functions that call it use m_pModel without a check. The model is a child of the table as
// well; if the table dies first it takes the model along, and Qt discards the pending
// deleteLater().
void ZlbSessionView::saveHeaderState()
{
    ZlcSettings::setValue(headerSettingKey(), m_form->pTblImages->horizontalHeader()->saveState());
    if (m_pModel) {
        m_pModel->deleteLater();
        m_pModel = nullptr;
    }
}

// --- the image list ---------------------------------------------------------

QString ZlbSessionView::readImageList() const
{
    // Reads the comma-separated image numbers stored for this server. If the query fails or finds
    // no row, the text stays empty.
    QSqlQuery query(QSqlDatabase::database(m_sConnectionName));
    query.prepare(QStringLiteral("SELECT Images FROM OSImages_Services WHERE ID=:ID"));
    query.bindValue(QStringLiteral(":ID"), imagingServerAddress());
    QString images;
    if (query.exec()) {
        while (query.next())
            images = query.value(0).toString();
    }
    // An empty or malformed list becomes "0", because "ID IN ( )" would be a syntax error in
    // MySQL. A valid list is only tidied: " 4,  7 " becomes "4, 7".
    return isIdList(images) ? images.simplified() : QStringLiteral("0");
}

// setFilter() queries again by itself only when the model is already populated, so the first load
// depends on the explicit select().
void ZlbSessionView::setImageFilter(const QString &sFilter)
{
    m_pModel->setFilter(sFilter);
    m_pModel->select();
}

// The order counts: the model needs its table before the filter, the header can take its saved
// layout only when it has columns to apply it to, and the filter combos are filled from the rows
// just loaded.
void ZlbSessionView::loadImages()
{
    Form &f = *m_form;
    const QString images = readImageList();
    m_pModel = new QSqlTableModel(f.pTblImages, QSqlDatabase::database(m_sConnectionName));
    m_pModel->setTable(QStringLiteral("OSImages"));
    // Edits would stay in the model until submitAll(), which is not called here, so the table view
    // cannot change OSImages.
    m_pModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    f.pTblImages->setModel(m_pModel);
    m_sImageList = images;
    setImageFilter(QStringLiteral("ID IN ( %1 ) ").arg(m_sImageList));
    if (ZlcSettings::contains(headerSettingKey()))
        f.pTblImages->horizontalHeader()->restoreState(ZlcSettings::value(headerSettingKey()).toByteArray());
    ZlbConsoleForms::fillUserFilter(f.pCmbUserFilter, m_sConnectionName);
    fillFilterCombos();
}

// Takes the choices from the rows now in the model, so it has to run while only the ID filter
// applies; after a narrower filter the combos would offer just what is left.
void ZlbSessionView::fillFilterCombos()
{
    Form &f = *m_form;
    fillFilterCombo(f.pCmbCategory, uniqueTexts(m_pModel, QStringLiteral("Category")));
    fillFilterCombo(f.pCmbManuf, uniqueTexts(m_pModel, QStringLiteral("Manufacturer")));
    fillFilterCombo(f.pCmbModel, uniqueTexts(m_pModel, QStringLiteral("Model")));
}

QString ZlbSessionView::quoted(const QString &sText) const
{
    // The driver's own literal: quotes and backslashes both escaped.
    QSqlField field(QString(), QVariant::String);
    // The result already includes the enclosing quotes, so callers put it into the statement
    // without adding their own.
    field.setValue(sText);
    return QSqlDatabase::database(m_sConnectionName).driver()->formatValue(field);
}

// Builds the whole condition anew from the three combos, so the order of the user's choices does
// not matter. With the list "4, 7", "Laptop" as category and the other two blank, it gives "ID IN
// ( 4, 7 ) AND Category = 'Laptop'".
void ZlbSessionView::applyImageFilter()
{
    Form &f = *m_form;
    forgetTableSelection();
    QString filter = QStringLiteral("ID IN ( %1 )").arg(m_sImageList);
    const struct {
        QComboBox *combo;
        const char *column;
    } filters[] = {{f.pCmbCategory, "Category"}, {f.pCmbManuf, "Manufacturer"}, {f.pCmbModel, "Model"}};
    for (const auto &entry : filters) {
        const QString text = entry.combo->currentText();
        if (!text.isEmpty())
            filter += QStringLiteral(" AND %1 = %2").arg(QLatin1String(entry.column), quoted(text));
    }
    setImageFilter(filter);
}

// The three combo slots ignore the text they are given, since applyImageFilter() reads all the
// combos itself.
void ZlbSessionView::OnCmbCategoryCurrentIndexChanged(QString)
{
    applyImageFilter();
}

void ZlbSessionView::OnCmbManufCurrentIndexChanged(QString)
{
    applyImageFilter();
}

void ZlbSessionView::OnCmbModelCurrentIndexChanged(QString)
{
    applyImageFilter();
}

// Clears what the table shows but keeps m_nSelectedImage and the name label. OnUpdateImagesList()
// depends on this when it refreshes the table while another image is active.
void ZlbSessionView::forgetTableSelection()
{
    m_form->pTblImages->clearFocus();
    m_form->pTblImages->clearSelection();
}

// Forgets the previous choice first, so an invalid index leaves no image chosen; 0 stands for
// "none" throughout this class.
void ZlbSessionView::OnTableImagesClicked(QModelIndex index)
{
    m_nSelectedImage = 0;
    m_form->pLblImageNameVal->setText(QString());
    if (!index.isValid())
        return;
    const QAbstractItemModel *model = index.model();
    // Column 0 of the model has to be the image ID. Columns the user moves in the header change
    // only their place on screen, not these model indexes.
    m_nSelectedImage = model->index(index.row(), 0).data().toUInt();
    m_form->pLblImageNameVal->setText(
        QStringLiteral("%1_%2").arg(model->index(index.row(), kNameColumn).data().toString(),
                                    model->index(index.row(), kVersionColumn).data().toString()));
}

// --- activation -------------------------------------------------------------

void ZlbSessionView::send(const QByteArray &baPacket)
{
    // Without a client the request is dropped, while the database changes around it still happen.
    if (m_pClient)
        m_pClient->sendPacket(baPacket);
}

// Switches the page between choosing and restoring; Restore always gets the opposite state of the
// other widgets. The Activate button is left out because it is the way back. Close is locked
// because neither OnClose() nor the destructor deactivates the image.
void ZlbSessionView::lockChoice(bool bLocked)
{
    Form &f = *m_form;
    for (QWidget *widget : {static_cast<QWidget *>(f.pCmbCategory), static_cast<QWidget *>(f.pCmbManuf),
                            static_cast<QWidget *>(f.pCmbModel), static_cast<QWidget *>(f.pTblImages),
                            static_cast<QWidget *>(f.pBtnDelete), static_cast<QWidget *>(f.pBtnClose)})
        widget->setEnabled(!bLocked);
    f.pBtnRestore->setEnabled(bLocked);
}

// Returns whether the page may change its state. Activation passes three gates, an image chosen,
// no session holding it, and the update carried out, and only then informs the server; each
// refusal shows its own message. Deactivation needs no chosen image.
bool ZlbSessionView::setImageActive(bool bActive)
{
    QSqlDatabase db = QSqlDatabase::database(m_sConnectionName);
    if (!bActive) {
        QSqlQuery update(db);
        // An IMID of 0 marks a session without an image. The row is found by session name and
        // server together, so a session of the same name on another server is not touched.
        update.prepare(QStringLiteral("UPDATE OSImages_Sessions SET IMID = 0 WHERE ID = :ID AND SIPA = :SIPA"));
        update.bindValue(QStringLiteral(":ID"), m_sName);
        update.bindValue(QStringLiteral(":SIPA"), imagingServerAddress());
        update.exec();
        send(Msg::activationRequest(m_sName, false));
        return true;
    }
    if (m_nSelectedImage == 0) {
        QMessageBox::critical(this, QStringLiteral("Error"), QStringLiteral("Please select a image"));
        return false;
    }
    QSqlQuery holder(db);
    // Looks across all servers and sessions, this one included: if image 7 is still entered in any
    // session row, activating it is refused and the message names the holder.
    holder.prepare(QStringLiteral("SELECT ID, SIPA FROM OSImages_Sessions WHERE IMID = :IMID"));
    holder.bindValue(QStringLiteral(":IMID"), m_nSelectedImage);
    QString holderId, holderAddress;
    if (holder.exec()) {
        while (holder.next()) {
            holderId = holder.value(0).toString();
            holderAddress = holder.value(1).toString();
        }
    }
    if (!holderId.isEmpty() && !holderAddress.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Error"),
                              QStringLiteral("ImageID: %1 is already active\nin session name: %2\non ims server "
                                             "address: %3")
                                  .arg(QString::number(m_nSelectedImage), holderId, holderAddress));
        return false;
    }
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE OSImages_Sessions SET IMID = :IMID WHERE ID = :ID AND SIPA = :SIPA"));
    update.bindValue(QStringLiteral(":IMID"), m_nSelectedImage);
    update.bindValue(QStringLiteral(":ID"), m_sName);
    update.bindValue(QStringLiteral(":SIPA"), imagingServerAddress());
    if (!update.exec()) {
        // The server must not hear of an activation the database never took.
        QMessageBox::critical(this, QStringLiteral("Error"), sqlErrorText(update.lastError()));
        return false;
    }
    // Sent after the update, so the server finds the image number in the database when it reacts.
    send(Msg::activationRequest(m_sName, true));
    return true;
}

void ZlbSessionView::OnActivate()
{
    Form &f = *m_form;
    if (f.pBtnActivate->text() == QLatin1String(kActivate)) {
        // A refused activation returns before anything changes, so caption, lock and m_bActive
        // stay in step.
        if (!setImageActive(true))
            return;
        lockChoice(true);
        m_bActive = true;
        f.pBtnActivate->setText(QLatin1String(kDeactivate));
    } else if (f.pBtnActivate->text() == QLatin1String(kDeactivate)) {
        deactivate();
    }
}

// Undoes an activation, both for the button and for a notice that the active image has changed. It
// clears the image in the database and on the server before unlocking the choice.
void ZlbSessionView::deactivate()
{
    m_bActive = false;
    m_nSelectedImage = 0;
    forgetTableSelection();
    setImageActive(false);
    lockChoice(false);
    m_form->pBtnActivate->setText(QLatin1String(kActivate));
    m_form->pLblImageNameVal->setText(QString());
}

void ZlbSessionView::OnUpdateImagesList(uint nImageID)
{
    // The changed image is the one active here, so the session lets go of it. m_bActive is false
    // afterwards, and the block below applies too.
    if (nImageID == m_nSelectedImage && m_form->pBtnActivate->text() == QLatin1String(kDeactivate))
        deactivate();
    // A notice for another image leaves the active one chosen: a later
    // restore must still carry it.
    if (!m_bActive) {
        m_nSelectedImage = 0;
        m_form->pLblImageNameVal->setText(QString());
    }
    forgetTableSelection();
    // The set of offered images may have changed as well, so the list is read again and not just
    // queried with the old numbers.
    m_sImageList = readImageList();
    setImageFilter(QStringLiteral("ID IN ( %1 ) ").arg(m_sImageList));
}

// --- commands ---------------------------------------------------------------

void ZlbSessionView::OnRestore()
{
    Form &f = *m_form;
    if (!ZlbConsoleForms::confirmed(this, QLatin1String(kRestoreQuestion)))
        return;
    // The index is the erase method, 0 meaning no erasure; qMax() turns the -1 of a combo without
    // a current entry into 0 before the unsigned cast.
    const quint32 erase = quint32(qMax(0, f.pCmbEraseFilter->currentIndex()));
    QString user = f.pCmbUserFilter->currentText();
    if (user.isEmpty())
        user = QStringLiteral("All");
    // Tested after the question, so if the session was deactivated while the question was open,
    // nothing is sent.
    if (m_bActive)
        send(Msg::restoreRequest(m_sName, m_nSelectedImage, user, f.pChkNameFilter->isChecked(), erase));
}

// The session filter and the user filter exclude each other: ticking the box puts the user combo
// back to its first entry and locks it there. OnRestore() still reads the disabled combo, which is
// why it is reset and not just disabled.
void ZlbSessionView::OnGroupFilterClicked()
{
    Form &f = *m_form;
    if (f.pChkNameFilter->isChecked()) {
        f.pCmbUserFilter->setCurrentIndex(0);
        f.pCmbUserFilter->setEnabled(false);
    } else {
        f.pCmbUserFilter->setEnabled(true);
    }
}

void ZlbSessionView::OnDelete()
{
}

void ZlbSessionView::OnClose()
{
    // The page does not close itself; it only reports its name and leaves the removal to whoever
    // is connected.
    emit OnCloseViewWithName(m_sName);
}

// ---- form -------------------------------------------------------------------
// The form of an image session page: the filter bar, the image table, the
// selected image with the restore command, and the bottom bar with "Close".

void ZlbSessionView::buildForm()
{
    setObjectName(QStringLiteral("ZlbSessionView"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildFilterBar());
    // The stretch of 1 gives the table the spare height, while the bars keep theirs.
    layout->addWidget(buildImages(), 1);
    layout->addWidget(buildCommands());
    layout->addWidget(buildBottom());
    // Runs last because it works on the table that buildImages() creates.
    setUpTable();
}

QWidget *ZlbSessionView::buildFilterBar()
{
    Form &f = *m_form;
    QFrame *bar = sheetFrame(QStringLiteral("frm_ImgFilter"), "#CCE0EF", this);
    bar->setMinimumHeight(34);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 4, 10, 4);
    f.pCmbCategory = Forms::readOnlyCombo(QStringLiteral("cmb_Category"), bar);
    f.pCmbManuf = Forms::readOnlyCombo(QStringLiteral("cmb_Manuf"), bar);
    f.pCmbModel = Forms::readOnlyCombo(QStringLiteral("cmb_Model"), bar);
    // This table copies the combo pointers, so the combos have to exist before it is set up.
    const struct {
        const char *label;
        const char *text;
        QComboBox *combo;
    } filters[] = {{"lbl_ProductType", "Product Type:", f.pCmbCategory},
                   {"lbl_Manufacturer", "Manufacturer:", f.pCmbManuf},
                   {"lbl_Model", "Model:", f.pCmbModel}};
    for (const auto &filter : filters) {
        layout->addWidget(Forms::textLabel(QLatin1String(filter.label), QLatin1String(filter.text), bar));
        filter.combo->setMinimumWidth(160);
        layout->addWidget(filter.combo);
        layout->addSpacing(12);
    }
    layout->addStretch();
    return bar;
}

QWidget *ZlbSessionView::buildImages()
{
    Form &f = *m_form;
    QFrame *frame = sheetFrame(QStringLiteral("frm_Images"), "white", this);
    auto *layout = new QVBoxLayout(frame);
    f.pTblImages = new QTableView(frame);
    f.pTblImages->setObjectName(QStringLiteral("tbl_Images"));
    layout->addWidget(f.pTblImages);
    return frame;
}

// Whole rows are selected one at a time and cannot be edited, which suits OnTableImagesClicked(),
// where any cell of a row stands for its image.
void ZlbSessionView::setUpTable()
{
    Form &f = *m_form;
    f.pTblImages->setFont(Forms::textFont());
    f.pTblImages->setShowGrid(false);
    f.pTblImages->setSelectionMode(QAbstractItemView::SingleSelection);
    f.pTblImages->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.pTblImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *header = new ZlxHeaderView(f.pTblImages, QList<int>());
    // A plain QHeaderView created by hand is neither movable nor clickable, and without clicks the
    // user could not sort.
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStyleSheet(QStringLiteral("::section { height: 20px; color: #757575; background: #EFEFEF; }"));
    header->setFixedHeight(23);
    f.pTblImages->setHorizontalHeader(header);
    // Listed by ID until the user sorts otherwise.
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    // Switching sorting on sorts by the header's current indicator, so the indicator is set
    // beforehand.
    f.pTblImages->setSortingEnabled(true);
    f.pTblImages->verticalHeader()->hide();
    f.pTblImages->verticalHeader()->setDefaultSectionSize(20);
}

// Puts the chosen image with its buttons on the left and the restore command with its filters on
// the right. The combos and the session label are created empty; the constructor and loadImages()
// fill them.
QWidget *ZlbSessionView::buildCommands()
{
    Form &f = *m_form;
    QFrame *frame = sheetFrame(QStringLiteral("frm_ImgCmds"), "white", this);
    frame->setMinimumHeight(168);
    auto *layout = new QHBoxLayout(frame);

    auto *restore = new QFrame(frame);
    restore->setObjectName(QStringLiteral("frm_Restore"));
    auto *restoreLayout = new QVBoxLayout(restore);
    restoreLayout->addWidget(Forms::heading(QStringLiteral("lbl_SImage"), QStringLiteral("SELECTED IMAGE"), restore));
    f.pLblImageNameVal = Forms::textLabel(QStringLiteral("lbl_ImageNameVal"), QStringLiteral("None"), restore);
    restoreLayout->addWidget(f.pLblImageNameVal);
    auto *buttons = new QHBoxLayout;
    f.pBtnActivate = Forms::pushButton(QStringLiteral("btn_Activate"), QStringLiteral("Activate"), restore,
                                       QStringLiteral("Activate / Deactivate selected image for current session"));
    f.pBtnDelete = Forms::pushButton(QStringLiteral("btn_Delete"), QStringLiteral("Delete  "), restore,
                                     QStringLiteral("Delete selected image"));
    buttons->addWidget(f.pBtnActivate);
    buttons->addWidget(f.pBtnDelete);
    buttons->addStretch();
    restoreLayout->addLayout(buttons);
    restoreLayout->addStretch();
    layout->addWidget(restore, 1);

    auto *command = new QFrame(frame);
    command->setObjectName(QStringLiteral("frm_Command"));
    auto *grid = new QGridLayout(command);
    grid->addWidget(
        Forms::heading(QStringLiteral("label"), QStringLiteral("SEND RESTORE COMMAND TO THE CLIENTS"), command), 0, 0,
        1, 2);
    grid->addWidget(Forms::textLabel(QStringLiteral("lbl_EraseDrivesFirst"),
                                     QStringLiteral("Erase the drives before restoring:"), command),
                    1, 0);
    f.pCmbEraseFilter = Forms::readOnlyCombo(QStringLiteral("cmb_EraseFilter"), command);
    grid->addWidget(f.pCmbEraseFilter, 1, 1);
    grid->addWidget(Forms::textLabel(QStringLiteral("lbl_FilterByUser"),
                                     QStringLiteral("Send only if this user is logged-in:"), command),
                    2, 0);
    f.pCmbUserFilter = Forms::readOnlyCombo(QStringLiteral("cmb_UserFilter"), command);
    grid->addWidget(f.pCmbUserFilter, 2, 1);
    f.pLblName = Forms::textLabel(QStringLiteral("lbl_Name"), QString(), command);
    grid->addWidget(f.pLblName, 3, 0);
    // Has no text of its own: the label to its left carries the sentence, into which the
    // constructor puts the session name.
    f.pChkNameFilter = new QCheckBox(command);
    f.pChkNameFilter->setObjectName(QStringLiteral("chk_NameFilter"));
    f.pChkNameFilter->setStyleSheet(QStringLiteral("QCheckBox#chk_NameFilter { color: gray; }"));
    grid->addWidget(f.pChkNameFilter, 3, 1);
    f.pBtnRestore = Forms::pushButton(QStringLiteral("btn_Restore"), QStringLiteral("Restore"), command,
                                      QStringLiteral("Restore selected image to all connected clients"));
    grid->addWidget(f.pBtnRestore, 4, 1, Qt::AlignRight);
    layout->addWidget(command, 1);
    return frame;
}

QWidget *ZlbSessionView::buildBottom()
{
    QFrame *bar = sheetFrame(QStringLiteral("frm_Bottom"), "#E6E6E6", this);
    bar->setMinimumHeight(27);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 2, 10, 2);
    layout->addStretch();
    m_form->pBtnClose = Forms::pushButton(QStringLiteral("btn_Close"), QStringLiteral("Close"), bar,
                                          QStringLiteral("Close image session"));
    layout->addWidget(m_form->pBtnClose);
    return bar;
}
