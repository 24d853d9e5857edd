/*
 * Runs a modal picture picker: a web image search fills a grid of thumbnails, and the selected
 * result is downloaded in full into one of four slots. Control passes through fetch(), which waits
 * in a nested event loop, so clicks and closing still reach the dialog during a download;
 * m_bClosing tells the code after each wait to stop. A slot has three parallel parts: the pixmap
 * shown, the packed bytes and a changed flag. Setting or removing a picture updates all three, and
 * the caller reads bytes and flags once the dialog has ended.
 */
#include "lots/zlcmodelpicsdlg.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/storedpicture.h"
#include "bounded/boundedjson.h"
#include "core/zlcglobal.h"
#include "bounded/boundedimage.h"
#include "net/blowfishcipher.h"
#include "secrets/zlcsecrets.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxnamedwidget.h"
#include "platform/zlcsettings.h"

namespace {

// Shared by all dialogs of the process: a value set through setRequestTimeoutForTests() stays in
// force until it is set again.
int s_nRequestTimeoutMs = ZlcModelPicsDlg::kRequestTimeoutMs;

// Side of the square a thumbnail is scaled into with its proportions kept: 400 x 300 becomes 200 x
// 150, and 100 x 50 grows to 200 x 100.
const int kThumbnailSide = 200;
const int kResultsPerRow = 4;

// The "#" target leads nowhere; it is there so that QLabel emits linkActivated, which init()
// connects to the slots.
const char kLinkStyle[] = "<a href=\"#\" style=\"color:#0063B1; font-size:12px; text-decoration:none;\">%1</a>";

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// Makes a label that behaves like a button. The text is escaped because it is placed inside rich
// text, where a "<" or "&" would otherwise be read as markup.
QLabel *link(QWidget *pParent, const QString &sName, const QString &sText)
{
    QLabel *pLink = zlxNamedWidget<QLabel>(pParent, sName);
    pLink->setTextFormat(Qt::RichText);
    pLink->setText(QString::fromLatin1(kLinkStyle).arg(sText.toHtmlEscaped()));
    pLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return pLink;
}

// Gives back an empty QUrl for anything it does not accept, which fetch() then refuses as invalid,
// so callers need no check of their own.
QUrl webAddress(const QString &sText)
{
    // Only pictures over TLS: other schemes (files, other protocols) are
    // never fetched on the word of a search answer.
    const QUrl url(sText, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() ? url : QUrl();
}

} // namespace

// The search bar over the results, the four slots with their captions,
// and the remove and button row.
struct ZlcModelPicsDlg::Form
{
    QFrame *frm_SearchBar = nullptr;
    QLineEdit *lne_SearchText = nullptr;
    QPushButton *btn_Search = nullptr;
    QScrollArea *sa_SearchResults = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    // Made in init() together with pSlots, not in buildForm().
    QGridLayout *pResultsGrid = nullptr;
    QLabel *lbl_SelectPic[4] = {};
    // The bordered boxes placed by the layout; their sizes decide how large the pictures are
    // drawn.
    QLabel *lbl_Picture[4] = {};
    // Children of lbl_Picture, laid over the captions. They show the pictures and carry the
    // selection, and no layout manages them, so their size must be set by hand.
    ZlxQLabel *pSlots[4] = {};
    QPushButton *btn_Save = nullptr;
    QLabel *lbl_RemoveSelected = nullptr;
    QLabel *lbl_RemoveAll = nullptr;
    QPushButton *btn_Close = nullptr;
};

// Before C++17 a static constexpr array whose address is used needs this definition outside the
// class, or linking fails.
constexpr char ZlcModelPicsDlg::kHostKey[];

void ZlcModelPicsDlg::setRequestTimeoutForTests(int nMs)
{
    s_nRequestTimeoutMs = nMs;
}

// buildForm() has to run first, since init() fills and connects the widgets it makes.
ZlcModelPicsDlg::ZlcModelPicsDlg(quint32 nPictureId, const QString &sProductType, const QString &sManufacturer,
                                 const QString &sModel, const QString &sChassis, QWidget *parent)
    : QDialog(parent),
      m_form(new Form),
      m_sProductType(sProductType),
      m_sManufacturer(sManufacturer),
      m_sModel(sModel),
      m_sChassis(sChassis),
      m_nPictureId(nPictureId)
{
    buildForm();
    init();
}

// Covers a dialog destroyed without done(). The flag is set before the aborts, and the results are
// cleared here while the form and its child widgets still exist.
ZlcModelPicsDlg::~ZlcModelPicsDlg()
{
    m_bClosing = true;
    for (QNetworkReply *pReply : qAsConst(m_lPending))
        pReply->abort();
    clearSearchResults();
}

// Stacks the bands from the search bar down to the close button. Only the results area is added
// with a stretch factor, so it takes the spare height.
void ZlcModelPicsDlg::buildForm()
{
    Form &f = *m_form;
    auto *pMain = new QVBoxLayout(this);

    f.frm_SearchBar = zlxNamedWidget<QFrame>(this, QStringLiteral("frm_SearchBar"));
    f.frm_SearchBar->setMinimumHeight(43);
    auto *pBar = new QHBoxLayout(f.frm_SearchBar);
    QLabel *lbl_Search = zlxNamedWidget<QLabel>(f.frm_SearchBar, QStringLiteral("lbl_Search"));
    lbl_Search->setText(tr("Search for:"));
    lbl_Search->setMinimumSize(69, 23);
    f.lne_SearchText = zlxNamedWidget<QLineEdit>(f.frm_SearchBar, QStringLiteral("lne_SearchText"));
    f.lne_SearchText->setMinimumHeight(23);
    f.btn_Search = zlxNamedWidget<QPushButton>(f.frm_SearchBar, QStringLiteral("btn_Search"));
    f.btn_Search->setText(tr("Search"));
    f.btn_Search->setMinimumSize(97, 23);
    pBar->addWidget(lbl_Search);
    pBar->addWidget(f.lne_SearchText, 1);
    pBar->addWidget(f.btn_Search);
    pMain->addWidget(f.frm_SearchBar);

    f.sa_SearchResults = zlxNamedWidget<QScrollArea>(this, QStringLiteral("sa_SearchResults"));
    f.sa_SearchResults->setWidgetResizable(true);
    f.scrollAreaWidgetContents = zlxNamedWidget<QWidget>(f.sa_SearchResults, QStringLiteral("scrollAreaWidgetContents"));
    f.sa_SearchResults->setWidget(f.scrollAreaWidgetContents);
    pMain->addWidget(f.sa_SearchResults, 1);

    QFrame *frm_Assign = zlxNamedWidget<QFrame>(this, QStringLiteral("frm_Assign"));
    auto *pAssign = new QHBoxLayout(frm_Assign);
    QLabel *lbl_SelectAs = zlxNamedWidget<QLabel>(frm_Assign, QStringLiteral("lbl_SelectAs"));
    lbl_SelectAs->setText(tr("Select as:"));
    pAssign->addWidget(lbl_SelectAs);
    for (int n = 0; n < 4; ++n) {
        f.lbl_SelectPic[n] =
            link(frm_Assign, QStringLiteral("lbl_SelectPic%1").arg(n + 1), tr("Picture %1").arg(n + 1));
        f.lbl_SelectPic[n]->setMinimumSize(109, 23);
        pAssign->addWidget(f.lbl_SelectPic[n]);
    }
    pAssign->addStretch();
    pMain->addWidget(frm_Assign);

    QFrame *frm_ModelPics = zlxNamedWidget<QFrame>(this, QStringLiteral("frm_ModelPics"));
    auto *pPics = new QHBoxLayout(frm_ModelPics);
    pPics->setSpacing(15);
    const QString texts[] = {tr("Picture 1 - Main"), tr("Picture 2"), tr("Picture 3"), tr("Picture 4")};
    for (int n = 0; n < 4; ++n) {
        f.lbl_Picture[n] = zlxNamedWidget<QLabel>(frm_ModelPics, QStringLiteral("lbl_Picture%1").arg(n + 1));
        f.lbl_Picture[n]->setFrameShape(QFrame::Box);
        f.lbl_Picture[n]->setAlignment(Qt::AlignCenter);
        f.lbl_Picture[n]->setMinimumSize(200, 200);
        f.lbl_Picture[n]->setText(texts[n]);
        pPics->addWidget(f.lbl_Picture[n]);
    }
    pMain->addWidget(frm_ModelPics);

    QFrame *frm_Save = zlxNamedWidget<QFrame>(this, QStringLiteral("frm_Save"));
    auto *pSave = new QHBoxLayout(frm_Save);
    f.btn_Save = zlxNamedWidget<QPushButton>(frm_Save, QStringLiteral("btn_Save"));
    f.btn_Save->setText(tr("Save"));
    f.lbl_RemoveSelected = link(frm_Save, QStringLiteral("lbl_RemoveSelected"), tr("Remove selected"));
    f.lbl_RemoveAll = link(frm_Save, QStringLiteral("lbl_RemoveAll"), tr("Remove all"));
    pSave->addWidget(f.btn_Save);
    pSave->addWidget(f.lbl_RemoveSelected);
    pSave->addWidget(f.lbl_RemoveAll);
    pSave->addStretch();
    pMain->addWidget(frm_Save);

    QFrame *frame = zlxNamedWidget<QFrame>(this, QStringLiteral("frame"));
    frame->setMinimumHeight(33);
    auto *pClose = new QHBoxLayout(frame);
    pClose->addStretch();
    f.btn_Close = zlxNamedWidget<QPushButton>(frame, QStringLiteral("btn_Close"));
    f.btn_Close->setText(tr("Close"));
    f.btn_Close->setMinimumSize(97, 23);
    pClose->addWidget(f.btn_Close);
    pMain->addWidget(frame);
    resize(1213, 653);
}

// Order matters here: the slots must exist before loadPictures(), which draws into them at once.
void ZlcModelPicsDlg::init()
{
    Form &f = *m_form;
    setWindowTitle(tr("Model pictures"));
    f.lne_SearchText->setText(m_sManufacturer + QLatin1Char(' ') + m_sModel);
    // An empty host is accepted at this point; OnSearch() reports it when the operator searches.
    m_sSearchHost = ZlcSettings::value(QLatin1String(kHostKey)).toString().trimmed();
    m_sToken = decipheredToken();

    f.pResultsGrid = new QGridLayout(f.scrollAreaWidgetContents);
    for (int n = 0; n < 4; ++n) {
        f.pSlots[n] = new ZlxQLabel(f.lbl_Picture[n]);
        f.pSlots[n]->setObjectName(QStringLiteral("lbl_Slot%1").arg(n + 1));
        f.pSlots[n]->setSelectable(true);
        f.pSlots[n]->setAlignment(Qt::AlignCenter);
        f.pSlots[n]->resize(f.lbl_Picture[n]->size());
    }
    connect(f.pSlots[0], &ZlxQLabel::clicked, this, &ZlcModelPicsDlg::OnSelectPic1);
    connect(f.pSlots[1], &ZlxQLabel::clicked, this, &ZlcModelPicsDlg::OnSelectPic2);
    connect(f.pSlots[2], &ZlxQLabel::clicked, this, &ZlcModelPicsDlg::OnSelectPic3);
    connect(f.pSlots[3], &ZlxQLabel::clicked, this, &ZlcModelPicsDlg::OnSelectPic4);
    loadPictures();

    connect(f.btn_Search, &QPushButton::clicked, this, &ZlcModelPicsDlg::OnSearch);
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlcModelPicsDlg::OnSave);
    connect(f.btn_Close, &QPushButton::clicked, this, &ZlcModelPicsDlg::reject);
    connect(f.lbl_SelectPic[0], &QLabel::linkActivated, this, &ZlcModelPicsDlg::OnSetPic1);
    connect(f.lbl_SelectPic[1], &QLabel::linkActivated, this, &ZlcModelPicsDlg::OnSetPic2);
    connect(f.lbl_SelectPic[2], &QLabel::linkActivated, this, &ZlcModelPicsDlg::OnSetPic3);
    connect(f.lbl_SelectPic[3], &QLabel::linkActivated, this, &ZlcModelPicsDlg::OnSetPic4);
    connect(f.lbl_RemoveSelected, &QLabel::linkActivated, this, &ZlcModelPicsDlg::OnRemoveSelected);
    connect(f.lbl_RemoveAll, &QLabel::linkActivated, this, &ZlcModelPicsDlg::OnRemoveAll);
    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    connect(m_pResizeTimer, &QTimer::timeout, this, &ZlcModelPicsDlg::OnSetFullSizeImages);
    // The labels have their laid-out sizes only once the dialog is shown.
    QTimer::singleShot(10, this, &ZlcModelPicsDlg::OnResizeLabels);
}

// Reads the token as hex text from the settings, or the built-in default, and deciphers it with
// the program's key. Gives an empty string if the text is not clean hex or there is no ZlcGlobal.
QString ZlcModelPicsDlg::decipheredToken()
{
    const QByteArray baHex = ZlcSettings::value(QLatin1String(ZlcSecrets::kImageSearchTokenKey),
                                                     QLatin1String(ZlcSecrets::kImageSearchTokenDefault))
                                 .toString()
                                 .toLatin1();
    // The check below turns the bytes back into hex and compares: "AB 0C" decodes to two bytes
    // that read "ab0c", which differs from "ab 0c", so it is refused. Capitals alone do no harm,
    // as toHex() writes small letters and the setting is lowered to match.
    const QByteArray baCipher = QByteArray::fromHex(baHex);
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    // fromHex skips what is not a digit; only a clean text counts.
    if (baCipher.isEmpty() || baCipher.toHex() != baHex.toLower() || !pGlobal)
        return QString();
    return QString::fromUtf8(BlowfishCipher(pGlobal->cipherKey()).decrypt(baCipher));
}

// Fills the pixmaps only: m_baData stays empty and m_bChanged false for a stored picture. A caller
// must therefore test pictureNChanged() before using pictureN(), or an untouched slot would look
// like a removed one. With no row for the id, all four slots stay blank.
void ZlcModelPicsDlg::loadPictures()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("select P1Data, P2Data, P3Data, P4Data FROM Clients_Pictures where ID = :ID"));
    query.bindValue(QStringLiteral(":ID"), m_nPictureId);
    if (query.exec() && query.next()) {
        // The column position is the slot index, so the select list must keep the order P1Data to
        // P4Data.
        for (int n = 0; n < 4; ++n) {
            m_pictures[n] = boundedPixmap(unpackStoredPicture(query.value(n).toByteArray()));
        }
    }
    OnSetFullSizeImages();
}

// ---- the network ------------------------------------------------------------

bool ZlcModelPicsDlg::fetch(const QUrl &url, bool bWithToken, bool bFollowRedirects, qint64 nLimit,
                            QByteArray &baBody)
{
    baBody.clear();
    // Once closing has begun no new request may start, as nothing would abort it afterwards.
    if (m_bClosing || !url.isValid())
        return false;
    if (!m_pNetwork)
        m_pNetwork = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // The time-out counts the time without any bytes moving, not the length of the whole download.
    request.setTransferTimeout(s_nRequestTimeoutMs);
    // With the manual policy a redirect simply ends the request with its 3xx status; with the
    // user-verified one Qt waits for redirectAllowed() before it goes on.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         bFollowRedirects ? QNetworkRequest::UserVerifiedRedirectPolicy
                                          : QNetworkRequest::ManualRedirectPolicy);
    // Only the search request carries the token; picture hosts named in the answer never receive
    // it.
    if (bWithToken)
        request.setRawHeader("X-Subscription-Token", m_sToken.toUtf8());
    QNetworkReply *pReply = m_pNetwork->get(request);
    // Listed while it runs, so that done() and the destructor can abort it and thereby end the
    // wait below.
    m_lPending << pReply;
    bool bTooLong = false;
    // Collects the body as it arrives, so that an oversized answer is cut off during the transfer
    // instead of being held in full first.
    connect(pReply, &QNetworkReply::readyRead, this, [pReply, nLimit, &baBody, &bTooLong] {
        baBody += pReply->readAll();
        if (baBody.size() > nLimit) {
            bTooLong = true;
            pReply->abort();
        }
    });
    // Each hop is judged separately: https goes on, any other scheme aborts the request, so a
    // redirect cannot get round the rule in webAddress().
    if (bFollowRedirects)
        connect(pReply, &QNetworkReply::redirected, this, [pReply](const QUrl &target) {
            if (target.scheme() == QLatin1String("https"))
                emit pReply->redirectAllowed();
            else
                pReply->abort();
        });
    // The nested loop can run code that deletes this dialog; the guarded pointer is the only thing
    // to ask afterwards, before any member is touched.
    QPointer<ZlcModelPicsDlg> pSelf(this);
    // A reply that is already finished will not emit finished() again, and waiting for it would
    // never end.
    if (!pReply->isFinished()) {
        QEventLoop loop;
        connect(pReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!pSelf)
        return false;
    // The readyRead handler holds references to baBody and bTooLong, which do not outlive this
    // call, while the reply lives on until deleteLater() takes effect. It must be disconnected
    // before returning.
    pReply->disconnect(this);
    m_lPending.removeOne(pReply);
    // Takes what arrived after the last readyRead. The total is checked against nLimit once more
    // below, since these bytes did not pass the handler.
    if (!bTooLong)
        baBody += pReply->readAll();
    // An unfollowed redirect is no error to QNetworkReply, so 300 to 399 is excluded by its
    // number. A body of exactly nLimit bytes still passes.
    const int nStatus = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool bOk = pReply->error() == QNetworkReply::NoError && !bTooLong && baBody.size() <= nLimit
                     && (nStatus < 300 || nStatus >= 400) && !m_bClosing;
    if (!bOk)
        m_sFetchError = bTooLong || baBody.size() > nLimit ? tr("the answer is too large") : pReply->errorString();
    pReply->deleteLater();
    // Callers never see a partial body: on failure it is empty.
    if (!bOk)
        baBody.clear();
    return bOk;
}

// Accepting and rejecting both come through here. The flag is not reset, so a dialog that has been
// closed fetches nothing more.
void ZlcModelPicsDlg::done(int nResult)
{
    // No wait goes on once the dialog is closing.
    m_bClosing = true;
    // Walks a copy, because fetch() removes its reply from m_lPending when its wait ends.
    const QList<QNetworkReply *> pending = m_lPending;
    for (QNetworkReply *pReply : pending)
        pReply->abort();
    QDialog::done(nResult);
}

// ---- searching --------------------------------------------------------------

void ZlcModelPicsDlg::clearSearchResults()
{
    // A cell is a layout holding the size label, the thumbnail and a stretch. Deleting a layout
    // does not delete the widgets it arranges, so each is deleted by hand; for the stretch,
    // widget() is null and the delete does nothing.
    Form &f = *m_form;
    if (f.pResultsGrid) {
        while (QLayoutItem *pItem = f.pResultsGrid->takeAt(0)) {
            if (QLayout *pCell = pItem->layout()) {
                while (QLayoutItem *pInner = pCell->takeAt(0)) {
                    delete pInner->widget();
                    delete pInner;
                }
            }
            delete pItem->widget();
            delete pItem;
        }
    }
    // The thumbnails are gone by now and each pThumbnail dangles, so the results must go in the
    // same step.
    qDeleteAll(m_lResults);
    m_lResults.clear();
}

// Clears the old results, asks for up to 16 new ones and then loads the thumbnails one after the
// other, each appearing as it arrives.
void ZlcModelPicsDlg::OnSearch()
{
    clearSearchResults();
    // Percent-encoding keeps the text one parameter: "A&B 15" is sent as "A%26B%2015", where a
    // bare "&" would start a new one. Both markers are filled in a single arg() call, so a "%" in
    // one value is not taken for a marker.
    const QUrl url(QStringLiteral("https://%1/res/v1/images/search?q=%2&count=16")
                       .arg(m_sSearchHost,
                            QString::fromLatin1(QUrl::toPercentEncoding(m_form->lne_SearchText->text().trimmed()))),
                   QUrl::StrictMode);
    if (m_sSearchHost.isEmpty() || url.host().isEmpty()) {
        searchUnavailable(tr("The image search is not set up: the setting \"%1\" names no search host.")
                              .arg(QLatin1String(kHostKey)));
        return;
    }
    QByteArray baBody;
    // The body is read whatever the answer's status; what is not the
    // expected JSON shows nothing.
    if (!fetch(url, true, false, kMaxImageBytes, baBody) && baBody.isEmpty()) {
        // A request that failed because the dialog is closing gets no message.
        if (!m_bClosing)
            searchUnavailable(tr("The image search did not answer (%1).").arg(m_sFetchError));
        return;
    }
    parseSearchResults(baBody);
    // The grid is empty again, so placing restarts at its beginning.
    m_nResultRow = 0;
    m_nResultColumn = 0;
    const QList<ZlcImageSearchResult *> results = m_lResults;
    for (ZlcImageSearchResult *pResult : results) {
        // The dialog may have been closed during the previous thumbnail's wait.
        if (m_bClosing)
            return;
        addSearchResult(pResult);
    }
}

// Without the search the model still gets its catalogue entry from Save, so
// that a hand audit that needs a model picture can be saved offline.
void ZlcModelPicsDlg::searchUnavailable(const QString &sReason)
{
    QMessageBox::information(this, boxTitle(),
                             sReason + QLatin1Char('\n') + tr("Save gives the model an entry without pictures."),
                             QMessageBox::Ok);
}

// Appends to m_lResults, which must have been cleared. An answer without a "results" array adds
// nothing, and an absent field leaves an empty address or a size of 0.
void ZlcModelPicsDlg::parseSearchResults(const QByteArray &baBody)
{
    const QJsonDocument document = readBoundedJson(baBody, JsonCap::kWebAnswer);
    const QJsonValue results = document.object().value(QStringLiteral("results"));
    if (!document.isObject() || !results.isArray())
        return;
    for (const QJsonValue &element : results.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        auto *pResult = new ZlcImageSearchResult;
        // Numbers the accepted elements only: if the second of three is not an object, the others
        // get "1" and "2".
        pResult->sImageId = QString::number(m_lResults.size() + 1);
        const QJsonValue thumbnail = object.value(QStringLiteral("thumbnail"));
        if (thumbnail.isObject()) {
            pResult->sThumbnailUrl = thumbnail.toObject().value(QStringLiteral("src")).toString();
            pResult->nThumbnailWidth = thumbnail.toObject().value(QStringLiteral("width")).toInt();
            pResult->nThumbnailHeight = thumbnail.toObject().value(QStringLiteral("height")).toInt();
        }
        const QJsonValue properties = object.value(QStringLiteral("properties"));
        if (properties.isObject()) {
            pResult->sImageUrl = properties.toObject().value(QStringLiteral("url")).toString();
            pResult->nImageWidth = properties.toObject().value(QStringLiteral("width")).toInt();
            pResult->nImageHeight = properties.toObject().value(QStringLiteral("height")).toInt();
        }
        m_lResults << pResult;
    }
}

// A result whose thumbnail cannot be loaded or decoded gets no cell and keeps a null pThumbnail,
// which the selection code has to test for. It uses up no grid place, so the shown ones leave no
// gaps.
void ZlcModelPicsDlg::addSearchResult(ZlcImageSearchResult *pResult)
{
    Form &f = *m_form;
    QByteArray baBody;
    if (!fetch(webAddress(pResult->sThumbnailUrl), false, false, kMaxImageBytes, baBody))
        return;
    const QImage thumbnail = boundedImage(baBody);
    if (thumbnail.isNull())
        return;
    auto *pCell = new QVBoxLayout;
    pCell->setContentsMargins(3, 3, 3, 3);
    auto *pSize = new QLabel(tr("Size: %1 x %2").arg(pResult->nImageWidth).arg(pResult->nImageHeight),
                             f.scrollAreaWidgetContents);
    pSize->setMaximumHeight(23);
    auto *pLabel = new ZlxQLabel(f.scrollAreaWidgetContents);
    pLabel->setPixmap(QPixmap::fromImage(thumbnail).scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    pLabel->setSelectable(true);
    // Ties the label to its result; OnSearchImgClicked() compares this id.
    pLabel->setProperty("imageid", pResult->sImageId);
    connect(pLabel, &ZlxQLabel::clicked, this, &ZlcModelPicsDlg::OnSearchImgClicked);
    pCell->addWidget(pSize);
    pCell->addWidget(pLabel);
    pCell->addStretch();
    pResult->pThumbnail = pLabel;
    // The column is advanced before use, so cells sit in columns 1 to 4: the first five go to
    // (0,1), (0,2), (0,3), (0,4) and (1,1).
    if (m_nResultColumn == kResultsPerRow) {
        ++m_nResultRow;
        m_nResultColumn = 1;
    } else {
        ++m_nResultColumn;
    }
    f.pResultsGrid->addLayout(pCell, m_nResultRow, m_nResultColumn);
}

// ---- choosing ---------------------------------------------------------------

void ZlcModelPicsDlg::OnSearchImgClicked()
{
    // sender() is null when this is called directly and not through a signal; then nothing is
    // changed.
    auto *pLabel = qobject_cast<ZlxQLabel *>(sender());
    if (!pLabel)
        return;
    const QString sId = pLabel->property("imageid").toString();
    for (ZlcImageSearchResult *pResult : qAsConst(m_lResults))
        if (pResult->pThumbnail && pResult->sImageId != sId)
            pResult->pThumbnail->clearSelection();
}

// Keeps at most one of the four slots selected. nSlot counts from 1, the arrays from 0. The
// selection among the search results is separate and is left alone.
void ZlcModelPicsDlg::selectSlot(int nSlot)
{
    for (int n = 0; n < 4; ++n)
        if (n != nSlot - 1)
            m_form->pSlots[n]->clearSelection();
}

void ZlcModelPicsDlg::OnSelectPic1() { selectSlot(1); }
void ZlcModelPicsDlg::OnSelectPic2() { selectSlot(2); }
void ZlcModelPicsDlg::OnSelectPic3() { selectSlot(3); }
void ZlcModelPicsDlg::OnSelectPic4() { selectSlot(4); }

// Gives the first selected result in list order, or null. The pointer belongs to m_lResults and is
// dead after the next clearSearchResults().
ZlcImageSearchResult *ZlcModelPicsDlg::selectedResult() const
{
    for (ZlcImageSearchResult *pResult : m_lResults)
        if (pResult->pThumbnail && pResult->pThumbnail->isSelected())
            return pResult;
    return nullptr;
}

// Unlike a thumbnail, the full picture may be redirected, within the https rule of fetch(). A
// failed download gives a null pixmap.
QPixmap ZlcModelPicsDlg::fetchFullImage(const ZlcImageSearchResult *pResult)
{
    QByteArray baBody;
    if (!fetch(webAddress(pResult->sImageUrl), false, true, kMaxImageBytes, baBody))
        return QPixmap();
    return boundedPixmap(baBody);
}

// Changes the slot only after the download has succeeded; on any failure the former picture, bytes
// and flag remain.
void ZlcModelPicsDlg::setPicture(int nSlot)
{
    const ZlcImageSearchResult *pResult = selectedResult();
    if (!pResult) {
        QMessageBox::information(this, boxTitle(), tr("Please select a picture"), QMessageBox::Ok);
        return;
    }
    const QPixmap picture = fetchFullImage(pResult);
    // Must come before the null test: an aborted download also gives a null picture and would
    // raise a message on a closing dialog.
    if (m_bClosing)
        return;
    if (picture.isNull()) {
        QMessageBox::information(this, boxTitle(), tr("This image is not available"), QMessageBox::Ok);
        return;
    }
    m_pictures[nSlot - 1] = picture;
    OnSetFullSizeImages();
    storePicture(nSlot);
}

void ZlcModelPicsDlg::OnSetPic1() { setPicture(1); }
void ZlcModelPicsDlg::OnSetPic2() { setPicture(2); }
void ZlcModelPicsDlg::OnSetPic3() { setPicture(3); }
void ZlcModelPicsDlg::OnSetPic4() { setPicture(4); }

// Packs the picture at its full size, not the scaled copy on screen. The bytes are a PNG inside
// qCompress(), so reading them takes qUncompress() first.
void ZlcModelPicsDlg::storePicture(int nSlot)
{
    QByteArray baPng;
    QBuffer buffer(&baPng);
    buffer.open(QIODevice::WriteOnly);
    m_pictures[nSlot - 1].save(&buffer, "PNG");
    m_baData[nSlot - 1] = qCompress(baPng);
    m_bChanged[nSlot - 1] = true;
}

// Empty bytes together with a set flag mean "removed". The loop stops at the first selected slot,
// as selectSlot() leaves no more than one; with none selected nothing is marked.
void ZlcModelPicsDlg::OnRemoveSelected()
{
    for (int n = 0; n < 4; ++n) {
        if (m_form->pSlots[n]->isSelected()) {
            m_pictures[n] = QPixmap();
            m_baData[n].clear();
            m_bChanged[n] = true;
            break;
        }
    }
    OnSetFullSizeImages();
}

// Marks all four slots as changed, including those that were empty before.
void ZlcModelPicsDlg::OnRemoveAll()
{
    for (int n = 0; n < 4; ++n) {
        m_pictures[n] = QPixmap();
        m_baData[n].clear();
        m_bChanged[n] = true;
    }
    OnSetFullSizeImages();
}

void ZlcModelPicsDlg::OnSave()
{
    accept();
}

// ---- display ----------------------------------------------------------------

void ZlcModelPicsDlg::OnSetFullSizeImages()
{
    Form &f = *m_form;
    for (int n = 0; n < 4; ++n) {
        // Scaling starts from the full picture in m_pictures each time, so repeated resizing does
        // not wear it down. In a 200 x 200 frame the limit is 198 x 198, and a 400 x 200 picture
        // is drawn as 198 x 99.
        const QSize frame = f.lbl_Picture[n]->size();
        f.pSlots[n]->resize(frame);
        if (m_pictures[n].isNull())
            f.pSlots[n]->clear();
        else
            f.pSlots[n]->setPixmap(m_pictures[n].scaled(frame.width() - 2, frame.height() - 2, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    }
}

// Fits only the slot labels to their frames; the pictures in them are rescaled by
// OnSetFullSizeImages().
void ZlcModelPicsDlg::OnResizeLabels()
{
    Form &f = *m_form;
    for (int n = 0; n < 4; ++n)
        f.pSlots[n]->resize(f.lbl_Picture[n]->size());
}

// Every event restarts the 50 ms, so dragging the window edge causes one rescaling after it comes
// to rest. The timer is null until init() has made it, and events before that are ignored here.
void ZlcModelPicsDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_pResizeTimer)
        m_pResizeTimer->start(50);
}

// Defined here because Form is an incomplete type in the header.
QGridLayout *ZlcModelPicsDlg::resultsGrid() const
{
    return m_form->pResultsGrid;
}
