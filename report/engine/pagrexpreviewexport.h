#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class Pagrex;
class PagrexPreviewOutput;

// Print, PDF, SVG and XLS/HTML from a preview window. With a report object
// each of them runs the report again; without one, print and PDF draw the
// pages the preview recorded, and SVG and XLS/HTML cannot be made. Keeps the
// folder last saved into and whether each kind of run succeeded.
class PagrexPreviewExport
{
    Q_DECLARE_TR_FUNCTIONS(PagrexPreviewExport)

public:
    // The dialogs open over `window`, which stays disabled while a PDF is written.
    explicit PagrexPreviewExport(QWidget *window);

    // Not owned.
    void setReport(Pagrex *report);

    QString lastDirectory() const;
    void setLastDirectory(const QString &folder);
    // Base name proposed by the save dialogs; "{DT}" becomes the date and time.
    QString exportName() const;
    void setExportName(const QString &name);
    bool printDone() const;
    bool pdfDone() const;
    bool svgDone() const;
    bool xlsDone() const;

    // `recorded` (may be null) is what print and PDF draw without a report
    // object. Each run answers whether the report object ran and succeeded:
    // only that run is announced to the window's listeners.
    bool print(const PagrexPreviewOutput *recorded);
    bool writePdf(const PagrexPreviewOutput *recorded);
    bool writeSvg();
    bool writeXls();

private:
    QString proposedFileName(const QString &extension) const;
    // Asks for the file, keeps its folder and, with a report object, runs
    // the report into it; whether that run succeeded.
    bool rerunToFile(const QString &title, const QString &extension, const QString &filter,
                     const std::function<void(Pagrex *, const QString &)> &run);
    static void preparePrinter(QPrinter *printer, const PagrexPreviewOutput *recorded);
    static void printRecordedPages(QPrinter *printer, const PagrexPreviewOutput *recorded);

    QWidget *m_window;
    QPointer<Pagrex> m_report;
    QString m_lastDirectory;
    QString m_exportName = QStringLiteral("report");
    QString m_printerName;
    bool m_showPrintDialog = true;
    bool m_printDone = false;
    bool m_pdfDone = false;
    bool m_svgDone = false;
    bool m_xlsDone = false;
};
