#pragma once
// Shows the promotion: the promoted game's icon and banner in the panels' widgets (the panels call
// OfferIcon / OfferLoseGame as they open), and the promotional video over the first screen, in a
// square overlay as large as the screen's shorter side, with a close button. The video is
// downloaded into the cache (32 MiB at most) unless it is already there, then decoded on a worker
// (engine/video) and its frames drawn as they fall due; a file that cannot be played closes the
// overlay with one log line (and a damaged cached copy is removed, so the next launch downloads it
// again).
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/video/VideoDecoder.h"
#include "game/services/PromoImage.h"

namespace game {

inline constexpr size_t kPromoVideoBytes = 32u << 20;

class CrossPromotionManager : public engine::Component {
  public:
    static inline CrossPromotionManager* instance = nullptr;

    // The panels' widgets are PromoImage::Widgets by the names sprIconMainPanel, sprIconWinGame,
    // sprIconLoseGame, sprBannerLoseGame and sprIconRevive, made as the panels are built.
    engine::Ref<engine::GameObject> videoPlayer; // its parent is the overlay
    engine::Ref<PromoImage> meshVideo;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowIcon(PromoImage* image);
    void ShowBanner(PromoImage* image);
    void ShowVideo111(); // the launch's decision: the video over the first screen, or nothing
    void ShowVideo();
    void ResizeVideo();
    void PressedCloseVideo();
    void clickCrossPromotionGame();

    // For the panels: the main, win and revive panels' icon; the lose panel's icon and banner.
    // Widgets without a promotion (or without this manager) are hidden through their parents.
    static void OfferIcon(const std::string& widget);
    static void OfferLoseGame(const std::string& icon, const std::string& banner);
    static PromoImage* Widget(const std::string& name); // null when not built

    // hidden, loading, playing, ended, failed
    const std::string& videoState() const { return videoState_; }
    int videoFrame() const { return videoFrame_; } // frames shown so far
    nlohmann::json Dump() const;

    // Builds the manager with its overlay, kept for the launch.
    static CrossPromotionManager* Create(engine::World& world);

  private:
    void PlayFile(const std::filesystem::path& file, bool fromCache);
    void Download();
    void CloseVideo(const std::string& why);
    void SetOverlay(bool shown);

    std::string videoState_ = "hidden";
    int videoFrame_ = 0;
    double videoSeconds_ = 0;
    bool decided_ = false;       // the launch's decision on the video is made
    bool waitingDocument_ = false;
    bool playingFromCache_ = false;
    uint64_t download_ = 0;
    std::filesystem::path videoFile_;
    std::unique_ptr<engine::VideoDecoder> decoder_;
    engine::Ref<engine::GameObject> overlay_;
};

} // namespace game
