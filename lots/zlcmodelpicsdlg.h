#pragma once

#include <memory>

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

class QGridLayout;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QUrl;
class QWidget;
class ZlxQLabel;

// One image of a search answer.
struct ZlcImageSearchResult {
    QString sImageId;
    QString sThumbnailUrl;
    int nThumbnailWidth = 0;
    int nThumbnailHeight = 0;
    QString sImageUrl;
    int nImageWidth = 0;
    int nImageHeight = 0;
    ZlxQLabel *pThumbnail = nullptr;
};

// The four catalogue pictures of one model, filled from a web image search:
// the operator searches, picks result images into the slots, removes slots
// and saves. Nothing reaches the database from here; after Save the tab
// stores the changed slots (compressed PNG bytes, empty for a removed one).
//
// The search host is the setting "ImageSearch/Host" (no host, no search);
// every request ends after a time-out, and closing the dialog aborts what
// is still loading.
class ZlcModelPicsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kRequestTimeoutMs = 15000;
    static constexpr qint64 kMaxImageBytes = 20 * 1024 * 1024;
    static constexpr char kHostKey[] = "ImageSearch/Host";

    ZlcModelPicsDlg(quint32 nPictureId, const QString &sProductType, const QString &sManufacturer,
                    const QString &sModel, const QString &sChassis, QWidget *parent);
    ~ZlcModelPicsDlg() override;

    bool picture1Changed() const { return m_bChanged[0]; }
    bool picture2Changed() const { return m_bChanged[1]; }
    bool picture3Changed() const { return m_bChanged[2]; }
    bool picture4Changed() const { return m_bChanged[3]; }
    QByteArray picture1() const { return m_baData[0]; }
    QByteArray picture2() const { return m_baData[1]; }
    QByteArray picture3() const { return m_baData[2]; }
    QByteArray picture4() const { return m_baData[3]; }

    const QList<ZlcImageSearchResult *> &results() const { return m_lResults; }
    QGridLayout *resultsGrid() const;
    QPixmap slotPicture(int nSlot) const { return m_pictures[nSlot - 1]; }

    // Test seam: the time-out of every request.
    static void setRequestTimeoutForTests(int nMs);

    void done(int nResult) override;

public slots:
    void OnResizeLabels();
    void OnSearch();
    void OnSearchImgClicked();
    void OnSetPic1();
    void OnSetPic2();
    void OnSetPic3();
    void OnSetPic4();
    void OnSelectPic1();
    void OnSelectPic2();
    void OnSelectPic3();
    void OnSelectPic4();
    void OnRemoveSelected();
    void OnRemoveAll();
    void OnSetFullSizeImages();
    void OnSave();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Form;

    void buildForm();
    void init();
    void loadPictures();
    void clearSearchResults();
    void searchUnavailable(const QString &sReason);
    void parseSearchResults(const QByteArray &baBody);
    void addSearchResult(ZlcImageSearchResult *pResult);
    ZlcImageSearchResult *selectedResult() const;
    QPixmap fetchFullImage(const ZlcImageSearchResult *pResult);
    void storePicture(int nSlot);
    void setPicture(int nSlot);
    void selectSlot(int nSlot);
    // One GET, waited for; false on any failure, a time-out, a redirect not
    // followed or a body over nLimit bytes.
    bool fetch(const QUrl &url, bool bWithToken, bool bFollowRedirects, qint64 nLimit, QByteArray &baBody);
    static QString decipheredToken();

    std::unique_ptr<Form> m_form;
    QString m_sProductType;
    QString m_sManufacturer;
    QString m_sModel;
    QString m_sChassis;
    quint32 m_nPictureId;
    QString m_sSearchHost;
    QString m_sToken;
    QNetworkAccessManager *m_pNetwork = nullptr;
    QList<QNetworkReply *> m_lPending;
    // Why the last request failed, as the network tells it.
    QString m_sFetchError;
    bool m_bClosing = false;
    QList<ZlcImageSearchResult *> m_lResults;
    int m_nResultRow = 0;
    int m_nResultColumn = 0;
    QPixmap m_pictures[4];
    QByteArray m_baData[4];
    bool m_bChanged[4] = {};
    QTimer *m_pResizeTimer = nullptr;
};
