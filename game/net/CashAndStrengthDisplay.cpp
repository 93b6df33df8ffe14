/*
 * Fills a bar with the player's cash and strength and opens windows from its two buttons. Awake
 * looks the parts up by name below the node, Start attaches the click listeners, and Update copies
 * the current values into the texts.
 */
#include "game/net/CashAndStrengthDisplay.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/net/NetParts.h"
#include "game/net/StrengthDisplay.h"
#include "game/net/UserInfo.h"
#include "game/screens/RewardInfo.h"
#include "game/ui/UIManager.h"
#include "game/util/widgets/ButtonExtension.h"

void CashAndStrengthDisplay::Awake() {
    const ph::Node& root = *GetNode();
    // The names must match the nodes of the bar. Later uses test each pointer, so a null part only
    // drops its own text or button.
    txtCashCount = netparts::Part<ph::Text>(root, "txtCashCount", ClassName);
    txtStrengthCount = netparts::Part<ph::Text>(root, "txtStrengthCount", ClassName);
    txtStrengthTime = netparts::Part<ph::Text>(root, "txtStrengthTime", ClassName);
    btnCash = netparts::Part<ph::Button>(root, "btnCash", ClassName);
    btnAddStrength = netparts::Part<ph::Button>(root, "btnAddStrength", ClassName);
}

void CashAndStrengthDisplay::Start() {
    // The buttons must have been found by Awake before this point. The listeners capture nothing
    // from the bar and ask for the UI manager at the click.
    if (btnCash)
        ButtonExtension::AddListener(btnCash,
                                     [] { UIManager::Instance()->ShowWindow("PaypelWindow"); });
    if (btnAddStrength)
        ButtonExtension::AddListener(btnAddStrength, [] {
            // The video shop's strength offer: two points for one video.
            UIManager::Instance()->ShowWindow("VideoShopWindow",
                                              WindowParameter(RewardInfo(PropType::Strength, 2)));
        });
}

void CashAndStrengthDisplay::Update() {
    // The values are polled, so code that changes them need not notify the bar.
    if (txtCashCount) txtCashCount->SetText(std::to_string(UserInfo::Usd));
    if (txtStrengthCount) txtStrengthCount->SetText(StrengthDisplay::StrengthCountText());
    if (txtStrengthTime) txtStrengthTime->SetText(StrengthDisplay::StrengthTimeText());
}
