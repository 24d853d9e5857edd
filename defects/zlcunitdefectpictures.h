#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

class QLabel;
class QScrollArea;
class ZlcPictureEditCycle;
class ZlxQLabel;

// "Unit defect pictures": the three pictures of one observation code of a
// unit in one audit, a viewer that zooms and turns the chosen one, and the
// external editor whose saved picture goes back into the unit's row.
class ZlcUnitDefectPictures : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSlots = 3;

    // nAudit: 0 first audit, 1 second audit.
    ZlcUnitDefectPictures(QWidget *pParent, quint32 nUnitID, const QString &sCode, int nAudit);
    ~ZlcUnitDefectPictures() override;

    quint32 unitId() const { return m_nUnitId; }
    QString code() const { return m_sCode; }
    int audit() const { return m_bSecondAudit ? 1 : 0; }
    double scale() const { return m_dScale; }
    ZlxQLabel *thumbnail(int nSlot) const;
    QByteArray pictureBytes(int nSlot) const;
    QLabel *viewer() const { return m_pViewer; }
    ZlcPictureEditCycle *editCycle() const { return m_pEditCycle; }

public slots:
    void OnPicture1Clicked();
    void OnPicture2Clicked();
    void OnPicture3Clicked();
    void OnEdit();
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActSize();
    void OnSliderMoved(int nValue);
    void OnRotateRight();
    void OnRotateLeft();

private:
    struct Form;
    void buildForm();
    void initPictureSlots();
    void loadDescription();
    void loadPictures();
    void setPicture(int nSlot, const QPixmap &picture);
    void pictureClicked(int nSlot);
    void showPicture(const QByteArray &baFile);
    void applyScale();
    void rotateViewer(int nDegrees);
    void updateZoomControls();
    void storeEdited(int nSlot, const QByteArray &baFile, const QPixmap &picture);

    quint32 m_nUnitId;
    QString m_sCode;
    bool m_bDoubleAuditing = false;
    bool m_bSecondAudit;
    int m_nSelectedSlot = 0;
    double m_dScale = 1.0;
    bool m_bSliderGuard = false;

    QLabel *m_pPlaceholders[kSlots] = {};
    ZlxQLabel *m_pThumbnails[kSlots] = {};
    QPixmap m_pictures[kSlots];
    QByteArray m_bytes[kSlots];
    ZlcPictureEditCycle *m_pEditCycle = nullptr;

    std::unique_ptr<Form> m_pForm;
    QLabel *m_pViewer = nullptr;
    QScrollArea *m_pViewerArea = nullptr;
};
