/*
 * Edits a report definition's scripts on a working copy, a model with the id in column 0 and the
 * code in column 1. The list view picks a row, a data widget mapper ties that row to the id field
 * and the code editor, and the model's itemChanged signal marks the copy as changed. Each loaded
 * row also remembers the id it came with, which tells a renamed script from a new one.
 * applyChanges() submits the pending edit, adds the listed scripts to the definition and then
 * removes the ids no longer in use.
 */
#include "report/designer/pxdscriptdialog.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxdtexteditkeypresseater.h"
#include "report/designer/scripthighlighter.h"

#include <QDataWidgetMapper>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The id a row was loaded with, on its id cell; empty for a new row.
const int kLoadedIdRole = Qt::UserRole + 1;
// The expression builder's script-expression kind.
const int kScriptExpression = 10;

} // namespace

// The pointers own nothing: the widgets are children of the dialog, and Qt deletes them with it.
struct PxdScriptDialog::Form
{
    QSplitter *splitter = nullptr;
    QListView *listView = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QLineEdit *wScripId = nullptr;
    QPushButton *btnExpBuilder = nullptr;
    QPlainTextEdit *wScriptEditor = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

PxdScriptDialog::PxdScriptDialog(PxdDocument *document, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pDocument(document)
{
    buildForm();
    Form &f = *m_form;

    const QMap<QString, QString> &scripts = document->definition()->scripts();
    m_pModel = new QStandardItemModel(0, 2, this);
    for (auto it = scripts.cbegin(); it != scripts.cend(); ++it) {
        auto *id = new QStandardItem(it.key());
        // The cell's text changes with a rename, while this role keeps the id under which the
        // definition knows the script.
        id->setData(it.key(), kLoadedIdRole);
        m_pModel->appendRow({id, new QStandardItem(it.value())});
    }
    // Sorted once, at load. A script added or renamed later keeps its place, so row numbers shift
    // only on a removal.
    m_pModel->sort(0, Qt::AscendingOrder);
    connect(m_pModel, &QStandardItemModel::itemChanged, this, &PxdScriptDialog::onChanged);
    f.listView->setModel(m_pModel);
    f.listView->setModelColumn(0);
    // With its default submit policy the mapper writes a field into the model when the field loses
    // the focus, and onChanged() hears of it through the model.
    m_pMapper = new QDataWidgetMapper(this);
    m_pMapper->setModel(m_pModel);
    m_bChanged = false;
    m_pMapper->addMapping(f.wScripId, 0);
    m_pMapper->addMapping(f.wScriptEditor, 1);
    m_pMapper->toFirst();
    if (m_pModel->rowCount() > 0)
        f.listView->setCurrentIndex(m_pModel->index(0, 0));

    connect(f.btnAdd, &QPushButton::clicked, this, &PxdScriptDialog::add);
    connect(f.btnRemove, &QPushButton::clicked, this, &PxdScriptDialog::remove);
    connect(f.btnExpBuilder, &QPushButton::clicked, this, &PxdScriptDialog::openExpressionBuilder);
    // setModel() creates the list's selection model, so this connection has to come after it.
    connect(f.listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdScriptDialog::slotItemChanged);

    QFont font(QStringLiteral("Courier"));
    font.setPointSize(10);
    f.wScriptEditor->setFont(font);
    new ScriptHighlighter(f.wScriptEditor->document());
    f.wScriptEditor->installEventFilter(new PxdTextEditKeyPressEater(f.wScriptEditor, QStringLiteral("    ")));

    PxdFormGeometry::keep(this, f.splitter);
    updateEnabling();
}

// Defined here because the unique_ptr needs the complete Form to delete it.
PxdScriptDialog::~PxdScriptDialog() = default;

void PxdScriptDialog::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("PxdScriptDialog"));
    resize(777, 446);
    setWindowTitle(tr("Script editor dialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    f.splitter = new QSplitter(Qt::Horizontal, this);
    f.splitter->setObjectName(QStringLiteral("splitter"));
    auto *groupBox = new QGroupBox(tr("Scripts"), f.splitter);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *listLayout = new QVBoxLayout(groupBox);
    f.listView = new QListView(groupBox);
    f.listView->setObjectName(QStringLiteral("listView"));
    // The list only selects a row; ids are edited in the id field.
    f.listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listLayout->addWidget(f.listView);
    auto *buttons = new QHBoxLayout();
    const auto iconButton = [groupBox](const char *name, const char *icon, const QString &tip) {
        auto *button = new QPushButton(groupBox);
        button->setObjectName(QLatin1String(name));
        button->setIcon(pxdIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(tip);
        return button;
    };
    f.btnAdd = iconButton("btnAdd", "add", tr("Add"));
    f.btnRemove = iconButton("btnRemove", "delete", tr("Remove"));
    buttons->addWidget(f.btnAdd);
    buttons->addWidget(f.btnRemove);
    buttons->addStretch(1);
    listLayout->addLayout(buttons);

    auto *editor = new QWidget(f.splitter);
    editor->setObjectName(QStringLiteral("layoutWidget"));
    auto *editorLayout = new QVBoxLayout(editor);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    auto *idLayout = new QHBoxLayout();
    auto *label = new QLabel(tr("Script ID:"), editor);
    label->setObjectName(QStringLiteral("label"));
    f.wScripId = new QLineEdit(editor);
    f.wScripId->setObjectName(QStringLiteral("wScripId"));
    label->setBuddy(f.wScripId);
    f.btnExpBuilder = new QPushButton(tr("Expression builder..."), editor);
    f.btnExpBuilder->setObjectName(QStringLiteral("btnExpBuilder"));
    idLayout->addWidget(label);
    idLayout->addWidget(f.wScripId, 1);
    idLayout->addWidget(f.btnExpBuilder);
    editorLayout->addLayout(idLayout);
    f.wScriptEditor = new QPlainTextEdit(editor);
    f.wScriptEditor->setObjectName(QStringLiteral("wScriptEditor"));
    editorLayout->addWidget(f.wScriptEditor, 1);
    f.splitter->addWidget(groupBox);
    f.splitter->addWidget(editor);
    layout->addWidget(f.splitter, 1);

    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                       Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(f.buttonBox);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Has to follow each change in the number of rows. Without a row the mapper has nothing to show,
// so the two fields are emptied by hand; otherwise the text of the last removed script could stay
// visible.
void PxdScriptDialog::updateEnabling()
{
    Form &f = *m_form;
    const bool any = m_pModel->rowCount() > 0;
    for (QWidget *w : {static_cast<QWidget *>(f.wScripId), static_cast<QWidget *>(f.wScriptEditor),
                       static_cast<QWidget *>(f.btnExpBuilder), static_cast<QWidget *>(f.btnRemove)})
        w->setEnabled(any);
    if (!any) {
        f.wScripId->clear();
        f.wScriptEditor->clear();
    }
}

// Takes the smallest free number, going by the ids as they read now, not as loaded. With func0 and
// func2 listed, n stops at 1 and the result is func1; an empty list gives func0.
QString PxdScriptDialog::freeId() const
{
    QSet<QString> used;
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        used.insert(m_pModel->index(row, 0).data().toString());
    int n = 0;
    while (used.contains(QStringLiteral("func%1").arg(n)))
        ++n;
    return QStringLiteral("func%1").arg(n);
}

// Brings the mapper to the row chosen in the list. An invalid index, as when no row is left, is
// passed over.
void PxdScriptDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (current.isValid())
        m_pMapper->setCurrentIndex(current.row());
}

void PxdScriptDialog::onChanged()
{
    m_bChanged = true;
}

void PxdScriptDialog::add()
{
    Form &f = *m_form;
    // The count before the append is the index of the new row: with three rows, 0 to 2, the new
    // one is row 3.
    const int row = m_pModel->rowCount();
    m_pModel->appendRow({new QStandardItem(freeId()), new QStandardItem(QString())});
    // The fields may still be disabled from an empty list, and a disabled widget cannot take the
    // focus given below.
    updateEnabling();
    f.listView->setCurrentIndex(m_pModel->index(row, 0));
    m_pMapper->setCurrentIndex(row);
    f.wScripId->setFocus();
    f.wScripId->selectAll();
    // Inserting a row raises no itemChanged, so the flag is set by hand.
    m_bChanged = true;
}

// Works on the mapper's row, the one shown in the editors. A script without code goes without a
// question.
void PxdScriptDialog::remove()
{
    const int row = m_pMapper->currentIndex();
    if (row < 0 || row >= m_pModel->rowCount())
        return;
    const QString id = m_pModel->index(row, 0).data().toString();
    if (!m_pModel->index(row, 1).data().toString().isEmpty()) {
        const auto answer = QMessageBox::warning(this, tr("Remove warning"),
                                                 tr("Are you sure to remove script %1?").arg(id),
                                                 QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    // Only noted here: another row may carry this id by the time of applyChanges(), which then
    // keeps it.
    m_removedIds << id;
    // The definition knows a renamed script by its loaded id. A script loaded as a, renamed to b
    // and then removed puts both b and a on the list.
    const QString loaded = m_pModel->index(row, 0).data(kLoadedIdRole).toString();
    if (!loaded.isEmpty() && loaded != id)
        m_removedIds << loaded;
    m_pModel->removeRow(row);
    m_bChanged = true;
    updateEnabling();
    // The rows below have moved up, so the row number is read from the view again.
    const QModelIndex current = m_form->listView->currentIndex();
    if (current.isValid())
        m_pMapper->setCurrentIndex(current.row());
}

void PxdScriptDialog::openExpressionBuilder()
{
    Form &f = *m_form;
    PxdExpressionBuilderDialog builder(m_pDocument, {kScriptExpression}, kScriptExpression, this);
    builder.setExpression(f.wScriptEditor->toPlainText());
    if (builder.exec() != QDialog::Accepted)
        return;
    f.wScriptEditor->setPlainText(builder.expression());
    // Into the row at once, so that OK right after the builder keeps it.
    m_pMapper->submit();
}

// Works in two passes: the first adds each row and collects its id, the second removes the
// outdated ids. If a was renamed to b and b to a, both are in gone but also listed, so neither is
// removed.
void PxdScriptDialog::applyChanges()
{
    // An edit whose editor still has the focus counts too.
    m_pMapper->submit();
    if (!m_bChanged)
        return;
    PagrexDef *definition = m_pDocument->definition();
    QSet<QString> listed;
    QStringList gone = m_removedIds;
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const QString id = m_pModel->index(row, 0).data().toString();
        listed.insert(id);
        // Empty for a row added in this dialog, which has no old id to give up.
        const QString loaded = m_pModel->index(row, 0).data(kLoadedIdRole).toString();
        if (!loaded.isEmpty() && loaded != id)
            gone << loaded;
        definition->addScript(id, m_pModel->index(row, 1).data().toString());
    }
    // Needs the complete set of listed ids, hence a loop of its own: an id given up by one row may
    // belong to a later one.
    for (const QString &id : qAsConst(gone)) {
        if (!listed.contains(id))
            definition->removeScript(id);
    }
    m_pDocument->setDocumentModified();
    m_bChanged = false;
    m_removedIds.clear();
    // Storing the role would raise itemChanged, and onChanged() would set m_bChanged again.
    const QSignalBlocker quiet(m_pModel);
    // The ids just written now count as the loaded ones, so that a second call compares later
    // renames with them.
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        m_pModel->setData(m_pModel->index(row, 0), m_pModel->index(row, 0).data(), kLoadedIdRole);
}
