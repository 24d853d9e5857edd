// The detached devices tab's main picture of the model being audited: the
// catalogue entry found for manufacturer, model and chassis whatever their
// letter case, and the model pictures dialog whose saved slots go into that
// entry (created first when the model has none).
#include "lots/zlcdetacheddevsview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSqlQuery>
#include <QVariant>

#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "bounded/boundedimage.h"
#include "lots/zlcmodelpicsdlg.h"

void ZlcDetachedDevsView::OnLoadPicture()
{
    // Setting a text removes the pixmap shown before, so a model without a picture does not keep
    // the previous model's.
    lbl_Photo->setText(tr("Main picture"));
    // 0 stands for no catalogue entry, here and in m_nPictureId.
    quint32 nFound = 0;
    const QString sManufacturer = cmb_Manufacturer->currentText();
    const QString sModel = lne_Model->text().trimmed();
    // Manufacturer and model are both needed for a lookup; the chassis may be empty and is then
    // compared as an empty text.
    if (!sManufacturer.isEmpty() && !sModel.isEmpty()) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("select ID, P1Data from Clients_Pictures where upper(Manufacturer) = "
                                     "upper(:Manufacturer) and upper(Model) = upper(:Model) and upper(Chassis) = "
                                     "upper(:Chassis)"));
        query.bindValue(QStringLiteral(":Manufacturer"), sManufacturer);
        query.bindValue(QStringLiteral(":Model"), sModel);
        query.bindValue(QStringLiteral(":Chassis"), cmb_Chassis->currentText());
        if (query.exec()) {
            // When several entries match, the last one read gives the ID. An entry counts as found
            // even if its main picture is empty or unreadable.
            while (query.next()) {
                nFound = query.value(0).toUInt();
                const QPixmap picture = boundedPixmap(unpackStoredPicture(query.value(1).toByteArray()));
                if (!picture.isNull())
                    lbl_Photo->setPixmap(
                        picture.scaled(lbl_Photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
        }
    }
    // The pictures dialog is built for one entry ID, so it is dropped only when the ID changes.
    if (nFound == m_nPictureId)
        return;
    m_nPictureId = nFound;
    dropModelPicsDlg();
}

// Deletion is left to the event loop, while the pointer is cleared at once so that the next click
// builds a new dialog.
void ZlcDetachedDevsView::dropModelPicsDlg()
{
    if (m_pModelPicsDlg)
        m_pModelPicsDlg->deleteLater();
    m_pModelPicsDlg = nullptr;
}

void ZlcDetachedDevsView::OnModelPictureClicked()
{
    // Returns nothing; "return refuse(...)" just shows the message, moves the focus and leaves the
    // method.
    auto refuse = [this](const QString &sText, QWidget *pFocus) {
        QMessageBox::information(this, tr("Stalwen Manager"), sText, QMessageBox::Ok);
        pFocus->setFocus();
    };
    if (cmb_ProductType->currentText().isEmpty())
        return refuse(tr("Please select a product type"), cmb_ProductType);
    if (cmb_Manufacturer->currentText().isEmpty())
        return refuse(tr("Please select a manufacturer"), cmb_Manufacturer);
    if (lne_Model->text().trimmed().isEmpty())
        return refuse(tr("Please select a model"), lne_Model);
    if (!m_pModelPicsDlg)
        m_pModelPicsDlg = new ZlcModelPicsDlg(m_nPictureId, cmb_ProductType->currentText(),
                                              cmb_Manufacturer->currentText(), lne_Model->text().trimmed(),
                                              cmb_Chassis->currentText().trimmed(), this);
    // exec runs an event loop in which the dialog may be deleted or m_pModelPicsDlg changed. The
    // QPointer turns null if the dialog is gone, so it is tested before each later use.
    QPointer<ZlcModelPicsDlg> pDialog = m_pModelPicsDlg;
    const int nResult = pDialog->exec();
    if (pDialog && nResult == QDialog::Accepted) {
        // Flags and pictures are copied out before OnLoadPicture runs, because that call may drop
        // the dialog.
        const bool changed[] = {pDialog->picture1Changed(), pDialog->picture2Changed(), pDialog->picture3Changed(),
                                pDialog->picture4Changed()};
        const QByteArray data[] = {pDialog->picture1(), pDialog->picture2(), pDialog->picture3(),
                                   pDialog->picture4()};
        // Must come before the updates: they address the row by m_nPictureId, which the insert
        // sets.
        if (m_nPictureId == 0)
            insertModelPictureRow();
        const char *const columns[] = {"P1Data", "P2Data", "P3Data", "P4Data"};
        // Writes just the slots that were changed; the others keep their stored data.
        for (int n = 0; n < 4; ++n)
            if (changed[n])
                updateModelPicture(data[n], columns[n]);
        OnLoadPicture();
    }
    // If OnLoadPicture has already dropped the dialog, the member is null while pDialog may still
    // be alive until the event loop deletes it. A second deleteLater is harmless in Qt.
    if (pDialog == m_pModelPicsDlg)
        dropModelPicsDlg();
    else if (pDialog)
        pDialog->deleteLater();
}

void ZlcDetachedDevsView::insertModelPictureRow()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(QStringLiteral(
            "insert into Clients_Pictures (Manufacturer, Model, Chassis, Status, P1Data, P2Data, P3Data, P4Data) "
            "values (:Manufacturer, :Model, :Chassis, :Status, :P1Data, :P2Data, :P3Data, :P4Data)")))
        return;
    query.bindValue(QStringLiteral(":Manufacturer"), cmb_Manufacturer->currentText());
    query.bindValue(QStringLiteral(":Model"), lne_Model->text());
    query.bindValue(QStringLiteral(":Chassis"), cmb_Chassis->currentText());
    query.bindValue(QStringLiteral(":Status"), 0);
    // The four slots start as empty texts rather than NULL; updateModelPicture fills the changed
    // ones afterwards.
    for (const char *pName : {":P1Data", ":P2Data", ":P3Data", ":P4Data"})
        query.bindValue(QLatin1String(pName), QStringLiteral(""));
    // m_nPictureId changes only when the insert succeeded.
    if (query.exec())
        m_nPictureId = query.lastInsertId().toUInt();
}

void ZlcDetachedDevsView::updateModelPicture(const QByteArray &baData, const char *pColumn)
{
    // The column comes from the fixed list of the four picture columns.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(QStringLiteral("update Clients_Pictures set %1 = :Picture where ID = :ID")
                           .arg(QLatin1String(pColumn))))
        return;
    // Pictures are stored as hexadecimal text, so the bytes FF D8 are written as "ffd8" and take
    // twice their size.
    query.bindValue(QStringLiteral(":Picture"), QString::fromLatin1(baData.toHex()));
    query.bindValue(QStringLiteral(":ID"), m_nPictureId);
    query.exec();
}
