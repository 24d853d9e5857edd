/*
 * Drives the dialog that asks for a new report's name, kind and description transform, with
 * simulated keys and clicks on children found by object name. Each test shows a dialog of its own,
 * so no state passes between them. A save with a name closes the dialog as accepted and hands over
 * the three choices; until then the name it reports stays empty, whatever has been typed.
 */
#include "report/program/zlbnewreportdlg.h"

#include "support/modalanswerer.h"
#include "support/namedchild.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

class tst_ZlbNewReportDlg : public QObject
{
    Q_OBJECT

private:

    // Uses show() and not exec(), which would block until the dialog closes. The caller owns the
    // dialog.
    static std::unique_ptr<ZlbNewReportDlg> shown()
    {
        std::unique_ptr<ZlbNewReportDlg> dialog(new ZlbNewReportDlg);
        dialog->show();
        return dialog;
    }

private slots:
    void opensAtDesignedSize()
    {
        auto dialog = shown();
        QCOMPARE(dialog->windowTitle(), QString("New report"));
        QVERIFY(dialog->width() >= 588);
        QVERIFY(dialog->height() >= 248);
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(dialog->focusWidget(), namedChild<QLineEdit>(dialog.get(), "lne_Name"));
        auto *kinds = namedChild<QComboBox>(dialog.get(), "cmb_GridType");
        QCOMPARE(kinds->count(), 6);
        QCOMPARE(kinds->itemText(3), QString("Erasable device"));
        // A combo box has a line edit only while it is editable, so this expects an editable box
        // whose text cannot be typed over.
        QVERIFY(kinds->lineEdit()->isReadOnly());
        auto *transforms = namedChild<QComboBox>(dialog.get(), "cmb_ErrorCodes");
        // The index is the transform number: 0 is the plain description and 10 is "Transform10".
        QCOMPARE(transforms->count(), 11);
        QCOMPARE(transforms->itemText(0), QString("Description"));
        QCOMPARE(transforms->itemText(10), QString("Transform10"));
    }

    void emptyNameWarns()
    {
        auto dialog = shown();
        auto *name = namedChild<QLineEdit>(dialog.get(), "lne_Name");
        // Takes the focus away from the name, so that the last check proves the warning brings it
        // back.
        namedChild<QPushButton>(dialog.get(), "btn_Cancel")->setFocus();
        // The answer must be queued before the click, because the modal box holds up the click
        // until it is closed.
        ModalAnswerer script;
        script.thenAnswer(QMessageBox::Ok);
        QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Save"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.at(0).title, QString("New report"));
        QCOMPARE(script.boxes.at(0).text, QString("Report name is empty\nPlease type in a name"));
        QVERIFY(dialog->isVisible());
        // Rejected is also the result of a dialog that has not finished, so only together with the
        // visibility check does it show that the dialog is still open.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(dialog->reportName(), QString());
        QCOMPARE(dialog->focusWidget(), name);
    }

    void blanksAreAName()
    {
        auto dialog = shown();
        // The name is not trimmed: three blanks count as a name and come back unchanged.
        QTest::keyClicks(namedChild<QLineEdit>(dialog.get(), "lne_Name"), QStringLiteral("   "));
        namedChild<QComboBox>(dialog.get(), "cmb_GridType")->setCurrentIndex(5);
        namedChild<QComboBox>(dialog.get(), "cmb_ErrorCodes")->setCurrentIndex(10);
        QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Save"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->reportName(), QString("   "));
        QCOMPARE(dialog->showInKind(), 5);
        QCOMPARE(dialog->descriptionTransform(), 10);
    }

    void returnKeepsDialogOpen()
    {
        auto dialog = shown();
        auto *name = namedChild<QLineEdit>(dialog.get(), "lne_Name");
        QTest::keyClicks(name, QStringLiteral("Label"));
        // QDialog normally clicks its default button on Return and on the keypad's Enter, so both
        // keys are tried.
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Enter);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(dialog->reportName(), QString());
    }

    void copyIsPreset()
    {
        auto dialog = shown();
        // The numbers are list indexes: kind 3 is "Erasable device" and transform 4 is
        // "Transform4". Saving without touching anything must return the same two.
        dialog->prepareCopy(QStringLiteral("Label"), 3, 4);
        QCOMPARE(namedChild<QLineEdit>(dialog.get(), "lne_Name")->text(), QString("Copy of Label"));
        QCOMPARE(namedChild<QComboBox>(dialog.get(), "cmb_GridType")->currentText(), QString("Erasable device"));
        QCOMPARE(namedChild<QComboBox>(dialog.get(), "cmb_ErrorCodes")->currentText(), QString("Transform4"));
        QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Save"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->reportName(), QString("Copy of Label"));
        QCOMPARE(dialog->showInKind(), 3);
        QCOMPARE(dialog->descriptionTransform(), 4);
    }

    void cancelChoosesNothing()
    {
        auto dialog = shown();
        QTest::keyClicks(namedChild<QLineEdit>(dialog.get(), "lne_Name"), QStringLiteral("Label"));
        QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Cancel"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->reportName(), QString());
    }
};

QTEST_MAIN(tst_ZlbNewReportDlg)
#include "tst_zlbnewreportdlg.moc"
