/*
 * Builds the installer's window, lets the user choose plug-in libraries, copies them and hands
 * control back to the manager. The file dialog fills m_chosenFiles, which the install slot later
 * walks through, copying each file into the plug-in folder below programFolder(). Installing and
 * cancelling both end in restartMainProgram(), so the window serves for one round only. The form
 * has to be built before the constructor connects the buttons, because the pointers are null until
 * then.
 */
#include "installer/mainwindow.h"

#include "platform/zlcplatform.h"
#include "platform/zlcsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

namespace {

const char kBoxTitle[] = "Stalwen Manager";
const char kLocationKey[] = "LastPlugin/Location";
const char kPluginFolder[] = "plugins/kelvaro";
const char kManagerProgram[] = "KelvaroZQM";
// Plug-ins are copied in pieces of at most 1 MiB (1048576 bytes), so a large library is never held
// in memory whole: one of 2.5 MiB takes three reads.
const qint64 kCopyChunk = 1 << 20;


// value(0) gives an empty string when the system names no documents folder, where taking the first
// entry of an empty list would be an error.
QString documentsFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // Registers the compiled-in resources, and so must come before OnInitializeStyle() looks for
    // the style sheet among them.
    Q_INIT_RESOURCE(zlbpluginutil);
    buildForm();
    // Done before the window is shown: changing the flags of a visible window would hide it.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("Kelvaro Stalwen Plugin Utility"));
    connect(m_pFileDialog, &QPushButton::clicked, this, &MainWindow::OnFileDialog);
    connect(m_pInstall, &QPushButton::clicked, this, &MainWindow::OnInstallPlugins);
    connect(m_pCancel, &QPushButton::clicked, this, &MainWindow::OnCancel);
    OnInitializeStyle();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(420, 313);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *grid = new QGridLayout(central);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    // The buttons are children of the central widget, which deletes them; the member pointers do
    // not own them.
    const auto button = [central](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, central);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_pFileDialog = button("btn_FileDialog", tr("Choose Plugin files"));
    m_pFileDialog->setMinimumWidth(231);
    m_pFileDialog->setMaximumHeight(30);
    grid->addWidget(m_pFileDialog, 0, 0);
    m_pPluginsLabel = new QLabel(tr("Chosen plugins:"), central);
    m_pPluginsLabel->setObjectName(QStringLiteral("lbl_Plugins"));
    // The form's 137 by 23 is a least size here: the fonts are wider.
    m_pPluginsLabel->setMinimumSize(137, 23);
    grid->addWidget(m_pPluginsLabel, 1, 0);
    m_pPlugins = new QPlainTextEdit(central);
    m_pPlugins->setObjectName(QStringLiteral("ted_Plugins"));
    m_pPlugins->setReadOnly(true);
    grid->addWidget(m_pPlugins, 2, 0, 1, 3);
    // The spacer takes up spare height, and the one in row 4 spare width, which keeps Cancel at
    // the right edge.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    m_pInstall = button("btn_Install", tr("Install plugins"));
    m_pInstall->setMinimumWidth(231);
    m_pInstall->setMaximumHeight(30);
    grid->addWidget(m_pInstall, 4, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 1);
    m_pCancel = button("btn_Cancel", tr("Cancel"));
    grid->addWidget(m_pCancel, 4, 2);
    setCentralWidget(central);

    // menuBar() and statusBar() create their bar on the first call, so naming them here is also
    // what makes them exist.
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    addToolBar(Qt::TopToolBarArea, toolBar);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
}

// Setting an empty folder brings back the application's own.
QString MainWindow::programFolder() const
{
    return m_sProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_sProgramFolder;
}

// If the style sheet cannot be opened, the window simply keeps the default look.
void MainWindow::OnInitializeStyle()
{
    QFile style(QStringLiteral(":/stls/zlcblue_win.qss"));
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));
}

// The new choice replaces the earlier one. Cancelling the dialog returns an empty list, which
// clears the choice and the display but leaves the remembered folder alone.
void MainWindow::OnFileDialog()
{
    QSettings settings = ZlcSettings::store();
    const QString start =
        QDir::toNativeSeparators(settings.value(QLatin1String(kLocationKey), documentsFolder()).toString());
    m_chosenFiles = QFileDialog::getOpenFileNames(this, tr("Open Kelvaro Plugin Files"), start,
                                                  tr("Kelvaro Plugin file (*.so)"));
    m_pPlugins->clear();
    if (m_chosenFiles.isEmpty())
        return;
    for (const QString &file : qAsConst(m_chosenFiles))
        m_pPlugins->appendPlainText(QFileInfo(file).fileName());
    settings.setValue(QLatin1String(kLocationKey), QFileInfo(m_chosenFiles.first()).absolutePath());
    settings.sync();
}

bool MainWindow::installPlugin(const QString &source, const QString &destination)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // The temporary file lies beside the destination and replaces it only
    // once it is complete.
    QSaveFile output(destination);
    // Fails when the plug-in folder does not exist, since QSaveFile creates no folders.
    if (!output.open(QIODevice::WriteOnly))
        return false;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(kCopyChunk);
        // An empty read before the end of the file means a read error. After cancelWriting() the
        // commit below returns false, so a short write ends as a failure too.
        if (chunk.isEmpty() || output.write(chunk) != chunk.size()) {
            output.cancelWriting();
            break;
        }
    }
    // The read error is tested first: then commit() is not called, and QSaveFile drops its
    // temporary file when it goes out of scope.
    if (input.error() != QFileDevice::NoError || !output.commit())
        return false;
    // The file was newly created by QSaveFile, so the source's permissions are carried over
    // separately.
    QFile::setPermissions(destination, input.permissions());
    return true;
}

// A file that fails does not stop the others; one message at the end speaks for all of them.
void MainWindow::OnInstallPlugins()
{
    const QString folder = programFolder();
    bool allCopied = true;
    for (const QString &file : qAsConst(m_chosenFiles)) {
        const QFileInfo source(file);
        // Only the file name is kept, so /home/a/libx.so goes to plugins/kelvaro/libx.so and
        // replaces a plug-in of that name. All three parts are filled in by one arg() call, so a
        // "%1" inside a path is left as it is.
        const QString destination =
            QStringLiteral("%1/%2/%3").arg(folder, QLatin1String(kPluginFolder), source.fileName());
        if (!installPlugin(source.absoluteFilePath(), destination))
            allCopied = false;
    }
    if (allCopied)
        QMessageBox::information(this, QLatin1String(kBoxTitle), QStringLiteral("Plugins installed correctly"),
                                 QMessageBox::Ok);
    else
        QMessageBox::critical(this, QLatin1String(kBoxTitle), QStringLiteral("Plugins could not be installed"),
                              QMessageBox::Ok);
    // Reached once the message box is closed, after success and failure alike.
    restartMainProgram();
}

void MainWindow::OnCancel()
{
    restartMainProgram();
}

void MainWindow::restartMainProgram()
{
    // A manager that does not start is not reported: the user starts it.
    ZlcPlatform::startDetached(programFolder() + QLatin1Char('/') + QLatin1String(kManagerProgram));
    // Only asks the event loop to end; the calling slot still runs to its end, and then app.exec()
    // returns 0.
    QCoreApplication::exit(0);
}
