/*
 * Follows and sets the mute state and volume of PulseAudio's default output. Open connects, takes
 * a first reading and subscribes to changes. A change arrives as Event on libpulse's thread, which
 * queues Deliver for the receiver's thread; Deliver reads the output again and reports what
 * differs from the last reading. Requests are made under the loop's lock and wait in Finish until
 * a callback signals, and Free takes everything down.
 */
#include "platform/mixer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>

#include <pulse/pulseaudio.h>

#include <atomic>

namespace mixer {
namespace {

// The connection runs in libpulse's own thread; every call here takes its lock and waits for the answer.
struct Watch {
    // Also tells whether the mixer is open: set by Open, null again after Free.
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::function<void(int)> changed;
    QPointer<QObject> receiver;  // notices are delivered on this object's thread
    bool haveLast = false;
    unsigned lastMute = 0, lastVolume = 0;
    // Set on libpulse's thread and cleared in Deliver on another, hence atomic.
    std::atomic<bool> noticePending{false};
};
// handle: the connection to the sound server and its thread
Watch watch;

// Lives on the caller's stack while SinkInfo fills it, so Finish must see the operation ended or
// cancelled before the caller returns.
struct SinkAnswer {
    bool done = false;
    bool found = false;
    unsigned mute = 0;
    unsigned volume = 0;
    pa_cvolume channels{};
};

// Wakes the waits in Open and Finish, so that they look at the connection's state again.
void ContextState(pa_context*, void*) { pa_threaded_mainloop_signal(watch.loop, 0); }

// Waits (holding the lock) until the operation has finished or the connection has failed.
bool Finish(pa_operation* op) {
    if (!op) return false;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(watch.context))) {
            pa_operation_cancel(op);
            break;
        }
        // The wait gives up the lock while it sleeps, which lets the callbacks run. Any signal
        // ends it, so the loop checks the operation again.
        pa_threaded_mainloop_wait(watch.loop);
    }
    const bool ok = pa_operation_get_state(op) == PA_OPERATION_DONE;
    pa_operation_unref(op);
    return ok;
}

// Called for the sink found and once more with eol set to end the list; an error arrives as a
// negative eol and leaves found false.
void SinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* answer = static_cast<SinkAnswer*>(data);
    if (!eol && info) {
        answer->found = true;
        answer->mute = info->mute ? 1 : 0;
        // The volume is the average over the channels; the full set is kept because Write needs
        // the channel count.
        answer->volume = pa_cvolume_avg(&info->volume);
        answer->channels = info->volume;
    } else {
        answer->done = true;
    }
    pa_threaded_mainloop_signal(watch.loop, 0);
}

void Success(pa_context*, int, void*) { pa_threaded_mainloop_signal(watch.loop, 0); }

bool QueryLocked(SinkAnswer& answer) {
    if (!watch.context || pa_context_get_state(watch.context) != PA_CONTEXT_READY) return false;
    pa_operation* op = pa_context_get_sink_info_by_name(watch.context, "@DEFAULT_SINK@", SinkInfo, &answer);
    return Finish(op) && answer.found;
}

// On the application's thread: reads the output again and reports the controls that changed.
void Deliver() {
    // Cleared before the reading, so a change that comes during it queues another notice instead
    // of being lost.
    watch.noticePending = false;
    if (!watch.loop) return;
    SinkAnswer answer;
    pa_threaded_mainloop_lock(watch.loop);
    const bool ok = QueryLocked(answer);
    pa_threaded_mainloop_unlock(watch.loop);
    if (!ok) return;
    const bool muteChanged = !watch.haveLast || answer.mute != watch.lastMute;
    const bool volumeChanged = !watch.haveLast || answer.volume != watch.lastVolume;
    watch.haveLast = true;
    watch.lastMute = answer.mute;
    watch.lastVolume = answer.volume;
    // A copy is called because the callback may call Close, which empties watch.changed while the
    // function still runs.
    auto changed = watch.changed;
    if (!changed) return;
    if (muteChanged) changed(MuteControl);
    if (volumeChanged) changed(VolumeControl);
}

void Event(pa_context*, pa_subscription_event_type_t, uint32_t, void*) {
    // A change of any output or of the server (the default output) is looked at again; notices that come in a
    // burst are delivered once.
    if (watch.receiver && !watch.noticePending.exchange(true)) {
        // The query cannot be made here: it would wait on the very thread that has to bring the
        // answer.
        QMetaObject::invokeMethod(watch.receiver, [] { Deliver(); }, Qt::QueuedConnection);
    }
}

// Also clears up after an Open that failed halfway. The thread is stopped first, with the lock not
// held, so that no callback runs while the context is released; the loop goes last because the
// context uses it.
void Free() {
    if (watch.loop) pa_threaded_mainloop_stop(watch.loop);
    if (watch.context) {
        pa_context_disconnect(watch.context);
        pa_context_unref(watch.context);
    }
    if (watch.loop) pa_threaded_mainloop_free(watch.loop);
    watch.context = nullptr;
    watch.loop = nullptr;
    watch.changed = nullptr;
    watch.haveLast = false;
    watch.noticePending = false;
    // Deleting the receiver also drops a Deliver still queued for it.
    delete watch.receiver;
}

}  // namespace

// Blocks until the server has answered or failed. When already open it returns true and keeps the
// first callback, not the new one.
bool Open(std::function<void(int)> changed) {
    if (watch.loop) return true;
    if (!QCoreApplication::instance()) return false;
    watch.loop = pa_threaded_mainloop_new();
    if (!watch.loop) return false;
    watch.context = pa_context_new(pa_threaded_mainloop_get_api(watch.loop), "Tavoline mixer watch");
    if (!watch.context) {
        Free();
        return false;
    }
    pa_context_set_state_callback(watch.context, ContextState, nullptr);
    watch.receiver = new QObject(QCoreApplication::instance());
    watch.changed = std::move(changed);
    // Locked before the thread starts, so no change of state can slip between a check and the wait
    // after it.
    pa_threaded_mainloop_lock(watch.loop);
    bool ok = pa_threaded_mainloop_start(watch.loop) >= 0 &&
              pa_context_connect(watch.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    while (ok) {
        const pa_context_state_t state = pa_context_get_state(watch.context);
        if (state == PA_CONTEXT_READY) break;
        if (!PA_CONTEXT_IS_GOOD(state)) ok = false;
        else pa_threaded_mainloop_wait(watch.loop);
    }
    SinkAnswer answer;
    // An output that cannot be read makes Open fail; the reading becomes the base that later
    // notices are compared with.
    if (ok) ok = QueryLocked(answer);
    if (ok) {
        // Set before subscribing, so that the first event already finds its handler.
        pa_context_set_subscribe_callback(watch.context, Event, nullptr);
        ok = Finish(pa_context_subscribe(
            watch.context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), Success,
            nullptr));
    }
    // Released before Free, which waits for the thread to end; that thread may need the lock to
    // get there.
    pa_threaded_mainloop_unlock(watch.loop);
    if (!ok) {
        Free();
        return false;
    }
    watch.haveLast = true;
    watch.lastMute = answer.mute;
    watch.lastVolume = answer.volume;
    return true;
}

bool Close() {
    if (!watch.loop) return false;
    Free();
    return true;
}

bool IsOpen() { return watch.loop != nullptr; }

// On failure value is left as it was.
bool Read(int control, unsigned& value) {
    if (!watch.loop || (control != MuteControl && control != VolumeControl)) return false;
    SinkAnswer answer;
    pa_threaded_mainloop_lock(watch.loop);
    const bool ok = QueryLocked(answer);
    pa_threaded_mainloop_unlock(watch.loop);
    if (!ok) return false;
    value = control == MuteControl ? answer.mute : answer.volume;
    return true;
}

// Takes 0 or 1 for mute and up to PA_VOLUME_MAX for the volume; anything else returns false with
// no request sent.
bool Write(int control, unsigned value) {
    if (!watch.loop) return false;
    pa_threaded_mainloop_lock(watch.loop);
    bool ok = false;
    if (control == MuteControl && value <= 1) {
        ok = Finish(pa_context_set_sink_mute_by_name(watch.context, "@DEFAULT_SINK@", int(value), Success, nullptr));
    } else if (control == VolumeControl && value <= PA_VOLUME_MAX) {
        SinkAnswer answer;
        if (QueryLocked(answer)) {
            pa_cvolume volume = answer.channels;
            // Every channel gets the same value: a stereo output at 30000 and 50000, read as
            // 40000, has both at 40000 once that is written back.
            pa_cvolume_set(&volume, volume.channels, pa_volume_t(value));
            ok = Finish(pa_context_set_sink_volume_by_name(watch.context, "@DEFAULT_SINK@", &volume, Success, nullptr));
        }
    }
    pa_threaded_mainloop_unlock(watch.loop);
    return ok;
}

}  // namespace mixer
