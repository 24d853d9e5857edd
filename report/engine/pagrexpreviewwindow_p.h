/*
 * Keeps what the window's actions need between calls: the report to run again, the recorded
 * output, the values the dialogs start from and the outcome of earlier runs. The export actions
 * read the report and output, and write back the flags and the last folder.
 */
#pragma once

// The preview window's state, shared by its two source files.

#include "report/engine/pagrexpreviewwindow.h"

#include <QPointer>
#include <QString>

class QActionGroup;
class QComboBox;
class QEventLoop;
class QMenu;
class QSpinBox;
class QToolBar;
class PagrexPreviewScrollArea;

struct PagrexPreviewWindow::Private
{
    QString settingsOrganisation;
    QString settingsApplication;
    PagrexPreviewScrollArea *scrollArea = nullptr;
    PagrexPreviewPageContainer *container = nullptr;
    PagrexPreviewOutput *output = nullptr;
    // Turns null by itself when the report object is deleted, so each action tests it before a
    // run.
    QPointer<Pagrex> report;
    QEventLoop *eventLoop = nullptr;
    int currentPage = 1;
    int currentReport = 1;
    double zoomFactor = 1.0;
    bool showPrintDialog = true;
    // A cancelled dialog of the window's own leaves printDone and pdfDone as they were, but sets
    // svgDone and xlsDone to false.
    bool printDone = false;
    bool pdfDone = false;
    bool svgDone = false;
    bool xlsDone = false;
    // Updated as soon as a file is chosen, whether or not the export then succeeds.
    QString lastDirectory;
    QString exportName = QStringLiteral("report");
    QString printerName;
    QString windowTitle;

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
    QComboBox *zoomCombo = nullptr;
    QSpinBox *pageSpin = nullptr;
};
