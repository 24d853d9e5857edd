#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "defects/obscodelists.h"
#include "defects/obscodepictures.h"

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class ZlxQLabel;

// The observation codes of one unit for one audit, chosen module by module,
// area by area, type by type and grade by grade, with the pictures of the
// selected code: shown, removed, captured with a phone and moved to another
// code. In chooser mode it only picks one code (the target of a move).
class ZlcEditObsCodesDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPollInterval = 2000;
    static constexpr int kSlots = ObsCodePictures::kSlots;

    ZlcEditObsCodesDlg(QWidget *pParent, quint32 nUnitID, const QString &sCodes, bool bSecondAudit,
                       bool bChooserMode);
    ~ZlcEditObsCodesDlg() override;

    // The saved codes, sorted and joined by spaces, or the chosen code.
    QString returnCodesField() const { return m_sResultCodes; }

    quint32 unitId() const { return m_nUnitId; }
    bool isSecondAudit() const { return m_bSecondAudit; }
    bool isCapturing() const { return m_bCapturing; }
    QString hwId() const { return m_sHwId; }
    QString captureKey() const { return m_sCaptureKey; }
    QString selectedCode() const { return m_sSelectedCode; }
    QByteArray storedPicture(int nSlot) const;
    ZlxQLabel *thumbnail(int nSlot) const;

public slots:
    void reject() override;
    void OnModuleChanged(int index);
    void OnAreaChanged(QListWidgetItem *pCurrent, QListWidgetItem *pPrevious);
    void OnTypeChanged(QListWidgetItem *pCurrent, QListWidgetItem *pPrevious);
    void OnDescChanged(QListWidgetItem *pCurrent, QListWidgetItem *pPrevious);
    void OnCodesSelChanged();
    void OnRemoveSelectedCode();
    void OnRemoveAllCodes();
    void OnCaptureToggle();
    void OnPicsTimerTimeout();
    void OnResizeEnds();
    void OnPicture1Clicked();
    void OnPicture2Clicked();
    void OnPicture3Clicked();
    void OnRemovePic();
    void OnRemoveAllPics();
    void OnMovePics();
    void OnSave();
    void OnCancel();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    void buildForm();
    void init();
    void loadOwnerTable();
    void loadUnitCodes();
    void fillModules();
    void loadHwId();
    void updateControls();
    QStringList listedCodes() const;
    QString codesColumn() const;

    // Pictures of the selected code.
    void loadPictures();
    void showPictures();
    bool codeHasPictures(const QString &sCode) const;
    bool deleteCodePictures();
    bool ensurePictureRow();
    void stopCapture();
    void savePicture(int nSlot);
    bool rewriteUnitCodes(const QString &sOldCode, const QString &sNewCode, bool bRemoveOld, QString &sError);

    // Saving.
    bool deletePicturesOfRemovedCodes();
    bool bindPictures(bool bSave);

    quint32 m_nUnitId;
    QString m_sHwId;
    QString m_sCaptureKey;
    bool m_bSecondAudit;
    bool m_bDoubleAuditing = false;
    QString m_sStoredCodes;
    QString m_sResultCodes;
    QString m_sTableSuffix;
    QString m_sModule;
    std::unique_ptr<ObsCodeLists::Cascade> m_pCascade;
    QString m_sSelectedCode;
    bool m_bNoPictureRow = false;
    bool m_bCapturing = false;
    bool m_bChooserMode;
    bool m_bCodeAdded = false;
    QTimer *m_pPollTimer = nullptr;
    QTimer *m_pResizeTimer = nullptr;
    ObsCodePictures m_pictures;
    QString m_sRemovePicLink;
    QString m_sRemoveAllLink;

    QFrame *frm_Main = nullptr;
    QComboBox *cmb_Modules = nullptr;
    QListWidget *lst_Area = nullptr;
    QListWidget *lst_Type = nullptr;
    QListWidget *lst_Desc = nullptr;
    QListWidget *lst_Codes = nullptr;
    QPushButton *btn_RemCode = nullptr;
    QPushButton *btn_RemAll = nullptr;
    QFrame *frm_Photos = nullptr;
    QLabel *lbl_SelectedCode = nullptr;
    QLabel *m_pPlaceholders[kSlots] = {};
    QLabel *lbl_RemPic = nullptr;
    QLabel *lbl_RemAll = nullptr;
    QPushButton *btn_Capture = nullptr;
    QLabel *lbl_CaptID = nullptr;
    QLabel *lbl_CaptIDVal = nullptr;
    QPushButton *btn_MovePics = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
