#pragma once
// Secrets kept by the desktop's Secret Service (libsecret), each under a name of the game's own.
#include <QString>

enum class SecretAnswer {
    Done,      // kept, found or forgotten
    NotFound,  // the keeper answered and holds nothing under the name
    NoKeeper,  // no Secret Service answered (or it refused)
};

SecretAnswer KeepSecret(const QString& name, const QString& label, const QString& secret);
SecretAnswer LookUpSecret(const QString& name, QString& secret);
SecretAnswer ForgetSecret(const QString& name);
