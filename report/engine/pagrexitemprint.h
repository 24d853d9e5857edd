#pragma once

class QString;
class PagrexEvaluator;

// What the kinds' printing shares that needs nothing of the item itself.
namespace PagrexItemPrint {
// False for an empty expression or a missing evaluator (result untouched),
// or a failed evaluation.
bool evaluateText(PagrexEvaluator *evaluator, const QString &expression, QString &result);
}
