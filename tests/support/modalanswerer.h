#pragma once

// Answers the windows that code under test opens while a test waits in it,
// so that a code path with modal dialogs and message boxes runs unattended.
//
// Two kinds of answers, freely mixed on one answerer:
// - steps, taken in order: each waits for a window it matches, acts on it
//   once and is done; a step may open further windows that later steps (or
//   rules) answer; finished() says that all steps ran;
// - standing rules, kept while the answerer lives: each acts on every window
//   it matches (press a button of every message box, hand every dialog of a
//   class to a handler or reject it).
// A window goes to the next step when that step matches it, else to the
// first rule that does. Every act runs from a call of its own, outside the
// polling timer, so that an act may open a nested event loop and the windows
// it opens are still answered. A window handed to an act stays in hand while
// the act waits and runs, so that no poll in between acts on it again; a
// window a rule left open is offered again a poll later, and one a step
// left open goes to the next step at once.
//
// Which windows a step or a rule sees is said with Match: only the active
// modal window, or any visible top-level window (a message box under another
// modal dialog, a non-modal preview).

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswerer : public QObject
{
public:
    enum class Match { ActiveModal, AnyWindow };

    struct Box {
        QString title{};
        QString text{};
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString informativeText{};
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    template <class W> using ActOn = std::function<void(W *)>;
    using When = std::function<bool(QWidget *)>;

    ModalAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        m_timer.start(kPollMs);
    }

    // --- Steps -------------------------------------------------------------

    // The next window of class W (and of that title, when one is given).
    template <class W>
    ModalAnswerer &then(ActOn<W> act, Match match = Match::ActiveModal, const QString &sTitle = QString())
    {
        static_assert(QtPrivate::HasQ_OBJECT_Macro<W>::Value, "windows are matched by their own class name");
        return thenWindow(W::staticMetaObject.className(),
                          [act](QWidget *pWidget) { act(static_cast<W *>(pWidget)); }, match, sTitle);
    }

    // The next window that inherits the class named (for classes a test cannot include).
    ModalAnswerer &thenWindow(const char *pClass, ActOn<QWidget> act, Match match = Match::ActiveModal,
                              const QString &sTitle = QString())
    {
        m_steps.append({wants(pClass, match, sTitle, When()), std::move(act)});
        return *this;
    }

    // The next message box: it is kept in boxes, then the button is clicked
    // (a box without that button is closed with it as result).
    ModalAnswerer &thenAnswer(QMessageBox::StandardButton button = QMessageBox::Ok,
                              Match match = Match::ActiveModal)
    {
        return then<QMessageBox>(
            [this, button](QMessageBox *pBox) {
                keep(pBox);
                if (QAbstractButton *pButton = pBox->button(button))
                    pButton->click();
                else
                    pBox->done(button);
            },
            match);
    }

    // The next file dialog of that title: what it proposed goes to proposals,
    // then sChoice is taken (takeFile()).
    ModalAnswerer &thenPickFile(const QString &sTitle, const QString &sChoice, Match match = Match::AnyWindow)
    {
        return then<QFileDialog>(
            [this, sChoice](QFileDialog *pDialog) {
                proposals << pDialog->selectedFiles().value(0);
                takeFile(pDialog, sChoice);
            },
            match, sTitle);
    }

    // Takes sChoice in a file dialog, typed as a user would (a save dialog
    // keeps its proposal over selectFile()); an empty choice cancels.
    static void takeFile(QFileDialog *pDialog, const QString &sChoice)
    {
        if (sChoice.isEmpty()) {
            pDialog->reject();
            return;
        }
        pDialog->setDirectory(QFileInfo(sChoice).absolutePath());
        if (auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            pEdit->setText(QFileInfo(sChoice).fileName());
        else
            pDialog->selectFile(QFileInfo(sChoice).fileName());
        static_cast<QDialog *>(pDialog)->accept(); // protected in QFileDialog
    }

    // True once every step has run to its end.
    bool finished() const { return m_steps.isEmpty() && m_nRunning == 0; }

    // --- Standing rules ----------------------------------------------------

    // Every message box: kept in boxes, then boxButton (set to button here,
    // a test may change it between boxes) is clicked; a box without it gets
    // its first button clicked.
    ModalAnswerer &pressOnEveryBox(QMessageBox::StandardButton button, Match match = Match::AnyWindow)
    {
        boxButton = button;
        return onEvery<QMessageBox>(
            [this](QMessageBox *pBox) {
                keep(pBox);
                QAbstractButton *pButton = pBox->button(boxButton);
                if (!pButton)
                    pButton = pBox->buttons().value(0);
                if (pButton)
                    pButton->click();
                else
                    pBox->done(boxButton);
            },
            match);
    }
    QMessageBox::StandardButton boxButton = QMessageBox::Ok;

    // Every message box: kept in boxes, then closed with Ok as its result,
    // whatever buttons it shows.
    ModalAnswerer &closeEveryBox(Match match = Match::AnyWindow)
    {
        return onEvery<QMessageBox>(
            [this](QMessageBox *pBox) {
                keep(pBox);
                pBox->done(QMessageBox::Ok);
            },
            match);
    }

    // Every dialog that inherits the class named goes to the handler;
    // without one it is rejected. Its class name is kept in dialogs.
    ModalAnswerer &onEveryDialog(const char *pClass, ActOn<QDialog> handler = ActOn<QDialog>(),
                                 Match match = Match::ActiveModal, When when = When())
    {
        m_rules.append({wants(pClass, match, QString(), std::move(when)), [this, handler](QWidget *pWidget) {
                            dialogs << QString::fromLatin1(pWidget->metaObject()->className());
                            auto *pDialog = static_cast<QDialog *>(pWidget);
                            if (handler)
                                handler(pDialog);
                            else
                                pDialog->reject();
                        }});
        return *this;
    }

    // Every dialog that inherits the class named is accepted or rejected.
    ModalAnswerer &onEveryDialog(const char *pClass, QDialog::DialogCode answer, Match match = Match::ActiveModal)
    {
        return onEveryDialog(
            pClass,
            [answer](QDialog *pDialog) {
                if (answer == QDialog::Accepted)
                    pDialog->accept();
                else
                    pDialog->reject();
            },
            match);
    }

    // Every window of class W that passes when (if given).
    template <class W>
    ModalAnswerer &onEvery(ActOn<W> act, Match match = Match::AnyWindow, When when = When())
    {
        static_assert(QtPrivate::HasQ_OBJECT_Macro<W>::Value, "windows are matched by their own class name");
        m_rules.append({wants(W::staticMetaObject.className(), match, QString(), std::move(when)),
                        [act](QWidget *pWidget) { act(static_cast<W *>(pWidget)); }});
        return *this;
    }

    // Every file or folder picker: its caption and filters are kept, then
    // sTarget (an absolute path, so that it does not depend on what the
    // picker's folder model has loaded) is typed into its name field and
    // taken. A warning the picker raises (a name it cannot find) is closed
    // and the picker is tried again.
    ModalAnswerer &pickEveryFile(const QString &sFolder, const QString &sTarget)
    {
        onEvery<QMessageBox>(
            [this](QMessageBox *pBox) {
                release(pBox->parentWidget());
                pBox->reject();
            },
            Match::ActiveModal, [](QWidget *pWidget) { return qobject_cast<QFileDialog *>(pWidget->parentWidget()); });
        return onEvery<QFileDialog>(
            [this, sFolder, sTarget](QFileDialog *pPicker) {
                pickerCaption = pPicker->windowTitle();
                pickerFilters = pPicker->nameFilters();
                pPicker->setDirectory(sFolder);
                pPicker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(sTarget);
                QMetaObject::invokeMethod(pPicker, "accept", Qt::QueuedConnection);
            },
            Match::AnyWindow,
            [](QWidget *pWidget) { return pWidget->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); });
    }

    // Lets a window in hand be matched again (one that an act left open on purpose).
    void release(QWidget *pWidget)
    {
        for (int i = m_inHand.size() - 1; i >= 0; --i) {
            if (m_inHand.at(i) == pWidget) {
                pWidget->removeEventFilter(this);
                m_inHand.removeAt(i);
            }
        }
    }

    // --- What was seen -----------------------------------------------------

    QList<Box> boxes;          // message boxes answered, in order
    QStringList proposals;     // what answered file dialogs proposed
    QString pickerCaption;     // the last picker's caption and filters
    QStringList pickerFilters;
    QStringList dialogs;       // class names of the dialogs handed to onEveryDialog()

    QStringList titles() const
    {
        QStringList result;
        for (const Box &box : boxes)
            result << box.title;
        return result;
    }
    QStringList texts() const
    {
        QStringList result;
        for (const Box &box : boxes)
            result << box.text;
        return result;
    }

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Hide)
            release(static_cast<QWidget *>(pWatched));
        return false;
    }

private:
    // Fast enough that a test does not wait on it, slow enough not to load the machine.
    static constexpr int kPollMs = 10;

    struct Answer {
        When matches;
        ActOn<QWidget> act;
    };

    static When wants(const char *pClass, Match match, const QString &sTitle, When when)
    {
        return [className = QByteArray(pClass), match, sTitle, when](QWidget *pWidget) {
            if (!pWidget->inherits(className.constData()))
                return false;
            if (match == Match::ActiveModal && QApplication::activeModalWidget() != pWidget)
                return false;
            if (!sTitle.isEmpty() && pWidget->windowTitle() != sTitle)
                return false;
            return !when || when(pWidget);
        };
    }

    void keep(QMessageBox *pBox)
    {
        QAbstractButton *pDefault = pBox->defaultButton();
        boxes.append({pBox->windowTitle(), pBox->text(), pBox->icon(), pBox->informativeText(),
                      pDefault ? pBox->standardButton(pDefault) : QMessageBox::NoButton});
    }

    bool inHand(QWidget *pWidget) const
    {
        for (const QPointer<QWidget> &pHeld : m_inHand) {
            if (pHeld == pWidget)
                return true;
        }
        return false;
    }

    void poll()
    {
        m_inHand.removeAll(QPointer<QWidget>());
        const QWidgetList widgets = QApplication::topLevelWidgets();
        bool bStepTaken = false;
        for (QWidget *pWidget : widgets) {
            if (!pWidget->isVisible() || inHand(pWidget))
                continue;
            if (!bStepTaken && !m_steps.isEmpty() && m_steps.first().matches(pWidget)) {
                bStepTaken = true;
                // Taken before it runs: a step that opens a nested event loop
                // never runs twice.
                ++m_nRunning;
                actLater(pWidget, m_steps.takeFirst().act, true);
                continue;
            }
            for (const Answer &rule : qAsConst(m_rules)) {
                if (rule.matches(pWidget)) {
                    actLater(pWidget, rule.act, false);
                    break;
                }
            }
        }
    }

    void actLater(QWidget *pWidget, const ActOn<QWidget> &act, bool bStep)
    {
        m_inHand.append(pWidget);
        pWidget->installEventFilter(this);
        QPointer<QWidget> pTarget(pWidget);
        QTimer::singleShot(0, this, [this, pTarget, act, bStep] {
            if (pTarget)
                act(pTarget);
            if (bStep) {
                // A later step may act on the same window (it stayed open).
                if (pTarget)
                    release(pTarget);
                --m_nRunning;
            } else if (pTarget) {
                // A window the act left open is offered to the rules again
                // after a poll, once what the act queued (a deferred click
                // or accept) has run: a rule may answer it anew.
                QTimer::singleShot(kPollMs, this, [this, pTarget] {
                    if (pTarget)
                        release(pTarget);
                });
            }
        });
    }

    QTimer m_timer;
    QList<Answer> m_steps;
    QList<Answer> m_rules;
    QList<QPointer<QWidget>> m_inHand;
    int m_nRunning = 0;
};
