/*
 * Shows a model's catalogue picture on a photo label and edits the four picture slots of its
 * entry. load() finds the row in Clients_Pictures, draws the first slot and keeps the row's ID in
 * m_nPictureId, 0 for none. edit() runs the pictures dialog, inserts a row if there is none,
 * writes the changed slots and calls load() to redraw.
 */
#include "lots/zlcdetachedmodelpicture.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSqlQuery>
#include <QVariant>

#include "bounded/boundedimage.h"
#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "lots/zlcmodelpicsdlg.h"
#include "widgets/zlxqlabel.h"

ZlcDetachedModelPicture::ZlcDetachedModelPicture(QWidget *pPane, QLabel *pPhoto)
    : QObject(pPane), m_pPane(pPane), m_pPhoto(pPhoto)
{
    // A child of the photo label, so it lies over the photo and takes its clicks. Its size is
    // copied only in fitToPhoto(), which must run again after the photo label is resized.
    m_pMainPicture = new ZlxQLabel(m_pPhoto);
    m_pMainPicture->setObjectName(QStringLiteral("lbl_MainPicture"));
    m_pMainPicture->setAlignment(Qt::AlignCenter);
    m_pMainPicture->setSelectable(false);
    m_pMainPicture->setToolTip(tr("Click to select pictures"));
    connect(m_pMainPicture, &ZlxQLabel::clicked, this, &ZlcDetachedModelPicture::clicked);
}

void ZlcDetachedModelPicture::fitToPhoto()
{
    m_pMainPicture->resize(m_pPhoto->size());
}

void ZlcDetachedModelPicture::load(const Model &model)
{
    // setText() replaces any pixmap, so the previous model's picture is gone even when the lookup
    // below finds nothing.
    m_pPhoto->setText(tr("Main picture"));
    // Stays 0 if maker or model is blank, the query fails or no row matches; with several matches
    // the last row read wins.
    quint32 nFound = 0;
    const QString sManufacturer = model.sManufacturer;
    const QString sModel = model.sModel.trimmed();
    if (!sManufacturer.isEmpty() && !sModel.isEmpty()) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        query.prepare(QStringLiteral("select ID, P1Data from Clients_Pictures where upper(Manufacturer) = "
                                     "upper(:Manufacturer) and upper(Model) = upper(:Model) and upper(Chassis) = "
                                     "upper(:Chassis)"));
        query.bindValue(QStringLiteral(":Manufacturer"), sManufacturer);
        query.bindValue(QStringLiteral(":Model"), sModel);
        query.bindValue(QStringLiteral(":Chassis"), model.sChassis);
        if (query.exec()) {
            while (query.next()) {
                nFound = query.value(0).toUInt();
                const QPixmap picture = boundedPixmap(unpackStoredPicture(query.value(1).toByteArray()));
                // A null pixmap leaves the caption standing. Others are fitted inside the label
                // undistorted: 400x200 on a 100x100 label becomes 100x50.
                if (!picture.isNull())
                    m_pPhoto->setPixmap(
                        picture.scaled(m_pPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
        }
    }
    if (nFound == m_nPictureId)
        return;
    m_nPictureId = nFound;
    dropModelPicsDlg();
}

void ZlcDetachedModelPicture::clear()
{
    m_nPictureId = 0;
    m_pPhoto->setText(tr("Main picture"));
    dropModelPicsDlg();
}

void ZlcDetachedModelPicture::dropModelPicsDlg()
{
    if (m_pModelPicsDlg)
        m_pModelPicsDlg->deleteLater();
    m_pModelPicsDlg = nullptr;
}

void ZlcDetachedModelPicture::edit(const Model &model)
{
    if (!m_pModelPicsDlg)
        m_pModelPicsDlg = new ZlcModelPicsDlg(m_nPictureId, model.sProductType, model.sManufacturer,
                                              model.sModel.trimmed(), model.sChassis.trimmed(), m_pPane);
    // exec() spins its own event loop, in which clear() or load() may drop the dialog; the
    // QPointer turns null once it is deleted.
    QPointer<ZlcModelPicsDlg> pDialog = m_pModelPicsDlg;
    const int nResult = pDialog->exec();
    if (pDialog && nResult == QDialog::Accepted) {
        const bool changed[] = {pDialog->picture1Changed(), pDialog->picture2Changed(), pDialog->picture3Changed(),
                                pDialog->picture4Changed()};
        const QByteArray data[] = {pDialog->picture1(), pDialog->picture2(), pDialog->picture3(),
                                   pDialog->picture4()};
        // The updates find their row by m_nPictureId, so a model without an entry needs its row,
        // and the new ID, first.
        if (m_nPictureId == 0)
            insertModelPictureRow(model);
        const char *const columns[] = {"P1Data", "P2Data", "P3Data", "P4Data"};
        for (int n = 0; n < 4; ++n)
            if (changed[n])
                updateModelPicture(data[n], columns[n]);
        load(model);
    }
    // The dialog goes whatever its result, so the next edit() builds a new one. If the member has
    // changed meanwhile, only the dialog run here is deleted; a second deleteLater() on it does no
    // harm.
    if (pDialog == m_pModelPicsDlg)
        dropModelPicsDlg();
    else if (pDialog)
        pDialog->deleteLater();
}

void ZlcDetachedModelPicture::insertModelPictureRow(const Model &model)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(QStringLiteral(
            "insert into Clients_Pictures (Manufacturer, Model, Chassis, Status, P1Data, P2Data, P3Data, P4Data) "
            "values (:Manufacturer, :Model, :Chassis, :Status, :P1Data, :P2Data, :P3Data, :P4Data)")))
        return;
    query.bindValue(QStringLiteral(":Manufacturer"), model.sManufacturer);
    query.bindValue(QStringLiteral(":Model"), model.sModel);
    query.bindValue(QStringLiteral(":Chassis"), model.sChassis);
    query.bindValue(QStringLiteral(":Status"), 0);
    for (const char *pName : {":P1Data", ":P2Data", ":P3Data", ":P4Data"})
        query.bindValue(QLatin1String(pName), QStringLiteral(""));
    if (query.exec())
        m_nPictureId = query.lastInsertId().toUInt();
}

void ZlcDetachedModelPicture::updateModelPicture(const QByteArray &baData, const char *pColumn)
{
    // The column comes from the fixed list of the four picture columns.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(QStringLiteral("update Clients_Pictures set %1 = :Picture where ID = :ID")
                           .arg(QLatin1String(pColumn))))
        return;
    // Pictures are stored as hexadecimal text, two characters a byte: bytes FF D8 become "ffd8".
    query.bindValue(QStringLiteral(":Picture"), QString::fromLatin1(baData.toHex()));
    query.bindValue(QStringLiteral(":ID"), m_nPictureId);
    query.exec();
}
