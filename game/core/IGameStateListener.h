// IGameStateListener: how the game controller drives the scene components
// (the item manager, the terrain, the pipe). The controller calls GameInit at
// boot, GameStart when a level starts and GameIdle when it is cleared away;
// GameClear, GamePause and GameResume are part of the contract but never
// called, so implementations leave them empty.
#pragma once

class IGameStateListener {
public:
    virtual ~IGameStateListener() = default;

    // Once, at boot.
    virtual void GameInit() = 0;
    // The game has ended and the scene is emptied.
    virtual void GameIdle() = 0;
    // A level starts.
    virtual void GameStart() = 0;
    // Never called.
    virtual void GameClear() = 0;
    // Never called.
    virtual void GamePause() = 0;
    // Never called.
    virtual void GameResume() = 0;
};
