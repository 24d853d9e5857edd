/*
 * Builds the dialog that starts a report run: a column of output buttons beside tabs for batch
 * mode, parameters and settings. The constructor creates the widgets, fills the batch list from
 * the window's open documents and loads the parameter editor. readSelection() stores the
 * parameters, collects the choices and hands them to the window's runReport(). The output buttons
 * are tied to their codes by object name, so the two tables at the top must agree on the names.
 */
#include "report/designer/pxdrunnerdialog.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdparametereditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct Output
{
    // Becomes the object name of the button, by which outputCode() finds it again.
    const char *name;
    const char *caption;
};

// Top to bottom in the output box.
const Output kOutputs[] = {
    {"rbPreview", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "Pagrex preview")},
    {"rbQtPreview", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "Qt print preview")},
    {"rbPrinter", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "Printer")},
    {"rbPdf", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "PDF file")},
    {"rbSvg", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "SVG file(s)")},
    {"rbImage", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "Image file(s)")},
    {"rbHtml", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "HTML file")},
    {"rbExcel", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "Excel file")},
    {"rbText", QT_TRANSLATE_NOOP("PxdRunnerDialogUI", "Text file")},
};

// The order the output code is read in, with the code of each button.
const struct
{
    const char *name;
    // The values match PxdReportRuns::OutputKind, for example 7 for TextKind, and have gaps, so
    // the position in the table can't replace them.
    int code;
} kCodes[] = {{"rbPreview", 0}, {"rbQtPreview", 1}, {"rbPrinter", 2}, {"rbPdf", 3},  {"rbSvg", 5},
              {"rbHtml", 9},    {"rbImage", 6},     {"rbText", 7},    {"rbExcel", 11}};

// Uses the same translation context as the marked captions above; with another one the lookup
// would miss them.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdRunnerDialogUI", source);
}

} // namespace

// The widgets that the constructor shares with the later methods. The pointers don't own them;
// each widget is deleted by its Qt parent.
struct PxdRunnerDialog::Form
{
    QGroupBox *gbOutput = nullptr;
    QTabWidget *tabWidget = nullptr;
    QCheckBox *cbBatchMode = nullptr;
    QListWidget *batchListWidget = nullptr;
    QWidget *tabParams = nullptr;
    QLineEdit *wPageRange = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// The window is used at once and must not be null; the document may be null, and then no batch
// entry is made current.
PxdRunnerDialog::PxdRunnerDialog(PxdMainWindow *window, PxdDocument *document, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pWindow(window)
    , m_pDocument(document)
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdRunnerDialogUI"));
    resize(711, 428);
    setWindowTitle(text("Run report"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("horizontalLayout"));
    layout->addLayout(top, 1);

    f.gbOutput = new QGroupBox(text("Report output"), this);
    f.gbOutput->setObjectName(QStringLiteral("gbOutput"));
    auto *outputs = new QVBoxLayout(f.gbOutput);
    QWidget *previous = nullptr;
    for (const Output &o : kOutputs) {
        // Radio buttons with the same parent exclude each other, so the group box needs no button
        // group.
        auto *radio = new QRadioButton(text(o.caption), f.gbOutput);
        radio->setObjectName(QLatin1String(o.name));
        outputs->addWidget(radio);
        // Chains the tab order from button to button; after the loop the last one leads on to the
        // button box.
        if (previous)
            setTabOrder(previous, radio);
        previous = radio;
    }
    outputs->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    top->addWidget(f.gbOutput);

    f.tabWidget = new QTabWidget(this);
    f.tabWidget->setObjectName(QStringLiteral("tabWidget"));
    auto *tabBatch = new QWidget();
    tabBatch->setObjectName(QStringLiteral("tabBatch"));
    auto *batchLayout = new QVBoxLayout(tabBatch);
    f.cbBatchMode = new QCheckBox(text("Run reports in batch mode"), tabBatch);
    f.cbBatchMode->setObjectName(QStringLiteral("cbBatchMode"));
    f.batchListWidget = new QListWidget(tabBatch);
    f.batchListWidget->setObjectName(QStringLiteral("batchListWidget"));
    // Starts disabled to match the unchecked batch box; enableBatchMode() switches it later.
    f.batchListWidget->setEnabled(false);
    batchLayout->addWidget(f.cbBatchMode);
    batchLayout->addWidget(f.batchListWidget);
    f.tabWidget->addTab(tabBatch, text("Batch mode"));

    f.tabParams = new QWidget();
    f.tabParams->setObjectName(QStringLiteral("tabParams"));
    auto *paramsLayout = new QVBoxLayout(f.tabParams);
    paramsLayout->setObjectName(QStringLiteral("paramsLayout"));
    f.tabWidget->addTab(f.tabParams, text("Parameters"));

    auto *tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    auto *settingsLayout = new QVBoxLayout(tab);
    auto *rangeLayout = new QHBoxLayout();
    auto *label = new QLabel(text("Page range:"), tab);
    label->setObjectName(QStringLiteral("label"));
    f.wPageRange = new QLineEdit(tab);
    f.wPageRange->setObjectName(QStringLiteral("wPageRange"));
    label->setBuddy(f.wPageRange);
    rangeLayout->addWidget(label);
    rangeLayout->addWidget(f.wPageRange, 1);
    settingsLayout->addLayout(rangeLayout);
    settingsLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    f.tabWidget->addTab(tab, text("Settings"));
    f.tabWidget->setCurrentIndex(0);
    top->addWidget(f.tabWidget, 1);

    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(f.buttonBox);
    setTabOrder(previous, f.buttonBox);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The editor gets the address of the window's own parameter values, so these must outlive the
    // dialog.
    m_pParameterEditor = new PxdParameterEditor(window->reportDef(), &window->parameterValues(), f.tabWidget);
    paramsLayout->addWidget(m_pParameterEditor);

    f.buttonBox->button(QDialogButtonBox::Ok)->setText(text("Run"));
    // Gives outputCode() a checked button from the start. The lookup works only because the name
    // was set in the loop above.
    findChild<QRadioButton *>(QStringLiteral("rbPreview"))->setChecked(true);

    m_documents = window->documents();
    const QString title = document ? document->documentTitle() : QString();
    bool currentSet = false;
    for (PxdDocument *doc : qAsConst(m_documents)) {
        // The list may hold null entries, which get no row.
        if (!doc)
            continue;
        auto *item = new QListWidgetItem(doc->documentTitle(), f.batchListWidget);
        // The current document is found by its title, and the first match wins.
        if (!currentSet && document && item->text() == title) {
            f.batchListWidget->setCurrentItem(item);
            currentSet = true;
        }
    }
    // A single open document leaves nothing to batch, so the box can't be checked.
    if (f.batchListWidget->count() == 1)
        f.cbBatchMode->setEnabled(false);

    m_pParameterEditor->setParameters();
    // clicked is sent only for user actions, so checking the box from code would not enable the
    // list.
    connect(f.cbBatchMode, &QCheckBox::clicked, this, &PxdRunnerDialog::enableBatchMode);
}

// Stores the parameters however the dialog was closed, so edits survive a cancel as well. The
// editor is a child widget and is still alive here, because children are deleted after this body.
PxdRunnerDialog::~PxdRunnerDialog()
{
    m_pParameterEditor->storeParameters();
}

void PxdRunnerDialog::enableBatchMode(bool enable)
{
    m_form->batchListWidget->setEnabled(enable);
}

// Returns the code of the first checked button in kCodes, or 0, the preview, if none is found
// checked.
int PxdRunnerDialog::outputCode() const
{
    for (const auto &entry : kCodes) {
        auto *radio = findChild<QRadioButton *>(QLatin1String(entry.name));
        if (radio && radio->isChecked())
            return entry.code;
    }
    return 0;
}

void PxdRunnerDialog::readSelection()
{
    // Must come before runReport(), so that the window's values hold what was just typed.
    m_pParameterEditor->storeParameters();
    QStringList batch;
    if (m_form->cbBatchMode->isChecked()) {
        // Takes the title of each listed document, whatever is selected in the list. Without batch
        // mode the list stays empty.
        for (int i = 0; i < m_form->batchListWidget->count(); ++i)
            batch << m_form->batchListWidget->item(i)->text();
    }
    m_pWindow->runReport(outputCode(), m_pDocument, batch, m_form->wPageRange->text());
}
