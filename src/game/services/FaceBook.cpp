/*
 * Opens the game's web pages and starts screen shares for two components, each reachable through
 * its own instance pointer. FaceBook's share passes no busy flag, while ShareScreenShot hands over
 * its own to block overlapping shares.
 */
#include "game/services/FaceBook.h"

#include "game/services/ScreenShare.h"
#include "game/services/WebPages.h"

namespace game {

void FaceBook::Awake() {
    if (!instance) instance = this;
}

void FaceBook::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FaceBook::OpenFacebookPage() { OpenWebPage(WebPage::Facebook); }

void FaceBook::OpenInstaPage() { OpenWebPage(WebPage::Instagram); }

void FaceBook::RateGame() { OpenWebPage(WebPage::Store); }

void FaceBook::ShareGame() {
    StartSequence(
        TakeSSAndShare(world(), ServiceSettings::Get().Address(WebPage::Store), "Game_Name_Here", nullptr));
}

void ShareScreenShot::Awake() {
    if (!instance) instance = this;
}

void ShareScreenShot::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShareScreenShot::OnDisable() { isBusy = false; }

void ShareScreenShot::Share() {
    if (isBusy) return;
    // Share never sets isBusy itself; the sequence receives its address, and the check above
    // depends on that.
    StartSequence(TakeSSAndShare(world(), "Subject goes here", "Hello world!", &isBusy));
}

} // namespace game
