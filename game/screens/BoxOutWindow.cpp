/*
 * Gives the shared continue offer its video placement and its own continue through the controller.
 */
#include "game/screens/BoxOutWindow.h"

#include "game/core/GameController.h"
#include "game/host/VideoReason.h"

const char* BoxOutWindow::VideoReasonName() const {
    return VideoReason::boxOut;
}

void BoxOutWindow::Continue() {
    GameController::Instance()->ContinueGameByClearBox();
}
