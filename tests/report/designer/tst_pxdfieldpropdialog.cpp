/*
 * Drives the field property dialog from the outside: a test opens a designer, puts a field on the
 * Detail section with placeField, double-clicks it and works the open dialog from a lambda. The
 * lambda copies what the dialog shows into locals and presses OK or Cancel; most comparisons
 * follow once the dialog has closed, where a failing QCOMPARE ends the test itself and not just
 * the lambda. OK must carry the edits into the field's data, while Cancel must leave the data
 * alone. TestFactory and LineAdapter stand in for an application that supplies its own editor
 * widgets.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdfieldexpwidget.h"
#include "report/designer/pxdfieldpropdialog.h"
#include "report/designer/pxdfieldtextedit.h"
#include "report/designer/pxditemeditoradapter.h"
#include "report/designer/pxditemwidgetfactory.h"
#include "report/designer/pxdlabeloptwidget.h"
#include "report/designer/pxdspectextoptwidget.h"

#include "report/engine/pagrexreportoptions.h"
#include "report/items/pagrexfielddata.h"
#include "report/items/pagrexfielditem.h"
#include "report/items/pagrexitemsregistration.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

// Places a field at a fixed spot in the Detail section and gives it a known expression. The cast
// is unchecked, so the type name "field" has to yield a PagrexFieldItem; initTestCase registers
// the item types before a test gets here.
PagrexFieldItem *placeField(const Designer &d)
{
    auto *field = static_cast<PagrexFieldItem *>(d.place(PagrexSection::Detail, QStringLiteral("field"), QPointF(10, 4)));
    // Replaces the whole translation map, so the field starts with "Grade" under "00" and nothing
    // else. widgetFactory relies on this text to see whether the expression was written.
    field->labelData()->translations = {{QStringLiteral("00"), QStringLiteral("Grade")}};
    return field;
}

// Reads the first column of the completer's model into a list. A null completer and a completer
// without a model both give an empty list, so a caller cannot tell the two apart.
QStringList completions(QCompleter *completer)
{
    QStringList words;
    QAbstractItemModel *model = completer ? completer->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        words << model->index(row, 0).data().toString();
    return words;
}

// Finds the expression pages by object name, which is "tab_" plus the language code, such as
// "tab_de". The list is empty when a factory's main editor takes their place, and value(0) is then
// null, so callers may only dereference it where pages are expected.
QList<PxdFieldExpWidget *> languagePages(QDialog *dialog)
{
    return dialog->findChildren<PxdFieldExpWidget *>(QRegularExpression(QStringLiteral("^tab_")));
}

// Moves the parameter "p" to and from a line edit.
class LineAdapter : public PxdItemEditorAdapter
{
public:
    void transfer(bool toItem) override
    {
        // An editor of another class, such as the plain "Extra" page, casts to null here and the
        // parameters stay untouched.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit)
            return;
        // True stores the typed text in the item's parameters, false fills the editor from them. A
        // missing "p" reads as an empty string.
        if (toItem)
            parameters->insert(QStringLiteral("p"), edit->text());
        else
            edit->setText(parameters->value(QStringLiteral("p")).toString());
    }
};

// A main editor (a line edit) when asked to, and an extra option page.
class TestFactory : public PxdItemWidgetFactory
{
public:
    // When false, role 0 gets no widget and the dialog keeps its language pages.
    bool withMainEditor = true;
    // Collects the items reported through itemEdited, so that a test can check both which item was
    // reported and how often.
    QList<PagrexItem *> edited;

    // Role 0 asks for the main editor and role 1 for an option page. Null is the answer for other
    // roles, and for role 0 when withMainEditor is off.
    QWidget *createWidget(PagrexItem *, int role, QWidget *parent) override
    {
        QWidget *widget = nullptr;
        if (role == 0 && withMainEditor) {
            widget = new QLineEdit(parent);
            // The test looks the editor up by this name, and takes its absence as the sign that
            // the language pages are in use.
            widget->setObjectName(QStringLiteral("factoryEditor"));
        } else if (role == 1) {
            widget = new QWidget(parent);
            // The window title is what the test expects to read as the title of the added option
            // tab.
            widget->setWindowTitle(QStringLiteral("Extra"));
        }
        // Only real widgets are recorded. The test later requires a list without null entries, so
        // a refused role must not add one.
        if (widget)
            editorWidgets << widget;
        return widget;
    }
    PxdItemEditorAdapter *createAdapter(PagrexItem *, QObject *) override { return new LineAdapter; }
    void itemEdited(PagrexItem *item) override { edited << item; }
};

} // namespace

class tst_PxdFieldPropDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void initTestCase() { registerPagrexItems(); }
    // Qt Test calls this before each test function and each data row, so no row starts with
    // settings left by the one before.
    void init() { clearSettings(); }

    // With the codes "00,de" there are two pages: the "00" page has the plain title and the other
    // carries its code in brackets. The page of the current language must be in front, and the
    // title bar must show the item's id.
    void pagesTitleAndKinds()
    {
        Designer d = openDesigner(false);
        PagrexReportLanguages languages;
        languages.setCodes(QStringLiteral("00,de"));
        languages.setCurrent(QStringLiteral("de"));
        d.doc->definition()->options().setLanguages(languages);
        PagrexFieldItem *field = placeField(d);
        field->itemData()->setId(QStringLiteral("F1"));
        QString title;
        QStringList titles;
        QString front;
        QList<int> kinds;
        bool buildShown = false;
        editByDoubleClick(d, PagrexSection::Detail, field, [&](QDialog *dialog) {
            title = dialog->windowTitle();
            // A tab page is a child of the stacked widget inside QTabWidget, so the tab widget
            // itself is two parents up.
            auto *tabs = qobject_cast<QTabWidget *>(languagePages(dialog).value(0)->parentWidget()->parentWidget());
            QVERIFY(tabs);
            titles = pageTitles(tabs);
            front = tabs->currentWidget()->objectName();
            // isHidden() looks at the button's own state, so the answer also holds for a page
            // behind the front tab, where isVisible() would be false.
            buildShown = !namedChild<QToolButton>(languagePages(dialog).value(0), "btnBuildExpr")->isHidden();
            kinds = reachable(namedChild<QComboBox>(dialog, "comboSourceType"));
            press(dialog, QDialogButtonBox::Cancel);
        });
        QCOMPARE(title, QStringLiteral("Field settings. ID:F1"));
        QCOMPARE(titles, (QStringList{"Field", "Field [de]"}));
        QCOMPARE(front, QStringLiteral("tab_de"));
        QVERIFY(buildShown);
        QCOMPARE(kinds, (QList<int>{1, 4, 8, 9, 10, 11}));
        // placeField sets no resource, so this is the value of a new field, and Cancel has to
        // leave it as it was.
        QCOMPARE(field->itemData()->resource, int(PagrexDataSourceResource));
    }

    // Choosing the parameter kind must give the expression editors a completer with the report's
    // parameter names, whatever the type of their values: one here is a number, the other a
    // string.
    void parameterKindCompletesParameterNames()
    {
        Designer d = openDesigner(false);
        d.window->reportDef()->addParameter(QStringLiteral("LotID"), 5);
        d.window->reportDef()->addParameter(QStringLiteral("Owner"), QStringLiteral("x"));
        PagrexReportLanguages languages;
        languages.setCodes(QStringLiteral("00,de"));
        d.doc->definition()->options().setLanguages(languages);
        PagrexFieldItem *field = placeField(d);
        QList<QStringList> words;
        QList<QCompleter *> completers;
        editByDoubleClick(d, PagrexSection::Detail, field, [&](QDialog *dialog) {
            auto *kinds = namedChild<QComboBox>(dialog, "comboSourceType");
            pick(kinds, PagrexParameterResource);
            // The combo index equals the enum value of the resource, which is why pick() can be
            // given the enum directly.
            QCOMPARE(kinds->currentIndex(), int(PagrexParameterResource));
            for (PxdFieldExpWidget *page : languagePages(dialog)) {
                // The words are copied while the dialog is open. The completer pointers are kept
                // only to compare them later and must not be followed once the dialog has closed.
                completers << page->editor()->completer();
                words << completions(page->editor()->completer());
            }
            retype(languagePages(dialog).value(0)->editor(), QStringLiteral("LotID"));
            press(dialog, QDialogButtonBox::Ok);
        });
        QCOMPARE(words.size(), 2);
        // Both language pages have to share one completer instead of each building its own.
        QVERIFY(completers.at(0) && completers.at(0) == completers.at(1));
        // The copy is sorted before comparing, so the order in which the completer offers the
        // names is left open.
        for (QStringList list : words) {
            list.sort();
            QCOMPARE(list, (QStringList{"LotID", "Owner"}));
        }
        QCOMPARE(field->itemData()->resource, int(PagrexParameterResource));
        QVERIFY(d.doc->definitionXml().contains(QStringLiteral("ftype=\"par\"")));
    }

    // A stored -1 means automatic and is shown as "Auto". The last two rows mark the upper limit:
    // 12 is taken as typed, while 13 ends as 1, the value left when the first digit is accepted
    // and the second refused.
    void precision_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // empty: left as it is
        QTest::addColumn<int>("expected");
        QTest::newRow("new field stays automatic") << -1 << "Auto" << "" << -1;
        QTest::newRow("kept") << 3 << "3" << "" << 3;
        QTest::newRow("typed") << -1 << "Auto" << "12" << 12;
        QTest::newRow("above the range") << 2 << "2" << "13" << 1;
    }

    void precision()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        Designer d = openDesigner(false);
        PagrexFieldItem *field = placeField(d);
        field->fieldData()->precision = stored;
        QString seen;
        editByDoubleClick(d, PagrexSection::Detail, field, [&](QDialog *dialog) {
            auto *decimals = namedChild<QSpinBox>(dialog, "spinDecimals");
            // Read before anything is typed, so it shows how the stored value was loaded. For the
            // rows that type nothing, OK then has to write that same value back: "Auto" must
            // return as -1 and "3" as 3.
            seen = decimals->text();
            if (!typed.isEmpty())
                retype(decimals, typed);
            press(dialog, QDialogButtonBox::Ok);
        });
        QCOMPARE(seen, shown);
        QCOMPARE(field->fieldData()->precision, expected);
    }

    // Changes settings on several option pages in one session and checks that each reaches the
    // field's data with a single OK. The argument "%1 kg" is shown but not edited, so it also
    // proves that untouched values survive.
    void formatsAndOptions()
    {
        Designer d = openDesigner(false);
        PagrexFieldItem *field = placeField(d);
        PagrexFieldData *data = field->fieldData();
        data->format = 'e';
        data->arg = QStringLiteral("%1 kg");
        data->description = QStringLiteral("Weight");
        // Taken before the edit, because the long expression typed below must not make the field
        // grow.
        const QSizeF size = field->sceneSize();
        QStringList autoTexts;
        QString shownFormat, shownArg, shownDescription;
        editByDoubleClick(d, PagrexSection::Detail, field, [&](QDialog *dialog) {
            auto *general = namedChild<PxdLabelOptWidget>(dialog, "tabGeneral");
            QVERIFY(!namedChild<QLineEdit>(general, "leDescription")->isHidden());
            QVERIFY(!namedChild<QCheckBox>(general, "cbHideRepeated")->isHidden());
            shownArg = namedChild<QLineEdit>(general, "argText")->text();
            shownDescription = namedChild<QLineEdit>(general, "leDescription")->text();
            toggle(namedChild<QCheckBox>(general, "cbHideRepeated"));
            retype(namedChild<QLineEdit>(general, "leDescription"), QStringLiteral("Net weight"));
            auto *options = namedChild<QTabWidget>(dialog, "tabWidgetOptions");
            // The option tabs are in the order General, Text, Numeric, Date/Time, so 2 is Numeric,
            // 1 is Text and 3 is Date/Time. Each tab is brought to the front before its editors
            // are used.
            clickTab(options, 2);
            autoTexts << namedChild<QSpinBox>(dialog, "spFieldWidth")->text();
            auto *format = namedChild<QLineEdit>(dialog, "formatChar");
            shownFormat = format->text();
            // Emptying the format character has to store '\0', not keep the former 'e'.
            retype(format, QString());
            toggle(namedChild<QCheckBox>(dialog, "cbFormating"));
            clickTab(options, 1);
            autoTexts << namedChild<QSpinBox>(dialog, "spCharLength")->text();
            retype(namedChild<QSpinBox>(dialog, "spCharLength"), QStringLiteral("8"));
            clickTab(options, 3);
            retype(namedChild<QLineEdit>(dialog, "dateFormat"), QStringLiteral("dd.MM.yyyy"));
            pick(namedChild<QComboBox>(dialog, "comboDataType"), 2);
            retype(languagePages(dialog).value(0)->editor(), QStringLiteral("A far longer expression than the field"));
            press(dialog, QDialogButtonBox::Ok);
        });
        QCOMPARE(autoTexts, (QStringList{"Auto", "Auto"}));
        QCOMPARE(shownFormat, QStringLiteral("e"));
        QCOMPARE(shownArg, QStringLiteral("%1 kg"));
        QCOMPARE(shownDescription, QStringLiteral("Weight"));
        QCOMPARE(data->format, '\0');
        QVERIFY(data->formatting);
        QVERIFY(data->hideRepeated);
        QCOMPARE(data->description, QStringLiteral("Net weight"));
        QCOMPARE(data->numChars, 8);
        QCOMPARE(data->dateFormat, QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(data->dataType(), int(PagrexData::Date));
        QCOMPARE(data->arg, QStringLiteral("%1 kg"));
        // A field keeps its size whatever its expression.
        QCOMPARE(field->sceneSize(), size);
        QVERIFY(d.doc->isModified());
    }

    // The parameter may change only in the first row, which has both a main editor and OK. In the
    // last row the expression changes instead.
    void widgetFactory_data()
    {
        QTest::addColumn<bool>("mainEditor");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("main editor, OK") << true << true;
        QTest::newRow("main editor, Cancel") << true << false;
        QTest::newRow("option page only") << false << true;
    }

    void widgetFactory()
    {
        QFETCH(bool, mainEditor);
        QFETCH(bool, accepted);
        Designer d = openDesigner(false);
        // The factory is declared after the designer and so is destroyed first. That is why the
        // window is given a null factory again as soon as the dialog has closed.
        TestFactory factory;
        factory.withMainEditor = mainEditor;
        factory.editorWidgets << nullptr; // left from an earlier field: cleared first
        d.window->setItemWidgetFactory(&factory);
        PagrexFieldItem *field = placeField(d);
        field->itemData()->parameters.insert(QStringLiteral("p"), QStringLiteral("old"));
        int pages = -1;
        QStringList optionTitles;
        QString shown, description;
        editByDoubleClick(d, PagrexSection::Detail, field, [&](QDialog *dialog) {
            pages = languagePages(dialog).size();
            optionTitles = pageTitles(namedChild<QTabWidget>(dialog, "tabWidgetOptions"));
            // Emitted while the dialog is open: the description field must follow the factory's
            // signal at once, as the next lines read it back.
            emit factory.descriptionChanged(QStringLiteral("From the factory"));
            auto *general = namedChild<PxdLabelOptWidget>(dialog, "tabGeneral");
            description = namedChild<QLineEdit>(general, "leDescription")->text();
            // With a main editor the edit goes to parameter "p", otherwise to the expression on
            // the only language page.
            if (auto *editor = dialog->findChild<QLineEdit *>(QStringLiteral("factoryEditor"))) {
                shown = editor->text();
                retype(editor, QStringLiteral("new"));
            } else {
                retype(languagePages(dialog).value(0)->editor(), QStringLiteral("Weight"));
            }
            press(dialog, accepted ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        d.window->setItemWidgetFactory(nullptr);
        QCOMPARE(pages, mainEditor ? 0 : 1);
        QCOMPARE(optionTitles, (QStringList{"General", "Text", "Numeric", "Date/Time", "Extra"}));
        QCOMPARE(description, QStringLiteral("From the factory"));
        // Two widgets with a main editor (the line edit and "Extra"), one without. Had the null
        // entry put in beforehand stayed, the counts would be 3 and 2.
        QCOMPARE(factory.editorWidgets.size(), mainEditor ? 2 : 1);
        QVERIFY(!factory.editorWidgets.contains(nullptr));
        QCOMPARE(shown, mainEditor ? QStringLiteral("old") : QString());
        const QString expectedParameter = mainEditor && accepted ? QStringLiteral("new") : QStringLiteral("old");
        QCOMPARE(field->itemData()->parameters.value(QStringLiteral("p")).toString(), expectedParameter);
        // OK reports the field exactly once, even when the factory supplied only an option page;
        // Cancel reports nothing.
        QCOMPARE(factory.edited, accepted ? QList<PagrexItem *>{field} : QList<PagrexItem *>{});
        // Without language pages the expression stays as it was.
        QCOMPARE(field->labelData()->translations.value(QStringLiteral("00")),
                 mainEditor || !accepted ? QStringLiteral("Grade") : QStringLiteral("Weight"));
    }

    // Changes the source kind, the data type and the expression, then cancels. Comparing the whole
    // definition as XML also catches a change in a property that the test does not name.
    void cancelWritesNothing()
    {
        Designer d = openDesigner(false);
        PagrexFieldItem *field = placeField(d);
        const QString before = d.doc->definitionXml();
        editByDoubleClick(d, PagrexSection::Detail, field, [&](QDialog *dialog) {
            pick(namedChild<QComboBox>(dialog, "comboSourceType"), PagrexTemplateResource);
            pick(namedChild<QComboBox>(dialog, "comboDataType"), 1);
            retype(languagePages(dialog).value(0)->editor(), QStringLiteral("changed"));
            press(dialog, QDialogButtonBox::Cancel);
        });
        QCOMPARE(d.doc->definitionXml(), before);
        // Placing the field does not mark the document as modified either, so a set flag here
        // would come from the dialog.
        QVERIFY(!d.doc->isModified());
    }
};

// The test class is declared in this source file, so its moc output has to be included below;
// without it the class's meta-object code would be missing at link time.
QTEST_MAIN(tst_PxdFieldPropDialog)
#include "tst_pxdfieldpropdialog.moc"
