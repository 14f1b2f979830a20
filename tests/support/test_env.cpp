#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> root;
int counter = 0;
QString home;

void SetEnv(const char* name, const QString& value) {
    ::setenv(name, QDir::toNativeSeparators(value).toLocal8Bit().constData(), 1);
}

// The XDG folders of a home.
const struct {
    const char* var;
    const char* sub;
} kFolders[] = {
    {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
    {"XDG_CACHE_HOME", "/.cache"},   {"XDG_STATE_HOME", "/.local/state"},
    {"XDG_RUNTIME_DIR", "/run"},
};

void MakeFolders(const QString& at) {
    for (const auto& d : kFolders) QDir().mkpath(at + d.sub);
    QFile::setPermissions(at + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
}  // namespace

namespace testenv {
QString Home() { return home; }

void FreshHome() {
    bool fromParent = false;
    if (const QString inherited = qEnvironmentVariable(kChildHomeVariable); !inherited.isEmpty()) {
        // Set by a parent test, or by hand: the variables all follow it, and it must be a temporary folder, so
        // that no run writes into a real home's settings.
        const QString temp = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
        const QString named = QDir(inherited).canonicalPath();
        if (named.isEmpty() || !named.startsWith(temp)) {
            std::fprintf(stderr, "%s=%s is not a folder inside %s: refused.\n", kChildHomeVariable,
                         qPrintable(inherited), qPrintable(temp));
            std::exit(2);
        }
        // A parent test hands down its own environment (its sound server, its session bus) with HOME already there.
        fromParent = QDir(qEnvironmentVariable("HOME")).canonicalPath() == named;
        home = named;
    } else {
        if (!root) root = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tavoline-test-XXXXXX");
        home = root->path() + "/home" + QString::number(++counter);
    }
    MakeFolders(home);
    SetEnv("HOME", home);
    for (const auto& d : kFolders) SetEnv(d.var, home + d.sub);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    if (fromParent) return;
    // No test reaches the user's sound server: without a private one (tests/media starts its own) there is none.
    if (!::getenv("TAVOLINE_TEST_SOUND_SERVER")) SetEnv("PULSE_SERVER", "unix:" + home + "/run/no-sound-server");
    // Nor the user's session bus (and with it the desktop's Secret Service): a test that needs one starts its own
    // (a program whose tests share one names it in TAVOLINE_TEST_SESSION_BUS).
    if (!::getenv("TAVOLINE_TEST_SESSION_BUS"))
        SetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/run/no-session-bus");
    // Nor the maker's public address page: the address tests point the setting at a server of their own.
    SetEnv("TAVOLINE_PUBLIC_ADDRESS_PAGE", "");
}

QProcessEnvironment HomeEnvironment(const QString& at) {
    MakeFolders(at);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), at);
    for (const auto& d : kFolders) env.insert(QString::fromLatin1(d.var), at + d.sub);
    return env;
}

void Cleanup() { root.reset(); }
}  // namespace testenv
