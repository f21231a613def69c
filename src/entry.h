#pragma once
// The entry: prepares the process, creates the phone bridge and the error handler, builds the framework
// and creates and starts the one game object.

// Runs the entry once. Errors inside it go to the script-error handler; the bridge and the fixed texts
// exist even when the guarded part fails.
void runEntry();

// Destroys the game object (end of the process, and tests).
void shutdownGame();
