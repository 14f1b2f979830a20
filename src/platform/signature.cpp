#include "platform/signature.h"

#include <QFile>

#include <sodium.h>

#include "platform/lazylibrary.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// test hook: the key tests trust in place of the built-in one
QByteArray trustedOverride;

// What every signature covers ahead of the bytes: the scheme and the file's published name.
const QByteArray kContext = QByteArrayLiteral("Velmorand release 1");

// libsodium is opened by its versioned file name at the first signature, not linked: a start that checks none
// does not load it.
#define TAVOLINE_SODIUM_CALLS(X) \
    X(sodium_init) X(crypto_sign_init) X(crypto_sign_update) X(crypto_sign_final_verify) \
    X(crypto_sign_final_create) X(crypto_sign_keypair)
TAVOLINE_LAZY_CALLS(SodiumCalls, TAVOLINE_SODIUM_CALLS);
// Null when the library cannot be opened: nothing is signed or valid then.
const SodiumCalls* Sodium() { return lazylib::Calls<SodiumCalls>(TAVOLINE_SODIUM_LIBRARY); }

bool SodiumReady() {
    // The library's start, once.
    static const bool ready = Sodium() && Sodium()->sodium_init() >= 0;
    return ready;
}

// Feeds the file's bytes into the stream; false when it cannot be read whole.
bool HashFile(SignatureStream& stream, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray block;
    while (!(block = file.read(1 << 16)).isEmpty()) stream.Add(block);
    return file.error() == QFileDevice::NoError;
}
}  // namespace

// The bytes are hashed on a thread of the stream's own while the caller goes on (a download reads and writes the
// next part meanwhile); at most kQueuedBytes wait for it, so the memory a stream holds stays bounded.
constexpr qsizetype kQueuedBytes = 8 << 20;

struct SignatureStream::State {
    crypto_sign_state sign;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> queue;
    qsizetype queued = 0;
    bool closing = false;
    std::thread worker;

    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return closing || !queue.empty(); });
            if (queue.empty()) return;  // closing, and every byte hashed
            const QByteArray next = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            Sodium()->crypto_sign_update(&sign, reinterpret_cast<const unsigned char*>(next.constData()),
                               static_cast<unsigned long long>(next.size()));
            lock.lock();
            queued -= next.size();
            changed.notify_all();
        }
    }
    // Waits until every byte added is hashed, and ends the thread.
    void Finish() {
        if (!worker.joinable()) return;
        {
            const std::lock_guard lock(mutex);
            closing = true;
        }
        changed.notify_all();
        worker.join();
    }
};

SignatureStream::SignatureStream(const QString& name) : state_(std::make_unique<State>()) {
    ready_ = SodiumReady();
    if (!ready_) return;
    Sodium()->crypto_sign_init(&state_->sign);
    Add(kContext + '\0' + name.toUtf8() + '\0');
}

SignatureStream::~SignatureStream() { state_->Finish(); }

void SignatureStream::Add(const QByteArray& bytes) {
    if (!ready_ || bytes.isEmpty()) return;
    State& st = *state_;
    if (!st.worker.joinable()) st.worker = std::thread([&st] { st.Work(); });
    std::unique_lock lock(st.mutex);
    st.changed.wait(lock, [&st] { return st.queued < kQueuedBytes; });
    st.queue.push_back(bytes);
    st.queued += bytes.size();
    st.changed.notify_all();
}

bool SignatureStream::Valid(const QByteArray& signature, const QByteArray& publicKey) {
    if (!ready_ || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    ready_ = false;  // the state is used up
    state_->Finish();
    const QByteArray sig = QByteArray::fromBase64(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (sig.size() != crypto_sign_BYTES) return false;
    return Sodium()->crypto_sign_final_verify(&state_->sign, reinterpret_cast<const unsigned char*>(sig.constData()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QByteArray SignatureStream::Create(const QByteArray& secretKey) {
    if (!ready_ || secretKey.size() != crypto_sign_SECRETKEYBYTES) return {};
    ready_ = false;
    state_->Finish();
    QByteArray sig(crypto_sign_BYTES, '\0');
    Sodium()->crypto_sign_final_create(&state_->sign, reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return sig.toBase64() + '\n';
}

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
    SignatureStream stream(name);
    return HashFile(stream, path) && stream.Valid(signature, publicKey);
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
    Sodium()->crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                        reinterpret_cast<unsigned char*>(keys.secretKey.data()));
    return keys;
}

QByteArray SignFile(const QString& path, const QString& name, const QByteArray& secretKey) {
    SignatureStream stream(name);
    if (!HashFile(stream, path)) return {};
    return stream.Create(secretKey);
}
