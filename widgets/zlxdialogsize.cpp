#include "widgets/zlxdialogsize.h"

#include <QEvent>
#include <QLayout>
#include <QSize>
#include <QWidget>

namespace {

void fit(QWidget *pDialog, const QSize &formSize)
{
    // Style sheets change the children's size hints once they are polished.
    pDialog->ensurePolished();
    if (QLayout *pLayout = pDialog->layout())
        pLayout->activate();
    pDialog->setMinimumSize(formSize.expandedTo(pDialog->minimumSizeHint()));
    pDialog->resize(pDialog->size().expandedTo(formSize).expandedTo(pDialog->sizeHint()));
}

// Fits the dialog again when it is shown: texts filled in after the form
// was built may need more room.
class FitOnShow : public QObject
{
public:
    FitOnShow(QWidget *pDialog, const QSize &formSize) : QObject(pDialog), m_formSize(formSize) {}

    bool eventFilter(QObject *pWatched, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pWatched == parent())
            fit(static_cast<QWidget *>(pWatched), m_formSize);
        return false;
    }

private:
    QSize m_formSize;
};

} // namespace

namespace ZlxDialogSize {

void fitAtLeast(QWidget *pDialog, const QSize &formSize)
{
    pDialog->resize(formSize);
    fit(pDialog, formSize);
    pDialog->installEventFilter(new FitOnShow(pDialog, formSize));
}

void keepTextWhole(QWidget *pWidget, int nFormMinimumWidth)
{
    pWidget->ensurePolished();
    pWidget->setMinimumWidth(qMax(nFormMinimumWidth, pWidget->sizeHint().width()));
}

} // namespace ZlxDialogSize
