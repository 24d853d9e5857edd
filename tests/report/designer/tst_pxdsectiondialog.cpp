/*
 * Checks the section properties dialog: which options each type of section offers, what OK stores,
 * how a new height resizes the section in the designer, and that Cancel changes nothing. Tests
 * start from the same report, built by everySection(). Some open the dialog by double-clicking an
 * empty spot of a section, with a lambda that works the modal dialog; others build it directly,
 * press OK and then call applyChanges() themselves. Results are read from the section object, and
 * for heights also from the widget that shows it.
 */
#include "itemdialogtestsupport.h"

#include "report/designer/pxdprintwhenpanel.h"
#include "report/designer/pxdsectiondialog.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexsectionpaging.h"
#include "report/engine/pagrexunitconverter.h"
#include "support/namedchild.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace DesignerTest;
using namespace DocumentTest;
using namespace ItemDialogTest;

namespace {

// The position in this array is the index into the lists of the type test. A new order needs the
// same change in the enabled and stored columns and in the list built from the section after OK.
const char *const kOptionBoxes[] = {"cbAutoHeight", "cbHideIfBlank", "cbNotAlone", "cbStartsOnNewPage", "cbAnchor"};

// A report with every kind of section the designer stacks: page and report
// header and footer, one detail and a group with header and footer.
Designer everySection()
{
    // The new document must already have a page header, a page footer and at least one detail:
    // only the other sections are created here, and the group is attached to the first detail.
    Designer d = openDesigner(false);
    PagrexDef *definition = d.doc->definition();
    definition->createReportHeader();
    definition->createReportFooter();
    PagrexGroup *group = definition->groups().addGroup(definition->details().first());
    group->setId(QStringLiteral("ByLot"));
    definition->groups().createGroupHeader(group)->setHeight(6);
    definition->groups().createGroupFooter(group)->setHeight(6);
    // The sections were created on the definition, so the designer's stack is arranged after the
    // last of them. Tests then look the sections up by type.
    d.doc->arrangeSections();
    // Clears what the setup may have marked, so that a later check of the flag speaks about the
    // dialog alone.
    d.doc->setModified(false);
    return d;
}

// Every option of the section switched on, so that a check box the dialog
// clears shows.
void allOptionsOn(PagrexSection *section)
{
    // The first two options are kept on the section and the other three in its paging data, which
    // is why the tests read them from two places as well.
    section->setAutoHeight(true);
    section->setHideIfBlank(true);
    section->paging().notAlone = true;
    section->paging().startsOnNewPage = true;
    section->paging().anchorToPageFooter = true;
}

QCheckBox *box(QDialog *dialog, const char *name)
{
    return namedChild<QCheckBox>(dialog, name);
}

// A point of the section's design area with no item under it.
QPoint emptyPoint(const Designer &d, int type)
{
    // Turns scene coordinates into the view's pixel coordinates, which a simulated click needs.
    return d.section(type)->designArea()->mapFromScene(QPointF(3, 3));
}

} // namespace

class tst_PxdSectionDialog : public QObject
{
    Q_OBJECT

    ZlcMemoryCredentialStore m_store;

private slots:
    void init() { clearSettings(); }
    // Runs after every test and data row, also after a failed one. It closes modal dialogs that a
    // failure left open, from the innermost outwards, so that they do not block the next test.
    void cleanup()
    {
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
    }

    void sectionTypeDecidesTheOptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        // Enabled state of the five options, in the order of kOptionBoxes.
        QTest::addColumn<QList<bool>>("enabled");
        // What OK stores for them when all were on.
        QTest::addColumn<QList<bool>>("stored");
        QTest::addColumn<bool>("idReadOnly");
        // Shared by the types where OK keeps all five options, including those whose boxes are
        // disabled.
        const QList<bool> on{true, true, true, true, true};
        QTest::newRow("page header") << int(PagrexSection::PageHeader) << "Page header"
                                     << QList<bool>{true, true, false, false, false} << on << false;
        // Disabled and cleared are two different things. The page footer has all five boxes
        // disabled, but only the first two are cleared; the other three keep their true value
        // through OK.
        QTest::newRow("page footer") << int(PagrexSection::PageFooter) << "Page footer"
                                     << QList<bool>{false, false, false, false, false}
                                     << QList<bool>{false, false, true, true, true} << false;
        // The placeholder stands for the id of the first detail, which is known only at run time;
        // ByLot is the group id set in everySection().
        QTest::newRow("group header") << int(PagrexSection::GroupHeader) << "Group header [%1.ByLot]"
                                      << QList<bool>{true, true, true, false, false} << on << false;
        QTest::newRow("group footer") << int(PagrexSection::GroupFooter) << "Group footer [%1.ByLot]"
                                      << QList<bool>{true, true, false, false, true} << on << false;
        // Of the types listed, the detail is the one whose id cannot be edited.
        QTest::newRow("detail") << int(PagrexSection::Detail) << "Detail [%1]"
                                << QList<bool>{true, true, false, false, false} << on << true;
        QTest::newRow("report header") << int(PagrexSection::ReportHeader) << "Report header"
                                       << QList<bool>{true, true, false, false, false} << on << false;
        QTest::newRow("report footer") << int(PagrexSection::ReportFooter) << "Report footer"
                                       << QList<bool>{true, true, false, true, true} << on << false;
    }

    void sectionTypeDecidesTheOptions()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QList<bool>, enabled);
        QFETCH(QList<bool>, stored);
        QFETCH(bool, idReadOnly);
        Designer d = everySection();
        PagrexSection *section = d.scene(type);
        allOptionsOn(section);
        const QString detailId = d.doc->definition()->details().first()->id();

        // The lambda only collects values, and they are compared after the dialog has closed. A
        // QCOMPARE failing inside the lambda would return from the lambda before OK is pressed and
        // leave the dialog open.
        QString shownTitle;
        QList<bool> shownEnabled;
        QList<bool> shownChecked;
        bool shownReadOnly = false;
        const QString opened = doubleClickAt(d, type, emptyPoint(d, type), [&](QDialog *dialog) {
            shownTitle = namedChild<QLineEdit>(dialog, "leType")->text();
            shownReadOnly = namedChild<QLineEdit>(dialog, "leID")->isReadOnly();
            for (const char *name : kOptionBoxes) {
                shownEnabled << box(dialog, name)->isEnabled();
                shownChecked << box(dialog, name)->isChecked();
            }
            press(dialog, QDialogButtonBox::Ok);
        });

        QCOMPARE(opened, QStringLiteral("PxdSectionDialog"));
        // Titles without a placeholder come back from arg() unchanged, so one comparison serves
        // every row.
        QCOMPARE(shownTitle, title.arg(detailId));
        QCOMPARE(shownEnabled, enabled);
        // The boxes are compared with the stored column, not with the all-on state: an option the
        // type does not support is already unchecked when the dialog opens, before OK is pressed.
        QCOMPARE(shownChecked, stored);
        QCOMPARE(shownReadOnly, idReadOnly);
        const QList<bool> after{section->autoHeight(), section->hideIfBlank(), section->paging().notAlone,
                                section->paging().startsOnNewPage, section->paging().anchorToPageFooter};
        QCOMPARE(after, stored);
        // Nothing was edited in the dialog, so this also shows that OK by itself marks the
        // document.
        QVERIFY(d.doc->isModified());
    }

    void editsAndStoresTheSection()
    {
        Designer d = everySection();
        PagrexSection *section = d.scene(PagrexSection::ReportHeader);
        section->setId(QStringLiteral("Head"));
        section->setPrintWhen(QStringLiteral("$P{Show} == 1"));
        section->setHtmlOpt(QStringLiteral("class=\"head\""));
        section->setDescriptor(QStringLiteral("Contents"));

        // The dialog has a parent but lives on the stack. It is declared after the Designer and
        // therefore destroyed first, which takes it off the parent's list of children before the
        // parent could delete it.
        PxdSectionDialog dialog(d.doc, d.section(PagrexSection::ReportHeader), d.doc);
        dialog.show();
        auto *panel = namedChild<PxdPrintWhenPanel>(&dialog, "printWhenPanel");
        auto *printWhen = namedChild<QLineEdit>(panel, "printWhen");
        auto *htmlOptions = namedChild<QLineEdit>(panel, "htmlOptions");
        auto *descriptor = namedChild<QLineEdit>(panel, "tocDescriptor");
        QCOMPARE(printWhen->text(), QStringLiteral("$P{Show} == 1"));
        QCOMPARE(htmlOptions->text(), QStringLiteral("class=\"head\""));
        QCOMPARE(descriptor->text(), QStringLiteral("Contents"));
        // The panel in section mode: the print condition in front, the TOC
        // offered, no item identity or position.
        QCOMPARE(namedChild<QTabWidget>(panel, "tabWidget")->currentWidget(), namedChild<QWidget>(panel, "tabPrintWhen"));
        QVERIFY(namedChild<QWidget>(panel, "tabTOC")->isEnabled());
        QVERIFY(namedChild<QWidget>(panel, "tabHtml")->isEnabled());
        QVERIFY(!namedChild<QWidget>(panel, "tabId")->isEnabled());
        QVERIFY(!namedChild<QWidget>(panel, "tabDynPos")->isEnabled());

        auto *id = namedChild<QLineEdit>(&dialog, "leID");
        id->selectAll();
        QTest::keyClicks(id, QStringLiteral("Title"));
        // setText() reaches a field even while its tab is not in front, so the test need not
        // switch tabs.
        printWhen->setText(QStringLiteral("$P{Show} == 2"));
        htmlOptions->setText(QStringLiteral("id=\"t\""));
        descriptor->setText(QStringLiteral("Chapter"));
        press(&dialog, QDialogButtonBox::Ok);
        // The dialog was shown and not run with exec(), so result() is where the test sees that OK
        // accepted it. The values are written to the section by the call below.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.applyChanges();

        QCOMPARE(section->id(), QStringLiteral("Title"));
        QCOMPARE(section->printWhen(), QStringLiteral("$P{Show} == 2"));
        QCOMPARE(section->htmlOpt(), QStringLiteral("id=\"t\""));
        QCOMPARE(section->descriptor(), QStringLiteral("Chapter"));
    }

    void heightChangeResizesTheDesignSection_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("resized");
        QTest::newRow("20 to 30 mm") << 30.0 << true;
        // Must equal the height the test gives the section beforehand, or the row would no longer
        // stand for an unchanged height.
        QTest::newRow("unchanged") << 20.0 << false;
    }

    void heightChangeResizesTheDesignSection()
    {
        QFETCH(double, typed);
        QFETCH(bool, resized);
        Designer d = everySection();
        PxdDesignSection *ds = d.section(PagrexSection::Detail);
        ds->setSectionHeight(20);
        // The height set above is only the starting point, so the flag is cleared once more.
        d.doc->setModified(false);
        const int before = ds->height();
        // Created after the starting height is set, so a resize caused by the setup is not
        // counted.
        QSignalSpy resizes(ds, &PxdDesignSection::sectionResized);

        doubleClickAt(d, PagrexSection::Detail, emptyPoint(d, PagrexSection::Detail), [&](QDialog *dialog) {
            auto *height = namedChild<QDoubleSpinBox>(dialog, "spHeight");
            // Opens with the height focused and all of it selected, so typing replaces it.
            QCOMPARE(dialog->focusWidget(), height);
            // cleanText() leaves out any prefix or suffix of the box, so the selection is compared
            // with the bare number.
            QCOMPARE(height->findChild<QLineEdit *>()->selectedText(), height->cleanText());
            QTest::keyClicks(height, QString::number(typed));
            press(dialog, QDialogButtonBox::Ok);
        });

        QCOMPARE(ds->sectionScene()->height(), typed);
        const PagrexUnitConverter units;
        // Adds the pixel difference between 30 mm and 20 mm to the height measured before. That
        // way the result does not depend on what else the widget's height contains. The two
        // numbers repeat the typed height and the starting height and must change with them.
        const int expected = resized ? before + units.mmToPixel(30) - units.mmToPixel(20) : before;
        QCOMPARE(ds->height(), expected);
        // Typing the same height must not emit the signal at all, although OK still marks the
        // document as modified, as the last check shows.
        QCOMPARE(resizes.isEmpty(), !resized);
        QVERIFY(d.doc->isModified());
    }

    void toleranceSetsTheBreakRole_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("breakRole");
        QTest::newRow("0.5 mm") << 0.5 << int(PagrexSection::BreakWithTolerance);
        // A tolerance of zero does not switch the role back to another value; whatever role the
        // section had is kept.
        QTest::newRow("0 leaves it") << 0.0 << int(PagrexSection::BreakWithDetail);
    }

    void toleranceSetsTheBreakRole()
    {
        QFETCH(double, tolerance);
        QFETCH(int, breakRole);
        Designer d = everySection();
        PagrexSection *section = d.scene(PagrexSection::GroupFooter);
        // Both starting values differ from what the rows lead to: the role is not yet
        // BreakWithTolerance, and the tolerance of 3 makes a typed 0 a real change.
        section->paging().breakRole = PagrexSection::BreakWithDetail;
        section->paging().orphanedTolerance = 3;

        PxdSectionDialog dialog(d.doc, d.section(PagrexSection::GroupFooter), d.doc);
        dialog.show();
        auto *spin = namedChild<QDoubleSpinBox>(&dialog, "spOrphan");
        QCOMPARE(spin->value(), 3.0);
        QCOMPARE(spin->maximum(), 9999.0);
        QCOMPARE(namedChild<QDoubleSpinBox>(&dialog, "spHeight")->maximum(), 999.99);
        spin->setFocus();
        spin->selectAll();
        // The spin box reads numbers by locale, so the text is formatted the same way: 0.5 is
        // typed as "0.50", or as "0,50" where the decimal sign is a comma.
        QTest::keyClicks(spin, QLocale().toString(tolerance, 'f', 2));
        press(&dialog, QDialogButtonBox::Ok);
        dialog.applyChanges();

        QCOMPARE(section->paging().orphanedTolerance, tolerance);
        QCOMPARE(section->paging().breakRole, breakRole);
    }

    void cancelLeavesTheSectionUntouched()
    {
        Designer d = everySection();
        PxdDesignSection *ds = d.section(PagrexSection::PageHeader);
        PagrexSection *section = ds->sectionScene();
        section->setId(QStringLiteral("Top"));
        // These setters act on the section directly and the flag is not cleared afterwards, so the
        // final check also needs them to leave the document unmarked.
        section->setHeight(15);
        // Measured after the height is set, so a difference later can only come from the dialog.
        const int before = ds->height();

        const QString opened =
            doubleClickAt(d, PagrexSection::PageHeader, emptyPoint(d, PagrexSection::PageHeader),
                        [&](QDialog *dialog) {
                            QTest::keyClicks(namedChild<QDoubleSpinBox>(dialog, "spHeight"), QStringLiteral("40"));
                            namedChild<QLineEdit>(dialog, "leID")->setText(QStringLiteral("Other"));
                            // The option starts off, so a single click would store true if Cancel
                            // let the edits through.
                            box(dialog, "cbAutoHeight")->click();
                            namedChild<QDoubleSpinBox>(dialog, "spOrphan")->setValue(2);
                            press(dialog, QDialogButtonBox::Cancel);
                        });

        QCOMPARE(opened, QStringLiteral("PxdSectionDialog"));
        QCOMPARE(section->id(), QStringLiteral("Top"));
        QCOMPARE(section->height(), 15.0);
        QVERIFY(!section->autoHeight());
        QCOMPARE(section->paging().orphanedTolerance, 0.0);
        QCOMPARE(ds->height(), before);
        QVERIFY(!d.doc->isModified());
    }
};

QTEST_MAIN(tst_PxdSectionDialog)
#include "tst_pxdsectiondialog.moc"
