#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"

class QSplitter;
class ZlcLotsView;
class ZlcUnitsView;
class ZlcDevicesView;

// The "Lots && Units" tab (and, in recycle-bin mode, the "Recycle Bin" tab):
// the lots, units and devices panes in a vertical splitter, and the
// switchboard between them and the main window. The panes never talk to the
// main window; their requests leave as this tab's signals and the main
// window's answers come back through its slots.
class ZlcPluginHost;

class ZlcClientView : public QWidget
{
    Q_OBJECT

public:
    // pMainWindow is the parent (not owned); sParams is the restore text of
    // the lots pane's status filters.
    ZlcClientView(QWidget *pMainWindow, const QString &sParams);

    QString tabParams() const;
    quint32 focusedLotId() const;
    void enterRecycleBin();
    void reloadGlobalParams();

    // A pane asks before it collapses; at least one pane stays expanded.
    void expandPane();
    bool collapsePane();
    int expandedPaneCount() const { return m_nExpandedPanes; }

    // Hands a lot change notice ("Lots-<LotID>") to the main window.
    bool notifyLotChange(const QString &sText, bool bRemoved);

    ZlcLotsView *lotsView() const { return m_pLotsView; }
    ZlcUnitsView *unitsView() const { return m_pUnitsView; }
    ZlcDevicesView *devicesView() const { return m_pDevicesView; }

signals:
    void OnAddLotToSelectedUnits(quint32 nLotID);
    void OnAddUnitsToSelectedUnits(const QStringList &lUnitList);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip, bool bOpenFile,
                  kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnLotsTabShowing(bool bShowing);
    void OnGetBAData(const QString &sIdentifier, const QByteArray &baData);
    void OnSetBAData(QString sIdentifier, QByteArray baData);
    void OnCheckLotInUse(quint32 nLotID);
    void OnCheckUnitInUse(quint32 nUnitID);

public slots:
    void OnLotsSelectionChange(quint32 nLotID);
    void OnUnitSelectionChange(quint32 nUnitID);
    void OnPermitEditClosedLot();
    void OnLotsReload();
    void OnUnitsReload();
    void OnUploadLotUpdated();
    void OnRecvSID();
    void OnPrintShortcut();
    void OnPrintSecondaryShortcut();
    void OnPrintLabelShortcut();
    void OnPreventLotDelete(quint32 nLotID);
    void OnPreventUnitDelete(quint32 nUnitID);
    void OnSetLotUpldPlugin();
    void OnSetExportPluginDescs();
    void OnRepPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnRepPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                       bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnRepPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                      bool bOnly2ndAudit);
    void OnExpExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip, bool bOpenFile,
                     kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnRemUnits(QString sUnitsList);
    void OnRestoreUnits(QString sUnitsList);

private:
    void buildPanes(const QString &sParams);
    // The main window as plug-in host; null when the tab stands alone.
    ZlcPluginHost *pluginHost() const;
    void connectMainWindow();
    void connectLotsPane();
    void connectUnitsPane();

    QPointer<QWidget> m_pMainWindow;
    QString m_sParams;
    int m_nExpandedPanes = 3;
    QSplitter *m_pSplitter = nullptr;
    ZlcLotsView *m_pLotsView = nullptr;
    ZlcUnitsView *m_pUnitsView = nullptr;
    ZlcDevicesView *m_pDevicesView = nullptr;
};
