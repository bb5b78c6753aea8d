/*
 * Smooths the unscaled frame time on every update, shown or hidden, and draws it as text in screen
 * space. The first instance to wake owns the static pointer that Toggle and the automation section
 * go through, and gives both up when destroyed. Render formats into a member buffer and draws from
 * a view of it.
 */
#include "game/presentation/ShowFps.h"

#include <algorithm>
#include <cstdio>

#include "engine/automation/Automation.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/draw/Font.h"
#include "engine/ui/UIText.h"

namespace game {

ShowFps::ShowFps() {
    SetSortingLayer("UI");
    sortingOrder = 10000;    // above every panel
    ticksWhilePaused = true; // it measures real frames
}

void ShowFps::Awake() {
    if (instance) return;
    instance = this;
    engine::Automation::SetSection("ShowFps", [] {
        nlohmann::json j = nlohmann::json::object();
        if (instance) j["shown"] = instance->shown;
        return j;
    });
}

void ShowFps::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("ShowFps");
}

bool ShowFps::Toggle() {
    if (!instance) return false;
    instance->shown = !instance->shown;
    return true;
}

// Each frame closes a tenth of the gap to the newest time, so a single slow frame only nudges the
// figure.
void ShowFps::Update() { deltaTime += (engine::Time::unscaledDeltaTime - deltaTime) * 0.1f; }

std::string_view ShowFps::Format(float frameSeconds, std::array<char, 48>& buffer) {
    float fps = frameSeconds > 0 ? 1.0f / frameSeconds : 0.0f;
    int n = std::snprintf(buffer.data(), buffer.size(), "%.1f ms (%.0f fps)", frameSeconds * 1000.0f, fps);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // error. Clamping to 0..47 keeps the view inside the characters written.
    return {buffer.data(), static_cast<size_t>(std::clamp(n, 0, static_cast<int>(buffer.size()) - 1))};
}

int ShowFps::FontSizeFor(int screenHeight) { return std::max(1, screenHeight / 50); }

void ShowFps::Render(engine::Renderer& r) {
    if (!shown || !engine::Fonts::ready()) return;
    std::string_view text = Format(deltaTime, text_);
    engine::TextStyle style;
    style.size = FontSizeFor(r.height());
    style.shadow = std::max(1, style.size / 14); // readable over a pale sky
    // One picture per character: the few glyphs stay in the text cache, where a whole string that
    // changes every frame would push the interface's texts out of it.
    engine::TextCache& cache = engine::TextCache::For(r);
    const engine::Color yellow{1, 0.92f, 0.016f, 1};
    float x = 2, y = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        // Spaces need no picture, only an advance of 0.28 of the font size.
        if (text[i] == ' ') {
            x += static_cast<float>(style.size) * 0.28f;
            continue;
        }
        const engine::TextTexture* t = cache.Get(text.substr(i, 1), style);
        if (!t || !t->texture) continue;
        r.TexturedQuad(t->texture, {x, y, static_cast<float>(t->width), static_cast<float>(t->height)},
                       yellow);
        // Each picture's width is reduced by the shadow's, so the shadow adds no gap between
        // characters.
        x += static_cast<float>(t->width) - static_cast<float>(style.shadow);
    }
}

} // namespace game
