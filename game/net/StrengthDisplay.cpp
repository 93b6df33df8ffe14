/*
 * Polls the UserInfo strength values every frame and writes them to two labels looked up once in
 * Awake, so code that changes the strength need not notify the display.
 */
#include "game/net/StrengthDisplay.h"

#include "engine/ui/Text.h"
#include "game/net/NetParts.h"
#include "game/net/UserInfo.h"
#include "game/util/Extensions.h"

std::string StrengthDisplay::StrengthCountText() {
    return std::to_string(UserInfo::Strength);
}

std::string StrengthDisplay::StrengthTimeText() {
    if (UserInfo::Strength >= UserInfo::MaxStrength) return "MAX";
    return Extensions::ToShortTimeString(
        static_cast<float>(UserInfo::LeftRecoverStrengthMilliseconds / 1000.0));
}

void StrengthDisplay::Awake() {
    txtStrengthCount = netparts::Part<ph::Text>(*GetNode(), "txtStrengthCount", ClassName);
    txtStrengthTime = netparts::Part<ph::Text>(*GetNode(), "txtStrengthTime", ClassName);
}

void StrengthDisplay::Update() {
    // A label Awake did not find stays null and is skipped, so the other still updates.
    if (txtStrengthCount) txtStrengthCount->SetText(StrengthCountText());
    if (txtStrengthTime) txtStrengthTime->SetText(StrengthTimeText());
}
