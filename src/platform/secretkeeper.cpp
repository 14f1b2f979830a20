// libsecret first: glib's headers use names that Qt's keywords would replace.
#include <libsecret/secret.h>

#include "platform/secretkeeper.h"

#include <QByteArray>

#include "platform/lazylibrary.h"

namespace {
// libsecret is opened by its versioned file name when a secret is first kept, looked up or forgotten, not linked:
// a start that does neither does not load it and the GLib object libraries it needs.
#define TAVOLINE_SECRET_CALLS(X) \
    X(secret_password_store_sync) X(secret_password_lookup_sync) X(secret_password_clear_sync) X(secret_password_free)
TAVOLINE_LAZY_CALLS(SecretCalls, TAVOLINE_SECRET_CALLS);
// Null when the library cannot be opened: no keeper answers then.
const SecretCalls* Secret() { return lazylib::Calls<SecretCalls>(TAVOLINE_SECRET_LIBRARY); }

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "net.velmorand.Tavoline.Secret";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// An error of the keeper is never shown: it may quote what it was given.
bool Failed(GError* error) {
    if (!error) return false;
    g_error_free(error);
    return true;
}
}  // namespace

SecretAnswer KeepSecret(const QString& name, const QString& label, const QString& secret) {
    if (!Secret()) return SecretAnswer::NoKeeper;
    const QByteArray n = name.toUtf8(), l = label.toUtf8(), s = secret.toUtf8();
    GError* error = nullptr;
    const gboolean ok = Secret()->secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, l.constData(), s.constData(),
                                                   nullptr, &error, "name", n.constData(), nullptr);
    return Failed(error) || !ok ? SecretAnswer::NoKeeper : SecretAnswer::Done;
}

SecretAnswer LookUpSecret(const QString& name, QString& secret) {
    if (!Secret()) return SecretAnswer::NoKeeper;
    const QByteArray n = name.toUtf8();
    GError* error = nullptr;
    gchar* found = Secret()->secret_password_lookup_sync(Schema(), nullptr, &error, "name", n.constData(), nullptr);
    if (Failed(error)) return SecretAnswer::NoKeeper;
    if (!found) return SecretAnswer::NotFound;
    secret = QString::fromUtf8(found);
    Secret()->secret_password_free(found);
    return SecretAnswer::Done;
}

SecretAnswer ForgetSecret(const QString& name) {
    if (!Secret()) return SecretAnswer::NoKeeper;
    const QByteArray n = name.toUtf8();
    GError* error = nullptr;
    const gboolean removed = Secret()->secret_password_clear_sync(Schema(), nullptr, &error, "name", n.constData(), nullptr);
    if (Failed(error)) return SecretAnswer::NoKeeper;
    return removed ? SecretAnswer::Done : SecretAnswer::NotFound;
}
