#include "soundserver.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <pulse/pulseaudio.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>
#include <functional>
#include <memory>

namespace soundserver {
namespace {

constexpr int kBlockMs = 20;

int PeakOf(const qint16* begin, const qint16* end) {
    int peak = 0;
    for (const qint16* s = begin; s < end; ++s) peak = std::max(peak, std::abs(int(*s)));
    return peak;
}

// The measures of what was heard from the peaks of consecutive blocks of 20 ms.
Heard HeardOf(const std::vector<int>& peaks, double level) {
    Heard h;
    const int threshold = int(level * 32768);
    for (size_t i = 0; i < peaks.size(); ++i) {
        h.peak = std::max(h.peak, peaks[i] / 32768.0);
        if (peaks[i] < threshold) continue;
        const int end = int(i + 1) * kBlockMs;
        if (h.firstMs < 0) h.firstMs = end - kBlockMs;  // the block's start
        h.lastMs = end;
        h.audibleMs += kBlockMs;
    }
    return h;
}

// Started with the first round of tests and stopped when the program ends, so that every round of a repeated run
// plays into the server the program's sound connections were made with.
class Server : public ::testing::Environment {
public:
    void SetUp() override {
        if (process_.state() != QProcess::NotRunning || listening_) return;
        // A death test's child (this program again, for its one test) plays into its parent's server and speaks
        // through its parent's speech service, which wait while it runs: a server of its own would cost every
        // child half a second.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty() && qEnvironmentVariableIsSet("TAVOLINE_TEST_SOUND_SERVER")) {
            address_ = qEnvironmentVariable("PULSE_SERVER");
            StartListener();
            return;
        }
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) return;  // the sound tests then fail and say so
        // A short path: the socket's name must fit a unix socket address.
        dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tvsnd-XXXXXX"));
        const QString root = dir_->path();
        QDir().mkpath(root + "/run");
        QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString socket = root + "/native";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root);
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("PULSE_SERVER");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server ends with this program however it ends (a failed test, a crash, a kill).
        EndsWithParent(process_);
        // Running as root is allowed (with a warning) as long as the server is a per-user one: no --system.
        process_.start(program, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                 "--disable-shm=yes", "--system=no", "--high-priority=no", "--realtime=no",
                                 "--log-target=stderr", "--log-level=error",
                                 "-L", "module-null-sink sink_name=tavoline_null rate=44100",
                                 "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        if (!process_.waitForStarted(testenv::Deadline())) return;
        address_ = "unix:" + socket;
        ::setenv("PULSE_SERVER", address_.toLocal8Bit().constData(), 1);
        ::setenv("TAVOLINE_TEST_SOUND_SERVER", "1", 1);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < testenv::Deadline(10000) && !Pactl({"info"})) process_.waitForFinished(50);
        if (!Pactl({"info"})) {
            ADD_FAILURE() << "the private sound server did not answer";
            address_.clear();
            return;
        }
        StartSpeechService(root);
        if (!StartListener()) return;
        // The null sink starts in blocks of two seconds; a suspend and resume puts it on the low latency the
        // listener asks for at once, so the first sound is not held back.
        Pactl({"suspend-sink", "tavoline_null", "1"});
        Pactl({"suspend-sink", "tavoline_null", "0"});
    }

    // One listener on the sink's monitor for the whole run, in blocks of 20 ms, each kept with its time.
    bool StartListener() {
        if (!OpenMonitor()) {
            ADD_FAILURE() << "cannot listen to the private sound server";
            CloseMonitor();
            return false;
        }
        listening_ = true;
        listener_ = std::thread([this] {
            std::vector<qint16> pending;
            while (listening_ && Run(100) && pa_stream_get_state(stream_) == PA_STREAM_READY) {
                const void* data = nullptr;
                size_t bytes = 0;
                while (pa_stream_readable_size(stream_) > 0 && pa_stream_peek(stream_, &data, &bytes) == 0 && bytes) {
                    const auto* samples = static_cast<const qint16*>(data);
                    if (samples)
                        pending.insert(pending.end(), samples, samples + bytes / 2);
                    else
                        pending.insert(pending.end(), bytes / 2, 0);  // a hole in the stream
                    pa_stream_drop(stream_);
                }
                size_t used = 0;
                for (; used + kBlock <= pending.size(); used += kBlock) {
                    const int peak = PeakOf(pending.data() + used, pending.data() + used + kBlock);
                    std::lock_guard<std::mutex> lock(mutex_);
                    blocks_.push_back({std::chrono::steady_clock::now(), peak});
                    if (blocks_.size() > 30000) blocks_.erase(blocks_.begin(), blocks_.begin() + 15000);
                }
                pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
            }
        });
        return true;
    }

    // The blocks that came in between the two times, their times counted on the sink's own clock (20 ms a block
    // from the first), so that a listener that runs late or in bursts on a busy machine measures what was played.
    Heard HeardBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to,
                       double level) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<int> peaks;
        for (const Block& b : blocks_) {
            if (b.at > from && b.at <= to) peaks.push_back(b.peak);
        }
        return HeardOf(peaks, level);
    }

    double PeakBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
        std::lock_guard<std::mutex> lock(mutex_);
        int peak = 0;
        for (const Block& b : blocks_) {
            if (b.at > from && b.at <= to) peak = std::max(peak, b.peak);
        }
        return peak / 32768.0;
    }

    // The time, on the sink's clock, the blocks that came in since the time have been below the level at their end.
    int QuietSinceMs(std::chrono::steady_clock::time_point since, double level) {
        std::lock_guard<std::mutex> lock(mutex_);
        const int threshold = int(level * 32768);
        int quiet = 0;
        for (const Block& b : blocks_) {
            if (b.at <= since) continue;
            quiet = b.peak < threshold ? quiet + kBlockMs : 0;
        }
        return quiet;
    }

    void Stop() {
        if (speechd_.state() != QProcess::NotRunning) {
            speechd_.terminate();
            if (!speechd_.waitForFinished(testenv::Deadline(3000))) {
                speechd_.kill();
                speechd_.waitForFinished(testenv::Deadline(3000));
            }
        }
        ::unsetenv("SPEECHD_ADDRESS");
        listening_ = false;
        if (listener_.joinable()) listener_.join();
        CloseMonitor();
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(testenv::Deadline(3000))) {
                process_.kill();
                process_.waitForFinished(testenv::Deadline(3000));
            }
        }
        ::unsetenv("TAVOLINE_TEST_SOUND_SERVER");
        dir_.reset();
    }

    QString address_;

private:
    static constexpr size_t kBlock = 160;  // 20 ms at 8 kHz

    // The end of the test program ends a child however it ends: the kernel kills it when its parent goes, and a
    // parent already gone before the request is seen at once.
    static void EndsWithParent(QProcess& process) {
        const pid_t parent = ::getpid();
        process.setChildProcessModifier([parent] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(1);
        });
    }

    // One speech service for the whole run, on a socket of its own and speaking into this server. A service that
    // a connection starts ends five seconds after its last client went, and a line asked of it while it ends is
    // never spoken: engine 3 was heard silent after a pause of about that length.
    void StartSpeechService(const QString& root) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
        if (program.isEmpty()) return;  // the tests of engine 3 then fail and say so
        const QString socket = root + "/speechd.sock";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root);
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.remove("SPEECHD_ADDRESS");
        speechd_.setProcessEnvironment(env);
        // Its log goes to a file of its own; what it writes to its output is not read, so it must not fill a pipe.
        QDir().mkpath(root + "/speechd-log");
        speechd_.setStandardOutputFile(QProcess::nullDevice());
        speechd_.setStandardErrorFile(QProcess::nullDevice());
        EndsWithParent(speechd_);
        speechd_.start(program, {"--run-single", "--timeout", "0", "--communication-method", "unix_socket",
                                 "--socket-path", socket, "--pid-file", root + "/speechd.pid", "--log-dir",
                                 root + "/speechd-log"});
        if (!speechd_.waitForStarted(testenv::Deadline())) return;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < testenv::Deadline(10000) && !QFileInfo::exists(socket)) speechd_.waitForFinished(50);
        ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).toLocal8Bit().constData(), 1);
    }

    // One pass of the listener's own main loop, waiting up to the time for something to do; false once it failed.
    bool Run(int ms) {
        if (pa_mainloop_prepare(loop_, ms * 1000) < 0) return false;
        return pa_mainloop_poll(loop_) >= 0 && pa_mainloop_dispatch(loop_) >= 0;
    }
    // Runs the main loop until ready() holds (true), or failed() or ten seconds (false).
    bool RunUntil(const std::function<bool()>& ready, const std::function<bool()>& failed) {
        QElapsedTimer clock;
        clock.start();
        while (!ready()) {
            if (failed() || clock.elapsed() > testenv::Deadline(10000) || !Run(50)) return false;
        }
        return true;
    }
    // The record stream of the sink's monitor. The server moves every stream it was not told to keep to whatever
    // becomes the default source (a microphone a test adds is preferred to any monitor): this one may not move.
    bool OpenMonitor() {
        loop_ = pa_mainloop_new();
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Tavoline tests");
        if (!context_ || pa_context_connect(context_, address_.toLocal8Bit().constData(), PA_CONTEXT_NOFLAGS, nullptr) < 0)
            return false;
        if (!RunUntil([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                      [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); }))
            return false;
        const pa_sample_spec spec{PA_SAMPLE_S16LE, 8000, 1};
        const pa_buffer_attr attr{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(kBlock * 2)};
        stream_ = pa_stream_new(context_, "monitor", &spec, nullptr);
        if (!stream_ || pa_stream_connect_record(stream_, "tavoline_null.monitor", &attr,
                                                 pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY)) < 0)
            return false;
        return RunUntil([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                        [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); });
    }
    void CloseMonitor() {
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        if (loop_) pa_mainloop_free(loop_);
        stream_ = nullptr;
        context_ = nullptr;
        loop_ = nullptr;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess process_;
    QProcess speechd_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::thread listener_;
    std::atomic<bool> listening_{false};
    std::mutex mutex_;
    // Each block as it came in: when, and its peak.
    struct Block {
        std::chrono::steady_clock::time_point at;
        int peak;
    };
    std::vector<Block> blocks_;
};

int testsStarted = 0;

struct ProgramEnd : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ++testsStarted; }
    void OnTestProgramEnd(const ::testing::UnitTest&) override;
};

Server* server = [] {
    auto* s = static_cast<Server*>(::testing::AddGlobalTestEnvironment(new Server));
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramEnd);
    return s;
}();

void ProgramEnd::OnTestProgramEnd(const ::testing::UnitTest&) { server->Stop(); }

}  // namespace

QString Address() { return server->address_; }

QString PactlOutput(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", server->address_);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(testenv::Deadline()) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return out.isEmpty() ? QStringLiteral("ok") : out;
}

bool Pactl(const QStringList& args) { return !PactlOutput(args).isEmpty(); }

bool SpinUntil(int ms, const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

double RecordPeak(int ms) {
    const auto from = std::chrono::steady_clock::now();
    SpinUntil(ms, [] { return false; });
    const auto to = std::chrono::steady_clock::now();
    return server->PeakBetween(from, to);
}

bool HeardWithin(int ms, double level) {
    const auto from = std::chrono::steady_clock::now();
    return SpinUntil(ms, [&] { return server->PeakBetween(from, std::chrono::steady_clock::now()) > level; });
}

Heard Listen(int ms, const std::function<bool()>& done, double level) {
    const auto from = std::chrono::steady_clock::now();
    if (done) {
        SpinUntil(ms, done);
        // What was on its way when done() came is heard to its end: the sink's blocks that come in after it are
        // below the level for 300 ms of the sink's own time (ten seconds bound a listener that stopped).
        QuietFor(300, level, 10000);
    } else {
        SpinUntil(ms, [] { return false; });
    }
    return server->HeardBetween(from, std::chrono::steady_clock::now(), level);
}

Heard Measure(const std::vector<short>& samples, int rate, double level) {
    const size_t block = size_t(rate) * kBlockMs / 1000;
    std::vector<int> peaks;
    for (size_t at = 0; block && at < samples.size(); at += block)
        peaks.push_back(PeakOf(samples.data() + at, samples.data() + std::min(samples.size(), at + block)));
    return HeardOf(peaks, level);
}

double PeakSince(Mark from) { return server->PeakBetween(from, Now()); }

bool QuietFor(int ms, double level, int bound) {
    const Mark from = Now();
    return SpinUntil(bound, [&] { return server->QuietSinceMs(from, level) >= ms; });
}

int TestsStarted() { return testsStarted; }

bool Start() {
    server->SetUp();
    return !server->address_.isEmpty();
}

void Stop() { server->Stop(); }

void ResetSink() {
    Pactl({"set-default-sink", "tavoline_null"});
    Pactl({"set-sink-mute", "tavoline_null", "0"});
    Pactl({"set-sink-volume", "tavoline_null", "100%"});
}

}  // namespace soundserver
