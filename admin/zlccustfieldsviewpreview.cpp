// The custom-fields tab's right-hand pane: a mock-up of the station's
// "Fields" page for the chosen client kind, built from the stored fields.
#include "admin/zlccustfieldsview.h"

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

// The index of tab_Custom in the pages array of buildPreviewPane, counted from 0: Pics 0, Tests 1,
// Obs 2, Custom 3. OnSetTabs disables the other five indexes by number, so a change in page order
// must be made in all three places.
const int kFieldsPage = 3;
const char kBandName[] = "frm_Band";

// Every rule selects on the object name tabBarPCX, which OnSetTabs gives the tab bar before it
// sets this sheet. With another name none of these rules would match.
const char kTabBarStyle[] =
    "QTabBar#tabBarPCX { qproperty-drawBase: 0; height: 45px; }"
    "QTabBar#tabBarPCX::tab { height: 40px; border: none; min-width: 90px; margin-top: 15px; margin-left: 2px;"
    " margin-right: 2px; padding-top: -5px; color: #E5E5E5; background-color: #0B74CA; }"
    "QTabBar#tabBarPCX::tab:selected { color: black; background-color: #CCE0EF; }";

// The label belongs to pParent, but placing it in a layout is left to the caller. Name and style
// pass through QLatin1String, so both must stay within Latin-1; visible text comes as a QString
// and can be translated.
QLabel *styledLabel(QWidget *pParent, const char *pName, const QString &sText, const char *pStyle)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setStyleSheet(QLatin1String(pStyle));
    return pLabel;
}

} // namespace

// Creates frm_Content and tab_PCX and, through buildFieldsPage, the frames and the layout that
// OnSetTabs, clearPreview and buildPreview use without a null check. It therefore has to run
// before any of them.
QWidget *ZlcCustFieldsView::buildPreviewPane()
{
    auto *pPreview = new QFrame(this);
    pPreview->setObjectName(QStringLiteral("frm_Preview"));
    auto *pLayout = new QVBoxLayout(pPreview);
    pLayout->setContentsMargins(0, 0, 0, 0);
    frm_Content = new QFrame(pPreview);
    frm_Content->setObjectName(QStringLiteral("frm_Content"));
    auto *pContentLayout = new QVBoxLayout(frm_Content);
    tab_PCX = new QTabWidget(frm_Content);
    tab_PCX->setObjectName(QStringLiteral("tab_PCX"));
    // Right-to-left layout puts the first page at the right end of the bar, so Pictures stands
    // rightmost and Main leftmost although Main is added last.
    tab_PCX->setLayoutDirection(Qt::RightToLeft);
    const struct {
        const char *pName;
        QString sTitle;
    } pages[] = {{"tab_Pics", tr("Pictures")},   {"tab_Tests", tr("Tests")}, {"tab_Obs", tr("Observations")},
                 {"tab_Custom", tr("Fields")},   {"tab_Devs", tr("Devices")}, {"tab_Main", tr("Main")}};
    for (const auto &page : pages) {
        // Only the fields page has content; the other five are empty widgets that give the bar its
        // tabs. The pages are created without a parent, and addTab hands them to the tab widget.
        QWidget *pPage = page.pName == QLatin1String("tab_Custom") ? buildFieldsPage() : new QWidget();
        pPage->setObjectName(QLatin1String(page.pName));
        tab_PCX->addTab(pPage, page.sTitle);
    }
    tab_PCX->setCurrentIndex(kFieldsPage);
    pContentLayout->addWidget(tab_PCX);
    pLayout->addWidget(frm_Content);
    return pPreview;
}

QWidget *ZlcCustFieldsView::buildFieldsPage()
{
    auto *pPage = new QWidget();
    // Set explicitly because the page would otherwise inherit the right-to-left direction of
    // tab_PCX, which would mirror the rows and both bars.
    pPage->setLayoutDirection(Qt::LeftToRight);
    auto *pLayout = new QVBoxLayout(pPage);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    frm_Top = new QFrame(pPage);
    frm_Top->setObjectName(QStringLiteral("frm_Top"));
    frm_Top->setStyleSheet(QStringLiteral("QFrame#frm_Top { background-color: #CCE0EF; }"));
    auto *pTopLayout = new QHBoxLayout(frm_Top);
    pTopLayout->addWidget(
        styledLabel(frm_Top, "lbl_CustFields", tr("CUSTOM FIELDS"), "color: #0B74CA; font-size: 13px;"));
    pLayout->addWidget(frm_Top);

    frm_Fields = new QFrame(pPage);
    frm_Fields->setObjectName(QStringLiteral("frm_Fields"));
    // This layout lives as long as frm_Fields. A rebuild replaces only what is inside it, so the
    // top and bottom bars are left alone.
    m_pPreviewLayout = new QVBoxLayout(frm_Fields);
    // Stretch 1 gives the spare height to the fields, while the two bars, added without stretch,
    // keep to the height they need.
    pLayout->addWidget(frm_Fields, 1);

    frm_Bottom = new QFrame(pPage);
    frm_Bottom->setObjectName(QStringLiteral("frm_Bottom"));
    frm_Bottom->setStyleSheet(QStringLiteral("QFrame#frm_Bottom { background-color: #E6E6E6; }"));
    auto *pBottomLayout = new QHBoxLayout(frm_Bottom);
    pBottomLayout->addWidget(styledLabel(frm_Bottom, "lbl_Lang", QStringLiteral("En"),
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
        pBottomLayout->addWidget(styledLabel(frm_Bottom, pair.pCaptionName, pair.sCaption, kCaption));
        pBottomLayout->addWidget(styledLabel(frm_Bottom, pair.pValueName, pair.sValue, kValue));
    }
    // Takes up the width left over, so that the labels stay packed together at the left.
    pBottomLayout->addStretch(1);
    pLayout->addWidget(frm_Bottom);
    return pPage;
}

// Switches the frame around the fields between two looks: PCX gets the tab bar and the bottom bar,
// any other client kind gets a plain band on top instead. It does not touch the field rows; those
// come from buildPreview.
void ZlcCustFieldsView::OnSetTabs()
{
    QTabBar *pBar = tab_PCX->tabBar();
    pBar->setObjectName(QStringLiteral("tabBarPCX"));
    pBar->setStyleSheet(QLatin1String(kTabBarStyle));
    // Leaves only index 3, the fields page, enabled. That page is already current, so disabling
    // the others does not move the selection.
    for (int nIndex : {0, 1, 2, 4, 5})
        tab_PCX->setTabEnabled(nIndex, false);
    // The cast is unchecked and holds because buildPreviewPane gives frm_Content a QVBoxLayout.
    // Another layout type there needs a change here too.
    auto *pContentLayout = static_cast<QVBoxLayout *>(frm_Content->layout());
    if (m_sClient == QLatin1String("PCX")) {
        if (m_pBand) {
            pContentLayout->removeWidget(m_pBand);
            delete m_pBand;
        }
        pBar->show();
        frm_Top->show();
        frm_Bottom->show();
    } else {
        pBar->hide();
        frm_Bottom->hide();
        // A band that is already there is kept, so going from one non-PCX kind to another does not
        // stack a second one. Index 0 places it above the tab widget.
        if (!m_pBand) {
            // A rule without a selector is dropped: the band's own name carries it.
            m_pBand = new QFrame(frm_Content);
            m_pBand->setObjectName(QLatin1String(kBandName));
            m_pBand->setMinimumHeight(42);
            m_pBand->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: #CCE0EF;} ").arg(QLatin1String(kBandName)));
            pContentLayout->insertWidget(0, m_pBand);
            m_pBand->show();
        }
    }
    // Set on every call, since the picture follows the client kind: PCX loads :/logo/PCX.png. The
    // selector on the object name keeps the background from spreading to the child widgets.
    frm_Content->setStyleSheet(
        QStringLiteral("QFrame#frm_Content { background: url(:/logo/%1.png) no-repeat;  background-color: #0063B1;}")
            .arg(m_sClient));
}

void ZlcCustFieldsView::clearPreview()
{
    // A copy of the list, because each delete below takes the object out of the frame's own child
    // list. m_pPreviewLayout is a child of the frame as well; it is neither a widget nor a button
    // group and so survives. Button groups need the cast because they are plain objects, not
    // widgets.
    const QList<QObject *> children = frm_Fields->children();
    for (QObject *pChild : children)
        if (pChild->isWidgetType() || qobject_cast<QButtonGroup *>(pChild))
            delete pChild;
    // Deleted widgets have already left the layout, so what remains are items such as spacers and
    // nested layouts. takeAt returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *pItem = m_pPreviewLayout->takeAt(0))
        delete pItem;
}

// Rebuilds all rows from the database for m_sClient, one per stored field in Position order. If
// the query fails the pane stays without field rows, since the old ones are removed first;
// finish() is called in either case.
void ZlcCustFieldsView::buildPreview()
{
    clearPreview();
    const QString sConnection = ZlcGlobal::instance() ? ZlcGlobal::instance()->connectionName() : QString();
    // Worked out before the first row, because the row builder takes one label width for all of
    // them.
    m_nLabelWidth = ZlcCustFieldRows::labelWidth(m_sClient, sConnection);
    ZlcCustFieldRows rows(m_pPreviewLayout, frm_Fields, m_nLabelWidth, m_sPreviewStyle, sConnection);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral(
        "SELECT FieldID, Label, Type, Length FROM Clients_Custom where Clients = :clients ORDER BY Position "));
    query.bindValue(QStringLiteral(":clients"), m_sClient);
    if (query.exec()) {
        while (query.next()) {
            QObject *pInput = rows.addRow(query.value(0).toUInt(), query.value(1).toString(), query.value(2).toUInt(),
                                          query.value(3).toUInt());
            // For an input that is not a button group the cast gives null and nothing is
            // connected. The connection ends when clearPreview deletes the group, so repeated
            // rebuilds do not pile up calls.
            if (auto *pGroup = qobject_cast<QButtonGroup *>(pInput))
                connect(pGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
                        &ZlcCustFieldsView::OnBtnGroupToggled);
        }
    }
    rows.finish();
}

void ZlcCustFieldsView::OnBtnGroupToggled(QAbstractButton *pBtn, bool bOn)
{
    ZlcCustFieldRows::toggleGroup(pBtn, bOn);
}
