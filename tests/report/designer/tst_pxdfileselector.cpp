/*
 * Checks the object that joins a line edit and a button into a file chooser. A click on the button
 * opens a modal QFileDialog chosen by the mode, and the accepted path lands in the line edit,
 * whose text changes are announced by fileNameChanged. The answerer has to exist before the click,
 * because the picker is opened and answered during it. Form builds the widgets and Picker keeps
 * what the dialog showed.
 */
#include "report/designer/pxdfileselector.h"
#include "support/modalanswerer.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A form with a name field and a "..." button, as the template chooser has.
struct Form
{
    // Members are initialised in the order of declaration, so the widget must stay first: the
    // others take it as parent or argument. It also owns and deletes the edit and the button.
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    QLineEdit *edit = new QLineEdit(widget.get());
    QToolButton *button = new QToolButton(widget.get());
    PxdFileSelector *selector = new PxdFileSelector(widget.get(), edit, button);

    Form()
    {
        auto *layout = new QVBoxLayout(widget.get());
        layout->addWidget(edit);
        layout->addWidget(button);
        widget->show();
    }
};

// What a picker showed before it was answered.
struct Picker
{
    // Stays false when no picker came up, which is what the tests with an unknown mode look for.
    bool opened = false;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString caption;
    QStringList filters;
    QString startFolder;
};

// Answers the file pickers that open while it lives: types the target into
// the name field and accepts, or cancels when the target is empty.
std::unique_ptr<ModalAnswerer> answerPickers(Picker &seen, const QString &target)
{
    auto pAnswerer = std::make_unique<ModalAnswerer>();
    // The Picker is captured by reference and so has to outlive the answerer; the tests declare it
    // first for that. The target is copied, so a temporary string will do.
    pAnswerer->pressOnEveryBox(QMessageBox::Cancel).onEveryDialog("QFileDialog", [&seen, target](QDialog *dialog) {
        auto *picker = static_cast<QFileDialog *>(dialog);
        seen.opened = true;
        seen.mode = picker->acceptMode();
        seen.caption = picker->windowTitle();
        seen.filters = picker->nameFilters();
        seen.startFolder = picker->directory().absolutePath();
        if (target.isEmpty()) {
            picker->reject();
            return;
        }
        // This is the name field inside Qt's own file dialog; a native dialog has no such child.
        picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target);
        // accept() is protected in QFileDialog, hence the call by name. Being queued, it runs from
        // the event loop after this handler has returned.
        QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
    });
    return pAnswerer;
}

} // namespace

class tst_PxdFileSelector : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void buttonOffersTheModesDialog_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("acceptMode");
        QTest::newRow("open") << int(PxdFileSelector::OpenFile) << int(QFileDialog::AcceptOpen);
        QTest::newRow("save") << int(PxdFileSelector::SaveFile) << int(QFileDialog::AcceptSave);
    }

    void buttonOffersTheModesDialog()
    {
        QFETCH(int, mode);
        QFETCH(int, acceptMode);
        // The open picker only takes a file that exists; the save picker one
        // that does not, so that it asks nothing more.
        const QString target = m_dir.filePath(QStringLiteral("template%1.tpl").arg(mode));
        // The mode is part of the file name, so the rows do not share a file. Removing it first
        // gives the save row a free name even if something was there.
        QFile::remove(target);
        if (acceptMode == QFileDialog::AcceptOpen) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Form form;
        form.selector->mode = mode;
        form.selector->caption = QStringLiteral("Template files");
        form.selector->filter = QStringLiteral("*.html *.xhtml *.xml *.txt *.csv *.xls *.tpl *.tmpl");
        // This file need not exist; only its folder matters, as the picker has to start there.
        form.edit->setText(m_dir.filePath(QStringLiteral("start.tpl")));
        // Connected after the start name is set, so that the one signal counted below is the
        // picker's.
        QSignalSpy changed(form.selector, &PxdFileSelector::fileNameChanged);

        Picker seen;
        auto answerer = answerPickers(seen, target);
        QTest::mouseClick(form.button, Qt::LeftButton);

        QVERIFY(seen.opened);
        QCOMPARE(int(seen.mode), acceptMode);
        QCOMPARE(seen.caption, QStringLiteral("Template files"));
        QCOMPARE(seen.filters, QStringList{form.selector->filter});
        QCOMPARE(seen.startFolder, QDir(m_dir.path()).absolutePath());
        QCOMPARE(form.edit->text(), target);
        QCOMPARE(form.selector->fileName(), target);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), target);
    }

    // Cancelling leaves the name alone and sends no signal. Modes other than open and save must
    // not open a picker at all.
    void cancelledOrUnknownModeKeepsTheName_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("offersPicker");
        QTest::newRow("open cancelled") << int(PxdFileSelector::OpenFile) << true;
        QTest::newRow("save cancelled") << int(PxdFileSelector::SaveFile) << true;
        QTest::newRow("mode 2") << 2 << false;
        QTest::newRow("mode -1") << -1 << false;
    }

    void cancelledOrUnknownModeKeepsTheName()
    {
        QFETCH(int, mode);
        QFETCH(bool, offersPicker);
        Form form;
        form.selector->mode = mode;
        form.edit->setText(QStringLiteral("kept.txt"));
        QSignalSpy changed(form.selector, &PxdFileSelector::fileNameChanged);

        Picker seen;
        auto answerer = answerPickers(seen, QString());
        QTest::mouseClick(form.button, Qt::LeftButton);

        QCOMPARE(seen.opened, offersPicker);
        QCOMPARE(form.edit->text(), QStringLiteral("kept.txt"));
        QCOMPARE(changed.size(), 0);
    }

    void everyChangeOfTheTextIsAnnounced()
    {
        Form form;
        QSignalSpy changed(form.selector, &PxdFileSelector::fileNameChanged);
        form.edit->setText(QStringLiteral("/srv/a.tpl"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("/srv/a.tpl"));

        form.edit->clear();
        form.edit->setFocus();
        QTest::keyClicks(form.edit, QStringLiteral("b.csv"));
        // One signal for setText, one for clear and one for each of the five characters of
        // "b.csv", so 7 in all.
        QCOMPARE(changed.size(), 1 + 1 + 5);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("b.csv"));
        QCOMPARE(form.selector->fileName(), QStringLiteral("b.csv"));
    }

    void readOnlyOnlyForOne_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("-1") << -1 << false;
    }

    // Only the value 1 means read-only; 2 and -1 count as writable, so the argument is not treated
    // as a plain truth value.
    void readOnlyOnlyForOne()
    {
        QFETCH(int, value);
        QFETCH(bool, readOnly);
        Form form;
        // Starts from the opposite state, so the call has to change something. With 2, for
        // example, the edit begins read-only and must become writable.
        form.edit->setReadOnly(!readOnly);
        form.selector->setReadOnly(value);
        QCOMPARE(form.edit->isReadOnly(), readOnly);
    }
};

QTEST_MAIN(tst_PxdFileSelector)
#include "tst_pxdfileselector.moc"
