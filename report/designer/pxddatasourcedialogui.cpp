/*
 * Builds the widget tree of the data source settings dialog: a list of sources on the left, and on
 * the right the properties common to all sources above a stack with one page per source type.
 * setupUi drives everything. It creates the splitter, lets the four setup methods fill it, has
 * retranslateUi set the visible texts, and connects the buttons last. The methods share the widget
 * pointers of the form object and rely on their order, since each one parents its widgets to
 * something an earlier one created. No source data is read or written here; the form only offers
 * the fields and their starting state.
 */
#include "report/designer/pxddatasourcedialogui.h"

#include "report/designer/pxdicons.h"

#include "report/program/zlbprogramdatasource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Looks a text up under one fixed translation context and returns it unchanged when no translation
// is found. The English texts are the lookup keys, so altering one, even its spelling, or the
// context name detaches the existing translations.
QString uiText(const char *text)
{
    return QCoreApplication::translate("PxdDataSourceDialogUI", text);
}

// Creates a widget and gives it its object name in one step. The name is how connectSlotsByName
// and findChild reach the widget at run time, so it is more than a label for debugging. The parent
// owns the result and deletes it, so callers keep plain pointers.
template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *newLabel(QWidget *parent, const char *name)
{
    return named<QLabel>(parent, name);
}

// A combo box of count entries whose texts retranslateUi sets.
QComboBox *combo(QWidget *parent, const char *name, int count)
{
    auto *box = named<QComboBox>(parent, name);
    // The first entry added to an empty box becomes current, so each box starts at index 0. The
    // number of entries is fixed here, and later changes of language replace texts only.
    for (int i = 0; i < count; ++i)
        box->addItem(QString());
    return box;
}

// Replaces texts in place instead of clearing and refilling, so the selected index survives a
// change of language. The loop stops at the shorter of the two sides: a seventh text for a box of
// six entries is dropped, and entries without a text keep the one they have.
void setItems(QComboBox *box, const QStringList &texts)
{
    for (int i = 0; i < texts.size() && i < box->count(); ++i)
        box->setItemText(i, texts.at(i));
}

QPushButton *iconButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = named<QPushButton>(parent, name);
    button->setIcon(pxdIcon(icon));
    button->setIconSize(QSize(24, 24));
    return button;
}

// Appends a page to the stack, so the order of the calls decides the page index: SQL 0, text 1,
// XML 2, string list 3, item model 4, custom 5. The entries of comboDsType have the same order,
// which lets one number name both the type and its page.
QWidget *page(QStackedWidget *stack, const char *name)
{
    auto *widget = named<QWidget>(stack, name);
    stack->addWidget(widget);
    return widget;
}

// Untranslated keys, because this list is built during static initialization, before a translator
// can be installed; retranslateUi translates them when it runs. Both delimiter boxes are created
// with six entries, so a new delimiter needs a larger count there too, or setItems drops it.
// Inserting one in the middle shifts the indexes of those after it.
const QStringList kDelimiterItems = {"Tab", "Comma", "Semicolon", "Space", "Vertical bar", "Custom"};

} // namespace

// Meant to run once on a dialog that has no layout yet, since it installs its own. The other
// methods use the pointers set here without checking them, so none of them can run before the
// splitter exists.
void PxdDataSourceDialogUi::setupUi(QDialog *dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("PxdDataSourceDialogUI"));
    dialog->resize(995, 698);
    formLayout = new QVBoxLayout(dialog);
    formLayout->setObjectName(QStringLiteral("formLayout"));
    splitter = named<QSplitter>(dialog, "splitter");
    splitter->setOrientation(Qt::Horizontal);
    formLayout->addWidget(splitter);
    buttonBox = named<QDialogButtonBox>(dialog, "buttonBox");
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    formLayout->addWidget(buttonBox);

    // setupList comes first so that the list becomes the left pane of the splitter.
    // setupProperties creates stackW, which both page methods need, and the SQL page must be added
    // before the others to get index 0.
    setupList(dialog);
    setupProperties(dialog);
    setupSqlPage();
    setupOtherPages();

    // Needs every widget of the four methods above, because it writes to all of the pages, tabs
    // and combo boxes without null checks.
    retranslateUi(dialog);
    // accept and reject are virtual, so a dialog class that overrides them gets its own version
    // called from these connections.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Page 0 is the SQL page, which agrees with the type box, whose first entry, also index 0, is
    // the SQL query.
    stackW->setCurrentIndex(0);
    tabWidget->setCurrentIndex(0);
    // Connects slots named on_<object name>_<signal> to the children with those object names. It
    // has to come after the widgets are created and named, since it searches only the children
    // that exist at this moment.
    QMetaObject::connectSlotsByName(dialog);
}

void PxdDataSourceDialogUi::setupList(QDialog *)
{
    gbDSList = named<QGroupBox>(splitter, "gbDSList");
    splitter->addWidget(gbDSList);
    auto *layout = new QVBoxLayout(gbDSList);
    listDS = named<QListView>(gbDSList, "listDS");
    layout->addWidget(listDS);
    // Created without a parent; addLayout below hands it over to the group box's layout, which
    // then owns it.
    auto *layBtn = new QHBoxLayout;
    layBtn->setObjectName(QStringLiteral("layBtn"));
    btnAdd = iconButton(gbDSList, "btnAdd", "add");
    btnRemove = iconButton(gbDSList, "btnRemove", "delete");
    layBtn->addWidget(btnAdd);
    layBtn->addWidget(btnRemove);
    // Takes up the spare width, so the two buttons stay together at the left edge.
    layBtn->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(layBtn);
}

// Fills the right pane. The fields in gbDS apply whatever the type is, while the fields for a
// single type go into the pages of stackW, so a new common property belongs in this grid and not
// on a page.
void PxdDataSourceDialogUi::setupProperties(QDialog *)
{
    auto *right = new QWidget(splitter);
    splitter->addWidget(right);
    auto *rightLayout = new QVBoxLayout(right);
    // The pane is only a container, and its own margins would inset its content compared with the
    // list's group box beside it.
    rightLayout->setContentsMargins(0, 0, 0, 0);
    gbDS = named<QGroupBox>(right, "gbDS");
    rightLayout->addWidget(gbDS);
    gridLayout1 = new QGridLayout(gbDS);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    // Even columns hold labels and odd ones fields, with stretch 1:2:1:2. Of 600 pixels to share
    // out, labels would get about 100 each and fields about 200 each, as far as minimum sizes
    // allow.
    for (int column = 0; column < 4; ++column)
        gridLayout1->setColumnStretch(column, column % 2 == 0 ? 1 : 2);

    label_4 = newLabel(gbDS, "label_4");
    comboDsType = combo(gbDS, "comboDsType", 6);
    cbEnabled = named<QCheckBox>(gbDS, "cbEnabled");
    gridLayout1->addWidget(label_4, 1, 0);
    gridLayout1->addWidget(comboDsType, 1, 1);
    gridLayout1->addWidget(cbEnabled, 1, 3);

    label_2 = newLabel(gbDS, "label_2");
    dsID = named<QLineEdit>(gbDS, "dsID");
    lblParentID = newLabel(gbDS, "lblParentID");
    wParentDataSource = named<QLineEdit>(gbDS, "wParentDataSource");
    gridLayout1->addWidget(label_2, 2, 0);
    gridLayout1->addWidget(dsID, 2, 1);
    gridLayout1->addWidget(lblParentID, 2, 2);
    gridLayout1->addWidget(wParentDataSource, 2, 3);

    label_18 = newLabel(gbDS, "label_18");
    // The delegate moves combo boxes' indexes, not their texts, so the position of an entry is its
    // meaning. The four entries must stay in step with the list in retranslateUi, and reordering
    // them there would change what an existing index stands for.
    comboRole = combo(gbDS, "comboRole", 4);
    label_24 = newLabel(gbDS, "label_24");
    spPKColIndex = named<QSpinBox>(gbDS, "spPKColIndex");
    // The spin box clamps to this range, so a value of 120 set from outside would show, and be
    // read back, as 99.
    spPKColIndex->setRange(0, 99);
    gridLayout1->addWidget(label_18, 3, 0);
    gridLayout1->addWidget(comboRole, 3, 1);
    gridLayout1->addWidget(label_24, 3, 2);
    gridLayout1->addWidget(spPKColIndex, 3, 3);

    label_9 = newLabel(gbDS, "label_9");
    comboLocation = combo(gbDS, "comboLocation", 5);
    cbEmpty = named<QCheckBox>(gbDS, "cbEmpty");
    gridLayout1->addWidget(label_9, 4, 0);
    gridLayout1->addWidget(comboLocation, 4, 1);
    gridLayout1->addWidget(cbEmpty, 4, 2);

    lblFilename = newLabel(gbDS, "lblFilename");
    filenameurl = named<QLineEdit>(gbDS, "filenameurl");
    gridLayout1->addWidget(lblFilename, 6, 0);
    gridLayout1->addWidget(filenameurl, 6, 1, 1, 3);

    stackW = named<QStackedWidget>(right, "stackW");
    // The stretch of 1 gives extra height to the pages, while the common properties above keep
    // their preferred height.
    rightLayout->addWidget(stackW, 1);
}

// Builds page 0 with its three tabs: query, connection and test. The tabs are added without
// titles, and retranslateUi later addresses them by number, so a tab inserted between them shifts
// the titles unless the numbers there change as well.
void PxdDataSourceDialogUi::setupSqlPage()
{
    pageSQL = page(stackW, "pageSQL");
    auto *pageLayout = new QVBoxLayout(pageSQL);
    tabWidget = named<QTabWidget>(pageSQL, "tabWidget");
    pageLayout->addWidget(tabWidget);

    tabQuery = named<QWidget>(tabWidget, "tabQuery");
    tabWidget->addTab(tabQuery, QString());
    auto *queryLayout = new QVBoxLayout(tabQuery);
    gbID = named<QGroupBox>(tabQuery, "gbID");
    auto *idLayout = new QHBoxLayout(gbID);
    label_17 = newLabel(gbID, "label_17");
    connID = named<QLineEdit>(gbID, "connID");
    // The field starts locked, in line with the private connection group, which also starts
    // disabled, and with cbPrivateConn, which starts unchecked. Nothing in the form itself changes
    // these states afterwards.
    connID->setEnabled(false);
    idLayout->addWidget(label_17);
    idLayout->addWidget(connID, 1);
    queryLayout->addWidget(gbID);
    gbQuery = named<QGroupBox>(tabQuery, "gbQuery");
    auto *editorLayout = new QVBoxLayout(gbQuery);
    queryEditor = named<QPlainTextEdit>(gbQuery, "queryEditor");
    editorLayout->addWidget(queryEditor);
    auto *testRow = new QHBoxLayout;
    // Placed before the button, the spacer pushes it to the right edge under the editor.
    testRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnTestQuery = iconButton(gbQuery, "btnTestQuery", "run");
    testRow->addWidget(btnTestQuery);
    editorLayout->addLayout(testRow);
    queryLayout->addWidget(gbQuery, 1);

    tabConn = named<QWidget>(tabWidget, "tabConn");
    tabWidget->addTab(tabConn, QString());
    auto *connLayout = new QVBoxLayout(tabConn);
    groupBox_2 = named<QGroupBox>(tabConn, "groupBox_2");
    auto *optionsLayout = new QGridLayout(groupBox_2);
    label = named<QLabel>(groupBox_2, "label");
    connectOpt = named<QLineEdit>(groupBox_2, "connectOpt");
    cbFwOnly = named<QCheckBox>(groupBox_2, "cbFwOnly");
    cbForceUpdateStepBackRel = named<QCheckBox>(groupBox_2, "cbForceUpdateStepBackRel");
    cbForceUpdateStepBackRel->setEnabled(false);
    cbPrivateConn = named<QCheckBox>(groupBox_2, "cbPrivateConn");
    optionsLayout->addWidget(label, 0, 0);
    optionsLayout->addWidget(connectOpt, 0, 1);
    optionsLayout->addWidget(cbFwOnly, 1, 0, 1, 2);
    optionsLayout->addWidget(cbForceUpdateStepBackRel, 2, 0, 1, 2);
    optionsLayout->addWidget(cbPrivateConn, 3, 0, 1, 2);
    connLayout->addWidget(groupBox_2);

    gbConnection = named<QGroupBox>(tabConn, "gbConnection");
    // Disabling the group disables everything inside it, including btnTestConn, so a connection
    // test cannot be started from the button until the group is enabled.
    gbConnection->setEnabled(false);
    auto *grid = new QGridLayout(gbConnection);
    label_16 = newLabel(gbConnection, "label_16");
    cDriver = named<QComboBox>(gbConnection, "cDriver");
    // These are Qt SQL driver names, identifiers rather than words for the user. They are
    // therefore filled in here and left out of retranslateUi, as a translated name would no longer
    // match a driver.
    cDriver->addItems({"QPSQL", "QMYSQL", "QOCI", "QODBC", "QDB2", "QTDS", "QSQLITE", "QIBASE", "QSQLITE2",
                       "QSYMSQL"});
    label_8 = newLabel(gbConnection, "label_8");
    cPort = named<QSpinBox>(gbConnection, "cPort");
    cPort->setRange(0, 99999);
    label_3 = newLabel(gbConnection, "label_3");
    cHost = named<QLineEdit>(gbConnection, "cHost");
    label_5 = newLabel(gbConnection, "label_5");
    cDatabase = named<QLineEdit>(gbConnection, "cDatabase");
    label_6 = newLabel(gbConnection, "label_6");
    cUsername = named<QLineEdit>(gbConnection, "cUsername");
    label_7 = newLabel(gbConnection, "label_7");
    cPassword = named<QLineEdit>(gbConnection, "cPassword");
    // Masks only what is displayed; text() still returns the characters as typed.
    cPassword->setEchoMode(QLineEdit::Password);
    btnTestConn = named<QPushButton>(gbConnection, "btnTestConn");
    grid->addWidget(label_16, 0, 0);
    grid->addWidget(cDriver, 0, 1);
    grid->addWidget(label_8, 0, 2);
    grid->addWidget(cPort, 0, 3);
    grid->addWidget(label_3, 1, 0);
    grid->addWidget(cHost, 1, 1, 1, 3);
    grid->addWidget(label_5, 2, 0);
    grid->addWidget(cDatabase, 2, 1, 1, 3);
    grid->addWidget(label_6, 3, 0);
    grid->addWidget(cUsername, 3, 1, 1, 3);
    grid->addWidget(label_7, 4, 0);
    grid->addWidget(cPassword, 4, 1, 1, 3);
    grid->addWidget(btnTestConn, 5, 3);
    connLayout->addWidget(gbConnection);
    connLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    tabTester = named<QWidget>(tabWidget, "tabTester");
    tabWidget->addTab(tabTester, QString());
    auto *testLayout = new QVBoxLayout(tabTester);
    // No model is set here, so the view stays blank until one is assigned.
    sqlTestView = named<QTableView>(tabTester, "sqlTestView");
    testLayout->addWidget(sqlTestView);
}

// Adds the remaining five pages, index 1 to 5. Their order must follow the type box, so a page for
// a new type goes after the last one, together with a new entry and a higher count for
// comboDsType.
void PxdDataSourceDialogUi::setupOtherPages()
{
    pageText = page(stackW, "pageText");
    auto *textOuter = new QVBoxLayout(pageText);
    gbText = named<QGroupBox>(pageText, "gbText");
    textOuter->addWidget(gbText);
    auto *text = new QGridLayout(gbText);
    label_15 = newLabel(gbText, "label_15");
    comboTxtColumnSep = combo(gbText, "comboTxtColumnSep", 6);
    label_19 = newLabel(gbText, "label_19");
    delimCharTxt = named<QLineEdit>(gbText, "delimCharTxt");
    // Keeps the field about one character wide. This is a limit on the layout, not on the length
    // of the text.
    delimCharTxt->setMaximumWidth(30);
    label_23 = newLabel(gbText, "label_23");
    wEncoding = named<QLineEdit>(gbText, "wEncoding");
    cbColumnHeader = named<QCheckBox>(gbText, "cbColumnHeader");
    label_12 = newLabel(gbText, "label_12");
    wStaticText = named<QPlainTextEdit>(gbText, "wStaticText");
    text->addWidget(label_15, 0, 0);
    text->addWidget(comboTxtColumnSep, 0, 1);
    text->addWidget(label_19, 0, 2);
    text->addWidget(delimCharTxt, 0, 3);
    text->addWidget(label_23, 1, 0);
    text->addWidget(wEncoding, 1, 1);
    text->addWidget(cbColumnHeader, 1, 2, 1, 2);
    text->addWidget(label_12, 2, 0, 1, 4);
    text->addWidget(wStaticText, 3, 0, 1, 4);

    pageXML = page(stackW, "pageXML");
    auto *xmlOuter = new QVBoxLayout(pageXML);
    gbXML = named<QGroupBox>(pageXML, "gbXML");
    xmlOuter->addWidget(gbXML);
    auto *xml = new QVBoxLayout(gbXML);
    label_10 = newLabel(gbXML, "label_10");
    staticXML = named<QPlainTextEdit>(gbXML, "staticXML");
    xml->addWidget(label_10);
    xml->addWidget(staticXML);

    pageList = page(stackW, "pageList");
    auto *listOuter = new QVBoxLayout(pageList);
    gbStringList = named<QGroupBox>(pageList, "gbStringList");
    listOuter->addWidget(gbStringList);
    // Absorbs the spare height, so the two rows of fields stay at the top of the page; the pages
    // with a large editor need no such spacer.
    listOuter->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *list = new QGridLayout(gbStringList);
    label_11 = newLabel(gbStringList, "label_11");
    stringListID = named<QLineEdit>(gbStringList, "stringListID");
    label_20 = newLabel(gbStringList, "label_20");
    comboSlColumnSep = combo(gbStringList, "comboSlColumnSep", 6);
    label_21 = newLabel(gbStringList, "label_21");
    delimCharSl = named<QLineEdit>(gbStringList, "delimCharSl");
    delimCharSl->setMaximumWidth(30);
    list->addWidget(label_11, 0, 0);
    list->addWidget(stringListID, 0, 1, 1, 3);
    list->addWidget(label_20, 1, 0);
    list->addWidget(comboSlColumnSep, 1, 1);
    list->addWidget(label_21, 1, 2);
    list->addWidget(delimCharSl, 1, 3);

    pageModel = page(stackW, "pageModel");
    auto *modelOuter = new QVBoxLayout(pageModel);
    gbModel = named<QGroupBox>(pageModel, "gbModel");
    modelOuter->addWidget(gbModel);
    auto *model = new QGridLayout(gbModel);
    label_13 = newLabel(gbModel, "label_13");
    modelID = named<QLineEdit>(gbModel, "modelID");
    cbUseModelAppearance = named<QCheckBox>(gbModel, "cbUseModelAppearance");
    label_22 = newLabel(gbModel, "label_22");
    wItemModelSpec = named<QPlainTextEdit>(gbModel, "wItemModelSpec");
    model->addWidget(label_13, 0, 0);
    model->addWidget(modelID, 0, 1);
    model->addWidget(cbUseModelAppearance, 1, 0, 1, 2);
    model->addWidget(label_22, 2, 0, 1, 2);
    model->addWidget(wItemModelSpec, 3, 0, 1, 2);

    pageCustom = page(stackW, "pageCustom");
    auto *customOuter = new QVBoxLayout(pageCustom);
    gbCustom = named<QGroupBox>(pageCustom, "gbCustom");
    customOuter->addWidget(gbCustom);
    auto *custom = new QVBoxLayout(gbCustom);
    groupBox_4 = named<QGroupBox>(gbCustom, "groupBox_4");
    auto *options = new QGridLayout(groupBox_4);
    options->setColumnStretch(0, 1);
    options->setColumnStretch(1, 5);
    label_14 = newLabel(groupBox_4, "label_14");
    customID = named<QLineEdit>(groupBox_4, "customID");
    customDescrLab = newLabel(groupBox_4, "customDescrLab");
    customDescr = named<QLineEdit>(groupBox_4, "customDescr");
    options->addWidget(label_14, 0, 0);
    options->addWidget(customID, 0, 1);
    options->addWidget(customDescrLab, 1, 0);
    options->addWidget(customDescr, 1, 1);
    custom->addWidget(groupBox_4);
    groupBox_3 = named<QGroupBox>(gbCustom, "groupBox_3");
    auto *columns = new QVBoxLayout(groupBox_3);
    columnView = named<QTreeView>(groupBox_3, "columnView");
    columnView->setAlternatingRowColors(true);
    // A click on a header calls sort() on the model. With a standard item model that moves the
    // rows themselves, so a row number noted before a click may point to another row afterwards.
    columnView->setSortingEnabled(true);
    columnView->header()->setMinimumSectionSize(100);
    columnView->header()->setDefaultSectionSize(150);
    columns->addWidget(columnView);
    custom->addWidget(groupBox_3, 1);
}

// Sets the translated texts in one place, so it can be run again after a change of language
// without rebuilding widgets or losing a selection. It requires that setupUi has created
// everything. A text set elsewhere would keep its old language.
void PxdDataSourceDialogUi::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(uiText("Data source settings"));
    gbDSList->setTitle(uiText("Data sources"));
    btnAdd->setToolTip(uiText("Add"));
    btnRemove->setToolTip(uiText("Remove"));
    gbDS->setTitle(uiText("Data source properties"));
    label_4->setText(uiText("Data source type"));
    setItems(comboDsType, {uiText("SQL query"), uiText("Text"), uiText("XML"), uiText("String list"), uiText("Item model"),
                           uiText("Custom")});
    cbEnabled->setText(uiText("Enabled"));
    label_2->setText(uiText("Data source ID"));
    lblParentID->setText(uiText("Parent datasource"));
    label_18->setText(uiText("Opening/running role"));
    setItems(comboRole, {uiText("Begining of the report"), uiText("Child datasource (subquery)"), uiText("When group change"),
                         uiText("Subreport iteration")});
    label_24->setText(uiText("Primary key column index"));
    label_9->setText(uiText("Location type"));
    setItems(comboLocation, {uiText("Static"), uiText("File"), uiText("Http"), uiText("Ftp"), uiText("Parameter")});
    cbEmpty->setText(uiText("Allow empty data source"));
    lblFilename->setText(uiText("File name"));

    // The numbers follow the addTab calls in setupSqlPage: 0 query, 1 connection, 2 test.
    tabWidget->setTabText(0, uiText("SQL Query"));
    tabWidget->setTabText(1, uiText("Database connection"));
    tabWidget->setTabText(2, uiText("Query test"));
    gbID->setTitle(uiText("Identification"));
    label_17->setText(uiText("Connection ID"));
    // A connection name is an identifier, so it is taken from the shared constant and not
    // translated. Being set here, it is written again each time this method runs.
    connID->setText(QLatin1String(ZlbProgramDataSource::kDefaultConnection));
    gbQuery->setTitle(uiText("Query"));
    btnTestQuery->setText(uiText("Test Query"));
    groupBox_2->setTitle(uiText("Options"));
    label->setText(uiText("Connection options"));
    cbFwOnly->setText(uiText("Forward only mode"));
    cbForceUpdateStepBackRel->setText(uiText("Force update on stepping backward in relation"));
    cbPrivateConn->setText(uiText("Use private database connection"));
    gbConnection->setTitle(uiText("Private connection parameters"));
    label_16->setText(uiText("Driver"));
    label_8->setText(uiText("Port"));
    // Qt shows this text in place of the number when the box is at its minimum, here 0. Raising
    // the minimum in setupSqlPage would move the text to that other value and leave no way to
    // enter 0.
    cPort->setSpecialValueText(uiText("Default"));
    label_3->setText(uiText("Host"));
    label_5->setText(uiText("Database"));
    label_6->setText(uiText("Username"));
    label_7->setText(uiText("Password"));
    btnTestConn->setText(uiText("Test"));

    // Translated once and used for both delimiter boxes, so an index means the same delimiter in
    // each.
    QStringList delimiters;
    // uiText takes a char pointer, and the temporary byte array behind it lives until the end of
    // the statement, long enough for the lookup. Entries have to stay within Latin-1, as other
    // characters would be lost in the conversion and the key would not be found.
    for (const QString &item : kDelimiterItems)
        delimiters << uiText(item.toLatin1().constData());
    gbText->setTitle(uiText("Text datasource"));
    label_15->setText(uiText("Column delimiter:"));
    setItems(comboTxtColumnSep, delimiters);
    label_19->setText(uiText("Custom delimiter character:"));
    label_23->setText(uiText("Encoding"));
    cbColumnHeader->setText(uiText("First row as column header"));
    label_12->setText(uiText("Static text:"));
    gbXML->setTitle(uiText("XML datasource"));
    label_10->setText(uiText("Static XML string"));
    gbStringList->setTitle(uiText("QStringList datasource"));
    label_11->setText(uiText("String list ID:"));
    label_20->setText(uiText("Column delimiter:"));
    setItems(comboSlColumnSep, delimiters);
    label_21->setText(uiText("Custom delimiter character:"));
    gbModel->setTitle(uiText("Item model datasource"));
    label_13->setText(uiText("Item model ID"));
    cbUseModelAppearance->setText(uiText("Use model appearance roles"));
    label_22->setText(uiText("Relation Data Specification"));
    gbCustom->setTitle(uiText("Custom datasource"));
    groupBox_4->setTitle(uiText("Options"));
    label_14->setText(uiText("Custom specification:"));
    customDescrLab->setText(uiText("Description:"));
    groupBox_3->setTitle(uiText("Columns"));
}
