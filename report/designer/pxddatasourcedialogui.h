/*
 * Gathers the widget pointers of one dialog form and the functions that build it, so that the
 * dialog's code reaches a control by member name. setupUi and retranslateUi are the entry points
 * and both take the dialog; the private steps divide the work into the source list, the common
 * properties, the SQL page and the remaining pages. The pointers start as null, so a control can
 * be used only after the build has assigned it. The struct has no destructor and deletes no
 * widget: lifetime rests with Qt's parent and child ownership, and a pointer kept past its dialog
 * dangles.
 */
#pragma once

// Forward declarations are enough because the struct holds only pointers; a source that calls into
// one of these widgets has to include its Qt header.
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTreeView;
class QVBoxLayout;
class QWidget;

// The form of "Data source settings", kept out of the dialog's header: the
// list of sources with Add and Remove on the left; on the right the common
// properties above one page per source type (SQL with its query, connection
// and test tabs, text, XML, string list, item model, custom). Only the
// dialog's sources include it.
struct PxdDataSourceDialogUi
{
    QVBoxLayout *formLayout = nullptr;
    QSplitter *splitter = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    QGroupBox *gbDSList = nullptr;
    QListView *listDS = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;

    QGroupBox *gbDS = nullptr;
    QGridLayout *gridLayout1 = nullptr;
    QLabel *label_4 = nullptr;
    QComboBox *comboDsType = nullptr;
    QCheckBox *cbEnabled = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *dsID = nullptr;
    QLabel *lblParentID = nullptr;
    QLineEdit *wParentDataSource = nullptr;
    QLabel *label_18 = nullptr;
    QComboBox *comboRole = nullptr;
    QLabel *label_24 = nullptr;
    QSpinBox *spPKColIndex = nullptr;
    QLabel *label_9 = nullptr;
    QComboBox *comboLocation = nullptr;
    QCheckBox *cbEmpty = nullptr;
    QLabel *lblFilename = nullptr;
    QLineEdit *filenameurl = nullptr;
    // Shows one page at a time. Controls on the hidden pages still exist and keep their contents,
    // so switching pages alone loses no input.
    QStackedWidget *stackW = nullptr;

    QWidget *pageSQL = nullptr;
    QTabWidget *tabWidget = nullptr;
    QWidget *tabQuery = nullptr;
    QGroupBox *gbID = nullptr;
    QLabel *label_17 = nullptr;
    QLineEdit *connID = nullptr;
    QGroupBox *gbQuery = nullptr;
    QPlainTextEdit *queryEditor = nullptr;
    QPushButton *btnTestQuery = nullptr;
    QWidget *tabConn = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QLabel *label = nullptr;
    QLineEdit *connectOpt = nullptr;
    QCheckBox *cbFwOnly = nullptr;
    QCheckBox *cbForceUpdateStepBackRel = nullptr;
    QCheckBox *cbPrivateConn = nullptr;
    QGroupBox *gbConnection = nullptr;
    QLabel *label_16 = nullptr;
    QComboBox *cDriver = nullptr;
    QLabel *label_8 = nullptr;
    // A spin box clamps values to its range, 0 to 99 by default, so a port such as 5432 fits only
    // once the maximum has been raised.
    QSpinBox *cPort = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *cHost = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *cDatabase = nullptr;
    QLabel *label_6 = nullptr;
    QLineEdit *cUsername = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *cPassword = nullptr;
    QPushButton *btnTestConn = nullptr;
    QWidget *tabTester = nullptr;
    // A view without data of its own, like listDS and columnView: it shows the model set on it and
    // does not take ownership of that model.
    QTableView *sqlTestView = nullptr;

    QWidget *pageText = nullptr;
    QGroupBox *gbText = nullptr;
    QLabel *label_15 = nullptr;
    QComboBox *comboTxtColumnSep = nullptr;
    QLabel *label_19 = nullptr;
    QLineEdit *delimCharTxt = nullptr;
    QLabel *label_23 = nullptr;
    QLineEdit *wEncoding = nullptr;
    QCheckBox *cbColumnHeader = nullptr;
    QLabel *label_12 = nullptr;
    QPlainTextEdit *wStaticText = nullptr;

    QWidget *pageXML = nullptr;
    QGroupBox *gbXML = nullptr;
    QLabel *label_10 = nullptr;
    QPlainTextEdit *staticXML = nullptr;

    QWidget *pageList = nullptr;
    QGroupBox *gbStringList = nullptr;
    QLabel *label_11 = nullptr;
    QLineEdit *stringListID = nullptr;
    QLabel *label_20 = nullptr;
    QComboBox *comboSlColumnSep = nullptr;
    QLabel *label_21 = nullptr;
    QLineEdit *delimCharSl = nullptr;

    QWidget *pageModel = nullptr;
    QGroupBox *gbModel = nullptr;
    QLabel *label_13 = nullptr;
    QLineEdit *modelID = nullptr;
    QCheckBox *cbUseModelAppearance = nullptr;
    QLabel *label_22 = nullptr;
    QPlainTextEdit *wItemModelSpec = nullptr;

    QWidget *pageCustom = nullptr;
    QGroupBox *gbCustom = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    QLabel *label_14 = nullptr;
    QLineEdit *customID = nullptr;
    QLabel *customDescrLab = nullptr;
    QLineEdit *customDescr = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QTreeView *columnView = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

private:
    void setupList(QDialog *dialog);
    void setupProperties(QDialog *dialog);
    // The two page steps get no dialog and can reach the form only through the members, so a
    // member they use must be assigned before they run.
    void setupSqlPage();
    void setupOtherPages();
};
