#pragma once
// The waiting overlay as the systems' screens and handlers take it down once a reply has come: through
// the game's UI helper, when the game has one.

namespace waitingOverlay {

// Marks no request in flight and takes every waiting overlay off the running scene (UIUtil's
// removeLoadingUI); nothing without a game or its UI helper.
void hide();

}  // namespace waitingOverlay
