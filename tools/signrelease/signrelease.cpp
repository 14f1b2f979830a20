// Signs what the maker publishes in the download area. The secret key never lives in the repository: keep it
// in a file of your own (made by "keygen", readable by you alone) and hand its path in.
//   signrelease keygen SECRET-KEY-FILE          makes a key pair, writes the secret key, prints the public key
//   signrelease sign SECRET-KEY-FILE ROOT NAME...  writes ROOT/NAME.sig for each NAME (its path in the area)
//   signrelease verify PUBLIC-KEY-HEX ROOT NAME... checks them
// The public key printed by keygen is built into the programs: cmake -DTAVOLINE_RELEASE_KEY=<hex>.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

#include "platform/signature.h"

namespace {
int Usage() {
    std::fputs("usage: signrelease keygen SECRET-KEY-FILE\n"
               "       signrelease sign SECRET-KEY-FILE ROOT NAME...\n"
               "       signrelease verify PUBLIC-KEY-HEX ROOT NAME...\n",
               stderr);
    return 2;
}

int Keygen(const QString& keyFile) {
    QFile out(keyFile);
    if (out.exists()) {
        std::fprintf(stderr, "signrelease: %s exists; not overwritten\n", qPrintable(keyFile));
        return 1;
    }
    const SigningKeys keys = MakeSigningKeys();
    if (keys.secretKey.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(keys.secretKey.toHex() + '\n') < 0 || !out.flush()) {
        std::fprintf(stderr, "signrelease: cannot write %s\n", qPrintable(keyFile));
        return 1;
    }
    std::printf("%s\n", keys.publicKey.toHex().constData());
    return 0;
}

int Sign(const QString& keyFile, const QString& root, const QStringList& names) {
    QFile in(keyFile);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "signrelease: cannot read %s\n", qPrintable(keyFile));
        return 1;
    }
    const QByteArray secret = QByteArray::fromHex(in.readAll().trimmed());
    for (const QString& name : names) {
        const QString path = root + QLatin1Char('/') + name;
        const QByteArray sig = SignFile(path, name, secret);
        QFile out(path + kSignatureSuffix);
        if (sig.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(sig) < 0) {
            std::fprintf(stderr, "signrelease: cannot sign %s\n", qPrintable(path));
            return 1;
        }
        std::printf("signed %s\n", qPrintable(name));
    }
    return 0;
}

int Verify(const QString& keyHex, const QString& root, const QStringList& names) {
    int rc = 0;
    for (const QString& name : names) {
        const QString path = root + QLatin1Char('/') + name;
        QFile sig(path + kSignatureSuffix);
        const bool ok = sig.open(QIODevice::ReadOnly) &&
                        SignatureValid(path, name, sig.read(1024), QByteArray::fromHex(keyHex.toLatin1()));
        std::printf("%s %s\n", ok ? "good" : "BAD ", qPrintable(name));
        if (!ok) rc = 1;
    }
    return rc;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("keygen")) return Keygen(args[1]);
    if (args.size() >= 4 && args[0] == QLatin1String("sign")) return Sign(args[1], args[2], args.mid(3));
    if (args.size() >= 4 && args[0] == QLatin1String("verify")) return Verify(args[1], args[2], args.mid(3));
    return Usage();
}
