#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexpreviewwindow_p.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewpage.h"
#include "report/engine/pagrexpreviewpagecontainer.h"
#include "report/engine/pagrexpreviewscrollarea.h"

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
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include <memory>

namespace {

std::unique_ptr<QSettings> openSettings(const QString &organisation, const QString &application)
{
    if (organisation.isEmpty() || application.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(organisation, application);
}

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

bool zoomInRange(double scale)
{
    return scale >= PagrexPreviewPage::kMinimumScale && scale <= PagrexPreviewPage::kMaximumScale;
}

} // namespace

PagrexPreviewWindow::PagrexPreviewWindow(QWidget *parent, const QString &settingsOrganisation,
                                         const QString &settingsApplication)
    : QMainWindow(parent)
    , d(new Private)
{
    d->settingsOrganisation = settingsOrganisation;
    d->settingsApplication = settingsApplication;
    d->scrollArea = new PagrexPreviewScrollArea(this);
    d->scrollArea->setBackgroundRole(QPalette::NoRole);
    d->scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    d->container = new PagrexPreviewPageContainer;
    d->scrollArea->setWidget(d->container);
    setCentralWidget(d->scrollArea);

    d->windowTitle = tr("%1 %2 %3 preview").arg(QStringLiteral("Pagrex"), QStringLiteral("2.20.1"), QString());
    setWindowTitle(d->windowTitle);

    createActions();
    createMenus();
    createToolBars();
    statusBar()->showMessage(tr("Ready"));

    readSettings();
    d->scrollArea->verticalScrollBar()->setValue(0);
    d->scrollArea->horizontalScrollBar()->setValue(0);
    connect(d->scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PagrexPreviewWindow::sliderMoved);
    updateActions();
    menuBar()->hide();
}

PagrexPreviewWindow::~PagrexPreviewWindow()
{
    // The container does not own the output; let it drop the pointer first.
    d->container->setOutput(nullptr);
    delete d->output;
}

void PagrexPreviewWindow::createActions()
{
    d->openAct = makeAction(this, tr("Open report file"), QString(), tr("Open Pagrex Intermediate report file"),
                            QStringLiteral(":/images/24x24/open.png"));
    d->openAct->setShortcut(QKeySequence(tr("Ctrl+O")));
    d->openAct->setToolTip(QString());
    d->openAct->setEnabled(false);
    connect(d->openAct, &QAction::triggered, this, &PagrexPreviewWindow::open);

    d->aboutAct = makeAction(this, tr("&About"), QString(), QString(), QString());
    d->aboutAct->setStatusTip(tr("Show the application's About box"));
    connect(d->aboutAct, &QAction::triggered, this, &PagrexPreviewWindow::about);
    d->aboutQtAct = makeAction(this, tr("About &Qt"), QString(), QString(), QString());
    d->aboutQtAct->setStatusTip(tr("Show the Qt library's About box"));
    connect(d->aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);

    d->printAct = makeAction(this, tr("Print the report"), tr("Print"), tr("Print"),
                             QStringLiteral(":/images/24x24/printer.png"));
    d->printAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_P));
    connect(d->printAct, &QAction::triggered, this, &PagrexPreviewWindow::activatePrint);
    d->pdfAct = makeAction(this, tr("Print report to PDF file"), tr("PDF"), tr("Print to PDF file"),
                           QStringLiteral(":/images/24x24/pdf.png"));
    connect(d->pdfAct, &QAction::triggered, this, &PagrexPreviewWindow::activatePdf);
    d->svgAct = makeAction(this, tr("Print report to SVG files"), tr("SVG"), tr("Print to SVG files"),
                           QStringLiteral(":/images/24x24/svg.png"));
    connect(d->svgAct, &QAction::triggered, this, &PagrexPreviewWindow::activateSvg);
    d->xlsAct = makeAction(this, tr("Print report to XLS/HTML file"), tr("XLS"), tr("Print to XLS/HTML file"),
                           QStringLiteral(":/images/24x24/xls.png"));
    connect(d->xlsAct, &QAction::triggered, this, &PagrexPreviewWindow::activateXls);

    d->zoomInAct = makeAction(this, tr("Zoom in the page"), tr("Zoom in"), tr("Zoom in page"),
                              QStringLiteral(":/images/24x24/zoomin.png"));
    d->zoomInAct->setShortcut(QKeySequence(Qt::Key_Plus));
    connect(d->zoomInAct, &QAction::triggered, this, &PagrexPreviewWindow::zoomPlus);
    d->zoomOutAct = makeAction(this, tr("Zoom out page"), tr("Zoom out"), tr("Zoom out"),
                               QStringLiteral(":/images/24x24/zoomout.png"));
    d->zoomOutAct->setShortcut(QKeySequence(Qt::Key_Minus));
    connect(d->zoomOutAct, &QAction::triggered, this, &PagrexPreviewWindow::zoomMinus);
    d->zoomOneAct = makeAction(this, tr("Original page size"), tr("1:1"), tr("1:1 size"),
                               QStringLiteral(":/images/24x24/zoomone.png"));
    d->zoomOneAct->setShortcut(QKeySequence(Qt::Key_0));
    connect(d->zoomOneAct, &QAction::triggered, this, &PagrexPreviewWindow::zoom1);

    d->firstAct = makeAction(this, tr("First page"), tr("First"), tr("Go to first page"),
                             QStringLiteral(":/images/24x24/first.png"));
    d->firstAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Home));
    connect(d->firstAct, &QAction::triggered, this, [this]() { firstPage(); });
    d->prevAct = makeAction(this, tr("Previous page"), tr("Previous"), tr("Go to previous page"),
                            QStringLiteral(":/images/24x24/previous.png"));
    d->prevAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Left));
    connect(d->prevAct, &QAction::triggered, this, [this]() { prevPage(); });
    d->nextAct = makeAction(this, tr("Next page"), tr("Next"), tr("Go to next page"),
                            QStringLiteral(":/images/24x24/next.png"));
    d->nextAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Right));
    connect(d->nextAct, &QAction::triggered, this, [this]() { nextPage(); });
    d->lastAct = makeAction(this, tr("Last page"), tr("Last"), tr("Go to final page"),
                            QStringLiteral(":/images/24x24/last.png"));
    d->lastAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_End));
    connect(d->lastAct, &QAction::triggered, this, [this]() { lastPage(); });
    d->gotoAct = makeAction(this, tr("Go to page..."), tr("Go to"), tr("Go to specified page"),
                            QStringLiteral(":/images/24x24/onepage.png"));
    d->gotoAct->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_G));
    connect(d->gotoAct, &QAction::triggered, this, qOverload<>(&PagrexPreviewWindow::gotoPage));
    d->closeAct = makeAction(this, tr("Close"), QString(), tr("Exit preview"),
                             QStringLiteral(":/images/24x24/close.png"));
    d->closeAct->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(d->closeAct, &QAction::triggered, this, &QWidget::close);
    d->nextReportAct = makeAction(this, tr("Next report"), tr("Next report"), tr("Go to next report"),
                                  QStringLiteral(":/images/24x24/nextreport.png"));
    connect(d->nextReportAct, &QAction::triggered, this, &PagrexPreviewWindow::nextReport);
    d->prevReportAct = makeAction(this, tr("Previous report"), tr("Previous report"), tr("Go to previous report"),
                                  QStringLiteral(":/images/24x24/prevreport.png"));
    connect(d->prevReportAct, &QAction::triggered, this, &PagrexPreviewWindow::prevReport);

    d->onePageAct = makeAction(this, tr("One page"), QString(), tr("One page mode"),
                               QStringLiteral(":/images/24x24/onepage.png"));
    d->twoPagesAct = makeAction(this, tr("Two pages"), QString(), tr("Two pages mode"),
                                QStringLiteral(":/images/24x24/twopages.png"));
    d->continuousAct = makeAction(this, tr("Continous"), QString(), tr("Continous mode"),
                                  QStringLiteral(":/images/24x24/twopagesv.png"));
    d->viewGroup = new QActionGroup(this);
    d->viewGroup->setExclusive(true);
    for (QAction *action : {d->onePageAct, d->twoPagesAct, d->continuousAct}) {
        action->setCheckable(true);
        d->viewGroup->addAction(action);
    }
    d->onePageAct->setChecked(true);
    connect(d->viewGroup, &QActionGroup::triggered, this, &PagrexPreviewWindow::viewChange);
}

void PagrexPreviewWindow::createMenus()
{
    d->fileMenu = menuBar()->addMenu(tr("&File"));
    d->fileMenu->addActions({d->openAct, d->printAct, d->pdfAct, d->svgAct, d->xlsAct});
    d->fileMenu->addSeparator();
    d->fileMenu->addAction(d->closeAct);
    d->viewMenu = menuBar()->addMenu(tr("&View"));
    d->viewMenu->addActions({d->onePageAct, d->twoPagesAct, d->continuousAct});
    d->viewMenu->addSeparator();
    d->viewMenu->addActions({d->zoomOneAct, d->zoomInAct, d->zoomOutAct});
    d->navigateMenu = menuBar()->addMenu(tr("&Navigate"));
    d->navigateMenu->addActions({d->firstAct, d->prevAct, d->nextAct, d->lastAct});
    d->navigateMenu->addSeparator();
    d->navigateMenu->addActions({d->nextReportAct, d->prevReportAct});
    d->navigateMenu->addSeparator();
    d->navigateMenu->addAction(d->gotoAct);
    menuBar()->addSeparator();
    d->aboutMenu = menuBar()->addMenu(tr("&About"));
    d->aboutMenu->addActions({d->aboutAct, d->aboutQtAct});
}

void PagrexPreviewWindow::createToolBars()
{
    d->fileToolBar = addToolBar(tr("File"));
    d->fileToolBar->setObjectName(QStringLiteral("tbFile"));
    d->fileToolBar->addActions({d->printAct, d->pdfAct, d->svgAct, d->xlsAct});

    d->viewToolBar = addToolBar(tr("View"));
    d->viewToolBar->setObjectName(QStringLiteral("tbView"));
    d->viewToolBar->addActions({d->zoomInAct, d->zoomOutAct, d->zoomOneAct});
    d->viewToolBar->addSeparator();
    d->zoomCombo = new QComboBox(d->viewToolBar);
    for (int percent = 10; percent <= 200; percent += 10)
        d->zoomCombo->addItem(QStringLiteral("%1 %").arg(percent));
    for (int percent : {300, 400, 500})
        d->zoomCombo->addItem(QStringLiteral("%1 %").arg(percent));
    d->zoomCombo->setCurrentText(QStringLiteral("100 %"));
    d->zoomCombo->setFocusPolicy(Qt::NoFocus);
    connect(d->zoomCombo, &QComboBox::textActivated, this,
            qOverload<const QString &>(&PagrexPreviewWindow::zoomChanged));
    d->viewToolBar->addWidget(d->zoomCombo);

    d->navigateToolBar = addToolBar(tr("Navigate"));
    d->navigateToolBar->setObjectName(QStringLiteral("d->tbNav"));
    d->navigateToolBar->addActions({d->firstAct, d->prevAct, d->nextAct, d->lastAct});
    d->navigateToolBar->addSeparator();
    d->navigateToolBar->addAction(d->gotoAct);
    d->pageSpin = new QSpinBox(d->navigateToolBar);
    d->pageSpin->setPrefix(tr("Page: "));
    d->pageSpin->setMinimum(1);
    d->pageSpin->setMinimumWidth(80);
    d->pageSpin->setFocusPolicy(Qt::ClickFocus);
    connect(d->pageSpin, qOverload<int>(&QSpinBox::valueChanged), this, &PagrexPreviewWindow::loadPage);
    d->navigateToolBar->addWidget(d->pageSpin);
    d->navigateToolBar->addActions({d->prevReportAct, d->nextReportAct});
    d->navigateToolBar->addSeparator();
    d->navigateToolBar->addActions({d->onePageAct, d->twoPagesAct, d->continuousAct});
    d->navigateToolBar->addSeparator();
    d->navigateToolBar->addAction(d->closeAct);
    // Until the program ships the toolbar pictures, the buttons show their texts.
    if (!QFile::exists(QStringLiteral(":/images/24x24/printer.png"))) {
        for (QToolBar *bar : {d->fileToolBar, d->viewToolBar, d->navigateToolBar})
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
}

// Settings.

void PagrexPreviewWindow::readSettings()
{
    const std::unique_ptr<QSettings> settings = openSettings(d->settingsOrganisation, d->settingsApplication);
    d->lastDirectory = settings->value(QStringLiteral("preview/lastdir"), QStringLiteral(".")).toString();
    d->zoomFactor = settings->value(QStringLiteral("preview/zoomlevel"), 1.0).toDouble();
    const QByteArray geometry = settings->value(QStringLiteral("preview/geometry")).toByteArray();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
        restoreState(settings->value(QStringLiteral("preview/state")).toByteArray());
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    const int mode = settings->value(QStringLiteral("preview/viewmode"), -1).toInt();
    if (mode == PagrexPreviewPageContainer::DoubleView)
        setViewDouble();
    else if (mode == PagrexPreviewPageContainer::ContinuousView)
        setViewContinous();
}

void PagrexPreviewWindow::writeSettings()
{
    const std::unique_ptr<QSettings> settings = openSettings(d->settingsOrganisation, d->settingsApplication);
    settings->setValue(QStringLiteral("preview/geometry"), saveGeometry());
    settings->setValue(QStringLiteral("preview/state"), saveState());
    settings->setValue(QStringLiteral("preview/lastdir"), d->lastDirectory);
    settings->setValue(QStringLiteral("preview/viewmode"), d->container->viewMode());
    settings->setValue(QStringLiteral("preview/zoomlevel"), d->container->scale());
}

// Callers.

void PagrexPreviewWindow::setReport(Pagrex *report)
{
    d->report = report;
}

void PagrexPreviewWindow::setOutput(PagrexPreviewOutput *output)
{
    if (output == d->output)
        return;
    d->container->setOutput(nullptr);
    delete d->output;
    d->output = output;
    d->container->setOutput(output);
    d->currentReport = 1;
    {
        const QSignalBlocker blocker(d->pageSpin);
        d->pageSpin->setMaximum(qMax(1, pageCount()));
        d->pageSpin->setSuffix(QStringLiteral("/%1").arg(pageCount()));
    }
    showPage(1, TopOfPage);
    if (d->zoomFactor != 1.0 && zoomInRange(d->zoomFactor)) {
        d->container->setScale(d->zoomFactor);
        updateZoomCombo();
    }
}

PagrexPreviewOutput *PagrexPreviewWindow::output() const
{
    return d->output;
}

PagrexPreviewPageContainer *PagrexPreviewWindow::pageContainer() const
{
    return d->container;
}

void PagrexPreviewWindow::exec()
{
    show();
    QEventLoop loop;
    d->eventLoop = &loop;
    loop.exec();
    d->eventLoop = nullptr;
}

QString PagrexPreviewWindow::lastDirectory() const
{
    return d->lastDirectory;
}

void PagrexPreviewWindow::setLastDirectory(const QString &folder)
{
    d->lastDirectory = folder;
}

QString PagrexPreviewWindow::exportName() const
{
    return d->exportName;
}

void PagrexPreviewWindow::setExportName(const QString &name)
{
    d->exportName = name;
}

int PagrexPreviewWindow::currentPage() const
{
    return d->currentPage;
}

int PagrexPreviewWindow::currentReport() const
{
    return d->currentReport;
}

bool PagrexPreviewWindow::printDone() const
{
    return d->printDone;
}

bool PagrexPreviewWindow::pdfDone() const
{
    return d->pdfDone;
}

bool PagrexPreviewWindow::svgDone() const
{
    return d->svgDone;
}

bool PagrexPreviewWindow::xlsDone() const
{
    return d->xlsDone;
}

int PagrexPreviewWindow::pageCount() const
{
    return d->output ? d->output->pageCount() : 0;
}

void PagrexPreviewWindow::closeEvent(QCloseEvent *event)
{
    // A disabled window is exporting; closing now would delete what the run uses.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    writeSettings();
    event->accept();
    if (d->eventLoop)
        d->eventLoop->quit();
}

// Showing pages.

void PagrexPreviewWindow::showPage(int page, PagePosition position)
{
    if (!d->output)
        return;
    QScrollBar *vertical = d->scrollArea->verticalScrollBar();
    if (d->container->viewMode() != PagrexPreviewPageContainer::ContinuousView) {
        d->container->setCurrentPage(page);
        // Pages of one report may differ in size (endless reports).
        d->container->layoutPages();
        if (position == TopOfPage) {
            d->scrollArea->horizontalScrollBar()->setValue(d->scrollArea->horizontalScrollBar()->minimum());
            vertical->setValue(vertical->minimum());
        } else {
            vertical->setValue(vertical->maximum());
        }
    } else if (page == 1) {
        vertical->setValue(vertical->minimum());
    } else if (QWidget *widget = d->container->pageWidget(page - 1)) {
        d->scrollArea->ensureWidgetVisible(widget, 50, 50);
    }
    d->currentPage = page;
    updateActions();
}

void PagrexPreviewWindow::updateActions()
{
    const bool hasOutput = d->output != nullptr;
    const int count = pageCount();
    const int reports = hasOutput ? d->output->reportFirstPages().size() : 0;
    d->firstAct->setEnabled(hasOutput && d->currentPage > 1);
    d->prevAct->setEnabled(hasOutput && d->currentPage > 1);
    d->nextAct->setEnabled(d->currentPage < count);
    d->lastAct->setEnabled(d->currentPage < count);
    d->nextReportAct->setEnabled(d->currentReport < reports);
    d->prevReportAct->setEnabled(hasOutput && d->currentReport > 1);
    statusBar()->showMessage(tr("Page: %1/%2").arg(d->currentPage).arg(count));
    const QSignalBlocker blocker(d->pageSpin);
    d->pageSpin->setValue(d->currentPage);
}

void PagrexPreviewWindow::nextPage(PagePosition position)
{
    if (d->currentPage < pageCount())
        showPage(d->currentPage + 1, position);
}

void PagrexPreviewWindow::prevPage(PagePosition position)
{
    if (d->currentPage > 1)
        showPage(d->currentPage - 1, position);
}

void PagrexPreviewWindow::firstPage(PagePosition position)
{
    showPage(1, position);
}

void PagrexPreviewWindow::lastPage(PagePosition position)
{
    showPage(pageCount(), position);
}

void PagrexPreviewWindow::loadPage(int pageno)
{
    showPage(pageno, TopOfPage);
}

void PagrexPreviewWindow::gotoPage(int pageno)
{
    if (pageno > 0 && pageno <= pageCount())
        showPage(pageno, TopOfPage);
}

void PagrexPreviewWindow::gotoPage()
{
    bool ok = false;
    const int page = QInputDialog::getInt(this, tr("Go to page"), tr("Page number:"), 1, 1, pageCount(), 1, &ok);
    if (ok)
        gotoPage(page);
}

void PagrexPreviewWindow::nextReport()
{
    if (!d->output || d->currentReport >= d->output->reportFirstPages().size())
        return;
    ++d->currentReport;
    showPage(d->output->reportFirstPages().at(d->currentReport - 1), TopOfPage);
}

void PagrexPreviewWindow::prevReport()
{
    if (!d->output || d->currentReport < 2)
        return;
    --d->currentReport;
    showPage(d->output->reportFirstPages().at(d->currentReport - 1), TopOfPage);
}

void PagrexPreviewWindow::sliderMoved(int value)
{
    if (d->container->viewMode() != PagrexPreviewPageContainer::ContinuousView || !d->output)
        return;
    const int maximum = d->scrollArea->verticalScrollBar()->maximum();
    const int count = pageCount();
    const int page = maximum == 0 ? 1 : int(qint64(value) * count / maximum) + 1;
    d->currentPage = qMin(page, count);
    updateActions();
}

// View modes.

void PagrexPreviewWindow::setViewMode(int mode, QAction *checked)
{
    d->container->setViewMode(mode);
    checked->setChecked(true);
    showPage(d->currentPage, TopOfPage);
}

void PagrexPreviewWindow::setViewSingle()
{
    setViewMode(PagrexPreviewPageContainer::SingleView, d->onePageAct);
}

void PagrexPreviewWindow::setViewDouble()
{
    setViewMode(PagrexPreviewPageContainer::DoubleView, d->twoPagesAct);
}

void PagrexPreviewWindow::setViewContinous()
{
    setViewMode(PagrexPreviewPageContainer::ContinuousView, d->continuousAct);
}

void PagrexPreviewWindow::viewChange(QAction *action)
{
    if (action == d->onePageAct)
        setViewSingle();
    else if (action == d->twoPagesAct)
        setViewDouble();
    else if (action == d->continuousAct)
        setViewContinous();
}

// Zoom.

void PagrexPreviewWindow::setScale(double scale)
{
    d->container->setScale(scale);
    updateZoomCombo();
}

void PagrexPreviewWindow::updateZoomCombo()
{
    const QString text = QStringLiteral("%1 %").arg(QString::number(d->container->scale() * 100, 'f', 0));
    d->zoomCombo->setCurrentIndex(d->zoomCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void PagrexPreviewWindow::zoomChanged(const QString &s)
{
    bool ok = false;
    const double percent = s.left(3).toDouble(&ok);
    if (ok && zoomInRange(percent / 100))
        setScale(percent / 100);
}

void PagrexPreviewWindow::zoomChanged()
{
}

void PagrexPreviewWindow::zoomChanged(int scaleFactor)
{
    if (zoomInRange(scaleFactor / 100.0))
        setScale(scaleFactor / 100.0);
}

void PagrexPreviewWindow::zoomPlus()
{
    setScale(d->container->scale() + 0.1);
}

void PagrexPreviewWindow::zoomMinus()
{
    setScale(d->container->scale() - 0.1);
}

void PagrexPreviewWindow::zoom1()
{
    setScale(1.0);
}

// Slots kept for callers that connect to them; they have nothing to do here.

void PagrexPreviewWindow::open()
{
    QFileDialog::getOpenFileName(this, tr("Open report file"), d->lastDirectory);
}

bool PagrexPreviewWindow::save()
{
    return saveAs();
}

bool PagrexPreviewWindow::saveAs()
{
    return !QFileDialog::getSaveFileName(this, tr("Save As"), d->lastDirectory).isEmpty();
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
