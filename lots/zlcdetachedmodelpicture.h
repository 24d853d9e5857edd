#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;
class ZlcModelPicsDlg;
class ZlxQLabel;

// The detached devices tab's main picture of the model being audited: the
// catalogue entry found for manufacturer, model and chassis whatever their
// letter case, shown on the photo label, and the model pictures dialog
// whose saved slots go into that entry (created first when the model has none).
class ZlcDetachedModelPicture : public QObject
{
    Q_OBJECT

public:
    // The model as the form holds it, as typed.
    struct Model {
        QString sProductType;
        QString sManufacturer;
        QString sModel;
        QString sChassis;
    };

    // pPane parents the pictures dialog; the picture shows on pPhoto, whose
    // clicks are told as clicked().
    ZlcDetachedModelPicture(QWidget *pPane, QLabel *pPhoto);

    // The catalogue entry of the model shown, 0 for none.
    quint32 pictureId() const { return m_nPictureId; }
    // Looks the model up again; a different entry drops the dialog kept for the old one.
    void load(const Model &model);
    // The model pictures dialog; accepted, its changed slots are stored.
    void edit(const Model &model);
    // No model: no entry, the label's caption, no dialog.
    void clear();
    // The clickable picture takes the photo label's size.
    void fitToPhoto();

signals:
    void clicked();

private:
    void insertModelPictureRow(const Model &model);
    void updateModelPicture(const QByteArray &baData, const char *pColumn);
    void dropModelPicsDlg();

    QWidget *m_pPane;
    QLabel *m_pPhoto;
    ZlxQLabel *m_pMainPicture = nullptr;
    quint32 m_nPictureId = 0;
    ZlcModelPicsDlg *m_pModelPicsDlg = nullptr;
};
