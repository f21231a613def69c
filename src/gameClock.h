#pragma once
// The game clock's application-state hooks. The platform calls them when the application leaves and
// re-enters the foreground; the per-second rules themselves are operations of the game object (game.h).

// Notes the moment with the phone bridge, pauses the engine and announces the background.
void applicationDidEnterBackground();
// Adds the time away to serverTimeCount, resumes the engine, pings while the game-server link is up and
// announces the foreground.
void applicationWillEnterForeground();
