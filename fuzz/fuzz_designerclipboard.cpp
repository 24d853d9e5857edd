// The designer's clipboard text pasted into a section: whatever the text,
// the paste ends, and every item it inserts stands in the section.

#include "fuzztarget.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxditemclipboard.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxddef.h"
#include "report/items/pagrexitemsregistration.h"

#include <QUndoStack>

namespace {
// One window serves all inputs and is never deleted; each input builds its own document on it.
PxdMainWindow *g_window = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzTarget::ensureApplication();
    registerPagrexItems();
    g_window = new PxdMainWindow;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    // Covers a driver that calls the test without running the initializer first.
    if (!g_window)
        LLVMFuzzerInitialize(nullptr, nullptr);
    PxdDocument doc(g_window);
    doc.newReport(QStringLiteral("fuzz"));
    auto *detail = qobject_cast<PxdSectionScene *>(doc.definition()->details().value(0));
    // The cast gives null both for a report without details and for a first detail of another
    // class.
    if (!detail)
        abort();
    doc.setCurrentScene(detail);
    g_window->clipboard()->setText(QString::fromUtf8(FuzzTarget::bytes(pData, nSize)));
    doc.paste();
    const int pasted = doc.undoStack()->count();
    // Counts on a new report's detail starting empty and on one undo command per pasted item:
    // three commands must mean three items in this section.
    if (detail->allReportItems().size() != pasted)
        abort();
    doc.undoStack()->clear();
    doc.setModified(false);
    return 0;
}
