#pragma once

class QFont;
class QString;
class PagrexEvaluator;
class PagrexOutput;

// What the kinds' printing shares that needs nothing of the item itself.
namespace PagrexItemPrint {
// False for an empty expression or a missing evaluator (result untouched),
// or a failed evaluation.
bool evaluateText(PagrexEvaluator *evaluator, const QString &expression, QString &result);
// Only the preview output scales fonts to its resolution.
void scaleFontToOutput(QFont &font, PagrexOutput *output);
}
