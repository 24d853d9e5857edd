#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "defects/obscodelists.h"
#include "defects/obscodepictures.h"

class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSqlQuery;
class QTimer;
class QVBoxLayout;
class ZlxQLabel;

// What the two observation-code editors share: the area, type and grade
// lists that add a code to the chosen-codes list, the pictures of the
// selected code (shown, removed one by one or all, captured with a phone
// into a picture row made on demand) and the poll and resize timers. A
// subclass builds the form into the shared widgets, then calls initShared;
// it says which picture rows are the selected code's and under which audit,
// and adds its own controls and what Save and Cancel write.
class ZlcObsCodesDlgBase : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPollInterval = 2000;
    static constexpr int kSlots = ObsCodePictures::kSlots;

    ~ZlcObsCodesDlgBase() override;

    bool isCapturing() const { return m_bCapturing; }
    QString hwId() const { return m_sHwId; }
    QString captureKey() const { return m_sCaptureKey; }
    QString selectedCode() const { return m_sSelectedCode; }
    // Slots count from 1, as the picture columns do.
    QByteArray storedPicture(int nSlot) const;
    ZlxQLabel *thumbnail(int nSlot) const;

public slots:
    virtual void OnModuleChanged(int index);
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
    void OnCancel();

protected:
    explicit ZlcObsCodesDlgBase(QWidget *pParent);

    // The picture rows of this dialog's device, as a condition over
    // Units_Pictures, and the binding of its placeholders.
    virtual QString pictureRowsCondition() const = 0;
    virtual void bindPictureRows(QSqlQuery &query) const = 0;
    // The same for the rows of codes that Save drops, given the codes'
    // placeholders.
    virtual QString removedRowsCondition(const QString &sCodePlaceholders) const = 0;
    virtual void bindRemovedRows(QSqlQuery &query) const = 0;
    virtual bool isSecondAudit() const = 0;
    // Whether the selected code's pictures may be captured and removed.
    virtual bool picturesOpen() const = 0;
    // Whether the lists and code buttons take input, while not capturing.
    virtual bool codesOpen() const { return true; }
    virtual void pictureRowCreated(const QString &sCode) { Q_UNUSED(sCode) }
    virtual void updateControls();

    void resizeEvent(QResizeEvent *pEvent) override;

    // The thumbnails, the code cascade, the timers and the links; called
    // once the form is built. connectShared wires the shared widgets once
    // the lists are filled, so that filling them runs no slot.
    void initShared();
    void connectShared();
    // Names and sizes the dialog and puts the frame "frm_Main" into it; the
    // form goes into the returned layout of that frame.
    QVBoxLayout *startForm(const char *pName, int nWidth, int nHeight);
    // The picture frames, side by side from column 1 of row 0.
    void addPictureFrames(QGridLayout *pGrid, QWidget *pParent);
    // The capture id and its value in a row at the foot of the left column.
    void addCaptureRow(QVBoxLayout *pLeft);
    // The two remove links, right-aligned under the picture frames.
    void addRemoveLinks(QGridLayout *pGrid);
    // The area, type, description and codes lists in row 1 of a new grid,
    // each under its caption in row 0; pCaptionNames names the four
    // captions, or leaves them unnamed when null.
    QGridLayout *addCodeLists(QWidget *pParent, const char *const *pCaptionNames);
    QString codeTable() const;
    QStringList listedCodes() const;

    void loadPictures();
    void showPictures();
    void deleteCodePictures();
    void ensurePictureRow();
    // What the phone has put into a slot (from 1) so far; empty for nothing.
    QByteArray capturedPicture(int nSlot) const;
    // nSlot counts from 0; the numbered ones name the picture column.
    void savePicture(int nSlot);
    void savePicture1() { savePicture(0); }
    void savePicture2() { savePicture(1); }
    void savePicture3() { savePicture(2); }
    void stopCapture();
    // Asks before it deletes the pictures of codes listed in sBefore that
    // are no longer listed; false when the user refuses or a query fails.
    bool deletePicturesOfRemovedCodes(const QString &sBefore);

    QString m_sHwId;
    QString m_sCaptureKey;
    bool m_bDoubleAuditing = false;
    QString m_sTableSuffix;
    QString m_sModule;
    QString m_sSelectedCode;
    bool m_bCapturing = false;
    bool m_bCodeAdded = false;

    // The shared widgets (zlcobscodesdlgbase_p.h), which a subclass creates
    // into its form.
    struct Form;
    std::unique_ptr<Form> m_pForm;

private:
    std::unique_ptr<ObsCodeLists::Cascade> m_pCascade;
    QTimer *m_pPollTimer = nullptr;
    QTimer *m_pResizeTimer = nullptr;
    ObsCodePictures m_pictures;
    QLabel *m_pPlaceholders[kSlots] = {};
    QString m_sRemovePicLink;
    QString m_sRemoveAllLink;
};
