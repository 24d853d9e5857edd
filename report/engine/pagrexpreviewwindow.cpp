/*
 * Shows recorded pages, lets the user page, zoom and switch views, and hands printing and export
 * to its exporter. Form holds the widgets, the navigation object holds the current page and
 * report, and showPage() brings container, scroll bars, navigation and form into line, in that
 * order. In continuous mode control also runs the other way: scrolling reaches sliderMoved(),
 * which works out the page from the scroll position. Stored settings are read in the constructor
 * and written in closeEvent(); the stored zoom waits until setOutput() has pages to apply it to.
 */
#include "report/engine/pagrexpreviewwindow.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewexport.h"
#include "report/engine/pagrexpreviewnavigation.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewpage.h"
#include "report/engine/pagrexpreviewpagecontainer.h"
#include "report/engine/pagrexpreviewscrollarea.h"
#include "report/engine/pagrexpreviewsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

namespace {

// An empty string leaves that property unset, and QAction then derives icon text and tool tip from
// its text. The parent owns the action.
QAction *makeAction(QObject *parent, const QString &text, const QString &iconText, const QString &tip,
                    const QString &icon)
{
    auto *action = new QAction(text, parent);
    if (!iconText.isEmpty())
        action->setIconText(iconText);
    if (!tip.isEmpty()) {
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    return action;
}

// Tests instead of clamping, so a caller leaves the zoom alone when the value is out of range:
// 0.05 is refused, while PagrexPreviewPage would turn it into 0.1.
bool zoomInRange(double scale)
{
    return scale >= PagrexPreviewPage::kMinimumScale && scale <= PagrexPreviewPage::kMaximumScale;
}

} // namespace

// The window's widgets and actions, with the methods that keep them in step with the state. The
// pointers do not own anything: Qt's parent tree deletes what they point to, together with the
// window.
struct PagrexPreviewWindow::Form
{
    explicit Form(PagrexPreviewWindow *window);

    // The page box runs from 1 to the last page, and at least to 1.
    void showPageCount(int count);
    // The navigation actions, the page box and the status bar follow the shown page.
    void showPosition(const PagrexPreviewNavigation &navigation);
    // The zoom box shows no entry for a scale it does not list.
    void setScale(double scale);
    // Switches the container and checks the matching action. setChecked() does not emit
    // triggered(), so this does not come back through viewChange().
    void setViewMode(int mode);

    PagrexPreviewScrollArea *scrollArea = nullptr;
    PagrexPreviewPageContainer *container = nullptr;
    QStatusBar *statusBar = nullptr;

    // One action object serves both menu and toolbar, so a single setEnabled() or setChecked()
    // reaches both.
    QAction *openAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *aboutQtAct = nullptr;
    QAction *printAct = nullptr;
    QAction *pdfAct = nullptr;
    QAction *svgAct = nullptr;
    QAction *xlsAct = nullptr;
    QAction *zoomInAct = nullptr;
    QAction *zoomOutAct = nullptr;
    QAction *zoomOneAct = nullptr;
    QAction *firstAct = nullptr;
    QAction *prevAct = nullptr;
    QAction *nextAct = nullptr;
    QAction *lastAct = nullptr;
    QAction *gotoAct = nullptr;
    QAction *closeAct = nullptr;
    QAction *nextReportAct = nullptr;
    QAction *prevReportAct = nullptr;
    QAction *onePageAct = nullptr;
    QAction *twoPagesAct = nullptr;
    QAction *continuousAct = nullptr;
    QActionGroup *viewGroup = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *navigateMenu = nullptr;
    QMenu *aboutMenu = nullptr;
    QToolBar *fileToolBar = nullptr;
    QToolBar *viewToolBar = nullptr;
    QToolBar *navigateToolBar = nullptr;
    // Its entry texts are also the lookup keys of setScale(), so both must be formatted alike.
    QComboBox *zoomCombo = nullptr;
    QSpinBox *pageSpin = nullptr;

private:
    void createActions(PagrexPreviewWindow *window);
    void createMenus(QMenuBar *bar);
    void createToolBars(PagrexPreviewWindow *window);
};

// Runs from the window's initialiser list, before the body of its constructor, so it only builds
// and connects. The actions come first because menus and toolbars insert the pointers that
// createActions() fills.
PagrexPreviewWindow::Form::Form(PagrexPreviewWindow *window)
{
    scrollArea = new PagrexPreviewScrollArea(window);
    scrollArea->setBackgroundRole(QPalette::NoRole);
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    container = new PagrexPreviewPageContainer;
    // The scroll area takes ownership of the container here; its scroll range follows the size the
    // container gives itself.
    scrollArea->setWidget(container);
    window->setCentralWidget(scrollArea);

    createActions(window);
    createMenus(window->menuBar());
    createToolBars(window);
    statusBar = window->statusBar();
}

void PagrexPreviewWindow::Form::createActions(PagrexPreviewWindow *window)
{
    openAct = makeAction(window, tr("Open report file"), QString(), tr("Open Pagrex Intermediate report file"),
                         QStringLiteral(":/images/24x24/open.png"));
    openAct->setShortcut(QKeySequence(tr("Ctrl+O")));
    // Clears only the tool tip set by makeAction(); the status tip stays. Disabled, the action
    // ignores its shortcut too.
    openAct->setToolTip(QString());
    openAct->setEnabled(false);
    QObject::connect(openAct, &QAction::triggered, window, &PagrexPreviewWindow::open);

    aboutAct = makeAction(window, tr("&About"), QString(), QString(), QString());
    aboutAct->setStatusTip(tr("Show the application's About box"));
    QObject::connect(aboutAct, &QAction::triggered, window, &PagrexPreviewWindow::about);
    aboutQtAct = makeAction(window, tr("About &Qt"), QString(), QString(), QString());
    aboutQtAct->setStatusTip(tr("Show the Qt library's About box"));
    QObject::connect(aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);

    printAct = makeAction(window, tr("Print the report"), tr("Print"), tr("Print"),
                          QStringLiteral(":/images/24x24/printer.png"));
    printAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_P));
    QObject::connect(printAct, &QAction::triggered, window, &PagrexPreviewWindow::activatePrint);
    pdfAct = makeAction(window, tr("Print report to PDF file"), tr("PDF"), tr("Print to PDF file"),
                        QStringLiteral(":/images/24x24/pdf.png"));
    QObject::connect(pdfAct, &QAction::triggered, window, &PagrexPreviewWindow::activatePdf);
    svgAct = makeAction(window, tr("Print report to SVG files"), tr("SVG"), tr("Print to SVG files"),
                        QStringLiteral(":/images/24x24/svg.png"));
    QObject::connect(svgAct, &QAction::triggered, window, &PagrexPreviewWindow::activateSvg);
    xlsAct = makeAction(window, tr("Print report to XLS/HTML file"), tr("XLS"), tr("Print to XLS/HTML file"),
                        QStringLiteral(":/images/24x24/xls.png"));
    QObject::connect(xlsAct, &QAction::triggered, window, &PagrexPreviewWindow::activateXls);

    zoomInAct = makeAction(window, tr("Zoom in the page"), tr("Zoom in"), tr("Zoom in page"),
                           QStringLiteral(":/images/24x24/zoomin.png"));
    zoomInAct->setShortcut(QKeySequence(Qt::Key_Plus));
    QObject::connect(zoomInAct, &QAction::triggered, window, &PagrexPreviewWindow::zoomPlus);
    zoomOutAct = makeAction(window, tr("Zoom out page"), tr("Zoom out"), tr("Zoom out"),
                            QStringLiteral(":/images/24x24/zoomout.png"));
    zoomOutAct->setShortcut(QKeySequence(Qt::Key_Minus));
    QObject::connect(zoomOutAct, &QAction::triggered, window, &PagrexPreviewWindow::zoomMinus);
    zoomOneAct = makeAction(window, tr("Original page size"), tr("1:1"), tr("1:1 size"),
                            QStringLiteral(":/images/24x24/zoomone.png"));
    zoomOneAct->setShortcut(QKeySequence(Qt::Key_0));
    QObject::connect(zoomOneAct, &QAction::triggered, window, &PagrexPreviewWindow::zoom1);

    firstAct = makeAction(window, tr("First page"), tr("First"), tr("Go to first page"),
                          QStringLiteral(":/images/24x24/first.png"));
    firstAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Home));
    // The lambda drops the checked flag that triggered() carries, which does not convert to a
    // PagePosition. The same holds for the previous, next and last page actions.
    QObject::connect(firstAct, &QAction::triggered, window, [window]() { window->firstPage(); });
    prevAct = makeAction(window, tr("Previous page"), tr("Previous"), tr("Go to previous page"),
                         QStringLiteral(":/images/24x24/previous.png"));
    prevAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Left));
    QObject::connect(prevAct, &QAction::triggered, window, [window]() { window->prevPage(); });
    nextAct = makeAction(window, tr("Next page"), tr("Next"), tr("Go to next page"),
                         QStringLiteral(":/images/24x24/next.png"));
    nextAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Right));
    QObject::connect(nextAct, &QAction::triggered, window, [window]() { window->nextPage(); });
    lastAct = makeAction(window, tr("Last page"), tr("Last"), tr("Go to final page"),
                         QStringLiteral(":/images/24x24/last.png"));
    lastAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_End));
    QObject::connect(lastAct, &QAction::triggered, window, [window]() { window->lastPage(); });
    gotoAct = makeAction(window, tr("Go to page..."), tr("Go to"), tr("Go to specified page"),
                         QStringLiteral(":/images/24x24/onepage.png"));
    gotoAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_G));
    QObject::connect(gotoAct, &QAction::triggered, window, qOverload<>(&PagrexPreviewWindow::gotoPage));
    closeAct = makeAction(window, tr("Close"), QString(), tr("Exit preview"),
                          QStringLiteral(":/images/24x24/close.png"));
    closeAct->setShortcut(QKeySequence(Qt::Key_Escape));
    // Goes through close(), so Escape also runs closeEvent() with its settings and its check for a
    // running export.
    QObject::connect(closeAct, &QAction::triggered, window, &QWidget::close);
    nextReportAct = makeAction(window, tr("Next report"), tr("Next report"), tr("Go to next report"),
                               QStringLiteral(":/images/24x24/nextreport.png"));
    QObject::connect(nextReportAct, &QAction::triggered, window, &PagrexPreviewWindow::nextReport);
    prevReportAct = makeAction(window, tr("Previous report"), tr("Previous report"), tr("Go to previous report"),
                               QStringLiteral(":/images/24x24/prevreport.png"));
    QObject::connect(prevReportAct, &QAction::triggered, window, &PagrexPreviewWindow::prevReport);

    onePageAct = makeAction(window, tr("One page"), QString(), tr("One page mode"),
                            QStringLiteral(":/images/24x24/onepage.png"));
    twoPagesAct = makeAction(window, tr("Two pages"), QString(), tr("Two pages mode"),
                             QStringLiteral(":/images/24x24/twopages.png"));
    continuousAct = makeAction(window, tr("Continous"), QString(), tr("Continous mode"),
                               QStringLiteral(":/images/24x24/twopagesv.png"));
    viewGroup = new QActionGroup(window);
    viewGroup->setExclusive(true);
    for (QAction *action : {onePageAct, twoPagesAct, continuousAct}) {
        action->setCheckable(true);
        viewGroup->addAction(action);
    }
    // Matches the container's initial single view; a stored mode replaces it later in the window's
    // constructor.
    onePageAct->setChecked(true);
    QObject::connect(viewGroup, &QActionGroup::triggered, window, &PagrexPreviewWindow::viewChange);
}

void PagrexPreviewWindow::Form::createMenus(QMenuBar *bar)
{
    fileMenu = bar->addMenu(tr("&File"));
    fileMenu->addActions({openAct, printAct, pdfAct, svgAct, xlsAct});
    fileMenu->addSeparator();
    fileMenu->addAction(closeAct);
    viewMenu = bar->addMenu(tr("&View"));
    viewMenu->addActions({onePageAct, twoPagesAct, continuousAct});
    viewMenu->addSeparator();
    viewMenu->addActions({zoomOneAct, zoomInAct, zoomOutAct});
    navigateMenu = bar->addMenu(tr("&Navigate"));
    navigateMenu->addActions({firstAct, prevAct, nextAct, lastAct});
    navigateMenu->addSeparator();
    navigateMenu->addActions({nextReportAct, prevReportAct});
    navigateMenu->addSeparator();
    navigateMenu->addAction(gotoAct);
    bar->addSeparator();
    aboutMenu = bar->addMenu(tr("&About"));
    aboutMenu->addActions({aboutAct, aboutQtAct});
}

void PagrexPreviewWindow::Form::createToolBars(PagrexPreviewWindow *window)
{
    fileToolBar = window->addToolBar(tr("File"));
    // saveState() and restoreState() recognise a toolbar by its object name, so renaming one loses
    // its stored place.
    fileToolBar->setObjectName(QStringLiteral("tbFile"));
    fileToolBar->addActions({printAct, pdfAct, svgAct, xlsAct});

    viewToolBar = window->addToolBar(tr("View"));
    viewToolBar->setObjectName(QStringLiteral("tbView"));
    viewToolBar->addActions({zoomInAct, zoomOutAct, zoomOneAct});
    viewToolBar->addSeparator();
    zoomCombo = new QComboBox(viewToolBar);
    for (int percent = 10; percent <= 200; percent += 10)
        zoomCombo->addItem(QStringLiteral("%1 %").arg(percent));
    for (int percent : {300, 400, 500})
        zoomCombo->addItem(QStringLiteral("%1 %").arg(percent));
    zoomCombo->setCurrentText(QStringLiteral("100 %"));
    // Without focus the box takes no key presses, so PageUp and PageDown still reach the scroll
    // area after a zoom is picked.
    zoomCombo->setFocusPolicy(Qt::NoFocus);
    // textActivated comes only from a choice by the user, so setScale() can change the entry
    // without calling zoomChanged().
    QObject::connect(zoomCombo, &QComboBox::textActivated, window,
                     qOverload<const QString &>(&PagrexPreviewWindow::zoomChanged));
    viewToolBar->addWidget(zoomCombo);

    navigateToolBar = window->addToolBar(tr("Navigate"));
    // This text is a key in stored window states; it must stay as it is for them to match.
    navigateToolBar->setObjectName(QStringLiteral("d->tbNav"));
    navigateToolBar->addActions({firstAct, prevAct, nextAct, lastAct});
    navigateToolBar->addSeparator();
    navigateToolBar->addAction(gotoAct);
    pageSpin = new QSpinBox(navigateToolBar);
    pageSpin->setPrefix(tr("Page: "));
    pageSpin->setMinimum(1);
    pageSpin->setMinimumWidth(80);
    pageSpin->setFocusPolicy(Qt::ClickFocus);
    // Connected after setMinimum(1), which raises the value from 0 to 1 and would otherwise call
    // loadPage() while the window is still being built.
    QObject::connect(pageSpin, qOverload<int>(&QSpinBox::valueChanged), window, &PagrexPreviewWindow::loadPage);
    navigateToolBar->addWidget(pageSpin);
    navigateToolBar->addActions({prevReportAct, nextReportAct});
    navigateToolBar->addSeparator();
    navigateToolBar->addActions({onePageAct, twoPagesAct, continuousAct});
    navigateToolBar->addSeparator();
    navigateToolBar->addAction(closeAct);
    // Until the program ships the toolbar pictures, the buttons show their texts.
    if (!QFile::exists(QStringLiteral(":/images/24x24/printer.png"))) {
        for (QToolBar *bar : {fileToolBar, viewToolBar, navigateToolBar})
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

void PagrexPreviewWindow::Form::showPageCount(int count)
{
    // Lowering the maximum can change the value, for example from 9 to 4 when the new output has 4
    // pages. The blocker keeps that from calling loadPage().
    const QSignalBlocker blocker(pageSpin);
    pageSpin->setMaximum(qMax(1, count));
    pageSpin->setSuffix(QStringLiteral("/%1").arg(count));
}

void PagrexPreviewWindow::Form::showPosition(const PagrexPreviewNavigation &navigation)
{
    const bool hasOutput = navigation.hasOutput();
    const int page = navigation.currentPage();
    const int count = navigation.pageCount();
    const int report = navigation.currentReport();
    firstAct->setEnabled(hasOutput && page > 1);
    prevAct->setEnabled(hasOutput && page > 1);
    nextAct->setEnabled(page < count);
    lastAct->setEnabled(page < count);
    nextReportAct->setEnabled(report < navigation.reportCount());
    prevReportAct->setEnabled(hasOutput && report > 1);
    statusBar->showMessage(tr("Page: %1/%2").arg(page).arg(count));
    // Without the blocker setValue() would run loadPage() and showPage(), which in continuous mode
    // scrolls to the page and so pulls the view away while the user is scrolling.
    const QSignalBlocker blocker(pageSpin);
    pageSpin->setValue(page);
}

void PagrexPreviewWindow::Form::setScale(double scale)
{
    container->setScale(scale);
    // Uses the scale the container accepted, not the one asked for, and rounds it: 1.0 plus 0.1
    // twice is not exactly 1.2 but still finds "120 %". With no match findText() gives -1, which
    // clears the box.
    const QString text = QStringLiteral("%1 %").arg(QString::number(container->scale() * 100, 'f', 0));
    zoomCombo->setCurrentIndex(zoomCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void PagrexPreviewWindow::Form::setViewMode(int mode)
{
    container->setViewMode(mode);
    if (mode == PagrexPreviewPageContainer::DoubleView)
        twoPagesAct->setChecked(true);
    else if (mode == PagrexPreviewPageContainer::ContinuousView)
        continuousAct->setChecked(true);
    else
        onePageAct->setChecked(true);
}

// Restores what the last session stored. With no output yet, showPage() returns at once, so the
// view mode can be set here but the zoom is only remembered.
PagrexPreviewWindow::PagrexPreviewWindow(QWidget *parent, const QString &settingsOrganisation,
                                         const QString &settingsApplication)
    : QMainWindow(parent)
    , m_form(new Form(this))
    , m_export(new PagrexPreviewExport(this))
    , m_navigation(new PagrexPreviewNavigation)
    , m_settingsOrganisation(settingsOrganisation)
    , m_settingsApplication(settingsApplication)
{
    setWindowTitle(tr("%1 %2 %3 preview").arg(QStringLiteral("Pagrex"), QStringLiteral("2.20.1"), QString()));
    statusBar()->showMessage(tr("Ready"));

    const PagrexPreviewSettings settings = PagrexPreviewSettings::read(m_settingsOrganisation, m_settingsApplication);
    m_export->setLastDirectory(settings.lastDirectory);
    m_zoomFactor = settings.zoomFactor;
    // Without stored geometry the window opens maximised. restoreState() needs the toolbars and
    // their names, which Form has already created.
    if (!settings.geometry.isEmpty()) {
        restoreGeometry(settings.geometry);
        restoreState(settings.windowState);
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // Single view, -1 and unknown values need no call, as the container starts in single view.
    if (settings.viewMode == PagrexPreviewPageContainer::DoubleView)
        setViewDouble();
    else if (settings.viewMode == PagrexPreviewPageContainer::ContinuousView)
        setViewContinous();

    QScrollBar *vertical = m_form->scrollArea->verticalScrollBar();
    vertical->setValue(0);
    m_form->scrollArea->horizontalScrollBar()->setValue(0);
    // valueChanged also fires for scrolling done by code, so showPage() can enter sliderMoved()
    // halfway through.
    connect(vertical, &QScrollBar::valueChanged, this, &PagrexPreviewWindow::sliderMoved);
    m_form->showPosition(*m_navigation);
    menuBar()->hide();
}

PagrexPreviewWindow::~PagrexPreviewWindow()
{
    // The container does not own the output; let it drop the pointer first.
    m_form->container->setOutput(nullptr);
    delete m_output;
}

// Callers.

void PagrexPreviewWindow::setReport(Pagrex *report)
{
    m_export->setReport(report);
}

// Takes ownership of the output. Passing the one already shown must return early, or it would be
// deleted just before being used.
void PagrexPreviewWindow::setOutput(PagrexPreviewOutput *output)
{
    if (output == m_output)
        return;
    m_form->container->setOutput(nullptr);
    delete m_output;
    m_output = output;
    m_form->container->setOutput(output);
    m_navigation->setOutput(output);
    m_form->showPageCount(m_navigation->pageCount());
    showPage(1, TopOfPage);
    // The rebuilt container is back at 1.0, so the stored zoom is applied again for each new
    // output; a stored value outside 0.1 to 7 is ignored.
    if (m_zoomFactor != 1.0 && zoomInRange(m_zoomFactor))
        m_form->setScale(m_zoomFactor);
}

PagrexPreviewOutput *PagrexPreviewWindow::output() const
{
    return m_output;
}

PagrexPreviewPageContainer *PagrexPreviewWindow::pageContainer() const
{
    return m_form->container;
}

// Blocks until closeEvent() quits the local loop. m_eventLoop points to the stack and is therefore
// reset afterwards; while it is null, closing the window has no loop to quit.
void PagrexPreviewWindow::exec()
{
    show();
    QEventLoop loop;
    m_eventLoop = &loop;
    loop.exec();
    m_eventLoop = nullptr;
}

QString PagrexPreviewWindow::lastDirectory() const
{
    return m_export->lastDirectory();
}

void PagrexPreviewWindow::setLastDirectory(const QString &folder)
{
    m_export->setLastDirectory(folder);
}

QString PagrexPreviewWindow::exportName() const
{
    return m_export->exportName();
}

void PagrexPreviewWindow::setExportName(const QString &name)
{
    m_export->setExportName(name);
}

int PagrexPreviewWindow::currentPage() const
{
    return m_navigation->currentPage();
}

int PagrexPreviewWindow::currentReport() const
{
    return m_navigation->currentReport();
}

bool PagrexPreviewWindow::printDone() const
{
    return m_export->printDone();
}

bool PagrexPreviewWindow::pdfDone() const
{
    return m_export->pdfDone();
}

bool PagrexPreviewWindow::svgDone() const
{
    return m_export->svgDone();
}

bool PagrexPreviewWindow::xlsDone() const
{
    return m_export->xlsDone();
}

void PagrexPreviewWindow::closeEvent(QCloseEvent *event)
{
    // A disabled window is exporting; closing now would delete what the run uses.
    if (!isEnabled()) {
        // Nothing is saved, and a loop started by exec() keeps running.
        event->ignore();
        return;
    }
    PagrexPreviewSettings settings;
    settings.geometry = saveGeometry();
    settings.windowState = saveState();
    settings.lastDirectory = m_export->lastDirectory();
    settings.viewMode = m_form->container->viewMode();
    settings.zoomFactor = m_form->container->scale();
    settings.write(m_settingsOrganisation, m_settingsApplication);
    event->accept();
    if (m_eventLoop)
        m_eventLoop->quit();
}

// Print and export.

void PagrexPreviewWindow::activatePrint()
{
    // Print and PDF are handed the recorded output; the signal is sent only when the exporter
    // returns true.
    if (m_export->print(m_output))
        emit runPrinterDone();
}

void PagrexPreviewWindow::activatePdf()
{
    if (m_export->writePdf(m_output))
        emit runPdfDone();
}

void PagrexPreviewWindow::activateSvg()
{
    // Unlike print and PDF, this export is not given the recorded output; the exporter has the
    // report from setReport().
    if (m_export->writeSvg())
        emit runSvgDone();
}

void PagrexPreviewWindow::activateXls()
{
    if (m_export->writeXls())
        emit runXlsDone();
}

// Showing pages.

void PagrexPreviewWindow::showPage(int page, PagePosition position)
{
    // Page turns, jumps and mode switches all end here. The page is 1-based, and the position
    // matters only in single and double mode.
    if (!m_output)
        return;
    PagrexPreviewScrollArea *area = m_form->scrollArea;
    PagrexPreviewPageContainer *container = m_form->container;
    QScrollBar *vertical = area->verticalScrollBar();
    if (container->viewMode() != PagrexPreviewPageContainer::ContinuousView) {
        container->setCurrentPage(page);
        // Pages of one report may differ in size (endless reports).
        container->layoutPages();
        // Scrolling comes after the layout, because maximum() depends on the size of the page now
        // shown. Going to the bottom keeps the horizontal position.
        if (position == TopOfPage) {
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
            vertical->setValue(vertical->minimum());
        } else {
            vertical->setValue(vertical->maximum());
        }
    } else if (page == 1) {
        vertical->setValue(vertical->minimum());
    } else if (QWidget *widget = container->pageWidget(page - 1)) {
        area->ensureWidgetVisible(widget, 50, 50);
    }
    // Must follow the scrolling: in continuous mode that can trigger sliderMoved(), which stores
    // an estimated page, and this puts the requested one in its place.
    m_navigation->setCurrentPage(page);
    m_form->showPosition(*m_navigation);
}

// Advances by one page in double mode too, so pages 1 and 2 are followed by 2 and 3. On the last
// page it does nothing.
void PagrexPreviewWindow::nextPage(PagePosition position)
{
    if (m_navigation->currentPage() < m_navigation->pageCount())
        showPage(m_navigation->currentPage() + 1, position);
}

void PagrexPreviewWindow::prevPage(PagePosition position)
{
    if (m_navigation->currentPage() > 1)
        showPage(m_navigation->currentPage() - 1, position);
}

void PagrexPreviewWindow::firstPage(PagePosition position)
{
    showPage(1, position);
}

void PagrexPreviewWindow::lastPage(PagePosition position)
{
    showPage(m_navigation->pageCount(), position);
}

void PagrexPreviewWindow::loadPage(int pageno)
{
    showPage(pageno, TopOfPage);
}

// A number outside 1 to the page count leaves the view as it is.
void PagrexPreviewWindow::gotoPage(int pageno)
{
    if (pageno > 0 && pageno <= m_navigation->pageCount())
        showPage(pageno, TopOfPage);
}

// Cancelling leaves ok false and the page unchanged. For a page count of 0 the dialog can still
// return 1, which gotoPage(int) then refuses.
void PagrexPreviewWindow::gotoPage()
{
    bool ok = false;
    const int page = QInputDialog::getInt(this, tr("Go to page"), tr("Page number:"), 1, 1,
                                          m_navigation->pageCount(), 1, &ok);
    if (ok)
        gotoPage(page);
}

// The report moves first, then its first page is shown. With reports starting at pages 1, 4 and 9,
// a step from report 1 goes to page 4 even when page 6 is on view, because paging leaves the
// report unchanged.
void PagrexPreviewWindow::nextReport()
{
    if (m_navigation->stepReport(1))
        showPage(m_navigation->currentReportFirstPage(), TopOfPage);
}

void PagrexPreviewWindow::prevReport()
{
    if (m_navigation->stepReport(-1))
        showPage(m_navigation->currentReportFirstPage(), TopOfPage);
}

// Estimates the current page from the scroll position, as if the pages were equally tall.
void PagrexPreviewWindow::sliderMoved(int value)
{
    if (m_form->container->viewMode() != PagrexPreviewPageContainer::ContinuousView || !m_output)
        return;
    const int maximum = m_form->scrollArea->verticalScrollBar()->maximum();
    const int count = m_navigation->pageCount();
    // With 10 pages and a maximum of 9000, value 4500 gives 5 + 1 = 6. The 64-bit product avoids
    // overflow on long outputs, and a maximum of 0, with nothing to scroll, would otherwise divide
    // by zero.
    const int page = maximum == 0 ? 1 : int(qint64(value) * count / maximum) + 1;
    // At the very bottom the formula gives count + 1, for example 11 for 10 pages, so it is
    // capped.
    m_navigation->setCurrentPage(qMin(page, count));
    m_form->showPosition(*m_navigation);
}

// View modes.

void PagrexPreviewWindow::setViewSingle()
{
    // The container rebuilds its widgets from page 1, so showPage() has to bring the current page
    // back. The container carries the zoom over itself.
    m_form->setViewMode(PagrexPreviewPageContainer::SingleView);
    showPage(m_navigation->currentPage(), TopOfPage);
}

void PagrexPreviewWindow::setViewDouble()
{
    m_form->setViewMode(PagrexPreviewPageContainer::DoubleView);
    showPage(m_navigation->currentPage(), TopOfPage);
}

void PagrexPreviewWindow::setViewContinous()
{
    m_form->setViewMode(PagrexPreviewPageContainer::ContinuousView);
    showPage(m_navigation->currentPage(), TopOfPage);
}

void PagrexPreviewWindow::viewChange(QAction *action)
{
    if (action == m_form->onePageAct)
        setViewSingle();
    else if (action == m_form->twoPagesAct)
        setViewDouble();
    else if (action == m_form->continuousAct)
        setViewContinous();
}

// Zoom.

void PagrexPreviewWindow::zoomChanged(const QString &s)
{
    bool ok = false;
    const double percent = s.left(3).toDouble(&ok);
    if (ok && zoomInRange(percent / 100))
        m_form->setScale(percent / 100);
}

void PagrexPreviewWindow::zoomChanged()
{
}

void PagrexPreviewWindow::zoomChanged(int scaleFactor)
{
    // Takes whole percent; dividing by 100.0 keeps the fraction, so 75 becomes 0.75 and not 0.
    if (zoomInRange(scaleFactor / 100.0))
        m_form->setScale(scaleFactor / 100.0);
}

void PagrexPreviewWindow::zoomPlus()
{
    // Steps by a tenth of the original size from the scale in use. At 7.0 the request for 7.1 is
    // cut back to 7.0 by the page widgets.
    m_form->setScale(m_form->container->scale() + 0.1);
}

void PagrexPreviewWindow::zoomMinus()
{
    // At the lower limit of 0.1 the request for 0 comes back as 0.1.
    m_form->setScale(m_form->container->scale() - 0.1);
}

void PagrexPreviewWindow::zoom1()
{
    m_form->setScale(1.0);
}

// Slots kept for callers that connect to them; they have nothing to do here.

void PagrexPreviewWindow::open()
{
    QFileDialog::getOpenFileName(this, tr("Open report file"), m_export->lastDirectory());
}

bool PagrexPreviewWindow::save()
{
    return saveAs();
}

bool PagrexPreviewWindow::saveAs()
{
    return !QFileDialog::getSaveFileName(this, tr("Save As"), m_export->lastDirectory()).isEmpty();
}

void PagrexPreviewWindow::about()
{
    QMessageBox::about(this, tr("About"), tr("Report Preview") + QLatin1Char('\n') + Pagrex::infoText());
}

void PagrexPreviewWindow::documentWasModified()
{
    setWindowModified(true);
}

void PagrexPreviewWindow::testPrint1()
{
}

void PagrexPreviewWindow::testPrint2()
{
}

void PagrexPreviewWindow::addTestItems()
{
}

void PagrexPreviewWindow::clearPage()
{
}
