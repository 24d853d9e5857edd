#pragma once

#include "report/engine/pagrexxmlwriter.h"

class QGraphicsScene;

// Writes the selected items of one section scene as the designer's
// clipboard text: a "Pagrex" document holding one "copy" element with the
// items' own elements, in the order the scene lists its selection, their
// geometry in millimetres. No definition is involved, so the root always
// reads "noname" and "report".
class PxdXMLCopyWriter : public PagrexXMLWriter
{
public:
    PxdXMLCopyWriter(QGraphicsScene *scene, QString *target);
    ~PxdXMLCopyWriter() override;

    void writeReportContent() override;
    // The scene's selection, whatever section is given.
    void writeItems(PagrexSection *section) override;

private:
    QGraphicsScene *m_scene;
};
