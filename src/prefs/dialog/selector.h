#pragma once
// The file selector form.

// Whether the file selector form is showing.
bool SelectorShowing();
