#pragma once

#include "report/designer/pxdtestdatafile.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QString>

#include <memory>

class QDataWidgetMapper;
class QStandardItemModel;

// "Test data editor": a window of its own in which the designer's test-data
// tables are kept. A dock lists the tables by id; for the current one the
// user sets the id, the kind and whether report runs add it, and edits its
// cells in a grid (one row per line, one column per tab-separated field) or
// appends the lines of a text file. It opens "defaulttestdata.xml" at once,
// the file every designer run reads, and saves through the test-data writer.
// The title shows the file as chosen and a "*" while changes are unsaved;
// closing and opening another file ask before dropping them.
//
// Settings: "twpos", "twsize" and "testdatawindow_state", written when a
// close is accepted.
class PxdTestDataWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PxdTestDataWindow(QWidget *parent = nullptr);
    ~PxdTestDataWindow() override;

    static QString defaultFileName() { return QStringLiteral("defaulttestdata.xml"); }
    static void addDataRow(QStandardItemModel *model, const PxdTestDataTable &table)
    {
        pxdAppendTestDataRow(model, table);
    }

    // Asks first when the data are modified; false when the user cancels or
    // the file does not read (after an "Open error" box).
    bool loadFile(const QString &fileName);
    // False when the file cannot be written; the data then stay modified.
    bool saveToFile(const QString &fileName);
    // True when nothing is modified, the user saved or discarded; false on
    // Cancel or a failed save.
    bool maybeSave();

    // The grid as content text: cells joined by a tab, each row ended by a
    // newline; a grid without rows gives empty text.
    QString tableText() const;
    void setTableText(const QString &text);
    // One line as a new last grid row, widening the grid when it has more
    // fields than columns.
    void appendTextLine(const QString &line);

    QString currentFileName() const { return m_sFileName; }
    bool isDataModified() const { return m_bModified; }
    QStandardItemModel *tables() const { return m_pModel; }

public slots:
    void newData();
    void openData();
    void saveData();
    void saveAsData();
    void addData();
    void removeData();
    void addRow();
    void insertRow();
    void removeRow();
    void addCol();
    void insertCol();
    void removeCol();
    void columnChange(int columnno);
    void loadTableFromTextFile();
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);
    void slotDataChanged(bool modified);
    void slotDataChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Form;
    void buildForm();
    void createActions();
    void createMenusAndToolBars();
    void connectForm();
    void updateHeaders();
    void enableEditors();
    void selectFirstTable();
    void clearTables();
    // Saves to the current file, or asks for one when there is none.
    bool save();
    bool saveAs();
    void readSettings();
    void writeSettings() const;

    std::unique_ptr<Form> m_form;
    QStandardItemModel *m_pModel = nullptr;
    QDataWidgetMapper *m_pMapper = nullptr;
    QString m_sFileName;
    bool m_bModified = false;
    // Set while the program fills the grid, so that its changes do not count
    // as the user's.
    bool m_bSuppress = false;
};
