#include "online/onlineprefs.h"

int OnlinePrefsEncode() {
    // not built yet
    return 0;
}
void OnlineOptionsRead() {
    // not built yet
}
void OnlineOptionsSave() {
    // not built yet
}
