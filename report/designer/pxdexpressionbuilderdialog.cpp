/*
 * Builds a report item's source text from picks in combo boxes, a tree and operator buttons, all
 * of which end up in one plain text editor. The constructor builds the widgets, sets the source
 * type, fills the lists and connects the signals. After that the type combo steers everything:
 * updateSourceType() enables the controls that suit it, and insertReference() asks it whether a
 * pick is wrapped and inserted or replaces the text. The combo's index is used directly as the
 * Pagrex resource code, so the two numberings have to stay equal. The caller reads the result back
 * through expression() and sourceType().
 */
#include "report/designer/pxdexpressionbuilderdialog.h"

#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxditemsourcetypecombo.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdtexteditkeypresseater.h"
#include "report/designer/scripthighlighter.h"
#include "widgets/zlxnamedwidget.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexitemdata.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

// Plain pointers to the widgets that buildForm() creates; they are null until it has run. The
// struct owns none of them: Qt's parent chain deletes the widgets, so destroying the Form only
// drops the pointers.
struct PxdExpressionBuilderDialog::Form
{
    QGridLayout *gridLayout = nullptr;
    // Its current index is compared with the resource codes and returned by sourceType().
    PxdItemSourceTypeCombo *comboSt = nullptr;
    QComboBox *comboDataSource = nullptr;
    QComboBox *comboDSFunction = nullptr;
    QComboBox *comboColumn = nullptr;
    QComboBox *comboValueFunction = nullptr;
    // Holds the report's variables first, then the system variables that fillTree() appends.
    QComboBox *comboVar = nullptr;
    QComboBox *comboPar = nullptr;
    QToolButton *btnAddDataSource = nullptr;
    QToolButton *btnAddDSFunc = nullptr;
    QToolButton *btnAddColumn = nullptr;
    QToolButton *btnAddDataFunc = nullptr;
    QToolButton *btnAddVar = nullptr;
    QToolButton *btnAddPar = nullptr;
    QSplitter *splitter = nullptr;
    PxdDataSourceTree *treeWidget = nullptr;
    QGridLayout *gridButtons = nullptr;
    // Contains the operator buttons but not btnReset, so clearing the text stays possible in the
    // modes that disable the operators.
    QButtonGroup *operators = nullptr;
    QPushButton *btnReset = nullptr;
    QPlainTextEdit *editor = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

namespace {

// Object name, caption and inserted operator of the operator buttons, by
// grid row and column.
struct OperatorButton
{
    int row;
    int column;
    const char *name;
    const char *caption;
    const char *op;
};

// One entry makes one button; buildOperators() needs no other change for a new operator. Columns 0
// to 4 of rows 0 to 2 are taken, and the Clear button sits at row 2, column 6. Caption and
// operator differ for the logical ones: "AND" inserts "&" and "NOT" inserts "!".
const OperatorButton kOperators[] = {
    {0, 0, "btnPlus", "+", "+"},        {0, 1, "btnMulti", "*", "*"},       {0, 2, "btnEqual", "=", "="},
    {0, 3, "btnAnd", "AND", "&"},       {0, 4, "btnNot", "NOT", "!"},       {1, 0, "btnMinus", "-", "-"},
    {1, 1, "btnDiv", "/", "/"},         {1, 2, "btnNotEqual", "!=", "!="}, {1, 3, "btnOr", "OR", "|"},
    {1, 4, "btnXor", "XOR", "^"},       {2, 0, "btnLess", "<", "<"},       {2, 1, "btnGreather", ">", ">"},
    {2, 2, "btnLessEq", "<=", "<="},   {2, 3, "btnGrEq", ">=", ">="},     {2, 4, "btnCompareEqual", "==", "=="},
};

// Dynamic property that carries the operator from buildOperators() to onButtonClicked(); both must
// use this same key, or the lookup gives an empty string.
const char kOperatorProperty[] = "pxdOperator";

// True for the two modes whose text can mix several references with operators. It decides both
// whether a pick is wrapped and inserted and whether the operator buttons are enabled, so the two
// cannot drift apart.
bool isScriptMode(int code)
{
    return code == PagrexExpressionResource || code == PagrexTemplateResource;
}

} // namespace

// The order matters. The widgets must exist before anything is set, and the lists are filled
// before connectForm(), so filling them does not trigger the slots. The two update calls then do
// by hand what those signals would have done, giving the first data source its columns and the
// starting type its enabled controls. A null document is accepted: the report's own lists stay
// empty, while function names and system variables are still offered.
PxdExpressionBuilderDialog::PxdExpressionBuilderDialog(PxdDocument *document, const QList<int> &availableTypes,
                                                       int sourceType, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pDocument(document)
{
    buildForm();
    m_form->comboSt->setAvailableTypes(availableTypes);
    m_form->comboSt->setCurrentIndex(sourceType);
    fillChoices();
    connectForm();
    updateDataSourceColumns();
    updateSourceType();
    fillTree();
}

// Defined here because the header only declares Form, and unique_ptr needs the complete type to
// delete it.
PxdExpressionBuilderDialog::~PxdExpressionBuilderDialog() = default;

// --- form ----------------------------------------------------------------------

void PxdExpressionBuilderDialog::buildForm()
{
    setObjectName(QStringLiteral("PxdExpressionBuilderDialog"));
    setWindowTitle(tr("Expression Builder"));
    resize(834, 588);
    Form &f = *m_form;
    auto *layout = zlxNamed(new QVBoxLayout(this), "verticalLayout_2");
    f.gridLayout = zlxNamed(new QGridLayout, "gridLayout");
    // The stretch factors 1, 10 and 1 give nearly all extra height to the splitter.
    layout->addLayout(f.gridLayout, 1);
    buildChoices();

    f.splitter = zlxNamed(new QSplitter(Qt::Horizontal, this), "splitter");
    layout->addWidget(f.splitter, 10);
    f.treeWidget = zlxNamed(new PxdDataSourceTree(f.splitter), "treeWidget");
    f.treeWidget->setHeaderLabel(tr("Data Sources"));
    // Added explicitly before the right-hand panel, which fixes the tree as the first pane;
    // setSizes() below relies on that order.
    f.splitter->addWidget(f.treeWidget);
    auto *right = zlxNamed(new QWidget(f.splitter), "layoutWidget");
    auto *rightLayout = zlxNamed(new QVBoxLayout(right), "verticalLayout");
    rightLayout->setContentsMargins(0, 0, 0, 0);
    f.gridButtons = zlxNamed(new QGridLayout, "gridButtons");
    f.gridButtons->setSpacing(4);
    rightLayout->addLayout(f.gridButtons);
    buildOperators(right);
    f.editor = zlxNamed(new QPlainTextEdit(right), "editor");
    rightLayout->addWidget(f.editor);
    f.splitter->addWidget(right);

    f.buttonBox = zlxNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
                        "buttonBox");
    layout->addWidget(f.buttonBox, 1);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Tab goes from the source type through data source and column to the tree and the editor,
    // skipping the less used combos in this chain.
    setTabOrder(f.comboSt, f.comboDataSource);
    setTabOrder(f.comboDataSource, f.comboColumn);
    setTabOrder(f.comboColumn, f.treeWidget);
    setTabOrder(f.treeWidget, f.editor);

    f.editor->setFont(QFont(QStringLiteral("Courier"), 10));
    new ScriptHighlighter(f.editor->document());
    f.editor->installEventFilter(new PxdTextEditKeyPressEater(f.editor, QStringLiteral("    ")));
    // Set once both panes are in the splitter, since the sizes are given by position: 200 for the
    // tree and 400 for the editor side, a ratio of one to two.
    f.splitter->setSizes({200, 400});
}

// Fills a grid of six columns, in which each half of a row is a label, a combo and an add button.
// The source type stands alone in row 0 and has no add button, because it is a mode and not
// something to insert.
void PxdExpressionBuilderDialog::buildChoices()
{
    Form &f = *m_form;
    QGridLayout *grid = f.gridLayout;
    const auto label = [this, grid](int row, int column, const char *name, const QString &text) {
        grid->addWidget(zlxNamed(new QLabel(text, this), name), row, column);
    };
    const auto combo = [this, grid](int row, int column, const char *name) {
        auto *box = zlxNamed(new QComboBox(this), name);
        grid->addWidget(box, row, column);
        return box;
    };
    const auto addButton = [this, grid](int row, int column, const char *name) {
        auto *button = zlxNamed(new QToolButton(this), name);
        button->setText(QStringLiteral("..."));
        button->setIcon(pxdIcon("add"));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        grid->addWidget(button, row, column);
        return button;
    };
    label(0, 0, "label", tr("Field source type:"));
    f.comboSt = zlxNamed(new PxdItemSourceTypeCombo(this), "comboSt");
    grid->addWidget(f.comboSt, 0, 1);
    label(1, 0, "label_2", tr("Data source:"));
    f.comboDataSource = combo(1, 1, "comboDataSource");
    f.btnAddDataSource = addButton(1, 2, "btnAddDataSource");
    label(1, 3, "label_6", tr("Data source function:"));
    f.comboDSFunction = combo(1, 4, "comboDSFunction");
    f.btnAddDSFunc = addButton(1, 5, "btnAddDSFunc");
    label(2, 0, "label_3", tr("Column:"));
    f.comboColumn = combo(2, 1, "comboColumn");
    f.btnAddColumn = addButton(2, 2, "btnAddColumn");
    label(2, 3, "label_7", tr("Value function:"));
    f.comboValueFunction = combo(2, 4, "comboValueFunction");
    f.btnAddDataFunc = addButton(2, 5, "btnAddDataFunc");
    label(3, 0, "label_4", tr("Variable:"));
    f.comboVar = combo(3, 1, "comboVar");
    f.btnAddVar = addButton(3, 2, "btnAddVar");
    label(3, 3, "label_5", tr("Parameter:"));
    f.comboPar = combo(3, 4, "comboPar");
    f.btnAddPar = addButton(3, 5, "btnAddPar");
    // One factor per grid column; the combos in columns 1 and 4 grow three times as fast as labels
    // and buttons. The array length and the loop bound of 6 must be changed together.
    const int stretch[] = {1, 3, 1, 1, 3, 1};
    for (int column = 0; column < 6; ++column)
        grid->setColumnStretch(column, stretch[column]);
}

// The parent is the right-hand panel whose layout holds gridButtons, so the buttons live and die
// with that panel.
void PxdExpressionBuilderDialog::buildOperators(QWidget *parent)
{
    Form &f = *m_form;
    f.operators = new QButtonGroup(this);
    for (const OperatorButton &op : kOperators) {
        auto *button = zlxNamed(new QPushButton(QLatin1String(op.caption), parent), op.name);
        // The operator is stored on the button because the caption cannot serve as one: "XOR" has
        // to insert "^".
        button->setProperty(kOperatorProperty, QLatin1String(op.op));
        f.operators->addButton(button);
        f.gridButtons->addWidget(button, op.row, op.column);
    }
    f.btnReset = zlxNamed(new QPushButton(tr("Clear"), parent), "btnReset");
    f.gridButtons->addWidget(f.btnReset, 2, 6);
    // The expanding spacer in the last column takes up the spare width and keeps the buttons
    // together at the left.
    f.gridButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 7);
}

// Loads what does not depend on another choice; columns follow the data source and are left to
// updateDataSourceColumns(). Data sources and variables need a definition, parameters need its
// main window as well, and the function names are static lists that are there in any case.
void PxdExpressionBuilderDialog::fillChoices()
{
    Form &f = *m_form;
    PxdDef *definition = m_pDocument ? m_pDocument->definition() : nullptr;
    if (definition) {
        f.comboDataSource->addItems(definition->sources().dataSourceIds());
        f.comboVar->addItems(definition->variableIds());
        if (PxdMainWindow *window = definition->mainWindow())
            f.comboPar->addItems(window->reportDef()->parameterNames());
    }
    f.comboDSFunction->addItems(PagrexExpressionNames::dataSourceFunctionNames());
    // The order has to stay that of textFunctionNames(), because addValueFunction() uses the combo
    // index to look up the argument count.
    f.comboValueFunction->addItems(PagrexExpressionNames::textFunctionNames());
}

// Called after the combos are filled, so that none of the slots runs on a half-filled form. The
// operator buttons share one connection through their group, and Clear goes straight to the
// editor.
void PxdExpressionBuilderDialog::connectForm()
{
    Form &f = *m_form;
    connect(f.comboDataSource, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PxdExpressionBuilderDialog::updateDataSourceColumns);
    connect(f.comboSt, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PxdExpressionBuilderDialog::updateSourceType);
    connect(f.btnAddDataSource, &QToolButton::clicked, this, &PxdExpressionBuilderDialog::addDataSource);
    connect(f.btnAddColumn, &QToolButton::clicked, this, &PxdExpressionBuilderDialog::addDataSourceColumn);
    connect(f.btnAddDSFunc, &QToolButton::clicked, this, &PxdExpressionBuilderDialog::addDataSourceFunction);
    connect(f.btnAddDataFunc, &QToolButton::clicked, this, &PxdExpressionBuilderDialog::addValueFunction);
    connect(f.btnAddVar, &QToolButton::clicked, this, &PxdExpressionBuilderDialog::addVariable);
    connect(f.btnAddPar, &QToolButton::clicked, this, &PxdExpressionBuilderDialog::addParameter);
    connect(f.btnReset, &QPushButton::clicked, f.editor, &QPlainTextEdit::clear);
    connect(f.operators, qOverload<QAbstractButton *>(&QButtonGroup::buttonClicked), this,
            &PxdExpressionBuilderDialog::onButtonClicked);
    connect(f.treeWidget, &QTreeWidget::itemDoubleClicked, this, &PxdExpressionBuilderDialog::addTreeItem);
}

// Fills the tree with the same report data the combos offer. It also appends the system variables
// to comboVar, so it has to run after fillChoices() for the report's variables to come first, and
// running it twice would list the system variables twice.
void PxdExpressionBuilderDialog::fillTree()
{
    Form &f = *m_form;
    PxdDef *definition = m_pDocument ? m_pDocument->definition() : nullptr;
    if (definition) {
        // Set before the update calls, so the tree already has the definition's error object while
        // it reads the sources.
        f.treeWidget->setErrorObject(&definition->error());
        f.treeWidget->updateDataSources(definition);
        f.treeWidget->updateVariables(definition);
        if (PxdMainWindow *window = definition->mainWindow())
            f.treeWidget->updateParameters(window->reportDef());
    }
    // These names need no document, so they are offered even when the block above was skipped.
    const QStringList names = PagrexExpressionNames::systemVariableNames();
    for (const QString &name : names) {
        f.treeWidget->addSystemVariable(name);
        f.comboVar->addItem(name);
    }
}

// --- text ----------------------------------------------------------------------

void PxdExpressionBuilderDialog::setExpression(const QString &text)
{
    m_form->editor->setPlainText(text);
    // insertPlainText() replaces a selection, which is what makes the first pick or operator
    // overwrite the old text in script mode.
    m_form->editor->selectAll();
}

QString PxdExpressionBuilderDialog::expression() const
{
    return m_form->editor->toPlainText();
}

int PxdExpressionBuilderDialog::sourceType() const
{
    return m_form->comboSt->currentIndex();
}

// The single way in for references from combos and tree. The kind is that of the picked thing, not
// the dialog's current mode, and only matters for the wrapping. Take a pick of "orders.total": in
// script mode its token goes in at the cursor and the surrounding text stays; in data source mode
// the editor then holds just "orders.total".
void PxdExpressionBuilderDialog::insertReference(const QString &text, int kind)
{
    QPlainTextEdit *editor = m_form->editor;
    if (isScriptMode(m_form->comboSt->currentIndex())) {
        editor->insertPlainText(PagrexExpressionNames::wrapExpressionToken(text, kind));
    } else {
        // In the other modes the text is one bare reference, so a second pick must not be appended
        // to the first. QPlainTextEdit::clear() also drops the undo history, so the replaced text
        // cannot be brought back with undo.
        editor->clear();
        editor->insertPlainText(text);
    }
    // The click moved the focus to a button or the tree; handing it back lets the user type on at
    // the cursor.
    editor->setFocus();
}

// --- slots ---------------------------------------------------------------------

void PxdExpressionBuilderDialog::updateDataSourceColumns()
{
    Form &f = *m_form;
    f.comboColumn->clear();
    const QString id = f.comboDataSource->currentText();
    PxdDef *definition = m_pDocument ? m_pDocument->definition() : nullptr;
    if (id.isEmpty() || !definition)
        return;
    if (PagrexDataSource *source = definition->sources().dataSources().value(id))
        f.comboColumn->addItems(source->columnNames());
}

// Enables the controls that can supply a reference for the current type. The two script modes
// enable all three groups, the other listed types exactly one. The text in the editor is not
// touched when the type changes.
void PxdExpressionBuilderDialog::updateSourceType()
{
    Form &f = *m_form;
    const int code = f.comboSt->currentIndex();
    const QList<QWidget *> dataSourceWidgets = {f.comboDataSource, f.btnAddDataSource, f.comboColumn,
                                                f.btnAddColumn,    f.comboDSFunction,  f.btnAddDSFunc,
                                                f.comboValueFunction, f.btnAddDataFunc};
    const QList<QWidget *> variableWidgets = {f.comboVar, f.btnAddVar};
    const QList<QWidget *> parameterWidgets = {f.comboPar, f.btnAddPar};
    const auto enable = [](const QList<QWidget *> &widgets, bool on) {
        for (QWidget *widget : widgets)
            widget->setEnabled(on);
    };
    switch (code) {
    // The file and URL variants also take their value from a data source, so they need the same
    // controls.
    case PagrexDataSourceResource:
    case PagrexFileFromDataSourceResource:
    case PagrexUrlFromDataSourceResource:
        enable(dataSourceWidgets, true);
        enable(variableWidgets, false);
        enable(parameterWidgets, false);
        break;
    case PagrexParameterResource:
        enable(dataSourceWidgets, false);
        enable(variableWidgets, false);
        enable(parameterWidgets, true);
        break;
    case PagrexVariableResource:
    case PagrexSystemVariableResource:
        enable(dataSourceWidgets, false);
        enable(variableWidgets, true);
        enable(parameterWidgets, false);
        break;
    case PagrexExpressionResource:
    case PagrexTemplateResource:
        enable(dataSourceWidgets, true);
        enable(variableWidgets, true);
        enable(parameterWidgets, true);
        break;
    // Types not listed leave the three groups as they were; only the operator buttons below are
    // still updated, and they become disabled.
    default:
        break;
    }
    const QList<QAbstractButton *> buttons = f.operators->buttons();
    for (QAbstractButton *button : buttons)
        button->setEnabled(isScriptMode(code));
}

void PxdExpressionBuilderDialog::addDataSource()
{
    insertReference(m_form->comboDataSource->currentText(), PagrexDataSourceResource);
}

// Joins source and column with a dot, such as "orders" and "total" to "orders.total". An empty
// combo simply contributes no characters.
void PxdExpressionBuilderDialog::addDataSourceColumn()
{
    insertReference(m_form->comboDataSource->currentText() + QLatin1Char('.') + m_form->comboColumn->currentText(),
                    PagrexDataSourceResource);
}

// The function works on the source as a whole, so no column is included and the parentheses stay
// empty: source "orders" with a function "f" gives "orders.f()".
void PxdExpressionBuilderDialog::addDataSourceFunction()
{
    insertReference(m_form->comboDataSource->currentText() + QLatin1Char('.') + m_form->comboDSFunction->currentText()
                        + QStringLiteral("()"),
                    PagrexDataSourceResource);
}

// Appends a function with placeholder arguments to source and column. With two arguments the pick
// reads like "orders.name.f(n,m)", with any other count like "orders.name.f(n)"; the letters go in
// literally and are left for the user to overwrite.
void PxdExpressionBuilderDialog::addValueFunction()
{
    Form &f = *m_form;
    const int index = f.comboValueFunction->currentIndex();
    const QList<int> counts = PagrexExpressionNames::textFunctionArgumentCounts();
    // The counts run parallel to the function names. An empty combo has index -1, and a list of
    // counts that is too short is caught as well; both fall back to one argument.
    const int arguments = index >= 0 && index < counts.size() ? counts.at(index) : 1;
    const QString text = f.comboDataSource->currentText() + QLatin1Char('.') + f.comboColumn->currentText()
        + QLatin1Char('.') + f.comboValueFunction->currentText()
        + (arguments == 2 ? QStringLiteral("(n,m)") : QStringLiteral("(n)"));
    insertReference(text, PagrexDataSourceResource);
}

void PxdExpressionBuilderDialog::addVariable()
{
    insertReference(m_form->comboVar->currentText(), PagrexVariableResource);
}

void PxdExpressionBuilderDialog::addParameter()
{
    insertReference(m_form->comboPar->currentText(), PagrexParameterResource);
}

// A double-click works like the add buttons, but the tree supplies both the text and the kind, so
// the handler need not know which branch was hit.
void PxdExpressionBuilderDialog::addTreeItem(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    const PxdItemExpression expression = m_form->treeWidget->itemExpression(item, nullptr);
    // Items whose kind is not above PagrexStaticResource carry no reference; double-clicking them
    // leaves the text as it is.
    if (expression.sourceKind <= PagrexStaticResource)
        return;
    insertReference(expression.text, expression.sourceKind);
}

// Operators are inserted raw, never through insertReference(), because they are not references to
// be wrapped. The spaces keep them apart from their neighbours: "AND" puts " & " at the cursor or
// in place of the selection.
void PxdExpressionBuilderDialog::onButtonClicked(QAbstractButton *button)
{
    if (!button)
        return;
    const QString op = button->property(kOperatorProperty).toString();
    m_form->editor->insertPlainText(QLatin1Char(' ') + op + QLatin1Char(' '));
    m_form->editor->setFocus();
}
