/*
 * Plays the promotional video over the menus at launch and puts the promoted game's icon and
 * banner into the widgets that ask for them. Start decides about the video at once or leaves it to
 * Update until the settings document is in. ShowVideo plays the cached file, or downloads it
 * first; Update then moves decoded frames to the surface until the video ends, fails or is closed.
 * The state string ties these steps together: a download that finishes after the player has closed
 * the overlay finds it no longer "loading" and is ignored. Settings and pictures are read from
 * CrossPromotionController, which may be absent.
 */
#include "game/services/CrossPromotionManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "game/services/CrossPromotionController.h"
#include "game/services/PromoCache.h"
#include "game/services/ServiceController.h"
#include "game/services/WebPages.h"
#include "game/state/GameController.h"

namespace game {

using engine::Anchor;
using engine::Color;

namespace {

constexpr int kSortingOrder = 150; // over every panel, under the sponsored-video stand-in

CrossPromotionController* Settings() { return CrossPromotionController::instance; }

// The X of the close button, as two crossed bars.
void CloseMark(engine::Transform* parent) {
    auto* x = engine::UIImage::Create(parent, "icon", Anchor::Center, {0, 0}, {34, 34}, Color::Rgb(0xffffff));
    x->shape = engine::ImageShape::Shapes;
    // Half the mark's side and the cut at its corners. The first bar runs from (-0.5, -0.41) and
    // (-0.41, -0.5) to (0.5, 0.41) and (0.41, 0.5), about 0.13 wide; the second is its mirror
    // image.
    const float r = 0.5f, t = 0.09f;
    x->shapes = {{engine::Shape::Polygon({{-r, -r + t}, {-r + t, -r}, {r, r - t}, {r - t, r}}), Color::Rgb(0xffffff)},
                 {engine::Shape::Polygon({{-r, r - t}, {r - t, -r}, {r, -r + t}, {-r + t, r}}), Color::Rgb(0xffffff)}};
    // The mark lies over the button and must not take the press meant for it.
    x->raycastTarget = false;
}

} // namespace

// Builds the overlay and leaves it hidden. The manager sits on the canvas object and not on the
// overlay, so hiding the overlay does not stop Update, which may still be waiting for the
// document.
CrossPromotionManager* CrossPromotionManager::Create(engine::World& w) {
    engine::Canvas* canvas = engine::Canvas::Create(w, "CrossPromotion", kSortingOrder);
    w.DontDestroyOnLoad(canvas->gameObject());
    engine::Transform* root = canvas->transform();
    engine::GameObject* overlay = w.CreateObject("videoOverlay", root);
    overlay->AddComponent<engine::RectTransform>()->Stretch();
    // The dim backdrop takes the touches meant for the menu below.
    engine::UIImage::Create(overlay->transform(), "dim", Anchor::Center, {0, 0}, {1280, 720}, Color::Rgb(0x000000, 0.7f))
        ->GetComponent<engine::RectTransform>()
        ->Stretch();
    engine::GameObject* player = w.CreateObject("videoPlayer", overlay->transform());
    player->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, 0}, {720, 720});
    PromoImage* surface = PromoImage::Create(player->transform(), "meshVideo", Anchor::Center, {0, 0}, {720, 720});
    // Follows the player's size from here on, so ResizeVideo has to change the player alone.
    surface->GetComponent<engine::RectTransform>()->Stretch();
    surface->backColor = Color::Rgb(0x000000);
    auto* m = canvas->gameObject()->AddComponent<CrossPromotionManager>();
    engine::Button* close =
        engine::Button::Create(player->transform(), "closeBtn", Anchor::TopRight, {-14, -14}, {64, 64},
                               Color::Rgb(0x1b2836, 0.85f));
    close->GetComponent<engine::UIImage>()->shape = engine::ImageShape::Ellipse;
    CloseMark(close->transform());
    close->MarkCancel();
    close->onClick.AddListener([m] { m->PressedCloseVideo(); });
    m->videoPlayer = player;
    m->meshVideo = surface;
    m->overlay_ = overlay;
    overlay->SetActive(false);
    return m;
}

void CrossPromotionManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    ticksWhilePaused = true;
}

void CrossPromotionManager::OnDestroy() {
    decoder_.reset();
    if (instance == this) instance = nullptr;
}

void CrossPromotionManager::Start() {
    // Only when the overlay is hidden at this moment, as at every launch.
    if (overlay_ && overlay_->activeSelf()) return;
    CrossPromotionController* s = Settings();
    ServiceController* sc = ServiceController::instance;
    // Settings already loaded from the cache make the count nonzero, and the decision is then made
    // at once on those, even while a newer document is being fetched.
    if (s && s->documents == 0 && sc && sc->state == "fetching") {
        // No document yet (first launch, nothing cached): decide when it comes, if the player is
        // still on the first screen then.
        waitingDocument_ = true;
        return;
    }
    ShowVideo111();
}

// Makes the launch decision and ends the waiting. Any nonzero EnableVideoOnStart plays the video,
// unlike the icon and banner switches, which must be exactly 1: a value of 2 would start a video
// but show no icon.
void CrossPromotionManager::ShowVideo111() {
    decided_ = true;
    waitingDocument_ = false;
    CrossPromotionController* s = Settings();
    if (!s || !s->EnableCrossPromotion) {
        SetOverlay(false);
        return;
    }
    if (s->EnableVideoOnStart != 0) {
        ResizeVideo();
        ShowVideo();
    }
}

// Makes the player a square as large as the shorter side of the screen, converted to canvas units.
// At 1920 x 1080 with a scale factor of 1.5 the side is 1080 / 1.5 = 720. The lower bound on the
// scale prevents a division by zero.
void CrossPromotionManager::ResizeVideo() {
    engine::GameObject* p = videoPlayer.get();
    if (!p) return;
    engine::Canvas* canvas = gameObject()->GetComponent<engine::Canvas>();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    float side = static_cast<float>(std::min(engine::Screen::width, engine::Screen::height)) / std::max(scale, 1e-3f);
    if (auto* rt = p->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({side, side});
}

void CrossPromotionManager::ShowVideo() {
    CrossPromotionController* s = Settings();
    if (!s || s->videoURL.empty()) {
        engine::LogInfo("No Video");
        SetOverlay(false);
        return;
    }
    engine::LogInfo("Video");
    SetOverlay(true);
    // Set before Download, whose callback carries on only in this state.
    videoState_ = "loading";
    videoFrame_ = 0;
    videoSeconds_ = 0;
    // Removes the last frame of an earlier showing, which would otherwise stay up during loading.
    if (meshVideo) meshVideo->SetImage(nullptr);
    videoFile_ = promocache::PathFor(s->videoURL, "video");
    // With an error code given, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code ec;
    if (!videoFile_.empty() && std::filesystem::is_regular_file(videoFile_, ec))
        PlayFile(videoFile_, true);
    else
        Download();
}

// Fetches the video into the cache file and plays it from there. An empty path means there is
// nowhere to put it, so the overlay closes without a request.
void CrossPromotionManager::Download() {
    CrossPromotionController* s = Settings();
    if (!s || videoFile_.empty()) {
        CloseVideo("there is no cache directory to keep the video in");
        return;
    }
    engine::HttpRequest req;
    req.url = s->videoURL;
    req.limits.maxBytes = kPromoVideoBytes;
    // The worker gets its own copy of the path and does not read the member from another thread.
    std::filesystem::path file = videoFile_;
    req.onWorker = [file](engine::HttpResult& r) {
        std::string why;
        // A failed write fails the whole request, unlike with the pictures: the decoder reads the
        // file, so without it there is nothing to play.
        if (!promocache::Write(file, r.body, &why)) {
            r.ok = false;
            r.error = "cannot keep the video: " + why;
        }
        r.body.clear();
    };
    req.done = [this](engine::HttpResult& r) {
        download_ = 0;
        // The player closed the overlay meanwhile. The file stays in the cache, so a later showing
        // can start from it.
        if (videoState_ != "loading") return;
        if (!r.ok) {
            CloseVideo("from " + r.host + ": " + r.error);
            return;
        }
        PlayFile(videoFile_, false);
    };
    download_ = world()->Service<engine::HttpClient>().Get(std::move(req));
}

// Where the file came from is remembered for Update, which deletes a file that fails to play only
// if it was already in the cache. A fresh download that fails is kept, and is removed if it fails
// again as a cached one.
void CrossPromotionManager::PlayFile(const std::filesystem::path& file, bool fromCache) {
    playingFromCache_ = fromCache;
    decoder_ = std::make_unique<engine::VideoDecoder>(file, 1024);
}

void CrossPromotionManager::Update() {
    if (waitingDocument_) {
        CrossPromotionController* s = Settings();
        ServiceController* sc = ServiceController::instance;
        GameController* gc = GameController::instance;
        // Without a GameController the player counts as still being on the first screen.
        bool firstScreen = !gc || gc->stateGame == StateGame::StartGame;
        if (s && s->documents > 0) {
            if (firstScreen) ShowVideo111();
            // The wait ends even if the player has moved on, so a late document never brings the
            // video up in the middle of play.
            waitingDocument_ = false;
        } else if (!sc || sc->state != "fetching") {
            waitingDocument_ = false; // the fetch failed: nothing to show
        }
    }
    ResizeVideo(); // the window may have changed shape
    if (!decoder_) return;
    // Advances only while a decoder exists, so time spent downloading does not skip the opening
    // frames. Unscaled time keeps the video running when game time is slowed or stopped.
    videoSeconds_ += engine::Time::unscaledDeltaTime;
    engine::VideoFrame frame;
    if (decoder_->TakeDue(videoSeconds_, frame)) {
        if (meshVideo) meshVideo->SetImage(std::make_shared<engine::Image>(std::move(frame.picture)));
        // Counts from 1, which leaves 0 to mean that no frame has been shown yet.
        videoFrame_ = frame.index + 1;
        videoState_ = "playing";
    }
    if (decoder_->state() == engine::VideoDecoder::State::Failed) {
        // Copied before CloseVideo destroys the decoder that reported it.
        std::string why = decoder_->error();
        // Damaged: downloaded again next time. Without FFmpeg the file is not to blame.
        if (playingFromCache_ && !decoder_->libraryMissing()) promocache::Remove(videoFile_);
        CloseVideo(why);
    } else if (decoder_->drained()) {
        videoState_ = "ended"; // the last frame stays until the player closes it
        decoder_.reset();
    }
}

void CrossPromotionManager::CloseVideo(const std::string& why) {
    engine::LogWarning("promotional video cannot be played: " + why);
    decoder_.reset();
    SetOverlay(false);
    // Set after SetOverlay, which would otherwise have to be told why it is hiding; from then on
    // hiding again keeps "failed".
    videoState_ = "failed";
}

// Stops whatever stage the video is in. Cancelling covers a running download, resetting the
// decoder covers playback, and hiding the overlay moves the state on from "loading".
void CrossPromotionManager::PressedCloseVideo() {
    if (download_) world()->Service<engine::HttpClient>().Cancel(download_);
    download_ = 0;
    decoder_.reset();
    SetOverlay(false);
}

void CrossPromotionManager::SetOverlay(bool shown) {
    if (overlay_) overlay_->SetActive(shown);
    if (!shown) {
        // A failure stays visible in Dump after the overlay is gone.
        if (videoState_ != "failed") videoState_ = "hidden";
        if (meshVideo) meshVideo->SetImage(nullptr);
    }
}

namespace {
// The picture in the widget and its parent shown; or, not downloaded yet, the parent hidden.
void ShowPicture(PromoImage* widget, const std::shared_ptr<const engine::Image>& picture, const char* what) {
    if (!widget) return;
    engine::LogInfo(std::string(picture ? "Show " : "No ") + what);
    // Without a picture the widget keeps the image it had; hiding its parent is what takes that
    // off the screen.
    if (picture) widget->SetImage(picture);
    ShowPromoParent(widget->gameObject(), picture != nullptr);
}
} // namespace

void CrossPromotionManager::ShowIcon(PromoImage* image) {
    ShowPicture(image, Settings() ? Settings()->appIcon : nullptr, "Icon");
}

void CrossPromotionManager::ShowBanner(PromoImage* image) {
    ShowPicture(image, Settings() ? Settings()->appBanner : nullptr, "Banner");
}

void CrossPromotionManager::clickCrossPromotionGame() {
    CrossPromotionController* s = Settings();
    // With no link in the settings a press does nothing.
    if (!s || s->QuickLink.empty()) return;
    OpenWebAddress("promotion", s->QuickLink);
}

// Null means either that no widget was registered under the name or that the registered one is
// gone, so callers test the result.
PromoImage* CrossPromotionManager::Widget(const std::string& name) {
    auto it = PromoImage::Widgets().find(name);
    return it == PromoImage::Widgets().end() ? nullptr : it->second.get();
}

// Goes through the static instance, so with no manager, no settings or the promotion off the
// widget's parent is hidden. If the switch is on but the picture has not come in, ShowPicture
// hides it too.
void CrossPromotionManager::OfferIcon(const std::string& name) {
    PromoImage* widget = Widget(name);
    if (!widget) return;
    CrossPromotionController* s = Settings();
    if (instance && s && s->EnableCrossPromotion && s->EnableIconOnMenu == 1)
        instance->ShowIcon(widget);
    else
        ShowPromoParent(widget->gameObject(), false);
}

// Offers both pictures, each under its own switch. With the icon switch at 1 and the banner switch
// at 0, the icon appears once downloaded and the banner's parent is hidden.
void CrossPromotionManager::OfferLoseGame(const std::string& iconName, const std::string& bannerName) {
    CrossPromotionController* s = Settings();
    PromoImage* banner = Widget(bannerName);
    if (!instance || !s || !s->EnableCrossPromotion) {
        if (PromoImage* icon = Widget(iconName)) ShowPromoParent(icon->gameObject(), false);
        if (banner) ShowPromoParent(banner->gameObject(), false);
        return;
    }
    OfferIcon(iconName);
    if (banner && s->EnableBannerOnSetting == 1)
        instance->ShowBanner(banner);
    else if (banner)
        ShowPromoParent(banner->gameObject(), false);
}

nlohmann::json CrossPromotionManager::Dump() const {
    nlohmann::json widgets = nlohmann::json::object();
    for (const auto& [name, ref] : PromoImage::Widgets()) {
        PromoImage* w = ref.get();
        // The video surface is a PromoImage as well, and is left out because it is reported under
        // "video".
        if (!w || w == meshVideo.get()) continue;
        engine::Transform* p = w->transform()->parent();
        // Looks at the parent, since that is the object the offers show and hide.
        widgets[name] = {{"shown", p && p->gameObject()->activeSelf()},
                         {"image", w->image() != nullptr}};
    }
    const engine::Image* frame = meshVideo ? meshVideo->image().get() : nullptr;
    return nlohmann::json{{"video",
                           {{"state", videoState_},
                            {"overlay", overlay_ && overlay_->activeSelf()},
                            {"frame", videoFrame_},
                            {"width", frame ? frame->width() : 0},
                            {"height", frame ? frame->height() : 0}}},
                          {"widgets", widgets}};
}

} // namespace game
