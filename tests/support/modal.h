#pragma once
// A modal form a test opens: `open` shows it, `body` takes it as the modal responder (ExecModal). The test fails
// when the responder never ran, so that checks made inside it cannot pass with the form never opened.
#include <gtest/gtest.h>

#include <functional>

#include "shell/message.h"

namespace fx {

// Answers how many times the responder ran; the responder before is put back.
inline int WithModal(const std::function<void()>& open, const ModalResponder& body, const char* what = "the form") {
    int runs = 0;
    const ModalResponder before = SetModalResponder([&](QDialog& d) {
        ++runs;
        body(d);
    });
    open();
    SetModalResponder(before);
    EXPECT_GT(runs, 0) << what << " never opened: its responder never ran";
    return runs;
}

}  // namespace fx
