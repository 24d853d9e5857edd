#pragma once

// A maximum length for multi-line inputs. QPlainTextEdit has no maxLength of
// its own, so the limit lives as the edit's "maxLength" property (read the
// way QLineEdit's is) and what passes it is cut where it was typed or pasted.

class QPlainTextEdit;

namespace PlainTextLimit {

// Keeps the edit within nMaxLength characters from now on; 0 or less lifts it.
void keep(QPlainTextEdit *pEdit, int nMaxLength);

// The limit without the cutting, for a form whose own textChanged slot calls
// enforce().
void setMaxLength(QPlainTextEdit *pEdit, int nMaxLength);
int maxLength(const QPlainTextEdit *pEdit);

// Cuts what passes the edit's limit just before the cursor, where typing or
// a paste put it, in one edit; text set with the cursor at its start is cut
// at its end.
void enforce(QPlainTextEdit *pEdit);

} // namespace PlainTextLimit
