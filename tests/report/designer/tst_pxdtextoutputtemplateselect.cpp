#include "designertestsupport.h"

#include "report/designer/pxdtextoutputtemplateselect.h"
#include "support/namedchild.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace DesignerTest;

class tst_PxdTextOutputTemplateSelect : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        PxdTextOutputTemplateSelect dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("PxdTextOutputTemplateSelect"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text output template"));
        QVERIFY(dialog.width() >= 602);
        auto *name = namedChild<QLineEdit>(&dialog, "wFileName");
        QVERIFY(!name->isReadOnly());
        QCOMPARE(namedChild<QToolButton>(&dialog, "btnSelect")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.fileName(), QString());
    }

    // "..." offers existing template files and puts the chosen one into the
    // field, which is what the dialog hands on.
    void chooserPutsTheFileIntoTheField()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("rows.tpl"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        PxdTextOutputTemplateSelect dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QString caption;
        QStringList filters;
        bool opensExisting = false;
        onNextModal([&](QWidget *modal) {
            auto *picker = qobject_cast<QFileDialog *>(modal);
            if (!picker) {
                modal->close();
                return;
            }
            caption = picker->windowTitle();
            filters = picker->nameFilters();
            opensExisting = picker->acceptMode() == QFileDialog::AcceptOpen &&
                            picker->fileMode() == QFileDialog::ExistingFile;
            picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen);
            QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
        });
        QTest::mouseClick(namedChild<QToolButton>(&dialog, "btnSelect"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Template files"));
        QCOMPARE(filters, QStringList{QStringLiteral("*.html *.xhtml *.xml *.txt *.csv *.xls *.tpl *.tmpl")});
        QVERIFY(opensExisting);
        QCOMPARE(namedChild<QLineEdit>(&dialog, "wFileName")->text(), chosen);
        QCOMPARE(dialog.fileName(), chosen);
    }

    // A typed name is handed on as it stands, even one that names no file;
    // OK and Cancel end the dialog as accepted and rejected.
    void typedNameIsHandedOn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("missing file, OK") << QStringLiteral("/no/such/folder/page.html") << true;
        QTest::newRow("empty, OK") << QString() << true;
        QTest::newRow("name, Cancel") << QStringLiteral("page.html") << false;
    }
    void typedNameIsHandedOn()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        PxdTextOutputTemplateSelect dialog;
        onNextModal([&](QWidget *modal) {
            QTest::keyClicks(namedChild<QLineEdit>(modal, "wFileName"), typed);
            auto *buttons = namedChild<QDialogButtonBox>(modal, "buttonBox");
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(dialog.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.fileName(), typed);
    }
};

QTEST_MAIN(tst_PxdTextOutputTemplateSelect)
#include "tst_pxdtextoutputtemplateselect.moc"
