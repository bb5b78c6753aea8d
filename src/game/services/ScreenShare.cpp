/*
 * Takes a picture of the world, writes it as a PNG into the user's cache directory and reports how
 * that went. TakeSSAndShare runs the steps in order: wait for the end of the frame, draw the world
 * offscreen, hand the pixels to a worker running WriteSharedPicture, then pass its result to Tell.
 * A failure travels in ShareResult as ok false with a reason in error, so success and failure take
 * the same way back.
 */
#include "game/services/ScreenShare.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Screen.h"
#include "engine/draw/Renderer.h"
#include "game/services/DesktopNative.h"
#include "game/services/Toast.h"
#include "game/services/WebPages.h"

namespace game {

std::filesystem::path ShareCacheDir() {
    // Only an absolute path counts: a relative XDG_CACHE_HOME such as "cache" is passed over and
    // HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quiver";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "quiver";
    return {};
}

engine::Image CaptureScreen(engine::World& world) {
    auto r = engine::Renderer::CreateOffscreen(engine::Screen::width, engine::Screen::height);
    if (!r) return {};
    engine::RenderWorld(world, *r);
    return r->Capture();
}

ShareResult WriteSharedPicture(engine::Image picture, std::filesystem::path dir) {
    ShareResult r;
    // The size is noted first because the pixels are released before the file is written.
    r.width = picture.width();
    r.height = picture.height();
    if (picture.empty()) {
        r.error = "the screen could not be read";
        return r;
    }
    if (dir.empty()) {
        r.error = "there is no cache directory (neither XDG_CACHE_HOME nor HOME is set)";
        return r;
    }
    // Set before encoding, so a failure from here on still reports the path that was meant.
    r.path = dir / kSharedPictureName;
    std::string png;
    if (!engine::EncodePng(picture, png, &r.error)) return r;
    picture = {}; // the pixels are not needed any more
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        r.error = "cannot make " + dir.string() + ": " + ec.message();
        return r;
    }
    if (!engine::WriteFileAtomic(r.path, png, &r.error)) return r;
    r.bytes = png.size();
    r.ok = true;
    return r;
}

namespace {

// What the share sheet would be given; an address is shown by its host alone.
std::string Shown(const std::string& subject) {
    WebAddressCheck c = CheckWebAddress(subject);
    // A subject that is not accepted as an address is passed on unchanged.
    return c.ok ? c.host : subject;
}

void Tell(const ShareResult& r, const std::string& subject, const std::string& text) {
    nlohmann::json e{{"ok", r.ok},         {"path", r.path.string()}, {"width", r.width},
                     {"height", r.height}, {"bytes", r.bytes},        {"subject", Shown(subject)},
                     {"text", text}};
    if (!r.ok) e["error"] = r.error;
    DesktopNative* n = DesktopNative::Current();
    if (n) n->NoteShare(std::move(e));
    std::string message =
        r.ok ? "Picture saved to " + r.path.string() : "Could not save the picture: " + r.error;
    if (r.ok)
        engine::LogInfo("share: " + message);
    else
        engine::LogWarning("share: " + message);
    if (n) n->ShowToast(r.ok ? Toast::Words("shareSaved", r.path.string()) : Toast::Words("shareFailed", r.error));
}

} // namespace

engine::Sequence TakeSSAndShare(engine::World* world, std::string subject, std::string text, bool* busy) {
    // The flag is written again at the very end, so what busy points to must live as long as the
    // sequence.
    if (busy) *busy = true;
    co_await engine::EndOfFrame(); // the whole picture has been drawn
    engine::Image shot = CaptureScreen(*world);
    // The PNG saver may load its library on first use; that happens here, not on the worker.
    IMG_Init(IMG_INIT_PNG);
    // The launch policy matters: a deferred job would never report ready, and the loop below would
    // not end. The worker gets its own picture and path, so it shares neither with the running
    // frames.
    std::future<ShareResult> job =
        std::async(std::launch::async, WriteSharedPicture, std::move(shot), ShareCacheDir());
    if (DesktopNative::config.window)
        while (job.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            co_await engine::NextFrame();
    // Without a window the loop is skipped and get() itself blocks until the worker has finished.
    Tell(job.get(), subject, text);
    if (busy) *busy = false;
}

} // namespace game
