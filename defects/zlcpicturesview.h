#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSqlTableModel>
#include <QWidget>

#include <memory>

class QStandardItemModel;
class QSqlQueryModel;
class QTimer;
class Grid;
class GridTableView;
class ZlcPictureEditCycle;
class ZlxQLabel;
class ZlxQtitanGridCfg;

// The catalogue entries of Clients_Pictures with the two marks of Status
// (2 edited, 1 exported) as two columns of their own; every accepted change
// is stored at once.
class ZlcClientsPicturesModel : public QSqlTableModel
{
    Q_OBJECT
public:
    enum Column { ColId, ColManufacturer, ColModel, ColChassis, ColEdited, ColExported, ColP1Data, ColP4Data = 9 };

    ZlcClientsPicturesModel(QObject *parent, const QSqlDatabase &db);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    static constexpr int kStatusColumn = 4;
};

// "Edit pictures": the shared catalogue of model pictures. The operator
// filters the entries by their edited mark, corrects names and marks in
// the grid, sees the focused entry's four pictures, clears one, imports
// one from a file, edits one in the external picture editor, and exports
// the entry's pictures into a folder, which marks the entry as exported.
class ZlcPicturesView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSlots = 4;

    explicit ZlcPicturesView(QWidget *parent);
    ~ZlcPicturesView() override;

    quint32 currentId() const { return m_nCurrentId; }
    ZlcClientsPicturesModel *picturesModel() const { return m_pModel; }
    GridTableView *picturesTableView() const { return m_pView; }
    QByteArray heldBytes(int nSlot) const { return m_baHeld[nSlot - 1]; }
    ZlxQLabel *pictureLabel(int nSlot) const { return m_pLabels[nSlot - 1]; }
    ZlcPictureEditCycle *editCycle() const { return m_pEditCycle; }

public slots:
    void OnPictureLoadfilter();
    void OnPictureTableFocusChanged(int oldRow, int newRow);
    void OnPicture1Clicked();
    void OnPicture2Clicked();
    void OnPicture3Clicked();
    void OnPicture4Clicked();
    void OnUnselectAllPictures();
    void OnPicture1DoubleClicked();
    void OnPicture2DoubleClicked();
    void OnPicture3DoubleClicked();
    void OnPicture4DoubleClicked();
    void OnEditPictureClicked();
    void OnImportPictureClicked();
    void OnDeletePictureClicked();
    void OnExportPictures();
    void OnResizeEnds();
    void OnSplitterMove();
    void OnResetPicturesGrid();
    void OnSaveGridSettings();
    void OnRestoreDefaultGridSettings();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Form;
    void buildForm();
    void loadSettings();
    QString filter() const;
    void loadPictures();
    void showPicture(int nSlot, const QPixmap &picture);
    void redrawPictures();
    void updateButtons();
    bool anyPictureSelected() const;
    int firstSelectedSlot() const;
    void selectOnly(int nSlot);
    void editPicture(int nSlot);
    void importPicture(int nSlot);
    void deletePicture(int nSlot);
    void storePicture(quint32 nEntryId, int nSlot, const QVariant &value);
    void onEdited(int nSlot, const QByteArray &baFile, const QPixmap &picture);
    void setupGrid();
    void setupLookupEditors();

    quint32 m_nCurrentId = 0;
    QByteArray m_baHeld[kSlots];
    QPixmap m_full[kSlots];
    // The entry each slot's external edit was started for.
    quint32 m_nEditedEntry[kSlots] = {};
    ZlcPictureEditCycle *m_pEditCycle = nullptr;
    QTimer *m_pResizeTimer = nullptr;
    ZlcClientsPicturesModel *m_pModel = nullptr;
    QSqlQueryModel *m_pManufacturers = nullptr;
    QStandardItemModel *m_pChassis = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    ZlxQLabel *m_pLabels[kSlots] = {};

    std::unique_ptr<Form> m_pForm;
};
