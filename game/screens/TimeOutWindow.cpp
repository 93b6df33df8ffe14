/*
 * Supplies what sets the time-out offer apart: its video reason and how the game goes on.
 */
#include "game/screens/TimeOutWindow.h"

#include "game/core/GameController.h"
#include "game/host/VideoReason.h"

const char* TimeOutWindow::VideoReasonName() const {
    return VideoReason::timeOut;
}

void TimeOutWindow::Continue() {
    GameController::Instance()->ContinueGameByAddTime();
}
