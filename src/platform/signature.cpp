#include "platform/signature.h"

#include <QFile>

#include <sodium.h>

namespace {
// test hook: the key tests trust in place of the built-in one
QByteArray trustedOverride;

// What every signature covers ahead of the bytes: the scheme and the file's published name.
const QByteArray kContext = QByteArrayLiteral("Velmorand release 1");

bool SodiumReady() { return sodium_init() >= 0; }

// Feeds the context, the name and the file's bytes into the prehashed signature state.
bool HashFile(crypto_sign_state& state, const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    crypto_sign_init(&state);
    const QByteArray head = kContext + '\0' + name.toUtf8() + '\0';
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(head.constData()),
                       static_cast<unsigned long long>(head.size()));
    QByteArray block;
    while (!(block = file.read(1 << 16)).isEmpty()) {
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(block.constData()),
                           static_cast<unsigned long long>(block.size()));
    }
    return file.error() == QFileDevice::NoError;
}
}  // namespace

QByteArray ReleasePublicKey() {
    if (!trustedOverride.isEmpty()) return trustedOverride;
    return QByteArray::fromHex(QByteArrayLiteral(TAVOLINE_RELEASE_KEY));
}

QByteArray SetReleasePublicKey(const QByteArray& key) {
    QByteArray before = trustedOverride;
    trustedOverride = key;
    return before;
}

bool SignatureValid(const QString& path, const QString& name, const QByteArray& signature,
                    const QByteArray& publicKey) {
    if (!SodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    const QByteArray sig = QByteArray::fromBase64(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (sig.size() != crypto_sign_BYTES) return false;
    crypto_sign_state state;
    if (!HashFile(state, path, name)) return false;
    return crypto_sign_final_verify(&state, reinterpret_cast<const unsigned char*>(sig.constData()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

bool FileSigned(const QString& path, const QString& name) {
    QFile sig(path + kSignatureSuffix);
    if (!sig.open(QIODevice::ReadOnly)) return false;
    return SignatureValid(path, name, sig.read(1024), ReleasePublicKey());
}

SigningKeys MakeSigningKeys() {
    SigningKeys keys;
    if (!SodiumReady()) return keys;
    keys.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    keys.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                        reinterpret_cast<unsigned char*>(keys.secretKey.data()));
    return keys;
}

QByteArray SignFile(const QString& path, const QString& name, const QByteArray& secretKey) {
    if (!SodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES) return {};
    crypto_sign_state state;
    if (!HashFile(state, path, name)) return {};
    QByteArray sig(crypto_sign_BYTES, '\0');
    crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return sig.toBase64() + '\n';
}
