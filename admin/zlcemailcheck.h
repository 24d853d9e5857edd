#pragma once

class QString;

// The e-mail rule of the users dialog: one address and nothing else, a
// name, "@", a domain and a top-level part of 2 to 63 letters.
bool isValidEmail(const QString &sText);
