#pragma once
// While it lives, files this process (and a child started meanwhile) writes may grow to the given size only; writing past it fails (the
// superuser is bound too, unlike with folder permissions).
#include <sys/resource.h>

#include <QString>

#include "platform/savefile.h"

#include <csignal>

namespace fx {
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return active_; }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool active_ = false;
};

// While it lives, every save into the folder fails with the error number (EROFS: a read-only folder, ENOSPC: a
// full disk), the superuser's too.
class RefusedFolder {
public:
    RefusedFolder(const QString& folder, int error) { SetRefusedFolder(folder, error); }
    ~RefusedFolder() { SetRefusedFolder({}, 0); }
    RefusedFolder(const RefusedFolder&) = delete;
    RefusedFolder& operator=(const RefusedFolder&) = delete;
};
}  // namespace fx
