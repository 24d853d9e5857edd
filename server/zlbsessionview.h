#pragma once

// One OS-image session of the server console, on a slot of
// OSImages_Sessions whose ID is the session's name. It lists the images the
// imaging server offers, narrows them by product type, manufacturer and
// model, activates one for the session (the server hears of every
// activation and deactivation), sends the restore of the active image to
// the connected stations and closes the session. While an image is active
// the choice is locked; only "Deactivate" or an image-changed notice for
// that image unlock it.

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <memory>

class CNSVClient;
class QSqlTableModel;

class ZlbSessionView : public QWidget
{
    Q_OBJECT
public:
    ZlbSessionView(const QString &sName, CNSVClient *pClient, QWidget *parent);
    ~ZlbSessionView() override;

    QString sessionName() const { return m_sName; }
    quint32 selectedImageId() const { return m_nSelectedImage; }
    bool isActive() const { return m_bActive; }
    // The IDs the image table is limited to, "0" when the server has none.
    QString imageList() const { return m_sImageList; }

    // Activates (true) or deactivates (false) the selected image in this
    // session's slot and tells the server; false, with the reason shown,
    // when the image cannot be activated.
    bool setImageActive(bool bActive);
    void loadImages();
    void fillFilterCombos();
    void applyImageFilter();
    void saveHeaderState();

signals:
    void OnCloseViewWithName(QString sName);

public slots:
    void OnClose();
    void OnUpdateImagesList(uint nImageID);
    void OnActivate();
    void OnRestore();
    void OnDelete();
    void OnGroupFilterClicked();
    void OnTableImagesClicked(QModelIndex index);
    void OnCmbCategoryCurrentIndexChanged(QString text);
    void OnCmbManufCurrentIndexChanged(QString text);
    void OnCmbModelCurrentIndexChanged(QString text);

private:
    struct Form;

    void buildForm();
    QWidget *buildFilterBar();
    QWidget *buildImages();
    QWidget *buildCommands();
    QWidget *buildBottom();
    void setUpTable();
    QString readImageList() const;
    void setImageFilter(const QString &sFilter);
    QString quoted(const QString &sText) const;
    void lockChoice(bool bLocked);
    void deactivate();
    void forgetTableSelection();
    void send(const QByteArray &baPacket);
    QString headerSettingKey() const;

    QString m_sName;
    QString m_sConnectionName;
    CNSVClient *m_pClient;
    QSqlTableModel *m_pModel = nullptr;
    QString m_sImageList = QStringLiteral("0");
    quint32 m_nSelectedImage = 0;
    bool m_bActive = false;

    std::unique_ptr<Form> m_form;
};
