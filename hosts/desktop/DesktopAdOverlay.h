// DesktopAdOverlay: what the player sees of a desktop advert: a full-screen
// panel over the whole game (its own root canvas above every other one) with
// a title, a countdown and a round close button at the top right. The panel
// takes every pointer press, so nothing under it reacts while it shows.
// Drawn by the UI into the renderer's overlay; headless it is laid out and
// clickable and nothing is drawn.
#pragma once

#include <functional>
#include <string>

namespace ph {
class Button;
class Node;
class Text;
}  // namespace ph

class DesktopAdOverlay {
public:
    // The overlay's root node in the scene.
    static constexpr const char* NodeName = "DesktopAdOverlay";

    // Builds the overlay with `title`; `onClose` runs when the close button
    // is clicked (in the UI input step). Replaces an overlay still shown.
    void Show(const std::string& title, std::function<void()> onClose);
    // Shows the seconds left, rounded up ("5", "4", ... "0").
    void SetSecondsLeft(double seconds);
    // Removes the overlay (at the end of the frame).
    void Hide();
    bool Showing() const { return root_ != nullptr; }
    // The scene went away with the overlay in it.
    void Forget();

    // The close button while the overlay shows, else null.
    ph::Button* CloseButton() const { return close_; }
    // The countdown text shown, "" when hidden.
    std::string CountdownText() const;

private:
    ph::Node* root_ = nullptr;
    ph::Text* countdown_ = nullptr;
    ph::Button* close_ = nullptr;
};
