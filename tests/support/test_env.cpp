#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> root;
int counter = 0;
QString home;

void SetEnv(const char* name, const QString& value) {
    ::setenv(name, QDir::toNativeSeparators(value).toLocal8Bit().constData(), 1);
}
}  // namespace

namespace testenv {
QString Home() { return home; }

void FreshHome() {
    if (const QString inherited = qEnvironmentVariable(kChildHomeVariable); !inherited.isEmpty()) {
        home = inherited;
        return;
    }
    if (!root) {
        root = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tavoline-test-XXXXXX");
    }
    home = root->path() + "/home" + QString::number(++counter);
    QDir().mkpath(home);
    const struct { const char* var; const char* sub; } dirs[] = {
        {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},   {"XDG_STATE_HOME", "/.local/state"},
        {"XDG_RUNTIME_DIR", "/run"},
    };
    SetEnv("HOME", home);
    for (const auto& d : dirs) {
        QDir().mkpath(home + d.sub);
        SetEnv(d.var, home + d.sub);
    }
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    // No test reaches the user's sound server: without a private one (tests/media starts its own) there is none.
    if (!::getenv("TAVOLINE_TEST_SOUND_SERVER")) SetEnv("PULSE_SERVER", "unix:" + home + "/run/no-sound-server");
    // Nor the user's session bus (and with it the desktop's Secret Service): a test that needs one starts its own.
    SetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/run/no-session-bus");
    // Nor the maker's public address page: the address tests point the setting at a server of their own.
    SetEnv("TAVOLINE_PUBLIC_ADDRESS_PAGE", "");
}

void Cleanup() { root.reset(); }
}  // namespace testenv
