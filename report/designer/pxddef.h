#pragma once

#include "report/engine/pagrexdef.h"

class PxdDocument;
class PxdMainWindow;

// The designer's report definition: every section it makes, read or new, is
// an editable section scene of its document.
class PxdDef : public PagrexDef
{
    Q_OBJECT

public:
    PxdDef(PxdMainWindow *mainWindow, PxdDocument *document, QObject *parent = nullptr);

    PxdMainWindow *mainWindow() const { return m_mainWindow; }
    PxdDocument *document() const { return m_document; }

    PagrexSection *createSection() override;

private:
    PxdMainWindow *m_mainWindow;
    PxdDocument *m_document;
};
