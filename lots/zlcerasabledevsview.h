#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/zlctypes.h"

class QSqlQueryModel;
class EditorLinkEventArgs;
class Grid;
class GridSelection;
class GridTableView;
class ZlcErasablesModel;
class ZlcUsers;
class ZlxEraseDelegate;
class ZlxQtitanGridCfg;
class ZlxTestsDelegate;

// The "Erasable devices" tab: the storage devices of one open lot in one
// audit, filtered by secured and not secured, from which the user opens a
// unit's code pictures or description, signs certificates for unsecured
// drives, prints or exports the lot and adds the units to "Selected units".
// Print and export requests go to the main window through the signals.
class ZlcErasableDevsView : public QWidget
{
    Q_OBJECT

public:
    // nLotID: the lot the "Lots && Units" tab focuses (0 for none); sParams:
    // the text tabParams() gave when the tab was saved (empty for none).
    ZlcErasableDevsView(QWidget *parent, quint32 nLotID, const QString &sParams);
    ~ZlcErasableDevsView() override;

    // "LotID:%1;Secured:%2;NotSecured:%3", the boxes as 1 or 0.
    QString tabParams() const;

    quint32 lotId() const { return m_nLotId; }
    Grid *devicesGrid() const { return m_pGrid; }
    GridTableView *devicesTableView() const { return m_pView; }
    ZlcErasablesModel *devicesModel() const { return m_pModel; }
    // The UnitIDs of the drives listed, comma-separated, each unit once
    // where its drives come together; the picture keys are read for them.
    QString listedUnitIds() const;

signals:
    void OnAddUnitsToSelectedUnits(const QStringList &lUnitsList);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip, bool bOpenFile,
                  kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);

public slots:
    void OnLoadDevs();
    void OnPrtDevice();
    void OnResetDevsGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();
    void OnGridSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection);
    void OnActivateEditorLink(EditorLinkEventArgs *args);
    void OnSetStyles();
    void OnLotsComboChanged(int selectedIndex);
    void OnSetCbCaps();
    void OnDeviceFocus();
    void OnEditDevice();
    void OnExpDevice();
    void OnAddToSelectedUnits();

private:
    struct Form;

    void initView();
    void applyRestoreString();
    void setupGrid();
    void setupDevsColumns();
    void applyGridOptions(bool bGroupPanel);
    void loadLots();
    void connectSignals();
    void updateButtons();
    int shownAudit() const;
    QString filterCondition() const;
    // The secured and not secured drives among the loaded rows.
    QPair<int, int> loadedStateCounts() const;
    void setCaptions(const QPair<int, int> &counts);
    bool codeHasPictures(quint32 nUnitID, const QString &sCode, bool bSecondAudit) const;
    bool selectionHasSecured();
    QList<quint32> selectedDeviceIds();
    QStringList selectedUnitIds();
    QStringList lotUnitIds() const;

    std::unique_ptr<Form> m_form;
    quint32 m_nLotId;
    QString m_sParams;
    bool m_bDoubleAuditing = false;
    bool m_bHasRows = false;
    bool m_bSecuredSelected = false;
    ZlcUsers *m_pUsers = nullptr;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    QSqlQueryModel *m_pLotsModel = nullptr;
    ZlcErasablesModel *m_pModel = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlxEraseDelegate *m_pEraseDelegate = nullptr;
    ZlxTestsDelegate *m_pTestsDelegate = nullptr;
};
