/*
 * Builds a mock-up of one client kind's fields page from plain widgets and refills it from
 * Clients_Custom. The constructor lays out the tab row and the fixed bars once; showClient then
 * dresses them for the kind, and rebuild empties the field area and adds a row per stored field
 * through ZlcCustFieldRows. The two take the client code separately, so a change of kind needs
 * both calls. Form holds plain pointers to widgets that their Qt parents own, and the band is the
 * one part that comes and goes with the kind.
 */
#include "admin/zlccustfieldspreview.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/zlccustfieldrows.h"
#include "core/zlcglobal.h"

namespace {

// Index of tab_Custom in the constructor's page list: Pictures 0, Tests 1, Observations 2, Fields
// 3. Reordering that list means changing this and the indexes that showClient disables.
const int kFieldsPage = 3;
const char kBandName[] = "frm_Band";

// The selectors match the object name that showClient gives the tab bar; without that name the
// rules do not apply.
const char kTabBarStyle[] =
    "QTabBar#tabBarPCX { qproperty-drawBase: 0; height: 45px; }"
    "QTabBar#tabBarPCX::tab { height: 40px; border: none; min-width: 90px; margin-top: 15px; margin-left: 2px;"
    " margin-right: 2px; padding-top: -5px; color: #E5E5E5; background-color: #0B74CA; }"
    "QTabBar#tabBarPCX::tab:selected { color: black; background-color: #CCE0EF; }";

QLabel *styledLabel(QWidget *pParent, const char *pName, const QString &sText, const char *pStyle)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setStyleSheet(QLatin1String(pStyle));
    return pLabel;
}

} // namespace

// frm_Content and tab_PCX are set in the constructor and the other three in buildFieldsPage, so
// those stay null until the page loop reaches the fields page.
struct ZlcCustFieldsPreview::Form
{
    QFrame *frm_Content = nullptr;
    QTabWidget *tab_PCX = nullptr;
    QFrame *frm_Top = nullptr;
    QFrame *frm_Fields = nullptr;
    QFrame *frm_Bottom = nullptr;
};

ZlcCustFieldsPreview::ZlcCustFieldsPreview(QWidget *pParent)
    : QFrame(pParent), m_pForm(std::make_unique<Form>()), m_sFieldStyle(ZlcCustFieldRows::fieldStyle())
{
    setObjectName(QStringLiteral("frm_Preview"));
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pForm->frm_Content = new QFrame(this);
    m_pForm->frm_Content->setObjectName(QStringLiteral("frm_Content"));
    auto *pContentLayout = new QVBoxLayout(m_pForm->frm_Content);
    m_pForm->tab_PCX = new QTabWidget(m_pForm->frm_Content);
    m_pForm->tab_PCX->setObjectName(QStringLiteral("tab_PCX"));
    // Right to left puts the first page added at the right end, so the list below runs backwards:
    // Pictures is rightmost and Main leftmost.
    m_pForm->tab_PCX->setLayoutDirection(Qt::RightToLeft);
    const struct {
        const char *pName;
        QString sTitle;
    } pages[] = {{"tab_Pics", tr("Pictures")},   {"tab_Tests", tr("Tests")}, {"tab_Obs", tr("Observations")},
                 {"tab_Custom", tr("Fields")},   {"tab_Devs", tr("Devices")}, {"tab_Main", tr("Main")}};
    for (const auto &page : pages) {
        // The name is compared by content through QLatin1String. The other pages stay empty, since
        // showClient disables their tabs. addTab takes over the page, which has no parent until
        // then.
        QWidget *pPage = page.pName == QLatin1String("tab_Custom") ? buildFieldsPage() : new QWidget();
        pPage->setObjectName(QLatin1String(page.pName));
        m_pForm->tab_PCX->addTab(pPage, page.sTitle);
    }
    m_pForm->tab_PCX->setCurrentIndex(kFieldsPage);
    pContentLayout->addWidget(m_pForm->tab_PCX);
    pLayout->addWidget(m_pForm->frm_Content);
}

// Defined here, where Form is complete: the unique_ptr could not delete it from the header, which
// just declares it.
ZlcCustFieldsPreview::~ZlcCustFieldsPreview() = default;

QWidget *ZlcCustFieldsPreview::buildFieldsPage()
{
    auto *pPage = new QWidget();
    // Child widgets inherit the layout direction, so the right-to-left order of the tab row has to
    // be undone for the page's contents.
    pPage->setLayoutDirection(Qt::LeftToRight);
    auto *pLayout = new QVBoxLayout(pPage);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    m_pForm->frm_Top = new QFrame(pPage);
    m_pForm->frm_Top->setObjectName(QStringLiteral("frm_Top"));
    // The selector with the object name keeps the colour on the bar; a bare rule would also reach
    // the label inside it.
    m_pForm->frm_Top->setStyleSheet(QStringLiteral("QFrame#frm_Top { background-color: #CCE0EF; }"));
    auto *pTopLayout = new QHBoxLayout(m_pForm->frm_Top);
    pTopLayout->addWidget(
        styledLabel(m_pForm->frm_Top, "lbl_CustFields", tr("CUSTOM FIELDS"), "color: #0B74CA; font-size: 13px;"));
    pLayout->addWidget(m_pForm->frm_Top);

    m_pForm->frm_Fields = new QFrame(pPage);
    m_pForm->frm_Fields->setObjectName(QStringLiteral("frm_Fields"));
    m_pFieldsLayout = new QVBoxLayout(m_pForm->frm_Fields);
    pLayout->addWidget(m_pForm->frm_Fields, 1);

    m_pForm->frm_Bottom = new QFrame(pPage);
    m_pForm->frm_Bottom->setObjectName(QStringLiteral("frm_Bottom"));
    m_pForm->frm_Bottom->setStyleSheet(QStringLiteral("QFrame#frm_Bottom { background-color: #E6E6E6; }"));
    auto *pBottomLayout = new QHBoxLayout(m_pForm->frm_Bottom);
    pBottomLayout->addWidget(styledLabel(m_pForm->frm_Bottom, "lbl_Lang", QStringLiteral("En"),
                                         "background-color: white; color: #0B74CA; font-size: 13px; "
                                         "font-weight: bold; qproperty-alignment: AlignCenter;"));
    const char kCaption[] = "color: #0B74CA; font-size: 13px; font-weight: bold;";
    const char kValue[] = "background-color: white; color: grey; font-size: 14px; font-weight: bold; "
                          "border: 1px solid grey; padding-left: 5px; padding-right: 5px; "
                          "qproperty-alignment: AlignCenter;";
    const struct {
        const char *pCaptionName;
        QString sCaption;
        const char *pValueName;
        QString sValue;
    } pairs[] = {{"lbl_Audit", tr("AUDIT:"), "lbl_AudtN", tr("NOT SAVED")},
                 {"lbl_OsImg", tr("OS IMAGE:"), "lbl_OSImgVal", tr("IDLE")},
                 {"lbl_DiskErasure", tr("DISK ERASURE:"), "lbl_DiskErasureVal", tr("IDLE")}};
    for (const auto &pair : pairs) {
        pBottomLayout->addWidget(styledLabel(m_pForm->frm_Bottom, pair.pCaptionName, pair.sCaption, kCaption));
        pBottomLayout->addWidget(styledLabel(m_pForm->frm_Bottom, pair.pValueName, pair.sValue, kValue));
    }
    pBottomLayout->addStretch(1);
    pLayout->addWidget(m_pForm->frm_Bottom);
    return pPage;
}

void ZlcCustFieldsPreview::showClient(const QString &sClient)
{
    QTabBar *pBar = m_pForm->tab_PCX->tabBar();
    pBar->setObjectName(QStringLiteral("tabBarPCX"));
    pBar->setStyleSheet(QLatin1String(kTabBarStyle));
    // Index 3, kFieldsPage, is left out and so remains the one tab that can be opened.
    for (int nIndex : {0, 1, 2, 4, 5})
        m_pForm->tab_PCX->setTabEnabled(nIndex, false);
    auto *pContentLayout = static_cast<QVBoxLayout *>(m_pForm->frm_Content->layout());
    if (sClient == QLatin1String("PCX")) {
        // m_pBand is a QPointer and turns null with the delete, so a later switch to another kind
        // creates a new band. A switch between two kinds other than PCX keeps the one that is
        // there.
        if (m_pBand) {
            pContentLayout->removeWidget(m_pBand);
            delete m_pBand;
        }
        pBar->show();
        m_pForm->frm_Top->show();
        m_pForm->frm_Bottom->show();
    } else {
        pBar->hide();
        m_pForm->frm_Bottom->hide();
        if (!m_pBand) {
            // A rule without a selector is dropped: the band's own name carries it.
            m_pBand = new QFrame(m_pForm->frm_Content);
            m_pBand->setObjectName(QLatin1String(kBandName));
            m_pBand->setMinimumHeight(42);
            m_pBand->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: #CCE0EF;} ").arg(QLatin1String(kBandName)));
            pContentLayout->insertWidget(0, m_pBand);
            m_pBand->show();
        }
    }
    // The code names the resource, so MBX takes :/logo/MBX.png; a new kind needs a picture under
    // its own code.
    m_pForm->frm_Content->setStyleSheet(
        QStringLiteral("QFrame#frm_Content { background: url(:/logo/%1.png) no-repeat;  background-color: #0063B1;}")
            .arg(sClient));
}

void ZlcCustFieldsPreview::clear()
{
    // This copy of the list stays whole while each delete takes a child out of the frame's own
    // list. The layout is a child too, but neither a widget nor a button group, so it survives for
    // the next rows.
    const QList<QObject *> children = m_pForm->frm_Fields->children();
    for (QObject *pChild : children)
        if (pChild->isWidgetType() || qobject_cast<QButtonGroup *>(pChild))
            delete pChild;
    // Deleting a widget also takes its item out of the layout. What is left are items without a
    // widget, such as stretches, which would otherwise pile up with each rebuild.
    while (QLayoutItem *pItem = m_pFieldsLayout->takeAt(0))
        delete pItem;
}

void ZlcCustFieldsPreview::rebuild(const QString &sClient)
{
    clear();
    const QString sConnection = ZlcGlobal::instance() ? ZlcGlobal::instance()->connectionName() : QString();
    // Worked out before the rows are made, because they take it as their caption width.
    m_nLabelWidth = ZlcCustFieldRows::labelWidth(sClient, sConnection);
    ZlcCustFieldRows rows(m_pFieldsLayout, m_pForm->frm_Fields, m_nLabelWidth, m_sFieldStyle, sConnection);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral(
        "SELECT FieldID, Label, Type, Length FROM Clients_Custom where Clients = :clients ORDER BY Position "));
    query.bindValue(QStringLiteral(":clients"), sClient);
    if (query.exec()) {
        while (query.next()) {
            QObject *pInput = rows.addRow(query.value(0).toUInt(), query.value(1).toString(), query.value(2).toUInt(),
                                          query.value(3).toUInt());
            // The connection goes when clear() deletes the group, so repeated rebuilds do not
            // stack up handlers.
            if (auto *pGroup = qobject_cast<QButtonGroup *>(pInput))
                connect(pGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
                        &ZlcCustFieldRows::toggleGroup);
        }
    }
    rows.finish();
}
