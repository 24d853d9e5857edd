#include "server/zlbsessionview.h"

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "net/cnsvclient.h"
#include "server/zlbconsoleforms.h"
#include "server/zlbconsolemessages.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QComboBox>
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

namespace Msg = ZlbConsoleMessages;

namespace {

const char kActivate[] = "Activate";
const char kDeactivate[] = "Deactivate";
const char kRestoreQuestion[] =
    "This action will transfer selected image to all machines that are currently connnected to the LAN and "
    "running the Stalwen Client. Are you sure that you want to continue ?";

// Columns of OSImages whose texts form the image's shown name.
constexpr int kNameColumn = 12;
constexpr int kVersionColumn = 13;

QString imagingServerAddress()
{
    return ZlcGlobal::instance()->serviceId();
}

// The image list goes into the statement as it stands, so it must be a
// list of numbers and nothing else.
bool isIdList(const QString &sList)
{
    static const QRegularExpression list(QStringLiteral("^\\s*\\d{1,10}(\\s*,\\s*\\d{1,10})*\\s*$"));
    return list.match(sList).hasMatch();
}

// The distinct texts of a column, first occurrence first.
QStringList uniqueTexts(const QSqlTableModel *pModel, const QString &sColumn)
{
    const int column = pModel->fieldIndex(sColumn);
    QStringList texts;
    if (column < 0)
        return texts;
    for (int row = 0; row < pModel->rowCount(); ++row) {
        const QString text = pModel->index(row, column).data().toString();
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

void fillFilterCombo(QComboBox *pCombo, const QStringList &lTexts)
{
    if (lTexts.isEmpty())
        return;
    pCombo->addItems(lTexts);
    pCombo->insertItem(0, QString());
    pCombo->setCurrentIndex(0);
}

} // namespace

ZlbSessionView::ZlbSessionView(const QString &sName, CNSVClient *pClient, QWidget *parent)
    : QWidget(parent),
      m_sName(sName),
      m_sConnectionName(ZlcGlobal::instance()->connectionName()),
      m_pClient(pClient)
{
    buildForm();
    setWindowTitle(QStringLiteral("Image Session ") + m_sName);
    m_pLblName->setText(QStringLiteral("Send only if this session ( %1 ) is selected:").arg(m_sName));
    m_pLblImageNameVal->setText(QString());
    m_pBtnRestore->setEnabled(false);
    m_pBtnClose->setEnabled(true);
    m_pCmbEraseFilter->addItems(
        {QStringLiteral("No"), QStringLiteral("Auto"), QStringLiteral("Clear"), QStringLiteral("Purge")});
    m_pCmbEraseFilter->setCurrentIndex(0);
    m_pBtnDelete->hide();

    connect(m_pChkNameFilter, &QCheckBox::clicked, this, &ZlbSessionView::OnGroupFilterClicked);
    connect(m_pBtnActivate, &QPushButton::clicked, this, &ZlbSessionView::OnActivate);
    connect(m_pBtnRestore, &QPushButton::clicked, this, &ZlbSessionView::OnRestore);
    connect(m_pBtnClose, &QPushButton::clicked, this, &ZlbSessionView::OnClose);
    connect(m_pTblImages, &QTableView::clicked, this, &ZlbSessionView::OnTableImagesClicked);

    loadImages();
    connect(m_pCmbCategory, &QComboBox::textActivated, this,
            &ZlbSessionView::OnCmbCategoryCurrentIndexChanged);
    connect(m_pCmbManuf, &QComboBox::textActivated, this,
            &ZlbSessionView::OnCmbManufCurrentIndexChanged);
    connect(m_pCmbModel, &QComboBox::textActivated, this,
            &ZlbSessionView::OnCmbModelCurrentIndexChanged);
}

ZlbSessionView::~ZlbSessionView()
{
    saveHeaderState();
}

QString ZlbSessionView::headerSettingKey() const
{
    return QStringLiteral("Images/tbl_Images_") + m_sName;
}

void ZlbSessionView::saveHeaderState()
{
    ZlcSettings::setValue(headerSettingKey(), m_pTblImages->horizontalHeader()->saveState());
    if (m_pModel) {
        m_pModel->deleteLater();
        m_pModel = nullptr;
    }
}

// --- the image list ---------------------------------------------------------

QString ZlbSessionView::readImageList() const
{
    QSqlQuery query(QSqlDatabase::database(m_sConnectionName));
    query.prepare(QStringLiteral("SELECT Images FROM OSImages_Services WHERE ID=:ID"));
    query.bindValue(QStringLiteral(":ID"), imagingServerAddress());
    QString images;
    if (query.exec()) {
        while (query.next())
            images = query.value(0).toString();
    }
    return isIdList(images) ? images.simplified() : QStringLiteral("0");
}

void ZlbSessionView::setImageFilter(const QString &sFilter)
{
    m_pModel->setFilter(sFilter);
    m_pModel->select();
}

void ZlbSessionView::loadImages()
{
    const QString images = readImageList();
    m_pModel = new QSqlTableModel(m_pTblImages, QSqlDatabase::database(m_sConnectionName));
    m_pModel->setTable(QStringLiteral("OSImages"));
    m_pModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m_pTblImages->setModel(m_pModel);
    m_sImageList = images;
    setImageFilter(QStringLiteral("ID IN ( %1 ) ").arg(m_sImageList));
    if (ZlcSettings::contains(headerSettingKey()))
        m_pTblImages->horizontalHeader()->restoreState(ZlcSettings::value(headerSettingKey()).toByteArray());
    ZlbConsoleForms::fillUserFilter(m_pCmbUserFilter, m_sConnectionName);
    fillFilterCombos();
}

void ZlbSessionView::fillFilterCombos()
{
    fillFilterCombo(m_pCmbCategory, uniqueTexts(m_pModel, QStringLiteral("Category")));
    fillFilterCombo(m_pCmbManuf, uniqueTexts(m_pModel, QStringLiteral("Manufacturer")));
    fillFilterCombo(m_pCmbModel, uniqueTexts(m_pModel, QStringLiteral("Model")));
}

QString ZlbSessionView::quoted(const QString &sText) const
{
    // The driver's own literal: quotes and backslashes both escaped.
    QSqlField field(QString(), QVariant::String);
    field.setValue(sText);
    return QSqlDatabase::database(m_sConnectionName).driver()->formatValue(field);
}

void ZlbSessionView::applyImageFilter()
{
    forgetTableSelection();
    QString filter = QStringLiteral("ID IN ( %1 )").arg(m_sImageList);
    const struct {
        QComboBox *combo;
        const char *column;
    } filters[] = {{m_pCmbCategory, "Category"}, {m_pCmbManuf, "Manufacturer"}, {m_pCmbModel, "Model"}};
    for (const auto &entry : filters) {
        const QString text = entry.combo->currentText();
        if (!text.isEmpty())
            filter += QStringLiteral(" AND %1 = %2").arg(QLatin1String(entry.column), quoted(text));
    }
    setImageFilter(filter);
}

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

void ZlbSessionView::forgetTableSelection()
{
    m_pTblImages->clearFocus();
    m_pTblImages->clearSelection();
}

void ZlbSessionView::OnTableImagesClicked(QModelIndex index)
{
    m_nSelectedImage = 0;
    m_pLblImageNameVal->setText(QString());
    if (!index.isValid())
        return;
    const QAbstractItemModel *model = index.model();
    m_nSelectedImage = model->index(index.row(), 0).data().toUInt();
    m_pLblImageNameVal->setText(
        QStringLiteral("%1_%2").arg(model->index(index.row(), kNameColumn).data().toString(),
                                    model->index(index.row(), kVersionColumn).data().toString()));
}

// --- activation -------------------------------------------------------------

void ZlbSessionView::send(const QByteArray &baPacket)
{
    if (m_pClient)
        m_pClient->sendPacket(baPacket);
}

void ZlbSessionView::lockChoice(bool bLocked)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_pCmbCategory), static_cast<QWidget *>(m_pCmbManuf),
                            static_cast<QWidget *>(m_pCmbModel), static_cast<QWidget *>(m_pTblImages),
                            static_cast<QWidget *>(m_pBtnDelete), static_cast<QWidget *>(m_pBtnClose)})
        widget->setEnabled(!bLocked);
    m_pBtnRestore->setEnabled(bLocked);
}

bool ZlbSessionView::setImageActive(bool bActive)
{
    QSqlDatabase db = QSqlDatabase::database(m_sConnectionName);
    if (!bActive) {
        QSqlQuery update(db);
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
    send(Msg::activationRequest(m_sName, true));
    return true;
}

void ZlbSessionView::OnActivate()
{
    if (m_pBtnActivate->text() == QLatin1String(kActivate)) {
        if (!setImageActive(true))
            return;
        lockChoice(true);
        m_bActive = true;
        m_pBtnActivate->setText(QLatin1String(kDeactivate));
    } else if (m_pBtnActivate->text() == QLatin1String(kDeactivate)) {
        deactivate();
    }
}

void ZlbSessionView::deactivate()
{
    m_bActive = false;
    m_nSelectedImage = 0;
    forgetTableSelection();
    setImageActive(false);
    lockChoice(false);
    m_pBtnActivate->setText(QLatin1String(kActivate));
    m_pLblImageNameVal->setText(QString());
}

void ZlbSessionView::OnUpdateImagesList(uint nImageID)
{
    if (nImageID == m_nSelectedImage && m_pBtnActivate->text() == QLatin1String(kDeactivate))
        deactivate();
    // A notice for another image leaves the active one chosen: a later
    // restore must still carry it.
    if (!m_bActive) {
        m_nSelectedImage = 0;
        m_pLblImageNameVal->setText(QString());
    }
    forgetTableSelection();
    m_sImageList = readImageList();
    setImageFilter(QStringLiteral("ID IN ( %1 ) ").arg(m_sImageList));
}

// --- commands ---------------------------------------------------------------

void ZlbSessionView::OnRestore()
{
    if (!ZlbConsoleForms::confirmed(this, QLatin1String(kRestoreQuestion)))
        return;
    const quint32 erase = quint32(qMax(0, m_pCmbEraseFilter->currentIndex()));
    QString user = m_pCmbUserFilter->currentText();
    if (user.isEmpty())
        user = QStringLiteral("All");
    if (m_bActive)
        send(Msg::restoreRequest(m_sName, m_nSelectedImage, user, m_pChkNameFilter->isChecked(), erase));
}

void ZlbSessionView::OnGroupFilterClicked()
{
    if (m_pChkNameFilter->isChecked()) {
        m_pCmbUserFilter->setCurrentIndex(0);
        m_pCmbUserFilter->setEnabled(false);
    } else {
        m_pCmbUserFilter->setEnabled(true);
    }
}

void ZlbSessionView::OnDelete()
{
}

void ZlbSessionView::OnClose()
{
    emit OnCloseViewWithName(m_sName);
}
