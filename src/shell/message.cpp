#include "shell/message.h"

namespace {
MessageResponder responder;
}

MessageResponder SetMessageResponder(MessageResponder next) {
    MessageResponder previous = std::move(responder);
    responder = std::move(next);
    return previous;
}

int ShowMessage(const QString& text, int style, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title) {
    // not built yet: the box itself
    if (responder) {
        return responder({text, style, {caption1, caption2, caption3, caption4}, defaultButton, title});
    }
    return defaultButton;
}

void ErrorMessage(int) {}  // not built yet: the numbered refusals
