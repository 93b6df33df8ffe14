#include "game/screens/NetLoadingWindow.h"
