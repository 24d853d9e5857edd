#pragma once

// What the shape, cross-table and table dialog tests share: a template with a
// line, a rectangle, an ellipse, a cross table over an item-model source and
// a table item in its detail, opened in a designer window offscreen; opening
// an item's dialog by a double click on its middle (a line's (4, 4) lies off
// the line); and answering the modal dialogs that open from it.

#include "documenttestsupport.h"

#include "report/designer/pxdsectionscene.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexxmldefwriter.h"
#include "report/items/pagrexcrosstabitem.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlineitem.h"
#include "report/items/pagrextableitem.h"
#include "support/modalanswerer.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <functional>

namespace ShapeTableTest {

// Ids of the fixture's data sources; "Hidden" is disabled, so no list offers it.
const char kCarsSource[] = "Cars";
const char kPartsSource[] = "Parts";
const char kHiddenSource[] = "Hidden";
const char kCarsModel[] = "cars";

inline PagrexItem *addItem(PagrexDef &definition, PagrexSection *section, const QString &tag, const QPointF &mm,
                           const QSizeF &size)
{
    PagrexItem *item = PagrexItemCreators::create(tag, &definition);
    item->itemData()->pos = mm;
    item->itemData()->size = size;
    section->addReportItem(item);
    return item;
}

inline QString fixtureText()
{
    PagrexDef definition;
    definition.options().setName(QStringLiteral("Shapes and tables"));
    for (const char *id : {kCarsSource, kPartsSource, kHiddenSource}) {
        auto *source = new PagrexItemModelDataSource(&definition);
        source->setId(QLatin1String(id));
        source->setModelId(QLatin1String(kCarsModel));
        source->setEnabled(qstrcmp(id, kHiddenSource) != 0);
        definition.sources().addDataSource(source);
    }
    definition.createPageHeader();
    PagrexSection *detail = definition.addDetail();
    detail->setHeight(80);
    auto *line = static_cast<PagrexLineItem *>(
        addItem(definition, detail, QStringLiteral("line"), QPointF(5, 5), QSizeF(20, 10)));
    line->setToX(25);
    line->setToY(15);
    addItem(definition, detail, QStringLiteral("rectangle"), QPointF(30, 5), QSizeF(20, 10));
    addItem(definition, detail, QStringLiteral("ellipse"), QPointF(55, 5), QSizeF(20, 10));
    auto *cross = static_cast<PagrexCrossTabItem *>(
        addItem(definition, detail, QStringLiteral("crosstab"), QPointF(5, 25), QSizeF(60, 20)));
    cross->setDataSource(QLatin1String(kPartsSource));
    addItem(definition, detail, QStringLiteral("table"), QPointF(5, 50), QSizeF(60, 20));
    definition.createPageFooter();
    QString text;
    PagrexXMLDefWriter writer(&text);
    writer.setDefinition(&definition);
    writer.writeReport();
    return text;
}

struct Fixture
{
    QTemporaryDir dir;
    QStandardItemModel cars;
    DocumentTest::Designer d;

    // The window with the template open; null document when it failed.
    bool open()
    {
        registerPagrexItems();
        cars.setColumnCount(2);
        cars.appendRow({new QStandardItem(QStringLiteral("Volvo")), new QStandardItem(QStringLiteral("3"))});
        const QString path = dir.filePath(QStringLiteral("shapes.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fixtureText().toUtf8()) < 0)
            return false;
        file.close();
        d = DocumentTest::openDesigner(false, [&](PxdDocument *doc) {
            doc->mainWindow()->reportDef()->lookups().addItemModel(QLatin1String(kCarsModel), &cars);
            return doc->openFile(path);
        });
        return d.doc != nullptr;
    }

    // The first item of the kind in the detail.
    PagrexItem *item(int type) const
    {
        const QList<PagrexItem *> items = d.scene(PagrexSection::Detail)->allReportItems();
        for (PagrexItem *i : items) {
            if (i->itemData()->itemType == type)
                return i;
        }
        return nullptr;
    }
};

// Runs `step` on the next modal dialog of the class that opens (a dialog
// opened from another one included).
template <typename T>
void onNextDialog(std::function<void(T *)> step)
{
    auto *answerer = new ModalAnswerer;
    answerer->setParent(qApp);
    answerer->then<T>([answerer, step](T *dialog) {
        answerer->deleteLater();
        step(dialog);
    });
}

// Double-clicks the item where it is shown and runs `step` on the dialog
// that opens; a dialog the step leaves open is cancelled. Returns the
// dialog's class name, empty when none opened.
inline QString editByDoubleClick(const DocumentTest::Designer &d, PagrexItem *item,
                                 const std::function<void(QDialog *)> &step)
{
    auto *scene = dynamic_cast<PxdSectionScene *>(item->scene());
    PxdDesignSection *section = scene ? d.doc->designSectionOf(scene) : nullptr;
    if (!section)
        return QString();
    PxdDesignArea *area = section->designArea();
    const QPoint at = area->mapFromScene(item->sceneBoundingRect().center());
    QString opened;
    onNextDialog<QDialog>([&opened, &step](QDialog *dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        step(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    QWidget *viewport = area->viewport();
    DocumentTest::mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    DocumentTest::mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    DocumentTest::mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    DocumentTest::mouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    return opened;
}

// The child of the dialog by object name and class, or null.
template <typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// The dialog's OK or Cancel.
inline QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(which);
}

// Gives the widget the focus and types over all its text.
inline void typeInto(QWidget *widget, const QString &text)
{
    widget->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
    else if (auto *box = qobject_cast<QAbstractSpinBox *>(widget))
        box->selectAll();
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClicks(widget, text);
}

// A click as the user gives it, near the left edge where boxes and choices
// answer: the widget takes the focus from the one that had it.
inline void clickOn(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

// The elements of the definition text with that tag, each as written.
inline QStringList elements(const QString &xml, const QString &tag)
{
    QStringList found;
    const QRegularExpression element(QStringLiteral("<%1\\b(?:[^>]*/>|.*?</%1>)").arg(tag),
                                     QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatchIterator it = element.globalMatch(xml);
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

} // namespace ShapeTableTest
