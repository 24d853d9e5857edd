#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "defects/obscodelists.h"
#include "defects/obscodepictures.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class ZlxQLabel;

// The observation codes of a detached device that has no unit yet, known
// only by its hardware id: codes chosen from the "HWX-DET" codes of the lot
// owner's table or typed in, a comment or the statement that the device has
// no defects, and pictures per code captured with a phone into pending
// picture rows (UnitID 0, keyed by the hardware id). Nothing but those rows
// is written: the caller reads codes(), comments() and noObservations()
// after Accepted and stores them with the audit. Cancel drops the pending
// rows this run created and keeps those an earlier accepted run left.
class ZlcObsCodesDetachedDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPollInterval = 2000;
    static constexpr int kErrorShown = 3000;
    static constexpr int kSlots = ObsCodePictures::kSlots;

    ZlcObsCodesDetachedDlg(QWidget *pParent, const QString &sHwId, quint32 nLotID, const QString &sCodes,
                           const QString &sComments);
    ~ZlcObsCodesDetachedDlg() override;

    // Valid after Accepted: the codes sorted and joined by single spaces,
    // the trimmed comment, and the no-defects choice.
    QString codes() const { return m_sResultCodes; }
    QString comments() const { return m_sResultComments; }
    bool noObservations() const { return m_bNoObservations; }

    QString hwId() const { return m_sHwId; }
    QString selectedCode() const { return m_sSelectedCode; }
    bool isCapturing() const { return m_bCapturing; }
    QByteArray storedPicture(int nSlot) const;
    ZlxQLabel *thumbnail(int nSlot) const;

public slots:
    void reject() override;
    void OnNoObservationsToggle(bool bToggleOn);
    void OnManualCodeEdited(const QString &sValue);
    void OnManualCodeEnterPressed();
    void OnHideErrorLbl();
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
    void OnSave();
    void OnCancel();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    void buildForm();
    void buildCodesPart(QWidget *pParent);
    void buildPicturesPart(QWidget *pParent);
    void connectSignals();
    void init();
    void loadOwnerTable();
    void loadInitialValues();
    void updateControls();
    QStringList listedCodes() const;
    QString codeTable() const;

    // Pictures of the selected code (zlcobscodesdetacheddlgpictures.cpp).
    void loadPictures();
    void showPictures();
    void deleteCodePictures();
    void ensurePictureRow();
    QByteArray capturedPicture(int nSlot) const;
    void savePicture(int nSlot);
    void savePicture1() { savePicture(0); }
    void savePicture2() { savePicture(1); }
    void savePicture3() { savePicture(2); }
    void stopCapture();
    bool deletePicturesOfRemovedCodes();
    void discardPending();

    QString m_sHwId;
    quint32 m_nLotId;
    QString m_sInitialCodes;
    QString m_sInitialComments;
    bool m_bDoubleAuditing = false;
    QString m_sResultCodes;
    QString m_sResultComments;
    bool m_bNoObservations = false;
    QString m_sTableSuffix;
    QString m_sModule;
    std::unique_ptr<ObsCodeLists::Cascade> m_pCascade;
    QString m_sSelectedCode;
    bool m_bCapturing = false;
    // Codes whose pending row this run inserted: what Cancel takes back.
    QStringList m_lCreatedRows;
    QTimer *m_pPollTimer = nullptr;
    QTimer *m_pResizeTimer = nullptr;
    ObsCodePictures m_pictures;
    QLabel *m_pPlaceholders[kSlots] = {};
    QString m_sRemovePicLink;
    QString m_sRemoveAllLink;

    QFrame *frm_Main = nullptr;
    QCheckBox *cbx_NoObservations = nullptr;
    QLineEdit *lne_ManObsCode = nullptr;
    QLabel *lbl_ManObsCodeError = nullptr;
    QListWidget *lst_Area = nullptr;
    QListWidget *lst_Type = nullptr;
    QListWidget *lst_Desc = nullptr;
    QListWidget *lst_Codes = nullptr;
    QPushButton *btn_RemCode = nullptr;
    QPushButton *btn_RemAll = nullptr;
    QLineEdit *lne_Comments = nullptr;
    QLabel *lbl_SelectedCode = nullptr;
    QPushButton *btn_Capture = nullptr;
    QLabel *lbl_CaptID = nullptr;
    QLabel *lbl_CaptIDVal = nullptr;
    QLabel *lbl_RemPic = nullptr;
    QLabel *lbl_RemAll = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
