#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QKeyEvent;
class QMdiSubWindow;
class QUndoStack;
class PagrexDataSource;
class PagrexItem;
class PagrexSection;
class PagrexSource;
class PxdDataSourceTree;
class PxdDef;
class PxdDesignSection;
class PxdGraphItemHandler;
class PxdItemArranger;
class PxdMainWindow;
class PxdSectionScene;

// One report template open in the designer, the widget of one MDI
// sub-window: a millimetre ruler on top and one design section per report
// section below it, stacked by layout order. It owns the template's
// definition (whose sections are editable scenes), its source, an undo
// stack for every geometry change, insertion and removal, and the arranger
// of its selection. It makes new reports, opens them from a file or a
// library source, stores them as templates in the program database, opens
// the item and section dialogs, zooms, and keeps the modified flag (the
// title's "[*]" and the main window's Save action follow it).
class PxdDocument : public QScrollArea
{
    Q_OBJECT

public:
    explicit PxdDocument(QWidget *parent = nullptr);
    ~PxdDocument() override;

    QUndoStack *undoStack() const { return m_undoStack; }
    PxdItemArranger *arranger() const { return m_arranger.get(); }
    PxdDef *definition() const { return m_definition; }
    PxdMainWindow *mainWindow() const { return m_mainWindow; }
    PagrexSource *source() const { return m_source; }
    QString documentTitle() const;
    QString currentLanguage() const;
    QMdiSubWindow *subWindow() const { return m_subWindow; }
    void setSubWindow(QMdiSubWindow *subWindow);
    bool isModified() const { return m_modified; }
    double zoomScale() const { return m_zoomScale; }

    // Sections.
    void arrangeSections();
    // The section's layout order (-1 for null).
    int showSection(PagrexSection *section);
    void fitDesignSection(PxdDesignSection *designSection);
    void applyPageSize();
    void removeDesignSection(PagrexSection *section);
    void removeGroupSections(PagrexSection *detail);
    void adjustContainerSize();
    void applyGridOptions();
    void applyCurrentTool();
    const QList<PxdDesignSection *> &designSections() const { return m_designSections; }
    PxdDesignSection *designSectionOf(const PagrexSection *section) const;
    PxdSectionScene *currentScene() const;
    void setCurrentScene(PxdSectionScene *scene);

    // Files, database and text.
    void newReport(const QString &name);
    bool openFile(const QString &fileName);
    bool openFromSource(PagrexSource *from);
    // Stores the template under the source's name; false (after a warning)
    // when the definition could not be written or the database refused it.
    bool storeInDatabase();
    // Writes the template back to where it came from: the file it was
    // opened from, else the program database.
    bool save();
    bool isFileDocument() const { return m_fromFile; }
    QString definitionXml() const;
    void setLanguage(const QString &code);

    // Editing.
    void editSection(PxdSectionScene *scene = nullptr);
    // The designer's own clipboard of items (the main window's), for the
    // current scene; nothing without one.
    void copy();
    void cut();
    void paste();
    void setZoneOfSelectedItems(int zoneId);
    void handleKeyPress(QKeyEvent *event);
    void refreshSelection();
    void showInPropertyEditor();
    void setCurrentDesignSection(PxdDesignSection *designSection);
    // 0 in, 1 out, 2 one (100 %), 3 full, 4 fit.
    void zoom(int step);
    QStringList completionList(int kind) const;
    // The source's completion names, or those of every source when null.
    void collectColumnNames(QStringList &list, PagrexDataSource *source) const;
    void updateDataSourceTree(PxdDataSourceTree *tree, bool dataSources, bool variables, bool parameters,
                              bool force);

public slots:
    void setDocumentModified();
    // Nothing to do: the scenes repaint what changed themselves.
    void sceneContentModified(const QList<QRectF> &region);
    void setModified(bool modified);
    // A design section changed its size: the geometry editor, while shown, follows it.
    void slotSectionResized(const QSize &size);
    void itemEdit(PagrexItem *item);
    void actionManagerChanged(int property);
    void slotSectionClickFocus();
    // The arranger's reference item follows a scene's first selected item.
    void slotSectionFirstItemSelected(PagrexItem *item);
    // The ruler scrolls with the sections.
    void slotHorizontalScroll(int value);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Form;
    void takeSharedTables();
    // Reads the source into the definition and shows it under the title;
    // false (after a warning, the wait cursor taken back) when it could not
    // be read.
    bool loadSource(const QString &title);
    bool saveToFile();
    // Writes the definition into the source as that type; false (after a
    // warning, the busy cursor taken back) when it could not be written.
    bool writeDefinition(PagrexSource *source, int sourceType);
    void setReportFileName(const QString &name);
    void resizeRuler();
    void editWithGraphHandler(PxdGraphItemHandler *handler, PagrexItem *item);

    bool m_modified = false;
    bool m_fromFile = false;
    double m_zoomScale = 1.0;
    std::unique_ptr<Form> m_form;
    PxdMainWindow *m_mainWindow = nullptr;
    PxdDef *m_definition = nullptr;
    QPointer<PxdDesignSection> m_currentDesignSection;
    QPointer<PxdSectionScene> m_currentScene;
    QUndoStack *m_undoStack = nullptr;
    std::unique_ptr<PxdItemArranger> m_arranger;
    QMdiSubWindow *m_subWindow = nullptr;
    PagrexSource *m_source = nullptr;
    QList<PxdDesignSection *> m_designSections;
};
