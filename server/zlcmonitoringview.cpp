/*
 * Builds the log tab and keeps it current: a timer calls OnLoadData, which queries the table again
 * and, while m_bCounting is set, counts the unseen errors. Hiding the tab stores the time of the
 * top row and turns counting on; showing it turns counting off and clears the count, the title and
 * the alert. m_lastErrorViewed is the limit shared by the count and the bold rows of the model.
 * The constructor needs that limit and the model before its first load, and the loaded columns
 * before the grid is set up.
 */
#include "server/zlcmonitoringview.h"

#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "core/zlcpaneform.h"
#include "server/zlcmonitoringmodel.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxteardown.h"
#include "widgets/zlxframestyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlQuery>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// The grid layout is saved, loaded and reset under this one name; changing it cuts users off from
// the layout they saved.
const char kLayoutName[] = "monitoring_tbl_logs";
const char kLastViewedKey[] = "UVKMonitoring/LastErrorViewed";
const char kAutoOpenKey[] = "UVKMonitoring/AutoOpenTab";
const char kIntervalKey[] = "UVKMonitoring/RefreshInterval";
const char kTitle[] = "Sorvel";
const int kColumnActivation = 48;
const int kStylesDelayMs = 10;
const int kAlertsDelayMs = 100;

struct LogColumn {
    const char *pName;
    const char *pCaption;
    int width;
};

const LogColumn kLogColumns[] = {
    {"Time", "Time", 120},
    {"Status", "Status", 100},
    {"ErrorCode", "Error code", 100},
    {"ErrorMessage", "Error message", 350},
    {"UnitID", "Unit ID", 110},
    {"LotID", "Lot ID", 110},
    {"LotNumber", "Lot number", 100},
    {"ProductType", "Product type", 150},
    {"Manufacturer", "Manufacturer", 120},
    {"Model", "Model", 120},
    {"SerialNumber", "Serial number", 100},
    {"User", "User", 100},
};

// Whole seconds from 1 to the largest period the timer holds; no leading
// zero, so 0 cannot be typed at all. An empty text is left to the save.
class IntervalValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &sInput, int &) const override
    {
        // Intermediate rather than Invalid, or the last digit could not be deleted to type another
        // number.
        if (sInput.isEmpty())
            return Intermediate;
        if (sInput.startsWith(QLatin1Char('0')))
            return Invalid;
        // isDigit also accepts the digits of other scripts, which the second test keeps out.
        for (const QChar c : qAsConst(sInput))
            if (!c.isDigit() || c.unicode() > '9')
                return Invalid;
        // A number too long for 64 bits clears ok and is refused like one above the limit: 2147483
        // is accepted, 2147484 is not.
        bool ok = false;
        const qint64 value = sInput.toLongLong(&ok);
        return ok && value <= ZlcMonitoringView::kMaxInterval ? Acceptable : Invalid;
    }
};

} // namespace

// Plain pointers to the widgets; their Qt parents own them, and deleting the Form frees none of
// them.
struct ZlcMonitoringView::Form
{
    QFrame *frm_Thdr = nullptr;
    QCheckBox *cbx_AutoOpen = nullptr;
    QLabel *lbl_Interval = nullptr;
    QLineEdit *lne_Interval = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Refresh = nullptr;
    QFrame *frm_Main = nullptr;
    Grid *pGrid = nullptr;
    GridTableView *pView = nullptr;
};

// Q_INIT_RESOURCE declares a function and has to be used outside any namespace, so this one stands
// at global scope.
static void initMonitoringResources()
{
    // The refresh picture is among the program's shared ones in the core.
    Q_INIT_RESOURCE(zlcmain);
}

ZlcMonitoringView::ZlcMonitoringView(QWidget *parent) : QWidget(parent), m_form(new Form)
{
    Form &f = *m_form;
    initMonitoringResources();
    buildForm();
    setWindowTitle(QLatin1String(kTitle));

    // Read before the first OnLoadData, which counts against it; with nothing stored, counting
    // starts from 1900.
    m_lastErrorViewed =
        ZlcSettings::value(QLatin1String(kLastViewedKey), ZlcMonitoringModel::neverViewed()).toDateTime();

    f.frm_Thdr->setStyleSheet(ZlxFrameStyle::sheet(f.frm_Thdr->objectName(), 0, QString()));
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    f.pGrid = new Grid;
    f.pGrid->setObjectName(QStringLiteral("grd_Logs"));
    f.pGrid->setViewType(Grid::TableView);
    f.pView = f.pGrid->tableView();
    m_pModel = new ZlcMonitoringModel(this);

    // The query runs before OnResetLogGrid because the columns are looked up by name, and the
    // model has none until it is loaded. Counting is on from the start, so this also finds errors
    // written since the last run.
    OnLoadData();
    f.frm_Main->layout()->addWidget(f.pGrid);
    OnResetLogGrid();
    QTimer::singleShot(kStylesDelayMs, this, &ZlcMonitoringView::OnSetStyles);

    connect(f.btn_Refresh, &QPushButton::clicked, this, &ZlcMonitoringView::OnLoadData);
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlcMonitoringView::OnSaveSettings);
    ZlcGridSettings::addResetButton(m_pGridCfg, f.pGrid, this, &ZlcMonitoringView::OnResetLogGrid,
                                    &ZlcMonitoringView::OnSaveGridSettings,
                                    &ZlcMonitoringView::OnRestoreDefaultGridSettings);

    f.cbx_AutoOpen->setChecked(ZlcSettings::value(QLatin1String(kAutoOpenKey), false).toBool());
    const int stored = ZlcSettings::value(QLatin1String(kIntervalKey), m_nRefreshInterval).toInt();
    // A stored value outside the range (written by hand, or by an older
    // program that took 0) is brought into it.
    m_nRefreshInterval = qBound(kMinInterval, stored, kMaxInterval);
    f.lne_Interval->setText(QString::number(m_nRefreshInterval));
    f.lne_Interval->setValidator(new IntervalValidator(f.lne_Interval));

    // Has no parent, so the destructor has to delete it.
    m_pTimer = new QTimer;
    connect(m_pTimer, &QTimer::timeout, this, &ZlcMonitoringView::OnLoadData);
    m_pTimer->start(pollPeriodMs());
}

ZlcMonitoringView::~ZlcMonitoringView()
{
    m_pTimer->stop();
    m_pTimer->deleteLater();
    emit OnHideAlert();
    ZlxTeardown::deleteChildren(this);
}

Grid *ZlcMonitoringView::grid() const
{
    return m_form->pGrid;
}

// Leaves frm_Main with an empty layout; the constructor adds the grid to it once the model is
// loaded.
void ZlcMonitoringView::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcMonitoringView"));
    resize(1183, 583);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setContentsMargins(9, 9, 9, 9);

    f.frm_Thdr = new QFrame(this);
    f.frm_Thdr->setObjectName(QStringLiteral("frm_Thdr"));
    f.frm_Thdr->setFixedHeight(31);
    f.frm_Thdr->setFrameShape(QFrame::NoFrame);
    f.frm_Thdr->setFrameShadow(QFrame::Plain);
    auto *pHeader = new QHBoxLayout(f.frm_Thdr);
    pHeader->setObjectName(QStringLiteral("horizontalLayout"));
    pHeader->setSpacing(6);
    pHeader->setContentsMargins(12, 6, 8, 0);

    f.cbx_AutoOpen =
        new QCheckBox(QStringLiteral("Open this tab automatically when the application starts"), f.frm_Thdr);
    f.cbx_AutoOpen->setObjectName(QStringLiteral("cbx_AutoOpen"));
    f.cbx_AutoOpen->setFixedHeight(23);
    pHeader->addWidget(f.cbx_AutoOpen);
    pHeader->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    f.lbl_Interval = new QLabel(QStringLiteral("Refresh interval (seconds):"), f.frm_Thdr);
    f.lbl_Interval->setObjectName(QStringLiteral("lbl_Interval"));
    f.lbl_Interval->setFixedHeight(23);
    pHeader->addWidget(f.lbl_Interval);
    f.lne_Interval = new QLineEdit(f.frm_Thdr);
    f.lne_Interval->setObjectName(QStringLiteral("lne_Interval"));
    f.lne_Interval->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    f.lne_Interval->setFixedHeight(23);
    f.lne_Interval->setMaximumWidth(90);
    pHeader->addWidget(f.lne_Interval);
    f.btn_Save = new QPushButton(QStringLiteral("Save settings"), f.frm_Thdr);
    f.btn_Save->setObjectName(QStringLiteral("btn_Save"));
    pHeader->addWidget(f.btn_Save);
    pHeader->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.btn_Refresh = ZlcPaneForm::addIconButton(f.frm_Thdr, "btn_Refresh", QStringLiteral(":/btns/refresh.png"),
                                               QStringLiteral("Refresh the list"));
    pLayout->addWidget(f.frm_Thdr);

    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    f.frm_Main->setFrameShape(QFrame::NoFrame);
    f.frm_Main->setFrameShadow(QFrame::Plain);
    auto *pGridLayout = new QGridLayout(f.frm_Main);
    pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    pGridLayout->setSpacing(6);
    pGridLayout->setContentsMargins(12, 1, 8, 8);
    pLayout->addWidget(f.frm_Main);
}

int ZlcMonitoringView::pollPeriodMs() const
{
    // The largest interval gives 2147483 * 1000 = 2147483000, just under the int limit of
    // 2147483647; one second more would overflow. The default of 15 gives 15000.
    return m_nRefreshInterval * 1000;
}

void ZlcMonitoringView::OnLoadData()
{
    const QSqlDatabase db = ZlcGlobal::sharedDatabase();
    // Set before the query, whose model reset makes the grid ask for fonts again with this time.
    m_pModel->setLastErrorViewed(m_lastErrorViewed);
    // Newest first is a rule, not only a display choice: rememberLastErrorViewed takes row 0 as
    // the latest entry.
    m_pModel->setQuery(QStringLiteral("SELECT * FROM Cust_UVKLog ORDER BY Time DESC "), db);
    if (m_bCounting)
        countNewErrors();
}

void ZlcMonitoringView::countNewErrors()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Cust_UVKLog WHERE Status = 'ERROR' AND Time > :viewed"));
    query.bindValue(QStringLiteral(":viewed"), m_lastErrorViewed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // A failed query leaves the count and the alert as they are; the next poll tries again.
    if (!query.exec() || !query.next())
        return;
    const int count = query.value(0).toInt();
    // The count only grows while the tab is hidden, also when rows go.
    if (count > m_nNewErrors) {
        // With 3 known, a poll that finds 5 raises the alert again with 5, while one that finds 3
        // or 2 does nothing. The update is delayed because the first count runs inside the
        // constructor, before anything can be connected to the signals.
        m_nNewErrors = count;
        QTimer::singleShot(kAlertsDelayMs, this, &ZlcMonitoringView::OnUpdateAlerts);
    }
}

void ZlcMonitoringView::OnUpdateAlerts()
{
    updateTabTitle();
    // The count can be back at zero if the tab was shown during the delay, and the alert is then
    // withdrawn rather than raised.
    if (m_nNewErrors == 0)
        emit OnHideAlert();
    else
        emit OnShowAlert(QStringLiteral("%1 new errors in Sorvel").arg(m_nNewErrors));
}

void ZlcMonitoringView::updateTabTitle()
{
    // Read before setWindowTitle replaces it, as the signal carries both. A count of 3 gives
    // "Sorvel (3)", zero the bare title.
    const QString oldTitle = windowTitle();
    setWindowTitle(m_nNewErrors != 0 ? QStringLiteral("Sorvel (%1)").arg(m_nNewErrors) : QLatin1String(kTitle));
    emit OnChangeTabTitle(oldTitle, windowTitle());
}

void ZlcMonitoringView::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    m_bCounting = false;
    if (m_nNewErrors > 0) {
        m_nNewErrors = 0;
        updateTabTitle();
        emit OnHideAlert();
    }
}

void ZlcMonitoringView::hideEvent(QHideEvent *pEvent)
{
    // What was on top when the tab went away becomes the limit, so polls from now on count only
    // later errors.
    rememberLastErrorViewed();
    m_bCounting = true;
    QWidget::hideEvent(pEvent);
}

void ZlcMonitoringView::rememberLastErrorViewed()
{
    // Row 0 counts whatever its status, so a normal entry moves the limit too. An empty log goes
    // back to 1900, so that its first ERROR row counts as new.
    if (m_pModel->rowCount() > 0) {
        m_lastErrorViewed = m_pModel->index(0, ZlcMonitoringModel::ColTime).data(Qt::EditRole).toDateTime();
        m_pModel->setLastErrorViewed(m_lastErrorViewed);
    } else {
        m_lastErrorViewed = ZlcMonitoringModel::neverViewed();
    }
    ZlcSettings::setValue(QLatin1String(kLastViewedKey), m_lastErrorViewed);
}

void ZlcMonitoringView::OnSaveSettings()
{
    // An empty field keeps the period in use.
    const QString text = m_form->lne_Interval->text().trimmed();
    bool ok = false;
    const int interval = text.toInt(&ok, 10);
    // Repeats the validator's range; text that is no number leaves ok false. The period in use,
    // not the text, is stored below, so an empty field saves the old period again.
    if (ok && interval >= kMinInterval && interval <= kMaxInterval)
        m_nRefreshInterval = interval;
    ZlcSettings::setValue(QLatin1String(kAutoOpenKey), m_form->cbx_AutoOpen->isChecked());
    ZlcSettings::setValue(QLatin1String(kIntervalKey), m_nRefreshInterval);
    m_pTimer->stop();
    m_pTimer->start(pollPeriodMs());
}

void ZlcMonitoringView::setupLogColumns()
{
    // ErrorCode is hidden here but still gets its caption and width below, ready for when it is
    // shown.
    for (const char *pHidden : {"ID", "ErrorCode"})
        if (GridTableColumn *pColumn = m_form->pView->columnByName(QLatin1String(pHidden)))
            pColumn->setVisible(false);
    for (const LogColumn &spec : kLogColumns) {
        GridTableColumn *pColumn = m_form->pView->columnByName(QLatin1String(spec.pName));
        // SELECT * returns whatever columns the table has, so a listed name may be absent.
        if (!pColumn)
            continue;
        pColumn->setCaption(QLatin1String(spec.pCaption));
        pColumn->setWidth(spec.width);
        pColumn->setEditorKind(qstrcmp(spec.pName, "Time") == 0 ? GridEditorKind::DateTime : GridEditorKind::Text);
    }
}

void ZlcMonitoringView::OnResetLogGrid()
{
    Form &f = *m_form;
    f.pView->setModel(nullptr);
    f.pView->setModel(m_pModel);
    // Defaults first, then the stored layout, so that what the user saved wins over them.
    setupLogColumns();
    ZlxQtitanGridCfg::setupGridOptions(f.pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(f.pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::resetColumnEditors(f.pView);
    ZlxQtitanGridCfg::setupColumns(f.pView, kColumnActivation);
    f.pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    ZlcGridSettings::applyZoomAndPinning(f.pView, kLayoutName);
    ZlxQtitanGridCfg::resetGrid(f.pView);
}

void ZlcMonitoringView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_form->pGrid, kLayoutName);
}

void ZlcMonitoringView::OnRestoreDefaultGridSettings()
{
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnResetLogGrid();
}

void ZlcMonitoringView::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_form->pView);
}
