#pragma once
class UpdateModule;

// The entry: prepares the process, creates the phone bridge and the error handler, builds the framework
// and creates and starts the one game object.

// Runs the entry once. Errors inside it go to the script-error handler; the bridge and the fixed texts
// exist even when the guarded part fails.
void runEntry();

// Destroys the game object (end of the process, and tests).
void shutdownGame();

// Loads the settings and runs the hot updater, which runs the entry once it is done: on the next frames
// after its downloads, at once when the settings name no version index or no key. The updater stays for
// the whole run: the phone may call its update dialog at any time.
void runUpdaterThenEntry();
// The updater of this run; null before runUpdaterThenEntry.
UpdateModule* updater();
