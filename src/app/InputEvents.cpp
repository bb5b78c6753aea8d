/*
 * Turns SDL keyboard, wheel and controller events into calls on engine::Input, and lets script
 * lines act as keys and controllers. FeedInputEvent takes one event at a time; controller events
 * go through a table of slots that opening and closing a device fill and clear. The script's key
 * line calls Input directly, while its gamepad line changes a virtual SDL joystick, whose effects
 * come back as ordinary SDL events. So a scripted controller gets its slot only once its added
 * event has been fed in.
 */
#include "app/InputEvents.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace app {
namespace {

using Args = std::vector<std::string>;
using engine::GamepadAxis;
using engine::Input;
using engine::Key;

// Controllers by player slot: the first one connected plays for player 1.
struct Pad {
    // Null marks the slot as free.
    SDL_GameController* controller = nullptr;
    // SDL's instance id, which stays with the device while it is connected, unlike its device
    // index.
    SDL_JoystickID id = -1;
};
std::array<Pad, Input::kMaxGamepads> pads;

// Returns -1 for a device that holds no slot. The controller test comes first so that a free slot
// cannot match an id of -1.
int SlotOf(SDL_JoystickID id) {
    for (size_t i = 0; i < pads.size(); ++i)
        if (pads[i].controller && pads[i].id == id) return static_cast<int>(i);
    return -1;
}

// Takes the lowest free slot. A device already open is left alone, since OpenGamepads and an added
// event can both name it; with every slot taken, the device is ignored.
void OpenPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SlotOf(id) >= 0) return;
    for (size_t i = 0; i < pads.size(); ++i) {
        if (pads[i].controller) continue;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        pads[i] = {c, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))};
        Input::GamepadConnected(static_cast<int>(i), true);
        return;
    }
}

// Empties the slot without moving the others, so players keep their numbers and the next
// controller to arrive can fill the gap.
void ClosePad(int slot) {
    Pad& p = pads[static_cast<size_t>(slot)];
    if (p.controller) SDL_GameControllerClose(p.controller);
    p = {};
    Input::GamepadConnected(slot, false);
}

// On false `out` is left unset, so the caller must not read it.
bool AxisOf(Uint8 sdlAxis, GamepadAxis& out) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        out = GamepadAxis::LeftX;
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        out = GamepadAxis::LeftY;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        out = GamepadAxis::RightX;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        out = GamepadAxis::RightY;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        out = GamepadAxis::LeftTrigger;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        out = GamepadAxis::RightTrigger;
        return true;
    default:
        return false;
    }
}

// --- script lines --------------------------------------------------------------------------------

std::string CheckKey(const Args& a) {
    if (a[0] != "down" && a[0] != "up") return "key needs down or up";
    if (Input::KeyFromName(a[1]) == Key::None) return "key " + a[1] + ": no such key (LeftShift, W, Up...)";
    return "";
}

// Relies on CheckKey having accepted the words. Whether the key is already held can only be known
// when the line runs, so that is tested here.
std::string PressKey(const Args& a, engine::ScriptPause& pause) {
    Key k = Input::KeyFromName(a[1]);
    bool down = a[0] == "down";
    if (down && Input::GetKey(k)) return "key down " + a[1] + ": it is already down";
    if (!down && !Input::GetKey(k)) return "key up " + a[1] + ": it is not down";
    Input::KeyEvent(k, down);
    pause.frames = 1;
    return "";
}

// Accepts exactly one digit, so "" and "10" both fail, and `slot` is then left untouched.
bool ParseSlot(const std::string& s, int& slot) {
    if (s.size() != 1 || s[0] < '0' || s[0] >= '0' + Input::kMaxGamepads) return false;
    slot = s[0] - '0';
    return true;
}

// Checks only the wording; whether the slot holds a controller is left to Gamepad. The argument
// count is compared before a[1] or a[2] is read.
std::string CheckGamepad(const Args& a) {
    int slot;
    if (a[0] == "attach") return a.size() == 1 ? "" : "gamepad attach takes nothing more";
    if (a[0] == "detach")
        return a.size() == 2 && ParseSlot(a[1], slot) ? "" : "gamepad detach needs a slot 0 to 3";
    if (!ParseSlot(a[0], slot)) return "gamepad needs attach, detach or a slot 0 to 3";
    if (a.size() != 3) return "gamepad N needs an axis and a value";
    if (SDL_GameControllerGetAxisFromString(a[1].c_str()) == SDL_CONTROLLER_AXIS_INVALID)
        return "gamepad: no such axis " + a[1] + " (leftx, lefty, rightx, righty, lefttrigger, righttrigger)";
    char* end = nullptr;
    float v = std::strtof(a[2].c_str(), &end);
    // Refuses text with no number or with anything after it, such as "0.5x". The range test is
    // written negated so that "nan" is refused too.
    if (end == a[2].c_str() || *end || !(v >= -1 && v <= 1)) return "gamepad: the value must be -1 to 1";
    return "";
}

// The joystick device index of an opened controller, for detaching it.
int DeviceIndexOf(SDL_JoystickID id) {
    // Looked up afresh each time, because device indexes shift as joysticks come and go.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

std::string Gamepad(const Args& a, engine::ScriptPause& pause) {
    if (a[0] == "attach") {
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return std::string("gamepad attach: ") + SDL_GetError();
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // One raw axis for each controller axis, so a controller axis number can be used directly
        // as the joystick axis below.
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Quiver virtual controller";
        int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return std::string("gamepad attach: ") + SDL_GetError();
        // A virtual trigger's raw value spans the whole axis, so its rest is the bottom, not 0.
        if (SDL_Joystick* j = SDL_JoystickOpen(index)) {
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
            // This handle served only to set the resting values; OpenPad opens the device for
            // play.
            SDL_JoystickClose(j);
        }
        pause.frames = 1; // it arrives with the next frame's events
        return "";
    }
    int slot = 0;
    ParseSlot(a[0] == "detach" ? a[1] : a[0], slot);
    Pad& p = pads[static_cast<size_t>(slot)];
    if (!p.controller) return "gamepad " + std::to_string(slot) + ": no controller in that slot";
    SDL_Joystick* j = SDL_GameControllerGetJoystick(p.controller);
    if (a[0] == "detach") {
        int index = DeviceIndexOf(p.id);
        // The slot is not cleared here: SDL's removed event reaches ClosePad, as it does for a
        // real controller.
        if (index < 0 || !SDL_JoystickIsVirtual(index) || SDL_JoystickDetachVirtual(index) != 0)
            return "gamepad detach: slot " + std::to_string(slot) + " is not a virtual controller";
        pause.frames = 1;
        return "";
    }
    float v = std::strtof(a[2].c_str(), nullptr);
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(a[1].c_str());
    bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // CheckGamepad allows -1 to 1 for every axis, so the narrower trigger range is enforced here.
    if (trigger && v < 0) return "gamepad: a trigger's value is 0 to 1";
    // A trigger's 0 to 1 is stretched over the full raw range: 0 gives -32768, 1 gives 32767. A
    // stick is centred on 0, so 0.5 gives 16384 and -1 gives -32767.
    auto raw =
        static_cast<Sint16>(trigger ? std::lround(-32768.0f + v * 65535.0f) : std::lround(v * 32767.0f));
    if (SDL_JoystickSetVirtualAxis(j, axis, raw) != 0)
        return "gamepad " + a[0] + ": slot " + std::to_string(slot) + " is not a virtual controller";
    pause.frames = 1;
    return "";
}

} // namespace

// Scancodes name positions on the keyboard, not the letters of the user's layout. The letter and
// digit ranges are mapped by offset (D is A + 3), so Key must keep A to Z and Num1 to Num9
// consecutive, in that order.
engine::Key KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    switch (code) {
    // SDL places 0 after 9, outside the range handled above.
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    default:
        return Key::None;
    }
}

// True means the event's type belongs here, even if nothing came of it, as with a repeated key or
// a controller without a slot.
bool FeedInputEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Held keys repeat; only the first press counts.
        if (!e.key.repeat) Input::KeyEvent(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        return true;
    case SDL_MOUSEWHEEL: {
        // A sideways wheel turns pages the same way a wheel turned down does.
        float notches = static_cast<float>(e.wheel.y) - static_cast<float>(e.wheel.x);
        // Flipped scrolling arrives with its signs reversed; negating restores the wheel's own
        // direction.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        Input::WheelEvent(notches);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added event `which` is a device index; for removal and motion it is an instance
        // id, hence SlotOf there.
        OpenPad(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (int slot = SlotOf(e.cdevice.which); slot >= 0) ClosePad(slot);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        int slot = SlotOf(e.caxis.which);
        GamepadAxis axis;
        if (slot >= 0 && AxisOf(e.caxis.axis, axis))
            Input::GamepadAxisEvent(slot, axis, static_cast<float>(e.caxis.value) / 32767.0f);
        return true;
    }
    default:
        return false;
    }
}

void OpenGamepads() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
}

void CloseGamepads() {
    // ClosePad also reports each slot as disconnected to Input.
    for (size_t i = 0; i < pads.size(); ++i)
        if (pads[i].controller) ClosePad(static_cast<int>(i));
}

void AddInputVerbs(engine::Script& script) {
    // CheckKey and PressKey read a[0] and a[1] without testing the size, so they depend on these
    // counts.
    script.AddVerb("key", {2, 2, CheckKey, PressKey});
    script.AddVerb("gamepad", {1, 3, CheckGamepad, Gamepad});
}

} // namespace app
