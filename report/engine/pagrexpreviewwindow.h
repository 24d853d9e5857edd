#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QEventLoop;
class Pagrex;
class PagrexPreviewExport;
class PagrexPreviewNavigation;
class PagrexPreviewOutput;
class PagrexPreviewPageContainer;

// The window in which a finished report is looked at: the pages of a preview
// output with page and report navigation, zoom and three view modes, and
// print or PDF either by running the report object again or, without one,
// from the recorded pages; SVG and XLS/HTML only by running it again. It
// owns the output it is given.
class PagrexPreviewWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum PagePosition { TopOfPage = 0, BottomOfPage = 1 };

    // Empty settings names mean the application's own settings.
    explicit PagrexPreviewWindow(QWidget *parent = nullptr, const QString &settingsOrganisation = QString(),
                                 const QString &settingsApplication = QString());
    ~PagrexPreviewWindow() override;

    // Not owned; print and export re-run it.
    void setReport(Pagrex *report);
    // Owned from here on; the previous output is deleted.
    void setOutput(PagrexPreviewOutput *output);
    PagrexPreviewOutput *output() const;
    PagrexPreviewPageContainer *pageContainer() const;
    // Shows the window and waits until it closes.
    void exec();

    QString lastDirectory() const;
    void setLastDirectory(const QString &folder);
    // Base name proposed by the export dialogs; "{DT}" becomes the date and time.
    QString exportName() const;
    void setExportName(const QString &name);
    int currentPage() const;
    int currentReport() const;
    bool printDone() const;
    bool pdfDone() const;
    bool svgDone() const;
    bool xlsDone() const;

signals:
    void runPrinterDone();
    void runPdfDone();
    void runSvgDone();
    void runXlsDone();

public slots:
    virtual void nextPage(PagePosition position = TopOfPage);
    virtual void prevPage(PagePosition position = TopOfPage);
    virtual void firstPage(PagePosition position = TopOfPage);
    virtual void lastPage(PagePosition position = TopOfPage);
    virtual void open();
    virtual bool save();
    virtual bool saveAs();
    virtual void about();
    virtual void documentWasModified();
    virtual void activatePrint();
    virtual void activatePdf();
    virtual void activateSvg();
    virtual void activateXls();
    virtual void zoomChanged(const QString &s);
    virtual void zoomChanged();
    virtual void zoomChanged(int scaleFactor);
    virtual void zoomPlus();
    virtual void zoomMinus();
    virtual void zoom1();
    virtual void gotoPage();
    virtual void gotoPage(int pageno);
    virtual void nextReport();
    virtual void prevReport();
    virtual void sliderMoved(int value);
    virtual void loadPage(int pageno);
    virtual void setViewSingle();
    virtual void setViewDouble();
    virtual void setViewContinous();
    virtual void viewChange(QAction *action);
    virtual void testPrint1();
    virtual void testPrint2();
    virtual void addTestItems();
    virtual void clearPage();

protected:
    virtual void showPage(int page, PagePosition position);
    void closeEvent(QCloseEvent *event) override;

private:
    // The hand-built widgets and actions.
    struct Form;

    std::unique_ptr<Form> m_form;
    std::unique_ptr<PagrexPreviewExport> m_export;
    std::unique_ptr<PagrexPreviewNavigation> m_navigation;
    PagrexPreviewOutput *m_output = nullptr;
    QEventLoop *m_eventLoop = nullptr;
    // The stored zoom, given to each output as it comes.
    double m_zoomFactor = 1.0;
    QString m_settingsOrganisation;
    QString m_settingsApplication;
};
