/*
 * Stacks the lots, units and devices panes and relays signals among them and to the main window. A
 * click on a lot sets the lot of the units pane, and a click on a unit sets the unit of the
 * devices pane. Requests such as printing, exporting or "is this in use" are re-emitted as signals
 * of the tab, and replies arrive in slots that hand them to the pane concerned. The panes must
 * exist before anything is connected, and the plug-in lists are fetched a moment later by timer.
 */
#include "lots/zlcclientview.h"

#include <QMetaObject>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "core/zlcpluginhost.h"
#include "lots/zlcdevicesview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"

namespace {

// The upload plug-ins are fetched 100 ms after construction and the export descriptions 10 ms
// later, at 110 ms.
constexpr int kPluginsDelayMs = 100;
constexpr int kExportPluginsAfterMs = 10;

// Plug-in kinds the lots pane offers: uploads and exports.
constexpr int kExportPluginKind = 1;
constexpr int kUploadPluginKind = 3;

// Connects a main-window signal to a slot of the tab when the main window
// has that signal: the tab is also opened on its own (tests, the recycle
// bin before the link exists), and then there is nothing to hear.
void connectIfPresent(QObject *pSender, const char *pSignal, QObject *pReceiver, const char *pSlot)
{
    if (!pSender)
        return;
    // SIGNAL() puts a one-character code before the signature, which the meta-object lookup does
    // not expect, hence the + 1. Normalising then brings the spacing and argument types to the
    // form the lookup compares: "2OnLotInUse( quint32 )" is searched as "OnLotInUse(quint32)".
    const QByteArray normalised = QMetaObject::normalizedSignature(pSignal + 1);
    if (pSender->metaObject()->indexOfSignal(normalised.constData()) < 0)
        return;
    // Takes the original strings with their code characters, since this form of connect() needs
    // them to tell signals from slots.
    QObject::connect(pSender, pSignal, pReceiver, pSlot);
}

} // namespace

// The main window is both the Qt parent and the link for messages. It may be null, and the
// QPointer turns null if the window is destroyed, so each use has to allow for that.
ZlcClientView::ZlcClientView(QWidget *pMainWindow, const QString &sParams)
    : QWidget(pMainWindow), m_pMainWindow(pMainWindow), m_sParams(sParams)
{
    const bool bBin = ZlcGlobal::instance() && ZlcGlobal::instance()->recycleBinMode();
    setWindowTitle(bBin ? QStringLiteral("Recycle Bin") : QStringLiteral("Lots && Units"));

    m_nExpandedPanes = 3;
    buildPanes(sParams);
    connectMainWindow();
    connectLotsPane();
    connectUnitsPane();
    connect(m_pLotsView, &ZlcLotsView::OnDuplicateMode, m_pDevicesView, &ZlcDevicesView::OnDuplicateMode);

    // The first tab opens before the main window loads the plug-ins.
    QTimer::singleShot(kPluginsDelayMs, this, &ZlcClientView::OnSetLotUpldPlugin);
    QTimer::singleShot(kPluginsDelayMs + kExportPluginsAfterMs, this, &ZlcClientView::OnSetExportPluginDescs);
}

// The order of the addWidget() calls is the order on screen, from top to bottom. Dragging a
// splitter handle cannot shrink a pane to nothing, because the children are set as not
// collapsible.
void ZlcClientView::buildPanes(const QString &sParams)
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(9, 9, 9, 9);
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->setContentsMargins(0, 0, 0, 0);
    m_pSplitter->setChildrenCollapsible(false);
    pLayout->addWidget(m_pSplitter);

    m_pLotsView = new ZlcLotsView(this, sParams);
    m_pUnitsView = new ZlcUnitsView(this);
    m_pDevicesView = new ZlcDevicesView(this);
    m_pSplitter->addWidget(m_pLotsView);
    m_pSplitter->addWidget(m_pUnitsView);
    m_pSplitter->addWidget(m_pDevicesView);
}

// The connections are made by signature text because the window is known here only as a QWidget. A
// signal renamed there would still compile but would no longer be heard here.
void ZlcClientView::connectMainWindow()
{
    QWidget *pMain = m_pMainWindow.data();
    connectIfPresent(pMain, SIGNAL(OnUploadLotUpdated()), this, SLOT(OnUploadLotUpdated()));
    connectIfPresent(pMain, SIGNAL(OnRecvSID()), this, SLOT(OnRecvSID()));
    connectIfPresent(pMain, SIGNAL(OnLotInUse(quint32)), this, SLOT(OnPreventLotDelete(quint32)));
    connectIfPresent(pMain, SIGNAL(OnUnitInUse(quint32)), this, SLOT(OnPreventUnitDelete(quint32)));
}

// Most links here run from the pane to the tab. OnSetBAData runs the other way: it carries the
// answer to OnGetBAData back down to the pane.
void ZlcClientView::connectLotsPane()
{
    ZlcLotsView *p = m_pLotsView;
    connect(p, &ZlcLotsView::OnCheckDeleteLot, this, &ZlcClientView::OnCheckLotInUse);
    connect(p, &ZlcLotsView::OnLotClicked, this, &ZlcClientView::OnLotsSelectionChange);
    connect(p, &ZlcLotsView::OnLotsTabShowing, this, &ZlcClientView::OnLotsTabShowing);
    connect(p, &ZlcLotsView::OnAddLotToSelectedUnits, this, &ZlcClientView::OnAddLotToSelectedUnits);
    connect(p, &ZlcLotsView::OnPrint, this, &ZlcClientView::OnRepPrint);
    connect(p, &ZlcLotsView::OnPrintPdf, this, &ZlcClientView::OnRepPrintPdf);
    connect(p, &ZlcLotsView::OnPreview, this, &ZlcClientView::OnRepPreview);
    connect(p, &ZlcLotsView::OnExport, this, &ZlcClientView::OnExpExport);
    connect(p, &ZlcLotsView::OnGetBAData, this, &ZlcClientView::OnGetBAData);
    connect(this, &ZlcClientView::OnSetBAData, p, &ZlcLotsView::OnSetBAData);
}

// QOverload picks the signal variant that takes the unit list as one string. OnUnitsAddRem goes to
// the lots pane, which reloads when units were added or removed.
void ZlcClientView::connectUnitsPane()
{
    ZlcUnitsView *p = m_pUnitsView;
    connect(p, &ZlcUnitsView::OnCheckDeleteUnit, this, &ZlcClientView::OnCheckUnitInUse);
    connect(p, &ZlcUnitsView::OnUnitClicked, this, &ZlcClientView::OnUnitSelectionChange);
    connect(p, &ZlcUnitsView::OnPermitEditClosedLot, this, &ZlcClientView::OnPermitEditClosedLot);
    connect(p, QOverload<QString>::of(&ZlcUnitsView::OnRemUnits), this, &ZlcClientView::OnRemUnits);
    connect(p, QOverload<QString>::of(&ZlcUnitsView::OnRestoreUnits), this, &ZlcClientView::OnRestoreUnits);
    connect(p, &ZlcUnitsView::OnUnitsAddRem, this, &ZlcClientView::OnLotsReload);
    connect(p, &ZlcUnitsView::OnAddUnitsToSelectedUnits, this, &ZlcClientView::OnAddUnitsToSelectedUnits);
    connect(p, &ZlcUnitsView::OnPrint, this, &ZlcClientView::OnRepPrint);
    connect(p, &ZlcUnitsView::OnPrintPdf, this, &ZlcClientView::OnRepPrintPdf);
    connect(p, &ZlcUnitsView::OnPreview, this, &ZlcClientView::OnRepPreview);
}

// ---- operations -----------------------------------------------------------

QString ZlcClientView::tabParams() const
{
    return m_pLotsView ? m_pLotsView->tabParams() : QString();
}

quint32 ZlcClientView::focusedLotId() const
{
    return m_pLotsView ? m_pLotsView->focusedLotId() : 0;
}

void ZlcClientView::enterRecycleBin()
{
    m_pLotsView->enterRecycleBin();
}

void ZlcClientView::reloadGlobalParams()
{
    m_pUnitsView->reloadGlobalParams();
}

void ZlcClientView::expandPane()
{
    ++m_nExpandedPanes;
}

// Returns whether the pane may collapse, and counts it as collapsed if so. From 3 expanded panes
// two calls succeed, leaving 1; the third returns false and changes nothing. Each granted collapse
// must be matched by expandPane() when the pane opens again.
bool ZlcClientView::collapsePane()
{
    if (m_nExpandedPanes < 2)
        return false;
    --m_nExpandedPanes;
    return true;
}

bool ZlcClientView::notifyLotChange(const QString &sText, bool bRemoved)
{
    // The main window sits above this library, so it is asked by name; a
    // tab standing on its own has no link and nothing is refused.
    QWidget *pMain = m_pMainWindow.data();
    // The signature must be in normalised form, so a const QString & parameter is looked up as
    // QString. The method has to be a slot or marked invokable to be found.
    if (!pMain || pMain->metaObject()->indexOfMethod("notifyLotChange(QString,bool)") < 0)
        return true;
    // Stays false if the call itself fails, so a failed call reads as a refusal, unlike a missing
    // method.
    bool bSent = false;
    // A direct call is required: the return value is filled in before invokeMethod() comes back,
    // which a queued call could not do.
    QMetaObject::invokeMethod(pMain, "notifyLotChange", Qt::DirectConnection, Q_RETURN_ARG(bool, bSent),
                              Q_ARG(QString, sText), Q_ARG(bool, bRemoved));
    return bSent;
}

// ---- slots ----------------------------------------------------------------

void ZlcClientView::OnLotsSelectionChange(quint32 nLotID)
{
    m_pUnitsView->setLot(nLotID);
}

void ZlcClientView::OnUnitSelectionChange(quint32 nUnitID)
{
    m_pDevicesView->setUnit(nUnitID);
}

void ZlcClientView::OnPermitEditClosedLot()
{
    m_pDevicesView->permitEditClosedLot();
}

void ZlcClientView::OnLotsReload()
{
    m_pLotsView->OnReload();
}

void ZlcClientView::OnUnitsReload()
{
    m_pUnitsView->OnRefreshUnits();
}

void ZlcClientView::OnUploadLotUpdated()
{
    m_pLotsView->refreshUploadState();
}

void ZlcClientView::OnRecvSID()
{
    m_pUnitsView->applyServerIdRule();
}

void ZlcClientView::OnPrintShortcut()
{
    m_pLotsView->OnPrtLot();
}

void ZlcClientView::OnPrintSecondaryShortcut()
{
    m_pUnitsView->OnPrtUnit();
}

void ZlcClientView::OnPrintLabelShortcut()
{
    m_pUnitsView->OnPrtLabel();
}

// Last step of the lot deletion check: the pane's OnCheckDeleteLot leaves the tab as
// OnCheckLotInUse, and the window's OnLotInUse arrives here. Units take the same route through
// OnPreventUnitDelete().
void ZlcClientView::OnPreventLotDelete(quint32 nLotID)
{
    m_pLotsView->onLotInUseAnswer(nLotID);
}

void ZlcClientView::OnPreventUnitDelete(quint32 nUnitID)
{
    m_pUnitsView->handleUnitInUse(nUnitID);
}

ZlcPluginHost *ZlcClientView::pluginHost() const
{
    // The cast gives null both for a missing main window and for one that does not implement the
    // plug-in interface, so callers need one test.
    return dynamic_cast<ZlcPluginHost *>(m_pMainWindow.data());
}

// Fills the upload list with plug-ins of kind 3 and looks up the ITAD plug-in by its exact name.
// Without a host the pane keeps what it has, and no further attempt is scheduled.
void ZlcClientView::OnSetLotUpldPlugin()
{
    const ZlcPluginHost *pHost = pluginHost();
    if (!pHost || !m_pLotsView)
        return;
    m_pLotsView->setUploadPlugins(pHost->pluginsOfType(kUploadPluginKind));
    m_pLotsView->setItadPlugin(pHost->pluginByName(QStringLiteral("ZLBtoITAD")));
}

void ZlcClientView::OnSetExportPluginDescs()
{
    const ZlcPluginHost *pHost = pluginHost();
    if (!pHost || !m_pLotsView)
        return;
    m_pLotsView->setExportPluginDescs(pHost->pluginDescriptions(kExportPluginKind));
}

// This and the next three slots pass their arguments on unchanged; the signals of the lots and
// units panes meet here and leave as one signal of the tab.
void ZlcClientView::OnRepPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                               bool bOnly1stAudit, bool bOnly2ndAudit)
{
    emit OnPrint(sFormatName, pUsageType, sParams, sPrinterName, bOnly1stAudit, bOnly2ndAudit);
}

void ZlcClientView::OnRepPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams,
                                  QString sDestinationFile, bool bOnly1stAudit, bool bOnly2ndAudit)
{
    emit OnPrintPdf(sFormatName, pUsageType, sParams, sDestinationFile, bOnly1stAudit, bOnly2ndAudit);
}

void ZlcClientView::OnRepPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                                 bool bOnly2ndAudit)
{
    emit OnPreview(sFormatName, pUsageType, sParams, bOnly1stAudit, bOnly2ndAudit);
}

void ZlcClientView::OnExpExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                                bool bOpenFile, kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit)
{
    emit OnExport(sFormatName, pUsageType, sParams, bZip, bOpenFile, expFileType, bOnly1stAudit, bOnly2ndAudit);
}

// The units pane asks, but the lots pane carries out the removal, and likewise the restore below.
void ZlcClientView::OnRemUnits(QString sUnitsList)
{
    m_pLotsView->removeUnits(sUnitsList);
}

void ZlcClientView::OnRestoreUnits(QString sUnitsList)
{
    m_pLotsView->restoreUnitsFromBin(sUnitsList);
}
