#pragma once

class QString;

// What a new application password must pass, in the users dialog and in the
// change-password dialog alike: a minimum length from the global parameters,
// no word "manager", and, while quick login is on, no password another user
// already has (quick login tells users apart by their password alone).
//
// The three reads run on the shared connection. A failing read never blocks
// a password: it gives no minimum, quick login off, and "not in use".

// MinPwdLength of Clients_Params, the last row returned; 0 (no minimum) when
// there is none, it is not a number or the read fails.
int minPasswordLength();
// True only when QuickLogin's Data reads as 1.
bool quickLoginEnabled();
// True when a user other than sUserName has the stored form of sPassword.
bool passwordInUse(const QString &sPassword, const QString &sUserName);

// The rules themselves, on the text of a new-password field.
// The length rule counts the password without its outer white space (the
// stored form is made from it as typed); empty when it passes, otherwise
// "The password must be at least %1 characters long".
QString passwordLengthMessage(const QString &sPassword);
// "manager" in any mix of case, anywhere in the password.
bool passwordHasBannedWord(const QString &sPassword);
// The uniqueness rule: the user's own current password never counts.
bool passwordTakenByOther(const QString &sPassword, const QString &sUserName);
