/*
 * Interprets the line-based code of a conditional format in two separate passes.
 * applyConditionalFormat() reads lines of the form tag: value into a style and goes on after a bad
 * line, while runConditionalAssignments() runs only the lines that assign report variables and
 * stops at the first failure. Both put data-source, parameter and variable values into the text
 * before the evaluator runs it as a script.
 */
#include "report/items/pagrexcondformatstyle.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexvariable.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
// Compared with the untrimmed line, so an assignment has to start in the first column; an indented
// one is read as a style line.
const QLatin1String kAssignmentStart("$V{");

QString translated(const char *text)
{
    return QCoreApplication::translate("PagrexCondFormatStyle", text);
}

void replaceValueTokens(QString &text, PagrexEvaluator *evaluator)
{
    // The kinds are replaced in this order, each pass working on the text the previous one left.
    for (int kind : {PagrexEvaluator::DataSourceToken, PagrexEvaluator::ParameterToken,
                     PagrexEvaluator::VariableToken})
        evaluator->replaceTokens(text, kind);
}

// False for a tag outside the table.
bool applyTag(PagrexCondFormatStyle &style, const QString &tag, const QVariant &value)
{
    const QString name = tag.toLower();
    QFont &font = style.font;
    // An unreadable colour still counts as a handled tag, but it clears the flag, even one set by
    // an earlier line.
    if (name == QLatin1String("color")) {
        style.color = QColor(value.toString());
        style.colorSet = style.color.isValid();
        return true;
    }
    if (name == QLatin1String("background-color")) {
        style.backgroundColor = QColor(value.toString());
        style.backgroundSet = style.backgroundColor.isValid();
        return true;
    }
    if (name == QLatin1String("font-size") || name == QLatin1String("font-weight")) {
        const int number = value.toInt();
        // toInt() gives 0 for text that is not a number. Such values leave the font and
        // fontChanged as they were and are not reported.
        if (number <= 0)
            return true;
        if (name == QLatin1String("font-size"))
            font.setPointSize(number);
        else
            font.setWeight(number);
        style.fontChanged = true;
        return true;
    }
    // For the switches below, toBool() takes an empty text, 0 and false as off and any other text
    // as on, so even "no" turns bold on.
    if (name == QLatin1String("font-family"))
        font.setFamily(value.toString());
    else if (name == QLatin1String("font-bold"))
        font.setWeight(value.toBool() ? 75 : 50);
    else if (name == QLatin1String("font-italic"))
        font.setStyle(value.toBool() ? QFont::StyleItalic : QFont::StyleNormal);
    else if (name == QLatin1String("font-underline"))
        font.setUnderline(value.toBool());
    else if (name == QLatin1String("font-strikeout"))
        font.setStrikeOut(value.toBool());
    else if (name == QLatin1String("letter-spacing"))
        font.setLetterSpacing(QFont::PercentageSpacing, value.toInt());
    else if (name == QLatin1String("capitalization"))
        font.setCapitalization(QFont::Capitalization(value.toInt()));
    else
        return false;
    style.fontChanged = true;
    return true;
}

// One style line; false after recording its error.
bool applyStyleLine(PagrexCondFormatStyle &style, const QString &line, int lineNumber,
                    PagrexEvaluator *evaluator)
{
    const QString tag = line.section(QLatin1Char(':'), 0, 0).trimmed();
    // Without a colon, section() returns the whole line as the tag, so the colon has to be tested
    // separately.
    if (tag.isEmpty() || !line.contains(QLatin1Char(':'))) {
        style.errorText = translated("Invalid tag or missing colon at line %1").arg(lineNumber);
        return false;
    }
    const QString written = line.section(QLatin1Char(':'), 1, 1).trimmed();
    // Whether the value is a script is decided on what the template wrote,
    // so data beginning with "{" never becomes code.
    const bool isScript = written.startsWith(QLatin1Char('{'));
    QString text = written;
    replaceValueTokens(text, evaluator);
    // A value that is empty after replacement, such as an empty column, leaves the style alone and
    // is no error; the tag is not checked then.
    if (text.isEmpty())
        return true;
    QVariant value = text;
    // The script's result replaces value; after a failure value supplies the message text.
    if (isScript && !evaluator->evaluateScript(text, value)) {
        style.errorText = translated("Error in script expression at line %1: %2").arg(lineNumber).arg(value.toString());
        return false;
    }
    if (!applyTag(style, tag, value)) {
        style.errorText = translated("Invalid tag: %1").arg(tag);
        return false;
    }
    return true;
}

// Plain "=" falls through to the last line and ignores the current value. Division by zero follows
// floating-point rules and gives infinity or NaN.
double combined(const QString &op, double current, double result)
{
    if (op == QLatin1String("+="))
        return current + result;
    if (op == QLatin1String("-="))
        return current - result;
    if (op == QLatin1String("/="))
        return current / result;
    if (op == QLatin1String("*="))
        return current * result;
    return result;
}
}

bool applyConditionalFormat(PagrexCondFormatStyle &style, const QString &code, PagrexEvaluator *evaluator)
{
    if (!evaluator)
        return false;
    // QTextStream needs a pointer to a modifiable string, hence the copy.
    QString source = code;
    QTextStream stream(&source, QIODevice::ReadOnly);
    bool ok = true;
    int lineNumber = 0;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Counted before lines are skipped, so that error messages give the position in the code
        // as written, starting at 1.
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith(kAssignmentStart))
            continue;
        // Later lines still apply after a failure; errorText then holds the last error.
        if (!applyStyleLine(style, line, lineNumber, evaluator))
            ok = false;
    }
    return ok;
}

bool runConditionalAssignments(const QString &code, PagrexEvaluator *evaluator)
{
    QString source = code;
    QTextStream stream(&source, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Assignments made before the failing line stay in effect.
        if (line.startsWith(kAssignmentStart) && !assignReportVariable(line, evaluator))
            return false;
    }
    return true;
}

bool assignReportVariable(const QString &line, PagrexEvaluator *evaluator)
{
    if (!evaluator || !evaluator->reportDef())
        return false;
    QString op;
    int at = -1;
    // "=" must come last, since it is also found inside each of the compound operators.
    for (const char *candidate : {"+=", "-=", "/=", "*=", "="}) {
        at = line.indexOf(QLatin1String(candidate));
        if (at >= 0) {
            op = QLatin1String(candidate);
            break;
        }
    }
    if (at < 0)
        return false;
    const QString target = line.left(at).trimmed();
    if (target.size() < 4)
        return false;
    // Cuts off the leading $V{ and the closing brace: $V{total} has 9 characters, and mid(3, 5)
    // gives total.
    const QString name = target.mid(3, target.size() - 4);
    PagrexVariable *variable = evaluator->reportDef()->variables().value(name);
    if (!variable)
        return false;
    const int from = at + op.size();
    const int next = line.indexOf(op, from);
    QString expression = line.mid(from, next < 0 ? -1 : next - from).trimmed();
    if (expression.isEmpty())
        return false;
    // Only the right-hand side is replaced; in the whole line the target would turn into its value
    // as well.
    replaceValueTokens(expression, evaluator);
    QVariant result;
    if (!evaluator->evaluateScript(expression, result))
        return false;
    // The value is stored as a number, also for "=", so a result that is not numeric becomes 0.
    // With total at 10, $V{total}+=5 stores 15.
    variable->setCurrentValue(combined(op, variable->value().toDouble(), result.toDouble()));
    return true;
}
